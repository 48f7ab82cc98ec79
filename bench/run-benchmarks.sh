#!/usr/bin/env bash
# Measures the headless pipeline on a generated file of 32,766 lines that
# mixes every notation: records per second of each stage and of the whole
# pipeline (Google Benchmark, one thread), then kelvane-convert as a whole
# process on that file and for --help: CPU time, peak memory, page faults
# and the Qt libraries it maps; and the peer script (bench/peer/) on the same
# file right after it, with the ratio of their CPU times.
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

"${pin[@]}" "$build/bench/cli/kelvane_converter_process_bench" --benchmark_repetitions=10 \
  --benchmark_report_aggregates_only=true --benchmark_out="$work/process.csv" --benchmark_out_format=csv

# A column of a benchmark's row in a Google Benchmark CSV, by the column's name.
value() {
  awk -F, -v row="$2" -v name="$3" '
    /^name,/ { for (i = 1; i <= NF; i++) if ($i ~ name) column = i }
    $1 ~ "^\"?" row "\"?$" { printf "%s", $column }' "$1"
}
rate=$(value "$work/pipeline.csv" WholePipeline 'records/s' | cut -d. -f1)
table_ms=$(value "$work/process.csv" TextTable/manual_time_least real_time)
table_mb=$(value "$work/process.csv" TextTable/manual_time_least 'peak MB')
table_qt=$(value "$work/process.csv" TextTable/manual_time_least 'Qt libraries')
help_ms=$(value "$work/process.csv" Help/manual_time_least real_time)
peer_ms=$(value "$work/process.csv" PeerScript/manual_time_least real_time)

verdict() { if awk "BEGIN { exit !($1) }"; then echo "met"; else echo "MISSED"; fi; }
echo
echo "Whole pipeline (load + format): $rate records/s (target >= 400000: $(verdict "$rate >= 400000"))"
echo "kelvane-convert --format table, whole process, least CPU time: $table_ms ms (target <= 60: $(verdict "$table_ms <= 60"))"
echo "  peak memory: $table_mb MB (target <= 20: $(verdict "$table_mb <= 20")); Qt libraries mapped: $table_qt"
echo "kelvane-convert --help, whole process, least CPU time: $help_ms ms (target < 5: $(verdict "$help_ms < 5"))"
ratio=$(awk "BEGIN { printf \"%.1f\", $peer_ms / $table_ms }")
echo "The peer script on the same file, least CPU time: $peer_ms ms: kelvane-convert $ratio times faster (aim: 15)"

echo
"${pin[@]}" "$build/bench/export/kelvane_export_bench"
echo
"$(dirname "$0")/run-batch-benchmark.sh" "$build"
