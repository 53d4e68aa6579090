#include "MemoryFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <memory>
#include <random>

namespace life {
namespace {

constexpr uint64_t MaxNegativeMagnitude = 2147483648u;
constexpr uint64_t MaxPositiveMagnitude = 2147483647u;
// A bad token is quoted only this far, which also bounds how much of a long
// run of garbage is read before giving up.
constexpr std::size_t QuoteLimit = 20;
constexpr std::size_t ReadChunk = 64 * 1024;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

std::string SystemError(int error) { return std::strerror(error); }

class FdCloser {
public:
    explicit FdCloser(int fd) : fd_(fd) {}
    FdCloser(const FdCloser&) = delete;
    FdCloser& operator=(const FdCloser&) = delete;
    ~FdCloser() {
        if (fd_ >= 0) ::close(fd_);
    }
    // Hands the descriptor back so its close can be checked.
    int Release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

std::string RandomSuffix() {
    static constexpr char Alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937_64 engine(std::random_device{}() ^
                                  static_cast<uint64_t>(::getpid()) ^
                                  static_cast<uint64_t>(std::chrono::steady_clock::now()
                                                            .time_since_epoch()
                                                            .count()));
    std::uniform_int_distribution<std::size_t> pick(0, sizeof Alphabet - 2);
    std::string suffix(6, ' ');
    for (char& c : suffix) c = Alphabet[pick(engine)];
    return suffix;
}

// Loops over short writes and EINTR. Returns 0 or the errno of the failure.
int WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (written == 0) return EIO;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

// Durability of the rename itself; the file is already in place, so a failure
// here is not worth reporting as a failed save.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::string FormatMemoryValues(const CellGrid& grid) {
    std::string text;
    text.reserve(GridSize * (GridSize * 12 + 2));
    for (const auto& column : grid) {
        for (int32_t value : column) {
            char digits[16];
            const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
            text.append(digits, end);
            text += ' ';
        }
        text += "\r\n";
    }
    return text;
}

FileResult WriteMemoryFile(const std::string& path, const CellGrid& grid) {
    const std::string failed = "cannot save " + Quoted(path) + ": ";
    if (path.empty()) return FileResult::Failure("cannot save: no file name was given");
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string folderPrefix = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string folder = folderPrefix.empty() ? "." : folderPrefix;
    if (name.empty() || name == "." || name == "..")
        return FileResult::Failure(failed + "it names a folder, not a file");

    bool replacing = false;
    mode_t oldMode = 0;
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode)) return FileResult::Failure(failed + "it is a folder, not a file");
        // rename() needs only the folder to be writable; a read-only file is
        // the user saying "do not replace this".
        if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
            return FileResult::Failure(failed + "the file is not writable: " + SystemError(errno));
        replacing = S_ISREG(old.st_mode);
        oldMode = old.st_mode & 0777;
    } else if (errno != ENOENT) {
        return FileResult::Failure(failed + SystemError(errno));
    }

    const std::string text = FormatMemoryValues(grid);

    // O_CREAT with 0666 rather than mkstemp, so the kernel applies the umask
    // (and any default ACL) to a new file as it would for any other save.
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = folderPrefix + "." + name + "." + RandomSuffix();
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) break;
    }
    if (fd < 0)
        return FileResult::Failure(failed + "cannot create a file in the folder " +
                                   Quoted(folder) + ": " + SystemError(errno));
    FdCloser closer(fd);
    const auto abandon = [&](const std::string& step, int error) {
        ::close(closer.Release());
        ::unlink(temp.c_str());
        return FileResult::Failure(failed + step + ": " + SystemError(error));
    };

    // Best effort: some file systems refuse modes, and that is no reason to
    // refuse the save.
    if (replacing) (void)::fchmod(fd, oldMode);
    if (const int error = WriteAll(fd, text)) return abandon("writing failed", error);
    if (::fsync(fd) != 0) return abandon("flushing to disk failed", errno);
    if (::close(closer.Release()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return FileResult::Failure(failed + "writing failed: " + SystemError(error));
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return FileResult::Failure(failed + "replacing the file failed: " + SystemError(error));
    }
    SyncFolder(folder);
    return FileResult::Success();
}

bool MemoryValueParser::Feed(std::string_view piece) {
    if (finished_) return false;
    if (!piece.empty()) sawInput_ = true;
    for (const char c : piece) {
        if (IsSpace(c)) {
            if (inToken_) {
                EndToken();
                if (finished_) return false;
            }
            if (c == '\r' || (c == '\n' && !afterCR_)) ++line_;
            afterCR_ = c == '\r';
        } else {
            afterCR_ = false;
            TakeTokenByte(c);
            if (finished_) return false;
        }
    }
    return true;
}

