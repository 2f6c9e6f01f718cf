#!/usr/bin/env bash
# The growth benchmark: a window of N children, half buttons and half labels, drawn off
# screen into a PNG by the program's loader (growth_ours), by formview --screenshot, by
# QUiLoader from the equivalent designer file and by the same widgets written in code
# (bench/growth). Each program runs from a stripped copy on Qt's offscreen platform.
# Usage: growth_bench.sh [--quick | --rounds N] LINUX_BUILD
#   --rounds N   N measured rounds a count (31 by default)
#   --quick      one round of 10 children, no warm-up: shows that every program draws the
#                window (a test runs it so); its figures mean nothing
# Prints one Markdown table a count; exits non-zero if a run failed.
set -euo pipefail

timing=(--rounds 31 --counts 10,100,1000,5000)
if [[ "${1:-}" == --quick ]]; then
    timing=(--rounds 1 --warmup 0 --counts 10)
    shift
elif [[ "${1:-}" == --rounds && "${2:-}" =~ ^[1-9][0-9]*$ ]]; then
    timing=(--rounds "$2" --counts 10,100,1000,5000)
    shift 2
fi
if [[ $# -ne 1 ]]; then
    echo "usage: $0 [--quick | --rounds N] LINUX_BUILD" >&2
    exit 2
fi
build=$(realpath -- "$1")
here=$(dirname "$(realpath -- "$0")")

work=$(mktemp -d /tmp/growth_bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
source "$here/stripped_copies.sh"
stripped() { stripped_copy strip "$1" "$work/bin"; }  # PROGRAM
ours=$(stripped "$build/bench/growth/growth_ours")
formview=$(stripped "$build/tools/formview/formview")
in_code=$(stripped "$build/bench/growth/growth_in_code")
uiloader=$(stripped "$build/bench/growth/growth_uiloader")

source "$here/../scripts/private_display.sh"
isolate_from_session "$work"
export QT_QPA_PLATFORM=offscreen
"$build/bench/growth/growth_stopwatch" "${timing[@]}" --work "$work" \
    ours="$ours {form} {png}" in_code="$in_code {n} {png}" qt_uiloader="$uiloader {ui} {png}" \
    formview="$formview --screenshot {png} {form}"
