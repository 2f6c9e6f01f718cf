"""A private X display for end-to-end tests: Xvfb with openbox framing the windows, and what
the tests need to look at and drive windows on it (xwininfo, xprop, xdotool, ImageMagick).

The display is picked by Xvfb itself (-displayfd), so tests running side by side never meet.
Everything started here is stopped by close(), also when a check fails half-way.
"""

import os
import re
import shutil
import subprocess
import tempfile
import time


class Checks:
    """PASS/FAIL lines and their count; a test exits with ok() as its status."""

    def __init__(self):
        self.failed = 0
        self.passed = 0

    def check(self, condition, what):
        print(("PASS: " if condition else "FAIL: ") + what, flush=True)
        if condition:
            self.passed += 1
        else:
            self.failed += 1
        return condition

    def note(self, what):
        print("      " + what, flush=True)

    def tools_installed(self, tools, hint):
        """Whether every tool is on the PATH; fails naming those that are not."""
        missing = missing_tools(tools)
        return not missing or self.check(False, f"{', '.join(missing)} not installed ({hint})")

    def exits_with_zero(self, process, seconds, what):
        """Checks that `process` ends with exit status 0 within `seconds`."""
        try:
            status = process.wait(seconds)
        except subprocess.TimeoutExpired:
            status = "still running"
        return self.check(status == 0, f"{what} (got {status})")

    def summary(self):
        print(f"{self.passed} passed, {self.failed} failed", flush=True)
        return 0 if self.failed == 0 and self.passed > 0 else 1


def wait_until(seconds, condition, interval=0.05):
    """Calls condition() until it gives something true, for up to `seconds`; returns the
    last result."""
    deadline = time.monotonic() + seconds
    while True:
        result = condition()
        if result or time.monotonic() >= deadline:
            return result
        time.sleep(interval)


def stop_processes(processes):
    """Ends each process still running, the last started first: asked, then killed."""
    for process in reversed(processes):
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


def missing_tools(tools):
    return [tool for tool in tools if shutil.which(tool) is None]


