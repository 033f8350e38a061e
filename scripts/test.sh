#!/usr/bin/env bash
# Installs the dependencies, builds everything with warnings as errors, and runs every test,
# first in the normal build, then under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
for preset in ci sanitize; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
# The network message reader under libFuzzer, ASan and UBSan, for a bounded time from the
# checked-in seeds (fuzz/README.md says how to run it longer).
cmake -S . -B build/fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DGAME_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build build/fuzz -j "$jobs" --target net_message_fuzz
fuzz/run.sh build/fuzz/fuzz/net_message_fuzz 60
