#!/usr/bin/env bash
# The Windows failure program under Wine, once a case. It destroys one of its windows itself
# (Form2, Form1 while Form2 is shown, Form1), with no close request first: a destroyed Form2
# ends its modal display as a close does, a destroyed Form1 ends the program with exit code
# 0. Then it fails at one of three points
# (initialisation, constructing the main window, a click handler inside the message loop)
# with one of three kinds of thrown value. Each case must show exactly one message box, with
# the thrown Exception's message or, for the foreign value, the empty message; the test reads
# its text and dismisses it with Enter as a user would. The program must end with exit code
# 0; after a click handler's Exception it goes on until its main window is closed.
#
#   tests/e2e/win32_failure_e2e.sh FAILURE_PROGRAM.exe MESSAGE_BOX_TEXT.exe PREFIX_DIR
#
# PREFIX_DIR is made afresh (scripts/wine_prefix.sh) and removed afterwards.
set -uo pipefail
export LC_ALL=C

here=$(dirname "$(realpath "$0")")
source "$here/../../scripts/test_helpers.sh"
source "$here/../../scripts/private_display.sh"

[[ $# -eq 3 ]] || usage "FAILURE_PROGRAM.exe MESSAGE_BOX_TEXT.exe PREFIX_DIR"
program=$(realpath -m "$1")
reader=$(realpath -m "$2")
prefix=$(realpath -m "$3")
own_prefix_or_exit "$prefix"
title=$(basename "$program" .exe)  # the application's title, the message box's caption
# The failure program has the program's own windows (forms/Unit1.form).
form_rect Form1.Button1 form1_button || finish

work=$(mktemp -d /tmp/win32_failure_e2e.XXXXXX)
xvfb_pid=""
openbox_pid=""
cleanup() {
  stop_process "$program_pid"
  remove_prefix "$prefix"
  stop_process "$openbox_pid"
  stop_process "$xvfb_pid"
  rm -rf "$work"
}
trap cleanup EXIT

if ! start_xvfb "$work/xvfb.log"; then
  fail "Xvfb did not start"
  finish
fi
unset WAYLAND_DISPLAY
start_openbox "$work/openbox.log"
rm -rf "$prefix"
if ! bash "$project_root/scripts/wine_prefix.sh" "$prefix" >"$work/prefix.log" 2>&1; then
  cat "$work/prefix.log"
  fail "making the Wine prefix failed"
  finish
fi
export WINEPREFIX="$prefix" WINEDEBUG=-all

click_button1() {  # FORM1_ID
  local x y
  read -r x y <<<"$(wine_client_point "$1" $((form1_button[0] + form1_button[2] / 2)) \
    $((form1_button[1] + form1_button[3] / 2)))"
  xdotool mousemove "$x" "$y" click 1
}

# Passes if the program ends with exit code 0 within 20 s; otherwise fails, saying what it
# still runs after (AFTER) and ending it.
expect_exit_zero() {  # CASE PASS_TEXT AFTER
  if ! wait_program_exit 20; then
    fail "$1: the program still runs 20 s $3"
    stop_process "$program_pid"
    program_pid=""
  elif [[ "$program_status" == 0 ]]; then
    pass "$1: $2"
  else
    fail "$1: exit code $program_status"
  fi
}

# run_case CASE EXPECTED_TEXT GOES_ON
run_case() {
  local case=$1 expected=$2 goes_on=$3 form1 box text
  wine "$program" "$case" >"$work/$case.log" 2>&1 </dev/null &
  program_pid=$!
  if [[ $case == click:* ]]; then
    if ! form1=$(wait_window Form1 60); then
      fail "$case: Form1 did not appear"
      return
    fi
    click_button1 "$form1"
  fi
  if ! box=$(wait_window "$title" 60); then
    fail "$case: no message box titled $title appeared"
    return
  fi
  text=$(wine "$reader" "$title" 2>/dev/null | tr -d '\r')
  if [[ "$text" == "$expected" ]]; then
    pass "$case: the message box says '$text'"
  else
    fail "$case: the message box says '$text', expected '$expected'"
  fi
  press "$box" Return
  # Exactly one: none comes after the first is dismissed.
  sleep 1.5
  if [[ -n "$(windows_named "$title")" ]]; then
    fail "$case: a message box is still or again open after the first was dismissed"
    press "$(windows_named "$title" | head -n 1)" Return
  else
    pass "$case: one message box"
  fi
  if [[ $goes_on == yes ]]; then
    if form1=$(wait_window Form1 5); then
      pass "$case: the program goes on"
      press "$form1" alt+F4
    else
      fail "$case: Form1 is gone after the message box"
    fi
  fi
  expect_exit_zero "$case" "exit code 0" "after the message box"
}

# run_destruction CASE: the program destroys a window itself, behind the layer's back.
run_destruction() {
  local case=$1 form1
  wine "$program" "$case" >"$work/${case/:/-}.log" 2>&1 </dev/null &
  program_pid=$!
  if ! form1=$(wait_window Form1 60); then
    fail "$case: Form1 did not appear"
    return
  fi
  case $case in
    destroy:secondary)
      local round
      for round in first second; do
        click_button1 "$form1"
        if wait_window Form2 10 >/dev/null; then
          pass "$case: Form1 takes input and opens a $round Form2"
        else
          fail "$case: Form1's button opened no $round Form2"
          break
        fi
        if wait_gone Form2 10; then
          pass "$case: the $round Form2 destroyed from outside is gone"
        else
          fail "$case: the $round Form2 is still shown after its window was destroyed"
          break
        fi
      done
      press "$form1" alt+F4
      ;;
    destroy:main-modal)
      click_button1 "$form1"
      if wait_window Form2 10 >/dev/null; then
        pass "$case: Form2 opens"
      else
        fail "$case: Form1's button opened no Form2"
      fi
      ;;
  esac
  expect_exit_zero "$case" "the program ends with exit code 0" "on"
}

for case in destroy:secondary destroy:main-modal destroy:main; do
  run_destruction "$case"
done

for point in initialization main-form click; do
  for kind in exception derived foreign; do
    expected="failed on purpose: $kind at $point"
    goes_on=no
    [[ $kind == foreign ]] && expected=""
    [[ $point == click && $kind != foreign ]] && goes_on=yes
    run_case "$point:$kind" "$expected" "$goes_on"
  done
done

finish
