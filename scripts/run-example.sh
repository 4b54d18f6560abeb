#!/usr/bin/env bash
# Builds the system and runs the example.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build -DVELLUM_TESTS=OFF
./build/bin/vellum-demo
