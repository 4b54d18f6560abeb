#!/usr/bin/env bash
# Builds the system with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test there (the benchmarks are built too, so that they keep
# compiling; they are run by hand from a release build), then once more in a
# plain Release build, then each fuzz target for a while. Exits non-zero
# when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)

bash scripts/build.sh build-asan -DVELLUM_SANITIZE=ON -DVELLUM_BENCH=ON
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 600 </dev/null

# A plain build as a user makes one (Release, no sanitizers, no benchmarks),
# every test once more there: code that only works under the sanitizers'
# allocator is found here.
bash scripts/build.sh build-release -DCMAKE_BUILD_TYPE=Release -DVELLUM_BENCH=OFF
unset ASAN_OPTIONS UBSAN_OPTIONS
ctest --test-dir build-release --output-on-failure -j "$jobs" --timeout 600 </dev/null

# Each fuzz target for a bounded time, about two minutes in all (longer by
# hand: scripts/fuzz.sh 600).
bash scripts/fuzz.sh "${VELLUM_FUZZ_SECONDS:-15}"

echo "test: all tests passed"
