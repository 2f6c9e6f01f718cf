#!/usr/bin/env bash
# The example program as a user of the kit builds it: the kit installed from BUILD_DIR
# (`cmake --install --component Development`) to a scratch prefix, the example's files copied
# out of the source tree, configured and built against that prefix alone, then run on a
# private X server (openbox managing it) through its click: Button1 changes Label1, and
# Alt+F4 ends the program with status 0. A mistyped handler in its description fails its
# build at the handler's line and column, and on Linux the example's own formview
# (first_window_formview) refuses it with the same error. On Linux too, the program with
# Label1 left out of its code (no field, no header) still makes it from the description: the
# kit's controls are linked whole, so a class only a description names is registered.
#
#   tests/packaging/kit_example_test.sh linux BUILD_DIR EXAMPLE_DIR
#   tests/packaging/kit_example_test.sh win32 BUILD_DIR EXAMPLE_DIR HOST_BUILD_DIR
#
# For win32 BUILD_DIR is the cross build, whose kit is used with the toolchain file it ships,
# and HOST_BUILD_DIR the Linux build whose kit gives the tools; the example's own checker is
# built against that Linux kit first, as docs/kit.md tells users, and the program runs under
# Wine in a prefix of its own. Everything is made under a folder in /tmp, outside the source
# and build trees, and removed at the end. Prints PASS/FAIL lines; exits non-zero if any failed.
set -uo pipefail
export LC_ALL=C

here=$(dirname "$(realpath "$0")")
source "$here/../../scripts/test_helpers.sh"
source "$here/../../scripts/private_display.sh"

target=${1:-}
case "$target:$#" in
  linux:3 | win32:4) ;;
  *) usage "linux BUILD_DIR EXAMPLE_DIR | win32 BUILD_DIR EXAMPLE_DIR HOST_BUILD_DIR" ;;
esac
build_dir=$(realpath -m "$2")
example=$(realpath -m "$3")
host_build_dir=${4:+$(realpath -m "$4")}

require_tools "bash scripts/setup.sh gui installs them" Xvfb openbox xdotool xwininfo import \
  compare convert || finish
[[ $target == linux ]] || require_tools "bash scripts/setup.sh win32 installs them" wine \
  wineserver || finish

work=$(mktemp -d /tmp/kit_example_test.XXXXXX)
xvfb_pid=""
openbox_pid=""
prefix="$work/wine-prefix"
cleanup() {
  stop_process "$program_pid"
  [[ $target == win32 ]] && remove_prefix "$prefix"
  stop_process "$openbox_pid"
  stop_process "$xvfb_pid"
  rm -rf "$work"
}
trap cleanup EXIT

# What a program of one's own starts from: its units, its main and its CMakeLists, no more.
sources=(CMakeLists.txt Unit1.cpp Unit1.form Unit1.h main.cpp)
present=$(cd "$example" && find . -type f -printf '%P\n' | sort | tr '\n' ' ')
expect_equal "the example is its three unit files, a main and a CMakeLists" "$present" \
  "${sources[*]} "
mkdir -p "$work/src"
(cd "$example" && cp "${sources[@]}" "$work/src/") || { fail "cannot copy the example"; finish; }
lines=$(grep -cvE '^\s*(#|$)' "$work/src/CMakeLists.txt")
if ((lines <= 12)); then
  pass "the example's CMakeLists is $lines lines besides comments"
else
  fail "the example's CMakeLists is $lines lines besides comments, more than a few"
fi

