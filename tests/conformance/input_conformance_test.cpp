// Input on every backend: what clicks and keys do, what disabling stops, where the focus
// goes, and the events a form sends back when its frame is closed or its window destroyed.
#include "conformance_fixture.h"

namespace conformance {
namespace {

using Key = BackendDriver::Key;

class InputConformance : public NativeConformance {
protected:
    void SetUp() override
    {
        form = make_form(form_events);
        ok = make_button(*form, ok_events, {10, 10, 100, 30});
        other = make_button(*form, other_events, {10, 50, 100, 30});
    }

    FormEvents form_events;
    ButtonEvents ok_events;
    ButtonEvents other_events;
    std::unique_ptr<NativeForm> form;
    std::unique_ptr<NativeButton> ok;
    std::unique_ptr<NativeButton> other;
};

TEST_F(InputConformance, AButtonClicksOnceForEachMouseClickSpaceOrEnter)
{
    show_active(*form);
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"mouse click", [&] { driver->click(*ok); }},
        {"space", [&] { driver->press(*form, Key::Space); }},
        {"enter", [&] { driver->press(*form, Key::Enter); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ok->set_focus();
        ASSERT_TRUE(driver->wait_for([&] { return ok->has_focus(); }));
        ok_events.clicks = 0;
        c.act();
        driver->settle();
        EXPECT_EQ(ok_events.clicks, 1);
        EXPECT_EQ(other_events.clicks, 0);
    }
}

TEST_F(InputConformance, AButtonTellsOfItsClicksOnlyOnceItListensAndOnceAClick)
{
    ButtonEvents events;
    NativeControlState made;
    static_cast<NativeWindowState&>(made) = state({120, 10, 100, 30}, AnsiString("Quiet"));
    std::unique_ptr<NativeButton> quiet = application->factory().create_button(*form, made, events);
    show_active(*form);
    driver->click(*quiet);
    driver->settle();
    EXPECT_EQ(events.clicks, 0);
    quiet->listen_for_clicks();
    quiet->listen_for_clicks();
    driver->click(*quiet);
    driver->settle();
    EXPECT_EQ(events.clicks, 1);
}

TEST_F(InputConformance, ADisabledButtonOrOneOnADisabledFormDoesNotClick)
{
    show_active(*form);
    ok->set_enabled(false);
    driver->click(*ok);
    driver->settle();
    EXPECT_EQ(ok_events.clicks, 0);
    ok->set_enabled(true);

    form->set_enabled(false);
    driver->click(*ok);
    driver->click(*other);
    driver->settle();
    EXPECT_EQ(ok_events.clicks, 0);
    EXPECT_EQ(other_events.clicks, 0);

    form->set_enabled(true);
    driver->click(*ok);
    driver->settle();
    EXPECT_EQ(ok_events.clicks, 1);
}

// A form disabled while it is active, its button focused: no key reaches the button or moves
// the focus. Enabled again, the form takes keys again.
TEST_F(InputConformance, ADisabledFormsFocusedControlTakesNoKey)
{
    show_active(*form);
    ok->set_focus();
    ASSERT_TRUE(driver->wait_for([&] { return ok->has_focus(); }));
    form->set_enabled(false);
    driver->settle();
    struct Case {
        const char* name;
        Key key;
    };
    const Case cases[] = {{"space", Key::Space},
                          {"enter", Key::Enter},
                          {"a character", Key::Character},
                          {"tab", Key::Tab}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        driver->press(*form, c.key);
        driver->settle();
        EXPECT_EQ(ok_events.clicks, 0);
        EXPECT_EQ(other_events.clicks, 0);
        EXPECT_FALSE(other->has_focus());
    }

    form->set_enabled(true);
    ok->set_focus();
    ASSERT_TRUE(driver->wait_for([&] { return ok->has_focus(); }));
    driver->press(*form, Key::Space);
    EXPECT_TRUE(driver->wait_for([&] { return ok_events.clicks == 1; }));
    EXPECT_EQ(other_events.clicks, 0);
}

TEST_F(InputConformance, TheFocusGoesWhereItIsSetAndToTheClickedButton)
{
    FormEvents second_events;
    std::unique_ptr<NativeForm> second = make_form(second_events, {600, 100, 300, 200});
    show_active(*form);
    EXPECT_FALSE(second->is_active());
    other->set_focus();
    EXPECT_TRUE(driver->wait_for([&] { return other->has_focus(); }));
    EXPECT_FALSE(ok->has_focus());
    driver->click(*ok);
    EXPECT_TRUE(driver->wait_for([&] { return ok->has_focus(); }));

    show_active(*second);
    EXPECT_FALSE(form->is_active());
    EXPECT_FALSE(ok->has_focus());
    form->activate();
    EXPECT_TRUE(driver->wait_for([&] { return form->is_active(); }));
}

// The focus set on a control of a form that is not active is where the focus is once the
// form is.
TEST_F(InputConformance, TheFocusSetOnAnInactiveFormIsItsFocusOnceItIsActive)
{
    FormEvents second_events;
    std::unique_ptr<NativeForm> second = make_form(second_events, {600, 100, 300, 200});
    show_active(*form);
    ok->set_focus();
    ASSERT_TRUE(driver->wait_for([&] { return ok->has_focus(); }));
    show_active(*second);

    other->set_focus();
    driver->settle();
    EXPECT_FALSE(other->has_focus());
    form->activate();
    EXPECT_TRUE(driver->wait_for([&] { return form->is_active() && other->has_focus(); }));
    EXPECT_FALSE(ok->has_focus());
}

// Controls made one after another stand in the tab order so; set_tab_order_after moves one,
// and Tab passes over the controls that are no tab stop, which a click still focuses.
TEST_F(InputConformance, TabFollowsTheOrderAndSkipsControlsThatAreNoTabStop)
{
    ButtonEvents events;
    std::unique_ptr<NativeLabel> label = make_label(*form, {10, 90, 100, 20});
    std::unique_ptr<NativeButton> last = make_button(*form, events, {10, 120, 100, 30});
    show_active(*form);
    ok->set_focus();
    ASSERT_TRUE(driver->wait_for([&] { return ok->has_focus(); }));
    driver->press(*form, Key::Tab);
    EXPECT_TRUE(driver->wait_for([&] { return other->has_focus(); }));
    driver->press(*form, Key::Tab);
    EXPECT_TRUE(driver->wait_for([&] { return last->has_focus(); }));  // not the label
    driver->press(*form, Key::ShiftTab);
    EXPECT_TRUE(driver->wait_for([&] { return other->has_focus(); }));

    last->set_tab_order_after(nullptr);  // last, ok, other
    driver->press(*form, Key::Tab);
    EXPECT_TRUE(driver->wait_for([&] { return last->has_focus(); }));
    driver->press(*form, Key::Tab);
    EXPECT_TRUE(driver->wait_for([&] { return ok->has_focus(); }));
    other->set_tab_order_after(last.get());  // last, other, ok
    driver->press(*form, Key::ShiftTab);
    EXPECT_TRUE(driver->wait_for([&] { return other->has_focus(); }));

    ok->set_tab_stop(false);
    driver->press(*form, Key::Tab);
    EXPECT_TRUE(driver->wait_for([&] { return last->has_focus(); }));
    driver->click(*ok);
    EXPECT_TRUE(driver->wait_for([&] { return ok->has_focus(); }));
}

// A label over a button (made later, so above it) does not catch the click.
// A label takes no focus: a click on it where it covers nothing leaves the focus where it was,
// and Tab passes it by.
TEST_F(InputConformance, ALabelTakesNoFocus)
{
    std::unique_ptr<NativeLabel> label = make_label(*form, {150, 10, 100, 30});
    show_active(*form);
    ok->set_focus();
    ASSERT_TRUE(driver->wait_for([&] { return ok->has_focus(); }));
    driver->click(*label);
    driver->settle();
    EXPECT_TRUE(ok->has_focus());
    driver->press(*form, Key::Tab);
    EXPECT_TRUE(driver->wait_for([&] { return other->has_focus(); }));
    driver->press(*form, Key::Tab);
    EXPECT_TRUE(driver->wait_for([&] { return ok->has_focus(); }));
}

TEST_F(InputConformance, ALabelLetsClicksThroughToWhatItCovers)
{
    std::unique_ptr<NativeLabel> over = make_label(*form, {10, 10, 100, 30});
    show_active(*form);
    driver->click(*over);
    driver->settle();
    EXPECT_EQ(ok_events.clicks, 1);
}

// The form only asks; disabled, it may not even ask (Win32 asks none), and stays all the same.
TEST_F(InputConformance, TheFramesCloseButtonAsksAndTheFormStays)
{
    show_active(*form);
    driver->request_close(*form);
    EXPECT_TRUE(driver->wait_for([&] { return form_events.close_requests == 1; }));
    driver->settle();
    EXPECT_EQ(form_events.close_requests, 1);
    EXPECT_TRUE(form->is_visible());

    form->set_enabled(false);
    driver->request_close(*form);
    driver->settle();
    EXPECT_LE(form_events.close_requests, 2);
    EXPECT_TRUE(form->is_visible());
    EXPECT_EQ(form_events.destroyed, 0);
}

// Where the user leaves the window is reported, and is where it is; what the program sets
// itself may be reported too, but only as what it set.
TEST_F(InputConformance, AFormTheUserMovesAndSizesReportsWhereItIsNow)
{
    show_active(*form);
    const NativeRect moved{180, 140, 420, 320};
    driver->move_from_outside(*form, moved);
    EXPECT_TRUE(driver->wait_for([&] { return form->bounds() == moved; }))
        << "at " << form->bounds().left << ", " << form->bounds().top;
    ASSERT_FALSE(form_events.bounds_changes.empty());
    EXPECT_EQ(form_events.bounds_changes.back(), moved);

    form_events.bounds_changes.clear();
    const NativeRect set{120, 110, 380, 290};
    form->set_bounds(set);
    EXPECT_TRUE(driver->wait_for([&] { return form->bounds() == set; }));
    for (const NativeRect& reported : form_events.bounds_changes) {
        EXPECT_EQ(reported, set);
    }
}

// The control decides what the form becomes on the new screen: until it does, the window
// stays where it was.

TEST_F(InputConformance, AResolutionChangeIsReportedWithTheSuggestedRectangle)
{
    show_active(*form);
    const NativeRect before = form->bounds();
    const NativeRect suggested{before.left + 20, before.top + 10, 600, 450};
    if (!driver->change_resolution(*form, 144, suggested)) {
        GTEST_SKIP() << "this backend hears of no change of resolution";
    }
    driver->settle();
    EXPECT_EQ(form_events.resolution_changes,
              (std::vector<FormEvents::ResolutionChange>{{144, suggested}}));
    EXPECT_EQ(form->bounds(), before);
}

// Once gone, the form and its controls show nothing and take every call.
TEST_F(InputConformance, AFormDestroyedFromOutsideIsReportedOnce)
{
    show_active(*form);
    if (!driver->destroy_from_outside(*form)) {
        GTEST_SKIP() << "nothing here can destroy a window from outside the program";
    }
    EXPECT_TRUE(driver->wait_for([&] { return form_events.destroyed == 1; }));
    driver->settle();
    EXPECT_EQ(form_events.destroyed, 1);
    EXPECT_EQ(form_events.close_requests, 0);
    EXPECT_FALSE(form->is_visible());
    EXPECT_FALSE(ok->is_visible());
    form->set_visible(true);
    form->set_text(AnsiString("late"));
    ok->set_focus();
    EXPECT_FALSE(form->is_visible());
    EXPECT_FALSE(form->is_active());
}

}  // namespace
}  // namespace conformance
