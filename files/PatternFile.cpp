#include "PatternFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bitset>
#include <cerrno>
#include <cstring>

namespace life {
namespace {

// Pattern-relative live cells, [x][y] like the board.
using PatternCells = std::array<std::bitset<GridSize>, GridSize>;

// Past this a count or a size is only ever quoted, never used, so the
// arithmetic cannot overflow however many digits a file holds.
constexpr uint64_t NumberCap = 1000000;
constexpr std::size_t QuoteLimit = 24;
constexpr std::size_t ReadChunk = 64 * 1024;

const std::string BoardSize =
    std::to_string(GridSize) + " × " + std::to_string(GridSize) + " board";

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

std::string Quote(std::string_view text) { return QuoteForReason(text, QuoteLimit, text.size()); }

std::string OnLine(uint64_t line) { return "line " + std::to_string(line) + ": "; }

FileResult TooBig(const std::string& width, const std::string& height) {
    return FileResult::Failure("pattern is " + width + " × " + height + " cells, larger than the " +
                               BoardSize);
}

// Walks the text a byte at a time, counting lines as the memory reader does.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}

    bool AtEnd() const { return at_ == text_.size(); }
    char Peek() const { return text_[at_]; }
    uint64_t Line() const { return line_; }

    void Skip() {
        const char c = text_[at_++];
        if (c == '\r' || (c == '\n' && !afterCR_)) ++line_;
        afterCR_ = c == '\r';
    }

    void SkipSpace() {
        while (!AtEnd() && IsSpace(Peek())) Skip();
    }

    // The rest of the current line without its line end, which is skipped.
    std::string_view TakeLine() {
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

private:
    std::string_view text_;
    std::size_t at_ = 0;
    uint64_t line_ = 1;
    bool afterCR_ = false;
};

// A decimal number as written, its value held only up to NumberCap.
struct Number {
    uint64_t value = 0;
    std::string digits;

    void Add(char digit) {
        if (digits.size() <= QuoteLimit) digits += digit;
        if (value <= NumberCap) value = value * 10 + static_cast<uint64_t>(digit - '0');
    }
    bool Huge() const { return value > NumberCap; }
    std::string Text() const { return Huge() ? Quote(digits) : std::to_string(value); }
};

// The neighbour counts in a rule such as "23", or false for anything else.
bool DigitMask(std::string_view digits, unsigned& mask) {
    mask = 0;
    for (const char c : digits) {
        if (c < '0' || c > '8') return false;
        mask |= 1u << (c - '0');
    }
    return true;
}

bool IsConwaysRule(std::string_view written) {
    std::string rule;
    for (const char c : written)
        if (!IsSpace(c)) rule += Lower(c);
    if (const std::size_t colon = rule.find(':'); colon != std::string::npos) {
        // A pattern meant for another grid would run differently here.
        if (rule.substr(colon) != ":t100,100") return false;
        rule.resize(colon);
    }
    const std::size_t slash = rule.find('/');
    if (slash == std::string::npos) return false;
    std::string_view first = std::string_view(rule).substr(0, slash);
    std::string_view second = std::string_view(rule).substr(slash + 1);
    std::string_view birth, survival;
    if (!first.empty() && !second.empty() && first[0] == 'b' && second[0] == 's') {
        birth = first.substr(1);
        survival = second.substr(1);
    } else if (!first.empty() && !second.empty() && first[0] == 's' && second[0] == 'b') {
        survival = first.substr(1);
        birth = second.substr(1);
    } else {
        // The older order: survival counts, then birth counts.
        survival = first;
        birth = second;
    }
    unsigned birthMask = 0, survivalMask = 0;
    return DigitMask(birth, birthMask) && DigitMask(survival, survivalMask) &&
           birthMask == (1u << 3) && survivalMask == ((1u << 2) | (1u << 3));
}

FileResult CheckRule(std::string_view written, const std::string& where) {
    if (IsConwaysRule(written)) return FileResult::Success();
    return FileResult::Failure(where + "rule " + Quote(Trimmed(written)) +
                               " is not Conway's Life (B3/S23), the only rule this board runs");
}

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

FileResult ParseRle(std::string_view text, int& width, int& height, PatternCells& cells) {
    Cursor cursor(text);
    for (;;) {
        cursor.SkipSpace();
        if (cursor.AtEnd())
            return FileResult::Failure("it ends before the header line \"x = …, y = …\"");
        if (cursor.Peek() != '#') break;
        const uint64_t line = cursor.Line();
        const std::string_view comment = cursor.TakeLine();
        if (comment.substr(0, 2) == "#r") {
            if (FileResult r = CheckRule(comment.substr(2), OnLine(line)); !r) return r;
        }
    }

    const uint64_t headerLine = cursor.Line();
    const std::string_view header = cursor.TakeLine();
    Number declaredWidth, declaredHeight;
    std::string_view rule;
    bool hasRule = false;
    if (!HeaderReader(header).Read(declaredWidth, declaredHeight, rule, hasRule))
        return FileResult::Failure(OnLine(headerLine) + Quote(Trimmed(header)) +
                                   " is not a header of the form \"x = width, y = height\", "
                                   "optionally followed by \", rule = …\"");
    if (declaredWidth.value > GridSize || declaredHeight.value > GridSize)
        return TooBig(declaredWidth.Text(), declaredHeight.Text());
    if (hasRule) {
        if (FileResult r = CheckRule(rule, OnLine(headerLine)); !r) return r;
    }
    width = static_cast<int>(declaredWidth.value);
    height = static_cast<int>(declaredHeight.value);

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
            if (c != 'b' && c != 'o' && c != '$')
                return FileResult::Failure(OnLine(line) + "run count " + count.Text() +
                                           " is not followed by b, o or $");
            if (count.Huge())
                return FileResult::Failure(OnLine(line) + "run count " + count.Text() +
                                           " is absurdly large");
            if (count.value == 0)
                return FileResult::Failure(OnLine(line) + "run count 0; runs hold at least one cell");
        }
        const int run = counted ? static_cast<int>(count.value) : 1;
        count = Number();
        counted = false;
        cursor.Skip();

