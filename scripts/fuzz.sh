#!/usr/bin/env bash
# fuzz.sh [SECONDS] [NAME...]: builds the fuzz targets with clang (libFuzzer,
# AddressSanitizer, UndefinedBehaviorSanitizer) into build-fuzz and runs each
# for SECONDS (default 60), or only the named ones, as many at once as the
# machine has cores. The corpus of a target starts from its kept inputs
# (fuzz/inputs/NAME) and grows in BUILD/corpus/NAME. A crash fails the run;
# its input is left in BUILD/crashes/NAME: copy it into fuzz/inputs/NAME to
# keep it as a test.
#
# VELLUM_FUZZ_BUILD names another build folder configured with VELLUM_FUZZ
# (scripts/test.sh uses its sanitizer build).
#
# Longer runs by hand, e.g. ten minutes each: bash scripts/fuzz.sh 600
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
build=${VELLUM_FUZZ_BUILD:-build-fuzz}
jobs=$(nproc 2>/dev/null || echo 2)
if [ "$build" = build-fuzz ]; then
  launcher=()
  command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DVELLUM_FUZZ=ON -DVELLUM_SANITIZE=ON -DVELLUM_TESTS=OFF -DVELLUM_BENCH=OFF >/dev/null
fi
cmake --build "$build" -j "$jobs" --target vellum_fuzzers >/dev/null
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for f in "$build"/bin/fuzz_*; do
    [ -x "$f" ] && names+=("${f##*/fuzz_}")
  done
fi

# One target; its log is printed when it fails.
run_one() {
  local build=$1 seconds=$2 name=$3
  local corpus=$build/corpus/$name crashes=$build/crashes/$name
  mkdir -p "$corpus" "$crashes"
  local seeds=()
  [ -d "fuzz/inputs/$name" ] && seeds=("fuzz/inputs/$name")
  echo "fuzz: $name for ${seconds}s" >&2
  if ! ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=halt_on_error=1 \
      "$build/bin/fuzz_$name" -max_total_time="$seconds" -rss_limit_mb=2048 \
      -timeout=25 -artifact_prefix="$crashes/" "$corpus" "${seeds[@]}" \
      </dev/null >"$build/$name.log" 2>&1; then
    echo "fuzz: $name FAILED; see $build/$name.log and $crashes" >&2
    tail -40 "$build/$name.log" >&2
    return 1
  fi
}
export -f run_one
printf '%s\n' "${names[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ "$build" "$seconds" {}
