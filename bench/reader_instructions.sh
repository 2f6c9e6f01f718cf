#!/bin/bash
# Instructions one read of the 1,000-button window takes, tree built and destroyed, through
# each reader, counted by callgrind over ten reads.
#   bench/reader_instructions.sh [BUILD_DIR]      (default build/linux)
set -euo pipefail
build=${1:-build/linux}
program=$build/bench/reader_instructions
times=10
for reader in binary text; do
    out=$(mktemp)
    valgrind --tool=callgrind --callgrind-out-file="$out" \
        --toggle-collect="read_and_destroy_$reader*" "$program" "$reader" "$times" >/dev/null 2>"$out.log"
    total=$(sed -n 's/.*Collected : *\([0-9]*\).*/\1/p' "$out.log")
    echo "$reader reader: $((total / times)) instructions a read"
    rm -f "$out" "$out.log"
done