# The kit, and for the cross build the Linux kit whose tools it runs.
kit_installed() {  # BUILD PREFIX WHAT
  if cmake --install "$1" --component Development --prefix "$2" >"$work/install-$3.log" 2>&1; then
    pass "the $3 kit installs to a scratch prefix"
  else
    fail "cmake --install $1 --component Development failed: $(tail -n 3 "$work/install-$3.log")"
    return 1
  fi
}
kit_installed "$build_dir" "$work/kit" "$target" || finish
configure=(-DCMAKE_PREFIX_PATH="$work/kit")
if [[ $target == win32 ]]; then
  kit_installed "$host_build_dir" "$work/host-kit" linux || finish
  # The cross build's checker runs on the host: the example's own, built against the Linux kit.
  if cmake -S "$work/src" -B "$work/host-build" -G Ninja -DCMAKE_PREFIX_PATH="$work/host-kit" \
        >"$work/host-configure.log" 2>&1 &&
      cmake --build "$work/host-build" --target first_window_formcheck >"$work/host-build.log" 2>&1; then
    pass "the example's checker, first_window_formcheck, builds against the Linux kit"
  else
    fail "the example's checker does not build against the Linux kit: $(grep -m 3 -iE 'error|fail' "$work/host-configure.log" "$work/host-build.log" | tr '\n' ' ')"
    finish
  fi
  configure=(-DCMAKE_TOOLCHAIN_FILE="$work/kit/lib/cmake/FormWindowKit/toolchain-mingw-i686.cmake"
             -DFORM_WINDOW_KIT_HOST_TOOLS="$work/host-kit/bin"
             -DFORM_TOOLS_HOST_DIR="$work/host-build/form_tools")
fi

built() {  # SOURCE BUILD: configured and built against the kit, its output in BUILD.log
  cmake -S "$1" -B "$2" -G Ninja "${configure[@]}" >"$2.log" 2>&1 && cmake --build "$2" >>"$2.log" 2>&1
}
if built "$work/src" "$work/build"; then
  pass "the example configures and builds against the installed $target kit"
else
  fail "the example does not build against the kit: $(grep -m 3 -iE 'error|fail' "$work/build.log" | tr '\n' ' ')"
  finish
fi
# Nothing of the source or build tree: every header, library and tool came from the prefix.
if grep -qrF -e "$project_root" -e "$build_dir" "$work/build/build.ninja" "$work/build/CMakeCache.txt"; then
  fail "the example's build names the project's tree: $(grep -rhoF -m 1 -e "$project_root" -e "$build_dir" "$work/build/build.ninja" | head -n 1)"
else
  pass "the example's build uses nothing of the project's source or build tree"
fi

# A mistyped handler fails the build where the description names it; put right, it builds.
form="$work/src/Unit1.form"
cp "$form" "$work/Unit1.form.good"
sed -i 's/OnClick = Button1Click/OnClick = Button1Clik/' "$form"
at=$(awk '/OnClick = Button1Clik/ { print NR ":" index($0, "Button1Clik") }' "$form")
error="Unit1.form:$at: error: handler 'Button1Clik' for 'OnClick' of 'Button1' is not a published method of TForm1 (did you mean 'Button1Click'?)"
if cmake --build "$work/build" >"$work/mistyped.log" 2>&1; then
  fail "the example builds with the handler Button1Clik, which TForm1 does not have"
elif grep -qxF "$error" "$work/mistyped.log"; then
  pass "a mistyped handler fails the build: $error"
else
  fail "the build with a mistyped handler fails without '$error': $(grep -m 3 -i error "$work/mistyped.log" | tr '\n' ' ')"
fi
if [[ $target == linux ]]; then
  preview="$work/build/form_tools/first_window_formview"
  (cd "$work/src" && "$preview" --screenshot "$work/mistyped.png" Unit1.form) >"$work/preview.log" 2>&1
  preview_status=$?
  if [[ $preview_status -eq 1 ]] && grep -qxF "$error" "$work/preview.log"; then
    pass "the example's own formview refuses the mistyped handler with the same error"
  else
    fail "first_window_formview on the mistyped handler: status $preview_status, $(tr '\n' ' ' <"$work/preview.log")"
  fi
fi
cp "$work/Unit1.form.good" "$form"
cmake --build "$work/build" >"$work/rebuild.log" 2>&1 ||
  { fail "the example put right does not build again: $(tail -n 3 "$work/rebuild.log")"; finish; }

program="$work/build/first_window"
[[ $target == win32 ]] && program+=.exe
[[ -f "$program" ]] || { fail "no program at $program"; finish; }

