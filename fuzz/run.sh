#!/usr/bin/env bash
# Runs the network message fuzz target for a bounded time from the checked-in seeds:
#   fuzz/run.sh <path to net_message_fuzz> [seconds, default 60]
# New inputs it finds go to a scratch folder, so the checked-in corpus stays small.
set -euo pipefail
target=$1
seconds=${2:-60}
here="$(cd "$(dirname "$0")" && pwd)"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  "$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 -print_final_stats=1 \
  "$scratch" "$here/corpus"
