/*
 * Exercises load_component, which takes a root object made by the caller, a tree of Node and the
 * class registry, and fills the root with components, property values and event handlers. Trees
 * mostly come from text through read_form_text; some are read from a binary stream or altered in
 * code to hold what text cannot spell or what a reader would refuse. The early tests load good
 * descriptions and inspect the root. The later ones mostly expect a FormError with a given kind,
 * place or wording, then check that the root is left with no components. The wrap helper supplies
 * Widget1 and Gadget1, which a TPanelRoot must find in its description, so that a case fails for
 * its own reason alone.
 */
#include "loading/component_loader.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "description/form_error.h"
#include "description/limits.h"
#include "description/stream_reader.h"
#include "description/stream_writer.h"
#include "description/text_reader.h"
#include "support/expect_form_error.h"
#include "support/test_classes.h"
#include "support/tree_builders.h"

using namespace platform;
using namespace test_classes;
using platform::test::expect_form_error;

namespace {

// Mixes the spellings a value may have: Shade is given once as an identifier and once as a number,
// Caption joins quoted parts with a character code, and a dotted name reaches into Pen. The
// handler `pong` is in lower case on purpose, since it must still find the method Pong.
const char* const good_text = R"(object Panel: TPanelRoot
  Size = 300
  Caption = 'root'
  Pen.Width = 3
  object Widget1: TWidget
    Size = -7
    Small = 1000
    Shade = shDark
    Active = False
    Caption = 'hello'#13'world'
    Style = [stBold, stTall]
    Pen.Name = 'dashed'
    OnPing = Ping
    object Inner: TWidget
      OnPing = pong
    end
  end
  object Gadget1: TGadget
    Shade = 2
  end
end
)";

TEST(FormLoader, BuildsComponentsSetsPropertiesAndBindsByName)
{
    TPanelRoot root;
    // The tree is a temporary here, so it is handed over to the load rather than lent.
    load_component(root, read_form_text(good_text, "good.form"), registry());

    EXPECT_EQ(root.GetName(), "Panel");
    EXPECT_EQ(root.size, 300);
    EXPECT_EQ(root.pen->width, 3);
    // Widget1, Inner and Gadget1: Inner counts although it is nested in Widget1, because the count
    // is of owned components and not of direct children. The root does not count itself.
    ASSERT_EQ(root.ComponentCount(), 3);

    // ASSERT rather than EXPECT, because the lines below dereference the pointer.
    ASSERT_NE(root.Widget1, nullptr);
    EXPECT_EQ(root.Widget1, root.FindComponent("Widget1"));
    EXPECT_EQ(root.Widget1->size, -7);
    EXPECT_EQ(root.Widget1->small, 1000);
    EXPECT_EQ(root.Widget1->shade, 2);
    EXPECT_FALSE(root.Widget1->active);
    EXPECT_EQ(root.Widget1->caption.bytes(), "hello\rworld");
    // A set is stored as one bit per element, so [stBold, stTall] sets two bits, 0 and 2, and
    // leaves bit 1 clear: 1 + 4 = 0b101.
    EXPECT_EQ(root.Widget1->style, 0b101u);
    EXPECT_EQ(root.Widget1->pen->name.bytes(), "dashed");
    EXPECT_EQ(root.Widget1->parent, &root);

    auto* inner = dynamic_cast<TWidget*>(root.FindComponent("Inner"));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->Owner(), &root);  // the root owns every component; nesting is parentage
    EXPECT_EQ(inner->parent, root.Widget1);

    ASSERT_NE(root.Gadget1, nullptr);
    EXPECT_EQ(root.Gadget1->ClassName(), "TGadget");
    EXPECT_EQ(root.Gadget1->shade, 2);

    // Events call the root's methods, with the component as sender.
    root.Widget1->on_ping(root.Widget1);
    // Inner's description says `pong`, yet the call is recorded as "Pong": handler names are
    // matched without regard to case.
    inner->on_ping(inner);
    // The parentheses around the vector keep the macro from splitting its argument at the comma
    // inside the braces.
    EXPECT_EQ(root.calls, (std::vector<std::string>{"Ping", "Pong"}));
    EXPECT_EQ(root.Widget1->on_ping.receiver, &root);

    EXPECT_TRUE(root.loaded);
    EXPECT_TRUE(root.Widget1->loaded && inner->loaded && root.Gadget1->loaded);
}

