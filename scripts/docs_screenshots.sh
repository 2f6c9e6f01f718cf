#!/usr/bin/env bash
# Puts the end-to-end test's pictures of the two windows, frames included, where the README
# shows them: docs/form1.png (the main window) and docs/form2.png (the second window after
# its button was pressed); `make docs-screenshots` runs the test, then this. Time stamps are
# stripped, so an unchanged window leaves the file unchanged.
# Usage: scripts/docs_screenshots.sh E2E_ARTIFACTS_DIR DOCS_DIR
set -euo pipefail

source "$(dirname "$(realpath "$0")")/test_helpers.sh"

[[ $# -eq 2 ]] || usage "E2E_ARTIFACTS_DIR DOCS_DIR"
artifacts=$1
docs=$2
mkdir -p "$docs"
for window in form1 form2; do
  shot="$artifacts/$window.png"
  if [[ ! -s "$shot" ]]; then
    echo "docs_screenshots.sh: no $shot; the end-to-end test did not get that far" >&2
    exit 1
  fi
  # A window shot in one colour is a window not drawn yet, not worth showing.
  colours=$(colour_count "$shot")
  if [[ "$colours" -lt 2 ]]; then
    echo "docs_screenshots.sh: $shot is all one colour" >&2
    exit 1
  fi
  convert "$shot" -strip "$docs/$window.png"
  echo "$docs/$window.png: $(identify -format '%wx%h' "$docs/$window.png"), $colours colours"
done
