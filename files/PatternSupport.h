// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "BoardState.h"
#include "FileResult.h"
#include "PatternRule.h"
#include "TextSupport.h"

namespace life {

// A 100 × 100 pattern needs a few tens of kilobytes even with generous
// comments; anything bigger than this is refused rather than read.
inline constexpr std::size_t MaxPatternFileBytes = 1024 * 1024;

// Pattern-relative live cells, [x][y] like the board, and the pattern's size.
struct Pattern {
    int width = 0;
    int height = 0;
    std::array<std::bitset<GridSize>, GridSize> cells{};
    // The rule the pattern's file names, if it names one.
    std::optional<LifeRule> rule;
};

// Walks text a byte at a time, counting lines as the memory reader does:
// LF, CR LF and a lone CR each end one line, counted from 1.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}

    bool AtEnd() const { return at_ == text_.size(); }
    char Peek() const { return text_[at_]; }
    uint64_t Line() const { return line_; }

    void Skip();
    void SkipSpace();
    // The rest of the current line without its line end, which is skipped.
    std::string_view TakeLine();

private:
    std::string_view text_;
    std::size_t at_ = 0;
    uint64_t line_ = 1;
    bool afterCR_ = false;
};

// Past this a count, size or offset is only ever quoted, never used, so the
// arithmetic cannot overflow however many digits a file holds.
inline constexpr uint64_t NumberCap = 1000000;

// A decimal number as written, its value held only up to NumberCap.
struct Number {
    uint64_t value = 0;
    std::string digits;

    void Add(char digit);
    bool Huge() const { return value > NumberCap; }
    std::string Text() const;
};

// "pattern is W × H cells, larger than the 100 × 100 board".
FileResult TooBig(const std::string& width, const std::string& height);

}  // namespace life
