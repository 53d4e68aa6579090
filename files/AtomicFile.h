// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "FileResult.h"

namespace life {

// A file written whole or not at all: the bytes go to a new file beside the
// target, which Commit syncs and renames over it, so a reader sees either the
// old file or the new one, never a mix. A new file gets 0666 less the umask; a
// replaced file keeps its permission bits. A name that is a symbolic link
// leads to its target, which is the file written (beside it, then renamed);
// a hard link's other names keep the old file. Until Commit succeeds the
// target is left byte for byte as it was; Abandon, a failed step, the
// destructor and a signal that ends the program (see TemporaryFiles.h)
// remove the temporary file. Reasons name no file; callers say which.
class AtomicFile {
public:
    AtomicFile() = default;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile() { Abandon(); }

    // Fails when path is empty, names or is a folder, is a file that is not
    // writable, its folder is missing or not writable, or its links loop.
    FileResult Create(const std::string& path);
    FileResult Write(std::string_view bytes);
    FileResult Commit();
    void Abandon();

    bool IsOpen() const { return fd_ >= 0; }
    // The temporary file's name while one exists, so that a signal handler
    // can remove it; empty otherwise.
    const std::string& TemporaryPath() const { return temp_; }

private:
    FileResult Fail(const std::string& step, int error);

    std::string path_, folder_, temp_;
    int fd_ = -1;
    int watch_ = -1;
};

// bytes as the whole of the file at path, through an AtomicFile.
FileResult WriteWholeFile(const std::string& path, std::string_view bytes);

}  // namespace life
