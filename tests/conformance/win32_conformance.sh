#!/usr/bin/env bash
# The Win32 backend's conformance program under Wine, on a private Xvfb with openbox (Wine
# needs a display for windows, and a window manager to activate them without waiting), in a
# prefix of its own that is made once and kept for the next run. It is the conformance
# program's emulator: ctest lists the tests through it and runs each in a process of its own
# (--gtest_filter), so the prefix comes first.
#   tests/conformance/win32_conformance.sh PREFIX_DIR PROGRAM.exe [test program arguments]
set -uo pipefail

if [[ $# -lt 2 ]]; then
  echo "usage: $0 PREFIX_DIR PROGRAM.exe [arguments]" >&2
  exit 2
fi
prefix=$(realpath -m "$1")
program=$(realpath -m "$2")
shift 2
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d /tmp/win32_conformance.XXXXXX)
xvfb_pid=""
openbox_pid=""
cleanup() {
  WINEPREFIX="$prefix" wineserver -k 2>/dev/null
  [[ -n "$openbox_pid" ]] && kill "$openbox_pid" 2>/dev/null
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

source "$here/../../scripts/private_display.sh"
start_xvfb "$work/xvfb.log" || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
unset WAYLAND_DISPLAY
start_openbox "$work/openbox.log" || { echo "openbox did not start"; exit 1; }
if ! bash "$here/../../scripts/wine_prefix.sh" "$prefix" >"$work/prefix.log" 2>&1; then
  echo "making the Wine prefix failed:"
  cat "$work/prefix.log"
  exit 1
fi

export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# The program's console writes CR LF; the list of tests is read line by line.
wine "$program" "$@" | tr -d '\r'