TEST(FormLoader, LoadsTheSameFromTextAndFromItsBinaryStreamLentOrHandedOver)
{
    // Kept in a variable because it is used three times: written to a stream, lent to the first
    // load, and compared at the end with a fresh reading of the same text.
    Node tree = read_form_text(good_text, "good.form");
    std::vector<std::uint8_t> bytes = write_form_stream(tree);
    TPanelRoot from_text;
    TPanelRoot from_stream;
    load_component(from_text, tree, registry());
    // The tree read back from the bytes is a temporary, so this load takes the handed-over path
    // while the one above takes the lent path. Equal results cover both the stream's round trip
    // and the two ways of passing a tree.
    load_component(from_stream, read_form_stream(bytes, "resource TEST"), registry());
    EXPECT_EQ(from_stream.Widget1->caption, from_text.Widget1->caption);
    EXPECT_EQ(from_stream.Widget1->style, from_text.Widget1->style);
    EXPECT_EQ(from_stream.Gadget1->shade, from_text.Gadget1->shade);
    // A tree lent to the load is left whole; only one handed over is let go of.
    EXPECT_EQ(tree, read_form_text(good_text, "good.form"));
}

TEST(FormLoader, NonAsciiStringsKeepTheirCharacters)
{
    TPanelRoot root;
    load_component(root,
                   read_form_text("object P: TPanelRoot\n  Caption = '\xE6\xA8\x99\xE7\xB1\xA4'\n"
                                  "  object Widget1: TWidget\n  end\n"
                                  "  object Gadget1: TGadget\n  end\nend\n",
                                  "wide.form"),
                   registry());
    // The text holds UTF-8 and the caption must decode to the same characters: E6 A8 99 carries
    // the bits 0110 101000 011001, which is U+6A19, and E7 B1 A4 gives U+7C64 in the same way.
    EXPECT_EQ(root.caption.to_utf16(), u"\u6A19\u7C64");
}

struct BadCase {
    const char* name;
    const char* body;  // inside the root object, after its first line
    FormError::Kind kind;
    int line;
    int column;
    const char* message;
};

// Every case wraps `body` as lines 2.. of a root object whose fields are satisfied.
std::string wrap(const char* body)
{
    // The body goes before Widget1 and Gadget1, so its line numbers do not depend on them. With an
    // empty body the result is a valid description whose children[0] is Widget1, which other tests
    // rely on.
    return std::string("object Panel: TPanelRoot\n") + body +
           "  object Widget1: TWidget\n  end\n  object Gadget1: TGadget\n  end\nend\n";
}

