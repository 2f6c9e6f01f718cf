"""What the accessibility end-to-end tests share: the AT-SPI tree of one application's
windows read through pyatspi, as a screen reader reads it, and what reading it needs.
A test runs on a session bus of its own (scripts/private_session_bus.sh)."""

import os

from x11_session import missing_tools, wait_until


def missing_for_accessibility():
    """What is missing to read the tree: the X tools, a session bus, pyatspi."""
    missing = missing_tools(["Xvfb", "openbox", "xdotool", "xwininfo", "xprop"])
    if "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
        missing.append("a session bus (run under scripts/private_session_bus.sh)")
    try:
        import pyatspi  # noqa: F401
        from gi.repository import GLib  # noqa: F401
    except ImportError as error:
        missing.append(f"pyatspi ({error})")
    return missing


class AtspiReader:
    """The windows of the application named `application`, and waits that let the events a
    test listens for arrive."""

    def __init__(self, application):
        import pyatspi
        from gi.repository import GLib
        self.pyatspi = pyatspi
        self.context = GLib.MainContext.default()
        self.application = application

    # Events reach the listeners only while the main loop runs, so every wait turns it.
    def wait(self, seconds, condition):
        def turned():
            while self.context.iteration(False):
                pass
            try:
                return condition()
            except Exception:  # an object that went away between two calls
                return None
        return wait_until(seconds, turned)

    def window(self, name):
        """The showing window titled `name`, or None."""
        for app in self.pyatspi.Registry.getDesktop(0):
            if app is None or app.name != self.application:
                continue
            for child in app:
                if child.name == name and child.getState().contains(self.pyatspi.STATE_SHOWING):
                    return child
        return None

    def find(self, window, role, name=None):
        return self.pyatspi.findAllDescendants(
            window, lambda a: a.getRoleName() == role and (name is None or a.name == name))

    def states(self, accessible):
        return {self.pyatspi.stateToString(s) for s in accessible.getState().getStates()}
