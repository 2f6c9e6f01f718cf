#!/usr/bin/python3
"""What assistive tools read of the Windows program under Wine, through the system's
accessibility objects of its windows and controls (accessible_windows.exe): each window
and control named by its caption, the focus and a disabled window's state, the label's name
after its button is pressed. The roles are noted, not checked: Wine calls every window's
client object a "client", where Windows gives the standard controls their own roles.

usage: win32_accessibility_e2e.py PROGRAM.exe ACCESSIBLE_WINDOWS.exe WINDOW_METRICS.exe
                                  ARTIFACTS_DIR PREFIX_DIR
Prints PASS/FAIL lines and exits 1 if any check failed.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wine_session import make_prefix, refuse_prefix, remove_prefix, run_in, wine_env  # noqa: E402
from form_layout import rect  # noqa: E402
from x11_session import Checks, X11Session, wait_until  # noqa: E402

FORM1_BUTTON, FORM2_BUTTON = rect("Form1.Button1"), rect("Form2.Button1")  # client coordinates
INITIAL_CAPTION = "hi~~~~~~~~~~~~~~~~~~~~````"
TEST_CAPTION = "標籤一測試"
UNAVAILABLE = 0x1  # the system's accessible state bits
FOCUSED = 0x4


def main():
    if len(sys.argv) != 6:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    program, reader, metrics = (os.path.abspath(a) for a in sys.argv[1:4])
    artifacts, prefix = os.path.abspath(sys.argv[4]), os.path.abspath(sys.argv[5])
    if refuse_prefix(prefix):
        print(refuse_prefix(prefix), file=sys.stderr)
        return 2
    checks = Checks()
    if not checks.tools_installed(["Xvfb", "openbox", "xdotool", "xwininfo", "xprop", "wine",
                                   "wineserver"], "bash scripts/setup.sh win32"):
        return checks.summary()
    os.makedirs(artifacts, exist_ok=True)
    log = os.path.join(artifacts, "prefix.log")
    if not checks.check(make_prefix(prefix, log), f"a fresh Wine prefix (see {log})"):
        return checks.summary()
    session = X11Session(artifacts)
    try:
        Reader(checks, session, prefix, reader, artifacts).run(program, metrics)
    finally:
        session.close()
        remove_prefix(prefix)
    return checks.summary()


class Reader:
    def __init__(self, checks, session, prefix, reader, artifacts):
        self.checks, self.session, self.prefix = checks, session, prefix
        self.reader = reader
        self.transcript = open(os.path.join(artifacts, "accessible-objects.txt"), "w",
                               encoding="utf-8")

    def read(self, *titles):
        """{(window, class or None): (role, name, state)} of the windows and their controls."""
        output = run_in(self.session, self.prefix, self.reader, *titles)
        self.transcript.write(output + "\n")
        objects = {}
        for line in output.splitlines():
            fields = [f.strip() for f in line.split("|")]
            if len(fields) != 4:
                continue
            window, _, control = fields[0].partition(" > ")
            objects[(window, control or None)] = (fields[1], fields[2], int(fields[3], 16))
        return objects

    def expect(self, what, titles, key, name=None, set_bits=0, clear_bits=0):
        """Waits until the object `key` has `name` and the state bits, then checks it."""
        found = {}

        def holds():
            found.update(self.read(*titles))
            role, actual, state = found.get(key, (None, None, 0))
            return (actual is not None and (name is None or actual == name)
                    and state & set_bits == set_bits and not state & clear_bits)
        ok = wait_until(5, holds, 0.3)
        self.checks.check(ok, f"{what}: {found.get(key, 'not found')}")
        return found

    def run(self, program, metrics):
        frame = [int(v) for v in run_in(self.session, self.prefix, metrics).split()[:2]]
        process = self.session.start(["wine", program], "program.log", wine_env(self.prefix))
        form1 = self.session.wait_window("Form1", 60, framed=False)
        if not self.checks.check(form1 is not None, "Form1 appears"):
            return
        self.expect("Form1 is named by its title", ["Form1"], ("Form1", None), "Form1")
        found = self.expect("Form1's button is named by its caption and has the focus",
                            ["Form1"], ("Form1", "Button"), "Button1", FOCUSED)
        roles = {key: value[0] for key, value in found.items()}

        self.click(form1, frame, FORM1_BUTTON)
        form2 = self.session.wait_window("Form2", 15, framed=False)
        if not self.checks.check(form2 is not None, "pressing Form1's button opens Form2"):
            return
        both = ["Form1", "Form2"]
        self.expect("Form1 is unavailable while Form2 is shown modally", both,
                    ("Form1", None), "Form1", UNAVAILABLE)
        self.expect("Form2 is named by its title", both, ("Form2", None), "Form2")
        self.expect("Form2's label is named by its caption", both, ("Form2", "Static"),
                    INITIAL_CAPTION)
        found = self.expect("Form2's button is named by its caption and has the focus", both,
                            ("Form2", "Button"), "Button1", FOCUSED)
        roles.update({key: value[0] for key, value in found.items()})

        self.click(form2, frame, FORM2_BUTTON)
        self.expect(f"after Form2's button is pressed its label is named {TEST_CAPTION}", both,
                    ("Form2", "Static"), TEST_CAPTION)
        self.session.key(form2, "alt+F4")
        self.checks.check(wait_until(10, lambda: not self.session.windows_named("Form2")),
                          "Alt+F4 closes Form2")
        self.expect("Form1 is available again and its button has the focus back", ["Form1"],
                    ("Form1", "Button"), "Button1", FOCUSED)
        self.expect("Form1 itself is available again", ["Form1"], ("Form1", None), "Form1",
                    clear_bits=UNAVAILABLE)
        print("      roles as Wine reports them: " +
              ", ".join(f"{w}{' ' + c if c else ''}: {r}" for (w, c), r in sorted(
                  roles.items(), key=lambda item: (item[0][0], item[0][1] or ""))), flush=True)

        self.session.key(form1, "alt+F4")
        self.checks.exits_with_zero(process, 15, "closing Form1 ends the program with status 0")

    def click(self, window, frame, control):
        left, top, _, _ = self.session.client_geometry(window)
        x, y, w, h = control
        self.session.click(left + frame[0] + x + w // 2, top + frame[1] + y + h // 2)


if __name__ == "__main__":
    sys.exit(main())
