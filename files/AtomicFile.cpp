// SPDX-License-Identifier: GPL-3.0-or-later
#include "AtomicFile.h"

#include "QuotedText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <random>

#include "TemporaryFiles.h"

namespace life {
namespace {

std::string SystemError(int error) { return std::strerror(error); }

std::string RandomSuffix() {
    static constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937_64 engine(std::random_device{}() ^ static_cast<uint64_t>(::getpid()) ^
                                  static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::uniform_int_distribution<std::size_t> pick(0, sizeof Alphabet - 2);
    std::string suffix(6, ' ');
    for (char& c : suffix) c = Alphabet[pick(engine)];
    return suffix;
}

// Durability of the rename itself; the file is already in place, so a failure
// here is not worth reporting as a failed save.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Where a chain of symbolic links that path starts ends: a save writes the
// file the name leads to, not a new file in the link's place. A link names
// its target relative to its own folder.
FileResult FollowLinks(std::string& path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0)
            return errno == ENOENT ? FileResult::Success() : FileResult::Failure(SystemError(errno));
        if (!S_ISLNK(info.st_mode)) return FileResult::Success();
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
        if (length < 0) return FileResult::Failure(SystemError(errno));
        if (static_cast<std::size_t>(length) == sizeof target) return FileResult::Failure(SystemError(ENAMETOOLONG));
        const std::string held(target, static_cast<std::size_t>(length));
        const std::size_t slash = path.rfind('/');
        path = held.front() == '/' || slash == std::string::npos ? held : path.substr(0, slash + 1) + held;
    }
    return FileResult::Failure(SystemError(ELOOP));
}

// The temporary file's name must fit the folder's limit as the target's does,
// so a long name gives up its end to the dot and the random suffix.
std::string TemporaryName(const std::string& folder, const std::string& name, const std::string& suffix) {
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    const std::size_t room = (limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX) - 2 - suffix.size();
    std::string temporary = ".";
    temporary.append(name, 0, room);
    temporary += '.';
    temporary += suffix;
    return temporary;
}

}  // namespace

FileResult AtomicFile::Create(const std::string& requested) {
    Abandon();
    if (requested.empty()) return FileResult::Failure("no file name was given");
    std::string path = requested;
    if (FileResult followed = FollowLinks(path); !followed) return followed;
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string folderPrefix = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    folder_ = folderPrefix.empty() ? "." : folderPrefix;
    if (name.empty() || name == "." || name == "..") return FileResult::Failure("it names a folder, not a file");

    bool replacing = false;
    mode_t oldMode = 0;
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode)) return FileResult::Failure("it is a folder, not a file");
        // rename() needs only the folder to be writable; a read-only file is
        // the user saying "do not replace this".
        if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
            return FileResult::Failure("the file is not writable: " + SystemError(errno));
        replacing = S_ISREG(old.st_mode);
        oldMode = old.st_mode & 0777;
    } else if (errno != ENOENT) {
        return FileResult::Failure(SystemError(errno));
    }

    // O_CREAT with 0666 rather than mkstemp, so the kernel applies the umask
    // (and any default ACL) to a new file as it would for any other save.
    // Watched before it exists, so that no signal finds it made but not watched.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp_ = folderPrefix + TemporaryName(folder_, name, RandomSuffix());
        watch_ = WatchTemporaryFile(temp_);
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0) break;
        const int error = errno;
        ForgetTemporaryFile(watch_);
        watch_ = -1;
        errno = error;
        if (error != EEXIST) break;
    }
    if (fd_ < 0) {
        const int error = errno;
        temp_.clear();
        return FileResult::Failure("cannot create a file in the folder " + Quoted(folder_) + ": " + SystemError(error));
    }
    path_ = path;
    // Best effort: some file systems refuse modes, and that is no reason to
    // refuse the save.
    if (replacing) (void)::fchmod(fd_, oldMode);
    return FileResult::Success();
}

FileResult AtomicFile::Write(std::string_view bytes) {
    if (fd_ < 0) return FileResult::Failure("writing failed: the file is not open");
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return Fail("writing failed", errno);
        }
        if (written == 0) return Fail("writing failed", EIO);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return FileResult::Success();
}

FileResult AtomicFile::Commit() {
    if (fd_ < 0) return FileResult::Failure("writing failed: the file is not open");
    if (::fsync(fd_) != 0) return Fail("flushing to disk failed", errno);
    const int closing = fd_;
    fd_ = -1;
    if (::close(closing) != 0) return Fail("writing failed", errno);
    if (::rename(temp_.c_str(), path_.c_str()) != 0) return Fail("replacing the file failed", errno);
    ForgetTemporaryFile(watch_);
    watch_ = -1;
    temp_.clear();
    SyncFolder(folder_);
    return FileResult::Success();
}

void AtomicFile::Abandon() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    ForgetTemporaryFile(watch_);
    watch_ = -1;
    temp_.clear();
}

FileResult AtomicFile::Fail(const std::string& step, int error) {
    Abandon();
    return FileResult::Failure(step + ": " + SystemError(error));
}

FileResult WriteWholeFile(const std::string& path, std::string_view bytes) {
    AtomicFile file;
    FileResult result = file.Create(path);
    if (result) result = file.Write(bytes);
    if (result) result = file.Commit();
    file.Abandon();
    return result;
}

}  // namespace life
