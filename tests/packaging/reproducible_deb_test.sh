#!/usr/bin/env bash
# The same commit makes the same Debian packages wherever it is built: the commit checked
# out into two folders of different depths, each built as `make package` builds it (the linux
# preset, only what the packages hold), and each package (the program's and the kit's)
# compared byte for byte with its namesake. Also that neither folder's path is in any file
# of a package and that each package dates its files from the commit.
#
#   tests/packaging/reproducible_deb_test.sh SOURCE_DIR ARTIFACTS_DIR
#
# SOURCE_DIR is a git checkout; its HEAD is built, so changes not committed are not part of
# the comparison (the test says so when there are some). The builds use
# CMAKE_BUILD_PARALLEL_LEVEL jobs (2 when it is unset). Prints PASS/FAIL lines; exits
# non-zero if any check failed.
set -uo pipefail
export LC_ALL=C

if [[ $# -ne 2 ]]; then
  echo "usage: $0 SOURCE_DIR ARTIFACTS_DIR" >&2
  exit 2
fi
src=$(realpath -m "$1")
artifacts=$(realpath -m "$2")

failures=0
pass() { echo "PASS: $*"; }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
finish() {
  if [[ $failures -gt 0 ]]; then
    echo "FAIL: $failures check(s) failed"
    exit 1
  fi
  echo "PASS: all checks"
  exit 0
}

work=$(mktemp -d /tmp/reproducible_deb_test.XXXXXX)
trap 'rm -rf "$work"' EXIT
rm -rf "$artifacts"
mkdir -p "$artifacts"

if ! commit=$(git -C "$src" rev-parse --verify HEAD 2>/dev/null); then
  fail "$src is no git checkout with a commit"
  finish
fi
if [[ -n "$(git -C "$src" status --porcelain --untracked-files=no)" ]]; then
  echo "NOTE: $src has changes not committed; the builds are of $commit without them"
fi
commit_time=$(git -C "$src" log -1 --format=%ct "$commit")
# The package's dates must come from the commit, not from whoever runs this.
unset SOURCE_DATE_EPOCH
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-2}

# Checks COMMIT out into FOLDER and makes its packages there; prints their folder.
build_packages() {  # FOLDER LOG
  local folder=$1 log=$2
  {
    git clone --quiet --no-checkout "$src" "$folder" &&
      git -C "$folder" checkout --quiet --detach "$commit" &&
      cmake -S "$folder" --preset linux -DBUILD_TESTING=OFF &&
      cmake --build "$folder/build/linux" --target package_files &&
      (cd "$folder/build/linux" && cpack -G DEB)
  } >"$log" 2>&1 || return 1
  echo "$folder/build/linux/packages"
}

first_folder="$work/first"
second_folder="$work/second/a/longer/path"
if ! first_packages=$(build_packages "$first_folder" "$artifacts/first.log"); then
  fail "the first build failed (see $artifacts/first.log)"
  finish
fi
if ! second_packages=$(build_packages "$second_folder" "$artifacts/second.log"); then
  fail "the second build failed (see $artifacts/second.log)"
  finish
fi

# The program's package and the kit's, each compared with its namesake.
expected=$(date -u -d "@$commit_time" +%Y-%m-%dT%H:%M:%S)
for first in "$first_packages"/*.deb; do
  name=$(basename "$first" .deb)
  second="$second_packages/$name.deb"
  cp "$first" "$artifacts/$name.first.deb"
  [[ -f "$second" ]] && cp "$second" "$artifacts/$name.second.deb"
  if cmp --quiet "$first" "$second"; then
    pass "two builds of $commit, in $first_folder and $second_folder, make the same $name ($(sha256sum <"$first" | cut -c1-16)...)"
  elif [[ ! -f "$second" ]]; then
    fail "the second build made no $name.deb"
  else
    # Which members differ, to start looking from.
    for n in 1 2; do
      deb=$first
      [[ $n -eq 2 ]] && deb=$second
      mkdir -p "$work/$name/unpacked$n"
      dpkg-deb -x "$deb" "$work/$name/unpacked$n/data"
      dpkg-deb -e "$deb" "$work/$name/unpacked$n/control"
      dpkg-deb --fsys-tarfile "$deb" | tar -tv --full-time >"$artifacts/$name.listing$n.txt"
    done
    differing=$(diff -rq "$work/$name/unpacked1" "$work/$name/unpacked2" | sed "s|$work/||g")
    [[ -z "$differing" ]] && differing="the same files and contents; the listings differ: $(diff "$artifacts/$name.listing1.txt" "$artifacts/$name.listing2.txt" | head -n 4 | tr '\n' ' ')"
    fail "two builds of $commit make different $name packages: $differing"
  fi

  root="$work/$name/root"
  mkdir -p "$root"
  if ! dpkg-deb -x "$first" "$root"; then
    fail "dpkg-deb -x could not unpack $name"
    continue
  fi
  leaked=""
  for folder in "$first_folder" "$work"; do
    holding=$(grep -rlaF "$folder" "$root" | sed "s|^$root/||" | head -n 3 | tr '\n' ' ')
    [[ -n "$holding" ]] && leaked+=" $folder in $holding"
  done
  if [[ -z "$leaked" ]]; then
    pass "no file of $name holds a path of the folder it was built in"
  else
    fail "files of $name hold the path of the folder it was built in:$leaked"
  fi

  dates=$(dpkg-deb --fsys-tarfile "$first" | tar -tv --full-time | awk '{ print $4 "T" $5 }' | sort -u)
  if [[ "$dates" == "$expected" ]]; then
    pass "every file of $name is dated $expected, the time of commit $commit"
  else
    fail "the files of $name are dated $(tr '\n' ' ' <<<"$dates"), expected the commit's $expected"
  fi
done
finish
