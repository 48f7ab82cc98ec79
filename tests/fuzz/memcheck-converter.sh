#!/usr/bin/env bash
# Runs kelvane-convert under valgrind's memcheck on every fixture input, in
# turn writing the text table to a file (the atomic save) and the fault-slip
# data file to standard output under the other options, so that both paths
# are covered with one run per input. Any memory error or definite leak fails.
#   memcheck-converter.sh CONVERTER DATA_FOLDER
set -euo pipefail
converter=$1
data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
memcheck=(valgrind --quiet --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite)

runs=0
choices=("-o $work/out.txt" "--format mvx --precision int --convention rhr --no-projection")
while IFS= read -r -d '' input; do
  options=${choices[$((runs % 2))]}
  # shellcheck disable=SC2086 # the options are words on purpose
  if ! "${memcheck[@]}" "$converter" $options "$input" >"$work/stdout" 2>"$work/stderr"; then
    echo "memcheck failed on $input with: $options" >&2
    cat "$work/stderr" >&2
    exit 1
  fi
  runs=$((runs + 1))
done < <(find "$data" -type f -name 'input*.txt' -print0 | sort -z)

if [ "$runs" -eq 0 ]; then
  echo "no fixture inputs under $data" >&2
  exit 1
fi
echo "memcheck: $runs converter runs clean"
