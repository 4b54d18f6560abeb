#!/usr/bin/env bash
# Peak memory of vellum-print as jobs grow: jobs of 100, 1,000 and 10,000
# Letter pages of 200 polygons (10 segments each, filled and stroked by
# turns) are generated into a temporary folder and printed to a PDF, each
# under /usr/bin/time -v. Prints each job's peak resident set, the PDF's
# object count, and the largest job's peak against the target: at most 1.1
# times the 100-page figure plus 8 bytes per object written.
#
#   bash bench/memory_pages.sh [BUILD_DIR] [--job JOB.json] [PAGES...]
#
# BUILD_DIR defaults to build-release (a Release build with vellum-print,
# vellumdrv, vellumui and winreg built); the pages default to 100 1000 10000.
# With --job the pages are the first page of that job file instead (a text
# page of tests/e2e, say), repeated, printed in the default bands.
#
# Measured (Release), 10,000 pages against the target:
#   --job tests/e2e/doc-letter.json, before glyph forms: 49,488 KiB, target
#     47,841 (3,070,008 objects): not met; after glyph forms, joined crossing
#     parts and five-byte offsets: 33,148 KiB, target 37,450 (1,830,033): met
#   polygons: 69,720 KiB, target 98,385 (10,060,003 objects): met
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
shift || true
source_job=
if [ "${1:-}" = --job ]; then
  source_job=$(realpath "$2")
  shift 2
fi
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(100 1000 10000)
tool="$build/bin/vellum-print"
[ -x "$tool" ] || { echo "no $tool: build vellum-print, vellumdrv and vellumui first" >&2; exit 1; }
work=$(mktemp -d /tmp/vellum-memory.XXXXXX)
trap 'rm -rf "$work"' EXIT
export WINPLAT_ROOT="$work/root"
mkdir -p "$WINPLAT_ROOT"
# The host's zlib, as setup registers it, so that the content is deflated.
bash scripts/register-zlib.sh --winreg "$build/bin/winreg" --root "$WINPLAT_ROOT" >/dev/null || echo "zlib not registered: the content is written plain" >&2

declare -A peak objects
for pages in "${counts[@]}"; do
  job="$work/job$pages.json"
  if [ -n "$source_job" ]; then
    python3 - "$pages" "$source_job" >"$job" <<'PY'
import sys, json
pages = int(sys.argv[1])
with open(sys.argv[2], encoding="utf-8") as f:
    source = json.load(f)
source["pages"] = [source["pages"][0]] * pages
json.dump(source, sys.stdout)
PY
  else
  python3 - "$pages" >"$job" <<'PY'
import sys, random
pages = int(sys.argv[1])
random.seed(7)
ops = []
for i in range(200):
    x, y = random.uniform(40, 570), random.uniform(40, 750)
    pts = [["move", round(x, 2), round(y, 2)]]
    for k in range(10):
        pts.append(["line", round(x + random.uniform(-30, 30), 2), round(y + random.uniform(-30, 30), 2)])
    pts.append(["close"])
    if i % 2:
        ops.append('{"op": "stroke-path", "path": %s, "colour": "#1A5276", "pen": {"width": 0.75}}' % str(pts).replace("'", '"'))
    else:
        ops.append('{"op": "fill-path", "path": %s, "colour": "#C0392B"}' % str(pts).replace("'", '"'))
page = '{"paper": "letter", "drawing": [' + ", ".join(ops) + ']}'
sys.stdout.write('{"document": "Memory", "pages": [' + ", ".join([page] * pages) + ']}')
PY
  fi
  out="$work/out$pages.pdf"
  /usr/bin/time -v "$tool" "$job" --output "$out" >/dev/null 2>"$work/time$pages.txt" || {
    cat "$work/time$pages.txt" >&2; exit 1; }
  peak[$pages]=$(awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}' "$work/time$pages.txt")
  objects[$pages]=$(awk '/^trailer/ {t = 1} t && /\/Size/ {match($0, /\/Size [0-9]+/); print substr($0, RSTART + 6, RLENGTH - 6); exit}' "$out")
  printf '%6d pages: peak %8d KiB, %8s objects\n' "$pages" "${peak[$pages]}" "${objects[$pages]}"
  rm -f "$out" "$job"
done
first=${counts[0]}
last=${counts[${#counts[@]}-1]}
if [ "$first" != "$last" ]; then
  awk -v a="${peak[$first]}" -v b="${peak[$last]}" -v n="${objects[$last]}" -v f="$first" -v l="$last" 'BEGIN {
    target = 1.1 * a + 8 * n / 1024
    printf "%d pages / %d pages: %.3fx; target %.0f KiB (1.1 x %d KiB + 8 bytes x %d objects): %s\n",
      l, f, b / a, target, a, n, (b <= target ? "met" : "NOT met") }'
fi
