// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

#include "Fate.h"
#include "Random.h"
#include "Reset.h"
#include "RleWriter.h"
#include "TestSupport.h"

namespace life {
namespace {

using Cells = std::set<std::pair<int, int>>;

class SilentDisplay : public BoardDisplay {
public:
    void ShowIterationCount(int32_t) override {}
    void PaintBoard() override {}
};

struct Preset {
    const char* name;
    const char* text;
    LifeRule rule;
};

constexpr LifeRule Rule(std::initializer_list<int> birth, std::initializer_list<int> survival) {
    LifeRule rule{0, 0};
    for (const int n : birth) rule.Birth |= 1u << n;
    for (const int n : survival) rule.Survival |= 1u << n;
    return rule;
}

const Preset Presets[] = {
    {"Life", "B3/S23", Rule({3}, {2, 3})},
    {"HighLife", "B36/S23", Rule({3, 6}, {2, 3})},
    {"DayAndNight", "B3678/S34678", Rule({3, 6, 7, 8}, {3, 4, 6, 7, 8})},
    {"Seeds", "B2/S", Rule({2}, {})},
    {"LifeWithoutDeath", "B3/S012345678", Rule({3}, {0, 1, 2, 3, 4, 5, 6, 7, 8})},
    {"ThirtyFourLife", "B34/S34", Rule({3, 4}, {3, 4})},
    {"TwoByTwo", "B36/S125", Rule({3, 6}, {1, 2, 5})},
    {"Maze", "B3/S12345", Rule({3}, {1, 2, 3, 4, 5})},
    {"Move", "B368/S245", Rule({3, 6, 8}, {2, 4, 5})},
    {"Diamoeba", "B35678/S5678", Rule({3, 5, 6, 7, 8}, {5, 6, 7, 8})},
    {"Anneal", "B4678/S35678", Rule({4, 6, 7, 8}, {3, 5, 6, 7, 8})},
    {"Replicator", "B1357/S1357", Rule({1, 3, 5, 7}, {1, 3, 5, 7})},
};

// bgolly's RLE: a header line, then runs of b, o and $ up to '!'.
Cells ReadRle(const std::string& text) {
    Cells cells;
    int x = 0, y = 0, count = 0;
    for (size_t i = text.find('\n') + 1; i < text.size() && text[i] != '!'; ++i) {
        const char c = text[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            count = count * 10 + (c - '0');
            continue;
        }
        const int run = count ? count : 1;
        count = 0;
        if (c == 'o')
            for (int k = 0; k < run; ++k) cells.insert({x++, y});
        else if (c == 'b')
            x += run;
        else if (c == '$')
            y += run, x = 0;
    }
    return cells;
}

Cells CellsOf(const LiveCells& live) {
    Cells cells;
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y)
            if (live.Get(x, y)) cells.insert({x, y});
    return cells;
}

// The same cells somewhere on the torus: bgolly writes a pattern's bounding
// box, not where it lies.
bool SameOnTheTorus(const Cells& a, const Cells& b) {
    if (a.size() != b.size()) return false;
    if (a.empty()) return true;
    const auto [ax, ay] = *a.begin();
    for (const auto& [bx, by] : b) {
        const int dx = bx - ax + GridSize, dy = by - ay + GridSize;
        if (std::all_of(a.begin(), a.end(), [&](const std::pair<int, int>& cell) {
                return b.count({(cell.first + dx) % GridSize, (cell.second + dy) % GridSize}) > 0;
            }))
            return true;
    }
    return false;
}

class BgollyFates : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v bgolly >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "bgolly is not installed (scripts/install-deps test installs golly)";
    }

    // bgolly's cells after `generations` of the soup.
    Cells Run(const std::string& soup, int64_t generations) {
        const std::string out = folder_ / "out.rle";
        const std::string command =
            "bgolly -m " + std::to_string(generations) + " -o '" + out + "' '" + soup + "' >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return ReadRle(testing::ReadWhole(out));
    }

    // bgolly's generations G − 1, G, G + P − 1 and G + P show our G and P.
    void Check(const BoardState& board, const std::string& label) {
        const std::optional<Fate> fate = FindFate(board, 20000);
        if (!fate) return;  // a chaotic rule's soup: nothing to compare within the limit
        const std::string rle = FormatRle(board.CurrentGrid, board.AliveValue(), board.Rule);
        const std::string soup = folder_.Write("soup.rle", rle);
        const int64_t g = fate->start, p = fate->period;
        const Cells atG = Run(soup, g), atRepeat = Run(soup, g + p);
        EXPECT_TRUE(SameOnTheTorus(atG, CellsOf(fate->settled))) << label << ": G " << g;
        EXPECT_TRUE(SameOnTheTorus(atG, atRepeat)) << label << ": G " << g << ", P " << p;
        if (g > 0) {
            EXPECT_FALSE(SameOnTheTorus(Run(soup, g - 1), Run(soup, g + p - 1))) << label << ": G " << g << ", P " << p;
        }
        ++compared_;
    }

    testing::ScratchFolder folder_;
    int compared_ = 0;
};

BoardState Soup(uint32_t seed, const LifeRule& rule) {
    BoardState board;
    SeedRandomWith(seed);
    SilentDisplay display;
    ResetBoard(board, ResetRandom, display);
    board.Rule = rule;
    return board;
}

TEST_F(BgollyFates, FiftySoupsUnderLife) {
    for (uint32_t seed = 100; seed < 150; ++seed) Check(Soup(seed, Presets[0].rule), std::to_string(seed));
    EXPECT_EQ(compared_, 50);
}

// A soup for each preset, and a sparse one, which more rules settle.
TEST_F(BgollyFates, EveryPreset) {
    for (const Preset& preset : Presets) {
        Check(Soup(7, preset.rule), preset.name);
        BoardState sparse;
        sparse.Rule = preset.rule;
        SeedRandomWith(8);
        for (int i = 0; i < 60; ++i)
            sparse.CurrentGrid[RandomBelow(GridSize)][RandomBelow(GridSize)] = sparse.AliveValue();
        sparse.NextGrid = sparse.CurrentGrid;
        Check(sparse, std::string(preset.name) + " sparse");
    }
    EXPECT_GE(compared_, 12);
}

}  // namespace
}  // namespace life
