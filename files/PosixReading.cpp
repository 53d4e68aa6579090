// SPDX-License-Identifier: GPL-3.0-or-later
#include "PosixReading.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace life {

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
    fd.Reset(opened);
    struct stat info {};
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
    const int error = errno;
    text.resize(before + static_cast<std::size_t>(got < 0 ? 0 : got));
    ended = got == 0;
    if (got < 0) return FileResult::Failure(std::string("reading failed: ") + std::strerror(error));
    return FileResult::Success();
}

}  // namespace life
