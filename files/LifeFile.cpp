// SPDX-License-Identifier: GPL-3.0-or-later
#include "LifeFile.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace life {
namespace {

using Cell = std::pair<int64_t, int64_t>;

// Reads an optionally signed decimal integer at the start of text, after any
// blanks. Returns false when there is none or it is beyond any use.
bool TakeInteger(std::string_view& text, int64_t& value) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || !IsDigit(text.front())) return false;
    Number number;
    while (!text.empty() && IsDigit(text.front())) {
        number.Add(text.front());
        text.remove_prefix(1);
    }
    if (number.Huge()) return false;
    value = negative ? -static_cast<int64_t>(number.value) : static_cast<int64_t>(number.value);
    return true;
}

// Whether line is "x y" and nothing more than blanks around and between.
bool TakePair(std::string_view line, int64_t& x, int64_t& y) {
    if (!TakeInteger(line, x)) return false;
    if (line.empty() || !IsBlank(line.front())) return false;
    if (!TakeInteger(line, y)) return false;
    return std::all_of(line.begin(), line.end(), IsBlank);
}

FileResult Place(const std::vector<Cell>& cells, Pattern& pattern) {
    if (cells.empty()) return FileResult::Success();
    int64_t left = std::numeric_limits<int64_t>::max(), top = left;
    int64_t right = std::numeric_limits<int64_t>::min(), bottom = right;
    for (const auto& [x, y] : cells) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
    }
    const int64_t width = right - left + 1, height = bottom - top + 1;
    if (width > GridSize || height > GridSize) return TooBig(std::to_string(width), std::to_string(height));
    for (const auto& [x, y] : cells) pattern.cells[x - left][y - top] = true;
    pattern.width = static_cast<int>(width);
    pattern.height = static_cast<int>(height);
    return FileResult::Success();
}

// A "#" line of a Life 1.05 file: a rule, a block's start or a comment.
FileResult ReadLife105Line(std::string_view line, uint64_t lineNumber, int64_t& blockLeft, int64_t& y,
                           std::optional<LifeRule>& rule) {
    if (line.substr(0, 2) == "#R") return ReadPatternRule(line.substr(2), OnLine(lineNumber), rule);
    if (line == "#N") {
        rule = ConwayRule;
        return FileResult::Success();
    }
    if (line.substr(0, 2) != "#P") return FileResult::Success();
    std::string_view offsets = line.substr(2);
    int64_t x = 0;
    y = 0;
    const bool bare = std::all_of(offsets.begin(), offsets.end(), IsBlank);
    if (!bare && !(!offsets.empty() && IsBlank(offsets.front()) && TakePair(offsets, x, y)))
        return FileResult::Failure(OnLine(lineNumber) + Quoted(line, PatternQuoteLimit) +
                                   " is not a block start of the form \"#P x y\"");
    blockLeft = x;
    return FileResult::Success();
}

// Hands each line after the header to readLine, which may add live cells,
// then places those cells.
template <typename ReadLine>
FileResult ReadCells(std::string_view text, Pattern& pattern, ReadLine readLine) {
    Cursor cursor(text);
    cursor.SkipSpace();
    (void)cursor.TakeLine();  // the header, which detection has seen
    std::vector<Cell> cells;
    while (!cursor.AtEnd()) {
        const uint64_t line = cursor.Line();
        if (FileResult read = readLine(cursor.TakeLine(), line, cells); !read) return read;
    }
    return Place(cells, pattern);
}

}  // namespace

FileResult ParseLife105(std::string_view text, Pattern& pattern) {
    int64_t blockLeft = 0, y = 0;
    std::optional<LifeRule> rule;
    const FileResult read =
        ReadCells(text, pattern, [&](std::string_view line, uint64_t lineNumber, std::vector<Cell>& cells) {
            line = WithoutTrailingBlanks(line);
            if (!line.empty() && line.front() == '#') return ReadLife105Line(line, lineNumber, blockLeft, y, rule);
            for (std::size_t x = 0; x < line.size(); ++x) {
                if (line[x] == '*') {
                    cells.emplace_back(blockLeft + static_cast<int64_t>(x), y);
                } else if (line[x] != '.') {
                    return FileResult::Failure(OnLine(lineNumber) + Quoted(line.substr(x, 1)) +
                                               " is not a cell; rows hold only . (dead) and * (alive)");
                }
            }
            ++y;
            return FileResult::Success();
        });
    if (read) pattern.rule = rule;
    return read;
}

FileResult ParseLife106(std::string_view text, Pattern& pattern) {
    return ReadCells(text, pattern, [](std::string_view line, uint64_t lineNumber, std::vector<Cell>& cells) {
        if (std::all_of(line.begin(), line.end(), IsSpace)) return FileResult::Success();
        int64_t x = 0, y = 0;
        if (!TakePair(line, x, y))
            return FileResult::Failure(OnLine(lineNumber) + Quoted(Trimmed(line), PatternQuoteLimit) +
                                       " is not a live cell of the form \"x y\"");
        cells.emplace_back(x, y);
        return FileResult::Success();
    });
}

}  // namespace life
