# What the test scripts share (tests/e2e/, tests/packaging/, scripts/). Source this file;
# it defines the functions below and sets project_root to the checkout's top folder.
#
# Checks. A script prints one line a check and ends with finish.
#   pass TEXT, fail TEXT   print "PASS: TEXT" or "FAIL: TEXT" and count it in passed or failed
#   note TEXT              prints TEXT indented, for the reader; counts nothing
#   expect_equal WHAT ACTUAL EXPECTED   passes WHAT if ACTUAL is EXPECTED, else fails saying both
#   passes_checks WHAT LOG COMMAND...   runs another check script, its output in LOG; passes
#                          WHAT if it succeeds, else repeats its FAIL lines and fails WHAT
#   finish                 prints "N passed, M failed" and exits: 0 if something passed and
#                          nothing failed, 1 otherwise
#   usage TEXT             prints "usage: SCRIPT TEXT" on standard error and exits 2
#   require_tools HINT TOOL...   fails and returns 1 unless every TOOL is on the PATH; HINT
#                          says how to install them
#
# Waiting.
#   wait_until SECONDS COMMAND...   runs COMMAND every 50 ms until it succeeds; status 1 if
#                          SECONDS pass first
#   holds_for SECONDS COMMAND...    whether COMMAND keeps succeeding for SECONDS: how "nothing
#                          happens" is seen
#
# The program under test, which the script starts in the background with its process id in
# program_pid.
#   program_ended          the program was started and has ended
#   wait_program_exit SECONDS   waits for it to end, sets program_status to its exit status
#                          and empties program_pid; status 1 if it still runs after SECONDS.
#                          Not in a subshell: only the shell that started it can reap it.
#   stop_process PID       asks PID to end, kills it if it lingers, reaps it
#
# Windows on the X display (DISPLAY).
#   windows_named NAME     the ids of the shown windows titled exactly NAME, one a line
#   window_count NAME      how many there are
#   wait_window NAME SECONDS [framed]   waits for exactly one (framed by the window manager,
#                          if asked) and prints its id; status 1 if there is none in time or
#                          the program ends first
#   wait_gone NAME SECONDS     waits until none is shown; status 1 if one still is
#   window_geometry ID     "LEFT TOP WIDTH HEIGHT" of the X window on the screen
#   frame_extents ID       "LEFT RIGHT TOP BOTTOM" of the window manager's frame, or nothing
#   press ID KEYS          KEYS typed into the window, made the active one first
#   expect_program_icon WHAT ID   passes if window ID (WHAT) shows the program's icon,
#                          app/big5_caption_demo.ico, as its 32 x 32 image
#
# The screen.
#   grab_screen FILE       the whole screen into FILE
#   crop IMAGE LEFT TOP WIDTH HEIGHT OUT
#   differing_pixels A B   how many pixels differ between two images; -1 if they cannot be
#                          compared
#   colour_count IMAGE     how many colours the image has: 1 is a window not drawn yet
#
# The forms' layout.
#   form_rect NAME ARRAY   sets ARRAY to (LEFT TOP WIDTH HEIGHT) of a form ("Form1") or a
#                          control ("Form2.Label1") as forms/*.form lay it out, or of the
#                          area the tests look for the label's text in ("label-area"), as
#                          tests/e2e/form_layout.py gives them; fails and returns 1 if it
#                          gives none
#
# Wine.
#   own_prefix_or_exit PREFIX   exits 2 unless PREFIX may be made afresh and removed: never
#                          /, the home folder or ~/.wine
#   remove_prefix PREFIX   ends the prefix's Wine server and what runs in it, then removes it
#   wine_client_point ID X Y    "X Y" on the screen of client point X,Y of a Wine window

project_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# --- checks ------------------------------------------------------------------------------

passed=0
failed=0

pass() {
    printf 'PASS: %s\n' "$*"
    passed=$((passed + 1))
}

fail() {
    printf 'FAIL: %s\n' "$*"
    failed=$((failed + 1))
}

note() { printf '      %s\n' "$*"; }

expect_equal() {  # WHAT ACTUAL EXPECTED
    if [[ "$2" == "$3" ]]; then
        pass "$1 ($2)"
    else
        fail "$1: expected '$3', got '$2'"
    fi
}

passes_checks() {  # WHAT LOG COMMAND...
    local what=$1 log=$2
    shift 2
    if "$@" >"$log" 2>&1; then
        pass "$what (see $(basename "$log"))"
    else
        grep '^FAIL' "$log"
        fail "$what (see $log)"
    fi
}

finish() {
    echo "$passed passed, $failed failed"
    if ((failed == 0 && passed > 0)); then
        exit 0
    fi
    exit 1
}

usage() {
    echo "usage: $0 $*" >&2
    exit 2
}

