#!/usr/bin/env bash
# Builds the system and prints the first job of examples/ to a PDF under
# build/output/, then says where it went; leaves the user's platform folder
# ready for vellum-print by hand.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build -DVELLUM_TESTS=OFF
# The platform folder vellum-print uses when run by hand is left ready as
# an installer leaves it: zlib registered, so that its PDFs are deflated,
# and the folder C:\Out of the README's examples made.
user_root=${WINPLAT_ROOT:-$HOME/.local/share/winplat}
mkdir -p "$user_root/drive_c/Out"
bash scripts/register-zlib.sh --winreg build/bin/winreg --root "$user_root" >/dev/null
# The example's own platform folder, so that it never mixes with a user's.
export WINPLAT_ROOT=$PWD/build/winplat
mkdir -p build/output
bash scripts/register-zlib.sh --winreg build/bin/winreg >/dev/null
job=$(LC_ALL=C ls examples/*.json | head -n 1)
written=$(./build/bin/vellum-print "$job" --output "build/output/$(basename "$job" .json).pdf")
# The plug-in names its file in Windows form; Z: is this machine's "/".
host=$(printf '%s' "${written#Z:}" | tr '\\' '/')
echo "Printed $job to $host"
