/*
 * Builds a description tree from a live component and the components it owns, the reverse of
 * loading one. Writer describes the root, then hangs the others below it by asking each for its
 * parent, and turns every property it keeps into a tagged Value in the node's list. A property is
 * left out when its stored function refuses it or its number equals the default. The live objects
 * are only read.
 */
#include "loading/component_description.h"

#include <algorithm>

namespace platform {

namespace {

Value integer_value(std::int64_t number)
{
    Value value;
    value.integer = number;
    value.type = smallest_integer_type(number);
    return value;
}

Value string_value(const AnsiString& text)
{
    Value value;
    const std::string& bytes = text.bytes();
    // Plain char may be signed, and then byte 0xE9 would be -23 and pass as ASCII, hence the cast.
    // An empty string passes too, as all_of is true for no elements.
    bool ascii = std::all_of(bytes.begin(), bytes.end(),
                             [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        value.type = narrow_string_type(bytes.size());
        value.bytes = bytes;
    } else {
        // Other text is kept as Unicode, so it reads back the same whatever the reader's
        // code page.
        value.type = ValueType::WideString;
        value.wide() = text.to_utf16();
    }
    return value;
}

// A stored function has the last word, and the default is then not looked at. Without one, default
// 0 drops number 0 but keeps 5, and a property with no default is kept whatever its number.
bool is_stored(const PropertyInfo& info, const TObject& holder, std::int64_t number)
{
    if (info.stored) {
        return info.stored(holder);
    }
    return !info.default_value || *info.default_value != number;
}

class Writer {
public:
    explicit Writer(const TComponent& root) : root_(root) {}

    Node write()
    {
        Node node = describe(root_);
        add_children(node, &root_);
        return node;
    }

private:
    Node describe(const TComponent& component)
    {
        Node node;
        node.class_name = component.ClassName();
        node.name = component.GetName();
        write_properties(node, component, "");
        return node;
    }

    // Each level scans all the root owns and takes those whose parent is `parent`. If the root
    // owns Panel1, and Button1 inside it, the first scan takes Panel1 and passes over Button1,
    // which the recursive scan then finds. Siblings keep the order of the root's list.
    void add_children(Node& node, const TComponent* parent)
    {
        for (int i = 0; i < root_.ComponentCount(); ++i) {
            const TComponent* child = root_.Components(i);
            const TComponent* nested_in = child->GetParentComponent();
            if (nested_in == parent || (parent == &root_ && nested_in == nullptr)) {
                Node child_node = describe(*child);
                add_children(child_node, child);
                node.children.push_back(std::move(child_node));
            }
        }
    }

    // Recursion changes the holder and the prefix but not the node, so a Size inside Font lands in
    // the component's own list as "Font.Size".
    void write_properties(Node& node, const TObject& holder, const std::string& prefix)
    {
        for (const PropertyInfo* info : holder.ClassType().all_properties()) {
            std::string name = prefix + info->name;
            switch (info->kind) {
                case PropertyKind::Integer: {
                    std::int64_t number = info->get_integer(holder);
                    if (is_stored(*info, holder, number)) {
                        const std::string_view* ident =
                            info->idents ? info->idents->name_of(number) : nullptr;
                        Value value = integer_value(number);
                        if (ident) {
                            // Starts afresh so that the number does not stay behind in a value
                            // tagged Ident. A number without a name keeps its integer form.
                            value = Value{};
                            value.type = ValueType::Ident;
                            value.bytes = std::string(*ident);
                        }
                        add(node, name, std::move(value));
                    }
                    break;
                }
                case PropertyKind::Boolean: {
                    bool flag = info->get_boolean(holder);
                    if (is_stored(*info, holder, flag ? 1 : 0)) {
                        Value value;
                        value.type = flag ? ValueType::True : ValueType::False;
                        add(node, name, std::move(value));
                    }
                    break;
                }
                // Strings are not compared with a default, so even an empty one is written unless
                // the stored function refuses it.
                case PropertyKind::String:
                    if (!info->stored || info->stored(holder)) {
                        add(node, name, string_value(info->get_string(holder)));
                    }
                    break;
                case PropertyKind::Set: {
                    std::uint32_t bits = info->get_set(holder);
                    if (is_stored(*info, holder, bits)) {
                        Value value;
                        value.type = ValueType::Set;
                        for (std::size_t i = 0; i < info->set_elements.size(); ++i) {
                            // Bit i stands for element i, so bits 5 (binary 101) give elements 0
                            // and 2.
                            if (bits & (1u << i)) {
                                value.elements().push_back(info->set_elements[i]);
                            }
                        }
                        add(node, name, std::move(value));
                    }
                    break;
                }
                case PropertyKind::Object: {
                    const TPersistent* object = info->get_object(holder);
                    if (object && (!info->stored || info->stored(holder))) {
                        write_properties(node, *object, name + ".");
                    }
                    break;
                }
                case PropertyKind::Event: {
                    Event event = info->get_event(holder);
                    // An event is written as a bare method name, which the loader looks up in the
                    // root's class and binds to the root. A handler on another receiver would come
                    // back bound to the wrong object.
                    if (event && event.receiver == &root_) {
                        Value value;
                        value.type = ValueType::Ident;
                        value.bytes = event.method->name;
                        add(node, name, std::move(value));
                    }
                    break;
                }
            }
        }
    }

    static void add(Node& node, std::string name, Value value)
    {
        node.properties.push_back(Property{std::move(name), std::move(value), {}});
    }

    const TComponent& root_;
};

}  // namespace

Node describe_component(const TComponent& root)
{
    return Writer(root).write();
}

}  // namespace platform
