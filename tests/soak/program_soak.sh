#!/usr/bin/env bash
# The built program driven from outside for many open / click / close cycles of its secondary
# window, on an X server of its own (Xvfb, openbox framing the windows), the way a user
# drives it: a click on Form1's button, a click on Form2's button, a click on Form2's close
# button. Prints the program's resident memory (VmRSS) at the start, after the warm-up and
# at the end, and what is left of its windows.
#
#   program_soak.sh linux PROGRAM CYCLES [MAX_GROWTH_KIB]
#   program_soak.sh win32 PROGRAM.exe CYCLES PREFIX_DIR [MAX_GROWTH_KIB]
#
# win32 runs the Windows program under Wine in PREFIX_DIR (made with scripts/wine_prefix.sh
# if missing; never ~/.wine). With MAX_GROWTH_KIB it fails when the memory grew by more than
# that from the end of the warm-up (100 cycles) to 1,000 cycles after it. Exits non-zero if
# a cycle did not work, a window was left, or the program did not end with status 0.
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

# Screen position of a client point of a window; on Linux the X window is the client area
# (openbox frames it), under Wine it is the whole window with Wine's 4-pixel frame and
# 19-pixel caption.
origin() {
    xwininfo -id "$1" | awk '/Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
                             /^ *Width:/ { w = $NF } END { print x, y, w }'
}
click_client() {  # ID X Y
    local x y w
    read -r x y w < <(origin "$1")
    if [[ $target == win32 ]]; then
        x=$((x + 4))
        y=$((y + 23))
    fi
    xdotool mousemove $((x + $2)) $((y + $3)) click 1
}
click_close_button() {  # ID
    local x y w l r t b
    read -r x y w < <(origin "$1")
    if [[ $target == win32 ]]; then
        xdotool mousemove $((x + w - 14)) $((y + 13)) click 1
        return
    fi
    read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    xdotool mousemove $((x + w + r - 11)) $((y - t / 2)) click 1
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
close_retries=0
for ((i = 1; i <= cycles; i++)); do
    click_client "$form1" 164 60  # Form1's Button1, 112,40 105x41
    if ! form2=$(wait_window Form2 10); then
        echo "FAIL: cycle $i: Form1's button did not open Form2" >&2
        failed=1
        break
    fi
    click_client "$form2" 368 124  # Form2's Button1, 336,112 65x25
    # The window manager may still be placing the window: a click that missed the close
    # button is made again.
    closed=0
    for _ in 1 2 3; do
        click_close_button "$form2"
        if wait_gone Form2 3; then
            closed=1
            break
        fi
        close_retries=$((close_retries + 1))
    done
    if ((!closed)); then
        echo "FAIL: cycle $i: Form2 did not close" >&2
        failed=1
        break
    fi
    ((i == warm_up)) && after_warm_up=$(resident_kib)
    ((i == warm_up + measured)) && after_measured=$(resident_kib)
    if ((i % 100 == 0 || i == cycles)); then
        echo "cycle $i: resident $(resident_kib) KiB"
    fi
done
sleep 0.5
last=$(resident_kib)
windows_last=$(program_windows)
echo "$target: $((i - 1)) cycles: resident $first KiB at the start, $after_warm_up after $warm_up, $last at the end"
echo "$target: windows named Form2 at the end: $(windows_named Form2 | grep -c .); X windows of the program: $windows_first at the start, $windows_last at the end"
if [[ $windows_first != "$windows_last" ]]; then
    echo "FAIL: the program has $windows_last X windows, $windows_first before the cycles" >&2
    failed=1
fi
echo "$target: close button clicks made again: $close_retries"
if ((failed == 0 && cycles >= warm_up + measured)); then
    growth=$((after_measured - after_warm_up))
    echo "$target: growth over cycles $((warm_up + 1))-$((warm_up + measured)): $growth KiB"
    if [[ -n "$max_growth" ]] && ((growth > max_growth)); then
        echo "FAIL: resident memory grew by $growth KiB, more than $max_growth KiB" >&2
        failed=1
    fi
fi

# Closing the main window ends the program with status 0.
click_close_button "$form1"
status=""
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
