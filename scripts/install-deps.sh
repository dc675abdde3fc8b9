#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need.
# Idempotent and quiet: packages already present are skipped.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev qt6-serialport-dev qt6-multimedia-dev
    qt6-charts-dev libqt6opengl6-dev qt6-svg-dev
    libsqlite3-dev libsndfile1-dev libasound2-dev libgif-dev libcurl4-openssl-dev
    xplanet-images
    libgtest-dev libgmock-dev libbenchmark-dev
    clang
    hamradio-files libhamlib-utils cwdaemon pulseaudio pulseaudio-utils
    libx11-dev libxcb1-dev
    xvfb xdotool x11-apps imagemagick
    python3 python3-pyftpdlib
    help2man librsvg2-bin desktop-file-utils appstream lintian dpkg-dev file
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq >/dev/null
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
