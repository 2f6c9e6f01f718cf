/*
 * Checks the class tables that loading and writing forms rest on: lookup by name through the
 * parent classes, accessors that read and write members of a live object, identifier tables and
 * the registry that creates components by class name. The tables are static and the objects are
 * passed in, so one ClassInfo serves every instance of its class. The last test covers WeakRef,
 * which follows an object's lifetime.
 */
#include "objects/class_info.h"

#include <gtest/gtest.h>

#include "objects/class_registry.h"
#include "support/test_classes.h"

using namespace platform;
using namespace test_classes;

namespace {

TEST(ClassInfo, LooksUpInheritedMembersByNameIgnoringCase)
{
    const ClassInfo& root = TPanelRoot::static_class();
    EXPECT_EQ(root.name(), "TPanelRoot");
    EXPECT_EQ(root.parent(), &TWidget::static_class());
    EXPECT_TRUE(root.is_derived_from(TComponent::static_class()));
    EXPECT_TRUE(root.is_derived_from(TObject::static_class()));
    EXPECT_FALSE(TWidget::static_class().is_derived_from(root));

    // ASSERT is used before a result is dereferenced, so that a failed lookup ends the test
    // instead of crashing it.
    ASSERT_NE(root.find_property("caption"), nullptr);  // inherited from TWidget
    EXPECT_EQ(root.find_property("caption")->kind, PropertyKind::String);
    EXPECT_EQ(root.find_property("Nope"), nullptr);
    ASSERT_NE(root.find_field("WIDGET1"), nullptr);
    EXPECT_EQ(&root.find_field("Widget1")->field_class(), &TWidget::static_class());
    ASSERT_NE(root.find_method("ping"), nullptr);
    EXPECT_EQ(root.find_method("ping")->name, "Ping");
    // Lookup goes from a class up to its parents, never down: Ping belongs to TPanelRoot, so
    // TWidget does not know it.
    EXPECT_EQ(TWidget::static_class().find_method("Ping"), nullptr);

    std::vector<std::string> fields;
    for (const FieldInfo* f : root.all_fields()) {
        fields.push_back(f->name);
    }
    EXPECT_EQ(fields, (std::vector<std::string>{"Widget1", "Gadget1"}));
}

TEST(ClassInfo, AnObjectAnswersItsOwnClass)
{
    TGadget gadget(nullptr);
    // Asked through a base reference, so the answer has to come from the object and not from the
    // static type.
    TObject& object = gadget;
    EXPECT_EQ(object.ClassName(), "TGadget");
    EXPECT_TRUE(object.InheritsFrom(TWidget::static_class()));
    EXPECT_FALSE(object.InheritsFrom(TPanelRoot::static_class()));
}

TEST(ClassInfo, AccessorsReachTheMembersTheyWereBuiltFrom)
{
    TPanelRoot root;
    const ClassInfo& info = root.ClassType();
    info.find_property("Size")->set_integer(root, 42);
    info.find_property("Active")->set_boolean(root, false);
    // The accessor takes the raw bit mask, 0b11 for the two lowest elements; no element names are
    // involved at this level.
    info.find_property("Style")->set_set(root, 0b11);
    EXPECT_EQ(root.size, 42);
    EXPECT_FALSE(root.active);
    EXPECT_EQ(info.find_property("Style")->get_set(root), 0b11u);
    EXPECT_EQ(info.find_property("Pen")->get_object(root), root.pen.get());
    // Small has the range of a signed 16-bit integer, and the loader refuses 40000 for it on that
    // ground.
    EXPECT_EQ(info.find_property("Small")->max_value, 32767);

    info.find_method("Pong")->invoke(root, nullptr);
    EXPECT_EQ(root.calls, (std::vector<std::string>{"Pong"}));

    TWidget widget(nullptr);
    info.find_field("Widget1")->assign(root, &widget);
    EXPECT_EQ(root.Widget1, &widget);
    EXPECT_EQ(info.find_field("Widget1")->read(root), &widget);
}

TEST(ClassInfo, IdentTablesMapBothWays)
{
    const IdentTable& shades = shade_idents();
    ASSERT_NE(shades.value_of("SHDARK"), nullptr);
    EXPECT_EQ(*shades.value_of("shDark"), 2);
    EXPECT_EQ(shades.value_of("shMedium"), nullptr);
    ASSERT_NE(shades.name_of(1), nullptr);
    EXPECT_EQ(*shades.name_of(1), "shLight");
    EXPECT_EQ(shades.name_of(3), nullptr);
}

TEST(ClassRegistry, FindsRegisteredClassesAndCreatesThemByName)
{
    const ClassRegistry& classes = registry();
    EXPECT_EQ(classes.find("twidget"), &TWidget::static_class());
    // The root class is not registered and need not be: load_component is handed an existing root
    // and looks up only the classes of nested components.
    EXPECT_EQ(classes.find("TPanelRoot"), nullptr);

    TComponent owner(nullptr);
    // The factory takes the owner as its argument, so the new component belongs to it from the
    // start and is deleted with it.
    TComponent* made = classes.find("TGadget")->factory()(&owner);
    EXPECT_EQ(made->ClassName(), "TGadget");
    EXPECT_EQ(made->Owner(), &owner);
    // This class is registered but has an empty factory, which is how the loader can tell "cannot
    // be created" from "unknown class".
    EXPECT_FALSE(classes.find("TNotComponent")->factory());

    ClassRegistry twice;
    twice.add(TWidget::static_class());
    EXPECT_THROW(twice.add(TWidget::static_class()), ComponentError);
}

TEST(WeakRef, BecomesNullWhenItsObjectIsDestroyed)
{
    auto* widget = new TWidget(nullptr);
    WeakRef<TWidget> ref(widget);
    EXPECT_EQ(ref.get(), widget);
    // The reference outlives its object here and must turn null by itself, as nothing resets it.
    delete widget;
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_FALSE(ref);
}

}  // namespace
