// What the user changes on the screen comes back to the control: a form moved or sized from
// outside the program reports its new bounds, which Left, Top, Width and Height then follow.
#include <algorithm>

#include "application_fixture.h"

using namespace platform;

namespace {

using NativeChanges = ApplicationFixture;

TEST_F(NativeChanges, AFormMovedAndSizedFromOutsideHasItsNewBounds)
{
    auto* form = new TForm(Application);
    form->SetBounds(100, 80, 300, 200);
    form->Show();
    test_backend::TestForm& native = window(form);
    const auto set_bounds_calls = [&] {
        return std::count(native.calls().begin(), native.calls().end(), "set_bounds");
    };
    const auto calls_before = set_bounds_calls();

    native.move_from_outside({250, 40, 320, 240});
    EXPECT_EQ(form->GetLeft(), 250);
    EXPECT_EQ(form->GetTop(), 40);
    EXPECT_EQ(form->GetWidth(), 320);
    EXPECT_EQ(form->GetHeight(), 240);
    // Taken as the form's own, not set on the window again.
    EXPECT_EQ(set_bounds_calls(), calls_before);

    // What the program sets next starts from where the user left the window.
    form->SetTop(60);
    EXPECT_EQ(native.rect(), (NativeRect{250, 60, 320, 240}));
    delete form;
}

}  // namespace
