// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "BoardState.h"

namespace life {

// How a save or a load went. A failure always carries a reason meant for a
// person: it names the file and says what went wrong.
class [[nodiscard]] FileResult {
public:
    static FileResult Success() { return FileResult(true, {}); }
    static FileResult Failure(std::string reason) { return FileResult(false, std::move(reason)); }

    bool Ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    // Empty exactly when Ok().
    const std::string& Reason() const { return reason_; }

private:
    FileResult(bool ok, std::string reason) : ok_(ok), reason_(std::move(reason)) {}

    bool ok_;
    std::string reason_;
};

// A 100 × 100 pattern needs a few tens of kilobytes even with generous
// comments; anything bigger than this is refused rather than read.
inline constexpr std::size_t MaxPatternFileBytes = 1024 * 1024;

// --- Bytes and reasons -----------------------------------------------------------

inline bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view Trimmed(std::string_view text);
// The line without the blanks (spaces and tabs) that end it.
std::string_view WithoutTrailingBlanks(std::string_view line);

// text in double quotes, fit for a reason: printable text and whole UTF-8
// characters as they are, control characters, quotes, backslashes and stray
// bytes as \xNN; at most limit bytes of it, and "..." when fullLength (by default
// the length of text) exceeds limit.
std::string Quoted(std::string_view text, std::size_t limit = std::string_view::npos,
                   std::size_t fullLength = std::string_view::npos);

// How much of a pattern's bad text a reason quotes.
inline constexpr std::size_t PatternQuoteLimit = 24;

// "line 7: ", the start of a reason about one line.
std::string OnLine(uint64_t line);

// "the 100 × 100 board", and the same board seen as a torus.
std::string ThisBoard();
std::string ThisTorus();

// --- Descriptors -------------------------------------------------------------------

// Closes the descriptor it holds, unless it was handed back.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor();

    int Get() const { return fd_; }
    // Closes what it held and takes fd.
    void Reset(int fd);
    // Hands the descriptor back so its close can be checked.
    int Release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// How much one read asks for.
inline constexpr std::size_t ReadChunkBytes = 64 * 1024;

// How long a read waits for a pipe or a device to send something.
inline constexpr int InputWaitSeconds = 5;

// Opens path for reading, retrying when a signal interrupts the open, without
// waiting for a named pipe's writer. Refuses a folder. The reason names no
// file.
FileResult OpenForReading(const std::string& path, Descriptor& fd);

// One read of at most most bytes appended to text, retried when a signal
// interrupts it; ended says the input is over. A pipe or device that sends
// nothing for InputWaitSeconds, or has no writer for as long, is given up on.
// The reason names no file.
FileResult ReadPiece(int fd, std::string& text, std::size_t most, bool& ended);

// "cannot load "path": " before a reason that names no file.
FileResult NamingFile(const std::string& path, FileResult result);

// --- What pattern formats share ------------------------------------------------------

// Pattern-relative live cells, [x][y] like the board, and the pattern's size.
struct Pattern {
    int width = 0;
    int height = 0;
    std::array<std::bitset<GridSize>, GridSize> cells{};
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

// Success for Conway's Life written B3/S23, S23/B3, B3S23, S23B3 or 23/3
// (survival first), in any case and with spaces, alone or on this board's
// torus (":T100,100"). The
// reason for any other rule starts with where, quotes the rule and, for
// Conway's Life on another torus, names both tori.
FileResult CheckRule(std::string_view written, const std::string& where);

}  // namespace life
