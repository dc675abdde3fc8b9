#!/usr/bin/env bash
# Checks the layering of the libraries in src/ from their #include lines:
#   - a logic library (a folder's top level) includes no header of Qt GUI or Qt Widgets;
#   - no library includes a header of one of our libraries that it does not link.
# Prints one line per offence, naming the file, the line and the include, and exits 1 when
# there is any.
#
# Usage: check-layering.sh SRC-DIR [QT-INCLUDE-DIRS...]
#   QT-INCLUDE-DIRS: Qt's include folders, each argument one folder or several joined with ":";
#   every file in the folders named QtGui and QtWidgets is a GUI header. Without them, the
#   QtGui and QtWidgets folders of the Qt 6 installed under /usr/include are read.
set -euo pipefail
shopt -s nullglob

# What each library links itself; what it may include is this, followed through. The widget
# library X/ui of a folder X links X, app/ui every widget library as well, and the GUI
# program (the files at the top of src/) links app/ui.
declare -A links=(
    [platform]=""
    [db]="platform"
    [log]="db"
    [reference]="log"
    [formats]="log reference"
    [radio]="log"
    [keyer]="log"
    [net]="log"
    [app]="log reference formats radio keyer net"
    [cli]="app"
)

src="${1:?usage: check-layering.sh SRC-DIR [QT-INCLUDE-DIRS...]}"
src="${src%/}"
shift
[ -d "$src" ] || { echo "check-layering: no folder $src" >&2; exit 2; }

violations=0
report() {
    echo "$1"
    violations=$((violations + 1))
}

widget_libraries=()
for dir in "$src"/*/; do
    folder="${dir%/}"
    folder="${folder##*/}"
    [ -n "${links[$folder]+set}" ] ||
        report "src/$folder: a library missing from the layering table of check-layering.sh"
    if [ -d "$src/$folder/ui" ]; then
        widget_libraries+=("$folder/ui")
        links[$folder/ui]="$folder"
    fi
done
if [ -n "${links[app/ui]+set}" ]; then
    for library in "${widget_libraries[@]}"; do
        [ "$library" = app/ui ] || links[app/ui]+=" $library"
    done
fi
# orvanto-cli's program (cli/ui) draws the statistics' pictures with their widget library.
[ -n "${links[cli/ui]+set}" ] && links[cli/ui]+=" reference/ui"
links[program]="app/ui"

# reach[L]: " L and every library it links, directly or through another ".
declare -A reach=()
for library in "${!links[@]}"; do
    seen=" $library "
    queue=("$library")
    while [ ${#queue[@]} -gt 0 ]; do
        for next in ${links[${queue[0]}]:-}; do
            if [[ "$seen" != *" $next "* ]]; then
                seen+="$next "
                queue+=("$next")
            fi
        done
        queue=("${queue[@]:1}")
    done
    reach[$library]="$seen"
done

# The headers of Qt GUI and Qt Widgets, by the names an #include gives them.
qt_dirs=()
if [ $# -gt 0 ]; then
    for argument in "$@"; do
        IFS=: read -r -a parts <<<"$argument"
        qt_dirs+=("${parts[@]}")
    done
else
    qt_dirs=(/usr/include/*/qt6/QtGui /usr/include/*/qt6/QtWidgets /usr/include/qt6/QtGui
        /usr/include/qt6/QtWidgets)
fi
declare -A gui_header=()
for dir in "${qt_dirs[@]}"; do
    module="${dir%/}"
    module="${module##*/}"
    [[ "$module" == QtGui || "$module" == QtWidgets ]] && [ -d "$dir" ] || continue
    gui_header[$module]="$module"
    for file in "$dir"/*; do
        [ -f "$file" ] && gui_header[${file##*/}]="$module"
    done
done
if [ -z "${gui_header[QtGui]+set}" ] || [ -z "${gui_header[QtWidgets]+set}" ]; then
    echo "check-layering: the QtGui and QtWidgets include folders were not found" >&2
    exit 2
fi

is_widget_library() {
    [[ "$1" == */ui || "$1" == program ]]
}

include_line='^([^:]+):([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*(<([^>]+)>|"([^"]+)")'
files=0
while IFS= read -r -d '' file; do
    files=$((files + 1))
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)

while IFS= read -r line; do
    [[ "$line" =~ $include_line ]] || continue
    path="${BASH_REMATCH[1]#"$src"/}"
    where="src/$path:${BASH_REMATCH[2]}"
    shown="${BASH_REMATCH[3]}"
    include="${BASH_REMATCH[4]}${BASH_REMATCH[5]}"

    if [[ "$path" != */* ]]; then
        library=program
    else
        library="${path%%/*}"
        [[ "$path" == "$library"/ui/* ]] && library+=/ui
    fi
    [ -n "${links[$library]+set}" ] || continue  # reported above

    top="${include%%/*}"
    module=""
    if [[ "$include" == */* ]]; then
        [[ "$top" == QtGui || "$top" == QtWidgets ]] && module="$top"
    elif [ -n "${gui_header[$include]+set}" ]; then
        module="${gui_header[$include]}"
    fi
    if [ -n "$module" ]; then
        is_widget_library "$library" ||
            report "$where: includes $shown, a $module header, in the logic library $library"
        continue
    fi

    # A header of one of our libraries: "folder/..." or "folder/ui/...".
    [[ "$include" == */* && -n "${links[$top]+set}" ]] || continue
    target="$top"
    [[ "$include" == "$top"/ui/* && -n "${links[$top/ui]+set}" ]] && target+=/ui
    if [[ "${reach[$library]}" != *" $target "* ]]; then
        allowed="${reach[$library]# }"
        report "$where: includes $shown, but $library does not link $target (it may include ${allowed% })"
    fi
done < <(grep -rnE --include='*.h' --include='*.cpp' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "$src" | sort -t: -k1,1 -k2,2n)

if [ "$violations" -gt 0 ]; then
    echo "check-layering: $violations layering violation(s) in $files files under $src"
    exit 1
fi
echo "check-layering: $files files under $src keep the layering"
