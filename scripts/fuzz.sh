#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang and runs each for a while (default 20 s).
# Usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-20}"
"$root/scripts/install-deps.sh"
build_dir="$root/build-fuzz"
CC=clang CXX=clang++ "$root/scripts/build.sh" "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DORVANTO_FUZZ=ON -DORVANTO_TESTS=OFF -DORVANTO_BENCH=OFF
for harness in $(find "$build_dir/fuzz" -maxdepth 1 -type f -name 'fuzz_*' -executable | sort); do
    name="$(basename "$harness")"
    corpus="$build_dir/corpus/$name"
    mkdir -p "$corpus"
    echo "-- $name (${seconds}s)"
    "$harness" "$corpus" -max_total_time="$seconds" -print_final_stats=0 \
        -artifact_prefix="$build_dir/$name-" 2>"$build_dir/$name.log" \
        || { tail -40 "$build_dir/$name.log"; exit 1; }
done
