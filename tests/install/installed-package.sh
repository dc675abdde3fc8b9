#!/usr/bin/env bash
# CI: checks the Debian package built by scripts/package.sh. Its contents are listed with
# dpkg-deb, lintian must find no error, then it is installed on this machine with dpkg (apt-get
# pulls in its dependencies) and the installed orvanto is started once on a virtual X display:
# its window must appear with an icon, and Alt+F4 (File > Exit) must close it.
# Usage: installed-package.sh PACKAGE.deb
set -euo pipefail

deb="$(realpath "$1")"
app_id="io.github.orvanto.Orvanto"
work="$(mktemp -d)"
trap 'kill "${app:-}" "${xvfb:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

fail() {
    echo "package: $*" >&2
    [ -f "$work/app.log" ] && tail -20 "$work/app.log" >&2
    exit 1
}

dpkg-deb -c "$deb" | awk '{print $NF}' >"$work/contents"
for file in ./usr/bin/orvanto ./usr/bin/orvanto-cli \
    "./usr/share/applications/$app_id.desktop" \
    "./usr/share/icons/hicolor/scalable/apps/$app_id.svg" \
    "./usr/share/icons/hicolor/48x48/apps/$app_id.png" \
    "./usr/share/metainfo/$app_id.metainfo.xml" \
    ./usr/share/man/man1/orvanto.1.gz ./usr/share/man/man1/orvanto-cli.1.gz \
    ./usr/share/bash-completion/completions/orvanto-cli \
    ./usr/share/orvanto/orvanto.png \
    ./usr/share/doc/orvanto/copyright ./usr/share/doc/orvanto/changelog.gz; do
    grep -qxF "$file" "$work/contents" || fail "the package lacks $file"
done
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "no Qt dependency worked out"
dpkg-deb -f "$deb" Recommends | grep -q 'hamradio-files' || fail "hamradio-files not recommended"

echo "-- lintian"
lintian --fail-on error "$deb" || fail "lintian found errors"

echo "-- dpkg -i"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
if ! $sudo dpkg -i "$deb" >"$work/dpkg.log" 2>&1; then
    $sudo apt-get install -f -y -qq --no-install-recommends >>"$work/dpkg.log" 2>&1 \
        || { cat "$work/dpkg.log" >&2; fail "the package's dependencies could not be installed"; }
fi
[ "$(command -v orvanto)" = /usr/bin/orvanto ] || fail "orvanto is not on the PATH"
[ "$(orvanto-cli --version | head -1)" = "orvanto-cli 1.0.0.44" ] || fail "orvanto-cli --version"

echo "-- the installed orvanto on Xvfb"
export ORVANTO_HOME="$work/home"
export HOME="$work/user"
mkdir -p "$ORVANTO_HOME" "$HOME"
# The station network broadcasts on loopback only, never on this machine's own network.
printf '[Network]\r\nAutoAssignIP=0\r\nBroadcastIP=127.255.255.255\r\n' >"$ORVANTO_HOME/Orvanto.ini"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY || true
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"

/usr/bin/orvanto >"$work/app.log" 2>&1 &
app=$!
# The main window, once the splash window has gone.
window=""
for _ in $(seq 150); do
    kill -0 "$app" 2>/dev/null || fail "orvanto ended before its window appeared"
    window="$(xdotool search --onlyvisible --name '^Orvanto' 2>/dev/null | head -1 || true)"
    [ -n "$window" ] && break
    sleep 0.2
done
[ -n "$window" ] || fail "no window titled Orvanto"
sleep 1
window="$(xdotool search --onlyvisible --name '^Orvanto' 2>/dev/null | head -1 || true)"
[ -n "$window" ] || fail "the window titled Orvanto went away"
# The icon is set on the main window; other windows titled alike (the splash) may have none, and
# the window manager hint can come a moment after the title.
icon=""
for _ in $(seq 50); do
    for candidate in $(xdotool search --onlyvisible --name '^Orvanto' 2>/dev/null || true); do
        if xprop -id "$candidate" _NET_WM_ICON 2>/dev/null | grep -q 'Icon ('; then
            icon="$candidate"
            break
        fi
    done
    [ -n "$icon" ] && break
    sleep 0.2
done
[ -n "$icon" ] || fail "the window has no icon"
window="$icon"
# Alt+F4 is File > Exit.
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key alt+F4
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && fail "orvanto did not close on Alt+F4"
wait "$app" || fail "orvanto exited with status $?"
app=""

$sudo dpkg -r orvanto >/dev/null
echo "package: passed"
