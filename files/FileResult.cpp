// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileResult.h"

#include "QuotedText.h"

namespace life {

// Passes success through untouched and rebuilds a failure with the quoted path ahead of its
// reason.
FileResult NamingFile(const std::string& path, FileResult result) {
    if (result) return result;
    return FileResult::Failure("cannot load " + Quoted(path) + ": " + result.Reason());
}

}  // namespace life
