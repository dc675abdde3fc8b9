#!/usr/bin/env bash
# Builds the Debian package: a RelWithDebInfo build without tests and benchmarks (through
# scripts/build.sh, so ccache is reused), installed under /usr and packed by CPack.
# The package lands in build-package/orvanto_<version>_<arch>.deb; its path is printed.
# With ORVANTO_PACKAGE_FROM set to a build folder that is already built (CI packs the build its
# tests have just run on), that build is packed as it is, into that folder.
# Usage: scripts/package.sh [extra cmake arguments...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
if [ -n "${ORVANTO_PACKAGE_FROM:-}" ]; then
    build_dir="$ORVANTO_PACKAGE_FROM"
else
    build_dir="$root/build-package"
    "$root/scripts/build.sh" "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DORVANTO_TESTS=OFF -DORVANTO_BENCH=OFF -DORVANTO_MANPAGES=ON "$@"
fi
rm -f "$build_dir"/orvanto_*.deb
(cd "$build_dir" && cpack -G DEB >/dev/null)
ls "$build_dir"/orvanto_*.deb
