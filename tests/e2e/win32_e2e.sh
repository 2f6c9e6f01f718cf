#!/usr/bin/env bash
# The Windows program end to end under Wine, on an X server of its own (Xvfb, with openbox as
# window manager), once with LANG=zh_TW.UTF-8 and once with LANG=en_US.UTF-8, each in a
# fresh Wine prefix.
#
#   tests/e2e/win32_e2e.sh [--installed] PROGRAM.exe ARTIFACTS_DIR PREFIX_DIR
#
# ARTIFACTS_DIR/<language>/ keeps the screenshots and the program's output. PREFIX_DIR is
# made afresh for each language (scripts/wine_prefix.sh) and removed after it; with
# --installed it is a prefix the program was installed into, used as it is for both runs and
# left in place. Prints a PASS or FAIL line a check and exits non-zero if any failed. Needs
# no display and no input; everything it starts it stops.
set -uo pipefail
export LC_ALL=C  # for the tools whose output is parsed; the program gets LANG alone

here=$(dirname "$(realpath "$0")")
source "$here/../../scripts/test_helpers.sh"
source "$here/../../scripts/private_display.sh"

own_prefix=1
if [[ "${1:-}" == --installed ]]; then
  own_prefix=0
  shift
fi
[[ $# -eq 3 ]] || usage "[--installed] PROGRAM.exe ARTIFACTS_DIR PREFIX_DIR"
program=$(realpath -m "$1")
artifacts=$(realpath -m "$2")
prefix=$(realpath -m "$3")
# The prefix is removed after each run: never one that is not this script's own.
[[ $own_prefix -eq 0 ]] || own_prefix_or_exit "$prefix"
if [[ $own_prefix -eq 0 && ! -f "$prefix/system.reg" ]]; then
  echo "$0: --installed: $prefix is not a Wine prefix" >&2
  exit 2
fi

# A failure after which the rest of the run would only report its consequences.
abort_run() { fail "$*"; return 1; }

require_tools "bash scripts/setup.sh win32 installs them" Xvfb openbox xdotool xwininfo xprop \
  import compare convert wine wineserver || finish
if [[ ! -f "$program" ]]; then
  fail "no program at $program"
  finish
fi

# The program's windows (forms/Unit1.form, forms/Unit2.form): LEFT TOP WIDTH HEIGHT, the
# controls' in their form's client area.
form_rect Form1 form1_rect && form_rect Form2 form2_rect && form_rect Form1.Button1 form1_button &&
  form_rect Form2.Button1 form2_button && form_rect Form2.Label1 label1_rect || finish
# Label1 and a margin for glyphs reaching out.
form2_label=($((label1_rect[0] - 2)) $((label1_rect[1] - 2)) $((label1_rect[2] + 4))
  $((label1_rect[3] + 4)))
# As geometry() prints them: Wine draws the frame, so these are the outer rectangles.
form1_outer="${form1_rect[2]}x${form1_rect[3]} at ${form1_rect[0]},${form1_rect[1]}"
form2_outer="${form2_rect[2]}x${form2_rect[3]} at ${form2_rect[0]},${form2_rect[1]}"

xvfb_pid=""
openbox_pid=""

# Ends what a run left running: the program, if a check gave up on it, and the prefix's
# Wine server; then the prefix goes, unless it is the one the program is installed in.
stop_program() {
  stop_process "$program_pid"
  program_pid=""
  if [[ $own_prefix -eq 1 ]]; then
    remove_prefix "$prefix"
  elif [[ -d "$prefix" ]]; then
    WINEPREFIX="$prefix" wineserver -k 2>/dev/null
  fi
  return 0
}

cleanup() {
  stop_program
  stop_process "$openbox_pid"
  stop_process "$xvfb_pid"
}
trap cleanup EXIT

# --- the display -------------------------------------------------------------------------

mkdir -p "$artifacts"
if ! start_xvfb "$artifacts/xvfb.log"; then
  fail "Xvfb did not start (see $artifacts/xvfb.log)"
  finish
fi
unset WAYLAND_DISPLAY

# Without a window manager Wine waits about 2 s for each window it hides; with one it does not.
# The packaged configuration closes the active window on Alt+F4.
if ! start_openbox "$artifacts/openbox.log"; then
  fail "openbox did not start on $DISPLAY (see $artifacts/openbox.log)"
  finish
fi
echo "display $DISPLAY with openbox"

# --- looking at windows ------------------------------------------------------------------

# "WIDTHxHEIGHT at X,Y" of window $1 on the screen: with Wine drawing the frame itself the X
# window is the whole outer window.
geometry() {
  local left top width height
  read -r left top width height <<<"$(window_geometry "$1")"
  echo "${width}x$height at $left,$top"
}
geometry_is() { [[ "$(geometry "$1")" == "$2" ]]; }

# Waits up to 5 s for window $1 to reach geometry $2 (the window manager may still move it),
# then checks it.
check_geometry() {
  local window=$1 expected=$2 name=$3 actual
  wait_until 5 geometry_is "$window" "$expected" || true
  actual=$(geometry "$window")
  if [[ "$actual" == "$expected" ]]; then
    pass "$name outer geometry is $expected"
  else
    fail "$name outer geometry is $actual, expected $expected"
  fi
}

# Clicks the middle of the client rectangle ($2,$3 size $4x$5) of window $1.
click_client() {
  local sx sy
  read -r sx sy <<<"$(wine_client_point "$1" $(($2 + $4 / 2)) $(($3 + $5 / 2)))"
  xdotool mousemove "$sx" "$sy" click 1
}

# The frame's close box, which Wine draws at the right end of the caption.
click_close_box() {
  local x y w
  read -r x y w _ <<<"$(window_geometry "$1")"
  xdotool mousemove $((x + w - wine_frame - 10)) $((y + wine_frame + wine_caption / 2)) click 1
}

# Saves the screen as $1 and the client rectangle ($3,$4 size $5x$6) of window $2 as $7.
screenshot() {
  local file=$1 window=$2 sx sy
  grab_screen "$file"
  read -r sx sy <<<"$(wine_client_point "$window" "$3" "$4")"
  crop "$file" "$sx" "$sy" "$5" "$6" "$7"
}

# shoot_until same|different REFERENCE SCREEN_FILE WINDOW X Y W H CROP_FILE: takes screenshots
# (as screenshot does) until the crop is the same as, or different from, REFERENCE, for up to
# 5 s, a repaint being asynchronous; prints the last count of differing pixels.
shoot_until() {
  local want=$1 reference=$2 count
  shift 2
  for _ in $(seq 25); do
    screenshot "$@"
    count=$(differing_pixels "$reference" "${!#}")
    if [[ $want == same && $count -eq 0 ]] || [[ $want == different && $count -gt 0 ]]; then
      break
    fi
    sleep 0.2
  done
  echo "$count"
}

# Like screenshot, once two shots in a row have the same crop: the window is drawn.
shoot_stable() {
  local crop=${!#} previous
  previous="$crop.previous.png"
  screenshot "$@"
  for _ in $(seq 25); do
    cp "$crop" "$previous"
    sleep 0.2
    screenshot "$@"
    [[ $(differing_pixels "$previous" "$crop") -eq 0 ]] && break
  done
  rm -f "$previous"
}

# Whether the image holds more than one colour: some text is drawn on the background.
has_text() { [[ $(colour_count "$1") -gt 1 ]]; }

settle() { sleep 0.7; }  # for a repaint or a click that should not do anything

# Reads the label's crop $2 with tesseract: the face drawing 標籤一測試 must keep it legible at
# 11 pixels. How the small glyphs are enlarged for tesseract changes what it reads, so
# read_caption.py reads them in many enlargements and takes what most of them read.
ocr_label() {  # LANGUAGE CROP
  local caption=標籤一測試 reading
  if ! command -v tesseract >/dev/null || ! tesseract --list-langs 2>/dev/null | grep -qx chi_tra; then
    fail "$1: tesseract with chi_tra is not installed (bash scripts/setup.sh gui installs it)"
    return
  fi
  if reading=$(python3 "$here/read_caption.py" "$caption" "$2" 2>&1); then
    pass "$1: OCR of the label $reading"
  else
    fail "$1: OCR of the label $reading"
  fi
}

# --- one run -----------------------------------------------------------------------------

# run LANGUAGE [ARGUMENT...]: the whole scenario with the program started with LANG=LANGUAGE
# and the arguments.
run() {
  local language=$1
  shift
  local shots="$artifacts/$language"
  echo "--- LANG=$language${*:+, arguments: $*}"
  rm -rf "$shots"
  [[ $own_prefix -eq 1 ]] && rm -rf "$prefix"
  mkdir -p "$shots"
  if ! locale -a | grep -qix "${language%%.*}.utf8"; then
    abort_run "$language: the locale is not installed (bash scripts/setup.sh win32 makes it)"
    return
  fi
  if [[ $own_prefix -eq 1 ]] &&
      ! bash "$project_root/scripts/wine_prefix.sh" "$prefix" >"$shots/prefix.log" 2>&1; then
    abort_run "$language: making the Wine prefix failed (see $shots/prefix.log)"
    return
  fi

  LANG=$language WINEPREFIX=$prefix WINEDEBUG=-all wine "$program" "$@" \
    >"$shots/program.log" 2>&1 </dev/null &
  program_pid=$!

  local form1 form2
  form1=$(wait_window Form1 60) || { abort_run "$language: Form1 did not appear"; return; }
  pass "$language: Form1 appears"
  check_geometry "$form1" "$form1_outer" "$language: Form1"
  # The system made the window's icon from the program's icon group.
  expect_program_icon "$language: Form1" "$form1"
  settle
  import -window root "$shots/form1.png"

  # Opening Form2 with the mouse.
  click_client "$form1" "${form1_button[@]}"
  form2=$(wait_window Form2 15) || { abort_run "$language: Form1's Button1 did not open Form2"; return; }
  pass "$language: a click on Form1's Button1 opens Form2"
  check_geometry "$form2" "$form2_outer" "$language: Form2"
  shoot_stable "$shots/form2-first.png" "$form2" "${form2_label[@]}" "$shots/label-first.png"
  if has_text "$shots/label-first.png"; then
    pass "$language: Form2's label shows its first caption"
  else
    fail "$language: Form2's label area is blank"
  fi

  # Form1 takes no input while Form2 is open.
  click_client "$form1" "${form1_button[@]}"
  settle
  if [[ $(window_count Form2) -eq 1 ]]; then
    pass "$language: a click on Form1 while Form2 is open does nothing"
  else
    fail "$language: a click on Form1 while Form2 is open made $(window_count Form2) Form2 windows"
  fi

  # The caption change.
  click_client "$form2" "${form2_button[@]}"
  local changed
  changed=$(shoot_until different "$shots/label-first.png" "$shots/form2-changed.png" "$form2" \
    "${form2_label[@]}" "$shots/label-changed.png")
  if [[ "$changed" -gt 0 ]] && has_text "$shots/label-changed.png"; then
    pass "$language: Form2's Button1 changes the label ($changed pixels differ)"
  elif [[ "$changed" -gt 0 ]]; then
    fail "$language: Form2's Button1 left the label blank"
  else
    fail "$language: Form2's Button1 left the label's pixels as they were"
  fi
  ocr_label "$language" "$shots/label-changed.png"

  # Closing Form2 from the keyboard (Alt+F4), then no Form2 may come back by itself: the
  # click on Form1 above must not have been kept for later.
  press "$form2" alt+F4
  if wait_gone Form2 10; then
    pass "$language: Alt+F4 closes Form2"
  else
    abort_run "$language: Form2 is still open after Alt+F4"
    return
  fi
  settle
  if [[ $(window_count Form2) -eq 0 && $(window_count Form1) -eq 1 ]]; then
    pass "$language: after Form2 closes only Form1 is open"
  else
    fail "$language: after Form2 closed, $(window_count Form1) Form1 and $(window_count Form2) Form2 windows are open"
  fi

  # A new Form2 shows the first caption again; Enter on its focused button clicks it.
  click_client "$form1" "${form1_button[@]}"
  form2=$(wait_window Form2 15) || { abort_run "$language: Form2 did not open a second time"; return; }
  local again
  again=$(shoot_until same "$shots/label-first.png" "$shots/form2-again.png" "$form2" \
    "${form2_label[@]}" "$shots/label-again.png")
  if [[ "$again" -eq 0 ]]; then
    pass "$language: reopened Form2 shows the first caption again"
  else
    fail "$language: reopened Form2's label differs from the first one in $again pixels"
  fi
  press "$form2" Return
  local entered
  entered=$(shoot_until same "$shots/label-changed.png" "$shots/form2-enter.png" "$form2" \
    "${form2_label[@]}" "$shots/label-enter.png")
  if [[ "$entered" -eq 0 ]]; then
    pass "$language: Enter on Form2's focused Button1 changes the label as the click did"
  else
    fail "$language: after Enter on Form2's Button1 the label differs from the clicked one in $entered pixels"
  fi

  # Closing Form2 with the frame's close box.
  click_close_box "$form2"
  if wait_gone Form2 10; then
    pass "$language: the close box closes Form2"
  else
    abort_run "$language: Form2 is still open after a click on its close box"
    return
  fi

  # Space and Enter on Form1's focused Button1 each open one Form2: a second click would
  # open another as soon as the first is closed.
  local key
  for key in space Return; do
    press "$form1" "$key"
    form2=$(wait_window Form2 15) || { fail "$language: $key on Form1's Button1 did not open Form2"; continue; }
    press "$form2" alt+F4
    wait_gone Form2 10
    settle
    if [[ $(window_count Form2) -eq 0 ]]; then
      pass "$language: $key on Form1's Button1 opens Form2 once"
    else
      fail "$language: $key on Form1's Button1 opened Form2 more than once"
      windows_named Form2 | while read -r extra; do press "$extra" alt+F4; done
      wait_gone Form2 10
    fi
  done

  # Closing the main window ends the program, with exit code 0.
  press "$form1" alt+F4
  if ! wait_program_exit 15; then
    fail "$language: the program still runs 15 s after Form1 was closed"
  elif [[ "$program_status" == 0 ]]; then
    pass "$language: closing Form1 ends the program with exit code 0"
  else
    fail "$language: the program ended with exit code $program_status"
  fi
}

run zh_TW.UTF-8
stop_program
# Arguments are the program's business, and it has none: they must change nothing.
run en_US.UTF-8 --help -x "two words" /?
stop_program

echo "screenshots in $artifacts"
finish
