#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rtl/ansi_string.h"

namespace platform {

class TObject;
class TComponent;
class TPersistent;
class ClassInfo;
struct MethodInfo;

// A handler bound to an event: the object it is called on and which of its published
// methods. Empty when no handler is bound.
struct Event {
    TObject* receiver = nullptr;
    const MethodInfo* method = nullptr;

    explicit operator bool() const { return receiver && method; }
    void operator()(TObject* sender) const;
    friend bool operator==(const Event&, const Event&) = default;
};
using TNotifyEvent = Event;

// A published method: a handler with the one-argument signature, called by name.
struct MethodInfo {
    std::string name;
    std::function<void(TObject& receiver, TObject* sender)> invoke;
};

// A published field: a pointer to a component of `field_class` (or a class derived from
// it), filled by name when a description loads.
struct FieldInfo {
    std::string name;
    const ClassInfo& (*field_class)();
    std::function<void(TObject& holder, TComponent* value)> assign;
    std::function<TComponent*(const TObject& holder)> read;
};

// Symbolic names for integer values (clBtnFace, DEFAULT_CHARSET): a property that has a
// table accepts either spelling and is written by name when the value has one.
class IdentTable {
public:
    using Entry = std::pair<std::string_view, std::int64_t>;
    explicit constexpr IdentTable(std::span<const Entry> entries) : entries_(entries) {}

    // Case-insensitive, as identifiers in a description are.
    const std::int64_t* value_of(std::string_view name) const;
    const std::string_view* name_of(std::int64_t value) const;
    std::span<const Entry> entries() const { return entries_; }

private:
    std::span<const Entry> entries_;
};

enum class PropertyKind { Integer, Boolean, String, Set, Object, Event };

// One published property. Accessors work on the holder through TObject&; the builder below
// makes them from member functions so the casts live in one place.
struct PropertyInfo {
    std::string name;
    PropertyKind kind = PropertyKind::Integer;

    // Integer: the range a value must fall in, and its symbolic names, if any.
    std::int64_t min_value = INT32_MIN;
    std::int64_t max_value = INT32_MAX;
    const IdentTable* idents = nullptr;
    // Set: element n is bit n of the value.
    std::vector<std::string> set_elements;

    std::function<std::int64_t(const TObject&)> get_integer;
    std::function<void(TObject&, std::int64_t)> set_integer;
    std::function<bool(const TObject&)> get_boolean;
    std::function<void(TObject&, bool)> set_boolean;
    std::function<AnsiString(const TObject&)> get_string;
    std::function<void(TObject&, const AnsiString&)> set_string;
    std::function<std::uint32_t(const TObject&)> get_set;
    std::function<void(TObject&, std::uint32_t)> set_set;
    std::function<TPersistent*(const TObject&)> get_object;
    // Object: the class of the object get_object gives, whose properties the dotted names
    // under this one are.
    const ClassInfo& (*object_class)() = nullptr;
    std::function<Event(const TObject&)> get_event;
    std::function<void(TObject&, const Event&)> set_event;

    // Whether the writer writes the property: by default, when the value differs from
    // `default_value` (Integer, Boolean, Set), else always.
    std::function<bool(const TObject&)> stored;
    std::optional<std::int64_t> default_value;
};

// What the layer knows of a class at run time: its name, its parent, how to create one, and
// its published properties, fields and methods. Lookups by name see inherited entries,
// the class's own first.
class ClassInfo {
public:
    using Factory = std::function<TComponent*(TComponent* owner)>;

    ClassInfo(std::string name, const ClassInfo* parent, Factory factory,
              std::vector<PropertyInfo> properties, std::vector<FieldInfo> fields,
              std::vector<MethodInfo> methods);
    ClassInfo(const ClassInfo&) = delete;
    ClassInfo& operator=(const ClassInfo&) = delete;

    const std::string& name() const { return name_; }
    const ClassInfo* parent() const { return parent_; }
    bool is_derived_from(const ClassInfo& ancestor) const;
    // Null for classes that cannot be created by name (abstract ones, non-components).
    const Factory& factory() const { return factory_; }

    // Case-insensitive, like identifiers in a description.
    const PropertyInfo* find_property(std::string_view name) const;
    const FieldInfo* find_field(std::string_view name) const;
    const MethodInfo* find_method(std::string_view name) const;
    const MethodInfo* find_method(const MethodInfo* method) const;

    // Every published property in writing order: the most derived class that publishes a
    // name decides its place, and ancestors' entries it republishes are left out.
    std::vector<const PropertyInfo*> all_properties() const;
    // Every published field, ancestors' first.
    std::vector<const FieldInfo*> all_fields() const;
    // Every published method, the class's own first.
    std::vector<const MethodInfo*> all_methods() const;

private:
    std::string name_;
    const ClassInfo* parent_;
    Factory factory_;
    std::vector<PropertyInfo> properties_;
    std::vector<FieldInfo> fields_;
    std::vector<MethodInfo> methods_;
};

}  // namespace platform
