// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the memory-file reader and aborts, so libFuzzer
// keeps the input, whenever CheckMemoryParse finds a broken property.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "MemoryFileChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string problem = life::CheckMemoryParse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!problem.empty()) {
        std::fprintf(stderr, "memory-file reader broke a property: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
