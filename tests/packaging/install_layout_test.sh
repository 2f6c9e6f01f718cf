#!/usr/bin/env bash
# What `cmake --install` puts where, checked the way desktops read it: the program in bin/,
# a desktop entry that desktop-file-validate accepts, the icon in the hicolor theme at each
# size, AppStream metainfo about which appstreamcli has nothing to say, the manual page and
# the package's copyright (the terms of LICENSE) and changelog.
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
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/install_layout_test.XXXXXX)
trap 'rm -rf "$work"' EXIT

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
  # The desktop shows that the program is starting until its first window is up, which Qt
  # then says (on X11 and on Wayland).
  startup_notify=$(desktop_value "$desktop" StartupNotify)
  if [[ "$startup_notify" == true ]]; then
    pass "the desktop entry asks for launch feedback"
  else
    fail "the desktop entry's StartupNotify is '$startup_notify', expected true"
  fi
  # What a Traditional Chinese desktop shows and searches for: its own words, not the English.
  for key in Name Comment Keywords; do
    value=$(desktop_value "$desktop" "$key\\[zh_TW\\]")
    if grep -qP '[^\x00-\x7f]' <<<"$value" && [[ "$value" != "$(desktop_value "$desktop" "$key")" ]]; then
      pass "the desktop entry's $key[zh_TW] is '$value'"
    else
      fail "the desktop entry has no Traditional Chinese $key[zh_TW] (got '$value')"
    fi
  done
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
# Validated without the network: the project's addresses are placeholders until it is
# published. Any remark at all, down to the pedantic ones, fails.
if [[ ! -f "$metainfo" ]]; then
  fail "no AppStream metainfo share/metainfo/$id.metainfo.xml"
elif report=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) &&
    ! grep -qE '^[EWIP]: ' <<<"$report"; then
  pass "appstreamcli validate --pedantic has nothing to say of the metainfo"
else
  fail "appstreamcli validate --pedantic: $report"
fi
if [[ -f "$metainfo" ]]; then
  # The fields a software centre shows, read back as it would read them: one
  # "name value" line each, "-" for a field that is missing.
  python3 - "$metainfo" >"$work/metainfo.txt" <<'EOF'
import sys
import xml.etree.ElementTree as tree
component = tree.parse(sys.argv[1]).getroot()
lang = "{http://www.w3.org/XML/1998/namespace}lang"
def text(path, language=None):
    for element in component.findall(path):
        if element.get(lang) == language:
            return " ".join((element.text or "").split()) or "-"
    return "-"
release = component.find("releases/release")
print("id", text("id"))
print("launchable", text("launchable"))
print("release", release.get("version") if release is not None else "-")
print("release_notes", " ".join("".join(release.itertext()).split()) if release is not None else "-")
print("name", text("name"))
print("name_zh_TW", text("name", "zh_TW"))
print("summary", text("summary"))
print("summary_zh_TW", text("summary", "zh_TW"))
print("developer", text("developer_name"))
for kind in ("homepage", "bugtracker", "vcs-browser"):
    print("url_" + kind, text("url[@type='%s']" % kind))
