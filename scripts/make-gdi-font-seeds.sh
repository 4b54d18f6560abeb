#!/usr/bin/env bash
# Regenerates the seed inputs of the gdi_font_file fuzz target: small cuts
# (hb-subset) of fonts setup installs, TrueType and CFF, Latin and CJK.
set -euo pipefail
cd "$(dirname "$0")/.."
out=fuzz/inputs/gdi_font_file
mkdir -p "$out"
cut() {  # cut SOURCE TEXT NAME
  hb-subset --output-file="$out/$3" --text="$2" "$1"
}
cut /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "Az é" dejavu-sans-az.ttf
cut /usr/share/fonts/truetype/liberation2/LiberationSerif-Bold.ttf "Ag8" liberation-serif-bold-ag8.ttf
cut /usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf "AS" nimbus-sans-as.otf
cut /usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf "中文" droid-fallback-cjk.ttf
