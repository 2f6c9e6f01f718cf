/*
 * Keeps the tree of test windows and answers from it whether one is on the screen or takes input.
 * Parents and children point at each other without owning. Being gone spreads down from a parent
 * and is not undone.
 */
#include "test_window.h"

#include <algorithm>

#include "test_application.h"
#include "test_form.h"

namespace test_backend {

TestWindow::TestWindow(TestApplication& application, TestWindow* parent,
                       const NativeWindowState& state)
    : state_(state), application_(application), parent_(parent), made_with_(state)
{
    if (parent_) {
        parent_->children_.push_back(this);
        // A window made under a gone parent starts out gone.
        gone_ = parent_->gone_;
    }
    application_.window_made(*this);
}

TestWindow::~TestWindow()
{
    application_.window_destroyed(*this);
    for (TestWindow* child : children_) {
        // The child object outlives this one, and its destructor would otherwise erase itself from
        // the list of a destroyed parent.
        child->parent_ = nullptr;
        child->go();
    }
    if (parent_) {
        std::erase(parent_->children_, this);
    }
}

void TestWindow::go()
{
    if (gone_) {
        return;
    }
    gone_ = true;
    for (TestWindow* child : children_) {
        child->go();
    }
}

void TestWindow::record(const char* call)
{
    calls_.emplace_back(call);
    application_.log_call(*this, call);
}

bool TestWindow::on_screen() const
{
    return !gone_ && state_.visible && (!parent_ || parent_->on_screen());
}

bool TestWindow::takes_input() const
{
    return !gone_ && state_.enabled && (!parent_ || parent_->takes_input());
}

TestForm* TestWindow::form()
{
    TestWindow* top = this;
    while (top->parent_) {
        top = top->parent_;
    }
    return gone_ ? nullptr : dynamic_cast<TestForm*>(top);
}

}  // namespace test_backend
