#!/usr/bin/env bash
# fuzz.sh [SECONDS] [NAME...]: builds the fuzz targets with clang (libFuzzer,
# AddressSanitizer, UndefinedBehaviorSanitizer) into build-fuzz and runs each
# for SECONDS (default 60), or only the named ones. The corpus of a target
# starts from its kept inputs (fuzz/inputs/NAME) and grows in
# build-fuzz/corpus/NAME. A crash fails the run; its input is left in
# build-fuzz/crashes/NAME: copy it into fuzz/inputs/NAME to keep it as a test.
#
# Longer runs by hand, e.g. ten minutes each: bash scripts/fuzz.sh 600
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DVELLUM_FUZZ=ON -DVELLUM_SANITIZE=ON -DVELLUM_TESTS=OFF -DVELLUM_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc 2>/dev/null || echo 2)" --target vellum_fuzzers >/dev/null
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for f in build-fuzz/bin/fuzz_*; do
    [ -x "$f" ] && names+=("${f##*/fuzz_}")
  done
fi
status=0
for name in "${names[@]}"; do
  corpus=build-fuzz/corpus/$name
  crashes=build-fuzz/crashes/$name
  mkdir -p "$corpus" "$crashes"
  seeds=()
  [ -d "fuzz/inputs/$name" ] && seeds=("fuzz/inputs/$name")
  echo "fuzz: $name for ${seconds}s" >&2
  if ! ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=halt_on_error=1 \
      "build-fuzz/bin/fuzz_$name" -max_total_time="$seconds" -rss_limit_mb=2048 \
      -timeout=25 -artifact_prefix="$crashes/" "$corpus" "${seeds[@]}" \
      </dev/null >"build-fuzz/$name.log" 2>&1; then
    echo "fuzz: $name FAILED; see build-fuzz/$name.log and $crashes" >&2
    tail -40 "build-fuzz/$name.log" >&2
    status=1
  fi
done
exit $status
