#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the built program into a temporary prefix and checks what lands
# there, then builds the Debian package, checks its contents and metadata,
# and starts the packaged binary.
# Usage: install_test.sh <build folder>
set -euo pipefail
build=$1
work=$(mktemp -d)
program_pid=""
trap '[ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null; rm -rf "$work"' EXIT
fail() {
    echo "FAILED: $*"
    exit 1
}

for tool in desktop-file-validate appstreamcli update-mime-database gio man; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: $tool is not installed (scripts/install-deps test installs it)"
        exit 77
    fi
done

id=io.github.fadingtails.Life
expected_files() {
    echo bin/life
    echo "share/applications/$id.desktop"
    echo "share/mime/packages/$id.xml"
    echo "share/metainfo/$id.metainfo.xml"
    echo share/man/man1/life.1.gz
    echo share/doc/life/copyright
    for size in 16 24 32 48 64 128 256; do echo "share/icons/hicolor/${size}x$size/apps/$id.png"; done
}

cmake --install "$build" --prefix "$work/prefix" >/dev/null
actual=$(cd "$work/prefix" && find . -type f | sed 's|^\./||' | sort)
[ "$actual" = "$(expected_files | sort)" ] || fail "installed files differ:"$'\n'"$actual"
entry=$work/prefix/share/applications/$id.desktop
desktop-file-validate "$entry" || fail "the desktop entry is not valid"
grep -qx 'Exec=life %f' "$entry" || fail "the desktop entry does not start life with a file"
appstreamcli validate --no-net "$work/prefix/share/metainfo/$id.metainfo.xml" >"$work/appstream.log" 2>&1 ||
    fail "the AppStream metadata is not valid: $(cat "$work/appstream.log")"
grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$work/prefix/share/metainfo/$id.metainfo.xml" ||
    fail "the AppStream metadata does not launch the desktop entry"
grep -qF '<project_license>GPL-3.0-or-later</project_license>' "$work/prefix/share/metainfo/$id.metainfo.xml" ||
    fail "the AppStream metadata does not name the licence"
# groff reports every macro it does not know, every line it cannot fit and every bad escape as a warning.
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=w -l "$work/prefix/share/man/man1/life.1.gz" >"$work/manual.txt" \
    2>"$work/manual.log" || fail "the manual page does not render: $(cat "$work/manual.log")"
[ ! -s "$work/manual.log" ] || fail "the manual page renders with warnings: $(cat "$work/manual.log")"
# Every option the program lists has its own entry.
options=$(QT_QPA_PLATFORM=offscreen "$work/prefix/bin/life" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u)
[ -n "$options" ] || fail "life --help lists no options"
for option in $options; do
    grep -qE -- "^ +(-[a-z], )?$option( |,|$)" "$work/manual.txt" || fail "the manual page has no entry for $option"
done
head -1 "$work/prefix/share/doc/life/copyright" |
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in Debian's machine-readable format"

# A file manager asks shared-mime-info for a file's type and offers the
# programs whose entry lists it: every kind of pattern file must get a type
# that the entry lists.
update-mime-database "$work/prefix/share/mime" 2>/dev/null
listed_types=$(sed -n 's/^MimeType=//p' "$entry" | tr ';' '\n' | sed '/^$/d')
mkdir "$work/patterns"
printf '#N Glider\n#O somebody\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n' >"$work/patterns/glider.rle"
printf 'x = 3, y = 3\nbo$2bo$3o!\n' >"$work/patterns/bare.rle"
printf '!Name: Glider\n.O\n..O\nOOO\n' >"$work/patterns/glider.cells"
printf '#Life 1.05\n#P -1 -1\n.*\n..*\n***\n' >"$work/patterns/glider-105.lif"
printf '#Life 1.06\n0 -1\n1 0\n-1 1\n0 1\n1 1\n' >"$work/patterns/glider-106.lif"
printf '#Life 1.05\n#P -1 -1\n.*\n..*\n***\n' >"$work/patterns/glider-105.life"
printf '#Life 1.06\n0 -1\n1 0\n-1 1\n0 1\n1 1\n' >"$work/patterns/glider-106.life"
declare -A types=()
for file in "$work"/patterns/*; do
    type=$(XDG_DATA_DIRS="$work/prefix/share:/usr/share" gio info -a standard::content-type "$file" |
        awk '/standard::content-type:/ { print $2 }')
    grep -qxF -- "$type" <<<"$listed_types" ||
        fail "$(basename "$file") is $type, which the desktop entry does not list"
    types[$(basename "$file")]=$type
done
# The entry, the MIME package and the metadata name the same types.
defined_types=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$work/prefix/share/mime/packages/$id.xml" |
    sort)
media_types=$(sed -n 's/.*<mediatype>\([^<]*\)<\/mediatype>.*/\1/p' "$work/prefix/share/metainfo/$id.metainfo.xml" |
    sort)
