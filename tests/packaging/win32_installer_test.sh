#!/usr/bin/env bash
# The Windows installer as a user meets it, under Wine in a fresh prefix. First what it
# is: a Unicode installer with a version resource of its own, whose pages show the licence
# (on an X server of the test's own). Then, once for everyone
# (/AllUsers, what a silent install does by default) and once for the user alone
# (/CurrentUser): a silent install; the files, the licence among them, in Program Files or
# the user's own programs folder; the program's Start-menu shortcut and no other; its entry
# among the installed programs with the values the system's settings read; the installed
# program through the end-to-end scenario (tests/e2e/win32_e2e.sh; once, for everyone); a
# silent uninstall with the entry's QuietUninstallString, as the system would run it; and a
# check that nothing of it is left, on disk or in the registry.
#
#   tests/packaging/win32_installer_test.sh INSTALLER.exe PRODUCT_NAME VERSION HOMEPAGE_URL ARTIFACTS_DIR PREFIX_DIR
#
# PREFIX_DIR is made afresh and removed at the end. The uninstaller runs from a copy of
# itself in the user's Temp folder, which Windows empties on restart, so that folder is left
# out of the comparison. Prints PASS/FAIL lines; exits non-zero if any check failed.
set -uo pipefail
export LC_ALL=C

here=$(dirname "$(realpath "$0")")
source "$here/../../scripts/test_helpers.sh"
source "$here/../../scripts/private_display.sh"

