// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlaintextFile.h"

#include <algorithm>

namespace life {

FileResult ParsePlaintext(std::string_view text, Pattern& pattern) {
    Cursor cursor(text);
    std::size_t widest = 0;
    uint64_t rows = 0, blanksSinceLastRow = 0;
    while (!cursor.AtEnd()) {
        const uint64_t line = cursor.Line();
        const std::string_view taken = cursor.TakeLine();
        if (!taken.empty() && taken.front() == '!') continue;
        const std::string_view row = WithoutTrailingBlanks(taken);
        if (row.empty()) {
            if (rows > 0) ++blanksSinceLastRow;
            continue;
        }
        rows += blanksSinceLastRow;
        blanksSinceLastRow = 0;
        for (std::size_t x = 0; x < row.size(); ++x) {
            const char c = row[x];
            if (c == 'O' || c == '*') {
                if (x < GridSize && rows < GridSize) pattern.cells[x][rows] = true;
            } else if (c != '.') {
                return FileResult::Failure(OnLine(line) + Quoted({&c, 1}) +
                                           " is not a cell; rows hold only . (dead) and O or * (alive)");
            }
        }
        widest = std::max(widest, row.size());
        ++rows;
    }
    if (widest > GridSize || rows > GridSize) return TooBig(std::to_string(widest), std::to_string(rows));
    pattern.width = static_cast<int>(widest);
    pattern.height = static_cast<int>(rows);
    return FileResult::Success();
}

}  // namespace life
