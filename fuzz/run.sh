#!/usr/bin/env bash
# Builds the project file fuzz target with clang, libFuzzer and AddressSanitizer (plus
# UndefinedBehaviorSanitizer) and runs it for a given time. Findings land in the build folder.
#
#   fuzz/run.sh [seconds, default 600] [build folder, default build/fuzz]
#
# Separate from the CMake build on purpose: it needs clang and its runtime, which the program
# itself does not.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
out=${2:-build/fuzz}

packages=(clang libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
if [[ ${#missing[@]} -gt 0 ]]; then
    sudo=()
    [[ $(id -u) -eq 0 ]] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
fi

mkdir -p "$out/corpus" "$out/findings"
# The model alone: the loader, the records and the check before a build, on Qt Core.
sources=(fuzz/fuzz_load.cpp ruriduziz/model/records.cpp ruriduziz/model/notation.cpp
         ruriduziz/model/project.cpp ruriduziz/model/project_file.cpp
         ruriduziz/model/project_reader.cpp
         ruriduziz/model/atomic_file.cpp
         ruriduziz/model/precheck.cpp)
# shellcheck disable=SC2046
clang++ -std=c++20 -g -O1 -fPIC -fno-omit-frame-pointer \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I. $(pkg-config --cflags Qt6Core) "${sources[@]}" $(pkg-config --libs Qt6Core) \
    -o "$out/fuzz_load"

cp -n fuzz/seeds/* tests/data/*.tfr "$out/corpus/"
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
"$out/fuzz_load" -max_total_time="$seconds" -dict=fuzz/tfr.dict -max_len=65536 \
    -artifact_prefix="$out/findings/" -print_final_stats=1 "$out/corpus"
