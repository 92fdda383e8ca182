#!/usr/bin/env bash
# Sets up, builds and runs every test twice: in a plain build and in one with
# AddressSanitizer and UndefinedBehaviorSanitizer, where any report fails the test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0

for variant in plain sanitize; do
    dir=build/test-$variant
    flag=OFF
    [[ $variant == sanitize ]] && flag=ON
    echo "== $variant build"
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRURIDUZIZ_SANITIZE=$flag >/dev/null
    cmake --build "$dir" -j "$jobs"
    (cd "$dir" && ctest --output-on-failure -j "$jobs")
done
