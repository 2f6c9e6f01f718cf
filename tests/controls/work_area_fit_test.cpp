// Forms stay on the screen: where they fit they stay exactly where they are put, elsewhere
// they move the least distance that brings them wholly onto it.
#include "controls/work_area_fit.h"

#include "application_fixture.h"
#include "test_forms.h"

using namespace platform;
using namespace test_forms;

namespace {

TEST(WorkAreaFit, MovesTheLeastDistanceAndCutsOnlyWhatIsLargerThanTheArea)
{
    const NativeRect area{0, 0, 640, 512};
    struct Case {
        const char* name;
        NativeRect window;
        NativeRect expected;
    };
    const Case cases[] = {
        {"fits", {280, 200, 336, 215}, {280, 200, 336, 215}},
        {"fills the area exactly", {0, 0, 640, 512}, {0, 0, 640, 512}},
        {"past the bottom", {280, 436, 336, 215}, {280, 297, 336, 215}},
        {"past the right edge", {478, 146, 466, 169}, {174, 146, 466, 169}},
        {"past the bottom-right corner", {600, 500, 100, 100}, {540, 412, 100, 100}},
        {"above and left of the area", {-50, -10, 100, 100}, {0, 0, 100, 100}},
        {"wider than the area", {100, 100, 700, 100}, {0, 100, 640, 100}},
        {"larger than the area both ways", {-5, 30, 1000, 900}, {0, 0, 640, 512}},
        {"wholly off the area", {2000, 2000, 50, 40}, {590, 472, 50, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fit_in_work_area(c.window, area), c.expected);
    }

    // An area that does not start at the origin: a second screen, or a panel on the left.
    EXPECT_EQ(fit_in_work_area({1200, 10, 200, 100}, {1280, 24, 1024, 744}),
              (NativeRect{1280, 24, 200, 100}));
    // No screen known: nothing to fit into.
    EXPECT_EQ(fit_in_work_area({5000, 5000, 10, 10}, {}), (NativeRect{5000, 5000, 10, 10}));
}

// A primary screen of 1280 x 1024 and a 1024 x 768 one to its right.
class FormsStayOnTheScreen : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        backend().set_screens({{0, 0, 1280, 1024}, {1280, 0, 1024, 768}});
    }
};

TEST_F(FormsStayOnTheScreen, AFormIsShownWhereItIsPutIfItFitsAndMovedOntoTheScreenIfNot)
{
    struct Case {
        const char* name;
        NativeRect put;
        NativeRect shown;
    };
    const Case cases[] = {
        {"fits", {280, 436, 336, 215}, {280, 436, 336, 215}},
        {"past the first screen's bottom", {200, 900, 400, 300}, {200, 724, 400, 300}},
        {"mostly on the second screen, past its bottom",
         {1500, 700, 300, 200},
         {1500, 568, 300, 200}},
        {"larger than the screen", {10, 10, 1500, 400}, {0, 10, 1280, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* form = new TProbeForm(Application);
        form->SetBounds(c.put.left, c.put.top, c.put.width, c.put.height);
        form->Show();
        EXPECT_EQ(form->native()->bounds(), c.shown);
        EXPECT_EQ(
            (NativeRect{form->GetLeft(), form->GetTop(), form->GetWidth(), form->GetHeight()}),
            c.shown);
        delete form;
    }
}

TEST_F(FormsStayOnTheScreen, AModalFormIsMovedOntoTheScreenBeforeItShows)
{
    auto* dialog = new TProbeForm(Application);
    dialog->SetBounds(1100, -40, 300, 200);
    NativeRect shown_at;
    post([&] {
        shown_at = dialog->native()->bounds();
        dialog->SetModalResult(mrOk);
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(shown_at, (NativeRect{980, 0, 300, 200}));
    delete dialog;
}

}  // namespace