require_tools() {  # HINT TOOL...
    local hint=$1 tool missing=()
    shift
    for tool in "$@"; do
        command -v "$tool" >/dev/null || missing+=("$tool")
    done
    if ((${#missing[@]} > 0)); then
        fail "not installed: ${missing[*]} ($hint)"
        return 1
    fi
}

# --- waiting -----------------------------------------------------------------------------

now_us() { echo "${EPOCHREALTIME/./}"; }

wait_until() {  # SECONDS COMMAND...
    local deadline=$(($(now_us) + $1 * 1000000))
    shift
    until "$@"; do
        (($(now_us) < deadline)) || return 1
        sleep 0.05
    done
}

holds_for() {  # SECONDS COMMAND...
    local deadline=$(($(now_us) + $1 * 1000000))
    shift
    while (($(now_us) < deadline)); do
        "$@" || return 1
        sleep 0.05
    done
    "$@"
}

# --- the program under test --------------------------------------------------------------

program_pid=""
program_status=""

program_ended() { [[ -n "$program_pid" ]] && ! kill -0 "$program_pid" 2>/dev/null; }

wait_program_exit() {  # SECONDS
    program_status=""
    wait_until "$1" program_ended || return 1
    program_status=0
    wait "$program_pid" || program_status=$?
    program_pid=""
}

stop_process() {  # PID
    local pid=$1 i
    [[ -n "$pid" ]] || return 0
    kill "$pid" 2>/dev/null || return 0
    for ((i = 0; i < 40; i++)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

# --- windows -----------------------------------------------------------------------------

windows_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true; }

window_count() { windows_named "$1" | grep -c . || true; }

one_window_shown() {  # NAME FRAMED: or the program ended, which wait_window then tells
    program_ended && return 0
    local ids
    ids=$(windows_named "$1")
    [[ $(grep -c . <<<"$ids") -eq 1 ]] || return 1
    [[ "$2" != framed || -n "$(frame_extents "$ids")" ]]
}

wait_window() {  # NAME SECONDS [framed]
    wait_until "$2" one_window_shown "$1" "${3:-}" || return 1
    program_ended && return 1
    windows_named "$1"
}

none_shown() { [[ -z "$(windows_named "$1")" ]]; }

wait_gone() { wait_until "$2" none_shown "$1"; }  # NAME SECONDS

window_geometry() {  # ID
    xwininfo -id "$1" 2>/dev/null | awk '
        /Absolute upper-left X:/ { x = $NF }
        /Absolute upper-left Y:/ { y = $NF }
        /^ *Width:/ { w = $NF }
        /^ *Height:/ { h = $NF }
        END { if (w != "") print x, y, w, h }'
}

frame_extents() {  # ID
    xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null |
        sed -n 's/^_NET_FRAME_EXTENTS(CARDINAL) = \([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\)$/\1 \2 \3 \4/p'
}

# Whether window $1 is the active one, asking the window manager to make it so if not.
activate() {  # ID
    [[ "$(xdotool getactivewindow 2>/dev/null)" == "$1" ]] && return 0
    timeout 5 xdotool windowactivate --sync "$1" 2>/dev/null
    [[ "$(xdotool getactivewindow 2>/dev/null)" == "$1" ]]
}

# Keys go to the active window, and the window manager's bindings (Alt+F4) act on the window
# it has made active: they are sent once window $1 is active, which on a busy machine can
# take more than one request.
press() {  # ID KEYS
    wait_until 15 activate "$1" || true
    timeout 5 xdotool key --clearmodifiers "$2"
}

expect_program_icon() {  # WHAT ID
    local problem
    if problem=$(xprop -id "$2" -notype 32c _NET_WM_ICON 2>&1 |
        python3 "$project_root/tests/e2e/window_icon_matches.py" \
            "$project_root/app/big5_caption_demo.ico"); then
        pass "$1 shows the program's icon"
    else
        fail "$1's icon is not the program's: $problem"
    fi
}

# --- the screen --------------------------------------------------------------------------

grab_screen() { import -window root "$1" 2>/dev/null; }

crop() {  # IMAGE LEFT TOP WIDTH HEIGHT OUT
    convert "$1" -crop "$4x$5+$2+$3" +repage "$6"
}

differing_pixels() {  # A B
    compare -metric AE "$1" "$2" null: 2>&1 |
        awk 'NR == 1 && $1 ~ /^[0-9.e+]+$/ { print int($1); next }
             NR == 1 { print -1 }'
}

colour_count() { convert "$1" -format '%k' info: 2>/dev/null; }

# --- the forms' layout -------------------------------------------------------------------

form_rect() {  # NAME ARRAY
    local rect
    if ! rect=$(python3 "$project_root/tests/e2e/form_layout.py" "$1"); then
        fail "forms/*.form give no layout of $1"
        return 1
    fi
    read -r -a "$2" <<<"$rect"
}

# --- Wine --------------------------------------------------------------------------------

own_prefix_or_exit() {  # PREFIX
    local home
    home=$(realpath -m "${HOME:-/}")
    if [[ "$1" == / || "$1" == "$home" || "$1" == "$(realpath -m "$home/.wine")" ]]; then
        echo "$0: PREFIX_DIR $1 would be removed; give a folder of its own" >&2
        exit 2
    fi
}

remove_prefix() {  # PREFIX
    [[ -d "$1" ]] || return 0
    WINEPREFIX="$1" wineserver -k 2>/dev/null || true
    rm -rf "$1"
}

# Wine draws the frame itself (scripts/wine_prefix.sh sets Decorated=N), so a Wine window's X
# window is the whole outer window; with Wine's default metrics the client area lies inside a
# 4-pixel sizing frame, below a 19-pixel caption.
wine_frame=4
wine_caption=19

wine_client_point() {  # ID X Y
    local left top
    read -r left top _ <<<"$(window_geometry "$1")"
    echo "$((left + wine_frame + $2)) $((top + wine_frame + wine_caption + $3))"
}
