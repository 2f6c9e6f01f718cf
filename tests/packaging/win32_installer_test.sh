#!/usr/bin/env bash
# The Windows installer as a user meets it, under Wine in a fresh prefix: a silent install,
# the installed program through the end-to-end scenario (tests/e2e/win32_e2e.sh), a silent
# uninstall, and a check that nothing of it is left, on disk or in the registry.
#
#   tests/packaging/win32_installer_test.sh INSTALLER.exe PRODUCT_NAME VERSION ARTIFACTS_DIR PREFIX_DIR
#
# PREFIX_DIR is made afresh and removed at the end. The uninstaller runs from a copy of
# itself in the user's Temp folder, which Windows empties on restart, so that folder is left
# out of the comparison. Prints PASS/FAIL lines; exits non-zero if any check failed.
set -uo pipefail
export LC_ALL=C

here=$(dirname "$(realpath "$0")")
source "$here/../../scripts/test_helpers.sh"

[[ $# -eq 5 ]] || usage "INSTALLER.exe PRODUCT_NAME VERSION ARTIFACTS_DIR PREFIX_DIR"
installer=$(realpath -m "$1")
product=$2
version=$3
artifacts=$(realpath -m "$4")
prefix=$(realpath -m "$5")
own_prefix_or_exit "$prefix"
trap 'remove_prefix "$prefix"' EXIT

if [[ ! -f "$installer" ]]; then
  fail "no installer at $installer (cmake --build --preset win32 --target package makes it)"
  finish
fi
rm -rf "$artifacts" "$prefix"
mkdir -p "$artifacts"
if ! bash "$project_root/scripts/wine_prefix.sh" "$prefix" >"$artifacts/prefix.log" 2>&1; then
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
# registry key, without the time stamps Wine writes beside them.
snapshot() {  # OUT_PREFIX
  (cd "$prefix/drive_c" && find . -path './users/*/Temp' -prune -o -print | sort) >"$1.files"
  sed -n 's/^\(\[[^]]*\]\).*/\1/p' "$prefix/system.reg" "$prefix/user.reg" | sort >"$1.keys"
}

# The value NAME under the key PATH (as system.reg spells it, backslashes doubled) of the
# machine's registry. (Through the environment: awk -v would undo the doubling.)
registry_value() {  # PATH NAME
  KEY="[$1]" NAME="\"$2\"" awk '
    BEGIN { key = ENVIRON["KEY"]; name = ENVIRON["NAME"] }
    index($0, key) == 1 { inside = 1; next }
    /^\[/ { inside = 0 }
    inside && index($0, name "=") == 1 { sub(/^[^=]*=/, ""); gsub(/^"|"$/, ""); print; exit }
  ' "$prefix/system.reg"
}

snapshot "$artifacts/before"

if wine_wait "$installer" /S; then
  pass "the installer runs silently and succeeds"
else
  fail "the installer ended with status $?"
fi
instdir="$prefix/drive_c/Program Files/$product"
program="$instdir/bin/big5_caption_demo.exe"
uninstaller="$instdir/Uninstall.exe"
for file in "$program" "$uninstaller"; do
  if [[ -f "$file" ]]; then
    pass "installed: ${file#"$prefix/drive_c/"}"
  else
    fail "not installed: ${file#"$prefix/drive_c/"}"
  fi
done
menu="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/$product"
shortcut="$menu/$product.lnk"
if [[ -f "$shortcut" ]] && grep -qa 'big5_caption_demo\.exe' "$shortcut"; then
  pass "the Start menu has ${shortcut#"$prefix/drive_c/"}, to the program"
else
  fail "no Start-menu shortcut to the program at ${shortcut#"$prefix/drive_c/"} (menu holds: $(ls "$menu" 2>&1 | tr '\n' ' '))"
fi
uninstall_key="Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\$product"
listed_name=$(registry_value "$uninstall_key" DisplayName)
listed_version=$(registry_value "$uninstall_key" DisplayVersion)
if [[ "$listed_name" == "$product" && "$listed_version" == "$version" ]]; then
  pass "listed among installed programs as '$listed_name' $listed_version"
else
  fail "installed programs list '$listed_name' '$listed_version', expected '$product' '$version'"
fi
snapshot "$artifacts/installed"

if [[ -f "$program" ]]; then
  passes_checks "the installed program passes the end-to-end scenario" "$artifacts/e2e.log" \
    bash "$here/../e2e/win32_e2e.sh" --installed "$program" "$artifacts/e2e" "$prefix"
fi

if [[ -f "$uninstaller" ]] && wine_wait "$uninstaller" /S; then
  pass "the uninstaller runs silently and succeeds"
else
  fail "the uninstaller is missing or failed"
fi
# A restart: Windows then deletes what the uninstaller could not delete while it ran.
wine_wait wineboot --restart
snapshot "$artifacts/after"
if diff "$artifacts/before.files" "$artifacts/after.files" >"$artifacts/files.diff"; then
  pass "after uninstalling, the files are as before installing"
else
  fail "after uninstalling, files differ from before installing: $(tr '\n' ' ' <"$artifacts/files.diff")"
fi
if diff "$artifacts/before.keys" "$artifacts/after.keys" >"$artifacts/keys.diff"; then
  pass "after uninstalling, the registry keys are as before installing"
else
  fail "after uninstalling, registry keys differ from before installing: $(tr '\n' ' ' <"$artifacts/keys.diff")"
fi
if grep -Fq "$product" "$prefix/system.reg" "$prefix/user.reg"; then
  fail "the registry still names '$product': $(grep -F "$product" "$prefix/system.reg" "$prefix/user.reg" | head -n 3)"
else
  pass "the registry no longer names '$product'"
fi
finish
