#!/usr/bin/env bash
# formview on a real X display (a private Xvfb). First, with no window manager, its pictures
# against the program's own windows: the same client area, pixel for pixel. Then, with
# openbox, the window a description makes, clicked through, then followed through saves of
# its file as editors and users make them: written in place, renamed over, broken, put
# right, deleted and restored, a FIFO put in its place, its folder renamed and made again,
# the system's event queue overflowing, the file made a link and the link pointed
# elsewhere; closing the window ends formview with 0.
# Usage: formview_e2e.sh FORMVIEW PROGRAM FORMS_DIR ARTIFACTS_DIR
# Prints PASS:/FAIL: lines and "N passed, M failed"; exits non-zero if anything failed.
set -euo pipefail

here=$(dirname "$(realpath "$0")")
source "$here/../../scripts/test_helpers.sh"
source "$here/../../scripts/private_display.sh"

[[ $# -eq 4 ]] || usage "FORMVIEW PROGRAM FORMS_DIR ARTIFACTS_DIR"
formview=$(realpath -- "$1")
program=$(realpath -- "$2")
forms=$(realpath -- "$3")
artifacts=$4

work=$(mktemp -d /tmp/formview_e2e.XXXXXX)
xvfb_pid=""
openbox_pid=""
view_pid=""
finished=0

on_exit() {
    local status=$?
    set +e
    kill -CONT "$view_pid" 2>/dev/null
    stop_process "$view_pid"
    stop_process "$program_pid"
    stop_process "$openbox_pid"
    stop_process "$xvfb_pid"
    [[ -f "$work/out" ]] && cp "$work/out" "$artifacts/formview.stdout.txt"
    [[ -f "$work/err" ]] && cp "$work/err" "$artifacts/formview.stderr.txt"
    rm -rf "$work"
    [[ $finished -eq 1 ]] || fail "the test stopped early (status $status)"
    echo "$passed passed, $failed failed"
    # Said outright: a trap's last status does not become the script's.
    [[ $failed -eq 0 ]] || exit 1
}
trap on_exit EXIT

require_tools "bash scripts/setup.sh gui" Xvfb openbox xdotool xwininfo xprop import convert \
    compare identify python3 || exit 1
mkdir -p "$artifacts"
rm -f "$artifacts"/{program,picture}-Form[12].png

start_xvfb "$artifacts/xvfb.log" || { fail "Xvfb did not start (see xvfb.log)"; exit 1; }
isolate_from_session "$work"

# --- The pictures are the program's windows ----------------------------------------------

# The client area of window ID as the screen shows it, once it looks the same twice in a row
# and is drawn (more than one colour), in OUT.
grab_client() {  # ID OUT
    local x y w h i
    read -r x y w h <<<"$(window_geometry "$1")"
    [[ -n "$w" ]] || return 1
    for ((i = 0; i < 50; i++)); do
        grab_screen "$work/screen.png"
        crop "$work/screen.png" "$x" "$y" "$w" "$h" "$work/client.png"
        if [[ -f "$2" && $(differing_pixels "$2" "$work/client.png") == 0 &&
            $(colour_count "$2") -gt 1 ]]; then
            return 0
        fi
        mv "$work/client.png" "$2"
        sleep 0.05
    done
    return 1
}

# IMAGE with the rectangle LEFT TOP WIDTH HEIGHT grown by 3 pixels painted over, in OUT.
without_rect() {  # IMAGE LEFT TOP WIDTH HEIGHT OUT
    convert "$1" -fill black \
        -draw "rectangle $(($2 - 3)),$(($3 - 3)) $(($2 + $4 + 2)),$(($3 + $5 + 2))" "$6"
}

# The program's window NAME against formview's picture of UNIT: the same size, and the same
# pixels but, at most, the focus frame around FOCUSED, the control that has the focus.
expect_picture_is_window() {  # NAME UNIT FOCUSED
    local id shown="$artifacts/program-$1.png" picture="$artifacts/picture-$1.png" focused
    rm -f "$shown"
    if ! id=$(wait_window "$1" 10) || ! grab_client "$id" "$shown"; then
        fail "$1: the program's window did not come up drawn"
        return
    fi
    if ! "$formview" --screenshot "$picture" "$forms/$2.form" 2>"$work/screenshot.err"; then
        fail "$1: formview --screenshot failed: $(cat "$work/screenshot.err")"
        return
    fi
    expect_equal "$1: the picture is the size of the window's client area" \
        "$(identify -format '%wx%h' "$picture")" "$(identify -format '%wx%h' "$shown")"
    local differing
    differing=$(differing_pixels "$shown" "$picture")
    if [[ $differing == 0 ]]; then
        pass "$1: the picture is the window, pixel for pixel"
        return
    fi
    form_rect "$1.$3" focused || return
    without_rect "$shown" "${focused[@]}" "$work/shown-unfocused.png"
    without_rect "$picture" "${focused[@]}" "$work/picture-unfocused.png"
    if [[ $(differing_pixels "$work/shown-unfocused.png" "$work/picture-unfocused.png") == 0 ]]
    then
        pass "$1: the picture is the window, pixel for pixel but $3's focus frame ($differing)"
    else
        fail "$1: $differing pixels of the picture differ from the window (see $picture)"
    fi
}

program_pid=""
"$program" >"$work/program.out" 2>&1 &
program_pid=$!
expect_picture_is_window Form1 Unit1 Button1
# Form1's Button1 shows Form2; the pointer is left outside Form2.
form_rect Form1 form1 && form_rect Form1.Button1 button || exit 1
xdotool mousemove $((form1[0] + button[0] + button[2] / 2)) \
    $((form1[1] + button[1] + button[3] / 2)) click 1
expect_picture_is_window Form2 Unit2 Button1
stop_process "$program_pid"
program_pid=""

# --- The preview follows its file ----------------------------------------------------------

start_openbox "$artifacts/openbox.log" || { fail "openbox did not start (see openbox.log)"; exit 1; }

window_named() { windows_named "$1" | head -n 1; }
shows() { [[ -n $(window_named "$1") ]]; }
client_place() {  # ID -> "left top"
    xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X:/ { x = $4 }
        /Absolute upper-left Y:/ { y = $4 } END { print x, y }'
}
said() { grep -qF -- "$2" "$work/$1"; }  # out|err TEXT
lines_of() { wc -l <"$work/$1"; }
# What standard error said since the last check of it.
seen=0
said_new() { tail -n +$((seen + 1)) "$work/err" | grep -qF -- "$1"; }
mark_seen() { seen=$(lines_of err); }
not_shown() { ! shows "$1"; }

mkdir "$work/forms"
description="$work/forms/Unit2.form"
original="$forms/Unit2.form"
cp "$original" "$description"
with_caption() { sed "s/Caption = 'Form2'/Caption = '$1'/" "$original"; }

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
click_button1() { xdotool mousemove $((x + 368)) $((y + 124)) click 1; }
clicks() { grep -c '^Button1Click(Button1)$' "$work/out" || true; }
clicked_more_than() { (($(clicks) > $1)); }
click_button1
if wait_until 5 clicked_more_than 0; then
    pass "clicking Button1 prints Button1Click(Button1)"
else
    fail "clicking Button1 printed '$(cat "$work/out")'"
fi

# Waits for the window a save gives, made again where the last one was.
expect_window() {  # WHAT CAPTION
    local start
    start=$(now_us)
    if wait_until 5 shows "$2"; then
        pass "$1: the window is made again ($(((($(now_us) - start)) / 1000)) ms), titled $2"
        local now
        now=$(client_place "$(window_named "$2")")
        [[ "$now" == "$place" ]] && pass "$1: at the same place ($now)" ||
            fail "$1: the window moved from $place to $now"
        wait_until 2 said_new "$description: reloaded" && pass "$1: says $description: reloaded" ||
            fail "$1: standard error lacks '$description: reloaded': $(cat "$work/err")"
    else
        fail "$1: no window titled $2"
    fi
    mark_seen
}
expect_kept() {  # WHAT CAPTION MESSAGE: the last good window stays and the message is said
    if wait_until 5 said_new "$3"; then
        pass "$1: says $3"
    else
        fail "$1: standard error lacks '$3': $(cat "$work/err")"
    fi
    holds_for 1 shows "$2" && pass "$1: the window titled $2 stays" ||
        fail "$1: the window titled $2 went"
    mark_seen
}
# Nothing is made again of a save that is not the file's.
expect_not_followed() {  # WHAT CAPTION_KEPT CAPTION_SAVED
    if holds_for 1 not_shown "$3" && shows "$2" && ! said_new "$description: reloaded"; then
        pass "$1: not followed, the window titled $2 stays"
    else
        fail "$1: followed: $(cat "$work/err")"
    fi
    mark_seen
}

with_caption "Written in place" >"$description"
expect_window "written in place" "Written in place"

with_caption "Renamed over" >"$description.saving"
mv "$description.saving" "$description"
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

# A FIFO in the file's place is refused at once: the window keeps taking input.
mkfifo "$work/fifo"
mv "$work/fifo" "$description"
expect_kept "a FIFO in its place" "Restored" \
    "$description: error: is not a regular file, not a form description"
before=$(clicks)
click_button1
wait_until 5 clicked_more_than "$before" &&
    pass "a FIFO in its place: the window still takes clicks" ||
    fail "a FIFO in its place: clicking Button1 printed nothing"
with_caption "After the FIFO" >"$description.saving"
mv "$description.saving" "$description"
expect_window "a file again after the FIFO" "After the FIFO"

# The folder renamed away, then made again with the file in it.
mv "$work/forms" "$work/forms.old"
expect_kept "its folder renamed" "After the FIFO" "$description: deleted; waiting for it to come back"
mkdir "$work/forms"
with_caption "Folder made again" >"$description"
expect_window "its folder made again" "Folder made again"
with_caption "In the old folder" >"$work/forms.old/Unit2.form"
expect_not_followed "a save in the renamed folder" "Folder made again" "In the old folder"

# The system's event queue overflows while formview is stopped (three events a file made
# here: made, written, closed), and the file is saved meanwhile.
queue=$(cat /proc/sys/fs/inotify/max_queued_events)
if ((queue <= 1000000)); then
    kill -STOP "$view_pid"
    (cd "$work/forms" && seq -f 'noise%.0f' 1 $((queue / 3 + 1000)) | xargs touch)
    with_caption "After the overflow" >"$description"
    kill -CONT "$view_pid"
    expect_window "saved while the event queue overflowed" "After the overflow"
    said err "$description: read again: the system dropped the events of changes in its folder (too many at once)" &&
        pass "after the overflow it says it read the file again" ||
        fail "after the overflow it does not say so: $(tail -n 3 "$work/err")"
else
    note "the system queues $queue events: no overflow tried"
fi

# The file made a link into another folder, its target saved, the link pointed elsewhere.
mkdir "$work/elsewhere"
with_caption "Linked" >"$work/elsewhere/first.form"
ln -sfn "$work/elsewhere/first.form" "$description"
expect_window "the file made a link" "Linked"
with_caption "Target saved" >"$work/elsewhere/first.form"
expect_window "the link's target saved" "Target saved"
with_caption "Pointed elsewhere" >"$work/elsewhere/second.form"
ln -sfn "$work/elsewhere/second.form" "$description"
expect_window "the link pointed elsewhere (ln -sfn)" "Pointed elsewhere"
with_caption "Old target" >"$work/elsewhere/first.form"
expect_not_followed "a save of the old target" "Pointed elsewhere" "Old target"
with_caption "New target saved" >"$work/elsewhere/second.form"
expect_window "the new target saved" "New target saved"

if kill -0 "$view_pid" 2>/dev/null; then
    pass "formview is still running after every save"
else
    fail "formview ended during the saves"
fi

# Alt+F4: openbox asks the window to close.
timeout 5 xdotool windowactivate --sync "$(window_named "New target saved")" || true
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
