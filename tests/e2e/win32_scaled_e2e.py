#!/usr/bin/python3
"""The Windows program under Wine at a higher screen resolution (Wine's LogPixels in a
prefix of the test's own), on a 1280 x 1024 X display with openbox. The forms scale from
their layout's 96 pixels per inch: each window must be wholly on the screen, moved no further
than needed, its text drawn in it and every button pressable.

usage: win32_scaled_e2e.py PROGRAM.exe WINDOW_METRICS.exe ARTIFACTS_DIR PREFIX_DIR DPI...
ARTIFACTS_DIR/DPI/ keeps the screenshots. PREFIX_DIR is made afresh and removed afterwards.
Prints PASS/FAIL lines and exits 1 if any check failed.
"""

import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wine_session import make_prefix, refuse_prefix, remove_prefix, run_in, wine_env  # noqa: E402
from form_layout import label_area, rect  # noqa: E402
from x11_session import Checks, X11Session, wait_until  # noqa: E402

# The descriptions' outer rectangles and controls at 96 pixels per inch.
FORM1, FORM2 = rect("Form1"), rect("Form2")
FORM1_BUTTON, FORM2_BUTTON = rect("Form1.Button1"), rect("Form2.Button1")
LABEL_AREA = label_area()


def scale(value, dpi):
    return round(value * dpi / 96)


def check_window(checks, name, outer, layout, dpi):
    """The window is wholly on the screen, its layout scaled (the frame around the client
    area may grow by less than the scale), and moved the least distance that fits it."""
    left, top, width, height = outer
    checks.check(left >= 0 and top >= 0 and left + width <= X11Session.WIDTH
                 and top + height <= X11Session.HEIGHT,
                 f"{dpi} dpi: {name} is wholly on the screen: {width}x{height} at {left},{top}")
    wanted_width, wanted_height = scale(layout[2], dpi), scale(layout[3], dpi)
    checks.check(abs(width - wanted_width) <= 12 and abs(height - wanted_height) <= 12,
                 f"{dpi} dpi: {name} is scaled: {width}x{height}, its layout scaled is "
                 f"{wanted_width}x{wanted_height}")
    # Left and Top are not scaled: a window keeps its place on the screen where it fits.
    fitted = (min(max(layout[0], 0), X11Session.WIDTH - width),
              min(max(layout[1], 0), X11Session.HEIGHT - height))
    checks.check((left, top) == fitted,
                 f"{dpi} dpi: {name} is at {left},{top}, the least move from "
                 f"{layout[0]},{layout[1]} that fits it is to {fitted[0]},{fitted[1]}")


def main():
    if len(sys.argv) < 6:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    program, metrics = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    artifacts, prefix = os.path.abspath(sys.argv[3]), os.path.abspath(sys.argv[4])
    if refuse_prefix(prefix):
        print(refuse_prefix(prefix), file=sys.stderr)
        return 2
    checks = Checks()
    if not checks.tools_installed(["Xvfb", "openbox", "xdotool", "xwininfo", "xprop", "import",
                                   "convert", "compare", "wine", "wineserver"],
                                  "bash scripts/setup.sh win32"):
        return checks.summary()
    for dpi in sys.argv[5:]:
        run(checks, program, metrics, os.path.join(artifacts, dpi), prefix, int(dpi))
    return checks.summary()


def run(checks, program, metrics, shots, prefix, dpi):
    print(f"--- {dpi} pixels per inch", flush=True)
    shutil.rmtree(shots, ignore_errors=True)
    os.makedirs(shots)
    log = os.path.join(shots, "prefix.log")
    if not checks.check(make_prefix(prefix, log, dpi),
                        f"{dpi} dpi: a Wine prefix at {dpi} pixels per inch (see {log})"):
        return
    session = X11Session(shots)
    try:
        frame = run_in(session, prefix, metrics).split()
        if not checks.check(len(frame) == 4, f"{dpi} dpi: the frame's thickness is known "
                                             f"({' '.join(frame) or 'nothing printed'})"):
            return
        frame_left, frame_top = int(frame[0]), int(frame[1])
        process = session.start(["wine", program], "program.log", wine_env(prefix))
        scenario(checks, session, shots, dpi, (frame_left, frame_top), process)
    finally:
        session.close()
        remove_prefix(prefix)


def scenario(checks, session, shots, dpi, frame, process):
    shot = lambda name: os.path.join(shots, name)  # noqa: E731

    # Decorated=N (scripts/wine_prefix.sh): Wine draws the frame, so the X window is the
    # whole outer window.
    def outer(window):
        return wait_until(5, lambda: session.client_geometry(window))

    def click(window, control):
        left, top, _, _ = session.client_geometry(window)
        x, y, w, h = (scale(v, dpi) for v in control)
        session.click(left + frame[0] + x + w // 2, top + frame[1] + y + h // 2)

    def label_now(window, path):
        left, top, _, _ = session.client_geometry(window)
        x, y, w, h = (scale(v, dpi) for v in LABEL_AREA)
        session.screenshot(shot("screen.png"))
        session.crop(shot("screen.png"), (left + frame[0] + x, top + frame[1] + y, w, h), path)
        return path

    form1 = session.wait_window("Form1", 60, framed=False)
    if not checks.check(form1 is not None, f"{dpi} dpi: Form1 appears"):
        return
    wait_until(5, lambda: session.client_geometry(form1)[2] > FORM1[2])
    check_window(checks, "Form1", outer(form1), FORM1, dpi)
    session.screenshot(shot("form1.png"))

    click(form1, FORM1_BUTTON)
    form2 = session.wait_window("Form2", 15, framed=False)
    if not checks.check(form2 is not None, f"{dpi} dpi: pressing Form1's button opens Form2"):
        return
    wait_until(5, lambda: session.client_geometry(form2)[2] > FORM2[2])
    check_window(checks, "Form2", outer(form2), FORM2, dpi)
    checks.check(wait_until(5, lambda: session.colour_count(
                     label_now(form2, shot("label-before.png"))) > 1, 0.2),
                 f"{dpi} dpi: Form2's label shows its first caption")
    os.replace(shot("screen.png"), shot("form2-before.png"))

    click(form2, FORM2_BUTTON)
    changed = wait_until(5, lambda: session.differing_pixels(
        shot("label-before.png"), label_now(form2, shot("label-after.png"))) > 0, 0.2)
    os.replace(shot("screen.png"), shot("form2-after.png"))
    checks.check(changed and session.colour_count(shot("label-after.png")) > 1,
                 f"{dpi} dpi: pressing Form2's button changes the label")

    session.key(form2, "alt+F4")
    checks.check(wait_until(10, lambda: not session.windows_named("Form2")),
                 f"{dpi} dpi: Alt+F4 closes Form2")
    session.key(form1, "alt+F4")
    checks.exits_with_zero(process, 15, f"{dpi} dpi: closing Form1 ends the program with status 0")


if __name__ == "__main__":
    sys.exit(main())
