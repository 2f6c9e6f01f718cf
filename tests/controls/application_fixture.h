#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "controls/application.h"
#include "controls/form.h"
#include "test_application.h"
#include "test_control.h"
#include "test_form.h"

// An application object on the test backend for one test, with its exception display
// routed to a list the test reads. A message the test did not take out of the list fails
// the test.
class ApplicationFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        application_ = std::make_unique<platform::TApplication>("controls_tests");
        application_->set_exception_presenter(
            [this](const platform::AnsiString& title, const platform::AnsiString& message) {
                shown_.push_back({title.to_utf8(), message.to_utf8()});
            });
    }

    void TearDown() override
    {
        for (const auto& [title, message] : shown_) {
            ADD_FAILURE() << "unexpected exception display: " << title << ": " << message;
        }
        application_.reset();
    }

    // The messages shown so far, in order; taking them marks them as expected.
    std::vector<std::string> take_shown()
    {
        std::vector<std::string> messages;
        for (const auto& entry : shown_) {
            messages.push_back(entry.second);
        }
        shown_.clear();
        return messages;
    }

    static test_backend::TestApplication& backend()
    {
        return test_backend::TestApplication::of(platform::Application->native());
    }

    // Runs `step` from the event loop that is running then: a nested modal loop, if one is.
    static void post(std::function<void()> step) { backend().post(std::move(step)); }

    // The test backend's windows behind the controls, which must be on screen.
    static test_backend::TestWindow& window(const platform::TControl* control)
    {
        return dynamic_cast<test_backend::TestWindow&>(*control->native());
    }
    static test_backend::TestForm& window(const platform::TForm* form)
    {
        return dynamic_cast<test_backend::TestForm&>(*form->native());
    }
    static test_backend::TestControl& window(const platform::TWinControl* control)
    {
        return dynamic_cast<test_backend::TestControl&>(*control->native());
    }

    // What the user does: a click on a control, its form's frame's close button.
    static void click(const platform::TControl* control) { backend().click(window(control)); }
    static void close_frame(const platform::TForm* form)
    {
        window(form).events().native_close_requested();
    }

private:
    std::unique_ptr<platform::TApplication> application_;
    std::vector<std::pair<std::string, std::string>> shown_;
};
