#!/usr/bin/env bash
# Builds the system with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test program there whole, then every test once more in a plain
# Release build, each in a process of its own, then each fuzz target for a
# while. Exits non-zero when anything fails.
#
# The sanitizer build is clang's and also holds the fuzz targets, so that
# the system is compiled twice, not three times: CI machines may have two
# cores. The benchmarks are built in the Release build, where they are run
# by hand, so that they keep compiling.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)

bash scripts/build.sh build-asan -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DVELLUM_SANITIZE=ON -DVELLUM_FUZZ=ON
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Each test program whole, one process each, several programs at once: a
# test that leaves state a later one trips on fails here, and the sanitized
# start of a process is paid once a program, not once a test. The fuzz
# inputs' replays run here too ("whole" and "single" label the two ways of
# running the test programs; everything else runs in both passes).
ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 600 -LE single </dev/null

# A plain build as a user makes one (Release, no sanitizers, the compiler
# the example run uses), every test once more there: code that only works
# under the sanitizers' allocator is found here.
bash scripts/build.sh build-release -DCMAKE_BUILD_TYPE=Release -DVELLUM_BENCH=ON
unset ASAN_OPTIONS UBSAN_OPTIONS
# Every test case in a process of its own: a test that passes only after
# what an earlier one left fails here.
ctest --test-dir build-release --output-on-failure -j "$jobs" --timeout 600 -LE whole </dev/null

# Each fuzz target of the sanitizer build for a bounded time, several at
# once: ten seconds each keeps the step under a minute and a half on two
# cores (longer by hand: scripts/fuzz.sh 600).
VELLUM_FUZZ_BUILD=build-asan bash scripts/fuzz.sh "${VELLUM_FUZZ_SECONDS:-10}"

echo "test: all tests passed"
