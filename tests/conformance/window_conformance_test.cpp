// What every kind of native window does on every backend: made in the state given, its
// bounds, its text, whether it shows, and how it goes.
#include "conformance_fixture.h"

namespace conformance {
namespace {

using WindowConformance = NativeConformance;

TEST_F(WindowConformance, WindowsAreMadeInTheStateGivenAndShowWithTheirForm)
{
    const long before = NativeWindow::live_count();
    FormEvents form_events;
    ButtonEvents button_events;
    std::unique_ptr<NativeForm> form = make_form(form_events, {120, 130, 400, 300});
    std::unique_ptr<NativeButton> button = make_button(*form, button_events, {10, 20, 100, 30});
    std::unique_ptr<NativeButton> hidden =
        make_button(*form, button_events, {10, 60, 100, 30}, true, false);
    std::unique_ptr<NativeLabel> label = make_label(*form, {10, 100, 150, 20});
    EXPECT_EQ(NativeWindow::live_count(), before + 4);

    EXPECT_EQ(form->bounds(), (NativeRect{120, 130, 400, 300}));
    EXPECT_EQ(form->text_utf8(), "Form");
    EXPECT_EQ(button->bounds(), (NativeRect{10, 20, 100, 30}));
    EXPECT_EQ(button->text_utf8(), "Button");
    EXPECT_EQ(label->bounds(), (NativeRect{10, 100, 150, 20}));
    EXPECT_EQ(label->text_utf8(), "Label");
    // A form is made hidden, and its controls are not on the screen before it is.
    EXPECT_FALSE(form->is_visible());
    EXPECT_FALSE(button->is_visible());
    EXPECT_FALSE(label->is_visible());

    form->set_visible(true);
    ASSERT_TRUE(driver->wait_for([&] { return form->is_visible(); }));
    EXPECT_TRUE(button->is_visible());
    EXPECT_TRUE(label->is_visible());
    EXPECT_FALSE(hidden->is_visible());
    EXPECT_EQ(form->bounds(), (NativeRect{120, 130, 400, 300}));

    form->set_visible(false);
    EXPECT_FALSE(form->is_visible());
    EXPECT_FALSE(button->is_visible());
}

// One made on a form already shown shows when it is made so, or when shown later.
TEST_F(WindowConformance, ControlsMadeOnAShownFormShowAsTheyAreTold)
{
    FormEvents form_events;
    ButtonEvents events;
    std::unique_ptr<NativeForm> form = make_form(form_events);
    form->set_visible(true);
    std::unique_ptr<NativeButton> shown = make_button(*form, events, {10, 10, 80, 25});
    std::unique_ptr<NativeButton> hidden =
        make_button(*form, events, {10, 40, 80, 25}, true, false);
    EXPECT_TRUE(shown->is_visible());
    EXPECT_FALSE(hidden->is_visible());
    hidden->set_visible(true);
    EXPECT_TRUE(hidden->is_visible());
    shown->set_visible(false);
    EXPECT_FALSE(shown->is_visible());
}

TEST_F(WindowConformance, BigFiveTextShowsAsItsFiveCharacters)
{
    FormEvents form_events;
    ButtonEvents events;
    NativeFormState form_state;
    static_cast<NativeWindowState&>(form_state) = state({100, 100, 300, 200}, big5_caption());
    std::unique_ptr<NativeForm> form = application->factory().create_form(form_state, form_events);
    NativeControlState button_state;
    static_cast<NativeWindowState&>(button_state) = state({10, 10, 120, 30}, big5_caption());
    std::unique_ptr<NativeButton> button =
        application->factory().create_button(*form, button_state, events);
    std::unique_ptr<NativeLabel> label = make_label(*form, {10, 50, 120, 20}, big5_caption());
    for (const NativeWindow* window :
         {static_cast<NativeWindow*>(form.get()), static_cast<NativeWindow*>(button.get()),
          static_cast<NativeWindow*>(label.get())}) {
        EXPECT_EQ(window->text_utf8(), big5_caption_utf8);
    }

    label->set_text(AnsiString("\xA4\x40", CP_Big5));
    EXPECT_EQ(label->text_utf8(), "\xE4\xB8\x80");
    form->set_text(AnsiString("Form2"));
    EXPECT_EQ(form->text_utf8(), "Form2");
    button->set_text(AnsiString(""));
    EXPECT_EQ(button->text_utf8(), "");
}

// A form's bounds are its outer rectangle: before it is shown its client area is that less
// the frame the application says forms get (what scaling a layout goes by); once shown, less
// the frame the window system put around it, which stays as the form moves. Its controls'
// bounds are in the client area.
TEST_F(WindowConformance, AFormsBoundsAreItsOuterRectangleAndControlsSitInItsClientArea)
{
    FormEvents form_events;
    ButtonEvents events;
    std::unique_ptr<NativeForm> form = make_form(form_events, {280, 436, 336, 215});
    std::unique_ptr<NativeButton> button = make_button(*form, events, {112, 40, 105, 41});
    const NativeSize frame = application->form_frame_size();
    EXPECT_EQ(form->client_size(), (NativeSize{336 - frame.width, 215 - frame.height}));

    form->set_visible(true);
    // A window manager frames and places a window after it is mapped, and a busy machine
    // can report it elsewhere for a while: where it settles is what counts.
    driver->wait_for([&] { return form->bounds() == NativeRect{280, 436, 336, 215}; });
    EXPECT_EQ(form->bounds(), (NativeRect{280, 436, 336, 215}));
    const NativeSize client = form->client_size();
    EXPECT_GT(client.width, 0);
    EXPECT_LE(client.width, 336);
    EXPECT_GT(client.height, 0);
    EXPECT_LE(client.height, 215);
    EXPECT_EQ(button->bounds(), (NativeRect{112, 40, 105, 41}));

    form->set_bounds({50, 60, 300, 200});
    button->set_bounds({5, 6, 70, 20});
    EXPECT_TRUE(driver->wait_for([&] { return form->bounds() == NativeRect{50, 60, 300, 200}; }));
    EXPECT_EQ(form->client_size(), (NativeSize{client.width - 36, client.height - 15}));
    EXPECT_EQ(button->bounds(), (NativeRect{5, 6, 70, 20}));
}

// The toolkit destroys the windows under a window with it; those windows' objects are
// destroyed after it, and until then take every call and show nothing.
TEST_F(WindowConformance, DestroyingAFormTakesItsControlsAlong)
{
    const long before = NativeWindow::live_count();
    FormEvents form_events;
    ButtonEvents events;
    std::unique_ptr<NativeForm> form = make_form(form_events);
    std::unique_ptr<NativeButton> button = make_button(*form, events, {10, 10, 80, 25});
    std::unique_ptr<NativeLabel> label = make_label(*form, {10, 40, 80, 20});
    std::unique_ptr<NativeLabel> inner = make_label(*button, {2, 2, 40, 10});
    form->set_visible(true);
    driver->settle();

    form.reset();
    driver->settle();
    for (NativeWindow* window :
         {static_cast<NativeWindow*>(button.get()), static_cast<NativeWindow*>(label.get()),
          static_cast<NativeWindow*>(inner.get())}) {
        window->set_text(AnsiString("late"));
        window->set_bounds({1, 2, 3, 4});
        window->set_visible(true);
        window->set_enabled(false);
        EXPECT_FALSE(window->is_visible());
    }
    EXPECT_FALSE(button->has_focus());
    inner.reset();
    button.reset();
    label.reset();
    driver->settle();
    EXPECT_EQ(NativeWindow::live_count(), before);
    EXPECT_EQ(form_events.destroyed, 0);  // the program destroyed it, nobody else
}

TEST_F(WindowConformance, ControlsDestroyedBeforeTheirFormLeaveItWorking)
{
    FormEvents form_events;
    ButtonEvents events;
    std::unique_ptr<NativeForm> form = make_form(form_events);
    std::unique_ptr<NativeButton> gone = make_button(*form, events, {10, 10, 80, 25});
    std::unique_ptr<NativeLabel> label = make_label(*form, {10, 40, 80, 20});
    std::unique_ptr<NativeButton> stays = make_button(*form, events, {10, 70, 80, 25});
    show_active(*form);
    gone.reset();
    label.reset();
    driver->settle();
    EXPECT_TRUE(stays->is_visible());
    driver->click(*stays);
    EXPECT_EQ(events.clicks, 1);
}

TEST_F(WindowConformance, AFormCanBeDestroyedFromItsOwnButtonsClick)
{
    FormEvents form_events;
    ButtonEvents events;
    std::unique_ptr<NativeForm> form = make_form(form_events);
    std::unique_ptr<NativeButton> button = make_button(*form, events, {10, 10, 100, 30});
    events.on_click = [&] { form.reset(); };
    show_active(*form);
    const long before = NativeWindow::live_count();
    driver->click(*button);
    EXPECT_EQ(form, nullptr);
    driver->settle();
    EXPECT_EQ(NativeWindow::live_count(), before - 1);
    EXPECT_FALSE(button->is_visible());
}

}  // namespace
}  // namespace conformance
