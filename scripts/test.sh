#!/usr/bin/env bash
# Installs what is needed, builds Orvanto with its tests and benchmarks, and runs every test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
build_dir="${ORVANTO_TEST_BUILD_DIR:-$root/build-test}"
"$root/scripts/build.sh" "$build_dir" -DCMAKE_BUILD_TYPE=Debug "$@"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)"
