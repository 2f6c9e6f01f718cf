#!/usr/bin/python3
"""The Linux program on Wayland: Debian's weston with its headless back-end, Qt's wayland
platform. The compositor takes no input from outside, so the scenario is driven from inside
through the toolkit (toolkit_driver.cpp, preloaded; never part of the program). Checked:
what the toolkit shows at each step, and what the program told the compositor (the Wayland
protocol log): both windows' titles, and Form2 made a child of Form1's window. And that
each form shows every control whole: by the toolkit's geometry (each control inside the
client area, which holds what the description places); weston's screenshot of each form is
left with the artifacts to look at.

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
    checks.check(taken, f"weston took a screenshot with {form} shown ({shot})")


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
