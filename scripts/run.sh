#!/usr/bin/env bash
# Installs what is needed, builds Orvanto and starts it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DORVANTO_TESTS=OFF -DORVANTO_BENCH=OFF
exec "$root/build/src/orvanto" "$@"
