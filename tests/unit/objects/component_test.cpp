/*
 * Exercises ownership and naming in TComponent. An owner deletes its components when it is
 * destroyed, and a component that is deleted or moved leaves its owner's list, so nothing is
 * deleted twice. TLogged makes the order of destruction visible by writing names to a log shared
 * by the whole tree.
 */
#include "objects/component.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Records its name in a shared log when it is destroyed.
class TLogged : public TComponent {
public:
    TLogged(TComponent* owner, const std::string& name, std::vector<std::string>& log)
        : TComponent(owner), log_(log)
    {
        SetName(name);
    }
    // Runs before the base destructor, so the name can still be read and an owner is logged ahead
    // of the components it owns.
    ~TLogged() override { log_.push_back(GetName()); }

private:
    // Held by reference, so the log must outlive every component that writes to it; the tests
    // declare it first.
    std::vector<std::string>& log_;
};

TEST(Component, OwnerDestroysWhatItOwnsLastInsertedFirst)
{
    std::vector<std::string> log;
    auto* root = new TLogged(nullptr, "Root", log);
    new TLogged(root, "A", log);
    auto* b = new TLogged(root, "B", log);
    new TLogged(b, "B1", log);
    new TLogged(root, "C", log);
    // B1 belongs to B, so the root counts only A, B and C.
    ASSERT_EQ(root->ComponentCount(), 3);
    delete root;
    // Each entry is logged as its destructor starts, before it deletes what it owns.
    EXPECT_EQ(log, (std::vector<std::string>{"Root", "C", "B", "B1", "A"}));
}

TEST(Component, DeletedByHandLeavesItsOwnersList)
{
    std::vector<std::string> log;
    auto* root = new TLogged(nullptr, "Root", log);
    auto* a = new TLogged(root, "A", log);
    new TLogged(root, "B", log);
    delete a;
    ASSERT_EQ(root->ComponentCount(), 1);
    EXPECT_EQ(root->Components(0)->GetName(), "B");
    EXPECT_EQ(root->FindComponent("A"), nullptr);
    delete root;  // must not delete A again
    EXPECT_EQ(log, (std::vector<std::string>{"A", "Root", "B"}));
}

TEST(Component, FindsByNameIgnoringCaseAndMovesBetweenOwners)
{
    TComponent first(nullptr);
    TComponent second(nullptr);
    auto* child = new TComponent(&first);
    child->SetName("Button1");
    EXPECT_EQ(first.FindComponent("BUTTON1"), child);
    EXPECT_EQ(first.FindComponent(""), nullptr);

    // No removal from the first owner is needed beforehand; inserting takes the child out of its
    // old list.
    second.InsertComponent(child);
    EXPECT_EQ(child->Owner(), &second);
    EXPECT_EQ(first.ComponentCount(), 0);
    EXPECT_EQ(second.FindComponent("button1"), child);
}

TEST(Component, RejectsInvalidAndDuplicateNames)
{
    TComponent root(nullptr);
    root.SetName("Form1");
    auto* a = new TComponent(&root);
    a->SetName("Button1");
    auto* b = new TComponent(&root);
    b->SetName("");  // any number of unnamed components
    auto* c = new TComponent(&root);
    EXPECT_NO_THROW(c->SetName(""));

    // A leading digit, a space, a hyphen and a letter outside ASCII are each enough to refuse a
    // name.
    for (const char* bad : {"1abc", "a b", "a-b", "Ü"}) {
        SCOPED_TRACE(bad);
        try {
            b->SetName(bad);
            // Reached only if SetName did not throw; FAIL then leaves the test at once.
            FAIL() << "accepted";
        } catch (const ComponentError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "'" + std::string(bad) + "' is not a valid component name");
        }
    }
    try {
        b->SetName("BUTTON1");
        FAIL() << "accepted a duplicate";
    } catch (const ComponentError& e) {
        EXPECT_STREQ(e.what(), "a component named 'BUTTON1' already exists in 'Form1'");
    }
    // A refused name leaves the old one in place, which for b is the empty name.
    EXPECT_EQ(b->GetName(), "");
    EXPECT_NO_THROW(a->SetName("Button1"));  // its own name again
    // Three components have the indexes 0 to 2, so 3 is the first one out of range.
    EXPECT_THROW(root.Components(3), ComponentError);
}

}  // namespace
