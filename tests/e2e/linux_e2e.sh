#!/usr/bin/env bash
# End-to-end test of the program on a real X display: a private Xvfb with openbox framing the
# windows, driven through XTEST the way a user drives it, checked through what the X server
# and the screen show.
# Usage: linux_e2e.sh PROGRAM ARTIFACTS_DIR
# Prints PASS:/FAIL:/WARN: lines and "N passed, M failed"; exits non-zero if anything failed.
# Screenshots and the program's output are left in ARTIFACTS_DIR.
set -euo pipefail

here=$(dirname "$(realpath "$0")")
source "$here/../../scripts/test_helpers.sh"
source "$here/../../scripts/private_display.sh"

[[ $# -eq 2 ]] || usage "PROGRAM ARTIFACTS_DIR"
program=$(realpath -- "$1")
artifacts=$2

work=$(mktemp -d /tmp/linux_e2e.XXXXXX)
xvfb_pid=""
openbox_pid=""
reason=""
finished=0

on_exit() {
    local status=$?
    trap - ERR
    set +e
    stop_process "$program_pid"
    stop_process "$openbox_pid"
    stop_process "$xvfb_pid"
    rm -rf "$work"
    if [[ $finished -eq 0 ]]; then
        fail "the test stopped early (status $status)"
    fi
    finish
}
trap on_exit EXIT
trap 'exit 130' INT TERM
trap 'echo "error: line $LINENO: $BASH_COMMAND" >&2' ERR

require_tools "bash scripts/setup.sh gui" Xvfb openbox xdotool xwininfo xprop import convert \
    compare fc-match python3 || exit 1
[[ -x "$program" ]] || { fail "no program at $program"; exit 1; }

# What the program's forms say (forms/Unit1.form, forms/Unit2.form): LEFT TOP WIDTH HEIGHT,
# the controls' in their form's client area.
form_rect Form1 form1_rect && form_rect Form2 form2_rect && form_rect Form1.Button1 form1_button &&
    form_rect Form2.Button1 form2_button && form_rect Form2.Label1 label1_rect &&
    form_rect label-area label_area || exit 1
readonly label_left=${label1_rect[0]} label_top=${label1_rect[1]}
# Outer rectangles include the window manager's frame: WIDTHxHEIGHT+LEFT+TOP.
readonly form1_outer="${form1_rect[2]}x${form1_rect[3]}+${form1_rect[0]}+${form1_rect[1]}"
readonly form2_outer="${form2_rect[2]}x${form2_rect[3]}+${form2_rect[0]}+${form2_rect[1]}"
readonly label_font_pixels=11  # Font.Height = -11
readonly initial_caption='hi~~~~~~~~~~~~~~~~~~~~````'
readonly test_caption='標籤一測試'

warn() { printf 'WARN: %s\n' "$*"; }
mkdir -p "$artifacts"
rm -f "$artifacts"/form[12]*.png "$artifacts"/xvfb.log "$artifacts"/openbox.log \
    "$artifacts"/{program,program-with-arguments,repeated-opening,destroyed-from-outside,destroyed-from-outside-no-modal,no-display,no-display-with-arguments}.std{out,err}.txt

if ! start_xvfb "$artifacts/xvfb.log"; then
    fail "Xvfb did not start (see xvfb.log)"
    exit 1
fi
note "Xvfb on $DISPLAY"

# Nothing from the user's session may steer Qt or openbox. The language is fixed too: it picks
# the fonts (in zh_TW, Latin text is drawn in the CJK face), and the text checks measure the
# text in the face the language picks.
unset WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE QT_STYLE_OVERRIDE QT_SCALE_FACTOR \
    QT_SCREEN_SCALE_FACTORS QT_ENABLE_HIGHDPI_SCALING QT_FONT_DPI QT_QPA_PLATFORMTHEME \
    LC_ALL LANGUAGE
export LANG=C.UTF-8
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
# For a sanitizer build: what the system libraries keep until the process ends is not a leak of
# the program's, and would make its exit status 1.
LSAN_OPTIONS="suppressions=$here/lsan_suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export LSAN_OPTIONS
mkdir -p "$XDG_CONFIG_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"

if ! start_openbox "$artifacts/openbox.log"; then
    fail "openbox did not start (see openbox.log)"
    exit 1
fi


# Windows that exist, shown or not: a Form2 closed must be destroyed, not only hidden.
existing_count() { xdotool search --name "^$1\$" 2>/dev/null | grep -c . || true; }
has_count() { [[ $(existing_count "$1") -eq $2 ]]; }

is_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# openbox frames the program's windows: each one's X window is its client area.
client_geometry() { window_geometry "$1"; }  # ID -> "LEFT TOP WIDTH HEIGHT"

# The rectangle the user sees, frame included: the client area grown by the frame extents.
outer_geometry() {  # ID -> WIDTHxHEIGHT+LEFT+TOP
    local x y w h l r t b client extents
    client=$(client_geometry "$1")
    extents=$(frame_extents "$1")
    [[ -n "$client" && -n "$extents" ]] || return 0
    read -r x y w h <<<"$client"
    read -r l r t b <<<"$extents"
    echo "$((w + l + r))x$((h + t + b))+$((x - l))+$((y - t))"
}
outer_is() { [[ $(outer_geometry "$1") == "$2" ]]; }

title_of() {  # ID -> "_NET_WM_NAME / WM_NAME"
    local net wm
    net=$(xprop -id "$1" _NET_WM_NAME 2>/dev/null | sed -n 's/^[^=]*= "\(.*\)"$/\1/p')
    wm=$(xprop -id "$1" WM_NAME 2>/dev/null | sed -n 's/^[^=]*= "\(.*\)"$/\1/p')
    echo "$net / $wm"
}

same_image() { [[ $(differing_pixels "$1" "$2") == 0 ]]; }

# What the window manager is told a window is, as xprop prints it after the property's name.
window_property() { xprop -id "$1" "$2" 2>/dev/null | sed -n 's/^[^=:]*[=:] *//p'; }  # ID NAME
active_window() { xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*window id # //p'; }
is_active() { [[ $(active_window) == $(printf '0x%x' "$1") ]]; }  # ID

# Bounding box of what differs from the background (the corner pixel): "WIDTH HEIGHT LEFT TOP".
ink_box() {
    convert "$1" -fuzz 25% -format '%@' info: 2>/dev/null |
        sed -n 's/^\([0-9]*\)x\([0-9]*\)+\([0-9]*\)+\([0-9]*\)$/\1 \2 \3 \4/p'
}

# The ink box TEXT has when drawn in FONT_PATTERN's face at the label's pixel size, on its own.
reference_ink_size() {  # TEXT FONT_PATTERN -> "WIDTH HEIGHT"
    local font
    font=$(fc-match -f '%{file}' "$2")
    convert -background white -fill black -font "$font" -density 72 \
        -pointsize "$label_font_pixels" "label:$1" -fuzz 25% -format '%@' info: 2>/dev/null |
        sed -n 's/^\([0-9]*\)x\([0-9]*\)+.*/\1 \2/p'
}

# Grabs the screen until the region (client coordinates of window ID) looks the same twice in
# a row, so a half-finished repaint is never taken. Leaves the screen in FULL, the region in
# OUT.
grab_settled() {  # ID LEFT TOP WIDTH HEIGHT FULL OUT
    local id=$1 left=$2 top=$3 width=$4 height=$5 full=$6 out=$7 x y w h i
    read -r x y w h <<<"$(client_geometry "$id")"
    grab_screen "$full"
    crop "$full" $((x + left)) $((y + top)) "$width" "$height" "$out"
    for ((i = 0; i < 50; i++)); do
        grab_screen "$work/settle.png"
        crop "$work/settle.png" $((x + left)) $((y + top)) "$width" "$height" "$work/settle-crop.png"
        if same_image "$out" "$work/settle-crop.png"; then
            return 0
        fi
        mv "$work/settle.png" "$full"
        mv "$work/settle-crop.png" "$out"
    done
    return 1
}

# The window has been drawn: more than one colour in its client area.
client_painted() {
    local x y w h
    read -r x y w h <<<"$(client_geometry "$1")"
    [[ -n "$w" ]] || return 1
    grab_screen "$work/painted.png"
    crop "$work/painted.png" "$x" "$y" "$w" "$h" "$work/painted-crop.png"
    [[ $(colour_count "$work/painted-crop.png") -gt 1 ]]
}

# Grabs the label area of Form2 ID into OUT (and the screen into FULL).
grab_label() {  # ID FULL OUT
    grab_settled "$1" "${label_area[@]}" "$2" "$3"
}

# The label area of Form2 ID as the screen shows it now, in OUT; status 1 if ID is gone.
grab_label_now() {  # ID OUT
    local x y w h
    read -r x y w h <<<"$(client_geometry "$1")"
    [[ -n "$w" ]] || return 1
    grab_screen "$work/poll.png"
    crop "$work/poll.png" $((x + label_area[0])) $((y + label_area[1])) \
        "${label_area[2]}" "${label_area[3]}" "$2"
}
label_differs_from() {  # ID IMAGE
    grab_label_now "$1" "$work/poll-crop.png" && ! same_image "$2" "$work/poll-crop.png"
}
label_same_as() {  # ID IMAGE
    grab_label_now "$1" "$work/poll-crop.png" && same_image "$2" "$work/poll-crop.png"
}


# Moves the pointer and waits until the server has it there. (xdotool's own --sync waits for
# ever when the pointer is there already.)
pointer_at() { [[ $(xdotool getmouselocation 2>/dev/null) == "x:$1 y:$2 "* ]]; }
move_pointer() {  # X Y (screen coordinates)
    xdotool mousemove "$1" "$2"
    wait_until 5 pointer_at "$1" "$2"
}

click_at() {  # X Y: a real pointer click (XTEST) at screen coordinates X,Y
    move_pointer "$1" "$2"
    xdotool click 1
}

click_client() {  # ID X Y: a click at client coordinates X,Y of window ID
    local x y w h
    read -r x y w h <<<"$(client_geometry "$1")"
    click_at $((x + $2)) $((y + $3))
}

# Out of the way, so that no control is drawn hovered in a screenshot.
park_pointer() { move_pointer 0 0; }

# The frame's close button: the rightmost of openbox's title bar buttons, centred in the
# title bar's height.
click_close_button() {  # ID
    local x y w h l r t b
    read -r x y w h <<<"$(client_geometry "$1")"
    read -r l r t b <<<"$(frame_extents "$1")"
    click_at $((x + w + r - 11)) $((y - t / 2))
}

# Alt+F4 typed into the window: openbox takes it and asks the client to close.
press_alt_f4() { press "$1" alt+F4; }  # ID

# What a pager or taskbar sends: _NET_CLOSE_WINDOW to the root window, which openbox turns
# into a close request to the client.
send_net_close_window() {  # ID
    python3 - "$1" <<'EOF'
import ctypes, sys

xlib = ctypes.cdll.LoadLibrary("libX11.so.6")
xlib.XOpenDisplay.restype = ctypes.c_void_p
xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
xlib.XInternAtom.restype = ctypes.c_ulong
xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
xlib.XDefaultRootWindow.restype = ctypes.c_ulong
xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
xlib.XFlush.argtypes = [ctypes.c_void_p]
xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]


xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                            ctypes.POINTER(Event)]
display = xlib.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
event = Event()
event.xclient.type = 33  # ClientMessage
event.xclient.send_event = 1
event.xclient.window = int(sys.argv[1], 0)
event.xclient.message_type = xlib.XInternAtom(display, b"_NET_CLOSE_WINDOW", 0)
event.xclient.format = 32
event.xclient.data[1] = 2  # source: a pager
substructure_notify_and_redirect = (1 << 19) | (1 << 20)
xlib.XSendEvent(display, xlib.XDefaultRootWindow(display), 0,
                substructure_notify_and_redirect, ctypes.byref(event))
xlib.XFlush(display)
xlib.XCloseDisplay(display)
EOF
}


start_program() {  # RUN_NAME ARGS...
    local name=$1
    shift
    program_status=""
    "$program" "$@" </dev/null >"$artifacts/$name.stdout.txt" 2>"$artifacts/$name.stderr.txt" &
    program_pid=$!
}
program_running() { [[ -n "$program_pid" ]] && ! program_ended; }

# Why a window did not come, in $reason: the program's end, or what there is of the window.
explain_no_window() {  # NAME
    if program_ended; then
        wait_program_exit 0 || true
        reason="the program ended with status $program_status (see its stderr in $artifacts)"
    else
        reason="$(existing_count "$1") window(s) named $1, $(window_count "$1") shown"
    fi
}

# Checks the window's outer rectangle, waiting for it to get there: the program places a
# window again once it learns the frame's size, after it is shown.
check_outer() {  # WHAT ID EXPECTED
    wait_until 5 outer_is "$2" "$3" || true
    expect_equal "$1 outer geometry, frame $(frame_extents "$2" | tr ' ' ,)" \
        "$(outer_geometry "$2")" "$3"
}

check_label_text() {  # WHAT IMAGE TEXT FONT_PATTERN
    local what=$1 image=$2 text=$3 pattern=$4 iw ih ix iy rw rh left top
    read -r iw ih ix iy <<<"$(ink_box "$image")"
    if [[ -z "$iw" || "$iw" -eq 0 ]]; then
        fail "$what: no text drawn in the label area"
        return 0
    fi
    left=$((label_area[0] + ix))
    top=$((label_area[1] + iy))
    if ((left >= label_left && left <= label_left + 4 && top >= label_top && top <= label_top + 6)); then
        pass "$what: text starts at $left,$top (label at $label_left,$label_top)"
    else
        fail "$what: text starts at $left,$top, expected just right of and below $label_left,$label_top"
    fi
    read -r rw rh <<<"$(reference_ink_size "$text" "$pattern")"
    if [[ -z "$rw" ]]; then
        fail "$what: could not draw '$text' in $(fc-match "$pattern") to compare"
        return 0
    fi
    # Rasterisers differ by a pixel here and there; clipping costs whole glyphs.
    if ((iw * 10 >= rw * 9 && ih + 2 >= rh)); then
        pass "$what: the whole text is shown (${iw}x$ih drawn, ${rw}x$rh for '$text' in $(fc-match -f '%{family[0]}' "$pattern"))"
    else
        fail "$what: text cut off: ${iw}x$ih drawn (right edge at $((left + iw))), '$text' needs ${rw}x$rh in $(fc-match -f '%{family[0]}' "$pattern")"
    fi
}

ocr_label() {  # IMAGE(full screen) ID
    if ! command -v tesseract >/dev/null || ! tesseract --list-langs 2>/dev/null | grep -qx chi_tra; then
        warn "OCR skipped: tesseract with chi_tra is not installed"
        return 0
    fi
    local x y w h text
    read -r x y w h <<<"$(client_geometry "$2")"
    # Glyphs 11 pixels high are too small for tesseract; smooth enlargement and a margin help.
    convert "$1" -crop "200x13+$((x + label_left))+$((y + label_top))" +repage \
        -filter Lanczos -resize 400% -colorspace gray -bordercolor '#efefef' -border 20 \
        "$artifacts/form2-after-ocr-input.png"
    text=$(tesseract "$artifacts/form2-after-ocr-input.png" - -l chi_tra --psm 7 2>/dev/null |
        tr -d '[:space:]') || true
    if [[ "$text" == "$test_caption" ]]; then
        pass "OCR (chi_tra) reads the new caption: $text"
    else
        warn "OCR (chi_tra) read '$text', expected '$test_caption'; OCR of 11-pixel CJK glyphs is unreliable, so this is not counted (see form2-after.png)"
    fi
}

# Presses Form1's button and waits for Form2; prints Form2's id.
open_form2() {  # FORM1_ID
    click_client "$1" $((form1_button[0] + form1_button[2] / 2)) $((form1_button[1] + form1_button[3] / 2))
    wait_window Form2 10 framed
}

# Closes Form2 one way and checks it is gone and Form1 is still there.
check_closed() {  # WHAT FORM1_ID
    if wait_until 5 has_count Form2 0; then
        pass "$1: Form2's window is destroyed"
    else
        fail "$1: Form2's window still exists ($(existing_count Form2) window(s) named Form2, $(window_count Form2) shown)"
    fi
    if program_running && is_viewable "$2"; then
        pass "$1: Form1 is still shown and the program still runs"
    else
        fail "$1: Form1 or the program went away"
    fi
}


# The window manager knows Form2 as a modal dialog of Form1 while it is open, so that a click
# on Form1 (where no control is) leaves Form2 the active window instead of activating a
# window that takes no input.
check_modal_to_window_manager() {  # FORM1_ID FORM2_ID
    local owner
    owner=$(printf '0x%x' "$1")
    expect_equal "modal: Form2's window type (_NET_WM_WINDOW_TYPE)" \
        "$(window_property "$2" _NET_WM_WINDOW_TYPE)" _NET_WM_WINDOW_TYPE_DIALOG
    expect_equal "modal: Form2's window state (_NET_WM_STATE)" \
        "$(window_property "$2" _NET_WM_STATE)" _NET_WM_STATE_MODAL
    expect_equal "modal: Form2's owner (WM_TRANSIENT_FOR)" \
        "$(window_property "$2" WM_TRANSIENT_FOR)" "window id # $owner"
    expect_equal "modal: Form1's window state (_NET_WM_STATE)" \
        "$(window_property "$1" _NET_WM_STATE)" ""
    click_client "$1" 4 4
    if holds_for 1 is_active "$2"; then
        pass "modal: a click on Form1 leaves Form2 the active window"
    else
        fail "modal: after a click on Form1 the active window is $(active_window), not Form2 ($(printf '0x%x' "$2"))"
    fi
}


main_run() {
    local form1 form2 x y w h l r t b
    start_program program
    if ! form1=$(wait_window Form1 15 framed); then
        explain_no_window Form1
        fail "Form1 did not appear within 15 s: $reason"
        return 0
    fi
    pass "Form1 appears"
    expect_equal "Form1 title (_NET_WM_NAME / WM_NAME)" "$(title_of "$form1")" "Form1 / Form1"
    expect_program_icon Form1 "$form1"
    check_outer Form1 "$form1" "$form1_outer"
    expect_equal "one window named Form2 before the button is pressed" "$(existing_count Form2)" 0

    park_pointer
    wait_until 5 client_painted "$form1" || true
    read -r x y w h <<<"$(client_geometry "$form1")"
    grab_settled "$form1" 0 0 "$w" "$h" "$artifacts/form1-full.png" "$artifacts/form1-client.png" || true
    read -r l r t b <<<"$(frame_extents "$form1")"
    crop "$artifacts/form1-full.png" $((x - l)) $((y - t)) $((w + l + r)) $((h + t + b)) \
        "$artifacts/form1.png"

    # The button is where the form puts it: clicks just outside it do nothing, one just inside
    # its corner presses it.
    local bx=${form1_button[0]} by=${form1_button[1]} bw=${form1_button[2]} bh=${form1_button[3]}
    click_client "$form1" $((bx - 2)) $((by + bh / 2))
    click_client "$form1" $((bx + bw + 1)) $((by + bh / 2))
    click_client "$form1" $((bx + bw / 2)) $((by - 2))
    click_client "$form1" $((bx + bw / 2)) $((by + bh + 1))
    if holds_for 1 has_count Form2 0; then
        pass "clicks just outside Form1's button at $bx,$by (${bw}x$bh) open nothing"
    else
        fail "a click just outside Form1's button at $bx,$by (${bw}x$bh) opened Form2"
    fi
    click_client "$form1" $((bx + 3)) $((by + 3))
    if ! form2=$(wait_window Form2 10 framed); then
        explain_no_window Form2
        fail "Form2 did not open within 10 s of pressing Form1's button: $reason"
        return 0
    fi
    pass "pressing Form1's button opens Form2"
    expect_equal "Form2 title (_NET_WM_NAME / WM_NAME)" "$(title_of "$form2")" "Form2 / Form2"
    check_outer Form2 "$form2" "$form2_outer"
    park_pointer
    wait_until 5 client_painted "$form2" || true
    grab_label "$form2" "$artifacts/form2-before-full.png" "$artifacts/form2-before.png" || true
    check_label_text "initial caption" "$artifacts/form2-before.png" "$initial_caption" sans-serif

    # Form2 is modal: nothing done to Form1 counts while it is open.
    click_client "$form1" $((bx + bw / 2)) $((by + bh / 2))
    if holds_for 1 has_count Form2 1; then
        pass "modal: pressing Form1's button while Form2 is open opens no second Form2"
    else
        fail "modal: pressing Form1's button while Form2 is open gave $(existing_count Form2) windows named Form2"
    fi
    click_close_button "$form1"
    if holds_for 1 is_viewable "$form1" && program_running; then
        pass "modal: Form1's close button does nothing while Form2 is open"
    else
        fail "modal: Form1's close button closed Form1 while Form2 was open"
    fi
    # Alt+F4 reaches only the active window, which Form1 cannot become; a pager can still ask
    # Form1 to close.
    send_net_close_window "$form1"
    if holds_for 1 is_viewable "$form1" && program_running && has_count Form2 1; then
        pass "modal: _NET_CLOSE_WINDOW to Form1 does nothing while Form2 is open"
    else
        fail "modal: _NET_CLOSE_WINDOW to Form1 closed something while Form2 was open"
    fi
    if label_same_as "$form2" "$artifacts/form2-before.png"; then
        pass "modal: Form2's caption unchanged by what was done to Form1"
    else
        fail "modal: Form2's caption changed though only Form1 was used"
    fi
    check_modal_to_window_manager "$form1" "$form2"

    # Form2's button: likewise only inside its own rectangle.
    bx=${form2_button[0]} by=${form2_button[1]} bw=${form2_button[2]} bh=${form2_button[3]}
    click_client "$form2" $((bx - 2)) $((by + bh / 2))
    click_client "$form2" $((bx + bw + 1)) $((by + bh / 2))
    click_client "$form2" $((bx + bw / 2)) $((by - 2))
    click_client "$form2" $((bx + bw / 2)) $((by + bh + 1))
    if holds_for 1 label_same_as "$form2" "$artifacts/form2-before.png"; then
        pass "clicks just outside Form2's button at $bx,$by (${bw}x$bh) leave the caption"
    else
        fail "a click just outside Form2's button at $bx,$by (${bw}x$bh) changed the caption"
    fi
    click_client "$form2" $((bx + bw - 4)) $((by + bh - 4))
    if wait_until 5 label_differs_from "$form2" "$artifacts/form2-before.png"; then
        pass "pressing Form2's button changes the caption on the screen"
    else
        fail "pressing Form2's button left the caption as it was on the screen"
    fi
    park_pointer
    grab_label "$form2" "$artifacts/form2-after-full.png" "$artifacts/form2-after.png" || true
    read -r x y w h <<<"$(client_geometry "$form2")"
    read -r l r t b <<<"$(frame_extents "$form2")"
    crop "$artifacts/form2-after-full.png" $((x - l)) $((y - t)) $((w + l + r)) $((h + t + b)) \
        "$artifacts/form2.png"
    note "label area before/after: $(differing_pixels "$artifacts/form2-before.png" "$artifacts/form2-after.png") pixels differ"
    check_label_text "new caption" "$artifacts/form2-after.png" "$test_caption" "sans-serif:lang=zh-tw"
    ocr_label "$artifacts/form2-after-full.png" "$form2"

    click_client "$form2" $((bx + bw / 2)) $((by + bh / 2))
    if holds_for 1 label_same_as "$form2" "$artifacts/form2-after.png"; then
        pass "pressing Form2's button again changes nothing"
    else
        fail "pressing Form2's button again changed the label area"
    fi
    if is_viewable "$form2" && has_count Form2 1; then
        pass "Form2 stays open after its button is pressed"
    else
        fail "Form2 closed or multiplied after its button was pressed"
    fi

    # Closing Form2 through the window manager, each way a user has, destroys it; the next
    # press brings a new one, as it first was.
    press_alt_f4 "$form2"
    check_closed "Alt+F4 on Form2" "$form1"
    expect_equal "after Form2 closed: Form1's window state (_NET_WM_STATE)" \
        "$(window_property "$form1" _NET_WM_STATE)" ""
    if wait_until 5 is_active "$form1"; then
        pass "after Form2 closed: Form1 is the active window"
    else
        fail "after Form2 closed: the active window is $(active_window), not Form1"
    fi
    local way
    for way in "frame close button" "_NET_CLOSE_WINDOW"; do
        if ! form2=$(open_form2 "$form1"); then
            explain_no_window Form2
            fail "before the $way: Form1's button did not open Form2 again: $reason"
            return 0
        fi
        pass "Form1's button opens Form2 again"
        check_outer "reopened Form2" "$form2" "$form2_outer"
        park_pointer
        wait_until 5 client_painted "$form2" || true
        grab_label "$form2" "$work/reopened-full.png" "$work/reopened.png" || true
        if [[ "$way" == "frame close button" ]]; then
            cp "$work/reopened-full.png" "$artifacts/form2-reopened-full.png"
            cp "$work/reopened.png" "$artifacts/form2-reopened.png"
        fi
        expect_equal "reopened Form2 shows the first caption again (pixels differing from the first opening)" \
            "$(differing_pixels "$work/reopened.png" "$artifacts/form2-before.png")" 0
        if [[ "$way" == "_NET_CLOSE_WINDOW" ]]; then
            # Changed before it goes, so that the next opening shows whether anything was kept.
            click_client "$form2" $((bx + bw / 2)) $((by + bh / 2))
            wait_until 5 label_differs_from "$form2" "$work/reopened.png" ||
                fail "pressing the reopened Form2's button changed nothing"
            send_net_close_window "$form2"
        else
            click_close_button "$form2"
        fi
        check_closed "$way on Form2" "$form1"
    done
    if form2=$(open_form2 "$form1"); then
        park_pointer
        wait_until 5 client_painted "$form2" || true
        grab_label "$form2" "$work/reopened-full.png" "$work/reopened.png" || true
        expect_equal "Form2 opened after a changed one was closed shows the first caption (pixels differing)" \
            "$(differing_pixels "$work/reopened.png" "$artifacts/form2-before.png")" 0
        press_alt_f4 "$form2"
        check_closed "Alt+F4 on the last Form2" "$form1"
    else
        explain_no_window Form2
        fail "Form1's button did not open Form2 the last time: $reason"
    fi

    press_alt_f4 "$form1"
    if wait_program_exit 10; then
        expect_equal "closing Form1 ends the program; exit status" "$program_status" 0
    else
        fail "the program still runs 10 s after Form1 was closed"
    fi
}


arguments_run() {
    local args=(-platform offscreen -style fusion -geometry 10x10+0+0 -reverse --foo) form1 x y w h
    start_program program-with-arguments "${args[@]}"
    if ! form1=$(wait_window Form1 15 framed); then
        explain_no_window Form1
        fail "with arguments '${args[*]}': Form1 did not appear on the X display within 15 s: $reason"
        return 0
    fi
    pass "with arguments '${args[*]}': Form1 appears on the X display"
    expect_equal "with arguments: Form1 title" "$(title_of "$form1")" "Form1 / Form1"
    check_outer "with arguments: Form1" "$form1" "$form1_outer"
    park_pointer
    wait_until 5 client_painted "$form1" || true
    read -r x y w h <<<"$(client_geometry "$form1")"
    grab_settled "$form1" 0 0 "$w" "$h" "$work/args-full.png" "$artifacts/form1-with-arguments-client.png" || true
    expect_equal "with arguments: Form1 looks the same (pixels differing, no other style, not mirrored)" \
        "$(differing_pixels "$artifacts/form1-with-arguments-client.png" "$artifacts/form1-client.png")" 0
    click_close_button "$form1"
    if wait_program_exit 10; then
        expect_equal "with arguments: closing Form1 with its close button ends the program; exit status" "$program_status" 0
    else
        fail "with arguments: the program still runs 10 s after Form1's close button was pressed"
    fi
}


# Another client destroying a window outright (xdotool windowclose: XDestroyWindow, no close
# request first) closes it as the frame's close button does: Form2's modal display ends and
# Form1 works again; Form1's ends the program with status 0, from inside a modal display too.
destroyed_from_outside_run() {
    local form1 form2
    start_program destroyed-from-outside
    if ! form1=$(wait_window Form1 15 framed); then
        explain_no_window Form1
        fail "destroyed from outside: Form1 did not appear within 15 s: $reason"
        return 0
    fi
    if ! form2=$(open_form2 "$form1"); then
        explain_no_window Form2
        fail "destroyed from outside: Form1's button did not open Form2: $reason"
        return 0
    fi
    xdotool windowclose "$form2"
    check_closed "Form2's X window destroyed from outside" "$form1"
    if form2=$(open_form2 "$form1"); then
        pass "destroyed from outside: Form1 takes input again and opens a new Form2"
    else
        explain_no_window Form2
        fail "destroyed from outside: Form1's button did not open Form2 again: $reason"
        return 0
    fi
    xdotool windowclose "$form1"
    if wait_program_exit 10; then
        expect_equal "Form1's X window destroyed from outside while Form2 is open ends the program; exit status" "$program_status" 0
    else
        fail "the program still runs 10 s after Form1's X window was destroyed while Form2 was open"
    fi

    start_program destroyed-from-outside-no-modal
    if ! form1=$(wait_window Form1 15 framed); then
        explain_no_window Form1
        fail "destroyed from outside: Form1 did not appear the second time: $reason"
        return 0
    fi
    xdotool windowclose "$form1"
    if wait_program_exit 10; then
        expect_equal "Form1's X window destroyed from outside ends the program; exit status" "$program_status" 0
    else
        fail "the program still runs 10 s after Form1's X window was destroyed"
    fi
}


# Form2 opened and closed in quick succession, the way the modal cycle soak drives it: every
# one comes up with the client area its description gives and transient for Form1. The window
# manager builds a window's frame while the program already takes in the window's first
# events, so a frame measured half-built once in a few dozen openings gave a Form2 twice as
# large with its close button off the screen.
readonly repeated_openings=60
repeated_opening_run() {
    local form1 form2 owner i outer client transient_for
    local expected_size="${form2_outer%%+*}"
    start_program repeated-opening
    if ! form1=$(wait_window Form1 15 framed); then
        explain_no_window Form1
        fail "repeated opening: Form1 did not appear within 15 s: $reason"
        return 0
    fi
    owner=$(printf '0x%x' "$form1")
    for ((i = 1; i <= repeated_openings; i++)); do
        if ! form2=$(open_form2 "$form1"); then
            explain_no_window Form2
            fail "repeated opening $i: Form1's button did not open Form2: $reason"
            return 0
        fi
        # Its own button first, as a user would: the window manager has done its part by then.
        click_client "$form2" $((form2_button[0] + form2_button[2] / 2)) $((form2_button[1] + form2_button[3] / 2))
        outer=$(outer_geometry "$form2")
        client=$(client_geometry "$form2" | awk '{ print $3 "x" $4 }')
        transient_for=$(xprop -id "$form2" WM_TRANSIENT_FOR 2>/dev/null | sed -n 's/.*window id # //p')
        if [[ "${outer%%+*}" != "$expected_size" || "$transient_for" != "$owner" ]]; then
            fail "repeated opening $i: Form2 is ${outer%%+*} outside (client area $client, frame $(frame_extents "$form2" | tr ' ' ,)) and transient for '$transient_for'; expected $expected_size, transient for Form1 ($owner)"
            return 0
        fi
        click_close_button "$form2"
        if ! wait_until 5 has_count Form2 0; then
            fail "repeated opening $i: Form2's close button did not close it"
            return 0
        fi
    done
    pass "Form2 opened $repeated_openings times: each one $expected_size outside and transient for Form1"
    press_alt_f4 "$form1"
    if wait_program_exit 10; then
        expect_equal "repeated opening: closing Form1 ends the program; exit status" "$program_status" 0
    else
        fail "repeated opening: the program still runs 10 s after Form1 was closed"
    fi
}


no_display_run() {  # RUN_NAME ARGS...
    local name=$1 status=0 lines
    shift
    mkdir -p "$work/$name"
    (cd "$work/$name" && ulimit -c unlimited 2>/dev/null
        exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
            timeout -k 2 10 "$program" "$@" </dev/null \
            >"$artifacts/$name.stdout.txt" 2>"$artifacts/$name.stderr.txt") || status=$?
    local what="without a display${1:+ (arguments: $*)}"
    if ((status >= 1 && status < 124)); then
        pass "$what: exits with status $status"
    else
        fail "$what: exit status $status, expected an error status (1-123, not a signal or timeout)"
    fi
    if compgen -G "$work/$name/core*" >/dev/null; then
        fail "$what: left a core dump"
    fi
    lines=$(wc -l <"$artifacts/$name.stderr.txt")
    if [[ $lines -eq 1 ]] && grep -q Xvfb "$artifacts/$name.stderr.txt"; then
        pass "$what: one line on stderr naming Xvfb: $(cat "$artifacts/$name.stderr.txt")"
    else
        fail "$what: expected one line on stderr mentioning Xvfb, got $lines: $(head -c 500 "$artifacts/$name.stderr.txt")"
    fi
}

started=$(now_us)
main_run
# A window a run left behind would be taken for the next run's.
if program_running; then
    stop_process "$program_pid"
    program_pid=""
fi
arguments_run
if program_running; then
    stop_process "$program_pid"
    program_pid=""
fi
destroyed_from_outside_run
if program_running; then
    stop_process "$program_pid"
    program_pid=""
fi
repeated_opening_run
if program_running; then
    stop_process "$program_pid"
    program_pid=""
fi
no_display_run no-display
no_display_run no-display-with-arguments -platform xcb -display "$DISPLAY"
note "took $((($(now_us) - started) / 1000)) ms"
finished=1
