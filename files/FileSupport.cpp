// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileSupport.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace life {
namespace {

// Bytes in the UTF-8 character that starts with lead, or 0 for a byte no
// character starts with.
std::size_t Utf8Length(unsigned char lead) {
    // Bytes 0xc0 and 0xc1 could only begin overlong forms and 0xf5 upwards would pass U+10FFFF, so
    // they fall through to 0, as ASCII and continuation bytes do.
    if (lead >= 0xc2 && lead <= 0xdf) return 2;
    if (lead >= 0xe0 && lead <= 0xef) return 3;
    if (lead >= 0xf0 && lead <= 0xf4) return 4;
    return 0;
}

// Whether text holds a whole, shortest-form UTF-8 character of length bytes.
bool IsUtf8Character(std::string_view text, std::size_t length) {
    // A length of 0 is Utf8Length's refusal. Past this check length is 2 to 4 and text holds that
    // many bytes, so text[1] below exists.
    if (length == 0 || text.size() < length) return false;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xc0) != 0x80) return false;
    // The continuation bits alone let some forbidden ranges through, which the second byte
    // settles: e0 80 80 has the right shape but spells U+0000, while e0 a0 80 is U+0800, the first
    // character that needs three bytes.
    const auto lead = static_cast<unsigned char>(text[0]);
    const auto second = static_cast<unsigned char>(text[1]);
    if (lead == 0xc2 && second < 0xa0) return false;   // a C1 control
    if (lead == 0xe0 && second < 0xa0) return false;   // overlong
    if (lead == 0xed && second >= 0xa0) return false;  // a surrogate
    if (lead == 0xf0 && second < 0x90) return false;   // overlong
    if (lead == 0xf4 && second >= 0x90) return false;  // past U+10FFFF
    return true;
}

}  // namespace

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

std::string_view WithoutTrailingBlanks(std::string_view line) {
    while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
    return line;
}

std::string Quoted(std::string_view text, std::size_t limit, std::size_t fullLength) {
    if (fullLength == std::string_view::npos) fullLength = text.size();
    const std::string_view shown = text.substr(0, limit);
    std::string quoted = "\"";
    for (std::size_t i = 0; i < shown.size();) {
        const auto byte = static_cast<unsigned char>(shown[i]);
        if (byte >= 0x20 && byte < 0x7f && byte != '"' && byte != '\\') {
            quoted += shown[i++];
            continue;
        }
        if (const std::size_t length = Utf8Length(byte); IsUtf8Character(shown.substr(i), length)) {
            quoted += shown.substr(i, length);
            i += length;
            continue;
        }
        // A line feed, 0x0a, splits into halves 0 and a and is written \x0a. Stepping a single
        // byte lets the next one be tried as the start of a character.
        static constexpr char Hex[] = "0123456789abcdef";
        quoted += "\\x";
        quoted += Hex[byte >> 4];
        quoted += Hex[byte & 0xf];
        ++i;
    }
    if (fullLength > limit) quoted += "...";
    return quoted + "\"";
}

std::string OnLine(uint64_t line) { return "line " + std::to_string(line) + ": "; }

std::string ThisBoard() { return std::to_string(GridSize) + " × " + std::to_string(GridSize) + " board"; }
std::string ThisTorus() { return std::to_string(GridSize) + " × " + std::to_string(GridSize) + " torus"; }

Descriptor::~Descriptor() { Reset(-1); }

void Descriptor::Reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
}

FileResult OpenForReading(const std::string& path, Descriptor& fd) {
    // Without O_NONBLOCK, opening a named pipe would wait for a writer that
    // may never come; ReadPiece bounds that wait instead.
    int opened;
    do {
        opened = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (opened < 0 && errno == EINTR);
    if (opened < 0) return FileResult::Failure(std::string("cannot open it: ") + std::strerror(errno));
    // fd owns the descriptor from here on, so the folder refusal below needs no close of its own.
    fd.Reset(opened);
    struct stat info {};
    // open succeeds on a folder when only reading is asked for, so the kind has to be checked
    // separately. If fstat itself fails, the file is let through.
    if (::fstat(opened, &info) == 0 && S_ISDIR(info.st_mode)) return FileResult::Failure("it is a folder, not a file");
    return FileResult::Success();
}

namespace {

// Waits until fd has something to read, an end among them. A named pipe
// opened before any writer came shows neither until one does.
FileResult AwaitInput(int fd) {
    pollfd waiting{fd, POLLIN, 0};
    int ready;
    do {
        ready = ::poll(&waiting, 1, InputWaitSeconds * 1000);
    } while (ready < 0 && errno == EINTR);
    if (ready < 0) return FileResult::Failure(std::string("reading failed: ") + std::strerror(errno));
    if (ready == 0)
        return FileResult::Failure("nothing came to read for " + std::to_string(InputWaitSeconds) + " seconds");
    return FileResult::Success();
}

}  // namespace

FileResult ReadPiece(int fd, std::string& text, std::size_t most, bool& ended) {
    const std::size_t before = text.size();
    // Room is made first so that read can write straight into the string; each way out shrinks
    // text to what really came.
    text.resize(before + most);
    ssize_t got;
    for (;;) {
        if (FileResult waited = AwaitInput(fd); !waited) {
            text.resize(before);
            return waited;
        }
        do {
            got = ::read(fd, text.data() + before, most);
        } while (got < 0 && errno == EINTR);
        // Another reader may have taken what woke this one: wait again.
        if (got >= 0 || errno != EAGAIN) break;
    }
    // Kept now because the resize that follows could change errno.
    const int error = errno;
    text.resize(before + static_cast<std::size_t>(got < 0 ? 0 : got));
    // Only a read of 0 bytes ends the input; fewer bytes than asked for does not. A failed wait
    // returns earlier and leaves ended untouched.
    ended = got == 0;
    if (got < 0) return FileResult::Failure(std::string("reading failed: ") + std::strerror(error));
    return FileResult::Success();
}

FileResult NamingFile(const std::string& path, FileResult result) {
    if (result) return result;
    return FileResult::Failure("cannot load " + Quoted(path) + ": " + result.Reason());
}

void Cursor::Skip() {
    const char c = text_[at_++];
    // A CR counts its line at once and an LF right after it adds nothing: in "a\r\nb" line_ goes
    // from 1 to 2 at the CR and stays there. The caller must know a byte is left.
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
        // The LF of a CR LF pair belongs to the same line end; Skip has just noted the CR, so this
        // one is passed without a second count.
        if (cr && !AtEnd() && Peek() == '\n') Skip();
    }
    return line;
}

