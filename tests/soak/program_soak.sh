#!/usr/bin/env bash
# The built program driven from outside for many open / click / close cycles of its secondary
# window, on an X server of its own (Xvfb, openbox framing the windows), the way a user
# drives it: a click on Form1's button, a click on Form2's button, a click on Form2's close
# button. Each click is aimed at a point of the window as it is then, after the window
# manager has placed it; the close button is clicked once a cycle, never again. Prints the
# program's resident memory (VmRSS) at the start, after the warm-up and at the end, and what
# is left of its windows.
#
#   program_soak.sh linux PROGRAM CYCLES [MAX_GROWTH_KIB]
#   program_soak.sh win32 PROGRAM.exe CYCLES PREFIX_DIR [MAX_GROWTH_KIB]
#
# win32 runs the Windows program under Wine in PREFIX_DIR (made with scripts/wine_prefix.sh
# if missing; never ~/.wine). With MAX_GROWTH_KIB it fails when the memory grew by more than
# that from the end of the warm-up (100 cycles) to 1,000 cycles after it. Exits non-zero if
# a cycle did not work (a window not where it was placed, a close click that did not close),
# a window was left, or the program did not end with status 0.
set -uo pipefail

usage() {
    echo "usage: $0 linux PROGRAM CYCLES [MAX_GROWTH_KIB] | win32 PROGRAM.exe CYCLES PREFIX_DIR [MAX_GROWTH_KIB]" >&2
    exit 2
}
[[ $# -ge 3 ]] || usage
target=$1
program=$(realpath -m -- "$2")
cycles=$3
prefix=""
if [[ $target == win32 ]]; then
    [[ $# -ge 4 ]] || usage
    prefix=$(realpath -m -- "$4")
    max_growth=${5:-}
elif [[ $target == linux ]]; then
    max_growth=${4:-}
else
    usage
fi
[[ "$cycles" =~ ^[0-9]+$ && $cycles -gt 0 ]] || usage
[[ -f "$program" ]] || { echo "$0: no program at $program" >&2; exit 1; }
readonly warm_up=100 measured=1000
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d /tmp/program_soak.XXXXXX)
xvfb_pid=""
openbox_pid=""
app_pid=""
cleanup() {
    [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null
    if [[ -n "$prefix" && -d "$prefix" ]]; then
        WINEPREFIX="$prefix" wineserver -k 2>/dev/null
    fi
    [[ -n "$openbox_pid" ]] && kill "$openbox_pid" 2>/dev/null
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

source "$here/../../scripts/private_display.sh"
start_xvfb "$work/xvfb.log" || { echo "FAIL: Xvfb did not start" >&2; exit 1; }
unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_STYLE_OVERRIDE QT_SCALE_FACTOR QT_QPA_PLATFORMTHEME
export LANG=C.UTF-8 XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
start_openbox "$work/openbox.log"

if [[ $target == win32 ]]; then
    if [[ ! -d "$prefix" ]]; then
        bash "$here/../../scripts/wine_prefix.sh" "$prefix" >"$work/prefix.log" 2>&1 ||
            { echo "FAIL: making the Wine prefix failed" >&2; cat "$work/prefix.log" >&2; exit 1; }
    fi
    WINEPREFIX="$prefix" WINEDEBUG=-all wine "$program" </dev/null >"$work/program.log" 2>&1 &
else
    "$program" </dev/null >"$work/program.log" 2>&1 &
fi
app_pid=$!

windows_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null; }
# Waits up to $2 s for exactly one visible window named $1, prints its id.
wait_window() {
    local ids
    for _ in $(seq $(($2 * 50))); do
        ids=$(windows_named "$1")
        if [[ $(printf '%s' "$ids" | grep -c .) -eq 1 ]]; then
            echo "$ids"
            return 0
        fi
        sleep 0.02
    done
    return 1
}
wait_gone() {
    for _ in $(seq $(($2 * 50))); do
        [[ -z "$(windows_named "$1")" ]] && return 0
        sleep 0.02
    done
    return 1
}

# Every click is aimed from the window's geometry as it is just before the click, once the
# window manager has done placing the window; a window found elsewhere than where it was
# placed fails the run, as any click after a move could land on a caption and start another.
#   Linux: the X window is the client area, openbox draws the frame (and its close button)
#     around it, its sides in _NET_FRAME_EXTENTS.
#   Wine: the prefix has Wine draw the frame itself, so the X window is the whole window: a
#     4-pixel sizing frame, a 19-pixel caption, the close box at the caption's right end.
readonly wine_frame=4 wine_caption=19

geometry() {  # ID: "X Y WIDTH HEIGHT" of the X window on the screen
    xwininfo -id "$1" 2>/dev/null | awk '
        /Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
        /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x, y, w, h }'
}
frame_extents() {  # ID: "LEFT RIGHT TOP BOTTOM" of openbox's frame, empty before it frames
    xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //; s/,//gp'
}
# Whether the window manager has taken window $1 in: it sets WM_STATE when it does, after
# which it frames and places the window.
managed() { xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state: Normal'; }
# Where the descriptions put each form's outer rectangle (forms/Unit1.form, Unit2.form).
declare -A place=([Form1]="280 436" [Form2]="478 146")
misplaced=0 first_misplaced=""
# Waits up to 5 s until window $2 named $1 is managed (on Linux framed too) and keeps one
# geometry: over 5 readings 40 ms apart with its outer rectangle where its description puts
# it, over 25 (1 s) elsewhere, as the program may still move it there once it knows the
# frame. The window manager and the program have then finished placing it. Prints the
# geometry; counts a window that settled elsewhere.
settled_geometry() {  # NAME ID
    local now previous="" same=0 at_place=0 x y w h l=0 r=0 t=0 b=0
    for _ in $(seq 125); do
        now=""
        if managed "$2"; then
            read -r x y w h <<<"$(geometry "$2")"
            [[ $target == linux ]] && read -r l r t b <<<"$(frame_extents "$2")"
            [[ -n "$t" ]] && now="$x $y $w $h"
            [[ "$((x - l)) $((y - t))" == "${place[$1]}" ]] && at_place=1 || at_place=0
        fi
        if [[ -n $now && $now == "$previous" ]]; then
            same=$((same + 1))
        else
            same=0
        fi
        previous=$now
        if ((same >= (at_place ? 4 : 24))); then
            echo "$now"
            return 0
        fi
        sleep 0.04
    done
    return 1
}
# Says how many windows came up elsewhere than their place; a fault of the program's, not of
# how it is driven, so not one that fails the soak.
report_misplaced() {
    ((misplaced == 0)) && return
    echo "NOTE: $misplaced window(s) came to rest elsewhere than their description's place," \
        "the first $first_misplaced" >&2
}

# Where each window settled, by id.
declare -A settled=()
# Fails, saying so, unless window $2 named $1 is where it settled; a window not seen before
# is first given time to settle.
check_placed() {  # NAME ID
    local now
    if [[ -z "${settled[$2]:-}" ]]; then
        settled[$2]=$(settled_geometry "$1" "$2") || {
            echo "FAIL: cycle $i: $1 did not come to rest within 5 s (now at $(geometry "$2")," \
                "frame $(frame_extents "$2"))" >&2
            unset "settled[$2]"
            return 1
        }
        local x y w h l=0 r=0 t=0 b=0
        read -r x y w h <<<"${settled[$2]}"
        [[ $target == linux ]] && read -r l r t b <<<"$(frame_extents "$2")"
        if [[ "$((x - l)) $((y - t))" != "${place[$1]}" ]]; then
            misplaced=$((misplaced + 1))
            [[ -n $first_misplaced ]] ||
                first_misplaced="$1 in cycle $i, outer rectangle at $((x - l)),$((y - t)), not ${place[$1]/ /,}"
        fi
    fi
    window_at=$(geometry "$2")
    [[ $window_at == "${settled[$2]}" ]] && return 0
    echo "FAIL: cycle $i: $1 is at $window_at, not where it was placed (${settled[$2]}):" \
        "the window was moved, so no click is made on it" >&2
    return 1
}

window_at=""   # the geometry check_placed last found
clicked_at=""  # the screen point click_close_button last clicked
click_client() {  # NAME ID X Y: a click on client point X,Y
    check_placed "$1" "$2" || return 1
    local x y w h
    read -r x y w h <<<"$window_at"
    if [[ $target == win32 ]]; then
        x=$((x + wine_frame))
        y=$((y + wine_frame + wine_caption))
    fi
    xdotool mousemove $((x + $3)) $((y + $4)) click 1
}
click_close_button() {  # NAME ID: a click in the middle of the frame's close button
    check_placed "$1" "$2" || return 1
    local x y w h l r t b
    read -r x y w h <<<"$window_at"
    if [[ $target == win32 ]]; then
        x=$((x + w - wine_frame - 10))
        y=$((y + wine_frame + wine_caption / 2))
    else
        read -r l r t b <<<"$(frame_extents "$2")"
        x=$((x + w + r - 11))
        y=$((y - t / 2))
    fi
    clicked_at="$x,$y"
    xdotool mousemove "$x" "$y" click 1
}

# The process that owns the windows: under Wine not the launcher but the program's own.
resident_kib() {
    awk '/^VmRSS:/ { print $2 }' "/proc/$program_pid/status" 2>/dev/null
}
program_windows() { xdotool search --pid "$program_pid" '' 2>/dev/null | grep -c .; }

form1=$(wait_window Form1 60) || { echo "FAIL: Form1 did not appear" >&2; exit 1; }
program_pid=$(xdotool getwindowpid "$form1" 2>/dev/null || echo "$app_pid")
sleep 1
first=$(resident_kib)
windows_first=$(program_windows)
after_warm_up=$first
after_measured=$first
failed=0
done_cycles=0
i=0
check_placed Form1 "$form1" || failed=1
for ((i = 1; i <= cycles && !failed; i++)); do
    click_client Form1 "$form1" 164 60 || { failed=1; break; }  # Button1, 112,40 105x41
    if ! form2=$(wait_window Form2 10); then
        echo "FAIL: cycle $i: Form1's button did not open Form2" >&2
        failed=1
        break
    fi
    click_client Form2 "$form2" 368 124 || { failed=1; break; }  # Button1, 336,112 65x25
    # One click on the close button, never another: a click that does not close the window
    # is a fault of the program's or of this driver's, and a second one would hide it.
    click_close_button Form2 "$form2" || { failed=1; break; }
    if ! wait_gone Form2 10; then
        if [[ "$(geometry "$form2")" != "${settled[$form2]}" ]]; then
            echo "FAIL: cycle $i: Form2 moved from ${settled[$form2]} to $(geometry "$form2")" \
                "on the click on its close button at $clicked_at" >&2
        else
            echo "FAIL: cycle $i: the click on Form2's close button at $clicked_at did not close it" >&2
        fi
        failed=1
        break
    fi
    unset "settled[$form2]"
    done_cycles=$i
    ((i == warm_up)) && after_warm_up=$(resident_kib)
    ((i == warm_up + measured)) && after_measured=$(resident_kib)
    if ((i % 100 == 0 || i == cycles)); then
        echo "cycle $i: resident $(resident_kib) KiB"
    fi
done
sleep 0.5
last=$(resident_kib)
windows_last=$(program_windows)
echo "$target: $done_cycles cycles done: resident $first KiB at the start, $after_warm_up after $warm_up, $last at the end"
echo "$target: windows named Form2 at the end: $(windows_named Form2 | grep -c .); X windows of the program: $windows_first at the start, $windows_last at the end"
report_misplaced
if [[ $windows_first != "$windows_last" ]]; then
    echo "FAIL: the program has $windows_last X windows, $windows_first before the cycles" >&2
    failed=1
fi
if ((failed == 0 && cycles >= warm_up + measured)); then
    growth=$((after_measured - after_warm_up))
    echo "$target: growth over cycles $((warm_up + 1))-$((warm_up + measured)): $growth KiB"
    if [[ -n "$max_growth" ]] && ((growth > max_growth)); then
        echo "FAIL: resident memory grew by $growth KiB, more than $max_growth KiB" >&2
        failed=1
    fi
fi

# Closing the main window ends the program with status 0 (not tried past an open Form2).
status=""
[[ -z "$(windows_named Form2)" ]] && click_close_button Form1 "$form1" || failed=1
for _ in $(seq 300); do
    if ! kill -0 "$app_pid" 2>/dev/null; then
        wait "$app_pid"
        status=$?
        app_pid=""
        break
    fi
    sleep 0.05
done
if [[ "$status" != 0 ]]; then
    echo "FAIL: closing Form1 left the program ${status:+with status $status}${status:-running}" >&2
    failed=1
fi
exit $failed
