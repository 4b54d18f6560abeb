#!/usr/bin/env bash
# Installs, with apt-get, every Debian package that the build, the tests and
# the example job need. Does nothing when all of them are present.
set -euo pipefail

packages=(
  # build
  build-essential cmake pkg-config
  # platform layer: the registry and CryptoAPI
  libsqlite3-dev nettle-dev
  # platform layer: the GDI+ image encoders
  libjpeg62-turbo-dev libtiff-dev libpng-dev
  # platform layer: the OLE pictures' GIF decoder
  libgif-dev
  # print host: the band renderer
  libcairo2-dev
  # print host: job files
  nlohmann-json3-dev
  # platform layer: the GDI font engine and the fonts it serves (Arial,
  # Helvetica, Times New Roman, Courier New, Courier; "MS Shell Dlg 2" and
  # unmatched faces; the standard-14 fonts' metrics; more faces for the font
  # tests)
  libfreetype-dev libfontconfig-dev
  fonts-liberation2 fonts-dejavu-core fonts-urw-base35 fonts-noto-mono
  fonts-droid-fallback fonts-opensymbol
  # text shaping and the font subset checker of the tests
  libharfbuzz-dev libharfbuzz-bin opentype-sanitizer
  # time zones for the date and time functions
  tzdata
  # the fuzz targets (libFuzzer)
  clang libclang-rt-14-dev
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # cjpeg, the JPEG baseline of the encoder benchmark
  libjpeg-turbo-progs
  # localedef's sources, for the test that formats under a comma locale
  locales
  # the zlib DLL of the PDF writer (the host's libz), and zlib linked into
  # the PDF tests to inflate what the writer deflated
  zlib1g zlib1g-dev
  # the real reader that checks the BMP files
  imagemagick
  # the real readers that check the PDF files: qpdf, pdfinfo, mutool
  qpdf
  poppler-utils
  mupdf-tools
  # the generator of the test font fixtures
  python3-fonttools
  # script, which gives vellum-print a terminal in the tests of its progress
  bsdutils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}" >&2
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "setup: run as root to install ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q </dev/null
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
