#pragma once

#include <concepts>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "objects/class_info.h"
#include "objects/component.h"

namespace platform {

// Builds the ClassInfo of class T from member pointers, so each published entry is declared
// once next to the C++ member it stands for:
//
//   static const ClassInfo& static_class()
//   {
//       static const ClassInfo info = ClassBuilder<TButton>("TButton",
//       &TWinControl::static_class())
//           .creatable()
//           .integer("Left", &TButton::GetLeft, &TButton::SetLeft)
//           .event("OnClick", &TButton::GetOnClick, &TButton::SetOnClick)
//           .build();
//       return info;
//   }
template <class T>
class ClassBuilder {
public:
    ClassBuilder(std::string name, const ClassInfo* parent)
        : name_(std::move(name)), parent_(parent)
    {
    }

    // Lets a description create T by name, owned by the component it loads into.
    ClassBuilder& creatable() requires std::derived_from<T, TComponent>
    {
        factory_ = [](TComponent* owner) -> TComponent* { return new T(owner); };
        return *this;
    }

    // Accessors may be members of an ancestor C of T, as inherited properties are.
    template <class V, class C>
    ClassBuilder& integer(std::string name, V (C::*getter)() const, void (C::*setter)(V),
                          std::optional<std::int64_t> default_value = std::nullopt,
                          const IdentTable* idents = nullptr) requires std::derived_from<T, C>
    {
        PropertyInfo& p = add(std::move(name), PropertyKind::Integer);
        p.min_value = static_cast<std::int64_t>(std::numeric_limits<V>::min());
        p.max_value = static_cast<std::int64_t>(std::numeric_limits<V>::max());
        p.idents = idents;
        p.default_value = default_value;
        p.get_integer = [getter](const TObject& o) {
            return static_cast<std::int64_t>((self(o).*getter)());
        };
        p.set_integer = [setter](TObject& o, std::int64_t v) {
            (mutable_self(o).*setter)(static_cast<V>(v));
        };
        return *this;
    }

    template <class C>
    ClassBuilder& boolean(
        std::string name, bool (C::*getter)() const, void (C::*setter)(bool),
        std::optional<bool> default_value = std::nullopt) requires std::derived_from<T, C>
    {
        PropertyInfo& p = add(std::move(name), PropertyKind::Boolean);
        if (default_value) {
            p.default_value = *default_value ? 1 : 0;
        }
        p.get_boolean = [getter](const TObject& o) { return (self(o).*getter)(); };
        p.set_boolean = [setter](TObject& o, bool v) { (mutable_self(o).*setter)(v); };
        return *this;
    }

    template <class C>
    ClassBuilder& string(std::string name, AnsiString (C::*getter)() const,
                         void (C::*setter)(const AnsiString&)) requires std::derived_from<T, C>
    {
        PropertyInfo& p = add(std::move(name), PropertyKind::String);
        p.get_string = [getter](const TObject& o) { return (self(o).*getter)(); };
        p.set_string = [setter](TObject& o, const AnsiString& v) { (mutable_self(o).*setter)(v); };
        return *this;
    }

    // Element n of `elements` is bit n of the value.
    template <class C>
    ClassBuilder& set(
        std::string name, std::vector<std::string> elements, std::uint32_t (C::*getter)() const,
        void (C::*setter)(std::uint32_t),
        std::optional<std::uint32_t> default_value = std::nullopt) requires std::derived_from<T, C>
    {
        PropertyInfo& p = add(std::move(name), PropertyKind::Set);
        p.set_elements = std::move(elements);
        if (default_value) {
            p.default_value = *default_value;
        }
        p.get_set = [getter](const TObject& o) { return (self(o).*getter)(); };
        p.set_set = [setter](TObject& o, std::uint32_t v) { (mutable_self(o).*setter)(v); };
        return *this;
    }

    // A property whose value is an object with published properties of its own
    // (Font.Height); the holder keeps owning it.
    template <class P, class C>
    ClassBuilder& object(std::string name, P* (C::*getter)() const) requires
        std::derived_from<P, TPersistent> && std::derived_from<T, C>
    {
        PropertyInfo& p = add(std::move(name), PropertyKind::Object);
        p.get_object = [getter](const TObject& o) -> TPersistent* { return (self(o).*getter)(); };
        p.object_class = &P::static_class;
        return *this;
    }

    template <class C>
    ClassBuilder& event(std::string name, Event (C::*getter)() const,
                        void (C::*setter)(const Event&)) requires std::derived_from<T, C>
    {
        PropertyInfo& p = add(std::move(name), PropertyKind::Event);
        p.get_event = [getter](const TObject& o) { return (self(o).*getter)(); };
        p.set_event = [setter](TObject& o, const Event& v) { (mutable_self(o).*setter)(v); };
        return *this;
    }

    // Overrides when the property last declared is written: only while `stored` says so.
    template <class C>
    ClassBuilder& stored_when(bool (C::*stored)() const) requires std::derived_from<T, C>
    {
        properties_.back().stored = [stored](const TObject& o) { return (self(o).*stored)(); };
        return *this;
    }

    // Declares the entries of a piece several classes publish alike: `piece(*this)` adds them,
    // in its order, where the piece stands in the chain.
    template <class Piece>
    ClassBuilder& with(const Piece& piece) requires std::invocable<const Piece&, ClassBuilder&>
    {
        piece(*this);
        return *this;
    }

    template <class F>
    ClassBuilder& field(std::string name, F* T::*member) requires std::derived_from<F, TComponent>
    {
        fields_.push_back(FieldInfo{
            std::move(name),
            &F::static_class,
            [member](TObject& o, TComponent* v) { mutable_self(o).*member = static_cast<F*>(v); },
            [member](const TObject& o) -> TComponent* { return self(o).*member; },
        });
        return *this;
    }

    ClassBuilder& method(std::string name, void (T::*handler)(TObject*))
    {
        methods_.push_back(MethodInfo{std::move(name), [handler](TObject& o, TObject* sender) {
                                          (mutable_self(o).*handler)(sender);
                                      }});
        return *this;
    }

    ClassInfo build()
    {
        return ClassInfo(std::move(name_), parent_, std::move(factory_), std::move(properties_),
                         std::move(fields_), std::move(methods_));
    }

private:
    // The ClassInfo an accessor belongs to is T's or a descendant's, so the object is a T.
    static const T& self(const TObject& o) { return static_cast<const T&>(o); }
    static T& mutable_self(TObject& o) { return static_cast<T&>(o); }

    PropertyInfo& add(std::string name, PropertyKind kind)
    {
        PropertyInfo& p = properties_.emplace_back();
        p.name = std::move(name);
        p.kind = kind;
        return p;
    }

    std::string name_;
    const ClassInfo* parent_;
    ClassInfo::Factory factory_;
    std::vector<PropertyInfo> properties_;
    std::vector<FieldInfo> fields_;
    std::vector<MethodInfo> methods_;
};

}  // namespace platform
