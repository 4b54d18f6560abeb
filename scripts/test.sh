#!/usr/bin/env bash
# Builds the system with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test there (the benchmarks are built too, so that they keep
# compiling; they are run by hand from a release build). Exits non-zero when
# anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)

bash scripts/build.sh build-asan -DVELLUM_SANITIZE=ON -DVELLUM_BENCH=ON
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 600 </dev/null

# Each fuzz target for a bounded time (longer by hand: scripts/fuzz.sh 600).
bash scripts/fuzz.sh "${VELLUM_FUZZ_SECONDS:-60}"

echo "test: all tests passed"