start_xvfb "$work/xvfb.log" || { fail "Xvfb did not start"; finish; }
isolate_from_session "$work/session"
start_openbox "$work/openbox.log" || { fail "openbox did not start"; finish; }
[[ $target == linux ]] ||
  bash "$project_root/scripts/wine_prefix.sh" "$prefix" >"$work/prefix.log" 2>&1 ||
  { fail "making the Wine prefix failed: $(tail -n 3 "$work/prefix.log")"; finish; }
started() {  # PROGRAM: started, and its window's id in window once shown
  if [[ $target == win32 ]]; then
    WINEPREFIX=$prefix WINEDEBUG=-all wine "$1" >"$work/program.log" 2>&1 </dev/null &
  else
    "$1" >"$work/program.log" 2>&1 </dev/null &
  fi
  program_pid=$!
  window=$(wait_window "First window" 60)
}

started "$program" || { fail "the example's window did not appear"; finish; }
pass "the example's window appears"
# A point of the window's client area (Unit1.form lays it out) on the screen.
client_point() {  # X Y
  if [[ $target == win32 ]]; then
    wine_client_point "$window" "$1" "$2"
  else
    local left top
    read -r left top _ <<<"$(window_geometry "$window")"
    echo "$((left + $1)) $((top + $2))"
  fi
}
label_shot() {  # OUT: Label1 (24,24 and 200 wide) with a margin
  local x y
  read -r x y <<<"$(client_point 20 20)"
  grab_screen "$work/screen.png" && crop "$work/screen.png" "$x" "$y" 220 22 "$1"
}
label_changed() {
  label_shot "$work/after.png" && (($(differing_pixels "$work/before.png" "$work/after.png") > 20))
}
sleep 1  # the first paint
label_shot "$work/before.png"
if [[ $(colour_count "$work/before.png") -gt 1 ]]; then
  pass "Label1 shows its text"
else
  fail "Label1's area is one colour: the window is not drawn"
fi
read -r x y <<<"$(client_point 72 72)"  # Button1's middle
xdotool mousemove "$x" "$y" click 1
if wait_until 10 label_changed; then
  pass "a click on Button1 changes Label1 (its handler ran)"
else
  fail "after a click on Button1 Label1 is as it was"
fi

press "$window" alt+F4
if wait_program_exit 20 && [[ $program_status -eq 0 ]]; then
  pass "Alt+F4 closes the window and the program ends with 0"
else
  fail "the program did not end with 0 after Alt+F4 (status '${program_status:-still running}')"
fi
[[ $target == linux ]] || finish

# Label1 named by the description alone: no field, no header, a handler that leaves it be.
unnamed="$work/unnamed"
cp -r "$work/src" "$unnamed"
sed -i -e '/controls\/label.h/d' -e '/TLabel\* Label1/d' -e 's/BIND_FIELDS(Label1, /BIND_FIELDS(/' \
  "$unnamed/Unit1.h"
sed -i 's/Label1->SetCaption(.*);/SetCaption("Pressed");/' "$unnamed/Unit1.cpp"
if ! built "$unnamed" "$work/unnamed-build"; then
  fail "the example without Label1 in its code does not build: $(grep -m 3 -iE 'error|fail' "$work/unnamed-build.log" | tr '\n' ' ')"
  finish
fi
named=$(nm -C "$work/unnamed-build/CMakeFiles/first_window_windows.dir/Unit1.cpp.o" \
  "$work/unnamed-build/CMakeFiles/first_window.dir/main.cpp.o" | grep -c TLabel)
expect_equal "symbols of TLabel the program's own code names" "$named" 0
started "$work/unnamed-build/first_window" ||
  { fail "the window with Label1 named by its description alone did not appear: $(tr '\n' ' ' <"$work/program.log")"; finish; }
sleep 1  # the first paint
label_shot "$work/before.png"
if [[ $(colour_count "$work/before.png") -gt 1 ]]; then
  pass "Label1, a TLabel only the description names, is made and shows its text"
else
  fail "Label1's area is one colour with TLabel named by the description alone"
fi
press "$window" alt+F4
wait_program_exit 20 || fail "the program without Label1 in its code did not end after Alt+F4"
finish
