// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the text reader behind Paste and Open and aborts,
// so libFuzzer keeps the input, whenever CheckBoardTextParse finds a broken
// property.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "PatternFileChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string problem = life::CheckBoardTextParse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!problem.empty()) {
        std::fprintf(stderr, "pattern reader broke a property: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
