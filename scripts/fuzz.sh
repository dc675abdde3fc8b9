#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang and runs each for a fixed number of inputs with a
# fixed seed, so a run is repeatable: CI runs exactly what a developer ran. Each harness starts
# from its seed corpus: the inputs kept in fuzz/corpus/<harness>/ (among them every input that
# once found a fault) and the fixtures of tests/data that are files of its kind. Undefined
# behaviour, a crash, a failed check or an input slower than 10 s fails the run.
# SECONDS (default 120) only caps a harness that is unexpectedly slow; RUNS (default 40000) is
# the number of inputs of a harness whose inputs are fast (slower ones run a part of it).
# Usage: scripts/fuzz.sh [SECONDS] [RUNS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-120}"
runs="${2:-40000}"
"$root/scripts/install-deps.sh"
build_dir="$root/build-fuzz"

launcher=()
if command -v ccache >/dev/null 2>&1; then
    export CCACHE_BASEDIR="$root"
    # Debug builds would otherwise hash the build folder, so no other clone could hit the cache.
    export CCACHE_NOHASHDIR=1
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
# Only the harnesses and the libraries they use are built.
CC=clang CXX=clang++ cmake -S "$root" -B "$build_dir" -G Ninja "${launcher[@]}" \
    -DORVANTO_WERROR="$werror" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DORVANTO_FUZZ=ON -DORVANTO_TESTS=OFF -DORVANTO_BENCH=OFF >/dev/null
cmake --build "$build_dir" --target fuzzers --parallel "$(nproc)"

export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

data="$root/tests/data"
seeds="$build_dir/seeds"
rm -rf "$seeds"

# seed HARNESS PREFIX FILE...: copies the files into the harness's seeds, each after the byte
# PREFIX (two hex digits; "-" for none) with which the harness reads what follows as such a file.
seed() {
    local harness="$1" prefix="$2"
    shift 2
    mkdir -p "$seeds/$harness"
    for file in "$@"; do
        local target
        target="$seeds/$harness/$(basename "$file")"
        if [ "$prefix" = "-" ]; then
            cp "$file" "$target"
        else
            { printf '%b' "\\x$prefix"; cat "$file"; } >"$target"
        fi
    done
}
seed fuzz_adif - "$data"/adif/*
seed fuzz_edi 01 "$data"/edi/*
seed fuzz_edi_check - "$data"/edi/*
seed fuzz_cty - "$data"/cty-*.dat
seed fuzz_library 00 "$data"/library*.vhf
seed fuzz_library 01 "$data"/initial.ex
seed fuzz_library 02 "$data"/master.scp
# A node that sends more than the line buffer keeps without a line end, a byte at a time.
mkdir -p "$seeds/fuzz_cluster"
{ printf '\x00'; head -c 66000 /dev/zero | tr '\0' 'x'; printf '\r\n'; } \
    >"$seeds/fuzz_cluster/beyond-the-cap"

# Inputs per harness, so that all of them together take a few minutes: a harness whose inputs
# are slow (tables on disk, long texts, whole files) runs a part of RUNS.
runs_of() {
    case "$1" in
        fuzz_edi | fuzz_ini | fuzz_library | fuzz_publish) echo $((runs / 2)) ;;
        fuzz_catalogue | fuzz_contest_header) echo $((runs / 8)) ;;
        fuzz_cluster) echo $((runs / 16)) ;;
        *) echo "$runs" ;;
    esac
}
# The longest input: the cluster's must reach past its line buffer's cap.
max_len_of() {
    case "$1" in
        fuzz_cluster) echo 70000 ;;
        *) echo 4096 ;;
    esac
}

# Runs one harness; its outcome goes into <build_dir>/<harness>.outcome.
run() {
    local harness="$1"
    local name corpus inputs
    name="$(basename "$harness")"
    corpus="$build_dir/corpus/$name"
    rm -rf "$corpus"
    mkdir -p "$corpus" "$seeds/$name"
    inputs="$(runs_of "$name")"
    local kept=()
    [ -d "$root/fuzz/corpus/$name" ] && kept=("$root/fuzz/corpus/$name")
    if "$harness" "$corpus" "$seeds/$name" "${kept[@]}" -seed=1 -runs="$inputs" \
        -max_len="$(max_len_of "$name")" -timeout=10 -max_total_time="$seconds" \
        -print_final_stats=0 -artifact_prefix="$build_dir/$name-" >"$build_dir/$name.log" 2>&1; then
        echo "-- $name: $inputs inputs" >"$build_dir/$name.outcome"
    else
        { echo "-- $name FAILED"; tail -40 "$build_dir/$name.log"; } >"$build_dir/$name.outcome"
    fi
}

# As many harnesses at a time as there are cores.
mapfile -t harnesses < <(find "$build_dir/fuzz" -maxdepth 1 -type f -name 'fuzz_*' -executable | sort)
rm -f "$build_dir"/*.outcome
for harness in "${harnesses[@]}"; do
    while [ "$(jobs -pr | wc -l)" -ge "$(nproc)" ]; do
        wait -n || true
    done
    run "$harness" &
done
wait
failed=0
for harness in "${harnesses[@]}"; do
    outcome="$build_dir/$(basename "$harness").outcome"
    if [ -f "$outcome" ]; then
        cat "$outcome"
        grep -q FAILED "$outcome" && failed=1
    else
        echo "-- $(basename "$harness") did not finish"
        failed=1
    fi
done
exit "$failed"
