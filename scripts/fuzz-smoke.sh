#!/usr/bin/env bash
# Runs one fuzz target on a copy of its seed corpus for a bounded time; fails on any finding.
# usage: fuzz-smoke.sh FUZZER SEED_CORPUS SECONDS
set -euo pipefail
fuzzer=$(realpath -m "$1") seeds=$(realpath -m "$2") seconds=$3
if [ ! -x "$fuzzer" ]; then
  echo "fuzz-smoke: $fuzzer is not built (make test builds the fuzz preset first)" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus"
[ -d "$seeds" ] && cp -r "$seeds"/. "$work/corpus/"
cd "$work"
status=0
"$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
  -print_final_stats=1 corpus >log 2>&1 || status=$?
grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|Done|==[0-9]+==|SUMMARY|invariant)' log || true
if [ "$status" -ne 0 ]; then
  tail -40 log >&2
  echo "fuzz-smoke: $(basename "$fuzzer") failed with status $status" >&2
  exit 1
fi
grep -q '^Done' log || { echo "fuzz-smoke: $(basename "$fuzzer") did not finish its run" >&2; exit 1; }
