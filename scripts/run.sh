#!/usr/bin/env bash
# Sets up what is missing, builds the program and starts its window. With "--deneme <klasör>"
# it runs the headless self-test instead (no display needed), writing its files into the folder.
# Paths given are taken from the folder the script is called in.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build/release" -j "$(nproc)" --target tefra_ders
program=$root/build/release/tefra_ders
if [[ ${1:-} == --deneme ]]; then
    out=${2:-cikti}
    "$program" --deneme "$out"
    echo "Dosyalar: $(cd "$out" && pwd)"
else
    exec "$program" "$@"
fi
