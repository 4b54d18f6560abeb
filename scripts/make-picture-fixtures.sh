#!/usr/bin/env bash
# make-picture-fixtures.sh: regenerates the bitmaps, pictures and icons
# under tests/imaging/pictures/ with ImageMagick. The tests compare what the
# bitmap, picture and icon holders load with `convert FILE rgba:-`.
set -euo pipefail
cd "$(dirname "$0")/.."
out=tests/imaging/pictures
mkdir -p "$out"
im=/usr/bin/convert
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# 32 bits with alpha: every pixel blue 200, green 100, red 50, alpha 128.
$im -size 2x2 xc:"srgba(50,100,200,0.502)" -alpha on "bmp:$out/alpha32_bgra_200_100_50_128_2x2.bmp"
# 32 bits, alpha running across: 0, partial and full.
$im -size 4x3 gradient:"srgba(255,0,0,1)"-"srgba(0,0,255,0)" -alpha on "bmp:$out/alpha32_gradient_4x3.bmp"
# 8 bits, 5 pixels wide (rows padded to 8 bytes), 20 colours of which the
# first column is the key grey (192, 192, 192).
python3 - "$tmp/key.ppm" <<'PY'
import sys
w, h = 5, 4
px = []
for y in range(h):
    for x in range(w):
        px += [192, 192, 192] if x == 0 else [40 * x + 10 * y, 200 - 30 * y, 17 * x * y]
open(sys.argv[1], 'wb').write(b'P6 %d %d 255\n' % (w, h) + bytes(px))
PY
$im "$tmp/key.ppm" -type Palette -compress None "bmp3:$out/pal8_key_grey_5x4.bmp"
# 24 bits, 3 x 2.
$im -size 3x2 gradient:yellow-navy -type TrueColor "bmp3:$out/rgb24_3x2.bmp"
# 24 bits, a smooth 16 x 8 gradient for the JPEG saver.
$im -size 16x8 gradient:"rgb(200,60,40)"-"rgb(80,160,220)" -type TrueColor "bmp3:$out/smooth24_16x8.bmp"
# Pictures for OLE: a JPEG, a GIF (opaque and with a transparent colour),
# an interlaced GIF and a BMP file.
$im -size 16x12 gradient:orange-teal -quality 90 "jpeg:$out/photo_16x12.jpg"
$im -size 9x7 gradient:lime-purple -colors 6 "gif:$out/palette_9x7.gif"
$im -size 8x10 gradient:red-blue -colors 5 -interlace GIF "gif:$out/interlaced_8x10.gif"
$im -size 6x5 xc:white -fill black -draw "rectangle 1,1 3,3" -transparent white "gif:$out/transparent_6x5.gif"
$im -size 7x3 gradient:cyan-maroon -type TrueColor "bmp3:$out/picture_7x3.bmp"
# Icons: the first with a 16 and a 32 image of different colours, the
# others one image each; the third with alpha.
$im \( -size 16x16 xc:red \) \( -size 32x32 xc:green \) "ico:$out/icon_red16_green32.ico"
$im -size 16x16 xc:blue "ico:$out/icon_blue16.ico"
$im -size 16x16 gradient:"srgba(255,255,0,1)"-"srgba(255,0,255,0.25)" -alpha on "ico:$out/icon_alpha16.ico"
ls -l "$out"
