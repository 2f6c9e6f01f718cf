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

if [[ $# -ne 3 ]]; then
  echo "usage: $0 FAILURE_PROGRAM.exe MESSAGE_BOX_TEXT.exe PREFIX_DIR" >&2
  exit 2
fi
program=$(realpath -m "$1")
reader=$(realpath -m "$2")
prefix=$(realpath -m "$3")
if [[ "$prefix" == / || "$prefix" == "$(realpath -m "${HOME:-/}")" ||
      "$prefix" == "$(realpath -m "${HOME:-/}/.wine")" ]]; then
  echo "$0: PREFIX_DIR $prefix would be removed; give a folder of its own" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
title=$(basename "$program" .exe)  # the application's title, the message box's caption

failures=0
pass() { echo "PASS: $*"; }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

work=$(mktemp -d /tmp/win32_failure_e2e.XXXXXX)
xvfb_pid=""
openbox_pid=""
program_pid=""
cleanup() {
  [[ -n "$program_pid" ]] && kill "$program_pid" 2>/dev/null
  if [[ -d "$prefix" ]]; then
    WINEPREFIX="$prefix" wineserver -k 2>/dev/null
    rm -rf "$prefix"
  fi
  [[ -n "$openbox_pid" ]] && kill "$openbox_pid" 2>/dev/null
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

source "$here/../../scripts/private_display.sh"
start_xvfb "$work/xvfb.log" || { echo "FAIL: Xvfb did not start"; exit 1; }
unset WAYLAND_DISPLAY
start_openbox "$work/openbox.log"
rm -rf "$prefix"
if ! bash "$here/../../scripts/wine_prefix.sh" "$prefix" >"$work/prefix.log" 2>&1; then
  echo "FAIL: making the Wine prefix failed"
  cat "$work/prefix.log"
  exit 1
fi
export WINEPREFIX="$prefix" WINEDEBUG=-all

windows_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null; }
wait_window() {  # NAME SECONDS -> the id of the one visible window named NAME
  local ids
  for _ in $(seq $(($2 * 10))); do
    ids=$(windows_named "$1")
    if [[ $(printf '%s' "$ids" | grep -c .) -eq 1 ]]; then
      echo "$ids"
      return 0
    fi
    sleep 0.1
  done
  return 1
}
press() {  # ID KEY: the key typed into the window, made the active one first
  timeout 5 xdotool windowactivate --sync "$1" 2>/dev/null
  xdotool key --clearmodifiers "$2"
}
# Waits for the program to end and sets exit_code to its exit code, or to nothing if it
# still runs. (Not in a subshell: only this shell can wait for its child.)
wait_exit() {  # SECONDS
  exit_code=""
  for _ in $(seq $(($1 * 10))); do
    if ! kill -0 "$program_pid" 2>/dev/null; then
      wait "$program_pid"
      exit_code=$?
      program_pid=""
      return 0
    fi
    sleep 0.1
  done
}

# Passes if the program ends with exit code 0 within 20 s; otherwise fails, saying what it
# still runs after (AFTER) and ending it.
expect_exit_zero() {  # CASE PASS_TEXT AFTER
  wait_exit 20
  if [[ "$exit_code" == 0 ]]; then
    pass "$1: $2"
  elif [[ -z "$exit_code" ]]; then
    fail "$1: the program still runs 20 s $3"
    kill "$program_pid" 2>/dev/null
    wait "$program_pid" 2>/dev/null
    program_pid=""
  else
    fail "$1: exit code $exit_code"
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
    local x y
    read -r x y < <(xwininfo -id "$form1" | awk '/Absolute upper-left X:/ { x = $NF }
                                                 /Absolute upper-left Y:/ { y = $NF } END { print x, y }')
    xdotool mousemove $((x + 4 + 164)) $((y + 23 + 60)) click 1  # Form1's Button1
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
  local x y
  read -r x y < <(xwininfo -id "$form1" | awk '/Absolute upper-left X:/ { x = $NF }
                                               /Absolute upper-left Y:/ { y = $NF } END { print x, y }')
  click_button1() { xdotool mousemove $((x + 4 + 164)) $((y + 23 + 60)) click 1; }
  case $case in
    destroy:secondary)
      local round
      for round in first second; do
        click_button1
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
      click_button1
      if wait_window Form2 10 >/dev/null; then
        pass "$case: Form2 opens"
      else
        fail "$case: Form1's button opened no Form2"
      fi
      ;;
  esac
  expect_exit_zero "$case" "the program ends with exit code 0" "on"
}

wait_gone() {  # NAME SECONDS
  for _ in $(seq $(($2 * 10))); do
    [[ -z "$(windows_named "$1")" ]] && return 0
    sleep 0.1
  done
  return 1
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

if [[ $failures -gt 0 ]]; then
  echo "FAIL: $failures check(s) failed"
  exit 1
fi
echo "PASS: all checks"
