// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "BoardFile.h"
#include "FileResult.h"
#include "TestSupport.h"
#include "TextSupport.h"

namespace life {
namespace {

TEST(FileReason, QuotesTextSoThatAPersonCanReadIt) {
    const struct {
        const char* name;
        std::string text;
        std::size_t limit;
        std::size_t fullLength;
        std::string quoted;
    } cases[] = {
        {"printable ASCII", "x = 3, y = 3", std::string::npos, std::string::npos, "\"x = 3, y = 3\""},
        {"empty", "", std::string::npos, std::string::npos, "\"\""},
        {"UTF-8 as it is", "glider \xc3\xa9\xe2\x80\xa6\xf0\x9f\x98\x80", std::string::npos, std::string::npos,
         "\"glider \xc3\xa9\xe2\x80\xa6\xf0\x9f\x98\x80\""},
        {"controls, quote and backslash escaped", std::string("a\n\t\"\\\x7f\0", 7), std::string::npos,
         std::string::npos, "\"a\\x0a\\x09\\x22\\x5c\\x7f\\x00\""},
        {"stray and overlong bytes escaped", "\xfe\xc3(\xc0\xaf\xed\xa0\x80", std::string::npos, std::string::npos,
         "\"\\xfe\\xc3(\\xc0\\xaf\\xed\\xa0\\x80\""},
        {"C1 controls escaped, the first printable after them kept", "\xc2\x85\xc2\x9f\xc2\xa0", std::string::npos,
         std::string::npos, "\"\\xc2\\x85\\xc2\\x9f\xc2\xa0\""},
        {"a character cut by the end", "ok\xe2\x80", std::string::npos, std::string::npos, "\"ok\\xe2\\x80\""},
        {"cut at the limit", "abcdefgh", 3, std::string::npos, "\"abc...\""},
        {"exactly at the limit", "abc", 3, std::string::npos, "\"abc\""},
        {"the start of a longer text", "abc", 3, 40, "\"abc...\""},
        {"a character cut by the limit", "a\xc3\xa9", 2, std::string::npos, "\"a\\xc3...\""},
    };
    for (const auto& c : cases) EXPECT_EQ(Quoted(c.text, c.limit, c.fullLength), c.quoted) << c.name;
}

TEST(FileReason, NamesTheFileReadably) {
    testing::ScratchFolder folder;
    const std::string utf8 = folder / "gleiter \xc3\xbc.rle";
    const std::string control = folder / "two\nlines.rle";
    const struct {
        const char* name;
        std::string path;
        std::string named;
    } cases[] = {
        {"UTF-8 name", utf8, "\"" + utf8 + "\""},
        {"name with a line break", control, "\"" + folder.Path() + "/two\\x0alines.rle\""},
    };
    for (const auto& c : cases) {
        CellGrid grid = testing::SentinelGrid();
        const FileResult result = LoadBoardFile(c.path, 51, grid, testing::IgnoredRule());
        EXPECT_EQ(result.Reason(), "cannot load " + c.named + ": cannot open it: " + std::strerror(ENOENT)) << c.name;
    }
}

}  // namespace
}  // namespace life
