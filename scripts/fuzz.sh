#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang and runs each from an empty corpus for a fixed number
# of inputs with a fixed seed, so a run is repeatable: CI runs exactly what a developer ran.
# SECONDS (default 120) only caps a run that is unexpectedly slow.
# Usage: scripts/fuzz.sh [SECONDS] [RUNS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-120}"
runs="${2:-40000}"
"$root/scripts/install-deps.sh"
build_dir="$root/build-fuzz"
CC=clang CXX=clang++ "$root/scripts/build.sh" "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DORVANTO_FUZZ=ON -DORVANTO_TESTS=OFF -DORVANTO_BENCH=OFF
for harness in $(find "$build_dir/fuzz" -maxdepth 1 -type f -name 'fuzz_*' -executable | sort); do
    name="$(basename "$harness")"
    corpus="$build_dir/corpus/$name"
    rm -rf "$corpus"
    mkdir -p "$corpus"
    echo "-- $name ($runs inputs)"
    "$harness" "$corpus" -seed=1 -runs="$runs" -max_total_time="$seconds" -print_final_stats=0 \
        -artifact_prefix="$build_dir/$name-" 2>"$build_dir/$name.log" \
        || { tail -40 "$build_dir/$name.log"; exit 1; }
done
