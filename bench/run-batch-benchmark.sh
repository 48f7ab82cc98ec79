#!/usr/bin/env bash
# Measures kelvane-convert --output-dir on many field books of 300 lines:
# the wall time with -j 1 and -j 2 (the speed-up on two cores), and the peak
# memory for 100 and for 1,000 inputs, which must not grow with their number.
# Usage: bench/run-batch-benchmark.sh BUILD_DIR [FORMAT]
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
format=${2:-csv}
convert="$build/src/cli/kelvane-convert"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/in"
"$build/bench/core/kelvane-mixed-input" "$work/book.txt" 300
for i in $(seq -w 1 1000); do cp "$work/book.txt" "$work/in/site$i.txt"; done
inputs=("$work"/in/site*.txt)

# Wall seconds and peak kB of one run over the first $1 inputs with -j $2.
run() {
  rm -rf "$work/out"
  /usr/bin/time -f "%e %M" -o "$work/time.txt" \
    "$convert" --format "$format" -j "$2" --output-dir "$work/out" "${inputs[@]:0:$1}" 2> "$work/log.txt"
  cat "$work/time.txt"
}

best() {  # the least wall time of three runs, with the peak memory of that run
  for _ in 1 2 3; do run "$@"; done | sort -n | head -1
}

read -r one_seconds one_kb < <(best 1000 1)
read -r two_seconds two_kb < <(best 1000 2)
read -r _ hundred_kb < <(best 100 2)
echo "1,000 field books of 300 lines to .$format:"
echo "  -j 1: ${one_seconds} s, peak ${one_kb} kB"
echo "  -j 2: ${two_seconds} s, peak ${two_kb} kB"
echo "  speed-up: $(awk -v a="$one_seconds" -v b="$two_seconds" 'BEGIN { printf "%.2f", a / b }') (target >= 1.8)"
echo "  peak memory, 100 inputs: ${hundred_kb} kB; 1,000 inputs: ${two_kb} kB"
