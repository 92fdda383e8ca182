#!/usr/bin/env bash
# Sets up, builds the program and runs its headless self-test into a folder (default: cikti).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(nproc)" --target tefra_ders
out=${1:-cikti}
mkdir -p "$out"
./build/release/tefra_ders --deneme "$out"
echo "Dosyalar: $(cd "$out" && pwd)"
