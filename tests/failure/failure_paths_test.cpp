// The program's entry routine failing at each of its three points with each of three kinds of
// thrown value: one exception display each, the foreign value's with the empty message, and
// the result 0 every time. A failing click handler's Exception is shown and the program goes
// on until its main window is closed.
#include "../controls/application_fixture.h"
#include "Unit1.h"
#include "failure_case.h"
#include "startup/win_main.h"

using namespace platform;

namespace {

struct Row {
    const char* name;
    FailureCase failure;
    bool shows_own_message;  // else the empty message
    bool program_goes_on;    // the main window stays until it is closed
};

void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

using P = FailurePoint;
using K = ThrownKind;
constexpr Row rows[] = {
    {"initialization_exception", {P::Initialization, K::Exception}, true, false},
    {"initialization_derived", {P::Initialization, K::DerivedException}, true, false},
    {"initialization_foreign", {P::Initialization, K::ForeignValue}, false, false},
    {"main_form_exception", {P::MainFormConstruction, K::Exception}, true, false},
    {"main_form_derived", {P::MainFormConstruction, K::DerivedException}, true, false},
    {"main_form_foreign", {P::MainFormConstruction, K::ForeignValue}, false, false},
    {"click_exception", {P::ClickHandler, K::Exception}, true, true},
    {"click_derived", {P::ClickHandler, K::DerivedException}, true, true},
    {"click_foreign", {P::ClickHandler, K::ForeignValue}, false, false},
};

class FailurePaths : public ApplicationFixture, public ::testing::WithParamInterface<Row> {
protected:
    void TearDown() override
    {
        chosen_failure() = {};
        Form1 = nullptr;  // the application object destroys it
        ApplicationFixture::TearDown();
    }
};

TEST_P(FailurePaths, ShowOneExceptionDisplayAndEndWithZero)
{
    const Row& row = GetParam();
    chosen_failure() = row.failure;
    Application->SetOnInitialize([] { fail_if_chosen(FailurePoint::Initialization); });

    bool loop_ran = false;
    bool went_on = false;
    post([&] {
        loop_ran = true;
        if (!Form1) {
            return;
        }
        click(Form1->Button1);
        // A foreign value ends the loop; the click returned into it nevertheless.
        post([&] {
            if (Form1 && Form1->native()->is_visible()) {
                went_on = true;
                close_frame(Form1);
            }
        });
    });
    std::string line;
    EXPECT_EQ(WinMain(nullptr, nullptr, line.data(), 1), 0);

    const std::string expected = row.shows_own_message ? failure_message(row.failure) : "";
    EXPECT_EQ(take_shown(), std::vector<std::string>{expected});
    const bool loop_expected = row.failure.point == FailurePoint::ClickHandler;
    EXPECT_EQ(loop_ran, loop_expected);
    EXPECT_EQ(went_on, row.program_goes_on);
    EXPECT_EQ(Form1 != nullptr, loop_expected);
}

INSTANTIATE_TEST_SUITE_P(, FailurePaths, ::testing::ValuesIn(rows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
