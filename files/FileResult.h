// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <utility>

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

// "cannot load "path": " before a reason that names no file.
FileResult NamingFile(const std::string& path, FileResult result);

}  // namespace life
