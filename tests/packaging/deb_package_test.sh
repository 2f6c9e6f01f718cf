#!/usr/bin/env bash
# The Debian package as a user meets it: what it declares (version, the libraries the
# program links, a font with the label's characters, its home page), that lintian has no tag
# for it, that the program is built hardened as Debian builds, and what it
# holds once unpacked (install_layout_test.sh), the unpacked program then going through the
# end-to-end scenario (tests/e2e/linux_e2e.sh) and showing the package's icons at 2x scale
# (window_icon_test.sh).
#
#   tests/packaging/deb_package_test.sh PACKAGE.deb APPLICATION_ID VERSION ARTIFACTS_DIR
#
# The package is unpacked with dpkg-deb -x into a scratch root, not installed. Prints
# PASS/FAIL lines; exits non-zero if any check failed.
set -uo pipefail
export LC_ALL=C

here=$(dirname "$(realpath "$0")")
source "$here/../../scripts/test_helpers.sh"

[[ $# -eq 4 ]] || usage "PACKAGE.deb APPLICATION_ID VERSION ARTIFACTS_DIR"
deb=$(realpath -m "$1")
id=$2
version=$3
artifacts=$(realpath -m "$4")

work=$(mktemp -d /tmp/deb_package_test.XXXXXX)
trap 'rm -rf "$work"' EXIT

if [[ ! -f "$deb" ]]; then
  fail "no package at $deb (cmake --build --preset linux --target package makes it)"
  finish
fi
rm -rf "$artifacts"
mkdir -p "$artifacts"

declared_version=$(dpkg-deb --field "$deb" Version)
if [[ "$declared_version" == "$version" ]]; then
  pass "the package's version is $version"
else
  fail "the package's version is '$declared_version', expected $version"
fi

root="$work/root"
if ! dpkg-deb -x "$deb" "$root"; then
  fail "dpkg-deb -x could not unpack $deb"
  finish
fi
program="$root/usr/bin/big5_caption_demo"

# Depends as one alternative group a line, versions dropped: "a | b" becomes "a b".
depends=$(dpkg-deb --field "$deb" Depends | tr ',' '\n' | sed 's/([^)]*)//g; s/|/ /g; s/  */ /g; s/^ //; s/ $//')
printf '%s\n' "$depends" >"$artifacts/depends.txt"
depends_on() { grep -qw -- "$1" <<<"$depends"; }

# Each library the program links directly must come from a package the .deb depends on.
if [[ -x "$program" ]]; then
  while read -r library path; do
    owners=$(dpkg -S "*/$library" 2>/dev/null | sed 's/:.*//; s/, /\n/g' | sort -u)
    if [[ -z "$owners" ]]; then
      fail "$library ($path) belongs to no installed package"
      continue
    fi
    found=""
    for owner in $owners; do
      depends_on "$owner" && found=$owner
    done
    if [[ -n "$found" ]]; then
      pass "the package depends on $found, which has $library"
    else
      fail "the program links $library (from $(tr '\n' ' ' <<<"$owners")) but the package does not depend on it"
    fi
  done < <(
    # NEEDED entries, each with the path the loader resolves it to.
    needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
    ldd "$program" | awk '$2 == "=>" { print $1, $3 }' | grep -Fwf <(printf '%s\n' $needed)
  )
fi

# A Traditional Chinese font: some alternative group of font packages, whose member installed
# here holds a font fontconfig says covers zh-tw.
font_group=$(grep '^fonts-' <<<"$depends" | head -n 1)
if [[ -z "$font_group" ]]; then
  fail "the package depends on no font package"
else
  covering=""
  for font_package in $font_group; do
    dpkg-query -W -f='${Status}' "$font_package" 2>/dev/null | grep -q 'install ok installed' || continue
    while read -r font_file; do
      if fc-query --format '%{lang}\n' "$font_file" 2>/dev/null | grep -qw 'zh-tw'; then
        covering="$font_package ($(basename "$font_file"))"
        break 2
      fi
    done < <(dpkg -L "$font_package" | grep -E '\.(ttf|ttc|otf)$')
  done
  if [[ -n "$covering" ]]; then
    pass "the font dependency '$font_group' has Traditional Chinese: $covering"
  else
    fail "no installed package of the font dependency '$font_group' has a font covering zh-tw"
  fi
fi

# Every tag lintian knows, the pedantic, informational and experimental ones too, is a
# failure. (What it says on standard error, such as that it runs as root, is no tag.)
lintian --pedantic --display-info --display-experimental --tag-display-limit 0 "$deb" \
  >"$artifacts/lintian.txt" 2>"$artifacts/lintian.stderr.txt"
lintian_status=$?
if [[ $lintian_status -ne 0 ]]; then
  fail "lintian ended with status $lintian_status: $(tr '\n' ' ' <"$artifacts/lintian.stderr.txt")"
elif [[ -s "$artifacts/lintian.txt" ]]; then
  fail "lintian tags the package: $(tr '\n' ' ' <"$artifacts/lintian.txt")"
else
  pass "lintian --pedantic --display-info --display-experimental has no tag for the package"
fi

# Hardened as dpkg-buildflags asks: a position-independent executable, relocations read-only
# and bound at start, the stack protector and fortified calls in use.
if [[ -x "$program" ]]; then
  dynamic=$(readelf --dynamic "$program")
  headers=$(readelf --program-headers "$program")
  symbols=$(readelf --dyn-syms --wide "$program")
  for check in "PIE:FLAGS_1.*PIE:$dynamic" "relro:GNU_RELRO:$headers" "bindnow:BIND_NOW:$dynamic" \
               "stack protector:__stack_chk_fail:$symbols" "fortify:__[a-z_]*_chk@:$symbols"; do
    IFS=: read -r what pattern _ <<<"$check"
    text=${check#*:*:}
    if grep -qE "$pattern" <<<"$text"; then
      pass "the program is hardened: $what"
    else
      fail "the program is not hardened: no $what ('$pattern' in readelf's output)"
    fi
  done
fi

# The home page the package declares is the one its metainfo gives.
homepage=$(dpkg-deb --field "$deb" Homepage)
metainfo_homepage=$(python3 -c 'import sys, xml.etree.ElementTree as t
print(t.parse(sys.argv[1]).getroot().findtext("url[@type=\"homepage\"]"))' \
  "$root/usr/share/metainfo/$id.metainfo.xml" 2>&1)
if [[ "$homepage" == https://?* && "$homepage" == "$metainfo_homepage" ]]; then
  pass "the package's Homepage is $homepage, as in its metainfo"
else
  fail "the package's Homepage is '$homepage', its metainfo's '$metainfo_homepage'"
fi

passes_checks "the unpacked package has the install layout" "$artifacts/layout.log" \
  bash "$here/install_layout_test.sh" "$root/usr" "$id" "$version"
# As if installed: the package's share/ is where the program's icons are looked for.
passes_checks "the unpacked program passes the end-to-end scenario" "$artifacts/e2e.log" \
  env XDG_DATA_DIRS="$root/usr/share:/usr/share" bash "$here/../e2e/linux_e2e.sh" "$program" \
  "$artifacts/e2e"
passes_checks "at 2x the unpacked program's window icon comes from the package's large icons" \
  "$artifacts/icon.log" bash "$here/window_icon_test.sh" "$program" "$root/usr/share" "$id"
finish
