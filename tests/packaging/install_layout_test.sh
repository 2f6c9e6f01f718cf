#!/usr/bin/env bash
# What `cmake --install` puts where, checked the way desktops read it: the program in bin/,
# a desktop entry that desktop-file-validate accepts, the icon in the hicolor theme at each
# size, AppStream metainfo that appstreamcli accepts, the manual page and the package's
# copyright and changelog.
#
#   tests/packaging/install_layout_test.sh ROOT APPLICATION_ID VERSION
#
# ROOT is an installed tree: the prefix of `cmake --install --prefix`, or usr/ of an unpacked
# package. Prints PASS/FAIL lines; exits non-zero if any check failed.
set -uo pipefail
export LC_ALL=C

source "$(dirname "$(realpath "$0")")/../../scripts/test_helpers.sh"

[[ $# -eq 3 ]] || usage "ROOT APPLICATION_ID VERSION"
root=$(realpath -m "$1")
id=$2
version=$3

program="$root/bin/big5_caption_demo"
if [[ -f "$program" && -x "$program" ]]; then
  pass "bin/big5_caption_demo is installed and executable"
else
  fail "no executable bin/big5_caption_demo under $root"
fi

# Reads KEY of the [Desktop Entry] group.
desktop_value() {  # FILE KEY
  sed -n '/^\[Desktop Entry\]/,/^\[/ s/^'"$2"'=//p' "$1" | head -n 1
}
desktop="$root/share/applications/$id.desktop"
if [[ ! -f "$desktop" ]]; then
  fail "no desktop entry share/applications/$id.desktop"
elif report=$(desktop-file-validate "$desktop" 2>&1) && [[ -z "$report" ]]; then
  pass "desktop-file-validate accepts share/applications/$id.desktop"
else
  fail "desktop-file-validate: $report"
fi
if [[ -f "$desktop" ]]; then
  exec_name=$(desktop_value "$desktop" Exec)
  if [[ -x "$root/bin/${exec_name%% *}" ]]; then
    pass "the desktop entry starts bin/$exec_name"
  else
    fail "the desktop entry's Exec '$exec_name' is not a program in bin/"
  fi
  icon_name=$(desktop_value "$desktop" Icon)
  if [[ "$icon_name" == "$id" ]]; then
    pass "the desktop entry's icon is $icon_name"
  else
    fail "the desktop entry's Icon is '$icon_name', expected '$id'"
  fi
fi

# Width and height from a PNG's header.
png_size() {  # FILE -> "WIDTHxHEIGHT"
  python3 - "$1" <<'EOF'
import struct, sys
data = open(sys.argv[1], "rb").read(24)
if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
    sys.exit("not a PNG")
print("%dx%d" % struct.unpack(">II", data[16:24]))
EOF
}
for size in 16 32 48 64 128 256; do
  png="share/icons/hicolor/${size}x$size/apps/$id.png"
  actual=$(png_size "$root/$png" 2>&1)
  if [[ "$actual" == "${size}x$size" ]]; then
    pass "$png is ${size}x$size"
  else
    fail "$png: expected a ${size}x$size PNG, got: $actual"
  fi
done
if [[ -f "$root/share/icons/hicolor/scalable/apps/$id.svg" ]]; then
  pass "the scalable icon is installed"
else
  fail "no share/icons/hicolor/scalable/apps/$id.svg"
fi

metainfo="$root/share/metainfo/$id.metainfo.xml"
if [[ ! -f "$metainfo" ]]; then
  fail "no AppStream metainfo share/metainfo/$id.metainfo.xml"
elif report=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1); then
  pass "appstreamcli validate accepts the metainfo ($(tail -n 1 <<<"$report" | tr -cd "[:alnum:][:space:]:,"))"
else
  fail "appstreamcli validate: $report"
fi
if [[ -f "$metainfo" ]]; then
  # The fields a software centre shows, read back as it would read them.
  read -r meta_id launchable release screenshots < <(python3 - "$metainfo" <<'EOF'
import sys
import xml.etree.ElementTree as tree
component = tree.parse(sys.argv[1]).getroot()
release = component.find("releases/release")
print(component.findtext("id"), component.findtext("launchable"),
      release.get("version") if release is not None else "-",
      len(component.findall("screenshots/screenshot/image")))
EOF
  )
  if [[ "$meta_id" == "$id" && "$launchable" == "$id.desktop" ]]; then
    pass "the metainfo names $meta_id, launched by $launchable"
  else
    fail "the metainfo's id/launchable are '$meta_id'/'$launchable', expected '$id'/'$id.desktop'"
  fi
  if [[ "$release" == "$version" ]]; then
    pass "the metainfo's newest release is $release"
  else
    fail "the metainfo's newest release is '$release', expected $version"
  fi
  if [[ "$screenshots" -gt 0 ]]; then
    pass "the metainfo has $screenshots screenshot(s)"
  else
    fail "the metainfo has no screenshot"
  fi
fi

manual="$root/share/man/man1/big5_caption_demo.1.gz"
if [[ -f "$manual" ]] && gzip -dc "$manual" | grep -q '^\.TH BIG5_CAPTION_DEMO 1 .*'"$version"; then
  pass "the manual page is installed, for $version"
else
  fail "no manual page share/man/man1/big5_caption_demo.1.gz for $version"
fi
doc="$root/share/doc/big5-caption-demo"
if [[ -s "$doc/copyright" ]]; then
  pass "the copyright file is installed"
else
  fail "no $doc/copyright"
fi
changelog_top=$(gzip -dc "$doc/changelog.gz" 2>/dev/null | head -n 1)
if [[ "$changelog_top" == "big5-caption-demo ($version) "* ]]; then
  pass "the changelog's newest entry is $version"
else
  fail "the changelog's newest entry is '$changelog_top', expected version $version"
fi

finish
