/*
 * Tests the form tree by itself, on trees built in code with no reader or writer involved. It
 * covers destruction of very deep trees, what equality counts and what it ignores, and whether
 * copies are independent. The equality tests mostly take a value or node, copy it, change one
 * thing and compare, so each pins down a single rule.
 */
#include "description/tree.h"

#include <limits>

#include <gtest/gtest.h>

#include "support/tree_builders.h"

namespace platform {
namespace {

using namespace test;

// Puts one value in a root as property Left. The positions are left at their defaults for the
// tests to set.
Node form_with(Value value)
{
    Node node;
    node.class_name = "TForm1";
    node.name = "Form1";
    node.properties.push_back(Property{"Left", std::move(value), {}});
    return node;
}

// Destruction is what these check: nested this deep, a destructor that recursed once a
// level would overflow the stack.
TEST(FormTree, DestroysValuesNestedToAnyDepth)
{
    constexpr int depth = 400'000;
    Value outer = list({});
    // Points at the innermost list so far, so the tree is built and later measured in loops and
    // the test itself uses no deep recursion. Each list gets just one element, so no vector grows
    // again and the pointer stays valid.
    Value* at = &outer;
    for (int level = 1; level < depth; ++level) {
        // Even levels put a list straight into a list. Odd levels go through a collection, an item
        // and its property, so the destructor meets both ways in which a value can hold another.
        if (level % 2 == 0) {
            at = &at->list().emplace_back(list({}));
        } else {
            Value collection = make(ValueType::Collection);
            collection.items().emplace_back().properties.push_back(Property{"P", list({}), {}});
            at->list().push_back(std::move(collection));
            // Taken only after the push, because the move gives the collection a new place inside
            // the list.
            at = &at->list().back().items()[0].properties[0].value;
        }
    }
    // An odd level adds two values to the chain, the collection and the list in it. 200,000 odd
    // and 199,999 even steps on top of the outer list make 600,000, hence a test for more than
    // depth and not for equality.
    int levels = 1;
    for (const Value* v = &outer; !v->list().empty() || !v->items().empty(); ++levels) {
        v = !v->list().empty() ? &v->list()[0] : &v->items()[0].properties[0].value;
    }
    EXPECT_GT(levels, depth);
}

TEST(FormTree, DestroysNodesNestedToAnyDepth)
{
    constexpr int depth = 400'000;
    Node root;
    Node* at = &root;
    for (int level = 1; level < depth; ++level) {
        // One child per node makes a single chain, so here the count below must be exactly depth:
        // the root plus 399,999 descendants.
        at = &at->children.emplace_back();
    }
    int levels = 1;
    for (const Node* n = &root; !n->children.empty(); n = &n->children[0]) {
        ++levels;
    }
    EXPECT_EQ(levels, depth);
}

TEST(FormTreeEquality, IgnoresPositionsAndTheSource)
{
    Node a = form_with(integer(ValueType::Int16, 280));
    Node b = a;
    // The copy gets a text position on the node and stream offsets on the property and its value,
    // while the original has none. Equality must pass over all of them, or trees read from
    // different sources could never match.
    b.source = "Unit1.form";
    b.position = TextPosition{1, 1};
    b.properties[0].position = StreamOffset{0x12};
    b.properties[0].value.position = StreamOffset{0x17};
    EXPECT_EQ(a, b);
}

TEST(FormTreeEquality, ComparesTheKindOfIntegerAndOfReal)
{
    // The same number under another type is a different value, since the type decides how it is
    // written.
    EXPECT_NE(integer(ValueType::Int8, 5), integer(ValueType::Int16, 5));
    EXPECT_NE(integer(ValueType::Int64, 5), integer(ValueType::Currency, 5));
    EXPECT_NE(real(ValueType::Single, 1.5), real(ValueType::Extended, 1.5));
    EXPECT_NE(real(ValueType::Extended, 1.5), real(ValueType::Extended, 2.5));
    EXPECT_EQ(real(ValueType::Date, 2.5), real(ValueType::Date, 2.5));
}

// A stream may hold a NaN; the tree read from it must equal its own copy, or no round trip
// of it could ever compare equal. Signed zeros are written as different bytes.
TEST(FormTreeEquality, ComparesRealsAsTheContentTheyStandFor)
{
    // A plain == would give the opposite answers, as it finds a NaN unequal to itself and 0.0
    // equal to -0.0. The sign counts for a zero but not for a NaN.
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    EXPECT_EQ(real(ValueType::Extended, nan), real(ValueType::Extended, nan));
    EXPECT_EQ(real(ValueType::Single, nan), real(ValueType::Single, -nan));
    EXPECT_NE(real(ValueType::Extended, nan), real(ValueType::Extended, 0));
    EXPECT_NE(real(ValueType::Date, 0.0), real(ValueType::Date, -0.0));
    EXPECT_EQ(real(ValueType::Date, -0.0), real(ValueType::Date, -0.0));
}

TEST(FormTreeEquality, LooksOnlyAtTheMembersTheTypeUses)
{
    Value a = integer(ValueType::Int32, 7);
    Value b = a;
    // An Int32 uses neither of these members, so what they hold must not matter. For the String
    // below, bytes is the content, and one changed letter makes it unequal.
    b.bytes = "left over";
    b.real = 3;
    EXPECT_EQ(a, b);

    Value text;
    text.type = ValueType::String;
    text.bytes = "abc";
    Value other = text;
    other.bytes = "abd";
    EXPECT_NE(text, other);
}

// The rarer members of a value are held out of line; a copy must have its own.
TEST(FormTree, CopiesOfAValueHaveTheirOwnRareMembers)
{
    // Holds a wide string, a set and a collection, so each kind of rare member is reached through
    // the list, which is copied too.
    Value original = list({wide(u"w"), set({"fsBold"})});
    original.list().push_back(make(ValueType::Collection));
    original.list().back().items().emplace_back();

    Value copy = original;
    Value assigned;
    // Assigning to an existing value runs copy assignment, while the line for copy runs the copy
    // constructor; each has to make its own members.
    assigned = original;
    for (Value* changed : {&copy, &assigned}) {
        // If a copy shared members with the original, the changes below would show in both and the
        // two would still compare equal.
        EXPECT_EQ(*changed, original);
        changed->list()[0].wide().push_back(u'x');
        changed->list()[1].elements().clear();
        changed->list()[2].items().clear();
        EXPECT_NE(*changed, original);
    }
    EXPECT_EQ(original.list()[0].wide(), u"w");
    EXPECT_EQ(original.list()[1].elements().size(), 1u);
    EXPECT_EQ(original.list()[2].items().size(), 1u);
}

TEST(FormTreeEquality, ComparesEveryPartOfANode)
{
    const Node base = form_with(integer(ValueType::Int8, 1));
    std::vector<std::pair<const char*, Node>> variants;
    // Each variant starts as a fresh copy of base with one change, so a failure names the part
    // that equality leaves out.
    auto vary = [&](const char* what, auto change) {
        Node node = base;
        change(node);
        variants.emplace_back(what, std::move(node));
    };
    vary("class name", [](Node& n) { n.class_name = "TForm2"; });
    vary("name", [](Node& n) { n.name = "Form2"; });
    vary("inherited", [](Node& n) { n.inherited = true; });
    vary("inline", [](Node& n) { n.is_inline = true; });
    // Position 0 is not the same as no position, which is what base has.
    vary("child position", [](Node& n) { n.child_position = 0; });
    vary("property name", [](Node& n) { n.properties[0].name = "Top"; });
    vary("property order", [](Node& n) { n.properties.push_back(n.properties[0]); });
    vary("child", [](Node& n) { n.children.push_back(Node{}); });
    for (const auto& [what, node] : variants) {
        SCOPED_TRACE(what);
        EXPECT_NE(base, node);
    }
}

TEST(FormTreeEquality, ComparesCollectionItemsWithTheirOrder)
{
    CollectionItem a;
    a.properties.push_back(Property{"Width", integer(ValueType::Int8, 40), {}});
    CollectionItem b = a;
    EXPECT_EQ(a, b);
    // An item with order 0 differs from one with no order. Giving the other item an Int16 0 does
    // not make them equal either, as the order is compared with its type.
    b.order = integer(ValueType::Int8, 0);
    EXPECT_NE(a, b);
    a.order = integer(ValueType::Int16, 0);
    EXPECT_NE(a, b);
}

}  // namespace
}  // namespace platform