TEST(FormLoader, RejectsBadDescriptionsWithKindAndLocation)
{
    using K = FormError::Kind;
    // The place reported depends on the fault. A bad component is located at its `object` keyword,
    // an unknown property at its name, and a bad value where the value starts: in `  Size = 'big'`
    // the quote is in column 10. An unknown set element is located at the opening bracket, column
    // 11, not at the element. An identifier is UnknownIdentifier only where the property accepts
    // identifiers, as Shade does; for Size it is simply the wrong type of value.
    const BadCase cases[] = {
        {"unknown class", "  object W: TWidgit\n  end\n", K::UnknownClass, 2, 3,
         "bad.form:2:3: unknown class 'TWidgit' of component 'W' (did you mean 'TWidget'?)"},
        {"not a component", "  object W: TNotComponent\n  end\n", K::NotAComponent, 2, 3,
         "bad.form:2:3: class 'TNotComponent' of component 'W' cannot be created by a description"},
        {"unknown property", "  Sise = 1\n", K::UnknownProperty, 2, 3,
         "bad.form:2:3: unknown property 'Sise' on 'Panel' (class TPanelRoot) (did you mean "
         "'Size'?)"},
        {"unknown sub-property", "  Pen.Colour = 1\n", K::UnknownProperty, 2, 3,
         "bad.form:2:3: unknown property 'Pen.Colour' on 'Panel' (class TPanelRoot)"},
        {"dot into a non-object", "  Size.Width = 1\n", K::UnknownProperty, 2, 3,
         "bad.form:2:3: unknown property 'Size.Width' on 'Panel' (class TPanelRoot)"},
        {"string for integer", "  Size = 'big'\n", K::WrongValueType, 2, 10,
         "bad.form:2:10: property 'Size' of 'Panel' (class TPanelRoot) expects an integer, "
         "found a string"},
        {"integer for boolean", "  Active = 1\n", K::WrongValueType, 2, 12,
         "bad.form:2:12: property 'Active' of 'Panel' (class TPanelRoot) expects a boolean, "
         "found an integer"},
        {"identifier for string", "  Caption = hello\n", K::WrongValueType, 2, 13,
         "bad.form:2:13: property 'Caption' of 'Panel' (class TPanelRoot) expects a string, "
         "found an identifier"},
        {"value for object", "  Pen = 3\n", K::WrongValueType, 2, 9,
         "bad.form:2:9: property 'Pen' of 'Panel' (class TPanelRoot) expects its own properties "
         "(dotted names), "
         "found an integer"},
        {"out of range", "  Small = 40000\n", K::ValueOutOfRange, 2, 11,
         "bad.form:2:11: value 40000 of property 'Small' of 'Panel' (class TPanelRoot) is out of "
         "range "
         "-32768..32767"},
        {"unknown identifier", "  Shade = shMedium\n", K::UnknownIdentifier, 2, 11,
         "bad.form:2:11: unknown identifier 'shMedium' for property 'Shade' of 'Panel' (class "
         "TPanelRoot)"},
        {"identifier without table", "  Size = big\n", K::WrongValueType, 2, 10,
         "bad.form:2:10: property 'Size' of 'Panel' (class TPanelRoot) expects an integer, "
         "found an identifier"},
        {"unknown set element", "  Style = [stBold, stHuge]\n", K::UnknownIdentifier, 2, 11,
         "bad.form:2:11: unknown element 'stHuge' in property 'Style' of 'Panel' (class "
         "TPanelRoot)"},
        {"unknown handler", "  OnPing = Pnig\n", K::UnknownHandler, 2, 12,
         "bad.form:2:12: handler 'Pnig' for 'OnPing' of 'Panel' is not a published method of "
         "TPanelRoot (did you mean 'Ping'?)"},
        {"duplicate name", "  object Dup: TWidget\n  end\n  object dup: TWidget\n  end\n",
         K::DuplicateComponentName, 4, 3,
         "bad.form:4:3: duplicate component name 'dup' (first at line 2)"},
        {"duplicate of the root's name", "  object Panel: TWidget\n  end\n",
         K::DuplicateComponentName, 2, 3,
         "bad.form:2:3: duplicate component name 'Panel' (first at line 1)"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new root for each case, declared outside the lambda so that it outlives the exception
        // and its state can be checked afterwards.
        TPanelRoot root;
        expect_form_error(
            [&] { load_component(root, read_form_text(wrap(c.body), "bad.form"), registry()); },
            {.kind = c.kind,
             .location = SourceLocation{"bad.form", c.line, c.column},
             .message = c.message});
        // Nothing the failed load made stays behind, and no field points at it.
        EXPECT_EQ(root.ComponentCount(), 0);
        EXPECT_EQ(root.Widget1, nullptr);
        EXPECT_EQ(root.Gadget1, nullptr);
        EXPECT_FALSE(root.loaded);
    }
}

// Small is a 16-bit property: both ends of its range load, one past either end is refused.
TEST(FormLoader, AnIntegerPropertyTakesEveryValueOfItsRangeAndNoMore)
{
    struct Case {
        const char* value;
        bool loads;
    };
    // Kept as strings because the same spelling goes into the description and into the expected
    // message; std::stoi turns it into a number only for the comparison after a good load.
    const Case cases[] = {{"32767", true}, {"-32768", true}, {"32768", false}, {"-32769", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string text =
            "object Panel: TPanelRoot\n  object Widget1: TWidget\n    Small = " +
            std::string(c.value) + "\n  end\n  object Gadget1: TGadget\n  end\nend\n";
        TPanelRoot root;
        if (c.loads) {
            load_component(root, read_form_text(text, "range.form"), registry());
            ASSERT_NE(root.Widget1, nullptr);
            EXPECT_EQ(root.Widget1->small, std::stoi(c.value));
            continue;
        }
        expect_form_error(
            [&] { load_component(root, read_form_text(text, "range.form"), registry()); },
            {.kind = FormError::Kind::ValueOutOfRange,
             .location = SourceLocation{"range.form", 3, 13},
             .message = "range.form:3:13: value " + std::string(c.value) +
                        " of property 'Small' of 'Widget1' (class TWidget) is out of range "
                        "-32768..32767"});
        EXPECT_EQ(root.ComponentCount(), 0);
    }
}

TEST(FormLoader, ChecksPublishedFieldsAndTheRootClass)
{
    using K = FormError::Kind;
    struct Case {
        const char* name;
        const char* text;
        K kind;
        const char* message;
    };
    // A missing component has no place of its own, so that error points at the root, 1:1. A
    // component of the wrong class does exist and is located at its own line, 4:3. The last case
    // describes a TWidget while the object passed in is a TPanelRoot.
    const Case cases[] = {
        {"field without component", "object P: TPanelRoot\n  object Widget1: TWidget\n  end\nend\n",
         K::FieldNotFound,
         "f.form:1:1: published field 'Gadget1' of TPanelRoot has no component in the "
         "description"},
        {"field of another class",
         "object P: TPanelRoot\n  object Widget1: TWidget\n  end\n"
         "  object Gadget1: TWidget\n  end\nend\n",
         K::FieldWrongClass,
         "f.form:4:3: published field 'Gadget1' of TPanelRoot is a TGadget, but component "
         "'Gadget1' is a TWidget"},
        {"root of another class", "object P: TWidget\nend\n", K::RootClassMismatch,
         "f.form:1:1: description is for class TWidget, not TPanelRoot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TPanelRoot root;
        expect_form_error(
            [&] { load_component(root, read_form_text(c.text, "f.form"), registry()); },
            {.kind = c.kind, .message = c.message});
        EXPECT_EQ(root.ComponentCount(), 0);
        // In the first two cases the description has a proper Widget1, so the null pointer shows
        // that the failure over Gadget1 leaves no binding behind for the field that did match.
        EXPECT_EQ(root.Widget1, nullptr);
    }
}

TEST(FormLoader, RejectsComponentNamesThatAreNotIdentifiers)
{
    // The text form cannot spell such a name; a binary stream can.
    Node tree = read_form_text(wrap(""), "f.form");
    // The renamed node is Widget1, so the published field of that name now has no component
    // either. The expected error is still the one about the name, which means names are checked
    // before fields are matched.
    tree.children[0].name = "9lives";
    tree.source = "resource TEST";
    // A stream offset in place of a line and column makes the message read "offset 0x2a", as it
    // would for a tree that came from a binary stream.
    tree.children[0].position = StreamOffset{0x2a};
    TPanelRoot root;
    expect_form_error(
        [&] { load_component(root, tree, registry()); },
        {.kind = FormError::Kind::InvalidComponentName,
         .message = "resource TEST: offset 0x2a: '9lives' is not a valid component name"});
    EXPECT_EQ(root.ComponentCount(), 0);
}

TEST(FormLoader, FailedLoadDestroysEveryComponentItCreated)
{
    // The counter is static and runs on across tests, so only the difference from this starting
    // value means anything.
    int before = TWidget::destroyed();
    {
        TPanelRoot root;
        // The bad value is in the last component, after one that has a nested child, so the failed
        // load has three components on two levels to take down.
        const char* text =
            "object P: TPanelRoot\n  object Widget1: TWidget\n    object A: TWidget\n    end\n"
            "  end\n  object Gadget1: TGadget\n    Size = 'oops'\n  end\nend\n";
        EXPECT_THROW(load_component(root, read_form_text(text, "f.form"), registry()), FormError);
        // Checked while the root is still alive: the load itself must have removed the components,
        // not the root's destructor at the end of this block.
        EXPECT_EQ(root.ComponentCount(), 0);
    }
    // Widget1, A and Gadget1, then the root itself.
    EXPECT_EQ(TWidget::destroyed() - before, 4);
}

// A tree built in code has passed no reader, so the loader checks the limits itself.
TEST(FormLoader, RefusesATreeBuiltInCodeOverALimit)
{
    using K = FormError::Kind;
    // Sets a class but no name. The nesting case adds distinct names itself; the components case
    // leaves its nodes unnamed and still expects the error about the limit, not one about names.
    auto child = [](Node& parent) -> Node& {
        Node& node = parent.children.emplace_back();
        node.class_name = "TGadget";
        return node;
    };
    // Starts from a valid tree and adds one property with an empty position, so the oversized
    // value is the only thing wrong with it.
    auto with_property = [](std::string name, Value value) {
        Node tree = read_form_text(wrap(""), "f.form");
        tree.properties.push_back(Property{std::move(name), std::move(value), {}});
        return tree;
    };
    struct Case {
        const char* name;
        // A function rather than a finished tree, so that a large tree exists only while its own
        // case runs. One of them holds a string of more than 128 MiB.
        std::function<Node()> make;
        K kind;
        const char* detail;
    };
    const Case cases[] = {
        // Far deeper than the loader's recursion could go without its own check.
        {"nesting",
         [&] {
             Node tree = read_form_text(wrap(""), "f.form");
             Node* at = &tree;
             // The root is depth 1, so the first node added is depth 2. Each node gets its single
             // child straight after it is made, so `at` keeps pointing at a node that has not
             // moved.
             for (int depth = 2; depth <= 100'000; ++depth) {
                 at = &child(*at);
                 at->name = "N" + std::to_string(depth);
             }
             return tree;
         },
         K::NestingTooDeep, "components nested deeper than 64 levels"},
        {"components",
         [&] {
             Node tree = read_form_text(wrap(""), "f.form");
             // The loop counts children only, Widget1 and Gadget1 among them. It stops at 16384
             // children, which together with the root make 16385 components, one over the limit.
             while (tree.children.size() < max_window_components) {
                 child(tree);
             }
             return tree;
         },
         K::LimitExceeded, "more than 16384 components in one window"},
        {"string",
         [&] {
             return with_property("Caption", test::bytes(ValueType::LongString,
                                                         std::string(max_value_size + 1, 'x')));
         },
         K::LimitExceeded,
         "string of 134217729 bytes is longer than the 134217728 bytes a value may hold"},
        {"set",
         [&] {
             // Repeats one valid element 65537 times, so nothing but the length of the list can be
             // refused.
             return with_property(
                 "Style", test::set(std::vector<std::string>(max_list_length + 1, "stBold")));
         },
         K::LimitExceeded, "more than 65536 elements in one set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TPanelRoot root;
        // The tree is destroyed at the end of the statement, deep as it may be.
        expect_form_error([&] { load_component(root, c.make(), registry()); },
                          {.kind = c.kind, .detail = c.detail});
        EXPECT_EQ(root.ComponentCount(), 0);
    }
}

// One window holds as many components as a backend can show, counted over every level: Qt's
// painting adds those of a parent to those of the parents it is in. The first one past the
// limit is named, in one parent or in a parent within another.
TEST(FormLoader, RefusesMoreComponentsThanOneWindowCanShow)
{
    for (const bool nested : {false, true}) {
        SCOPED_TRACE(nested ? "in a parent within the form" : "all on the form");
        // The form, Widget1, Gadget1 and, nested, the parent that holds the rest.
        const std::size_t before = nested ? 4 : 3;
        const int first_line = nested ? 7 : 6;
        auto window_of = [&](std::size_t components) {
            std::string text =
                "object P: TPanelRoot\n  object Widget1: TWidget\n  end\n"
                "  object Gadget1: TGadget\n  end\n";
            const std::string indent = nested ? "    " : "  ";
            if (nested) {
                text += "  object Outer: TWidget\n";
            }
            // Starts counting after the components already written, so the number in a name is
            // that component's place in the whole window: G4 comes first when flat, G5 when
            // nested, and the last is named after the total.
            for (std::size_t i = before + 1; i <= components; ++i) {
                text += indent + "object G" + std::to_string(i) + ": TGadget\n" + indent + "end\n";
            }
            return text + (nested ? "  end\nend\n" : "end\n");
        };
        TPanelRoot full;
        load_component(full, read_form_text(window_of(max_window_components), "big.form"),
                       registry());
        // The limit counts the root, but ComponentCount does not, so a full window of 16384
        // reports 16383.
        EXPECT_EQ(full.ComponentCount(), static_cast<int>(max_window_components) - 1);

        const std::size_t past = max_window_components + 1;
        const int line = first_line + 2 * static_cast<int>(past - before - 1);
        TPanelRoot over;
        expect_form_error(
            [&] { load_component(over, read_form_text(window_of(past), "big.form"), registry()); },
            {.kind = FormError::Kind::LimitExceeded,
             .location = SourceLocation{"big.form", line, nested ? 5 : 3},
             .detail = "more than 16384 components in one window",
             .component = "G" + std::to_string(past)});
        EXPECT_EQ(over.ComponentCount(), 0);
    }
}

TEST(FormLoader, NamesTheComponentPastTheDepthLimit)
{
    Node tree = read_form_text(wrap(""), "f.form");
    Node* at = &tree;
    // Builds a single chain below the root, from depth 2 to depth 65, so exactly one node, N65, is
    // past the limit of 64.
    for (std::size_t depth = 2; depth <= max_component_depth + 1; ++depth) {
        at = &at->children.emplace_back();
        at->class_name = "TWidget";
        at->name = "N" + std::to_string(depth);
    }
    tree.source = "resource DEEP";
    // Only the deepest node gets this offset. Finding 0x99 in the message proves that the error is
    // located at the node past the limit and not at the root or a parent.
    at->position = StreamOffset{0x99};
    TPanelRoot root;
    expect_form_error(
        [&] { load_component(root, tree, registry()); },
        {.message = "resource DEEP: offset 0x99: components nested deeper than 64 levels",
         .component = "N65"});
}

TEST(FormLoader, SecondRootOfTheSameNameUnderOneOwnerGetsTheNextFreeName)
{
    TComponent owner(nullptr);
    const char* text =
        "object Panel: TPanelRoot\n  object Widget1: TWidget\n  end\n"
        "  object Gadget1: TGadget\n  end\nend\n";
    // Both roots belong to one owner, where names must be unique. Widget1 and Gadget1 occur in
    // both loads without a clash, because each root owns its own pair.
    auto* first = new TPanelRoot(&owner);
    auto* second = new TPanelRoot(&owner);
    load_component(*first, read_form_text(text, "f.form"), registry());
    load_component(*second, read_form_text(text, "f.form"), registry());
    EXPECT_EQ(first->GetName(), "Panel");
    // A root whose name is taken under its owner gets a suffix instead of an error, unlike a name
    // repeated within one description, which is refused as a duplicate.
    EXPECT_EQ(second->GetName(), "Panel_1");
}

}  // namespace
