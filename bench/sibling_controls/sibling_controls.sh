#!/usr/bin/env bash
# Runs the sibling controls probe once for each COUNT on a private Xvfb with openbox and
# prints one line a run: the count, the levels, and what became of it ("shown", the exit
# code, or the signal that ended it). A PROBE ending in .exe runs under Wine, in PREFIX_DIR.
#   bench/sibling_controls/sibling_controls.sh PROBE PREFIX_DIR LEVELS COUNT...
set -uo pipefail

if [[ $# -lt 4 ]]; then
  echo "usage: $0 PROBE PREFIX_DIR LEVELS COUNT..." >&2
  exit 2
fi
probe=$(realpath -m "$1")
prefix=$(realpath -m "$2")
levels=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d /tmp/sibling_controls.XXXXXX)
xvfb_pid=""
openbox_pid=""
cleanup() {
  [[ "$probe" == *.exe ]] && WINEPREFIX="$prefix" wineserver -k 2>/dev/null
  [[ -n "$openbox_pid" ]] && kill "$openbox_pid" 2>/dev/null
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

source "$here/../../scripts/private_display.sh"
isolate_from_session "$work"
start_xvfb "$work/xvfb.log" || { echo "Xvfb did not start"; exit 1; }
start_openbox "$work/openbox.log" || { echo "openbox did not start"; exit 1; }
run=("$probe")
if [[ "$probe" == *.exe ]]; then
  bash "$here/../../scripts/wine_prefix.sh" "$prefix" >"$work/prefix.log" 2>&1 ||
    { cat "$work/prefix.log"; exit 1; }
  export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  run=(wine "$probe")
fi

echo "stack limit: $(ulimit -s) KiB"
# Into a file: Wine's own processes keep what they inherit open after the probe ends, a pipe
# included. Each Wine run ends with its server, so that the next starts afresh.
for count in "$@"; do
  timeout 300 "${run[@]}" "$count" "$levels" >"$work/output" 2>&1
  status=$?
  [[ "$probe" == *.exe ]] && wineserver -k 2>/dev/null
  if [[ $status -eq 0 ]] && grep -q "^shown $count" "$work/output"; then
    result=shown
  elif [[ $status -gt 128 && $status -ne 124 ]]; then
    result="signal $(kill -l $((status - 128)))"
  else
    result="failed, exit $status: $(tail -n 1 "$work/output")"
  fi
  echo "$count controls, $levels level(s): $result"
done
