#!/usr/bin/python3
"""The Linux program on Wayland: Debian's weston with its headless back-end, Qt's wayland
platform. The compositor takes no input from outside, so the scenario is driven from inside
through the toolkit (toolkit_driver.cpp, preloaded; never part of the program). Checked:
what the toolkit shows at each step, and what the program told the compositor (the Wayland
protocol log): both windows' titles, and Form2 made a child of Form1's window. And that
each form shows every control whole: by the toolkit's geometry (each control inside the
client area, which holds what the description places), and by weston's screenshot of each
form: the form's own rendering is found on the screen, and each control's rectangle there lies
inside the window and the screen and is painted, not the window's bare background.

usage: wayland_e2e.py PROGRAM DRIVER_LIBRARY ARTIFACTS_DIR
Prints PASS/FAIL lines and exits 1 if any check failed.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from form_layout import rect  # noqa: E402
from x11_session import Checks, stop_processes, wait_until  # noqa: E402

FORMS = ("Form1", "Form2")

EXPECTED_STEPS = [
    "Form1 shown, button Button1",
    "Form2 transient for Form1",
    "label hi~~~~~~~~~~~~~~~~~~~~````",
    "Form2 shown, button Button1",
    "label 標籤一測試",
    "closing Form2",
    "Form2 gone, Form1 shown",
    "closing Form1",
]


def main():
    if len(sys.argv) != 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    program, driver = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    artifacts = sys.argv[3]
    os.makedirs(artifacts, exist_ok=True)
    checks = Checks()
    if not shutil.which("weston"):
        checks.check(False, "weston is not installed (bash scripts/setup.sh gui)")
        return checks.summary()

    work = tempfile.mkdtemp(prefix="wayland_e2e.")
    runtime = os.path.join(work, "runtime")
    os.mkdir(runtime, 0o700)
    env = {key: value for key, value in os.environ.items()
           if not key.startswith(("QT_", "WAYLAND_", "XDG_", "LC_"))
           and key not in ("DISPLAY", "LANGUAGE", "LD_PRELOAD")}
    env.update(LANG="C.UTF-8", XDG_RUNTIME_DIR=runtime,
               XDG_CONFIG_HOME=os.path.join(work, "config"))
    # No fading in of the desktop or of windows: a screenshot shows them as painted.
    os.mkdir(env["XDG_CONFIG_HOME"])
    with open(os.path.join(env["XDG_CONFIG_HOME"], "weston.ini"), "w") as ini:
        ini.write("[shell]\nstartup-animation=none\nanimation=none\nclose-animation=none\n")
    socket = "wayland-e2e"
    processes = []
    try:
        with open(os.path.join(artifacts, "weston.log"), "w") as log:
            processes.append(subprocess.Popen(
                # Drawn (pixman) and with the debug protocols, so that it takes screenshots.
                ["weston", "--backend=headless-backend.so", f"--socket={socket}",
                 "--width=1280", "--height=1024", "--idle-time=0", "--use-pixman", "--debug"],
                stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT, env=env))
        if not checks.check(wait_until(10, lambda: os.path.exists(os.path.join(runtime, socket))),
                            "weston's headless compositor is up"):
            return checks.summary()

        report = os.path.join(artifacts, "driver-report.txt")
        if os.path.exists(report):
            os.remove(report)
        pictures = os.path.join(work, "pictures")
        os.mkdir(pictures)
        program_env = dict(env, WAYLAND_DISPLAY=socket, QT_QPA_PLATFORM="wayland",
                           LD_PRELOAD=driver, TOOLKIT_DRIVER_REPORT=report,
                           TOOLKIT_DRIVER_PICTURES=pictures, WAYLAND_DEBUG="client")
        protocol_log = os.path.join(work, "program.log")
        with open(protocol_log, "w") as log:
            program_process = subprocess.Popen([program], stdin=subprocess.DEVNULL, stdout=log,
                                               stderr=subprocess.STDOUT, env=program_env)
        processes.append(program_process)
        for form in FORMS:
            check_form_on_screen(checks, form, pictures, dict(env, WAYLAND_DISPLAY=socket),
                                 artifacts)
        checks.exits_with_zero(program_process, 30, "the scenario runs to its end and the "
                                                    "program exits with status 0")

        steps = open(report, encoding="utf-8").read().splitlines() if os.path.exists(report) else []
        checks.check(steps == EXPECTED_STEPS,
                     f"the toolkit shows each step as expected: {steps} "
                     f"(expected {EXPECTED_STEPS})")
        check_protocol(checks, protocol_log, artifacts)
    finally:
        stop_processes(processes)
        shutil.rmtree(work, ignore_errors=True)
    return checks.summary()


def check_form_on_screen(checks, form, pictures, env, artifacts):
    """Once the driver has written the form's layout and pictures: every control inside the
    client area, the client area as large as the description's controls need; then a
    screenshot, after which the driver goes on."""
    layout = os.path.join(pictures, form + ".txt")
    if not checks.check(wait_until(20, lambda: os.path.exists(layout)),
                        f"{form} is shown and the driver wrote its layout"):
        return
    lines = [line.split() for line in open(layout, encoding="utf-8").read().splitlines()]
    width, height = int(lines[0][1]), int(lines[0][2])
    controls = {line[0]: tuple(int(value) for value in line[1:]) for line in lines[1:]}
    shutil.copy(layout, os.path.join(artifacts, f"{form}-layout.txt"))
    needed_width = max(left + w for left, _, w, _ in description_controls(form))
    needed_height = max(top + h for _, top, _, h in description_controls(form))
    checks.check(width >= needed_width and height >= needed_height,
                 f"{form}'s client area, {width} x {height}, holds the controls its description "
                 f"places ({needed_width} x {needed_height} needed)")
    checks.check(len(controls) == len(description_controls(form)),
                 f"{form} has as many controls as its description ({sorted(controls)})")
    for name, (left, top, w, h) in sorted(controls.items()):
        checks.check(0 <= left and 0 <= top and left + w <= width and top + h <= height,
                     f"{form}'s {name} at {left},{top} ({w} x {h}) lies inside its "
                     f"{width} x {height} client area")

    shot = os.path.join(artifacts, f"{form}-screen.png")
    taken = take_screenshot(env, shot)
    open(os.path.join(pictures, form + ".taken"), "w").close()
    if checks.check(taken, f"weston took a screenshot with {form} shown ({shot})"):
        rendering = os.path.join(pictures, form + "-grab.png")
        if checks.check(os.path.exists(rendering), f"the driver saved {form}'s rendering"):
            grab = os.path.join(artifacts, f"{form}-grab.png")
            shutil.copy(rendering, grab)
            check_drawn_on_screen(checks, form, shot, grab, controls)


# How far the form's rendering may differ from the screen where it is found (normalised RMSE):
# the compositor composes the same pixels, but the search must not need them exact.
MATCH_LIMIT = 0.05
# The coarse search runs on both pictures scaled by this, since a full screen is slow.
COARSE = 4


def check_drawn_on_screen(checks, form, shot, grab, controls):
    """Finds the form's rendering (its client area as the toolkit paints it) in the screenshot,
    coarsely on scaled copies and then exactly near that place; then each control, moved to
    where the window is, must lie inside the window and the screen and show more than the
    window's background colour."""
    screen_w, screen_h = image_size(shot)
    grab_w, grab_h = image_size(grab)
    with tempfile.TemporaryDirectory(prefix="match.") as folder:
        scaled_shot, scaled_grab, near = (os.path.join(folder, name) for name in
                                          ("shot.png", "grab.png", "near.png"))
        magick(["convert", shot, "-alpha", "off", "-sample", f"{100 // COARSE}%", scaled_shot])
        magick(["convert", grab, "-alpha", "off", "-sample", f"{100 // COARSE}%", scaled_grab])
        coarse = subimage_search(scaled_shot, scaled_grab)
        if not checks.check(coarse is not None, f"{form}'s rendering is found roughly in the "
                                                f"screenshot ({coarse})"):
            return
        margin = 2 * COARSE
        left = max(0, coarse[1] * COARSE - margin)
        top = max(0, coarse[2] * COARSE - margin)
        magick(["convert", shot, "-alpha", "off", "-crop",
                f"{grab_w + 2 * margin}x{grab_h + 2 * margin}+{left}+{top}", "+repage", near])
        found = subimage_search(near, grab)
    if not checks.check(found is not None and found[0] <= MATCH_LIMIT,
                        f"{form}'s {grab_w} x {grab_h} rendering is on the screen: "
                        f"RMSE {found and found[0]} (at most {MATCH_LIMIT})"):
        return
    window_x, window_y = left + found[1], top + found[2]
    print(f"  {form}'s client area is at {window_x},{window_y} on the screen "
          f"(RMSE {found[0]:.4f})")
    background = dominant_colour(grab)
    for name, (x, y, w, h) in sorted(controls.items()):
        on_x, on_y = window_x + x, window_y + y
        inside = (0 <= x and 0 <= y and x + w <= grab_w and y + h <= grab_h and
                  0 <= on_x and 0 <= on_y and on_x + w <= screen_w and on_y + h <= screen_h)
        if not checks.check(inside, f"{form}'s {name}, at {on_x},{on_y} ({w} x {h}) on the "
                                    f"screen, lies inside its window ({grab_w} x {grab_h} at "
                                    f"{window_x},{window_y}) and the {screen_w} x {screen_h} "
                                    f"screen"):
            continue
        crop = [shot, "-crop", f"{w}x{h}+{on_x}+{on_y}", "+repage"]
        colours = int(magick(["convert", *crop, "-format", "%k", "info:"]))
        painted = differing_pixels(crop, f"{w}x{h}", background)
        checks.check(colours > 1 and painted >= max(20, w * h // 100),
                     f"{form}'s {name} is drawn on the screen: {colours} colours, {painted} of "
                     f"{w * h} pixels differ from the background {background}")


def magick(command):
    done = subprocess.run(command, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                          timeout=120)
    return done.stdout.strip() or done.stderr.strip()


def image_size(path):
    width, height = magick(["identify", "-format", "%w %h", path]).split()
    return int(width), int(height)


def subimage_search(screen, picture):
    """(normalised RMSE, x, y) of the best place of the picture file in the screen file."""
    answer = magick(["compare", "-metric", "RMSE", "-subimage-search",
                     "-dissimilarity-threshold", "1", screen, picture, "null:"])
    match = re.search(r"\(([\d.e+-]+)\) @ (\d+),(\d+)", answer)
    return (float(match[1]), int(match[2]), int(match[3])) if match else None


def dominant_colour(path):
    """The colour most of the picture has: the window's background."""
    histogram = magick(["convert", path, "-alpha", "off", "-format", "%c", "histogram:info:"])
    count, colour = max((int(line.split(":")[0]), line.split()[-1])
                        for line in histogram.splitlines() if ":" in line)
    return colour


def differing_pixels(crop, size, colour):
    """How many pixels of the cropped screenshot are not (nearly) the given colour."""
    answer = magick(["convert", *crop, "-alpha", "off", "(", "-size", size, f"xc:{colour}", ")",
                     "-compose", "difference", "-composite", "-colorspace", "gray",
                     "-threshold", "5%", "-format", "%[fx:round(mean*w*h)]", "info:"])
    return int(answer)


def description_controls(form):
    """The rectangles of the form's controls as its description places them."""
    return [rect(name) for name in form_layout_names(form)]


def form_layout_names(form):
    from form_layout import _PLACES  # the module's table of every component
    return [name for name in _PLACES if name.startswith(form + ".") and name.count(".") == 1]


def take_screenshot(env, path):
    """weston's screenshooter writes the whole output into its working folder."""
    folder = tempfile.mkdtemp(prefix="shot.")
    try:
        done = subprocess.run(["weston-screenshooter"], cwd=folder, env=env,
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=20)
        files = [name for name in os.listdir(folder) if name.endswith(".png")]
        if done.returncode != 0 or len(files) != 1:
            return False
        shutil.move(os.path.join(folder, files[0]), path)
        return True
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def check_protocol(checks, protocol_log, artifacts):
    """The requests about top-level windows that the program sent the compositor."""
    wanted = re.compile(r"-> (xdg_toplevel@\d+)\.(set_title|set_parent)\((.*)\)$")
    requests = []
    with open(protocol_log, encoding="utf-8", errors="replace") as log:
        for line in log:
            match = wanted.search(line.rstrip("\n"))
            if match:
                requests.append(match.groups())
    with open(os.path.join(artifacts, "toplevel-requests.txt"), "w", encoding="utf-8") as out:
        out.writelines(f"{toplevel}.{request}({argument})\n"
                       for toplevel, request, argument in requests)
    titles = {}
    for toplevel, request, argument in requests:
        if request == "set_title":
            titles.setdefault(argument.strip('"'), toplevel)
    checks.check("Form1" in titles and "Form2" in titles,
                 f"the compositor is told both windows' titles ({sorted(titles)})")
    parents = [argument for toplevel, request, argument in requests
               if request == "set_parent" and toplevel == titles.get("Form2")]
    checks.check(titles.get("Form1") is not None and titles["Form1"] in parents,
                 f"Form2's window ({titles.get('Form2')}) is made a child of Form1's "
                 f"({titles.get('Form1')}): set_parent({', '.join(parents) or 'never sent'})")


if __name__ == "__main__":
    sys.exit(main())
