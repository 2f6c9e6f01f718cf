#!/usr/bin/env bash
# Peak memory of formconv against the size of its input, both ways, at 1, 10 and 100 MB:
#   string   one property holding one long string (text: a quoted run; stream: a LongString)
#   binary   one property holding binary data
#   many     many small components (up to 60,000, under the limit of a description), each
#            with a few properties and, at the larger sizes, as many more as reach the size
#   longpath the same, read from a path of over 200 characters (every location names it)
# Prints, per case, the input's size, formconv's peak resident memory and their ratio.
# Usage: bench/formconv_memory.sh FORMCONV [SIZES_MB...]   (default sizes: 1 10 100)
set -euo pipefail

formconv=$1
shift
sizes=("${@:-1 10 100}")
read -r -a sizes <<<"${sizes[*]}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# make_text CASE MEGABYTES FILE: a text form of about that size.
make_text() {
  python3 - "$1" "$2" "$3" <<'PY'
import sys
case, megabytes, path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
size = megabytes * 1024 * 1024
with open(path, "w") as out:
    out.write("object Bench1: TBench\n")
    if case == "string":
        out.write("  Caption = '" + "x" * size + "'\n")
    elif case == "binary":
        line = "0123456789ABCDEF" * 4
        out.write("  Data = {\n")
        for _ in range(size // 2 // 32):
            out.write("    " + line + "\n")
        out.write("  }\n")
    else:
        count = min(size // 80, 60000)
        extra = "".join("    Tag{0} = {0}\n".format(j) for j in range(max(0, (size // count - 80) // 12)))
        block = ("  object W{0}: TWidget\n    Size = {0}\n    Caption = 'widget {0}'\n"
                 "    Style = [stBold]\n" + extra + "  end\n")
        written, i = 0, 0
        while written < size:
            text = block.format(i)
            out.write(text)
            written += len(text)
            i += 1
    out.write("end\n")
PY
}

peak_kb() {
  /usr/bin/time -f %M "$formconv" "$1" "$2" 2>&1 >/dev/null | tail -n 1
}

printf '%-8s %-16s %10s %12s %7s\n' case direction input_MB peak_MB ratio
long_dir=$work/$(printf 'a%.0s' {1..100})/$(printf 'b%.0s' {1..100})
mkdir -p "$long_dir"
for case in string binary many longpath; do
  dir=$work
  [[ $case == longpath ]] && dir=$long_dir
  for megabytes in "${sizes[@]}"; do
    make_text "$case" "$megabytes" "$dir/in.form"
    "$formconv" "$dir/in.form" "$dir/in.bin"
    for direction in text-to-stream stream-to-text; do
      if [[ $direction == text-to-stream ]]; then
        input=$dir/in.form output=$dir/out.bin
      else
        input=$dir/in.bin output=$dir/out.form
      fi
      rm -f "$output"
      peak=$(peak_kb "$input" "$output")
      bytes=$(stat -c %s "$input")
      awk -v c="$case" -v d="$direction" -v b="$bytes" -v p="$peak" 'BEGIN {
        printf "%-8s %-16s %10.1f %12.1f %6.1fx\n", c, d, b / 1048576, p / 1024, p * 1024 / b }'
    done
  done
done
