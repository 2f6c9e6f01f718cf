#!/usr/bin/python3
"""The Linux program at twice the size, on a 1280 x 1024 X display with openbox: scaled by
QT_SCALE_FACTOR=2, or by the X resources' Xft.dpi of 192. Laid out at twice their size, the
windows would reach past the screen's bottom (Form1) and right edge (Form2); each must be
wholly on the screen, moved no further than needed, with every button pressable.

usage: scaled_e2e.py PROGRAM ARTIFACTS_DIR qt-scale-factor|xft-dpi
Screenshots stay in ARTIFACTS_DIR; prints PASS/FAIL lines, exits 1 if any check failed.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from form_layout import label_area, rect  # noqa: E402
from x11_session import Checks, X11Session, wait_until  # noqa: E402

SCALE = 2
# The descriptions' outer rectangles and controls, as (left, top, width, height) at 96 pixels
# per inch.
FORM1, FORM2 = rect("Form1"), rect("Form2")
FORM1_BUTTON, FORM2_BUTTON = rect("Form1.Button1"), rect("Form2.Button1")
LABEL_AREA = label_area()
# Scaling rounds, and the window manager's frame is not scaled: a few pixels either way.
SLACK = 3


def scaled(rect):
    return tuple(SCALE * v for v in rect)


def expected_on_screen(rect):
    """Where a window laid out at `rect` belongs on the screen at this scale: moved the
    least distance that puts it wholly on the screen."""
    left, top, width, height = scaled(rect)
    return (min(max(left, 0), X11Session.WIDTH - width),
            min(max(top, 0), X11Session.HEIGHT - height), width, height)


def centre(rect):
    left, top, width, height = scaled(rect)
    return left + width // 2, top + height // 2


def check_window(checks, session, name, window, layout):
    expected = expected_on_screen(layout)

    seen = []

    def placed():
        outer = session.outer_geometry(window)
        if outer is not None and outer not in seen:
            seen.append(outer)
        return outer is not None and all(abs(a - b) <= SLACK for a, b in zip(outer, expected))

    # The window manager frames and places a window after it is mapped, and a busy machine
    # can show it elsewhere for a while: where it settles is what counts.
    wait_until(10, placed, 0.1)
    outer = session.outer_geometry(window)
    if len(seen) > 1:
        places = ", ".join(f"{w}x{h} at {x},{y}" for x, y, w, h in seen)
        checks.note(f"{name} was seen at {places} before it settled")
    if not checks.check(outer is not None, f"{name}: its outer rectangle is known"):
        return
    left, top, width, height = outer
    checks.check(left >= 0 and top >= 0 and left + width <= session.WIDTH
                 and top + height <= session.HEIGHT,
                 f"{name} is wholly on the {session.WIDTH}x{session.HEIGHT} screen: "
                 f"{width}x{height} at {left},{top}")
    checks.check(all(abs(a - b) <= SLACK for a, b in zip(outer, expected)),
                 f"{name} is twice its size and moved no further than needed: "
                 f"{width}x{height} at {left},{top}, expected {expected[2]}x{expected[3]} at "
                 f"{expected[0]},{expected[1]} (within {SLACK} pixels)")


def main():
    if len(sys.argv) != 4 or sys.argv[3] not in ("qt-scale-factor", "xft-dpi"):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    program, artifacts, mode = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3]
    checks = Checks()
    if not checks.tools_installed(["Xvfb", "openbox", "xdotool", "xwininfo", "xprop", "import",
                                   "convert", "compare"], "bash scripts/setup.sh gui"):
        return checks.summary()
    for old in os.listdir(artifacts) if os.path.isdir(artifacts) else []:
        if old.endswith(".png"):
            os.remove(os.path.join(artifacts, old))

    session = X11Session(artifacts)
    try:
        env = {}
        if mode == "qt-scale-factor":
            env["QT_SCALE_FACTOR"] = str(SCALE)
        else:
            # What a desktop's display settings write; Qt reads it as the screen's resolution.
            session.run("xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set",
                        "RESOURCE_MANAGER", f"Xft.dpi:\t{96 * SCALE}\n")
        program_process = session.start([program], "program.log", env)
        run(checks, session, artifacts, program_process)
    finally:
        session.close()
    return checks.summary()


def run(checks, session, artifacts, program_process):
    shot = lambda name: os.path.join(artifacts, name)  # noqa: E731
    form1 = session.wait_window("Form1", 15)
    if not checks.check(form1 is not None, "Form1 appears"):
        return
    check_window(checks, session, "Form1", form1, FORM1)
    session.screenshot(shot("form1.png"))

    session.click_client(form1, *centre(FORM1_BUTTON))
    form2 = session.wait_window("Form2", 10)
    if not checks.check(form2 is not None, "pressing Form1's button opens Form2"):
        return
    check_window(checks, session, "Form2", form2, FORM2)

    # The label's area as the screen shows it, once a repaint has settled.
    def label_now(path):
        x, y, _, _ = session.client_geometry(form2)
        session.screenshot(shot("screen.png"))
        left, top, width, height = scaled(LABEL_AREA)
        session.crop(shot("screen.png"), (x + left, y + top, width, height), path)
        return path

    wait_until(5, lambda: session.colour_count(label_now(shot("label-before.png"))) > 1, 0.2)
    os.replace(shot("screen.png"), shot("form2-before.png"))
    checks.check(session.colour_count(shot("label-before.png")) > 1,
                 "Form2's label shows its first caption")

    session.click_client(form2, *centre(FORM2_BUTTON))
    changed = wait_until(5, lambda: session.differing_pixels(
        shot("label-before.png"), label_now(shot("label-after.png"))) > 0, 0.2)
    os.replace(shot("screen.png"), shot("form2-after.png"))
    checks.check(changed, "pressing Form2's button changes the label on the screen")

    session.key(form2, "alt+F4")
    checks.check(wait_until(10, lambda: not session.windows_named("Form2")),
                 "Alt+F4 closes Form2")
    session.key(form1, "alt+F4")
    checks.exits_with_zero(program_process, 10, "closing Form1 ends the program with status 0")


if __name__ == "__main__":
    sys.exit(main())
