#!/usr/bin/python3
"""formview --edit as an assistive tool sees it: the AT-SPI tree of its two windows on a
private X display, read through pyatspi the way a screen reader does. The panel holds the
palette (a list of the classes, each an item named after it), the properties (a table) and
the Font... button; the form's overlay is named after the selection and described by its
class, and a change of selection from the keyboard is announced as a change of its name.

Run it on a session bus of its own:
  scripts/private_session_bus.sh formview_edit_accessibility_e2e.py FORMVIEW FORM ARTIFACTS
Prints PASS/FAIL lines and exits 1 if any check failed.
"""

import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_reader import AtspiReader, missing_for_accessibility  # noqa: E402
from x11_session import Checks, X11Session  # noqa: E402


def main():
    if len(sys.argv) != 4:
        print("usage: scripts/private_session_bus.sh formview_edit_accessibility_e2e.py FORMVIEW "
              "FORM ARTIFACTS_DIR", file=sys.stderr)
        return 2
    formview, form, artifacts = (os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]),
                                 sys.argv[3])
    checks = Checks()
    missing = missing_for_accessibility()
    if missing:
        checks.check(False, f"missing: {', '.join(missing)} (bash scripts/setup.sh gui)")
        return checks.summary()

    work = tempfile.mkdtemp(prefix="formview_edit_accessibility.")
    description = os.path.join(work, "Unit2.form")
    shutil.copyfile(form, description)
    session = X11Session(artifacts)
    try:
        Editor(checks, session).run(formview, description)
    except Exception as error:  # an AT-SPI call failed: the tree is not what it should be
        checks.check(False, f"the test stopped at an error: {error!r}")
    finally:
        session.close()
        shutil.rmtree(work, ignore_errors=True)
    return checks.summary()


class Editor(AtspiReader):
    def __init__(self, checks, session):
        super().__init__("formview")
        self.checks = checks
        self.session = session
        self.names_announced = []  # the overlay's names, as each change is announced
        self.pyatspi.Registry.registerEventListener(self.on_name,
                                                    "object:property-change:accessible-name")

    def on_name(self, event):
        try:
            self.names_announced.append(event.source.name)
        except Exception as error:  # the object may be gone by now
            self.names_announced.append(str(error))

    def one(self, window, role, name, what):
        found = self.find(window, role, name)
        self.checks.check(len(found) == 1, f"{what} is a {role} named {name!r} "
                          f"(found {len(found)})")
        return found[0] if found else None

    def run(self, formview, description):
        check = self.checks.check
        process = self.session.start([formview, "--edit", description], "formview.log",
                                     {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
        panel = self.wait(20, lambda: self.window(description + " - formview"))
        form = self.wait(10, lambda: self.window("Form2"))
        if not check(panel is not None and form is not None,
                     "the form and the panel are in the accessibility tree"):
            return

        palette = self.one(panel, "list", "Palette", "the palette")
        if palette is not None:
            items = [(item.getRoleName(), item.name) for item in palette]
            check(items == [("list item", "TButton"), ("list item", "TLabel")],
                  f"the palette's items are its classes ({items})")
        self.one(panel, "table", "Properties", "the property table")
        self.one(panel, "push button", "Font", "the font button")

        overlay = self.one(form, "filler", "Form2",
                           "the form's overlay, named after the selection")
        if overlay is None:
            return
        check(overlay.description.startswith("TForm2, the form itself, selected"),
              f"the overlay's description gives the selection's class ({overlay.description!r})")

        # Tab selects Button1, the first in tab order: its name is announced.
        form_id = self.session.wait_window("Form2", 5)
        self.names_announced.clear()
        self.session.key(form_id, "Tab")
        check(self.wait(5, lambda: "Button1" in self.names_announced),
              f"Tab's selection of Button1 is announced ({self.names_announced})")
        check(overlay.name == "Button1" and overlay.description.startswith("TButton selected"),
              f"the overlay now reads Button1, a TButton ({overlay.name!r}, "
              f"{overlay.description!r})")

        self.session.key(form_id, "alt+F4")
        self.checks.exits_with_zero(process, 10, "closing the form ends formview with status 0")


if __name__ == "__main__":
    sys.exit(main())
