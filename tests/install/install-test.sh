#!/usr/bin/env bash
# Installs the build into a temporary folder with DESTDIR and checks the installed program:
# orvanto-cli --version and a new/post/export-edi round run from there, orvanto --version needs
# no display, the desktop entry and the AppStream metadata validate, the manual pages are there
# and the bash completion offers export-edi after "orvanto-cli exp".
# Usage: install-test.sh BUILD-DIR APP-ID MANPAGES(0|1)
set -euo pipefail

build="$1"
app_id="$2"
manpages="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() {
    echo "install: $*" >&2
    exit 1
}

stage="$work/stage"
DESTDIR="$stage" cmake --install "$build" --prefix /usr >"$work/install.log" \
    || { cat "$work/install.log" >&2; fail "cmake --install failed"; }
usr="$stage/usr"

for file in bin/orvanto bin/orvanto-cli \
    "share/applications/$app_id.desktop" \
    "share/icons/hicolor/scalable/apps/$app_id.svg" \
    "share/icons/hicolor/48x48/apps/$app_id.png" \
    "share/metainfo/$app_id.metainfo.xml" \
    share/bash-completion/completions/orvanto-cli \
    share/orvanto/orvanto.png \
    share/doc/orvanto/copyright share/doc/orvanto/changelog.gz; do
    [ -f "$usr/$file" ] || fail "not installed: $file"
done
if [ "$manpages" = 1 ]; then
    for page in orvanto orvanto-cli; do
        [ -f "$usr/share/man/man1/$page.1.gz" ] || fail "no manual page of $page"
        zcat "$usr/share/man/man1/$page.1.gz" | grep -q '^\.SH DESCRIPTION' \
            || fail "the manual page of $page has no description"
    done
    zcat "$usr/share/man/man1/orvanto-cli.1.gz" | grep -q 'export\\-edi' \
        || fail "the manual page of orvanto-cli does not list export-edi"
fi
file "$usr/share/icons/hicolor/48x48/apps/$app_id.png" | grep -q '48 x 48' \
    || fail "the PNG icon is not 48 px"

# The installed programs, never the build's, with a program folder of their own.
export ORVANTO_HOME="$work/home"
mkdir -p "$ORVANTO_HOME"
printf '[Network]\r\nAutoAssignIP=0\r\nBroadcastIP=127.255.255.255\r\n' >"$ORVANTO_HOME/Orvanto.ini"
cli="$usr/bin/orvanto-cli"

version="$("$cli" --version | head -1)"
[ "$version" = "orvanto-cli 1.0.0.44" ] || fail "orvanto-cli --version said '$version'"
# The program with windows answers --version before it needs a display.
version="$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$usr/bin/orvanto" --version | head -1)"
[ "$version" = "orvanto 1.0.0.44" ] || fail "orvanto --version said '$version'"

contest="$work/logs/kvp.vhf"
mkdir -p "$work/logs"
"$cli" new "$contest" --call Q0XYZ --wwl JN76TO --contest KVP --year 85 --start 09.03.2024 \
    >/dev/null || fail "new failed"
status=0
"$cli" post "$contest" --call Q0ABC --exchange 72 --bogus x 2>"$work/usage.err" || status=$?
[ "$status" -eq 2 ] && grep -q -- '--bogus' "$work/usage.err" \
    || fail "an unknown option gave status $status: $(cat "$work/usage.err")"
"$cli" post "$contest" --call Q0ABC --exchange 72 --mode CW --date 09.03.2024 --time 07:00 \
    >/dev/null || fail "post failed"
edi="$("$cli" export-edi "$contest" -o "$work/logs/kvp.edi")" || fail "export-edi failed"
[ "$edi" = "$work/logs/kvp.edi" ] || fail "export-edi wrote '$edi'"
grep -q '^TName=KVP' "$edi" || fail "the EDI file has no TName=KVP"
grep -q '^240309;0700;Q0ABC;' "$edi" || fail "the EDI file lacks the QSO"
[ "$("$cli" check-edi "$edi")" = OK ] || fail "check-edi found faults"

desktop-file-validate "$usr/share/applications/$app_id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$usr/share/metainfo/$app_id.metainfo.xml" >"$work/appstream.log" \
    || { cat "$work/appstream.log" >&2; fail "appstreamcli validate"; }

# The completion, as bash runs it after the words given and a Tab; prints what it offers.
complete_words() {
    (cd "$work/logs" && bash -c '
        source "$1"
        shift
        COMP_WORDS=("$@")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        _orvanto_cli
        printf "%s\n" "${COMPREPLY[@]}"
    ' completion "$usr/share/bash-completion/completions/orvanto-cli" "$@")
}
offered="$(complete_words orvanto-cli exp)"
grep -qx export-edi <<<"$offered" || fail "after 'exp' the completion offered: $offered"
grep -qx list <<<"$offered" && fail "after 'exp' the completion offered list"
# Files by the extension the command reads at that place.
[ "$(complete_words orvanto-cli list "")" = kvp.vhf ] || fail "list: $(complete_words orvanto-cli list "")"
[ "$(complete_words orvanto-cli import-edi kvp.vhf "")" = kvp.edi ] \
    || fail "import-edi: $(complete_words orvanto-cli import-edi kvp.vhf "")"
[ "$(complete_words orvanto-cli stats kvp.vhf --p)" = --png ] \
    || fail "stats: $(complete_words orvanto-cli stats kvp.vhf --p)"
# Every command the program lists is completed.
for command in $("$cli" --help | sed -n '/^Commands:/,/^$/s/^  \([a-z0-9-]*\).*/\1/p'); do
    grep -qx "$command" <<<"$(complete_words orvanto-cli "$command")" \
        || fail "the completion does not know the command $command"
done
[ "$(complete_words orvanto-cli list kvp.vhf --band 43)" = '432\ MHz' ] \
    || fail "--band: $(complete_words orvanto-cli list kvp.vhf --band 43)"

echo "install: passed"
