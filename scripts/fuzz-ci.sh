#!/usr/bin/env bash
# Builds the fuzzing harnesses with clang 14 (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs each for a bounded time from its seed
# corpus. Any crash, hang, sanitizer report or broken invariant fails the run.
#   scripts/fuzz-ci.sh [BUILD_DIR]     (default build-fuzz)
# PIPELINE_SECONDS and NUMBER_SECONDS set the time per harness.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build-fuzz}
PIPELINE_SECONDS=${PIPELINE_SECONDS:-50}
NUMBER_SECONDS=${NUMBER_SECONDS:-20}

CC=clang-14 CXX=clang++-14 cmake -S fuzz -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j 2

# New inputs go to a scratch folder; the seed corpus in the repository stays as it is.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run() {  # harness corpus seconds max_len
  local harness=$1 corpus=$2 seconds=$3 max_len=$4
  mkdir -p "$work/$corpus"
  echo "== $harness: $seconds s"
  if ! "$BUILD/$harness" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$work/" "$work/$corpus" fuzz/corpus/"$corpus" \
      >"$work/$harness.log" 2>&1; then
    tail -n 60 "$work/$harness.log"
    for artifact in "$work"/crash-* "$work"/timeout-* "$work"/oom-* "$work"/leak-*; do
      [ -e "$artifact" ] && { echo "finding: $(basename "$artifact")"; base64 -w0 "$artifact"; echo; }
    done
    echo "fuzz-ci: $harness found a failure" >&2
    return 1
  fi
  grep -E '^#[0-9]+[[:space:]]+DONE|stat::number_of_executed_units' "$work/$harness.log" || true
}

# One harness per core: the pipeline's beside the two number harnesses in turn.
run PipelineFuzzer pipeline "$PIPELINE_SECONDS" 4096 >"$work/pipeline.out" 2>&1 &
pipeline=$!
failed=0
run ReadNumberFuzzer read_number "$NUMBER_SECONDS" 1024 || failed=$((failed + 1))
run ConvertToNumberFuzzer convert_to_number "$NUMBER_SECONDS" 1024 || failed=$((failed + 1))
wait "$pipeline" || failed=$((failed + 1))
cat "$work/pipeline.out"
echo "fuzz: $((3 - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
