// SPDX-License-Identifier: GPL-3.0-or-later
#include "PatternSupport.h"

namespace life {

void Cursor::Skip() {
    const char c = text_[at_++];
    if (c == '\r' || (c == '\n' && !afterCR_)) ++line_;
    afterCR_ = c == '\r';
}

void Cursor::SkipSpace() {
    while (!AtEnd() && IsSpace(Peek())) Skip();
}

std::string_view Cursor::TakeLine() {
    const std::size_t start = at_;
    while (!AtEnd() && Peek() != '\n' && Peek() != '\r') ++at_;
    const std::string_view line = text_.substr(start, at_ - start);
    afterCR_ = false;
    if (!AtEnd()) {
        const bool cr = Peek() == '\r';
        Skip();
        if (cr && !AtEnd() && Peek() == '\n') Skip();
    }
    return line;
}

void Number::Add(char digit) {
    if (digits.size() <= PatternQuoteLimit) digits += digit;
    if (value <= NumberCap) value = value * 10 + static_cast<uint64_t>(digit - '0');
}

std::string Number::Text() const { return Huge() ? Quoted(digits, PatternQuoteLimit) : std::to_string(value); }

FileResult TooBig(const std::string& width, const std::string& height) {
    return FileResult::Failure("pattern is " + width + " × " + height + " cells, larger than the " + ThisBoard());
}

}  // namespace life
