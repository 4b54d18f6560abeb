#!/usr/bin/env bash
# Makes the seed fonts of the tt_font target: small hb-subset cuts of the
# fonts setup installs (Latin with accents, Cyrillic, CJK with composite
# glyphs, symbols), kept in fuzz/inputs/tt_font/. Crash inputs that the
# fuzzer found live beside them as crash-*.
set -euo pipefail
cd "$(dirname "$0")/inputs/tt_font"
cut() { hb-subset "$1" --text="$2" --output-file="$3"; }
cut /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "Aé" seed-dejavu-accents.ttf
cut /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "Жд" seed-dejavu-cyrillic.ttf
cut /usr/share/fonts/truetype/liberation2/LiberationSerif-Bold.ttf "abc" seed-liberation-abc.ttf
cut /usr/share/fonts/truetype/noto/NotoMono-Regular.ttf "Å" seed-noto-composite.ttf
cut /usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf "中" seed-droid-cjk.ttf
cut /usr/share/fonts/truetype/libreoffice/opens___.ttf "→" seed-opensymbol.ttf
# The same cut keeping glyph indexes, so that loca and hmtx are long.
hb-subset /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf --text="ü" --retain-gids \
  --output-file=seed-dejavu-retain.ttf