void MemoryValueParser::TakeTokenByte(char c) {
    if (!inToken_) {
        inToken_ = true;
        negative_ = false;
        notANumber_ = false;
        tokenLength_ = 0;
        digits_ = 0;
        magnitude_ = 0;
        tokenStart_.clear();
    }
    ++tokenLength_;
    if (tokenStart_.size() <= QuoteLimit) tokenStart_ += c;
    if (c >= '0' && c <= '9') {
        ++digits_;
        if (magnitude_ <= MaxNegativeMagnitude)
            magnitude_ = magnitude_ * 10 + static_cast<uint64_t>(c - '0');
    } else if (tokenLength_ == 1 && (c == '+' || c == '-')) {
        negative_ = c == '-';
    } else {
        notANumber_ = true;
    }
    // Nothing later in the token can rescue it, and the quote is complete.
    if (notANumber_ && tokenStart_.size() > QuoteLimit) Reject("is not a number");
}

void MemoryValueParser::EndToken() {
    inToken_ = false;
    if (notANumber_ || digits_ == 0) return Reject("is not a number");
    if (magnitude_ > (negative_ ? MaxNegativeMagnitude : MaxPositiveMagnitude))
        return Reject("is outside the 32-bit range -2147483648 to 2147483647");
    const int64_t value =
        negative_ ? -static_cast<int64_t>(magnitude_) : static_cast<int64_t>(magnitude_);
    values_[count_ / GridSize][count_ % GridSize] = static_cast<int32_t>(value);
    lastValueLine_ = line_;
    if (++count_ == MemoryValueCount) finished_ = true;
}

std::string MemoryValueParser::QuotedToken() const { return QuoteForReason(tokenStart_, QuoteLimit, tokenLength_); }

std::string QuoteForReason(std::string_view text, std::size_t limit, std::size_t fullLength) {
    std::string quoted = "\"";
    for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x20 && byte < 0x7f && byte != '"' && byte != '\\') {
            quoted += static_cast<char>(byte);
        } else {
            static constexpr char Hex[] = "0123456789abcdef";
            quoted += "\\x";
            quoted += Hex[byte >> 4];
            quoted += Hex[byte & 0xf];
        }
    }
    if (fullLength > limit) quoted += "...";
    return quoted + "\"";
}

void MemoryValueParser::Reject(std::string_view what) {
    inToken_ = false;
    finished_ = true;
    failure_ = "value " + std::to_string(count_ + 1) + " on line " + std::to_string(line_) +
               ": " + QuotedToken() + " " + std::string(what);
}

FileResult MemoryValueParser::Finish(CellGrid& grid) {
    if (!finished_ && inToken_) EndToken();
    finished_ = true;
    if (!failure_.empty()) return FileResult::Failure(failure_);
    if (count_ < MemoryValueCount) {
        if (!sawInput_) return FileResult::Failure("it is empty; 10000 values are needed");
        if (count_ == 0) return FileResult::Failure("it holds no values; 10000 are needed");
        return FileResult::Failure("it ends after " + std::to_string(count_) +
                                   " values, the last on line " + std::to_string(lastValueLine_) +
                                   "; 10000 are needed");
    }
    grid = values_;
    return FileResult::Success();
}

FileResult ParseMemoryValues(std::string_view text, CellGrid& grid) {
    MemoryValueParser parser;
    parser.Feed(text);
    return parser.Finish(grid);
}

int OpenForReading(const std::string& path) {
    for (;;) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0 || errno != EINTR) return fd;
    }
}

FileResult ReadMemoryValues(int fd, std::string_view head, CellGrid& grid) {
    auto parser = std::make_unique<MemoryValueParser>();
    if (parser->Feed(head)) {
        const auto buffer = std::make_unique<char[]>(ReadChunk);
        for (;;) {
            const ssize_t got = ::read(fd, buffer.get(), ReadChunk);
            if (got < 0) {
                if (errno == EINTR) continue;
                return FileResult::Failure("reading failed: " + SystemError(errno));
            }
            if (got == 0 || !parser->Feed({buffer.get(), static_cast<std::size_t>(got)})) break;
        }
    }
    return parser->Finish(grid);
}

FileResult ReadMemoryFile(const std::string& path, CellGrid& grid) {
    const std::string failed = "cannot load " + Quoted(path) + ": ";
    const int fd = OpenForReading(path);
    if (fd < 0) return FileResult::Failure(failed + "cannot open it: " + SystemError(errno));
    FdCloser closer(fd);
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode))
        return FileResult::Failure(failed + "it is a folder, not a file");
    FileResult result = ReadMemoryValues(fd, {}, grid);
    if (!result) return FileResult::Failure(failed + result.Reason());
    return result;
}

}  // namespace life
