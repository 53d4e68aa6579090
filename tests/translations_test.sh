#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every text the program's sources mark for translation is in each translation source, translated:
# lupdate run over the sources into a copy must leave nothing unfinished.
# Usage: translations_test.sh <lupdate> <ui source folder>
set -euo pipefail
lupdate=$1
sources=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for ts in "$sources"/translations/*.ts; do
    copy=$work/$(basename "$ts")
    cp "$ts" "$copy"
    "$lupdate" -locations none -no-obsolete -extensions cpp,h "$sources" -ts "$copy" >"$work/lupdate.log" 2>&1 || {
        echo "FAILED: lupdate: $(cat "$work/lupdate.log")"
        exit 1
    }
    # Each unfinished message, as its source text.
    missing=$(python3 - "$copy" <<'PY'
import sys
import xml.etree.ElementTree as tree
for context in tree.parse(sys.argv[1]).getroot().iter("context"):
    for message in context.iter("message"):
        translation = message.find("translation")
        if translation is None or translation.get("type") == "unfinished" or not (translation.text or "").strip():
            print(f"  {context.findtext('name')}: {message.findtext('source')!r}")
PY
    )
    if [ -n "$missing" ]; then
        echo "FAILED: $(basename "$ts") lacks these translations (cmake --build BUILD --target update_translations," \
            "then translate them in Qt Linguist or by hand):"
        echo "$missing"
        status=1
    else
        echo "$(basename "$ts"): $(grep -c '<message' "$copy") messages, all translated"
    fi
done
exit $status
