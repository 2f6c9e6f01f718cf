#!/usr/bin/env bash
# Checks that every C++ source of the repository is laid out as .clang-format says; prints
# each file that is not, and how clang-format would change it. Exit 1 if any is not.
#   scripts/check_format.sh [CLANG_FORMAT]
set -uo pipefail
cd "$(dirname "$0")/.."
clang_format=${1:-clang-format}
mapfile -t sources < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' |
                       grep -v '^tests/fuzz/corpus/')
if [[ ${#sources[@]} -eq 0 ]]; then
    echo "check_format.sh: no sources found (is this a git checkout?)" >&2
    exit 1
fi
if "$clang_format" --dry-run --Werror "${sources[@]}"; then
    echo "check_format.sh: ${#sources[@]} sources laid out as .clang-format says"
    exit 0
fi
echo "check_format.sh: run '$clang_format -i FILE' on the files above" >&2
exit 1
