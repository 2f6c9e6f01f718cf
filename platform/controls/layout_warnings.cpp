#include "controls/layout_warnings.h"

#include <algorithm>
#include <optional>

#include "controls/form.h"
#include "description/value_type.h"
#include "loading/property_path.h"
#include "rtl/identifier.h"

namespace platform {

namespace {

// A title bar's icon and three frame buttons, and the width a caption's character takes in
// the title font, at 96 pixels per inch: what a form at least needs to show its title.
constexpr int title_frame_width = 120;
constexpr int title_character_width = 7;
constexpr int title_bar_height = 30;

const Property* find_given(const Node& node, std::string_view name)
{
    auto given = std::find_if(node.properties.begin(), node.properties.end(),
                              [&](const Property& p) { return same_identifier(p.name, name); });
    return given == node.properties.end() ? nullptr : &*given;
}

// A side of a component's box: as the description gives it, else its class's default.
struct Side {
    std::optional<std::int64_t> value;
    Position position;  // where it is given, or the node when it is not
};

Side side_of(const Node& node, const ClassInfo& c, std::string_view name)
{
    if (const Property* given = find_given(node, name);
        given && is_integer_type(given->value.type)) {
        return {given->value.integer, given->position};
    }
    const PropertyInfo* info = find_property_path(c, name).property;
    if (info && info->kind == PropertyKind::Integer) {
        return {info->default_value.value_or(0), node.position};
    }
    return {std::nullopt, node.position};
}

struct Box {
    std::int64_t left = 0;
    std::int64_t top = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
};

std::optional<Box> box_of(const Node& node, const ClassInfo& c)
{
    const Side left = side_of(node, c, "Left");
    const Side top = side_of(node, c, "Top");
    const Side width = side_of(node, c, "Width");
    const Side height = side_of(node, c, "Height");
    if (!left.value || !top.value || !width.value || !height.value) {
        return std::nullopt;  // not a control
    }
    return Box{*left.value, *top.value, std::max<std::int64_t>(*width.value, 0),
               std::max<std::int64_t>(*height.value, 0)};
}

// Characters of a caption in any of the 8-bit encodings or UTF-8: bytes that do not continue
// a UTF-8 sequence, which counts a double-byte character as two, about its width.
std::int64_t caption_length(const Node& node)
{
    const Property* caption = find_given(node, "Caption");
    const auto is_string = [](ValueType type) {
        return type == ValueType::String || type == ValueType::LongString ||
               type == ValueType::WideString || type == ValueType::Utf8String;
    };
    if (!caption || !is_string(caption->value.type)) {
        return 0;
    }
    return std::count_if(caption->value.bytes.begin(), caption->value.bytes.end(),
                         [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
}

std::string size_text(std::int64_t width, std::int64_t height)
{
    return std::to_string(width) + " x " + std::to_string(height);
}

class LayoutCheck {
public:
    LayoutCheck(const Node& tree, const ClassRegistry& classes) : tree_(tree), classes_(classes) {}

    void check_form(const Node& node, const ClassInfo& c)
    {
        const std::optional<Box> box = box_of(node, c);
        if (!box) {
            return;
        }
        const std::int64_t need_width =
            title_frame_width + title_character_width * caption_length(node);
        if (box->width < need_width || box->height < title_bar_height) {
            const Side width = side_of(node, c, "Width");
            warn(width.position, "form '" + node.name + "' is " +
                                     size_text(box->width, box->height) +
                                     ", too small to show its title (it needs about " +
                                     size_text(need_width, title_bar_height) + ")");
        }
    }

    void check_children(const Node& parent, const ClassInfo& parent_class)
    {
        const std::optional<Box> outer = box_of(parent, parent_class);
        for (const Node& child : parent.children) {
            const ClassInfo* c = classes_.find(child.class_name);
            if (!c) {
                continue;
            }
            const std::optional<Box> box = box_of(child, *c);
            if (outer && box && outside(*box, *outer)) {
                warn(child.position,
                     "control '" + child.name + "' at " + std::to_string(box->left) + ", " +
                         std::to_string(box->top) + " (" + size_text(box->width, box->height) +
                         ") is wholly outside '" + parent.name + "' (" +
                         size_text(outer->width, outer->height) + ")");
            }
            check_children(child, *c);
        }
    }

    std::vector<LayoutWarning> take() { return std::move(warnings_); }

private:
    // A box of no size is the point at its corner.
    static bool outside(const Box& box, const Box& parent)
    {
        return box.left >= parent.width || box.top >= parent.height ||
               box.left + std::max<std::int64_t>(box.width, 1) <= 0 ||
               box.top + std::max<std::int64_t>(box.height, 1) <= 0;
    }

    void warn(const Position& at, std::string message)
    {
        warnings_.push_back({locate(tree_.source, at), std::move(message)});
    }

    const Node& tree_;
    const ClassRegistry& classes_;
    std::vector<LayoutWarning> warnings_;
};

}  // namespace

std::vector<LayoutWarning> layout_warnings(const ClassInfo& root_class, const Node& tree,
                                           const ClassRegistry& classes)
{
    LayoutCheck check(tree, classes);
    if (root_class.is_derived_from(TForm::static_class())) {
        check.check_form(tree, root_class);
    }
    check.check_children(tree, root_class);
    return check.take();
}

}  // namespace platform
