#!/usr/bin/env bash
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

expected_files() {
    echo bin/life
    echo share/applications/life.desktop
    for size in 16 24 32 48 64 128 256; do echo "share/icons/hicolor/${size}x$size/apps/life.png"; done
}

cmake --install "$build" --prefix "$work/prefix" >/dev/null
actual=$(cd "$work/prefix" && find . -type f | sed 's|^\./||' | sort)
[ "$actual" = "$(expected_files | sort)" ] || fail "installed files differ:"$'\n'"$actual"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$work/prefix/share/applications/life.desktop" || fail "the desktop entry is not valid"
fi
grep -qx 'Exec=life' "$work/prefix/share/applications/life.desktop" || fail "the desktop entry does not start life"
for size in 16 24 32 48 64 128 256; do
    icon="$work/prefix/share/icons/hicolor/${size}x$size/apps/life.png"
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
if [ "$(id -u)" -eq 0 ]; then
    dpkg --dry-run -i "$deb" >/dev/null || fail "dpkg would not install the package"
fi

dpkg-deb -x "$deb" "$work/root"
QT_QPA_PLATFORM=offscreen "$work/root/usr/bin/life" >"$work/life.log" 2>&1 &
program_pid=$!
sleep 2
kill -0 "$program_pid" 2>/dev/null || fail "the packaged program did not keep running: $(cat "$work/life.log")"
echo "the packaged program starts"
