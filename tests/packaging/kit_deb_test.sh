#!/usr/bin/env bash
# The kit's -dev package as a developer meets it: its version, that lintian has no tag for it
# (the program's package is held to the same), and once unpacked its tools answering
# --version with the package's version, a manual page for each, and its CMake package
# finding everything from where it was unpacked: the example program builds against it.
#
#   tests/packaging/kit_deb_test.sh PACKAGE.deb VERSION ARTIFACTS_DIR
#
# The package is unpacked with dpkg-deb -x into a scratch root, not installed. Prints
# PASS/FAIL lines; exits non-zero if any check failed.
set -uo pipefail
export LC_ALL=C

here=$(dirname "$(realpath "$0")")
source "$here/../../scripts/test_helpers.sh"

[[ $# -eq 3 ]] || usage "PACKAGE.deb VERSION ARTIFACTS_DIR"
deb=$(realpath -m "$1")
version=$2
artifacts=$(realpath -m "$3")

work=$(mktemp -d /tmp/kit_deb_test.XXXXXX)
trap 'rm -rf "$work"' EXIT

if [[ ! -f "$deb" ]]; then
  fail "no package at $deb (cmake --build --preset linux --target package makes it)"
  finish
fi
rm -rf "$artifacts"
mkdir -p "$artifacts"

expect_equal "the package's version" "$(dpkg-deb --field "$deb" Version)" "$version"
depends=$(dpkg-deb --field "$deb" Depends)
for needed in qt6-base-dev cmake; do
  if grep -qw -- "$needed" <<<"$depends"; then
    pass "the package depends on $needed, which building against the kit needs"
  else
    fail "the package does not depend on $needed: $depends"
  fi
done

# Every tag lintian knows, as for the program's package (deb_package_test.sh).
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

root="$work/root"
if ! dpkg-deb -x "$deb" "$root"; then
  fail "dpkg-deb -x could not unpack $deb"
  finish
fi
for tool in formconv formcheck formview rescomp; do
  expect_equal "$tool --version" "$("$root/usr/bin/$tool" --version 2>&1)" \
    "$tool (Form Window Kit) $version"
  manual="$root/usr/share/man/man1/$tool.1.gz"
  if [[ -f "$manual" ]] && gzip -dc "$manual" | grep -q "^\.TH ${tool^^} 1 .*$version"; then
    pass "$tool has its manual page, for $version"
  else
    fail "no manual page usr/share/man/man1/$tool.1.gz for $version"
  fi
done

# Found where it was unpacked: the package's files find each other by relative paths.
example="$here/../../examples/first_window"
if cmake -S "$example" -B "$work/example" -G Ninja -DCMAKE_PREFIX_PATH="$root/usr" \
      >"$artifacts/example.log" 2>&1 &&
    cmake --build "$work/example" >>"$artifacts/example.log" 2>&1 &&
    [[ -x "$work/example/first_window" ]]; then
  pass "the example builds against the unpacked package"
else
  fail "the example does not build against the unpacked package (see $artifacts/example.log)"
fi
finish
