#include "RleFile.h"

#include <algorithm>

namespace life {
namespace {

// Parses "x = 3, y = 2" with an optional ", rule = …", keywords in any case.
class HeaderReader {
public:
    explicit HeaderReader(std::string_view line) : line_(line) {}

    bool Read(Number& width, Number& height, std::string_view& rule, bool& hasRule) {
        if (!Key("x") || !Take('=') || !Digits(width) || !Take(',') || !Key("y") || !Take('=') ||
            !Digits(height))
            return false;
        SkipBlanks();
        hasRule = at_ < line_.size();
        if (!hasRule) return true;
        if (!Take(',') || !Key("rule") || !Take('=')) return false;
        rule = line_.substr(at_);
        return true;
    }

private:
    void SkipBlanks() {
        while (at_ < line_.size() && IsSpace(line_[at_])) ++at_;
    }
    bool Take(char c) {
        SkipBlanks();
        if (at_ == line_.size() || line_[at_] != c) return false;
        ++at_;
        return true;
    }
    bool Key(std::string_view key) {
        SkipBlanks();
        for (const char c : key) {
            if (at_ == line_.size() || Lower(line_[at_]) != c) return false;
            ++at_;
        }
        return true;
    }
    bool Digits(Number& number) {
        SkipBlanks();
        const std::size_t start = at_;
        while (at_ < line_.size() && IsDigit(line_[at_])) number.Add(line_[at_++]);
        return at_ > start;
    }

    std::string_view line_;
    std::size_t at_ = 0;
};

// The '#' lines before the header; only a "#r" line means anything.
FileResult ReadComments(Cursor& cursor) {
    for (;;) {
        cursor.SkipSpace();
        if (cursor.AtEnd()) return FileResult::Failure("it ends before the header line \"x = …, y = …\"");
        if (cursor.Peek() != '#') return FileResult::Success();
        const uint64_t line = cursor.Line();
        const std::string_view comment = cursor.TakeLine();
        if (comment.substr(0, 2) == "#r") {
            if (FileResult rule = CheckRule(comment.substr(2), OnLine(line)); !rule) return rule;
        }
    }
}

FileResult ReadHeader(Cursor& cursor, Pattern& pattern) {
    const uint64_t line = cursor.Line();
    const std::string_view header = cursor.TakeLine();
    Number width, height;
    std::string_view rule;
    bool hasRule = false;
    if (!HeaderReader(header).Read(width, height, rule, hasRule))
        return FileResult::Failure(OnLine(line) + Quoted(Trimmed(header), PatternQuoteLimit) +
                                   " is not a header of the form \"x = width, y = height\", "
                                   "optionally followed by \", rule = …\"");
    if (width.value > GridSize || height.value > GridSize) return TooBig(width.Text(), height.Text());
    if (hasRule) {
        if (FileResult checked = CheckRule(rule, OnLine(line)); !checked) return checked;
    }
    pattern.width = static_cast<int>(width.value);
    pattern.height = static_cast<int>(height.value);
    return FileResult::Success();
}

FileResult CheckCount(const Number& count, char next, uint64_t line) {
    if (next != 'b' && next != 'o' && next != '$')
        return FileResult::Failure(OnLine(line) + "run count " + count.Text() + " is not followed by b, o or $");
    if (count.Huge()) return FileResult::Failure(OnLine(line) + "run count " + count.Text() + " is absurdly large");
    if (count.value == 0) return FileResult::Failure(OnLine(line) + "run count 0; runs hold at least one cell");
    return FileResult::Success();
}

// The runs after the header, up to '!'.
FileResult ReadRuns(Cursor& cursor, Pattern& pattern) {
    const int width = pattern.width, height = pattern.height;
    int x = 0, y = 0;
    Number count;
    bool counted = false;
    while (!cursor.AtEnd()) {
        const char c = cursor.Peek();
        const uint64_t line = cursor.Line();
        if (IsDigit(c)) {
            count.Add(c);
            counted = true;
            cursor.Skip();
            continue;
        }
        if (counted) {
            if (FileResult checked = CheckCount(count, c, line); !checked) return checked;
        }
        const int run = counted ? static_cast<int>(count.value) : 1;
        count = Number();
        counted = false;
        cursor.Skip();

        if (IsSpace(c)) continue;
        if (c == 'b' || c == 'o') {
            const std::string row = OnLine(line) + "row " + std::to_string(y + 1);
            if (y >= height)
                return FileResult::Failure(row + " is past the declared height of " + std::to_string(height));
            if (run > width - x)
                return FileResult::Failure(row + " runs past the declared width of " + std::to_string(width));
            if (c == 'o')
                for (int i = 0; i < run; ++i) pattern.cells[x + i][y] = true;
            x += run;
        } else if (c == '$') {
            // Row ends past the last row are harmless until a cell follows.
            y = std::min(y + run, height);
            x = 0;
        } else if (c == '!') {
            return FileResult::Success();
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.') {
            return FileResult::Failure(OnLine(line) + Quoted({&c, 1}) +
                                       " is a cell state other than b (dead) and o (alive); only "
                                       "two-state patterns can be loaded");
        } else {
            return FileResult::Failure(OnLine(line) + "unexpected " + Quoted({&c, 1}) +
                                       "; after the header come only run counts, b, o, $ and !");
        }
    }
    if (counted) return FileResult::Failure("it ends in the middle of a run, before the closing \"!\"");
    return FileResult::Failure("it ends without the closing \"!\"");
}

}  // namespace

FileResult ParseRle(std::string_view text, Pattern& pattern) {
    Cursor cursor(text);
    FileResult result = ReadComments(cursor);
    if (result) result = ReadHeader(cursor, pattern);
    if (result) result = ReadRuns(cursor, pattern);
    return result;
}

}  // namespace life
