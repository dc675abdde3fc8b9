#!/usr/bin/env bash
# Runs check-layering.sh on small source trees, one include each, and checks its verdict and
# the line it prints. A stand-in Qt include tree lists a few headers of each module.
set -euo pipefail

checker="$(cd "$(dirname "$0")" && pwd)/check-layering.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

qt="$work/qt"
mkdir -p "$qt/QtCore" "$qt/QtGui" "$qt/QtWidgets"
touch "$qt/QtCore/QString" "$qt/QtCore/qstring.h" "$qt/QtGui/QColor" "$qt/QtGui/qcolor.h" \
    "$qt/QtGui/QKeyEvent" "$qt/QtWidgets/QWidget" "$qt/QtWidgets/QApplication"

# file under src | its line | expected: "ok" or a piece of the offence line
cases=(
    'log/A.cpp|#include <QString>|ok'
    'log/A.cpp|#include <QColor>|src/log/A.cpp:1: includes <QColor>, a QtGui header, in the logic library log'
    'platform/A.h|#include <qcolor.h>|includes <qcolor.h>, a QtGui header'
    'db/A.h|  #  include <QKeyEvent>|includes <QKeyEvent>, a QtGui header'
    'formats/A.cpp|#include <QtWidgets/QWidget>|includes <QtWidgets/QWidget>, a QtWidgets header'
    'app/A.cpp|#include <QtGui>|includes <QtGui>, a QtGui header'
    'cli/A.cpp|#include <QApplication>|a QtWidgets header, in the logic library cli'
    'log/A.cpp|// #include <QWidget>|ok'
    'log/ui/A.cpp|#include <QWidget>|ok'
    'main.cpp|#include <QApplication>|ok'
    'log/A.cpp|#include "db/Table.h"|ok'
    'log/A.cpp|#include "platform/IniFile.h"|ok'
    'log/A.cpp|#include "Version.h"|ok'
    'log/A.cpp|#include "reference/X.h"|src/log/A.cpp:1: includes "reference/X.h", but log does not link reference (it may include log db platform)'
    'db/A.cpp|#include <log/X.h>|includes <log/X.h>, but db does not link log'
    'formats/A.cpp|#include "log/ui/LogForm.h"|but formats does not link log/ui'
    'log/ui/A.cpp|#include "reference/ui/X.h"|but log/ui does not link reference/ui'
    'reference/ui/A.cpp|#include "formats/X.h"|but reference/ui does not link formats'
    'formats/ui/A.cpp|#include "reference/X.h"|ok'
    'app/ui/A.cpp|#include "formats/ui/X.h"|ok'
    'cli/A.cpp|#include "formats/X.h"|ok'
    'cli/A.cpp|#include "app/ui/X.h"|but cli does not link app/ui'
    'main.cpp|#include "app/ui/Orvanto.h"|ok'
    'stray/A.cpp|#include <QString>|src/stray: a library missing from the layering table'
    'radio/A.cpp|#include "log/EntryLine.h"|ok'
    'log/A.cpp|#include "radio/Station.h"|but log does not link radio'
    'app/A.cpp|#include "radio/RadioLink.h"|ok'
)

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

for entry in "${cases[@]}"; do
    IFS='|' read -r file line expected <<<"$entry"
    src="$work/src"
    rm -rf "$src"
    for folder in platform db log reference formats radio app cli log/ui reference/ui formats/ui app/ui; do
        mkdir -p "$src/$folder"
    done
    mkdir -p "$(dirname "$src/$file")"
    printf '%s\n' "$line" >"$src/$file"

    status=0
    output="$("$checker" "$src" "$qt/QtCore:$qt/QtGui" "$qt/QtWidgets" 2>&1)" || status=$?
    if [ "$expected" = ok ]; then
        [ "$status" -eq 0 ] || fail "$file '$line': exit $status, expected 0: $output"
    else
        [ "$status" -eq 1 ] || fail "$file '$line': exit $status, expected 1: $output"
        [[ "$output" == *"$expected"* ]] || fail "$file '$line': no '$expected' in: $output"
    fi
done

# Without the GUI module folders the checker cannot tell anything and says so.
status=0
output="$("$checker" "$work/src" "$qt/QtCore" 2>&1)" || status=$?
[ "$status" -eq 2 ] && [[ "$output" == *"QtGui and QtWidgets include folders were not found"* ]] ||
    fail "no Qt module folders: exit $status: $output"

if [ "$failures" -gt 0 ]; then
    echo "$failures of $((${#cases[@]} + 1)) cases failed"
    exit 1
fi
echo "all $((${#cases[@]} + 1)) cases passed"