print("supports", " ".join(e.text for e in component.findall("supports/control")) or "-")
print("requires", " ".join(e.tag for e in component.find("requires") or []) or "-")
print("screenshots", " ".join(e.text for e in component.findall("screenshots/screenshot/image")) or "-")
EOF
  field() { sed -n "s/^$1 //p" "$work/metainfo.txt"; }
  if [[ "$(field id)" == "$id" && "$(field launchable)" == "$id.desktop" ]]; then
    pass "the metainfo names $id, launched by $id.desktop"
  else
    fail "the metainfo's id/launchable are '$(field id)'/'$(field launchable)', expected '$id'/'$id.desktop'"
  fi
  if [[ "$(field release)" == "$version" && "$(field release_notes)" != - ]]; then
    pass "the metainfo's newest release is $version, with notes: $(field release_notes)"
  else
    fail "the metainfo's newest release is '$(field release)' with notes '$(field release_notes)', expected $version with notes"
  fi
  for name in name summary; do
    translated=$(field "${name}_zh_TW")
    if grep -qP '[^\x00-\x7f]' <<<"$translated" && [[ "$translated" != "$(field "$name")" ]]; then
      pass "the metainfo's $name in zh_TW is '$translated'"
    else
      fail "the metainfo's $name has no Traditional Chinese translation (got '$translated')"
    fi
  done
  if [[ "$(field developer)" != - ]]; then
    pass "the metainfo names its developer, '$(field developer)'"
  else
    fail "the metainfo names no developer"
  fi
  for kind in homepage bugtracker vcs-browser; do
    if [[ "$(field "url_$kind")" == https://?* ]]; then
      pass "the metainfo's $kind address is $(field "url_$kind")"
    else
      fail "the metainfo's $kind address is '$(field "url_$kind")', expected an https address"
    fi
  done
  if [[ "$(field supports)" == *pointing* && "$(field supports)" == *keyboard* && "$(field requires)" != - ]]; then
    pass "the metainfo says the controls it supports ($(field supports)) and what it requires ($(field requires))"
  else
    fail "the metainfo supports '$(field supports)' and requires '$(field requires)', expected pointing, keyboard and a requirement"
  fi
  # A screenshot is one of the pictures the tests take, at the address it is published at;
  # before that the metainfo names none.
  screenshots=$(field screenshots)
  if [[ "$screenshots" == - ]]; then
    pass "the metainfo names no screenshot until they are published"
  else
    for image in $screenshots; do
      if [[ "$image" == https://* && -f "$here/../../docs/${image##*/}" ]]; then
        pass "the metainfo's screenshot $image is docs/${image##*/}"
      else
        fail "the metainfo's screenshot $image is no https address of a picture in docs/"
      fi
    done
  fi
fi

manual="$root/share/man/man1/big5_caption_demo.1.gz"
if [[ -f "$manual" ]] && gzip -dc "$manual" | grep -q '^\.TH BIG5_CAPTION_DEMO 1 .*'"$version"; then
  pass "the manual page is installed, for $version"
else
  fail "no manual page share/man/man1/big5_caption_demo.1.gz for $version"
fi
doc="$root/share/doc/big5-caption-demo"
# Debian's copyright file restates LICENSE: its copyright line, and its terms as the
# paragraph after "License:", lines indented by one space and " ." between paragraphs.
if [[ ! -s "$doc/copyright" ]]; then
  fail "no $doc/copyright"
elif verdict=$(python3 - "$doc/copyright" "$here/../../LICENSE" <<'EOF'
import re, sys
copyright, license = (open(name, encoding="utf-8").read() for name in sys.argv[1:])
holder = re.search(r"^Copyright \(c\) (.+)$", license, re.M)
terms = license[holder.end():].strip()
fields = re.search(r"^Copyright: (.+)\nLicense: \S+\n((?: .*\n?)+)", copyright, re.M)
if not fields:
    sys.exit("no Copyright: and License: fields with the licence's text")
restated = "\n".join("" if line == " ." else line[1:] for line in fields[2].rstrip("\n").split("\n"))
if fields[1] != holder[1]:
    sys.exit("Copyright: is '%s', LICENSE says '%s'" % (fields[1], holder[1]))
if restated != terms:
    sys.exit("the License: text differs from the terms in LICENSE")
EOF
    2>&1); then
  pass "the copyright file restates LICENSE"
else
  fail "the copyright file does not restate LICENSE: $verdict"
fi
changelog_top=$(gzip -dc "$doc/changelog.gz" 2>/dev/null | head -n 1)
if [[ "$changelog_top" == "big5-caption-demo ($version) "* ]]; then
  pass "the changelog's newest entry is $version"
else
  fail "the changelog's newest entry is '$changelog_top', expected version $version"
fi

finish
