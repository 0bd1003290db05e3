#!/usr/bin/env bash
# Long fuzz runs: builds the libFuzzer targets with clang (build-fuzz) and runs each for
# SECONDS (default 3600), keeping what the runs find in build-fuzz/corpus for the next run and
# crashing inputs in build-fuzz/crashes. Prints each target's executions.
# JOBS and RUNS work as in scripts/fuzz.
#   bench/fuzz_long.sh [SECONDS] [TARGET...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-3600}
shift $(( $# >= 1 ? 1 : 0 ))
CC=clang CXX=clang++ cmake -S "$top" -B "$top/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DSPULWERK_FUZZ=ON -DSPULWERK_TESTS=OFF -DSPULWERK_BENCH=OFF >/dev/null
cmake --build "$top/build-fuzz" -j "$(nproc 2>/dev/null || echo 2)" --target fuzz_targets
CORPUS_DIR="$top/build-fuzz/corpus" ARTIFACT_DIR="$top/build-fuzz/crashes" \
  exec "$top/scripts/fuzz" "$top/build-fuzz" "$seconds" "$@"
