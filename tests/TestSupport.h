// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Helpers shared by the test programs: names for tables of cases, scratch
// folders, sentinel grids, grid comparison, and files read and written whole. Standard library only, so the
// window tests can use them as well as the model tests.

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "BoardState.h"
#include "LifeRule.h"

#if __has_include("MemoryFile.h")
#include "MemoryFile.h"
#define LIFE_TEST_SUPPORT_HAS_MEMORY_FILE 1
#endif

// For a test that starts a thread or a process: skipped where the machine
// cannot run either, as under an emulator that spins for ever in a guest's
// pthread_create or fork (scripts/test-arm64 tries one and sets
// LIFE_TEST_NO_THREADS). Elsewhere the test runs as written.
#define LIFE_SKIP_WITHOUT_THREADS()                                                                 \
    do {                                                                                            \
        if (const char* why = ::getenv("LIFE_TEST_NO_THREADS"); why && *why)                        \
            GTEST_SKIP() << "this machine cannot start a thread or a process here (" << why << ")"; \
    } while (false)

namespace life::testing {

// A row of a table of cases, named by its label member, or else its name
// (a row may hold a name that is data, a file's, beside its label).
template <class Case>
concept HasName = requires(const Case& c) {
    std::string_view(c.name);
};
template <class Case>
concept HasLabel = requires(const Case& c) {
    std::string_view(c.label);
};
template <class Case>
concept NamedCase = HasName<Case> || HasLabel<Case>;

template <NamedCase Case>
std::string CaseName(const Case& c) {
    if constexpr (requires { std::string_view(c.label); })
        return std::string(c.label);
    else
        return std::string(c.name);
}

// How GoogleTest shows a row, by its name. It is found beside the rows' own
// type: a test file says `using life::testing::PrintTo;` in that namespace.
template <NamedCase Case>
void PrintTo(const Case& c, std::ostream* out) {
    *out << CaseName(c);
}

// The test names of a parameter table, the rows' names:
// INSTANTIATE_TEST_SUITE_P(Prefix, Suite, ::testing::ValuesIn(rows), life::testing::ByCaseName).
inline constexpr struct {
    template <class Info>
    std::string operator()(const Info& info) const {
        return CaseName(info.param);
    }
} ByCaseName{};

// A value no tail length produces, so a cell still holding it was never written.
inline constexpr int32_t Sentinel = 0x5EEDBEEF;

// Where a load puts the rule its text names, for the tests that only look at the cells.
inline std::optional<LifeRule>& IgnoredRule() {
    static std::optional<LifeRule> rule;
    return rule;
}

// Every cell holds Sentinel: a load that fails must leave a grid like this.
inline CellGrid SentinelGrid() {
    CellGrid grid;
    for (auto& column : grid) column.fill(Sentinel);
    return grid;
}

// Empty when the grids are equal; otherwise how many cells differ and the
// first of them in board order, instead of 10,000 values.
inline std::string GridDifference(const CellGrid& actual, const CellGrid& expected) {
    int count = 0, firstX = -1, firstY = -1;
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y)
            if (actual[x][y] != expected[x][y] && count++ == 0) firstX = x, firstY = y;
    if (count == 0) return {};
    return std::to_string(count) + (count == 1 ? " cell differs" : " cells differ") + ", the first [" +
           std::to_string(firstX) + "][" + std::to_string(firstY) + "] is " + std::to_string(actual[firstX][firstY]) +
           ", not " + std::to_string(expected[firstX][firstY]);
}

// The whole file as bytes. A file that cannot be read gives a text that names
// it and the error, which no fixture holds, so a comparison with it fails readably.
inline std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<cannot read " + path.string() + ": " + std::strerror(errno) + ">";
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the file at path with bytes; throws when that fails, so that a test
// never runs on a fixture that is not there.
inline void WriteWhole(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) throw std::runtime_error("could not write the fixture " + path.string());
}

#ifdef LIFE_TEST_SUPPORT_HAS_MEMORY_FILE
// A memory file holding grid, in the program's own format but without the
// save path under test (temporary file, sync, rename).
inline void WriteMemoryFixture(const std::filesystem::path& path, const CellGrid& grid) {
    WriteWhole(path, FormatMemoryValues(grid));
}
#endif

inline std::string Repeat(std::string_view piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

inline bool ContainsText(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// Every file and folder below `folder`, by its path from there.
inline std::set<std::string> Listing(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        names.insert(entry.path().lexically_relative(folder).string());
    return names;
}

inline constexpr LifeRule HighLife{1u << 3 | 1u << 6, 1u << 2 | 1u << 3};

// A new, empty folder under the system's temporary folder, removed with
// everything in it when the object goes, even where a test took away the
// owner's permissions.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "life-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp " + pattern + ": " + std::strerror(errno));
        path_ = pattern;
    }
    ~ScratchFolder() {
        namespace fs = std::filesystem;
        std::error_code ignored;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
        for (auto entry = fs::recursive_directory_iterator(path_, ignored); entry != fs::end(entry);
             entry.increment(ignored))
            if (!entry->is_symlink(ignored))
                fs::permissions(entry->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

    // Writes a fixture file in the folder and returns its path.
    std::string Write(std::string_view name, std::string_view bytes) const {
        std::string path = *this / name;
        WriteWhole(path, bytes);
        return path;
    }

private:
    std::string path_;
};

}  // namespace life::testing
