// check_component against load_component: every faulty description fails both, with the
// same error; a good one passes the check without anything being made.
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "description/form_error.h"
#include "description/limits.h"
#include "description/text_reader.h"
#include "loading/component_loader.h"
#include "support/test_classes.h"

using namespace platform;
using namespace test_classes;

namespace {

// Returns a copy of the FormError, or nullopt when the action finishes. Other exceptions are not
// caught and fail the test that called it.
std::optional<FormError> error_of(const std::function<void()>& action)
{
    try {
        action();
    } catch (const FormError& error) {
        return error;
    }
    return std::nullopt;
}

// Needs only the class of the root, not an object, which is what sets the check apart from the
// load.
std::optional<FormError> check_error(const Node& tree)
{
    return error_of([&] { check_component(TPanelRoot::static_class(), tree, registry()); });
}

std::optional<FormError> load_error(const Node& tree)
{
    // A new root for each call, so what a failed load has already set cannot affect the next case.
    TPanelRoot root;
    return error_of([&] { load_component(root, tree, registry()); });
}

// `body` goes between a root that satisfies its fields and its end.
std::string wrap(const std::string& body)
{
    return "object Panel: TPanelRoot\n" + body +
           "  object Widget1: TWidget\n  end\n  object Gadget1: TGadget\n  end\nend\n";
}

struct Case {
    const char* name;
    std::string text;
    FormError::Kind kind;
    // Line and column both count from 1, so a property indented by two spaces is at column 3.
    int line;
    int column;
    const char* message;  // the detail, after "check.form:LINE:COL: "
};

TEST(ComponentCheck, FailsWhereAndAsTheLoadFails)
{
    using K = FormError::Kind;
    // A wrong name is reported where the property or object starts, a wrong value where the value
    // starts: in `  Size = 'big'` the name is at column 3 and the quote at column 10. A bad set
    // element is reported at the opening bracket, even when it is the second element. A field with
    // no component has no place of its own, so it is reported at the root, 1:1.
    const Case cases[] = {
        {"root of another class", "object Panel: TWidget\nend\n", K::RootClassMismatch, 1, 1,
         "description is for class TWidget, not TPanelRoot"},
        {"unknown class, one letter off", wrap("  object W: TWidgit\n  end\n"), K::UnknownClass, 2,
         3, "unknown class 'TWidgit' of component 'W' (did you mean 'TWidget'?)"},
        {"unknown class, nothing near", wrap("  object W: TSlider\n  end\n"), K::UnknownClass, 2, 3,
         "unknown class 'TSlider' of component 'W'"},
        {"class not a component", wrap("  object W: TNotComponent\n  end\n"), K::NotAComponent, 2,
         3, "class 'TNotComponent' of component 'W' cannot be created by a description"},
        {"unknown property, letters swapped", wrap("  Captoin = 'x'\n"), K::UnknownProperty, 2, 3,
         "unknown property 'Captoin' on 'Panel' (class TPanelRoot) (did you mean 'Caption'?)"},
        {"unknown property, other case", wrap("  CAPTON = 'x'\n"), K::UnknownProperty, 2, 3,
         "unknown property 'CAPTON' on 'Panel' (class TPanelRoot) (did you mean 'Caption'?)"},
        {"unknown nested property", wrap("  Pen.Widht = 2\n"), K::UnknownProperty, 2, 3,
         "unknown property 'Pen.Widht' on 'Panel' (class TPanelRoot) (did you mean "
         "'Pen.Width'?)"},
        {"dot into a non-object", wrap("  Size.Width = 1\n"), K::UnknownProperty, 2, 3,
         "unknown property 'Size.Width' on 'Panel' (class TPanelRoot)"},
        {"unknown property on a child", wrap("  object W: TGadget\n    Sizes = 1\n  end\n"),
         K::UnknownProperty, 3, 5,
         "unknown property 'Sizes' on 'W' (class TGadget) (did you mean 'Size'?)"},
        {"string for an integer", wrap("  Size = 'big'\n"), K::WrongValueType, 2, 10,
         "property 'Size' of 'Panel' (class TPanelRoot) expects an integer, found a string"},
        {"integer for a string", wrap("  Pen.Name = 3\n"), K::WrongValueType, 2, 14,
         "property 'Pen.Name' of 'Panel' (class TPanelRoot) expects a string, found an integer"},
        {"identifier for a set", wrap("  Style = stBold\n"), K::WrongValueType, 2, 11,
         "property 'Style' of 'Panel' (class TPanelRoot) expects a set, found an identifier"},
        {"out of range", wrap("  Small = 40000\n"), K::ValueOutOfRange, 2, 11,
         "value 40000 of property 'Small' of 'Panel' (class TPanelRoot) is out of range "
         "-32768..32767"},
        {"unknown identifier", wrap("  Shade = shDrak\n"), K::UnknownIdentifier, 2, 11,
         "unknown identifier 'shDrak' for property 'Shade' of 'Panel' (class TPanelRoot) (did "
         "you mean 'shDark'?)"},
        {"unknown set element", wrap("  Style = [stBold, stTal]\n"), K::UnknownIdentifier, 2, 11,
         "unknown element 'stTal' in property 'Style' of 'Panel' (class TPanelRoot) (did you "
         "mean 'stTall'?)"},
        {"unknown handler", wrap("  object W: TWidget\n    OnPing = Pnig\n  end\n"),
         K::UnknownHandler, 3, 14,
         "handler 'Pnig' for 'OnPing' of 'W' is not a published method of TPanelRoot (did you "
         "mean 'Ping'?)"},
        // Ping and Pong are both one letter from Pung: neither is the one meant.
        {"unknown handler, two as near", wrap("  OnPing = Pung\n"), K::UnknownHandler, 2, 12,
         "handler 'Pung' for 'OnPing' of 'Panel' is not a published method of TPanelRoot"},
        {"duplicate name", wrap("  object Dup: TWidget\n  end\n  object DUP: TGadget\n  end\n"),
         K::DuplicateComponentName, 4, 3, "duplicate component name 'DUP' (first at line 2)"},
        {"field without a component",
         "object Panel: TPanelRoot\n  object Widget1: TWidget\n  end\n"
         "  object Gadget2: TGadget\n  end\nend\n",
         K::FieldNotFound, 1, 1,
         "published field 'Gadget1' of TPanelRoot has no component in the description (did "
         "you mean component 'Gadget2' at line 4?)"},
        {"field named like the root only",
         "object Gadget1: TPanelRoot\n  object Widget1: TWidget\n"
         "  end\nend\n",
         K::FieldNotFound, 1, 1,
         "published field 'Gadget1' of TPanelRoot has no component in the description"},
        {"field's component of another class",
         "object Panel: TPanelRoot\n  object Widget1: TWidget\n  end\n"
         "  object Gadget1: TWidget\n  end\nend\n",
         K::FieldWrongClass, 4, 3,
         "published field 'Gadget1' of TPanelRoot is a TGadget, but component 'Gadget1' is a "
         "TWidget"},
        {"field's component, nested, of another class",
         "object Panel: TPanelRoot\n  object Widget1: TWidget\n    object Gadget1: TWidget\n"
         "    end\n  end\nend\n",
         K::FieldWrongClass, 3, 5,
         "published field 'Gadget1' of TPanelRoot is a TGadget, but component 'Gadget1' is a "
         "TWidget"},
        // Of two faults the first in the walk is the one reported, by both.
        {"first of two faults", wrap("  Sise = 1\n  object W: TWidgit\n  end\n"),
         K::UnknownProperty, 2, 3,
         "unknown property 'Sise' on 'Panel' (class TPanelRoot) (did you mean 'Size'?)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Node tree = read_form_text(c.text, "check.form");
        // Both run on the same tree, so a difference between the two errors can only come from the
        // check and the load themselves.
        const std::optional<FormError> checked = check_error(tree);
        const std::optional<FormError> loaded = load_error(tree);
        // Both must hold an error before the lines below dereference them.
        ASSERT_TRUE(checked.has_value());
        ASSERT_TRUE(loaded.has_value());
        EXPECT_EQ(checked->kind(), c.kind);
        EXPECT_EQ(checked->location(), Location(SourceLocation{"check.form", c.line, c.column}));
        // The check is compared with the table and the load with the check, which ties both to the
        // expected values. detail() is the message without its location, while what() below is the
        // full string.
        EXPECT_EQ(checked->detail(), c.message);
        EXPECT_EQ(loaded->kind(), checked->kind());
        EXPECT_EQ(loaded->location(), checked->location());
        EXPECT_STREQ(loaded->what(), checked->what());
        // The table holds no expected component or property name, so these two lines prove only
        // that both errors agree.
        EXPECT_EQ(loaded->component(), checked->component());
        EXPECT_EQ(loaded->property(), checked->property());
    }
}

// The first property check_property refuses in `node` or below, of class `c`; none when it
// refuses none.
std::optional<FormError> first_property_error(const ClassInfo& c, const Node& node,
                                              const SourceName& source)
{
    // The node's own properties come before its children, depth first. The trees that use this
    // helper have at most one fault, so the first error found is the only one.
    for (const Property& property : node.properties) {
        // The root class is passed along with `c` because a handler is looked up among the
        // published methods of the root, even when the event belongs to a child. `OnPing = Pnig`
        // on a TWidget is reported as not being a method of TPanelRoot.
        if (auto error = error_of(
                [&] { check_property(TPanelRoot::static_class(), c, node, property, source); })) {
            return error;
        }
    }
    for (const Node& child : node.children) {
        // A child of an unregistered class is passed over with everything below it, since there is
        // no ClassInfo to check its properties against.
        if (const ClassInfo* child_class = registry().find(child.class_name)) {
            if (auto error = first_property_error(*child_class, child, source)) {
                return error;
            }
        }
    }
    return std::nullopt;
}

TEST(ComponentCheck, ChecksOnePropertyAsTheWholeCheckDoes)
{
    // Only faults that lie in a single property. Unknown classes, duplicate names and unfilled
    // fields concern the whole tree, so a check of one property could not report them.
    const char* faults[] = {
        "  Captoin = 'x'\n",
        "  Pen.Widht = 2\n",
        "  object W: TGadget\n    Sizes = 1\n  end\n",
        "  Size = 'big'\n",
        "  Style = stBold\n",
        "  Small = 40000\n",
        "  Shade = shDrak\n",
        "  Style = [stBold, stTal]\n",
        "  object W: TWidget\n    OnPing = Pnig\n  end\n",
    };
    for (const char* fault : faults) {
        SCOPED_TRACE(fault);
        const Node tree = read_form_text(wrap(fault), "check.form");
        const std::optional<FormError> whole = check_error(tree);
        const std::optional<FormError> one =
            first_property_error(TPanelRoot::static_class(), tree, tree.source);
        // Stops before the dereferences below if either check found nothing.
        ASSERT_TRUE(whole && one);
        EXPECT_STREQ(one->what(), whole->what());
        EXPECT_EQ(one->kind(), whole->kind());
        EXPECT_EQ(one->property(), whole->property());
    }
    // Good values pass.
    const Node good = read_form_text(wrap("  Size = 3\n  Shade = shDark\n"), "check.form");
    // An empty optional counts as false, so this passes only when no property in the whole tree is
    // refused.
    EXPECT_FALSE(first_property_error(TPanelRoot::static_class(), good, good.source));
}

// Limits of a tree built in code, which reaches the loader unread.
TEST(ComponentCheck, RefusesATreeOverALimitAsTheLoadDoes)
{
    // The empty body gives a root with its fields filled, so that the tree has no other fault
    // before the limit is broken.
    Node deep = read_form_text(wrap(""), "f.form");
    Node* at = &deep;
    // The root is depth 1, so the first component added is at depth 2 and the last at
    // max_component_depth + 1, one level too deep. The pointer stays valid because each round adds
    // to the children of the newest node, not to the vector that holds it.
    for (std::size_t depth = 2; depth <= max_component_depth + 1; ++depth) {
        at = &at->children.emplace_back();
        at->class_name = "TWidget";
    }
    Node crowded = read_form_text(wrap(""), "f.form");
    // Widget1 and Gadget1 are kept and count towards the size. With the root on top, the tree
    // holds max_window_components + 1 components.
    crowded.children.resize(max_window_components);
    // Gives the added nodes a known class, since an empty class name would be a fault of its own.
    // It also overwrites the class of Widget1, yet the limit is still the error expected.
    for (Node& child : crowded.children) {
        child.class_name = "TGadget";
    }
    for (const Node* tree : {&deep, &crowded}) {
        const std::optional<FormError> checked = check_error(*tree);
        const std::optional<FormError> loaded = load_error(*tree);
        ASSERT_TRUE(checked && loaded);
        // The pointer tells which tree is being tested: the deep one must fail on nesting, the
        // crowded one on the number of components.
        EXPECT_EQ(checked->kind(),
                  tree == &deep ? FormError::Kind::NestingTooDeep : FormError::Kind::LimitExceeded);
        EXPECT_STREQ(checked->what(), loaded->what());
    }
}

TEST(ComponentCheck, PassesAGoodDescriptionAndMakesNothing)
{
    // The handler is written `pong` in lower case, although the method is Pong, so this also
    // covers matching without regard to case.
    const Node tree = read_form_text(wrap("  Size = 3\n  Pen.Width = 2\n  Style = [stWide]\n"
                                          "  OnPing = pong\n"),
                                     "good.form");
    // Taken just before the check and compared just after it, so components that are already alive
    // do not matter.
    const long components = TComponent::live_count();
    check_component(TPanelRoot::static_class(), tree, registry());
    EXPECT_EQ(TComponent::live_count(), components);

    // Made only after the counts are compared, so that the root cannot disturb them. Loading the
    // same tree then shows that what the check passes can really be loaded.
    TPanelRoot root;
    EXPECT_NO_THROW(load_component(root, tree, registry()));
    EXPECT_EQ(root.size, 3);
}

}  // namespace
