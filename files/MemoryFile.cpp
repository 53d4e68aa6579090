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

std::string SystemError(int error) { return std::strerror(error); }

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
    Descriptor closer(fd);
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

void MemoryValueParser::Reject(std::string_view what) {
    inToken_ = false;
    finished_ = true;
    failure_ = "value " + std::to_string(count_ + 1) + " on line " + std::to_string(line_) +
               ": " + Quoted(tokenStart_, QuoteLimit, tokenLength_) + " " + std::string(what);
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

FileResult ReadMemoryValues(int fd, std::string_view head, CellGrid& grid) {
    auto parser = std::make_unique<MemoryValueParser>();
    std::string piece;
    bool ended = false;
    for (bool more = parser->Feed(head); more && !ended; more = parser->Feed(piece)) {
        piece.clear();
        if (FileResult read = ReadPiece(fd, piece, ReadChunkBytes, ended); !read) return read;
    }
    return parser->Finish(grid);
}

FileResult ReadMemoryFile(const std::string& path, CellGrid& grid) {
    Descriptor fd;
    FileResult result = OpenForReading(path, fd);
    if (result) result = ReadMemoryValues(fd.Get(), {}, grid);
    return NamingFile(path, std::move(result));
}

}  // namespace life
