// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What must hold for the memory-file reader on any input at all. Shared by the
// fuzzer and by the test that replays the fuzzer's corpus.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "MemoryFile.h"
#include "TestSupport.h"

namespace life {

namespace checks_detail {

inline bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// A deliberately plain second reading of the same rules: split on
// whitespace, then judge each token on its own.
struct ReferenceReading {
    bool ok = false;
    int badValue = 0;  // 1-based; 0 when the input merely ran out
    uint64_t badLine = 0;
    int count = 0;
    std::unique_ptr<CellGrid> grid = std::make_unique<CellGrid>();
};

inline ReferenceReading ReadByReference(std::string_view text) {
    ReferenceReading reading;
    uint64_t line = 1;
    std::size_t i = 0;
    while (i < text.size()) {
        if (IsSeparator(text[i])) {
            if (text[i] == '\n' && !(i > 0 && text[i - 1] == '\r')) ++line;
            if (text[i] == '\r') ++line;
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && !IsSeparator(text[end])) ++end;
        const std::string_view token = text.substr(i, end - i);
        i = end;

        std::string_view body = token;
        if (body.front() == '+' || body.front() == '-') body.remove_prefix(1);
        bool digitsOnly = !body.empty();
        for (char c : body) digitsOnly = digitsOnly && c >= '0' && c <= '9';
        const std::string_view number = token.front() == '+' ? token.substr(1) : token;
        int32_t value = 0;
        const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
        if (!digitsOnly || ec != std::errc() || ptr != number.data() + number.size()) {
            reading.badValue = reading.count + 1;
            reading.badLine = line;
            return reading;
        }
        (*reading.grid)[reading.count / GridSize][reading.count % GridSize] = value;
        if (++reading.count == MemoryValueCount) {
            reading.ok = true;
            return reading;
        }
    }
    return reading;
}

// A grid of the tests' sentinel, on the heap to spare the fuzzer's stack.
inline std::unique_ptr<CellGrid> SentinelGridOnHeap() {
    auto grid = std::make_unique<CellGrid>();
    for (auto& column : *grid) column.fill(life::testing::Sentinel);
    return grid;
}

}  // namespace checks_detail

// Empty when every property holds, else what broke.
inline std::string CheckMemoryParse(std::string_view input) {
    using namespace checks_detail;
    const auto sentinelGrid = SentinelGridOnHeap();
    const CellGrid& sentinel = *sentinelGrid;

    auto whole = std::make_unique<CellGrid>(sentinel);
    const FileResult result = ParseMemoryValues(input, *whole);
    const ReferenceReading expected = ReadByReference(input);

    if (result.Ok() != result.Reason().empty())
        return "a result must carry a reason exactly when it fails: \"" + result.Reason() + "\"";
    if (result.Ok() != expected.ok)
        return std::string("accepted by the reference: ") + (expected.ok ? "yes" : "no") +
               ", by the parser: " + (result.Ok() ? "yes" : "no") + " (" + result.Reason() + ")";
    if (result.Ok() && *whole != *expected.grid) return "accepted, but with the wrong values";
    if (!result.Ok() && *whole != sentinel) return "rejected, but the grid was changed";
    if (!result.Ok() && expected.badValue > 0) {
        const std::string where =
            "value " + std::to_string(expected.badValue) + " on line " + std::to_string(expected.badLine) + ":";
        if (result.Reason().rfind(where, 0) != 0)
            return "expected a reason starting \"" + where + "\", got \"" + result.Reason() + "\"";
    }
    if (!result.Ok() && expected.badValue == 0) {
        const std::string shortBy = input.empty() ? "it is empty"
                                    : expected.count == 0
                                        ? "it holds no values"
                                        : "it ends after " + std::to_string(expected.count) + " values";
        if (result.Reason().rfind(shortBy, 0) != 0)
            return "expected a reason starting \"" + shortBy + "\", got \"" + result.Reason() + "\"";
    }

    // The file reader feeds the parser in pieces; where they split must not matter.
    auto pieces = std::make_unique<CellGrid>(sentinel);
    auto parser = std::make_unique<MemoryValueParser>();
    for (std::size_t at = 0, n = 0; at < input.size(); ++n) {
        const std::size_t length = 1 + (n * 7 + input.size()) % 31;
        if (!parser->Feed(input.substr(at, length))) break;
        at += length;
    }
    const FileResult piecewise = parser->Finish(*pieces);
    if (piecewise.Ok() != result.Ok() || piecewise.Reason() != result.Reason() || *pieces != *whole)
        return "fed in pieces the result differs: \"" + piecewise.Reason() + "\" instead of \"" + result.Reason() +
               "\"";

    if (result.Ok()) {
        auto again = std::make_unique<CellGrid>(sentinel);
        const FileResult reread = ParseMemoryValues(FormatMemoryValues(*whole), *again);
        if (!reread.Ok() || *again != *whole)
            return "the written form of an accepted grid does not read back: " + reread.Reason();
    }
    return {};
}

}  // namespace life
