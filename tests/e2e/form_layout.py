#!/usr/bin/python3
"""The program's windows as their descriptions lay them out (forms/*.form), so that the tests
take the numbers from there instead of copying them: a form's Left, Top, Width and Height,
and each control's within its parent's client area, at the descriptions' 96 pixels per inch.

A form is named by its component name ("Form1"), a control by the path to it ("Form2.Label1").
As a module: rect("Form2.Label1") -> (left, top, width, height); label_area() likewise.
As a command, for the shell scripts: form_layout.py NAME... prints "LEFT TOP WIDTH HEIGHT", a
line for each NAME, where NAME "label-area" stands for label_area().
"""

import glob
import os
import re
import sys

FORMS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "forms")
FIELDS = ("Left", "Top", "Width", "Height")

_OBJECT = re.compile(r"\s*object\s+(\w+)\s*:")
_END = re.compile(r"\s*end\s*$")
_PLACE = re.compile(r"\s*(Left|Top|Width|Height)\s*=\s*(-?\d+)\s*$")


def _read_forms():
    """{path: {field: value}} of every component of every description."""
    places = {}
    for form in sorted(glob.glob(os.path.join(FORMS, "*.form"))):
        path = []
        with open(form, encoding="utf-8") as text:
            for line in text:
                if match := _OBJECT.match(line):
                    path.append(match.group(1))
                    places[".".join(path)] = {}
                elif _END.match(line):
                    path.pop()
                elif (match := _PLACE.match(line)) and path:
                    places[".".join(path)][match.group(1)] = int(match.group(2))
    return places


_PLACES = _read_forms()


def rect(name):
    """(left, top, width, height) of the form or control `name`."""
    if name not in _PLACES:
        raise KeyError(f"{name}: no such form or control in {os.path.normpath(FORMS)}/*.form")
    place = _PLACES[name]
    missing = [field for field in FIELDS if field not in place]
    if missing:
        raise KeyError(f"{name}: its description gives no {', '.join(missing)}")
    return tuple(place[field] for field in FIELDS)


def label_area():
    """Where the tests look for Label1's text, in Form2's client area: from a little left of
    and above the label to well past its width and height, so that text drawn beyond them or
    cut off at them shows, yet clear of Form2's button."""
    left, top, _, _ = rect("Form2.Label1")
    return left - 8, top - 8, 320, 32


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    try:
        for name in sys.argv[1:]:
            print(*(label_area() if name == "label-area" else rect(name)))
    except KeyError as error:
        print(f"form_layout.py: {error.args[0]}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
