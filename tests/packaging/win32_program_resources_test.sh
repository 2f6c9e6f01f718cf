#!/usr/bin/env bash
# What the Windows program tells the system about itself: its version resource (product
# name, version, description), as windres reads it back from the .exe, and its application
# manifest asking for version 6 of the common controls, naming Windows 7 to 11 as the
# versions it supports, asking to run with the rights of whoever starts it, and declaring
# that the program is aware of each monitor's resolution (it scales its forms itself, and
# again when one moves to a monitor of another resolution).
#
#   tests/packaging/win32_program_resources_test.sh PROGRAM.exe PRODUCT_NAME VERSION
#
# Prints PASS/FAIL lines; exits non-zero if any check failed.
set -uo pipefail
export LC_ALL=C

source "$(dirname "$(realpath "$0")")/../../scripts/test_helpers.sh"

[[ $# -eq 3 ]] || usage "PROGRAM.exe PRODUCT_NAME VERSION"
program=$1
product=$2
version=$3

work=$(mktemp -d /tmp/win32_program_resources.XXXXXX)
trap 'rm -rf "$work"' EXIT

if ! i686-w64-mingw32-windres --input "$program" --output "$work/program.rc" --output-format rc; then
  fail "windres cannot read the resources of $program"
  finish
fi
# VALUE "NAME", "TEXT" of the version resource's string table.
version_string() { sed -n 's/^ *VALUE "'"$1"'", "\(.*\)"$/\1/p' "$work/program.rc"; }
expect_equal "version resource: ProductName" "$(version_string ProductName)" "$product"
expect_equal "version resource: ProductVersion" "$(version_string ProductVersion)" "$version"
expect_equal "version resource: FileVersion" "$(version_string FileVersion)" "$version"
description=$(version_string FileDescription)
if [[ -n "$description" ]]; then
  pass "version resource: FileDescription is '$description'"
else
  fail "version resource: no FileDescription"
fi
IFS=. read -r major minor patch <<<"$version"
expect_equal "version resource: FILEVERSION" \
  "$(sed -n 's/^ *FILEVERSION \(.*\)$/\1/p' "$work/program.rc" | tr -d ' ')" "$major,$minor,$patch,0"

# The manifest is resource 1 of type 24 (RT_MANIFEST), the one the loader reads at start.
if ! wrestool --extract --type=24 --name=1 --raw "$program" >"$work/manifest.xml" 2>/dev/null ||
    [[ ! -s "$work/manifest.xml" ]]; then
  fail "the program carries no application manifest (resource 1 of type 24)"
else
  common_controls=$(python3 - "$work/manifest.xml" <<'EOF'
import sys
import xml.etree.ElementTree as tree
ns = {"asm": "urn:schemas-microsoft-com:asm.v1"}
root = tree.parse(sys.argv[1]).getroot()
for identity in root.findall("asm:dependency/asm:dependentAssembly/asm:assemblyIdentity", ns):
    if identity.get("name") == "Microsoft.Windows.Common-Controls":
        print(identity.get("version"))
EOF
  )
  if [[ "$common_controls" == 6.* ]]; then
    pass "the manifest asks for the common controls $common_controls"
  else
    fail "the manifest asks for no version 6 of the common controls (got '$common_controls')"
  fi
  # Unaware, the program would be stretched as a bitmap on a screen of more than 96 dpi;
  # Wine does not do that, so only the declaration can be checked here: per-monitor v2
  # first where the system reads dpiAwareness (then per-monitor), and per-monitor in the
  # older dpiAware, which versions before per-monitor awareness read as system awareness.
  dpi_aware=$(python3 - "$work/manifest.xml" <<'EOF'
import sys
import xml.etree.ElementTree as tree
root = tree.parse(sys.argv[1]).getroot()
for name, space in (("dpiAware", "2005"), ("dpiAwareness", "2016")):
    setting = "{http://schemas.microsoft.com/SMI/%s/WindowsSettings}%s" % (space, name)
    values = [(element.text or "").strip() for element in root.iter(setting)]
    print("%s=%s" % (name, "|".join(values)))
EOF
  )
  # Each version's identifier as Windows knows it; one mistyped is a version not named.
  supported=$(python3 - "$work/manifest.xml" <<'EOF'
import sys
import xml.etree.ElementTree as tree
ns = {"c": "urn:schemas-microsoft-com:compatibility.v1"}
root = tree.parse(sys.argv[1]).getroot()
versions = {
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "10/11",
}
print(" ".join(versions.get(os.get("Id", "").lower(), "unknown:" + os.get("Id", ""))
               for os in root.findall("c:compatibility/c:application/c:supportedOS", ns)))
EOF
  )
  if [[ "$supported" == "7 8 8.1 10/11" ]]; then
    pass "the manifest names Windows 7, 8, 8.1 and 10/11 as supported"
  else
    fail "the manifest names as supported '$supported', expected 7 8 8.1 10/11"
  fi
  level=$(python3 - "$work/manifest.xml" <<'EOF'
import sys
import xml.etree.ElementTree as tree
ns = {"v3": "urn:schemas-microsoft-com:asm.v3"}
root = tree.parse(sys.argv[1]).getroot()
path = "v3:trustInfo/v3:security/v3:requestedPrivileges/v3:requestedExecutionLevel"
print(" ".join("%s uiAccess=%s" % (e.get("level"), e.get("uiAccess")) for e in root.findall(path, ns)))
EOF
  )
  if [[ "$level" == "asInvoker uiAccess=false" ]]; then
    pass "the manifest asks to run as the one who starts it (asInvoker, no UI access)"
  else
    fail "the manifest's requested execution level is '$level', expected 'asInvoker uiAccess=false'"
  fi

  expected_dpi=$'dpiAware=true/pm\ndpiAwareness=PerMonitorV2, PerMonitor'
  if [[ "$dpi_aware" == "$expected_dpi" ]]; then
    pass "the manifest declares the program aware of each monitor's resolution (per-monitor v2)"
  else
    fail "the manifest's DPI settings are '${dpi_aware//$'\n'/; }', expected '${expected_dpi//$'\n'/; }'"
  fi
fi

finish
