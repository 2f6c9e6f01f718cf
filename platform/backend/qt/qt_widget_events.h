#pragma once

namespace platform::qt {

// What a widget that calls back into its control derives from: the control's `Events`, until
// its window goes. The widget can outlive the window (QtWindow deletes it later), so the
// window detaches it first, and the widget calls nothing once `events_` is null.
template <class Events>
class WidgetEvents {
public:
    void detach() { events_ = nullptr; }

protected:
    explicit WidgetEvents(Events& events) : events_(&events) {}
    ~WidgetEvents() = default;

    Events* events_;
};

}  // namespace platform::qt
