#!/usr/bin/env bash
# Builds the system with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test there; then checks that the release build and the
# benchmarks build. Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)

bash scripts/build.sh build-asan -DVELLUM_SANITIZE=ON -DVELLUM_BENCH=OFF
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 600 </dev/null

bash scripts/build.sh build -DVELLUM_BENCH=ON -DVELLUM_TESTS=OFF
echo "test: all tests passed"
