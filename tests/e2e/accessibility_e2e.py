#!/usr/bin/python3
"""The Linux program as an assistive tool sees it: the AT-SPI tree of its windows on a
private X display, read and operated through pyatspi the way a screen reader does. Form1 is
a frame, Form2 a dialog with the modal state while it is open; buttons and the label carry
their roles and captions; focus moves are announced; the label reads the new caption after
its button is pressed (through the button's accessible action).

Run it on a session bus of its own:
  scripts/private_session_bus.sh accessibility_e2e.py PROGRAM ARTIFACTS
Prints PASS/FAIL lines and exits 1 if any check failed.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_reader import AtspiReader, missing_for_accessibility  # noqa: E402
from x11_session import Checks, X11Session  # noqa: E402

INITIAL_CAPTION = "hi~~~~~~~~~~~~~~~~~~~~````"
TEST_CAPTION = "標籤一測試"


def main():
    if len(sys.argv) != 3:
        print("usage: scripts/private_session_bus.sh accessibility_e2e.py PROGRAM ARTIFACTS_DIR",
              file=sys.stderr)
        return 2
    program, artifacts = os.path.abspath(sys.argv[1]), sys.argv[2]
    checks = Checks()
    missing = missing_for_accessibility()
    if missing:
        checks.check(False, f"missing: {', '.join(missing)} (bash scripts/setup.sh gui)")
        return checks.summary()

    session = X11Session(artifacts)
    try:
        Tree(checks, session).run(program)
    except Exception as error:  # an AT-SPI call failed: the tree is not what it should be
        checks.check(False, f"the test stopped at an error: {error!r}")
    finally:
        session.close()
    return checks.summary()


class Tree(AtspiReader):
    def __init__(self, checks, session):
        super().__init__("big5_caption_demo")
        self.checks = checks
        self.session = session
        self.focus_events = []  # (window name, control role, control name), as announced
        self.pyatspi.Registry.registerEventListener(self.on_focus,
                                                    "object:state-changed:focused")

    def on_focus(self, event):
        if event.detail1 != 1:
            return
        try:
            control = event.source
            self.focus_events.append((control.parent.name, control.getRoleName(), control.name))
        except Exception as error:  # the window may be gone by now
            self.focus_events.append(("?", "?", str(error)))

    def check_control(self, window, role, name, what):
        found = [a for a in self.find(window, role) if a.name == name]
        self.checks.check(len(found) == 1, f"{what} is a {role} named {name!r} "
                          f"(found {[(a.getRoleName(), a.name) for a in window]})")
        return found[0] if found else None

    def press(self, button):
        action = button.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        if self.checks.check("Press" in names, f"{button.name} offers the action Press ({names})"):
            action.doAction(names.index("Press"))

    def announced(self, window, name):
        return (window, "push button", name) in self.focus_events

    def run(self, program):
        check = self.checks.check
        process = self.session.start([program], "program.log",
                                     {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
        form1 = self.wait(20, lambda: self.window("Form1"))
        if not check(form1 is not None, "the program's Form1 is in the accessibility tree"):
            return
        check(form1.getRoleName() == "frame" and "modal" not in self.states(form1),
              f"Form1 is a frame, not modal ({form1.getRoleName()}, {sorted(self.states(form1))})")
        button1 = self.check_control(form1, "push button", "Button1", "Form1's button")
        if button1 is None:
            return
        check(self.wait(5, lambda: "focused" in self.states(button1)),
              "Form1's button has the focus")

        self.focus_events.clear()
        self.press(button1)
        form2 = self.wait(10, lambda: self.window("Form2"))
        if not check(form2 is not None, "pressing Form1's button through its action opens Form2"):
            return
        states = self.states(form2)
        check(form2.getRoleName() == "dialog" and "modal" in states,
              f"Form2 is a modal dialog ({form2.getRoleName()}, {sorted(states)})")
        check("sensitive" not in self.states(form1),
              f"Form1 is not sensitive while Form2 is open ({sorted(self.states(form1))})")
        label = self.check_control(form2, "label", INITIAL_CAPTION, "Form2's label")
        button2 = self.check_control(form2, "push button", "Button1", "Form2's button")
        check(self.wait(5, lambda: self.announced("Form2", "Button1")),
              f"the focus moving to Form2's button is announced ({self.focus_events})")
        if label is None or button2 is None:
            return

        self.press(button2)
        check(self.wait(5, lambda: label.name == TEST_CAPTION),
              f"after Form2's button is pressed the label is named {TEST_CAPTION} ({label.name})")

        self.focus_events.clear()
        form2_id = self.session.wait_window("Form2", 5)
        if form2_id:
            self.session.key(form2_id, "alt+F4")
        check(self.wait(10, lambda: self.window("Form2") is None), "Alt+F4 closes Form2")
        check(self.wait(5, lambda: self.announced("Form1", "Button1")),
              f"the focus going back to Form1's button is announced ({self.focus_events})")
        check(self.wait(5, lambda: "sensitive" in self.states(form1)),
              "Form1 is sensitive again")

        form1_id = self.session.wait_window("Form1", 5)
        if form1_id:
            self.session.key(form1_id, "alt+F4")
        self.checks.exits_with_zero(process, 10, "closing Form1 ends the program with status 0")


if __name__ == "__main__":
    sys.exit(main())
