#!/usr/bin/env bash
# make-bmp-fixtures.sh: regenerates the BMP files under tests/imaging/bmp/
# that the DIB decoder's tests read: the ImageMagick-made ones (im_*) by
# convert, every other layout by make-bmp-fixtures.py from the published
# BMP layout. The tests compare each decode with `convert FILE rgba:-`.
set -euo pipefail
cd "$(dirname "$0")/.."
out=tests/imaging/bmp
mkdir -p "$out"
python3 scripts/make-bmp-fixtures.py "$out"
im=/usr/bin/convert
$im -size 9x6 gradient:red-blue -type TrueColor "bmp3:$out/im_24_9x6.bmp"
$im -size 7x5 gradient:yellow-navy -colors 12 -type Palette "bmp3:$out/im_pal4_7x5.bmp"
$im -size 11x4 gradient:white-green -colors 7 -type Palette -compress RLE "bmp3:$out/im_rle8_11x4.bmp"
$im -size 6x3 xc:black -colors 2 -type Bilevel "bmp3:$out/im_pal1_6x3.bmp"
$im -size 5x4 gradient:"rgba(255,0,0,0.2)"-"rgba(0,0,255,1)" -alpha on "bmp:$out/im_v5_32_gradient_alpha_5x4.bmp"
$im -size 5x4 gradient:orange-purple -alpha on -channel A -fx '(i+j)/8' +channel "bmp:$out/im_v5_32_alpha_5x4.bmp"
$im -size 8x3 gradient:cyan-red -define bmp:subtype=RGB565 "bmp:$out/im_565_8x3.bmp"
ls -l "$out"