        if (IsSpace(c)) continue;
        if (c == 'b' || c == 'o') {
            if (y >= height)
                return FileResult::Failure(OnLine(line) + "row " + std::to_string(y + 1) +
                                           " is past the declared height of " +
                                           std::to_string(height));
            if (run > width - x)
                return FileResult::Failure(OnLine(line) + "row " + std::to_string(y + 1) +
                                           " runs past the declared width of " +
                                           std::to_string(width));
            if (c == 'o')
                for (int i = 0; i < run; ++i) cells[x + i][y] = true;
            x += run;
        } else if (c == '$') {
            // Row ends past the last row are harmless until a cell follows.
            y = std::min(y + run, height);
            x = 0;
        } else if (c == '!') {
            return FileResult::Success();
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.') {
            return FileResult::Failure(OnLine(line) + Quote({&c, 1}) +
                                       " is a cell state other than b (dead) and o (alive); only "
                                       "two-state patterns can be loaded");
        } else {
            return FileResult::Failure(OnLine(line) + "unexpected " + Quote({&c, 1}) +
                                       "; after the header come only run counts, b, o, $ and !");
        }
    }
    if (counted)
        return FileResult::Failure("it ends in the middle of a run, before the closing \"!\"");
    return FileResult::Failure("it ends without the closing \"!\"");
}

FileResult ParsePlaintext(std::string_view text, int& width, int& height, PatternCells& cells) {
    Cursor cursor(text);
    std::size_t widest = 0;
    uint64_t rows = 0, blanksSinceLastRow = 0;
    while (!cursor.AtEnd()) {
        const uint64_t line = cursor.Line();
        std::string_view row = cursor.TakeLine();
        if (!row.empty() && row.front() == '!') continue;
        while (!row.empty() && IsBlank(row.back())) row.remove_suffix(1);
        if (row.empty()) {
            if (rows > 0) ++blanksSinceLastRow;
            continue;
        }
        rows += blanksSinceLastRow;
        blanksSinceLastRow = 0;
        for (std::size_t x = 0; x < row.size(); ++x) {
            const char c = row[x];
            if (c == 'O' || c == '*') {
                if (x < GridSize && rows < GridSize) cells[x][rows] = true;
            } else if (c != '.') {
                return FileResult::Failure(OnLine(line) + Quote({&c, 1}) +
                                           " is not a cell; rows hold only . (dead) and O or * "
                                           "(alive)");
            }
        }
        widest = std::max(widest, row.size());
        ++rows;
    }
    if (widest > GridSize || rows > GridSize)
        return TooBig(std::to_string(widest), std::to_string(rows));
    width = static_cast<int>(widest);
    height = static_cast<int>(rows);
    return FileResult::Success();
}

