#!/usr/bin/env bash
# formview --edit on a real X display (a private Xvfb with openbox), driven as a user drives
# it, on a copy of a description: Button1 nudged with the arrows and sized with
# Shift+arrows, each saved with Ctrl+S and compared line by line with the original; every
# step undone, which saves the original back byte for byte; a drag, which lands on the grid;
# the saved file checked by formcheck; Tab and Delete; a component placed from the keyboard
# alone, F6 going between the two windows; changes saved by another program; the
# title marking unsaved changes; closing.
# Usage: formview_edit_e2e.sh FORMVIEW FORMCHECK FORM ARTIFACTS_DIR
# Prints PASS:/FAIL: lines and "N passed, M failed"; exits non-zero if anything failed.
set -euo pipefail

here=$(dirname "$(realpath "$0")")
source "$here/../../scripts/test_helpers.sh"
source "$here/../../scripts/private_display.sh"

[[ $# -eq 4 ]] || usage "FORMVIEW FORMCHECK FORM ARTIFACTS_DIR"
formview=$(realpath -- "$1")
formcheck=$(realpath -- "$2")
form=$(realpath -- "$3")
artifacts=$4

work=$(mktemp -d /tmp/formview_edit_e2e.XXXXXX)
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
    # Said outright: errexit is off here, so a last command's status alone would be lost.
    [[ $failed -eq 0 ]] || exit 1
}
trap on_exit EXIT

require_tools "bash scripts/setup.sh gui" Xvfb openbox xdotool xwininfo || exit 1
mkdir -p "$artifacts"

start_xvfb "$artifacts/xvfb.log" || { fail "Xvfb did not start (see xvfb.log)"; exit 1; }
isolate_from_session "$work"
start_openbox "$artifacts/openbox.log" || { fail "openbox did not start (see openbox.log)"; exit 1; }

window_named() { windows_named "$1" | head -n 1; }
shows() { [[ -n $(window_named "$1") ]]; }

description="$work/Unit2.form"
cp "$form" "$description"
panel_title="$description - formview"

# The lines a save changed, as "old => new", one a line.
changes() {
    diff "$form" "$description" | awk '/^</ { sub(/^< +/, ""); old[n++] = $0 }
        /^>/ { sub(/^> +/, ""); print old[m++] " => " $0 }' || true
}
saved() {  # TEXT: the file holds TEXT's changes once the save has gone through
    [[ "$(changes)" == "$1" ]]
}
keys() { timeout 5 xdotool key --clearmodifiers --delay 40 "$@"; }
save_and_expect() {  # WHAT CHANGES
    keys ctrl+s
    if wait_until 5 saved "$2"; then
        pass "$1: the saved file differs in exactly: $(echo "$2" | paste -sd ';' -)"
    else
        fail "$1: the saved file's changes are: $(changes | paste -sd ';' -)"
    fi
}

"$formview" --edit "$description" >"$work/out" 2>"$work/err" &
view_pid=$!
if wait_until 10 shows Form2 && wait_until 5 shows "$panel_title"; then
    pass "the form comes up in its window, titled Form2, and the panel in its own"
else
    fail "no window named Form2 and '$panel_title': $(cat "$work/err")"
    exit 1
fi
form_window=$(window_named Form2)
read -r x y _ <<<"$(window_geometry "$form_window")"
note "the form's client area is at $x,$y"

# Button1 is at 336,112 (65 x 25) in the client area.
xdotool mousemove $((x + 368)) $((y + 124)) click 1
sleep 0.3
[[ ! -s "$work/out" ]] && pass "a click on Button1 selects it and reaches no handler" ||
    fail "a click reached a handler: $(cat "$work/out")"

keys Right Right Right Right Right Down Down Down
# The title is matched as a pattern: its '*' is escaped.
wait_until 5 shows "\\*$panel_title" && pass "the panel's title marks the unsaved changes" ||
    fail "no window titled '*$panel_title'"
grab_screen "$artifacts/editing.png" || true
save_and_expect "five Rights and three Downs" "Left = 336 => Left = 341
Top = 112 => Top = 115"
wait_until 5 shows "$panel_title" && pass "after the save the title marks none" ||
    fail "the title still marks unsaved changes after the save"

keys shift+Right shift+Right shift+Down
save_and_expect "Shift+Right twice and Shift+Down" "Left = 336 => Left = 341
Top = 112 => Top = 115
Width = 65 => Width = 67
Height = 25 => Height = 26"

keys ctrl+z ctrl+z ctrl+z ctrl+z ctrl+z ctrl+z ctrl+z ctrl+z ctrl+z ctrl+z ctrl+z
keys ctrl+s
if wait_until 5 cmp -s "$form" "$description"; then
    pass "every step undone and saved gives the original, byte for byte"
else
    fail "after undoing every step the file differs: $(changes | paste -sd ';' -)"
fi

keys ctrl+y ctrl+shift+z
save_and_expect "Ctrl+Y and Ctrl+Shift+Z redo" "Left = 336 => Left = 338"
keys ctrl+z ctrl+z

# A drag from Button1's middle by 30,21: 366,133 lands on the grid at 368,136.
xdotool mousemove $((x + 368)) $((y + 124)) mousedown 1
for step in 1 2 3; do
    xdotool mousemove $((x + 368 + step * 10)) $((y + 124 + step * 7))
    sleep 0.05
done
xdotool mouseup 1
save_and_expect "a drag of Button1" "Left = 336 => Left = 368
Top = 112 => Top = 136"

if "$formcheck" TForm2 "$description" 2>"$work/formcheck.err"; then
    pass "the saved file passes formcheck"
else
    fail "formcheck refuses the saved file: $(cat "$work/formcheck.err")"
fi
cp "$description" "$artifacts/Unit2.edited.form"

# From the keyboard: Escape selects the form, Tab goes to Button1 (tab order 0) and then to
# Label1, which has none; Delete deletes it. TForm2 binds a field to Label1, so formcheck
# refuses the file saved without it, and says why; undone and saved, it passes again.
keys Escape Tab Tab Delete ctrl+s
label_gone() { ! grep -q "object Label1" "$description"; }
if wait_until 5 label_gone; then
    pass "Escape, Tab, Tab and Delete delete Label1"
    if ! "$formcheck" TForm2 "$description" 2>"$work/formcheck.err" &&
        grep -qF "published field 'Label1' of TForm2 has no component" "$work/formcheck.err"; then
        pass "formcheck refuses the form without Label1: $(cat "$work/formcheck.err")"
    else
        fail "formcheck said of the form without Label1: $(cat "$work/formcheck.err")"
    fi
else
    fail "Label1 is still in the saved file"
fi
keys ctrl+z ctrl+s
if wait_until 5 cmp -s "$artifacts/Unit2.edited.form" "$description"; then
    pass "the deletion undone and saved gives back the file as it was before it"
else
    fail "after undoing the deletion the file differs: $(diff "$artifacts/Unit2.edited.form" "$description" | paste -sd ';' -)"
fi

# Without the mouse: F6 goes to the panel, Alt+P to its palette, whose first class (TButton)
# Enter places at the form's top left, and Ctrl+S saves; F6 goes back to the form.
active_is() { [[ "$(xdotool getactivewindow getwindowname 2>/dev/null)" == "$1" ]]; }
keys F6
wait_until 5 active_is "$panel_title" && pass "F6 in the form goes to the panel" ||
    fail "after F6 in the form the active window is '$(xdotool getactivewindow getwindowname)'"
keys alt+p Home Return
sleep 0.3
keys ctrl+s
placed() { grep -q "object Button2: TButton" "$description"; }
if wait_until 5 placed; then
    pass "Alt+P, Enter and Ctrl+S place a Button2 and save it, without the mouse"
    grep -A2 "object Button2: TButton" "$description" | grep -q "Left = 8" &&
        pass "the keyboard's Button2 is at the top left, 8,8" ||
        fail "Button2 is not at 8,8: $(grep -A3 "object Button2" "$description" | paste -sd ';' -)"
else
    fail "no Button2 saved after F6, Alt+P, Enter, Ctrl+S"
fi
timeout 5 xdotool windowactivate --sync "$(window_named "$panel_title")" || true
keys F6
wait_until 5 active_is Form2 && pass "F6 in the panel goes to the form" ||
    fail "after F6 in the panel the active window is '$(xdotool getactivewindow getwindowname)'"
keys ctrl+z ctrl+s
wait_until 5 cmp -s "$artifacts/Unit2.edited.form" "$description" &&
    pass "Button2 undone in the form and saved gives the file back" ||
    fail "after undoing Button2 the file differs: $(diff "$artifacts/Unit2.edited.form" "$description" | paste -sd ';' -)"

# Saved by another program while nothing is unsaved here: read in at once.
sed "s/Caption = 'Form2'/Caption = 'Outside'/" "$description" >"$work/saving"
mv "$work/saving" "$description"
if wait_until 5 shows Outside; then
    pass "a change saved by another program is read in: the form is titled Outside"
else
    fail "the form did not follow the file's change to Outside"
fi
form_window=$(window_named Outside)
# With unsaved changes it asks first; No keeps the form as edited here.
timeout 5 xdotool windowactivate --sync "$form_window" || true
keys Left
sed "s/Caption = 'Outside'/Caption = 'Again'/" "$description" >"$work/saving"
mv "$work/saving" "$description"
if wait_until 5 shows formview; then
    pass "a change on disk with unsaved changes here asks whether to read it"
    keys Escape
    holds_for 1 shows Outside && pass "No keeps the form as edited here" ||
        fail "the form changed after No"
else
    fail "a change on disk with unsaved changes asked nothing"
fi

# Closing with unsaved changes asks; Escape answers Cancel, and formview stays.
timeout 5 xdotool windowactivate --sync "$form_window" || true
keys alt+F4
if wait_until 5 shows formview; then
    pass "closing with unsaved changes asks whether to save"
    keys Escape
    holds_for 1 kill -0 "$view_pid" && pass "Cancel keeps formview running" ||
        fail "formview ended after Cancel"
else
    fail "closing with unsaved changes asked nothing"
fi

# Saved, it closes without asking, and ends with 0.
timeout 5 xdotool windowactivate --sync "$form_window" || true
xdotool mousemove $((x + 368)) $((y + 124)) click 1
keys ctrl+s
sleep 0.3
timeout 5 xdotool windowactivate --sync "$form_window" || true
keys alt+F4
if wait_until 5 bash -c "! kill -0 $view_pid 2>/dev/null"; then
    status=0
    wait "$view_pid" || status=$?
    view_pid=""
    [[ $status -eq 0 ]] && pass "closing the saved form ends formview with 0" ||
        fail "closing ended formview with $status"
else
    fail "formview still runs after its saved form was closed"
fi
finished=1
