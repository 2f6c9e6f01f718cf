#!/usr/bin/env bash
# The window icon an installed program gives the window system at 2x scale: the pictures of
# the icon theme's large sizes, not the 32x32 resource icon enlarged. Runs PROGRAM on a
# private Xvfb with QT_SCALE_FACTOR=2 and the icons of DATA_DIR (a share/ folder) found
# through XDG_DATA_DIRS, then compares each image of Form1's _NET_WM_ICON that the theme has
# a PNG of with that PNG. Task bars that take the icon from the desktop entry find the entry
# by the window's WM_CLASS, so that must be the entry's StartupWMClass.
#
#   tests/packaging/window_icon_test.sh PROGRAM DATA_DIR APPLICATION_ID
#
# The system's share/ follows DATA_DIR in XDG_DATA_DIRS: it holds the theme's index, which
# the package gets from its hicolor-icon-theme dependency. Prints PASS/FAIL lines; exits
# non-zero if any check failed.
set -uo pipefail
export LC_ALL=C

here=$(dirname "$(realpath "$0")")
source "$here/../../scripts/test_helpers.sh"
source "$here/../../scripts/private_display.sh"

[[ $# -eq 3 ]] || usage "PROGRAM DATA_DIR APPLICATION_ID"
program=$(realpath -m "$1")
data_dir=$(realpath -m "$2")
id=$3

work=$(mktemp -d /tmp/window_icon_test.XXXXXX)
xvfb_pid=""
cleanup() {
  stop_process "$program_pid"
  stop_process "$xvfb_pid"
  rm -rf "$work"
}
trap cleanup EXIT

if ! start_xvfb "$work/xvfb.log"; then
  fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  finish
fi
unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCREEN_SCALE_FACTORS QT_ENABLE_HIGHDPI_SCALING
export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config"
mkdir -m 700 "$XDG_RUNTIME_DIR"

QT_SCALE_FACTOR=2 XDG_DATA_DIRS="$data_dir:/usr/share" "$program" </dev/null \
  >"$work/program.log" 2>&1 &
program_pid=$!
has_icon() { xprop -id "$1" _NET_WM_ICON 2>/dev/null | grep -q 'Icon ('; }
if ! window=$(wait_window Form1 15); then
  fail "Form1 did not appear: $(head -c 500 "$work/program.log")"
  finish
fi
wait_until 5 has_icon "$window" || true

desktop="$data_dir/applications/$id.desktop"
wm_class=$(xprop -id "$window" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')
startup_class=$(sed -n 's/^StartupWMClass=//p' "$desktop" 2>/dev/null)
if [[ -n "$wm_class" && "$wm_class" == "$startup_class" ]]; then
  pass "the window's WM_CLASS '$wm_class' is the desktop entry's StartupWMClass"
else
  fail "the window's WM_CLASS is '$wm_class', the desktop entry's StartupWMClass '$startup_class'"
fi

xprop -id "$window" -notype 32c _NET_WM_ICON >"$work/icon.txt" 2>&1
# Each image of the property (width, height, then ARGB pixels row by row) against the theme's
# PNG of that size, where there is one; prints one verdict a line.
python3 - "$work/icon.txt" "$data_dir/icons/hicolor" "$id" >"$work/verdicts.txt" <<'EOF'
import subprocess, sys, os

text = open(sys.argv[1]).read()
if "=" not in text:
    print("FAIL the window has no _NET_WM_ICON")
    sys.exit()
values = [int(v) for v in text.split("=", 1)[1].replace(",", " ").split()]
theme, name = sys.argv[2], sys.argv[3]
sizes = []
i = 0
while i + 2 <= len(values):
    width, height = values[i], values[i + 1]
    pixels = values[i + 2:i + 2 + width * height]
    i += 2 + width * height
    sizes.append(width)
    png = os.path.join(theme, "%dx%d" % (width, height), "apps", name + ".png")
    if width != height or not os.path.exists(png):
        continue
    rgba = subprocess.run(["convert", png, "-depth", "8", "rgba:-"], check=True,
                          capture_output=True).stdout
    # Qt may draw a size from a neighbouring PNG, which changes edges by a few levels; the
    # 32x32 resource icon enlarged is another picture altogether.
    total = 0
    for n, argb in enumerate(pixels):
        got = ((argb >> 16) & 255, (argb >> 8) & 255, argb & 255, argb >> 24)
        want = rgba[4 * n:4 * n + 4]
        # Compared premultiplied: the fainter a pixel, the less its colour matters.
        got_p = [c * got[3] // 255 for c in got[:3]] + [got[3]]
        want_p = [c * want[3] // 255 for c in want[:3]] + [want[3]]
        total += sum(abs(a - b) for a, b in zip(got_p, want_p))
    mean = total / (4.0 * width * height)
    verdict = "PASS" if mean <= 1.0 else "FAIL"
    print("%s the %dx%d image is the theme's %dx%d PNG (mean channel difference %.2f)"
          % (verdict, width, height, width, height, mean))
print("SIZES " + " ".join(str(s) for s in sizes))
EOF
sizes=$(sed -n 's/^SIZES //p' "$work/verdicts.txt")
largest=$(tr ' ' '\n' <<<"$sizes" | sort -n | tail -n 1)
if [[ -n "$largest" && "$largest" -ge 64 ]]; then
  pass "at 2x the window offers icon images of ${sizes// /, } pixels"
else
  fail "at 2x the window offers icon images of '${sizes}' pixels, none of 64 or more"
fi
compared=0
while read -r verdict rest; do
  case "$verdict" in
    PASS) pass "$rest"; compared=$((compared + 1)) ;;
    FAIL) fail "$rest" ;;
  esac
done <"$work/verdicts.txt"
if [[ $compared -eq 0 ]]; then
  fail "no image of the window's icon matches a PNG of the theme (sizes: $sizes)"
fi
finish