void Number::Add(char digit) {
    // Keeps up to 25 digits, one more than PatternQuoteLimit, which is enough for Quoted to see
    // that the number goes on and add the dots.
    if (digits.size() <= PatternQuoteLimit) digits += digit;
    // Growth stops once past the cap: the largest possible result is 1000000 * 10 + 9 = 10000009,
    // and a longer number stays there, so Huge() remains true.
    if (value <= NumberCap) value = value * 10 + static_cast<uint64_t>(digit - '0');
}

std::string Number::Text() const { return Huge() ? Quoted(digits, PatternQuoteLimit) : std::to_string(value); }

FileResult TooBig(const std::string& width, const std::string& height) {
    return FileResult::Failure("pattern is " + width + " × " + height + " cells, larger than the " + ThisBoard());
}

namespace {

// The neighbour counts in a rule such as "23", or false for anything else.
bool DigitMask(std::string_view digits, unsigned& mask) {
    mask = 0;
    for (const char c : digits) {
        if (c < '0' || c > '8') return false;
        // One bit per count, so order and repeats do not matter: "23" and "322" both give 4 + 8 =
        // 12. Empty digits give 0.
        mask |= 1u << (c - '0');
    }
    return true;
}

// Lower-case rule text without blanks: B3/S23, S23/B3, either without the
// slash (B3S23, the spelling of pattern censuses), or survival counts, a
// slash and birth counts (23/3).
bool IsConwaysCounts(std::string_view rule) {
    std::string_view birth, survival;
    if (!rule.empty() && (rule[0] == 'b' || rule[0] == 's')) {
        const char other = rule[0] == 'b' ? 's' : 'b';
        // "b3/s23" splits at 3, leaving "3/", whose slash is then dropped, and "23"; "b3s23"
        // splits at 2 and leaves "3" and "23". split is at least 1, since rule[0] is the other
        // letter.
        const std::size_t split = rule.find(other);
        if (split == std::string_view::npos) return false;
        std::string_view first = rule.substr(1, split - 1);
        if (!first.empty() && first.back() == '/') first.remove_suffix(1);
        const std::string_view second = rule.substr(split + 1);
        (rule[0] == 'b' ? birth : survival) = first;
        (rule[0] == 'b' ? survival : birth) = second;
    } else {
        const std::size_t slash = rule.find('/');
        if (slash == std::string_view::npos) return false;
        survival = rule.substr(0, slash);
        birth = rule.substr(slash + 1);
    }
    unsigned birthMask = 0, survivalMask = 0;
    // The masks must be exactly 8 for birth and 12 for survival, so a well-formed rule with one
    // count more or less is refused too.
    return DigitMask(birth, birthMask) && DigitMask(survival, survivalMask) && birthMask == (1u << 3) &&
           survivalMask == ((1u << 2) | (1u << 3));
}

}  // namespace

FileResult CheckRule(std::string_view written, const std::string& where) {
    std::string rule;
    for (const char c : written)
        if (!IsSpace(c)) rule += Lower(c);
    // Without a colon find gives npos, the largest size_t; the minimum then makes counts the whole
    // rule and grid empty.
    const std::size_t colon = std::min(rule.find(':'), rule.size());
    const std::string_view counts = std::string_view(rule).substr(0, colon);
    const std::string_view grid = std::string_view(rule).substr(colon);
    const std::string quoted = where + "rule " + Quoted(Trimmed(written), PatternQuoteLimit);
    if (IsConwaysCounts(counts)) {
        if (grid.empty() || grid == ":t100,100") return FileResult::Success();
        // A pattern made for another torus would run differently on this one.
        Number width, height;
        // Starts past ":t". For ":t64,32" width gets 64, the comma is stepped over and height gets
        // 32. The scan itself rejects nothing; the test after it checks the prefix, the comma,
        // both numbers and that nothing follows.
        std::size_t at = 2;
        while (at < grid.size() && IsDigit(grid[at])) width.Add(grid[at++]);
        const bool comma = at < grid.size() && grid[at] == ',';
        for (at += comma ? 1 : 0; at < grid.size() && IsDigit(grid[at]);) height.Add(grid[at++]);
        if (grid.substr(0, 2) == ":t" && comma && at == grid.size() && !width.digits.empty() && !height.digits.empty())
            return FileResult::Failure(quoted + " is Conway's Life on a " + width.Text() + " × " + height.Text() +
                                       " torus, and this board is a " + ThisTorus());
    }
    return FileResult::Failure(quoted + " is not Conway's Life (B3/S23), the only rule this board runs");
}

}  // namespace life
