// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace life {

// text in double quotes, fit for a reason: printable text and whole UTF-8
// characters as they are, control characters, quotes, backslashes and stray
// bytes as \xNN; at most limit bytes of it, and "..." when fullLength (by default
// the length of text) exceeds limit.
std::string Quoted(std::string_view text, std::size_t limit = std::string_view::npos,
                   std::size_t fullLength = std::string_view::npos);

}  // namespace life
