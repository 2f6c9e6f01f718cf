#include "edited_form.h"

#include <optional>
#include <string_view>

#include "description/text_reader.h"
#include "description/text_writer.h"

namespace form_editing {

namespace {

// Writes an edited component's text into `out`, taking from the source text whatever the
// edits left as it was.
class TextSplicer {
public:
    explicit TextSplicer(std::string_view source) : source_(source), line_end_(line_end_of(source))
    {
    }

    std::string splice(const EditedComponent& root)
    {
        const platform::ComponentSpans& spans = *root.spans();
        copy(0, spans.header.begin);
        component(root);
        copy(spans.end.end, source_.size());
        return std::move(out_);
    }

private:
    // The source's own line end: that of its first line, "\n" for a text of one line.
    static std::string line_end_of(std::string_view text)
    {
        const std::size_t first = text.find('\n');
        return first != text.npos && first > 0 && text[first - 1] == '\r' ? "\r\n" : "\n";
    }

    // Copies the source text from `begin` to `end`. Where new text or a cut ends, a blank
    // comes first when neither side has one, so that two tokens do not run together ("1end",
    // "Fend").
    void copy(std::size_t begin, std::size_t end)
    {
        if (begin == end) {
            return;
        }
        if (at_join_ && !out_.empty() && !is_blank(out_.back()) && !is_blank(source_[begin])) {
            out_ += ' ';
        }
        at_join_ = false;
        out_.append(source_, begin, end - begin);
    }
    void add_new(std::string_view text)
    {
        out_ += text;
        at_join_ = true;
    }
    // Leaves out the source text up to `to`.
    void cut_to(std::size_t to, std::size_t& cursor)
    {
        cursor = to;
        at_join_ = true;
    }
    static bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    // How far the line holding `offset` is indented before it, when only blanks come
    // before it on that line.
    std::optional<std::size_t> indent_at(std::size_t offset) const
    {
        std::size_t start = offset;
        while (start > 0 && source_[start - 1] != '\n') {
            --start;
        }
        for (std::size_t i = start; i < offset; ++i) {
            if (source_[i] != ' ' && source_[i] != '\t') {
                return std::nullopt;
            }
        }
        return offset - start;
    }

    // The indent of the lines inside `c` (its properties', its children's): that of the
    // first of them that starts a line, else two spaces more than the component's own.
    std::size_t inner_indent(const EditedComponent& c) const
    {
        const platform::ComponentSpans& spans = *c.spans();
        for (const platform::PropertySpans& property : spans.properties) {
            if (const auto indent = indent_at(property.name.begin)) {
                return *indent;
            }
        }
        for (const platform::ComponentSpans& child : spans.children) {
            if (const auto indent = indent_at(child.keyword.begin)) {
                return *indent;
            }
        }
        return indent_at(spans.keyword.begin).value_or(0) + 2;
    }

    // `text`, written with "\n" line ends, with the source's line ends and each line after
    // the first indented by `indent` more.
    std::string laid_out(std::string_view text, std::size_t indent) const
    {
        std::string result;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != text.npos; start = end + 1) {
            result.append(text, start, end - start);
            result += line_end_;
            if (end + 1 < text.size()) {
                result.append(indent, ' ');
            }
        }
        result.append(text, start);
        return result;
    }

    void component(const EditedComponent& c)
    {
        const platform::ComponentSpans& spans = *c.spans();
        const platform::Node& source = *c.source();
        if (c.name == source.name) {
            copy(spans.header.begin, spans.header.end);
        } else {
            copy(spans.header.begin, spans.name.begin);
            out_ += source.name.empty() ? c.name + ": " : c.name;
            copy(spans.name.end, spans.header.end);
        }
        std::size_t cursor = spans.header.end;
        const std::size_t indent = inner_indent(c);

        // The source's properties the edits took away go with the line break and indent
        // before each, as deleted children do; what follows them stays.
        std::size_t next_source = 0;
        auto skip_removed_properties = [&](std::size_t up_to) {
            for (; next_source < up_to; ++next_source) {
                cut_to(spans.properties[next_source].value.end, cursor);
            }
        };
        for (const EditedProperty& property : c.properties) {
            if (!property.source_index) {
                add_new(line_end_ + std::string(indent, ' ') +
                        laid_out(platform::write_property_text({property.name, property.value, {}},
                                                               static_cast<int>(indent)),
                                 0));
                continue;
            }
            skip_removed_properties(*property.source_index);
            ++next_source;
            const platform::PropertySpans& at = spans.properties[*property.source_index];
            copy(cursor, at.name.begin);
            cursor = at.value.end;
            if (property.value == source.properties[*property.source_index].value) {
                copy(at.name.begin, at.value.end);
                continue;
            }
            // Indented as the property is, or as its neighbours are when it shares a line.
            const std::size_t own_indent = indent_at(at.name.begin).value_or(indent);
            const std::string written = platform::write_property_text(
                {property.name, property.value, {}}, static_cast<int>(own_indent));
            const std::string single_line_prefix = property.name + " = ";
            if (written.find('\n') == written.npos && written.starts_with(single_line_prefix)) {
                copy(at.name.begin, at.value.begin);
                add_new(std::string_view(written).substr(single_line_prefix.size()));
            } else {
                add_new(laid_out(written, 0));
            }
        }

        skip_removed_properties(spans.properties.size());

        // The source's children come first and keep their order; new ones follow them.
        for (const auto& child : c.children) {
            if (!child->spans()) {
                std::string written = laid_out(platform::write_form_text(child->tree()), indent);
                // write_form_text ends in a line end; the source's text goes on from there.
                written.resize(written.size() - line_end_.size());
                add_new(line_end_ + std::string(indent, ' ') + written);
                continue;
            }
            const platform::ComponentSpans& at = *child->spans();
            skip_deleted_children(spans, at.keyword.begin, cursor);
            copy(cursor, at.keyword.begin);
            component(*child);
            cursor = at.end.end;
        }
        skip_deleted_children(spans, spans.end.begin, cursor);
        copy(cursor, spans.end.end);
    }

    // Moves `cursor` past the source children of `parent` between it and `next`, which the
    // edits deleted, and past the blanks before each: a deleted child's text goes with the
    // line break and indent that led to it, and what followed it stays.
    void skip_deleted_children(const platform::ComponentSpans& parent, std::size_t next,
                               std::size_t& cursor)
    {
        for (const platform::ComponentSpans& child : parent.children) {
            if (child.keyword.begin >= cursor && child.end.end <= next) {
                cut_to(child.end.end, cursor);
            }
        }
    }

    std::string_view source_;
    std::string line_end_;
    std::string out_;
    bool at_join_ = false;  // new text or a cut ends at the output's end
};

}  // namespace

EditedForm::EditedForm(std::string text, std::string file_name)
    : source_text_(std::move(text)),
      source_tree_(platform::read_form_text(source_text_, std::move(file_name), source_spans_)),
      root_(std::make_unique<EditedComponent>(source_tree_, source_spans_))
{
}

platform::Node EditedForm::tree() const
{
    platform::Node tree = root_->tree();
    tree.source = source_tree_.source;
    return tree;
}

std::string EditedForm::text() const
{
    return TextSplicer(source_text_).splice(*root_);
}

}  // namespace form_editing