[[ $# -eq 6 ]] || usage "INSTALLER.exe PRODUCT_NAME VERSION HOMEPAGE_URL ARTIFACTS_DIR PREFIX_DIR"
installer=$(realpath -m "$1")
product=$2
version=$3
homepage=$4
artifacts=$(realpath -m "$5")
prefix=$(realpath -m "$6")
own_prefix_or_exit "$prefix"

xvfb_pid=""
openbox_pid=""
cleanup() {
  [[ -n "$openbox_pid" ]] && kill "$openbox_pid" 2>/dev/null
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null
  remove_prefix "$prefix"
}
trap cleanup EXIT

if [[ ! -f "$installer" ]]; then
  fail "no installer at $installer (cmake --build --preset win32 --target package makes it)"
  finish
fi
rm -rf "$artifacts" "$prefix"
mkdir -p "$artifacts"
if ! bash "$here/../../scripts/wine_prefix.sh" "$prefix" >"$artifacts/prefix.log" 2>&1; then
  fail "making the Wine prefix failed (see $artifacts/prefix.log)"
  finish
fi
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY

# Runs a Windows program in the prefix and waits until every process it started has ended
# and the registry is written back to the prefix's files.
wine_wait() {
  local status=0
  wine "$@" >>"$artifacts/wine.log" 2>&1 </dev/null || status=$?
  wineserver -w
  return $status
}

# What the prefix holds: every path under drive_c but the users' Temp folders, and every
# registry key, machine's or user's, without the time stamps Wine writes beside them.
snapshot() {  # OUT_PREFIX
  (cd "$prefix/drive_c" && find . -path './users/*/Temp' -prune -o -print | sort) >"$1.files"
  for hive in system.reg user.reg; do
    sed -n 's/^\(\[[^]]*\]\).*/'"$hive"' \1/p' "$prefix/$hive"
  done | sort >"$1.keys"
}

# The value NAME under the key PATH (as the .reg files spell it, backslashes doubled) of the
# machine's registry (system.reg) or the user's (user.reg): a string as it is (without its
# quotes and escapes), a number as dword:XXXXXXXX. (Through the environment: awk -v would
# undo the doubling.)
registry_value() {  # FILE PATH NAME
  KEY="[$2]" NAME="\"$3\"" awk '
    BEGIN { key = ENVIRON["KEY"]; name = ENVIRON["NAME"] }
    index($0, key) == 1 { inside = 1; next }
    /^\[/ { inside = 0 }
    inside && index($0, name "=") == 1 {
      sub(/^[^=]*=/, "")
      if (sub(/^"/, "")) {  # a string: undo the escapes of \\ and \"
        sub(/"$/, "")
        plain = ""
        for (i = 1; i <= length($0); i++) {
          c = substr($0, i, 1)
          if (c == "\\") c = substr($0, ++i, 1)
          plain = plain c
        }
        $0 = plain
      }
      print; exit
    }
  ' "$prefix/$1"
}

# Where a Windows path of the prefix's drive C is.
unix_path() {  # WINDOWS_PATH
  local path=${1//\\//}
  printf '%s\n' "$prefix/drive_c/${path#[Cc]:/}"
}

# A Unicode installer calls the wide (...W) functions of Windows, an ANSI one the ...A ones.
imports=$(i686-w64-mingw32-objdump -p "$installer" | awk '/DLL Name:/ { dll = $3 } $3 ~ /^[A-Za-z]/ && NF == 3 { print $3 }')
if grep -qx 'RegSetValueExW' <<<"$imports" && grep -qx 'CreateDirectoryW' <<<"$imports" &&
    ! grep -qx 'RegSetValueExA' <<<"$imports"; then
  pass "the installer is a Unicode one (it writes files and the registry through the wide functions)"
else
  fail "the installer is no Unicode one: it imports $(grep -E '^(RegSetValueEx|CreateDirectory)[AW]$' <<<"$imports" | tr '\n' ' ')"
fi

if i686-w64-mingw32-windres --input "$installer" --output "$artifacts/installer.rc" --output-format rc 2>"$artifacts/windres.log"; then
  version_string() { sed -n 's/^ *VALUE "'"$1"'", "\(.*\)"$/\1/p' "$artifacts/installer.rc"; }
  IFS=. read -r major minor patch <<<"$version"
  numbers=$(sed -n 's/^ *FILEVERSION \(.*\)$/\1/p' "$artifacts/installer.rc" | tr -d ' ')
  if [[ "$(version_string ProductName)" == "$product" && "$(version_string ProductVersion)" == "$version" &&
        "$numbers" == "$major,$minor,$patch,0" && -n "$(version_string FileDescription)" ]]; then
    pass "the installer's version resource says $(version_string FileDescription), $numbers"
  else
    fail "the installer's version resource says '$(version_string ProductName)' '$(version_string ProductVersion)' ($numbers), expected '$product' '$version' ($major,$minor,$patch,0)"
  fi
else
  fail "windres reads no resources from the installer: $(cat "$artifacts/windres.log")"
fi

# The licence as the installer shows it: run without /S on an X server of its own, past the
# welcome page to the next, which is read back by OCR; then cancelled, so that nothing is
# installed. The page must show LICENSE's terms.
terms=$(grep -m 1 -A 2 '^Copyright' "$here/../../LICENSE" | tail -n 1 | cut -d ' ' -f 1-4)
page_text=""
if start_xvfb "$artifacts/xvfb.log" && start_openbox "$artifacts/openbox.log"; then
  wine "$installer" >>"$artifacts/wine.log" 2>&1 </dev/null &
  window=""
  for _ in $(seq 150); do
    window=$(xdotool search --onlyvisible --name "^$product Setup" 2>/dev/null | head -n 1)
    [[ -n "$window" ]] && break
    sleep 0.2
  done
  if [[ -n "$window" ]]; then
    xdotool windowactivate --sync "$window" key --clearmodifiers Return
    for _ in $(seq 20); do
      sleep 0.5
      eval "$(xdotool getwindowgeometry --shell "$window")"
      import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$artifacts/licence-page.png"
      convert "$artifacts/licence-page.png" -resize 300% "$artifacts/licence-page-large.png"
      page_text=$(tesseract "$artifacts/licence-page-large.png" - 2>/dev/null)
      grep -q 'License Agreement' <<<"$page_text" && break
    done
    # Cancel, and say yes to quitting.
    xdotool windowactivate --sync "$window" key --clearmodifiers Escape
    sleep 1
    confirm=$(xdotool search --onlyvisible --name "^$product Setup" 2>/dev/null | grep -vx "$window" | head -n 1)
    [[ -n "$confirm" ]] && xdotool windowactivate --sync "$confirm" key --clearmodifiers Return
  fi
  timeout 30 wineserver -w || wineserver -k
  printf '%s\n' "$page_text" >"$artifacts/licence-page.txt"
  if grep -q 'License Agreement' <<<"$page_text" && grep -qF "$terms" <<<"$page_text"; then
    pass "the installer's second page is the licence, showing '$terms ...'"
  else
    fail "the installer shows no licence page with '$terms' (see licence-page.png, licence-page.txt)"
  fi
else
  fail "no X server and window manager for the installer's pages (see $artifacts/xvfb.log)"
fi
[[ -n "$openbox_pid" ]] && kill "$openbox_pid" 2>/dev/null
[[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null
wait 2>/dev/null
openbox_pid=""
xvfb_pid=""
unset DISPLAY

snapshot "$artifacts/before"

uninstall_key="Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\$product"

# One install, use and uninstall in MODE: AllUsers (the machine's registry, Program Files,
# everyone's Start menu) or CurrentUser (the user's registry, programs folder and menu).
install_round() {  # MODE
  local mode=$1 registry folder_pattern menu_root options
  if [[ $mode == AllUsers ]]; then
    registry=system.reg
    folder_pattern="Program Files/$product"
    menu_root="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
    options=(/S)
  else
    registry=user.reg
    folder_pattern="users/*/AppData/Local/Programs/$product"
    menu_root=$(echo "$prefix"/drive_c/users/*/AppData/Roaming/Microsoft/Windows/"Start Menu"/Programs)
    options=(/S /CurrentUser)
  fi
  value() { registry_value "$registry" "$uninstall_key" "$1"; }

  if wine_wait "$installer" "${options[@]}"; then
    pass "$mode: the installer runs silently (${options[*]}) and succeeds"
  else
    fail "$mode: the installer (${options[*]}) ended with status $?"
  fi

  local listed_name listed_version location instdir
  listed_name=$(value DisplayName)
  listed_version=$(value DisplayVersion)
  if [[ "$listed_name" == "$product" && "$listed_version" == "$version" ]]; then
    pass "$mode: listed among installed programs as '$listed_name' $listed_version"
  else
    fail "$mode: installed programs in $registry list '$listed_name' '$listed_version', expected '$product' '$version'"
  fi
  location=$(value InstallLocation)
  instdir=$(unix_path "$location")
  # shellcheck disable=SC2053  # the pattern is meant to match
  if [[ -n "$location" && "${instdir#"$prefix/drive_c/"}" == $folder_pattern && -d "$instdir" ]]; then
    pass "$mode: installed into $location, which InstallLocation names"
  else
    fail "$mode: InstallLocation is '$location', expected an existing folder C:/$folder_pattern"
    instdir="$prefix/drive_c/$folder_pattern"
  fi

  local program="$instdir/bin/big5_caption_demo.exe" uninstaller="$instdir/Uninstall.exe"
  for file in "$program" "$uninstaller"; do
    if [[ -f "$file" ]]; then
      pass "$mode: installed: ${file#"$prefix/drive_c/"}"
    else
      fail "$mode: not installed: ${file#"$prefix/drive_c/"}"
    fi
  done
  if cmp --quiet "$instdir/LICENSE.txt" "$here/../../LICENSE"; then
    pass "$mode: the licence is installed beside the program, as LICENSE.txt"
  else
    fail "$mode: no LICENSE.txt with the text of LICENSE in ${instdir#"$prefix/drive_c/"}"
  fi

  # The program's shortcut and nothing else: the system's settings are where it is removed.
  local menu="$menu_root/$product" shortcut
  shortcut="$menu/$product.lnk"
  if [[ -f "$shortcut" ]] && grep -qa 'big5_caption_demo\.exe' "$shortcut"; then
    pass "$mode: the Start menu has ${shortcut#"$prefix/drive_c/"}, to the program"
  else
    fail "$mode: no Start-menu shortcut to the program at ${shortcut#"$prefix/drive_c/"} (menu holds: $(ls "$menu" 2>&1 | tr '\n' ' '))"
  fi
  local entries
  entries=$(ls "$menu" 2>/dev/null | grep -vxF "$product.lnk")
  if [[ -z "$entries" ]]; then
    pass "$mode: the Start menu holds no other entry (no Uninstall)"
  else
    fail "$mode: the Start menu holds more than the program: $(tr '\n' ' ' <<<"$entries")"
  fi

  # What the system's list of installed programs reads besides the name.
  local uninstall quiet size expected_size
  uninstall=$(value UninstallString)
  quiet=$(value QuietUninstallString)
  if [[ "$uninstall" == "\"$location\\Uninstall.exe\" /$mode" && "$quiet" == "$uninstall /S" ]]; then
    pass "$mode: UninstallString is $uninstall, QuietUninstallString $quiet"
  else
    fail "$mode: UninstallString is '$uninstall' and QuietUninstallString '$quiet', expected '\"$location\\Uninstall.exe\" /$mode' and the same with /S"
  fi
  for name in NoModify NoRepair; do
    if [[ "$(value "$name")" == dword:00000001 ]]; then
      pass "$mode: $name is the number 1"
    else
      fail "$mode: $name is '$(value "$name")', expected dword:00000001"
    fi
  done
  size=$(value EstimatedSize)
  # The size of what is installed, in KiB.
  expected_size=$(find "$instdir" -type f -printf '%s\n' | awk '{ total += $1 } END { print int(total / 1024) }')
  if [[ "$size" == dword:* ]] && (( ${expected_size:-0} > 0 && 16#${size#dword:} >= expected_size - 1 &&
                                    16#${size#dword:} <= expected_size + 1 )); then
    pass "$mode: EstimatedSize is $((16#${size#dword:})) KiB, what the installed files take"
  else
    fail "$mode: EstimatedSize is '$size', expected the number $expected_size (KiB installed)"
  fi
  if [[ "$(value URLInfoAbout)" == "$homepage" ]]; then
    pass "$mode: URLInfoAbout is $homepage"
  else
    fail "$mode: URLInfoAbout is '$(value URLInfoAbout)', expected $homepage"
  fi
  if [[ "$(value DisplayIcon)" == "$location\\bin\\big5_caption_demo.exe" && -n "$(value Publisher)" ]]; then
    pass "$mode: the entry's icon is the program's, its publisher '$(value Publisher)'"
  else
    fail "$mode: the entry's DisplayIcon is '$(value DisplayIcon)', its Publisher '$(value Publisher)'"
  fi
  snapshot "$artifacts/installed-$mode"

  if [[ $mode == AllUsers && -f "$program" ]]; then
    if bash "$here/../e2e/win32_e2e.sh" --installed "$program" "$artifacts/e2e" "$prefix" \
        >"$artifacts/e2e.log" 2>&1; then
      pass "$mode: the installed program passes the end-to-end scenario (see e2e.log)"
    else
      grep '^FAIL' "$artifacts/e2e.log"
      fail "$mode: the installed program fails the end-to-end scenario (see $artifacts/e2e.log)"
    fi
  fi

  # QuietUninstallString as the system runs it: the quoted program, then its arguments.
  local command arguments
  command=${quiet#\"}
  command=${command%%\"*}
  read -ra arguments <<<"${quiet#\"$command\"}"
  if [[ -n "$quiet" ]] && wine_wait "$command" "${arguments[@]}"; then
    pass "$mode: QuietUninstallString runs and succeeds"
  else
    fail "$mode: QuietUninstallString '$quiet' is missing or failed"
  fi
  # A restart: Windows then deletes what the uninstaller could not delete while it ran.
  wine_wait wineboot --restart
  snapshot "$artifacts/after-$mode"
  if [[ $mode == CurrentUser ]]; then
    # Shared places that a first install for the user makes and Windows keeps: the user's
    # programs folder and list of installed programs. They may stay, if left empty.
    local shared_folder=${instdir%/*} shared_key="user.reg [Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall]"
    if [[ -d "$shared_folder" && -z "$(ls -A "$shared_folder")" ]]; then
      grep -vxF "./${shared_folder#"$prefix/drive_c/"}" "$artifacts/after-$mode.files" >"$artifacts/after.tmp"
      mv "$artifacts/after.tmp" "$artifacts/after-$mode.files"
    fi
    grep -vxF "$shared_key" "$artifacts/after-$mode.keys" >"$artifacts/after.tmp"
    mv "$artifacts/after.tmp" "$artifacts/after-$mode.keys"
  fi
  if diff "$artifacts/before.files" "$artifacts/after-$mode.files" >"$artifacts/files-$mode.diff"; then
    pass "$mode: after uninstalling, the files are as before installing"
  else
    fail "$mode: after uninstalling, files differ from before installing: $(tr '\n' ' ' <"$artifacts/files-$mode.diff")"
  fi
  if diff "$artifacts/before.keys" "$artifacts/after-$mode.keys" >"$artifacts/keys-$mode.diff"; then
    pass "$mode: after uninstalling, the registry keys are as before installing"
  else
    fail "$mode: after uninstalling, registry keys differ from before installing: $(tr '\n' ' ' <"$artifacts/keys-$mode.diff")"
  fi
  if grep -Fq "$product" "$prefix/system.reg" "$prefix/user.reg"; then
    fail "$mode: the registry still names '$product': $(grep -F "$product" "$prefix/system.reg" "$prefix/user.reg" | head -n 3)"
  else
    pass "$mode: the registry no longer names '$product'"
  fi
}

install_round AllUsers
install_round CurrentUser
finish
