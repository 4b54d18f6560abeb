#!/usr/bin/env bash
# Builds the system and prints the first job of examples/ to a PDF under
# build/output/, then says where it went.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build -DVELLUM_TESTS=OFF
# The example's own platform folder, so that it never mixes with a user's.
export WINPLAT_ROOT=$PWD/build/winplat
mkdir -p build/output
bash scripts/register-zlib.sh --winreg build/bin/winreg >/dev/null
job=$(LC_ALL=C ls examples/*.json | head -n 1)
written=$(./build/bin/vellum-print "$job" --output "build/output/$(basename "$job" .json).pdf")
# The plug-in names its file in Windows form; Z: is this machine's "/".
host=$(printf '%s' "${written#Z:}" | tr '\\' '/')
echo "Printed $job to $host"
