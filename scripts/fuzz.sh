#!/usr/bin/env bash
# Fuzz campaigns over the form codecs, with the libFuzzer programs of the `fuzz` preset
# (build them first: `make fuzz` does both).
# Usage: scripts/fuzz.sh run [SECONDS] [WORKERS] [TARGET...]
#          runs each target (default: all five) for SECONDS (default 60) in WORKERS
#          processes (default: half the cores, at most 8), starting from the seeds and the
#          saved corpus; what it finds new goes to build/fuzz/corpus/NAME, crashes to
#          build/fuzz/findings/NAME/, the log to build/fuzz/logs/NAME.log. Prints, per
#          target, the executions, the coverage (edges) and the result.
#        scripts/fuzz.sh merge [TARGET...]
#          minimises the seeds, the saved corpus and what runs found into the smallest set
#          with the same coverage, and makes that tests/fuzz/corpus/NAME
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/fuzz
all_targets=(stream_read stream_load text_convert stream_round_trip text_edit)

is_text_target() { [[ $1 == text_convert || $1 == text_edit ]]; }
dictionary_of() { is_text_target "$1" && echo text.dict || echo stream.dict; }
seeds_of() { is_text_target "$1" && echo "$build/seeds/text" || echo "$build/seeds/stream"; }

# Every form the program carries and every fixture: as text for the text target, and for
# the stream targets converted to streams, with the malformed streams as they are.
make_seeds() {
  rm -rf "$build/seeds"
  mkdir -p "$build/seeds/text" "$build/seeds/stream"
  local form name
  for form in "$root"/forms/*.form "$root"/tests/data/forms/*.form \
              "$root"/tests/data/forms/bad/*.form "$root"/tests/data/gui/*.form; do
    name=$(basename "$(dirname "$form")")_$(basename "$form" .form)
    cp "$form" "$build/seeds/text/$name.form"
    "$build/tools/formconv/formconv" "$form" "$build/seeds/stream/$name.bin" 2>/dev/null || true
  done
  cp "$root"/tests/data/forms/bad/*.bin "$root"/tests/data/gui/*.fstream "$build/seeds/stream/"
}

run_target() {
  local name=$1 seconds=$2 workers=$3
  local log=$build/logs/$name.log
  mkdir -p "$build/corpus/$name" "$build/findings/$name" "$build/logs"
  local status=0
  "$build/tests/fuzz/${name}_fuzz" -fork="$workers" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -dict="$root/tests/fuzz/$(dictionary_of "$name")" \
    -artifact_prefix="$build/findings/$name/" \
    "$build/corpus/$name" "$root/tests/fuzz/corpus/$name" "$(seeds_of "$name")" \
    >"$log" 2>&1 || status=$?
  # The last status line of a fork run: "#EXECUTIONS: cov: EDGES ft: ... crash: N ...".
  local last executions edges
  last=$(grep -E '^#[0-9]+: cov: ' "$log" | tail -n 1 || true)
  executions=$(sed -E 's/^#([0-9]+):.*/\1/' <<<"$last")
  edges=$(sed -E 's/.* cov: ([0-9]+).*/\1/' <<<"$last")
  local result="no finding"
  if [[ $status -ne 0 ]] || ls "$build/findings/$name"/* >/dev/null 2>&1; then
    result="FINDING (exit $status): see $log and $build/findings/$name/"
  fi
  printf '%-18s %12s executions  %6s edges  %s\n' "$name" "${executions:-?}" "${edges:-?}" \
    "$result"
  [[ $result == "no finding" ]]
}

merge_target() {
  local name=$1
  local merged=$build/merged/$name
  rm -rf "$merged"
  mkdir -p "$merged" "$build/corpus/$name" "$build/logs"
  # A set cover: the fewest inputs that reach every feature, not each input that adds to
  # those before it, which keeps about twice as many.
  "$build/tests/fuzz/${name}_fuzz" -set_cover_merge=1 -rss_limit_mb=2048 "$merged" \
    "$root/tests/fuzz/corpus/$name" "$build/corpus/$name" "$(seeds_of "$name")" \
    >"$build/logs/$name.merge.log" 2>&1
  rm -rf "$root/tests/fuzz/corpus/$name"
  mv "$merged" "$root/tests/fuzz/corpus/$name"
  echo "$name: $(ls "$root/tests/fuzz/corpus/$name" | wc -l) inputs," \
    "$(( $(du -sb "$root/tests/fuzz/corpus/$name" | cut -f1) / 1024 )) KB"
}

command=${1:-run}
shift || true
case "$command" in
  run)
    seconds=${1:-60}
    cores=$(nproc 2>/dev/null || echo 2)
    workers=${2:-$(( cores / 2 > 8 ? 8 : (cores / 2 > 0 ? cores / 2 : 1) ))}
    shift 2 || shift $#
    targets=("${@:-${all_targets[@]}}")
    make_seeds
    failed=0
    for name in "${targets[@]}"; do
      run_target "$name" "$seconds" "$workers" || failed=1
    done
    exit $failed ;;
  merge)
    targets=("${@:-${all_targets[@]}}")
    make_seeds
    for name in "${targets[@]}"; do
      merge_target "$name"
    done ;;
  *) echo "fuzz.sh: unknown command '$command' (expected run or merge)" >&2; exit 2 ;;
esac
