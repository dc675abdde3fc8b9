#!/usr/bin/env bash
# Configures and builds Orvanto in the given build directory.
# Usage: scripts/build.sh BUILD_DIR [extra cmake arguments...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="$1"
shift

launcher=()
if command -v ccache >/dev/null 2>&1; then
    # Paths relative to the checkout, so a fresh clone elsewhere hits the same cache entries.
    export CCACHE_BASEDIR="$root"
    # Debug builds would otherwise hash the build folder, so no other clone could hit the cache.
    export CCACHE_NOHASHDIR=1
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON

cmake -S "$root" -B "$build_dir" -G Ninja "${launcher[@]}" -DORVANTO_WERROR="$werror" "$@" >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)"
