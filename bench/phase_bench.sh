#!/usr/bin/env bash
# The start-up by phase: the program next to its Qt peers on a private Xvfb, first with no
# window manager, then under openbox, each started with the start-up probe loaded
# (bench/startup_phases). Each program runs from a stripped copy, as in window_bench.sh.
# Usage: phase_bench.sh [--quick | --rounds N] [--variant NAME=PROGRAM]... LINUX_BUILD
#   --rounds N   N measured rounds a set-up (31 by default)
#   --quick      one round, no warm-up, 100 ms of stillness: shows that the probe and the
#                harness see every phase of every program, the focus included (a test runs
#                it so); its figures mean nothing
#   --variant    another build of the program, measured in the same rounds right after it
#                (to try a change of the start-up against the current code and the peers)
# Prints one Markdown table per set-up; exits non-zero if a run failed or missed a phase.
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
if [[ $# -ne 1 ]]; then
    echo "usage: $0 [--quick | --rounds N] [--variant NAME=PROGRAM]... LINUX_BUILD" >&2
    exit 2
fi
linux_build=$(realpath -- "$1")
here=$(dirname "$(realpath -- "$0")")
stopwatch="$linux_build/bench/startup_phases/phase_stopwatch"
probe="$linux_build/bench/startup_phases/libstartup_probe.so"

work=$(mktemp -d /tmp/phase_bench.XXXXXX)
xvfb_pid=""
openbox_pid=""
stop_process() {
    [[ -n "$1" ]] || return 0
    kill "$1" 2>/dev/null || return 0
    wait "$1" 2>/dev/null || true
}
on_exit() {
    stop_process "$openbox_pid"
    stop_process "$xvfb_pid"
    rm -rf "$work"
}
trap on_exit EXIT

source "$here/stripped_copies.sh"
stripped() { stripped_copy strip "$1" "$work/bin"; }  # PROGRAM
ours=$(stripped "$linux_build/app/big5_caption_demo")
qt_widgets=$(stripped "$linux_build/bench/peers/peer_qt_widgets")
qt_uiloader=$(stripped "$linux_build/bench/peers/peer_qt_uiloader")
measured=(ours="$ours")
add_variant_copies "$work" "${variants[@]}"

source "$here/../scripts/private_display.sh"
start_xvfb "$work/xvfb.log" || { echo "phase_bench.sh: Xvfb did not start" >&2; exit 1; }

isolate_from_session "$work"

status=0
phase_table() {  # extra options of the harness
    "$stopwatch" --probe "$probe" "${timing[@]}" "$@" "${measured[@]}" \
        peer_qt_widgets="$qt_widgets" peer_qt_uiloader="$qt_uiloader" || status=1
}

echo "### Linux start-up by phase, Xvfb without a window manager ($rounds rounds; median (min–max))"
echo
phase_table
echo

start_openbox "$work/openbox.log" || { echo "phase_bench.sh: openbox did not start" >&2; exit 1; }

echo "### Linux start-up by phase, Xvfb with openbox ($rounds rounds; median (min–max))"
echo
phase_table --require-focus
exit $status