class X11Session:
    WIDTH = 1280
    HEIGHT = 1024

    def __init__(self, artifacts):
        self.artifacts = artifacts
        os.makedirs(artifacts, exist_ok=True)
        self.work = tempfile.mkdtemp(prefix="x11_session.")
        self.processes = []
        read_end, write_end = os.pipe()
        self._start(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                     f"{self.WIDTH}x{self.HEIGHT}x24", "-nolisten", "tcp", "-noreset"],
                    "xvfb.log", pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end) as display_pipe:
            number = display_pipe.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start (see xvfb.log)")
        self.display = ":" + number
        runtime = os.path.join(self.work, "runtime")
        os.mkdir(runtime, 0o700)
        # Nothing of the user's session may steer Qt, the window manager or the fonts.
        self.env = {key: value for key, value in os.environ.items()
                    if not key.startswith(("QT_", "WAYLAND_", "XDG_", "LC_"))
                    and key not in ("LANGUAGE", "DISPLAY")}
        self.env.update(DISPLAY=self.display, LANG="C.UTF-8", XDG_RUNTIME_DIR=runtime,
                        XDG_CONFIG_HOME=os.path.join(self.work, "config"))
        os.makedirs(self.env["XDG_CONFIG_HOME"])
        self._start(["openbox", "--sm-disable"], "openbox.log")
        if not wait_until(10, lambda: "window id" in self.run("xprop", "-root",
                                                             "_NET_SUPPORTING_WM_CHECK")):
            raise RuntimeError("openbox did not start (see openbox.log)")

    def _start(self, command, log, **options):
        with open(os.path.join(self.artifacts, log), "w") as out:
            process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=out,
                                       stderr=subprocess.STDOUT, env=getattr(self, "env", None),
                                       **options)
        self.processes.append(process)
        return process

    def start(self, command, log, env=None):
        """Starts a program on the display, its output going to ARTIFACTS/log."""
        merged = dict(self.env)
        merged.update(env or {})
        with open(os.path.join(self.artifacts, log), "w") as out:
            process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=out,
                                       stderr=subprocess.STDOUT, env=merged)
        self.processes.append(process)
        return process

    def close(self):
        stop_processes(self.processes)
        shutil.rmtree(self.work, ignore_errors=True)

    def run(self, *command):
        result = subprocess.run(command, env=self.env, stdin=subprocess.DEVNULL,
                                capture_output=True, text=True, timeout=30)
        return result.stdout

    # --- windows ------------------------------------------------------------------------

    def windows_named(self, name):
        return self.run("xdotool", "search", "--onlyvisible", "--name", f"^{name}$").split()

    def wait_window(self, name, seconds, framed=True):
        """The one visible window titled `name`, once there is exactly one (and the window
        manager framed it, unless told otherwise); None if there is none in time."""
        def one():
            ids = self.windows_named(name)
            if len(ids) != 1:
                return None
            if framed and self.frame_extents(ids[0]) is None:
                return None
            return ids[0]
        return wait_until(seconds, one)

    def client_geometry(self, window):
        """(left, top, width, height) of the window's client area on the screen."""
        info = self.run("xwininfo", "-id", window)
        values = {}
        for key, pattern in (("x", r"Absolute upper-left X:\s+(-?\d+)"),
                             ("y", r"Absolute upper-left Y:\s+(-?\d+)"),
                             ("w", r"^\s*Width:\s+(\d+)"), ("h", r"^\s*Height:\s+(\d+)")):
            match = re.search(pattern, info, re.M)
            if not match:
                return None
            values[key] = int(match.group(1))
        return values["x"], values["y"], values["w"], values["h"]

    def frame_extents(self, window):
        """(left, right, top, bottom) of the window manager's frame, or None."""
        match = re.search(r"= (\d+), (\d+), (\d+), (\d+)",
                          self.run("xprop", "-id", window, "_NET_FRAME_EXTENTS"))
        return tuple(int(v) for v in match.groups()) if match else None

    def outer_geometry(self, window):
        """(left, top, width, height) of what the user sees of the window, frame included."""
        client, frame = self.client_geometry(window), self.frame_extents(window)
        if client is None or frame is None:
            return None
        x, y, w, h = client
        left, right, top, bottom = frame
        return x - left, y - top, w + left + right, h + top + bottom

    def click(self, x, y):
        self.run("xdotool", "mousemove", str(x), str(y))
        wait_until(5, lambda: self.run("xdotool", "getmouselocation").startswith(f"x:{x} y:{y} "))
        self.run("xdotool", "click", "1")
        self.run("xdotool", "mousemove", "0", "0")

    def click_client(self, window, x, y):
        left, top, _, _ = self.client_geometry(window)
        self.click(left + x, top + y)

    def active_window(self):
        return self.run("xdotool", "getactivewindow").strip()

    def key(self, window, keys):
        """Presses `keys` once `window` is the active window: the window manager's bindings
        (Alt+F4) act on the window it has made active, and keys sent before that go
        elsewhere. Asking once may not be enough on a busy machine, as the window manager
        can be slow to take a request."""
        def active():
            if self.active_window() != window:
                self.run("timeout", "5", "xdotool", "windowactivate", "--sync", window)
            return self.active_window() == window
        wait_until(15, active, 0.2)
        self.run("xdotool", "key", "--clearmodifiers", keys)

    # --- the screen ---------------------------------------------------------------------

    def screenshot(self, path):
        subprocess.run(["import", "-window", "root", path], env=self.env, check=True,
                       stdin=subprocess.DEVNULL, capture_output=True, timeout=30)

    def crop(self, image, rect, path):
        left, top, width, height = rect
        subprocess.run(["convert", image, "-crop", f"{width}x{height}+{left}+{top}", "+repage",
                        path], check=True, capture_output=True, timeout=30)

    @staticmethod
    def differing_pixels(a, b):
        result = subprocess.run(["compare", "-metric", "AE", a, b, "null:"],
                                capture_output=True, text=True, timeout=30)
        try:
            return int(float(result.stderr.split()[0]))
        except (IndexError, ValueError):
            return -1

    @staticmethod
    def colour_count(image):
        result = subprocess.run(["convert", image, "-format", "%k", "info:"],
                                capture_output=True, text=True, timeout=30)
        return int(result.stdout or 0)
