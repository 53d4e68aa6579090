// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "QuotedText.h"

namespace life {

inline bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view Trimmed(std::string_view text);
// The line without the blanks (spaces and tabs) that end it.
std::string_view WithoutTrailingBlanks(std::string_view line);

// How much of a pattern's bad text a reason quotes.
inline constexpr std::size_t PatternQuoteLimit = 24;

// "line 7: ", the start of a reason about one line.
std::string OnLine(uint64_t line);

// "100 × 100 board", for "larger than the 100 × 100 board".
std::string ThisBoard();

}  // namespace life
