#!/usr/bin/env bash
# make-example-picture.sh [--build DIR] [--output FILE]: prints
# examples/1-letter.json, the job of the README's main command, with the
# build's vellum-print (DIR, default build) in a platform folder of its own,
# and renders its PDF with pdftoppm at 72 dpi into FILE (default
# docs/example-letter.png, the README's picture). A test renders it again
# and compares the pixels with the committed picture: after a change to what
# the letter prints, run this script and commit the picture.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$here/build
output=$here/docs/example-letter.png
while [ $# -gt 0 ]; do
  case $1 in
    --build) build=$2; shift 2 ;;
    --output) output=$2; shift 2 ;;
    *) echo "usage: make-example-picture.sh [--build DIR] [--output FILE]" >&2; exit 2 ;;
  esac
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export WINPLAT_ROOT=$tmp/winplat
mkdir -p "$WINPLAT_ROOT"
bash "$here/scripts/register-zlib.sh" --winreg "$build/bin/winreg" >/dev/null
"$build/bin/vellum-print" "$here/examples/1-letter.json" --output "$tmp/letter.pdf" >/dev/null 2>"$tmp/err" ||
  { cat "$tmp/err" >&2; exit 1; }
pdftoppm -r 72 -png -singlefile "$tmp/letter.pdf" "$tmp/letter"
cp "$tmp/letter.png" "$output"
