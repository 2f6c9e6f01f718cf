"""Wine for end-to-end tests: a fresh prefix of the test's own (scripts/wine_prefix.sh),
optionally at another screen resolution, and the environment a program runs in there."""

import os
import shutil
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))


def refuse_prefix(prefix):
    """Why `prefix` must not be made afresh and removed, or None."""
    home = os.path.realpath(os.path.expanduser("~"))
    if prefix in ("/", home, os.path.join(home, ".wine")):
        return f"PREFIX_DIR {prefix} would be removed; give a folder of its own"
    return None


def wine_env(prefix):
    return {"WINEPREFIX": prefix, "WINEDEBUG": "-all", "LANG": "en_US.UTF-8"}


def make_prefix(prefix, log, dpi=None):
    """Makes the prefix afresh, at `dpi` pixels per inch if given; False if that failed
    (the log says why)."""
    shutil.rmtree(prefix, ignore_errors=True)
    env = dict(os.environ, **wine_env(prefix))
    env.pop("DISPLAY", None)
    with open(log, "w") as out:
        if subprocess.run(["bash", os.path.join(HERE, "../../scripts/wine_prefix.sh"), prefix],
                          stdout=out, stderr=subprocess.STDOUT, env=env).returncode != 0:
            return False
        if dpi is None:
            return True
        # Where Wine takes the screen's resolution from.
        settings = ("REGEDIT4\r\n\r\n[HKEY_CURRENT_CONFIG\\Software\\Fonts]\r\n"
                    f'"LogPixels"=dword:{dpi:08x}\r\n\r\n'
                    "[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n"
                    f'"LogPixels"=dword:{dpi:08x}\r\n')
        with open(os.path.join(prefix, "drive_c", "resolution.reg"), "w") as reg:
            reg.write(settings)
        done = subprocess.run(["wine", "regedit", "/S", "C:\\resolution.reg"], stdout=out,
                              stderr=subprocess.STDOUT, env=env).returncode == 0
        subprocess.run(["wineserver", "-w"], env=env)
        return done


def remove_prefix(prefix):
    """Ends the prefix's Wine server and everything it runs, then removes the prefix."""
    subprocess.run(["wineserver", "-k"], env=dict(os.environ, WINEPREFIX=prefix),
                   capture_output=True)
    shutil.rmtree(prefix, ignore_errors=True)


def run_in(session, prefix, *command):
    """Runs a Windows program in the prefix on the session's display; its standard output."""
    return session.run("env", *[f"{k}={v}" for k, v in wine_env(prefix).items()], "wine",
                       *command)
