#!/usr/bin/python3
"""Whether a picture of small Chinese text reads as EXPECTED, as a person would read it.

usage: read_caption.py EXPECTED IMAGE

Glyphs 11 pixels high are too small for tesseract as they are, and how they are enlarged
decides what it reads: one enlargement reads 試 where another, of the same pixels, reads 說.
So the picture is read in every enlargement of a fixed set (scales, filters, page modes),
and the reading that most of them agree on is what the picture says. The text reads as
EXPECTED only when that reading is EXPECTED and no other reading comes as close to it: a
caption with one character wrong is read as itself by most enlargements, so it fails.

Prints the verdict and the readings with their counts; exits 0 when the picture reads as
EXPECTED, 1 when it does not, 2 on a wrong command line or a missing tool.
"""

import collections
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile

SCALES = (300, 400, 500, 600, 800)
FILTERS = ("Lanczos", "Mitchell", "Catrom", "Triangle")
# One line of text, and one word: tesseract segments the two differently.
PAGE_MODES = ("7", "13")


def background(image):
    return subprocess.run(["convert", image, "-format", "%[pixel:p{0,0}]", "info:"],
                          capture_output=True, text=True, check=True, timeout=60).stdout


def enlarge(image, colour, work, scale, image_filter):
    """`image` enlarged to `scale` percent with `image_filter`, in grey, with a margin of its
    background colour."""
    enlarged = os.path.join(work, f"{scale}-{image_filter}.png")
    subprocess.run(["convert", image, "-filter", image_filter, "-resize", f"{scale}%",
                    "-colorspace", "gray", "-bordercolor", colour, "-border", "20", enlarged],
                   check=True, capture_output=True, timeout=60)
    return enlarged


def ocr(image, page_mode):
    # One thread a reading: tesseract's own threads spin while they wait, and on a busy
    # machine one reading then takes minutes instead of a fraction of a second.
    result = subprocess.run(["tesseract", image, "-", "-l", "chi_tra", "--psm", page_mode],
                            capture_output=True, text=True, timeout=120,
                            env=dict(os.environ, OMP_THREAD_LIMIT="1"))
    return "".join(result.stdout.split())


def readings(image):
    """How often each text is read, over all the variants."""
    colour = background(image)
    work = tempfile.mkdtemp(prefix="read_caption.")
    try:
        with concurrent.futures.ThreadPoolExecutor(4) as pool:
            sizes = [(scale, f) for scale in SCALES for f in FILTERS]
            enlarged = list(pool.map(lambda size: enlarge(image, colour, work, *size), sizes))
            texts = pool.map(lambda variant: ocr(*variant),
                             [(e, mode) for e in enlarged for mode in PAGE_MODES])
            return collections.Counter(texts)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def verdict(expected, counts):
    """Whether the readings say `expected`: it is read most often, more often than any
    other reading."""
    ranked = counts.most_common()
    top, top_count = ranked[0]
    runner_up = ranked[1][1] if len(ranked) > 1 else 0
    return top == expected and top_count > runner_up


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    expected, image = sys.argv[1], sys.argv[2]
    for tool in ("convert", "tesseract"):
        if shutil.which(tool) is None:
            print(f"read_caption.py: {tool} is not installed", file=sys.stderr)
            return 2
    counts = readings(image)
    total = sum(counts.values())
    listed = ", ".join(f"'{text}' {count}" for text, count in counts.most_common())
    if verdict(expected, counts):
        print(f"reads '{expected}' ({counts[expected]} of {total} readings: {listed})")
        return 0
    print(f"does not read '{expected}' ({counts[expected]} of {total} readings: {listed})")
    return 1


if __name__ == "__main__":
    sys.exit(main())
