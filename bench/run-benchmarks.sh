#!/usr/bin/env bash
# Measures the headless pipeline on a generated file of 32,766 lines that
# mixes every notation: records per second of each stage and of the whole
# pipeline (Google Benchmark, one thread), then the peak memory of
# kelvane-convert converting that file (/usr/bin/time -v).
# Usage: bench/run-benchmarks.sh BUILD_DIR   (make bench passes its build dir)
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One core, as the targets are stated; taskset is optional.
pin=()
if command -v taskset >/dev/null; then pin=(taskset -c 0); fi

"$build/bench/core/kelvane-mixed-input" "$work/mixed.txt"
echo "Input: $(wc -l < "$work/mixed.txt") lines, $(wc -c < "$work/mixed.txt") bytes"

"${pin[@]}" "$build/bench/core/kelvane_pipeline_bench" \
  --benchmark_out="$work/pipeline.csv" --benchmark_out_format=csv

/usr/bin/time -v "${pin[@]}" "$build/src/cli/kelvane-convert" -o "$work/converted.txt" "$work/mixed.txt" \
  2> "$work/time.txt"

# records/s of the whole pipeline, from the CSV column of that counter.
rate=$(awk -F, '/^name,/ { for (i = 1; i <= NF; i++) if ($i ~ /records\/s/) column = i }
                $1 ~ /^"?WholePipeline/ { printf "%d", $column }' "$work/pipeline.csv")
peak_kb=$(awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }' "$work/time.txt")

verdict() { if [ "$1" -eq 1 ]; then echo "met"; else echo "MISSED"; fi; }
echo
echo "Whole pipeline (load + format): $rate records/s (target >= 400000: $(verdict $((rate >= 400000))))"
echo "kelvane-convert peak memory: $((peak_kb / 1024)) MB, $peak_kb kB (target < 40 MB: $(verdict $((peak_kb < 40 * 1024))))"

echo
"${pin[@]}" "$build/bench/export/kelvane_export_bench"
echo
"$(dirname "$0")/run-batch-benchmark.sh" "$build"
