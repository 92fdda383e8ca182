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

# The sanitizer build is optimised lightly and keeps only line tables: it compiles in about
# half the time of a full debug-info build and still names file and line in every report.
for variant in plain sanitize; do
    dir=build/test-$variant
    if [[ $variant == plain ]]; then
        config=(-DCMAKE_BUILD_TYPE=Release -DRURIDUZIZ_SANITIZE=OFF)
    else
        config=(-DCMAKE_BUILD_TYPE=Sanitize "-DCMAKE_CXX_FLAGS_SANITIZE=-O1 -g1"
                -DRURIDUZIZ_SANITIZE=ON)
    fi
    echo "== $variant build"
    cmake -S . -B "$dir" "${config[@]}" >/dev/null
    cmake --build "$dir" -j "$jobs"
    (cd "$dir" && ctest --output-on-failure -j "$jobs")
done
