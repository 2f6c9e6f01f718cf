#!/usr/bin/env bash
# formview on a real X display (a private Xvfb with openbox): the window a description makes,
# clicked through, then followed through saves of its file: written in place, renamed over,
# broken, put right, deleted and restored; closing the window ends formview with 0.
# Usage: formview_e2e.sh FORMVIEW FORM ARTIFACTS_DIR
# Prints PASS:/FAIL: lines and "N passed, M failed"; exits non-zero if anything failed.
set -euo pipefail

here=$(dirname "$(realpath "$0")")
source "$here/../../scripts/test_helpers.sh"
source "$here/../../scripts/private_display.sh"

[[ $# -eq 3 ]] || usage "FORMVIEW FORM ARTIFACTS_DIR"
formview=$(realpath -- "$1")
form=$(realpath -- "$2")
artifacts=$3

work=$(mktemp -d /tmp/formview_e2e.XXXXXX)
xvfb_pid=""
openbox_pid=""
view_pid=""
finished=0

on_exit() {
    local status=$?
    set +e
    stop_process "$view_pid"
    stop_process "$openbox_pid"
    stop_process "$xvfb_pid"
    [[ -f "$work/out" ]] && cp "$work/out" "$artifacts/formview.stdout.txt"
    [[ -f "$work/err" ]] && cp "$work/err" "$artifacts/formview.stderr.txt"
    rm -rf "$work"
    [[ $finished -eq 1 ]] || fail "the test stopped early (status $status)"
    echo "$passed passed, $failed failed"
    [[ $failed -eq 0 ]]
}
trap on_exit EXIT

require_tools "bash scripts/setup.sh gui" Xvfb openbox xdotool xwininfo xprop || exit 1
mkdir -p "$artifacts"

start_xvfb "$artifacts/xvfb.log" || { fail "Xvfb did not start (see xvfb.log)"; exit 1; }
unset WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS
export LANG=C.UTF-8 XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
start_openbox "$artifacts/openbox.log" || { fail "openbox did not start (see openbox.log)"; exit 1; }

window_named() { windows_named "$1" | head -n 1; }
shows() { [[ -n $(window_named "$1") ]]; }
client_place() {  # ID -> "left top"
    xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X:/ { x = $4 }
        /Absolute upper-left Y:/ { y = $4 } END { print x, y }'
}
said() { grep -qF -- "$2" "$work/$1"; }  # out|err TEXT
lines_of() { wc -l <"$work/$1"; }

description="$work/Unit2.form"
cp "$form" "$description"
with_caption() { sed "s/Caption = 'Form2'/Caption = '$1'/" "$form"; }

"$formview" "$description" >"$work/out" 2>"$work/err" &
view_pid=$!
if wait_until 10 shows Form2; then
    pass "the window comes up with the description's title"
else
    fail "no window named Form2 came up"
    exit 1
fi
window=$(window_named Form2)
# Moved as a user moves it: the windows made from later saves come up here too.
xdotool windowmove "$window" 300 200
moved() { [[ $(client_place "$window") != "$1" ]]; }
wait_until 5 moved "$(client_place "$window")" || true
place=$(client_place "$window")
note "the window moved to $place"

# Button1 is at 336,112 (65 x 25) in the client area: its stand-in says who called it.
read -r x y <<<"$place"
xdotool mousemove $((x + 368)) $((y + 124)) click 1
if wait_until 5 said out "Button1Click(Button1)"; then
    pass "clicking Button1 prints Button1Click(Button1)"
else
    fail "clicking Button1 printed '$(cat "$work/out")'"
fi

# Saves a new content and waits for the window it gives.
expect_window() {  # WHAT CAPTION
    local start
    start=$(now_us)
    if wait_until 5 shows "$2"; then
        pass "$1: the window is made again ($(((($(now_us) - start)) / 1000)) ms), titled $2"
        local now
        now=$(client_place "$(window_named "$2")")
        [[ "$now" == "$place" ]] && pass "$1: at the same place ($now)" ||
            fail "$1: the window moved from $place to $now"
    else
        fail "$1: no window titled $2"
    fi
}
expect_kept() {  # WHAT CAPTION MESSAGE: the last good window stays and the message is said
    if wait_until 5 said err "$3"; then
        pass "$1: says $3"
    else
        fail "$1: standard error lacks '$3': $(cat "$work/err")"
    fi
    holds_for 1 shows "$2" && pass "$1: the window titled $2 stays" ||
        fail "$1: the window titled $2 went"
}

with_caption "Written in place" >"$description"
expect_window "written in place" "Written in place"

with_caption "Renamed over" >"$work/Unit2.form.saving"
mv "$work/Unit2.form.saving" "$description"
expect_window "renamed over" "Renamed over"

with_caption "Broken" | sed 's/object Button1: TButton/object Button1: TButon/' >"$description"
expect_kept "broken" "Renamed over" \
    "$description:23:3: error: unknown class 'TButon' of component 'Button1' (did you mean 'TButton'?)"

with_caption "Good again" >"$description"
expect_window "good again" "Good again"

rm "$description"
expect_kept "deleted" "Good again" "$description: deleted; waiting for it to come back"

with_caption "Restored" >"$description"
expect_window "restored" "Restored"

if kill -0 "$view_pid" 2>/dev/null; then
    pass "formview is still running after every save"
else
    fail "formview ended during the saves"
fi

# Alt+F4: openbox asks the window to close.
timeout 5 xdotool windowactivate --sync "$(window_named Restored)" || true
timeout 5 xdotool key --clearmodifiers alt+F4
if wait_until 5 bash -c "! kill -0 $view_pid 2>/dev/null"; then
    status=0
    wait "$view_pid" || status=$?
    view_pid=""
    [[ $status -eq 0 ]] && pass "closing the window ends formview with 0" ||
        fail "closing the window ended formview with $status"
else
    fail "formview still runs after its window was closed"
fi
finished=1
