#!/usr/bin/env bash
# End to end: the real program on a virtual X display, driven from the keyboard. A contest is
# created through the File menu, three QSOs are typed, the program quits; a second start must
# open the same log on the same band with the same layout and recent file, and editing QSO 2
# (once interrupted by Alt+B, once saved) must change that QSO alone. A screenshot of the
# second start is kept in OUTPUT-DIR.
# Usage: orvanto-e2e.sh ORVANTO ORVANTO-CLI OUTPUT-DIR
set -euo pipefail

orvanto="$1"
cli="$2"
out="$3"
work="$(mktemp -d)"
trap 'kill "${app:-}" "${xvfb:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

export ORVANTO_HOME="$work/home"
export HOME="$work/user"
# A runtime folder of its own: programs the user runs meanwhile do not make this one a second.
export XDG_RUNTIME_DIR="$work/run"
mkdir -p "$ORVANTO_HOME" "$HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The station network broadcasts on loopback only, never on this machine's own network.
printf '[Network]\r\nAutoAssignIP=0\r\nBroadcastIP=127.255.255.255\r\n' >"$ORVANTO_HOME/Orvanto.ini"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY || true
contest="$work/kvp.vhf"

# A display of our own; no window manager, so the program's windows take the input focus.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"

fail() {
    echo "e2e: $*" >&2
    mkdir -p "$out"
    import -window root "$out/e2e-failure.png" 2>/dev/null || true
    [ -f "$work/app.log" ] && tail -20 "$work/app.log" >&2
    exit 1
}

# Waits until a visible window whose title matches appears; prints its id.
wait_window() {
    local id=""
    for _ in $(seq 150); do
        id="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)"
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.2
    done
    fail "no window titled '$1'"
}

keys() { xdotool key --delay 60 "$@"; sleep 0.3; }
type_text() { xdotool type --delay 60 "$1"; sleep 0.3; }

start() {
    "$orvanto" >>"$work/app.log" 2>&1 &
    app=$!
    main="$(wait_window 'Orvanto')"
    xdotool windowfocus --sync "$main" 2>/dev/null || true
    sleep 1
}

# "QRT" typed into the call field closes the program as File > Exit does.
quit() {
    type_text QRT
    keys Return
    for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$app" 2>/dev/null && fail "the program did not quit"
    wait "$app" || fail "the program exited with an error"
    app=""
}

log_qso() {
    type_text "$1"
    keys Return
    type_text "$2"
    keys Return
}

# First run: File > New, the contest data, three QSOs.
start
keys alt+f n
wait_window 'Start new vhf contest' >/dev/null
sleep 0.5
type_text "$contest"
keys Return
dialog="$(wait_window 'User information')"
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
sleep 0.5
# Closing the dialog takes the focus to each missing field in turn.
keys Escape
type_text S59ABC
keys Escape
type_text KVP
keys Escape
type_text JN76TO
keys Escape
keys space
keys Escape
wait_window 'kvp.vhf' >/dev/null
sleep 1
log_qso S51A 72
log_qso S51B 80
log_qso S51C 91
quit

[ -f "$contest" ] || fail "no contest file"
listed="$("$cli" list "$contest" | tail -n +2 | wc -l)"
[ "$listed" -eq 3 ] || { "$cli" list "$contest" >&2; fail "the log holds $listed QSOs, not 3"; }
ini="$ORVANTO_HOME/Orvanto.ini"
grep -q "^LastOpened=$contest" "$ini" || fail "LastOpened was not written"
grep -q "^Item00=$contest" "$ini" || fail "the recent file was not written"
# The placement keys of every window; Qt's own dock blob holds transient sizes, and the chat
# nickname follows the band of the log that is open, so both are left out.
layout_of() { grep -v -e '^DockState=' -e '^Nickname=' "$ini" | tr -d '\r' | grep -v '^$' | sort; }
layout_of >"$work/first.layout"
band="$(grep '^ActiveBand=' "$contest")"

# Second run, with the global hot key on: the same log, band and layout; Esc still reaches the
# program's own window.
sed -i 's/^\[General\]$/[General]\nBringToCallGlobaly=1/' "$ini"
grep -q '^\[General\]' "$ini" || printf '[General]\nBringToCallGlobaly=1\n' >>"$ini"
layout_of >"$work/first.layout"
start
keys Escape
wait_window 'kvp.vhf' >/dev/null

calls() { "$cli" list "$contest" | tail -n +2 | cut -f 6 | tr '\n' ' '; }
edit_qso() {
    keys alt+e
    dialog="$(wait_window 'Edit QSO number')"
    xdotool windowfocus --sync "$dialog" 2>/dev/null || true
    type_text "$1"
    keys Return
    sleep 0.5
    keys BackSpace BackSpace BackSpace BackSpace
    type_text "$2"
}
# An edit interrupted by Alt+B ends without a change; Enter afterwards posts nothing.
edit_qso 2 S51Z
keys alt+b
keys Return
keys Escape
[ "$(calls)" = "S51A S51B S51C " ] || fail "Alt+B during an edit changed the log: $(calls)"
# A saved edit changes that QSO and no other.
edit_qso 2 S51Z
keys Return
[ "$(calls)" = "S51A S51Z S51C " ] || fail "the edit did not reach QSO 2 alone: $(calls)"

mkdir -p "$out"
import -window root "$out/e2e-screenshot.png" || xwd -root -out "$out/e2e-screenshot.xwd"
quit
grep -q "^LastOpened=$contest" "$ini" || fail "LastOpened changed"
grep -q "^Item00=$contest" "$ini" || fail "the recent file changed"
layout_of | diff "$work/first.layout" - >&2 || fail "the window layout changed"
[ "$(grep '^ActiveBand=' "$contest")" = "$band" ] || fail "the band changed"
listed="$("$cli" list "$contest" | tail -n +2 | wc -l)"
[ "$listed" -eq 3 ] || fail "the second run changed the log ($listed QSOs)"
echo "e2e: passed"
