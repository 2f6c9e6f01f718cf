#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "description/location.h"
#include "description/value_type.h"

namespace platform {

struct Property;
struct CollectionItem;

// One value. Which members are meaningful depends on `type`:
//   Int8..Int64           integer
//   Currency              integer, counted in 1/10000
//   Extended, Single, Date real
//   String, LongString    bytes (8-bit, in the code page of whoever wrote the stream)
//   Utf8String            bytes (UTF-8)
//   WideString            wide()
//   Ident                 bytes (the identifier)
//   Binary                bytes (raw data)
//   Set                   elements()
//   List                  list()
//   Collection            items()
//   False, True, Nil      nothing
// The four rarer members are held out of line, made on first use, so that the common kinds
// of value stay small: a description holds many values, most of them numbers and strings. Read
// on a value that has not made them, each is empty.
struct Value {
    // Provided, not defaulted, so that a value made in a container is not zeroed whole first;
    // the members' initializers say what each starts as.
    Value() {}
    Value(const Value& other);
    Value(Value&&) noexcept = default;
    Value& operator=(const Value& other);
    Value& operator=(Value&&) noexcept;
    // Destroys nested lists and collections one level at a time, so a value built in code
    // to any depth does not exhaust the stack.
    ~Value();

    std::u16string& wide();
    const std::u16string& wide() const;
    std::vector<std::string>& elements();
    const std::vector<std::string>& elements() const;
    std::vector<Value>& list();
    const std::vector<Value>& list() const;
    std::vector<CollectionItem>& items();
    const std::vector<CollectionItem>& items() const;

    ValueType type = ValueType::Nil;
    std::int64_t integer = 0;
    long double real = 0;
    std::string bytes;
    Position position;

    friend bool operator==(const Value&, const Value&);

private:
    // wide, elements, list and items: the members most values leave empty.
    struct RareMembers;
    RareMembers& rare();
    const RareMembers& rare() const;
    // The destructor's work when the value has rare members, which only they can nest.
    void destroy_nested();

    std::unique_ptr<RareMembers> rare_;
};

struct Value::RareMembers {
    std::u16string wide;
    std::vector<std::string> elements;
    std::vector<Value> list;
    std::vector<CollectionItem> items;
};

// Inline, as most values have no rare members and so nothing to do here.
inline Value::~Value()
{
    if (rare_) {
        destroy_nested();
    }
}

struct Property {
    // Provided for the same reason as Value's.
    Property() {}
    Property(std::string name, Value value, Position position)
        : name(std::move(name)), value(std::move(value)), position(position)
    {
    }

    std::string name;  // may be dotted: "Font.Height"
    Value value;
    Position position;

    friend bool operator==(const Property&, const Property&);
};

struct CollectionItem {
    std::optional<Value> order;  // an integer value when the item carries its index
    std::vector<Property> properties;
    Position position;

    friend bool operator==(const CollectionItem&, const CollectionItem&);
};

// One component of a description: the window itself at the root, its components below.
struct Node {
    // Provided for the same reason as Value's.
    Node() {}
    Node(const Node&) = default;
    Node(Node&&) noexcept = default;
    Node& operator=(const Node&) = default;
    Node& operator=(Node&&) noexcept = default;
    // Destroys the children one level at a time, so a tree built in code to any depth does
    // not exhaust the stack.
    ~Node();

    std::string class_name;
    std::string name;
    bool inherited = false;                      // "inherited" instead of "object" in the text form
    bool is_inline = false;                      // "inline" instead of "object"
    std::optional<std::int64_t> child_position;  // "[n]" after the class name
    std::vector<Property> properties;
    std::vector<Node> children;
    Position position;
    // The name of the file or stream the tree was read from, which every position in it is
    // in. The root's; a reader leaves it empty below the root.
    SourceName source;

    friend bool operator==(const Node&, const Node&);
};

// Equality compares content only; positions and the source are where the content came
// from, not part of it. Integers compare by value and kind of integer, reals by value and
// kind.

}  // namespace platform
