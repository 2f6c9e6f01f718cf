#!/usr/bin/env bash
# The start-up and modal benchmark: the program next to its peers on a private Xvfb, first
# with no window manager, then under openbox, then the Windows build next to the plain Win32
# peer under Wine (openbox still running). Each program runs from a stripped copy, so that
# the executable sizes compare code and data, not debug information.
# Usage: window_bench.sh [--quick | --rounds N] [--variant NAME=PROGRAM]... LINUX_BUILD
#                        [WIN32_BUILD]
#   without WIN32_BUILD  the Linux tables only
#   --rounds N           N measured rounds a set-up (31 by default); more rounds narrow the
#                        medians on a busy machine
#   --quick              one round, no warm-up, 100 ms of stillness: shows that every program
#                        goes through the whole sequence (a test runs it so); its figures
#                        mean nothing
#   --variant            another build of the program, timed in the Linux tables' rounds
#                        right after it: a before and after measured side by side
# Prints one Markdown table per set-up; exits non-zero if a run failed.
set -euo pipefail

timing=(--rounds 31)
rounds=31
if [[ "${1:-}" == --quick ]]; then
    timing=(--rounds 1 --warmup 0 --quiet-ms 100)
    rounds=1
    shift
elif [[ "${1:-}" == --rounds && "${2:-}" =~ ^[1-9][0-9]*$ ]]; then
    timing=(--rounds "$2")
    rounds=$2
    shift 2
fi
variants=()
while [[ "${1:-}" == --variant && "${2:-}" == ?*=?* ]]; do
    variants+=("$2")
    shift 2
done
if [[ $# -lt 1 || $# -gt 2 ]]; then
    echo "usage: $0 [--quick | --rounds N] [--variant NAME=PROGRAM]... LINUX_BUILD [WIN32_BUILD]" >&2
    exit 2
fi
linux_build=$(realpath -- "$1")
win32_build=${2:+$(realpath -- "$2")}
here=$(dirname "$(realpath -- "$0")")
stopwatch="$linux_build/bench/window_stopwatch/window_stopwatch"

work=$(mktemp -d /tmp/window_bench.XXXXXX)
xvfb_pid=""
openbox_pid=""
wine_prefix="${win32_build:+$win32_build/bench-wine-prefix}"
wine_started=0
stop_process() {
    [[ -n "$1" ]] || return 0
    kill "$1" 2>/dev/null || return 0
    wait "$1" 2>/dev/null || true
}
on_exit() {
    if [[ $wine_started -eq 1 ]]; then
        WINEPREFIX="$wine_prefix" wineserver -k 2>/dev/null || true
    fi
    stop_process "$openbox_pid"
    stop_process "$xvfb_pid"
    rm -rf "$work"
}
trap on_exit EXIT

source "$here/stripped_copies.sh"
stripped() { stripped_copy "$1" "$2" "$work/bin"; }  # STRIP PROGRAM
ours=$(stripped strip "$linux_build/app/big5_caption_demo")
qt_widgets=$(stripped strip "$linux_build/bench/peers/peer_qt_widgets")
qt_uiloader=$(stripped strip "$linux_build/bench/peers/peer_qt_uiloader")
measured=(ours="$ours")
add_variant_copies "$work" "${variants[@]}"

source "$here/../scripts/private_display.sh"
start_xvfb "$work/xvfb.log" || { echo "window_bench.sh: Xvfb did not start" >&2; exit 1; }

isolate_from_session "$work"

status=0
linux_table() {
    "$stopwatch" "${timing[@]}" "${measured[@]}" peer_qt_widgets="$qt_widgets" \
        peer_qt_uiloader="$qt_uiloader" || status=1
}

echo "### Linux, Xvfb without a window manager ($rounds rounds; median (min–max); ratio of the medians (middle half of the rounds' ratios))"
echo
linux_table
echo

start_openbox "$work/openbox.log" || { echo "window_bench.sh: openbox did not start" >&2; exit 1; }

echo "### Linux, Xvfb with openbox ($rounds rounds; median (min–max); ratio of the medians (middle half of the rounds' ratios))"
echo
linux_table
echo
[[ -n "$win32_build" ]] || exit $status

# The Windows program comes out of the build as it ships (its debug data in a file beside
# it), so stripping it changes nothing; the peer is stripped the same way.
# One wineserver for all the runs, as on a desktop where Wine is already up. Wine draws the
# frames itself in this prefix, so a client area starts inside the X window, past Wine's
# default 4-pixel sizing frame and 19-pixel caption.
ours_exe=$(stripped i686-w64-mingw32-strip "$win32_build/app/big5_caption_demo.exe")
win32_exe=$(stripped i686-w64-mingw32-strip "$win32_build/bench/peers/peer_win32.exe")
bash "$here/../scripts/wine_prefix.sh" "$wine_prefix" >&2
export WINEPREFIX="$wine_prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineserver -p || true  # one may be running for this prefix already
wine_started=1
echo "### Windows build under Wine, Xvfb with openbox ($rounds rounds; median (min–max); ratio of the medians (middle half of the rounds' ratios))"
echo
"$stopwatch" "${timing[@]}" --client-origin 4,23 ours_win32="wine $ours_exe" \
    peer_win32="wine $win32_exe" || status=1

# Where the label's face choice spends its time under Wine (bench/font_listing).
echo
echo "### Choosing a legible face under Wine, step by step (ms; each row a new process)"
echo
echo "| faces listed | first listing in the process | the same listing again | one face probed |"
echo "|---|---|---|---|"
probe="$win32_build/bench/font_listing/font_listing_probe.exe"
for ((run = 0; run < rounds && run < 9; run++)); do
    wine "$probe" | tr -d '\r' || status=1
done
exit $status
