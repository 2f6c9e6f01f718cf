#pragma once

#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/backend/qt/qt_native_window.h"
#include "platform/controls/application.h"
#include "platform/controls/control.h"

// An application object for one test, with its exception display routed to a list the
// test reads. A message the test did not take out of the list fails the test.
class ApplicationFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        application_ = std::make_unique<platform::TApplication>("gui_tests");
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

    // Runs `step` from the event loop that is running then: a nested modal loop, if one is.
    static void post(std::function<void()> step) { QTimer::singleShot(0, std::move(step)); }

    // Activation goes through the window system, so it is seen only once events have been
    // processed; a user's focus follows it.
    static bool wait_until_active(const platform::TControl* form)
    {
        return QTest::qWaitForWindowActive(widget(form));
    }

    static QWidget* widget(const platform::TControl* control)
    {
        return platform::qt::widget_of(*control->native());
    }

private:
    std::unique_ptr<platform::TApplication> application_;
    std::vector<std::pair<std::string, std::string>> shown_;
};