[ "$(sort <<<"$listed_types")" = "$defined_types" ] ||
    fail "the entry lists $listed_types, the MIME package defines $defined_types"
[ "$media_types" = "$defined_types" ] || fail "the metadata names $media_types, the MIME package defines $defined_types"
# Life 1.05 and 1.06 share their names and are told apart by their first line.
[ "${types[glider-105.lif]}" != "${types[glider-106.lif]}" ] || fail "Life 1.05 and 1.06 files get one type"
echo "pattern file types: $(for f in "${!types[@]}"; do printf '%s=%s ' "$f" "${types[$f]}"; done)"
for size in 16 24 32 48 64 128 256; do
    icon="$work/prefix/share/icons/hicolor/${size}x$size/apps/$id.png"
    if command -v identify >/dev/null; then
        [ "$(identify -format '%wx%h' "$icon")" = "${size}x$size" ] || fail "icon $icon is not $size pixels"
    fi
done
echo "installed: $(expected_files | wc -l) files"

if ! command -v dpkg-deb >/dev/null || ! command -v dpkg-shlibdeps >/dev/null; then
    echo "SKIPPED the package: dpkg-dev is not installed (scripts/install-deps test installs it)"
    exit 77
fi
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1 || fail "cpack: $(cat "$work/cpack.log")"
deb=$(ls "$work"/pkg/*.deb)
echo "package: $(basename "$deb")"
listed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\/usr\//, "", $6); print $6 }' | sort)
[ "$listed" = "$(expected_files | sort)" ] || fail "the package holds:"$'\n'"$listed"
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *libqt6widgets6* ]] || fail "the package does not depend on Qt's widgets: $depends"
recommends=$(dpkg-deb -f "$deb" Recommends)
wayland='(^|[ ,])qt6-wayland($|[ ,(])'
[[ $recommends =~ $wayland ]] || fail "the package does not recommend qt6-wayland: '$recommends'"
if [ "$(id -u)" -eq 0 ]; then
    dpkg --dry-run -i "$deb" >/dev/null || fail "dpkg would not install the package"
fi

dpkg-deb -x "$deb" "$work/root"
version=$("$work/root/usr/bin/life" --version) || fail "the packaged program's --version failed"
[ "$version" = "life $(dpkg-deb -f "$deb" Version)" ] || fail "the packaged program says '$version'"
QT_QPA_PLATFORM=offscreen "$work/root/usr/bin/life" >"$work/life.log" 2>&1 &
program_pid=$!
# Nothing to wait for: it must simply still be running a moment later.
sleep 2
kill -0 "$program_pid" 2>/dev/null || fail "the packaged program did not keep running: $(cat "$work/life.log")"
kill -TERM "$program_pid"
code=0
wait "$program_pid" || code=$?
program_pid=""
[ "$code" = 0 ] || fail "the packaged program ended on SIGTERM with status $code"
echo "the packaged program starts, and ends on SIGTERM with status 0"