class FdCloser {
public:
    explicit FdCloser(int fd) : fd_(fd) {}
    FdCloser(const FdCloser&) = delete;
    FdCloser& operator=(const FdCloser&) = delete;
    ~FdCloser() { ::close(fd_); }

private:
    int fd_;
};

}  // namespace

FileKind DetectFileKind(std::string_view text) {
    const auto first = std::find_if_not(text.begin(), text.end(), IsSpace);
    if (first == text.end()) return FileKind::Memory;
    switch (*first) {
        case '#':
        case 'x':
        case 'X':
            return FileKind::Rle;
        case '!':
        case '.':
        case 'O':
        case '*':
            return FileKind::Plaintext;
        default:
            return FileKind::Memory;
    }
}

FileResult ParsePattern(std::string_view text, FileKind kind, int32_t aliveValue, CellGrid& grid) {
    if (kind == FileKind::Memory) return ParseMemoryValues(text, grid);
    if (text.size() > MaxPatternFileBytes)
        return FileResult::Failure("it is larger than " + std::to_string(MaxPatternFileBytes) +
                                   " bytes, far more than any pattern on a " + BoardSize +
                                   " needs");
    int width = 0, height = 0;
    PatternCells cells{};
    const FileResult parsed = kind == FileKind::Rle ? ParseRle(text, width, height, cells)
                                                    : ParsePlaintext(text, width, height, cells);
    if (!parsed) return parsed;

    const int left = (GridSize - width) / 2;
    const int top = (GridSize - height) / 2;
    CellGrid placed{};
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            if (cells[x][y]) placed[left + x][top + y] = aliveValue;
    grid = placed;
    return FileResult::Success();
}

FileResult ParseBoardText(std::string_view text, int32_t aliveValue, CellGrid& grid,
                          FileKind* kind) {
    const FileKind detected = DetectFileKind(text);
    if (kind) *kind = detected;
    return ParsePattern(text, detected, aliveValue, grid);
}

FileResult LoadBoardFile(const std::string& path, int32_t aliveValue, CellGrid& grid,
                         FileKind* kind) {
    const std::string failed = "cannot load \"" + path + "\": ";
    const int fd = OpenForReading(path);
    if (fd < 0) return FileResult::Failure(failed + "cannot open it: " + std::strerror(errno));
    FdCloser closer(fd);
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode))
        return FileResult::Failure(failed + "it is a folder, not a file");

    // Read until the kind shows; a memory file then streams on from the same
    // descriptor, and a pattern is read one byte past the limit at most.
    std::string text;
    const std::size_t wanted = MaxPatternFileBytes + 1;
    bool kindKnown = false;
    while (text.size() < wanted) {
        const std::size_t before = text.size();
        text.resize(std::min(wanted, before + ReadChunk));
        const ssize_t got = ::read(fd, text.data() + before, text.size() - before);
        if (got < 0) {
            text.resize(before);
            if (errno == EINTR) continue;
            return FileResult::Failure(failed + "reading failed: " + std::strerror(errno));
        }
        text.resize(before + static_cast<std::size_t>(got));
        if (got == 0) break;
        if (!kindKnown) {
            kindKnown = std::any_of(text.begin() + static_cast<std::ptrdiff_t>(before), text.end(),
                                    [](char c) { return !IsSpace(c); });
            if (kindKnown && DetectFileKind(text) == FileKind::Memory) break;
        }
    }

    const FileKind detected = DetectFileKind(text);
    if (kind) *kind = detected;
    FileResult result = detected == FileKind::Memory ? ReadMemoryValues(fd, text, grid)
                                                     : ParsePattern(text, detected, aliveValue, grid);
    if (!result) return FileResult::Failure(failed + result.Reason());
    return result;
}

}  // namespace life
