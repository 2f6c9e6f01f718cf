#include "description/tree.h"

#include <cmath>
#include <iterator>

namespace platform {

namespace {

bool has_nested(const Value& value)
{
    return !value.list().empty() || !value.items().empty();
}

// Moves what `value` holds nested inside its nested values to `pending`, so that destroying
// them recurses no further; a shallow value loses nothing.
void take_nested(Value& value, std::vector<Value>& pending)
{
    for (Value& element : value.list()) {
        if (has_nested(element)) {
            pending.push_back(std::move(element));
        }
    }
    for (CollectionItem& item : value.items()) {
        for (Property& property : item.properties) {
            if (has_nested(property.value)) {
                pending.push_back(std::move(property.value));
            }
        }
    }
}

// The same for the children of `node`'s children.
void take_grandchildren(Node& node, std::vector<Node>& pending)
{
    for (Node& child : node.children) {
        std::move(child.children.begin(), child.children.end(), std::back_inserter(pending));
        child.children.clear();
    }
}

// The same real in the sense of the content a stream holds: a NaN is the same as a NaN
// (else a tree holding one would differ from its own copy), and 0 differs from -0, which a
// stream writes as other bytes.
bool same_real(long double a, long double b)
{
    if (std::isnan(a) || std::isnan(b)) {
        return std::isnan(a) && std::isnan(b);
    }
    return a == b && std::signbit(a) == std::signbit(b);
}

}  // namespace

Value::Value(const Value& other)
    : type(other.type),
      integer(other.integer),
      real(other.real),
      bytes(other.bytes),
      position(other.position),
      rare_(other.rare_ ? std::make_unique<RareMembers>(*other.rare_) : nullptr)
{
}

Value& Value::operator=(const Value& other)
{
    if (this != &other) {
        *this = Value(other);
    }
    return *this;
}

Value& Value::operator=(Value&&) noexcept = default;

Value::RareMembers& Value::rare()
{
    if (!rare_) {
        rare_ = std::make_unique<RareMembers>();
    }
    return *rare_;
}

// A value without rare members reads as one whose rare members are all empty.
const Value::RareMembers& Value::rare() const
{
    static const RareMembers none;
    return rare_ ? *rare_ : none;
}

std::u16string& Value::wide()
{
    return rare().wide;
}
const std::u16string& Value::wide() const
{
    return rare().wide;
}
std::vector<std::string>& Value::elements()
{
    return rare().elements;
}
const std::vector<std::string>& Value::elements() const
{
    return rare().elements;
}
std::vector<Value>& Value::list()
{
    return rare().list;
}
const std::vector<Value>& Value::list() const
{
    return rare().list;
}
std::vector<CollectionItem>& Value::items()
{
    return rare().items;
}
const std::vector<CollectionItem>& Value::items() const
{
    return rare().items;
}

// Destruction goes one level at a time through a list of pending values (or nodes): each
// taken from the list first gives up what lies two levels below it, so no destructor finds
// more than one level left to destroy.
void Value::destroy_nested()
{
    if (!has_nested(*this)) {
        return;
    }
    std::vector<Value> pending;
    take_nested(*this, pending);
    while (!pending.empty()) {
        Value last = std::move(pending.back());
        pending.pop_back();
        take_nested(last, pending);
    }
}

Node::~Node()
{
    if (children.empty()) {
        return;
    }
    std::vector<Node> pending;
    take_grandchildren(*this, pending);
    while (!pending.empty()) {
        Node last = std::move(pending.back());
        pending.pop_back();
        take_grandchildren(last, pending);
    }
}

// Only the members that `type` gives a meaning to take part, so a value built in code with
// stray data in an unused member still equals the same value read from a stream.
bool operator==(const Value& a, const Value& b)
{
    if (a.type != b.type) {
        return false;
    }
    switch (a.type) {
        case ValueType::Int8:
        case ValueType::Int16:
        case ValueType::Int32:
        case ValueType::Int64:
        case ValueType::Currency:
            return a.integer == b.integer;
        case ValueType::Extended:
        case ValueType::Single:
        case ValueType::Date:
            return same_real(a.real, b.real);
        case ValueType::String:
        case ValueType::LongString:
        case ValueType::Utf8String:
        case ValueType::Ident:
        case ValueType::Binary:
            return a.bytes == b.bytes;
        case ValueType::WideString:
            return a.wide() == b.wide();
        case ValueType::Set:
            return a.elements() == b.elements();
        case ValueType::List:
            return a.list() == b.list();
        case ValueType::Collection:
            return a.items() == b.items();
        case ValueType::EndOfList:
        case ValueType::False:
        case ValueType::True:
        case ValueType::Nil:
            return true;
    }
    // A type number outside the enumeration: nothing but the number is known about it.
    return true;
}

bool operator==(const Property& a, const Property& b)
{
    return a.name == b.name && a.value == b.value;
}

bool operator==(const CollectionItem& a, const CollectionItem& b)
{
    return a.order == b.order && a.properties == b.properties;
}

bool operator==(const Node& a, const Node& b)
{
    return a.class_name == b.class_name && a.name == b.name && a.inherited == b.inherited &&
           a.is_inline == b.is_inline && a.child_position == b.child_position &&
           a.properties == b.properties && a.children == b.children;
}

}  // namespace platform
