// SPDX-License-Identifier: GPL-3.0-or-later
// Our rules against bgolly, the command-line Golly of Debian's golly package,
// on the same 100 × 100 torus: random soups under many rules, and the pattern
// collection golly installs.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "BoardFile.h"
#include "LiveCells.h"
#include "RleWriter.h"
#include "RuleText.h"
#include "TestSupport.h"

namespace life {
namespace {

constexpr int32_t Alive = 51;
const std::filesystem::path Collection = "/usr/share/golly/Patterns";

bool HaveBgolly() { return std::system("command -v bgolly >/dev/null 2>&1") == 0; }

CellGrid GridOf(const LiveCells& cells) {
    CellGrid grid{};
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y)
            if (cells.Get(x, y)) grid[x][y] = Alive;
    return grid;
}

LiveCells Stepped(LiveCells cells, const LifeRule& rule, int generations) {
    for (int i = 0; i < generations; ++i) cells = NextLiveCells(cells, rule);
    return cells;
}

// Whether b is a moved round the torus: bgolly writes a pattern in its
// bounding box, so where it lies is lost. A shift must match the live cells of
// every column and row first, which leaves few to try cell by cell.
bool SameOnTheTorus(const LiveCells& a, const LiveCells& b) {
    std::array<int, GridSize> columnsA{}, columnsB{}, rowsA{}, rowsB{};
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y) {
            columnsA[x] += a.Get(x, y), rowsA[y] += a.Get(x, y);
            columnsB[x] += b.Get(x, y), rowsB[y] += b.Get(x, y);
        }
    const auto shifts = [](const std::array<int, GridSize>& from, const std::array<int, GridSize>& to) {
        std::vector<int> found;
        for (int d = 0; d < GridSize; ++d) {
            bool same = true;
            for (int i = 0; i < GridSize && same; ++i) same = from[i] == to[(i + d) % GridSize];
            if (same) found.push_back(d);
        }
        return found;
    };
    for (const int dx : shifts(columnsA, columnsB))
        for (const int dy : shifts(rowsA, rowsB)) {
            bool same = true;
            for (int x = 0; x < GridSize && same; ++x)
                for (int y = 0; y < GridSize && same; ++y)
                    same = a.Get(x, y) == b.Get((x + dx) % GridSize, (y + dy) % GridSize);
            if (same) return true;
        }
    return false;
}

// cells run under rule for generations by bgolly on the torus the written
// rule names.
std::optional<LiveCells> RunInBgolly(const testing::ScratchFolder& folder, const LiveCells& cells, const LifeRule& rule,
                                     int generations) {
    const std::string in = folder.Write("in.rle", FormatRle(GridOf(cells), Alive, rule));
    const std::string out = folder / "out.rle";
    std::filesystem::remove(out);
    const std::string command =
        "bgolly -m " + std::to_string(generations) + " -o '" + out + "' '" + in + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return std::nullopt;
    CellGrid theirs{};
    std::optional<LifeRule> named;
    if (!ParseBoardText(testing::ReadWhole(out), Alive, theirs, named) || named != rule) return std::nullopt;
    return LiveCells::FromGrid(theirs, Alive);
}

// The presets and random rules, none with B0: bgolly writes a B0 rule's
// bounded grid complemented at odd generations, so those are held to the
// plain reference alone.
std::vector<LifeRule> TwentyRules() {
    std::vector<LifeRule> rules;
    for (const RulePreset& preset : RulePresets) rules.push_back(preset.rule);
    std::mt19937 random(23);
    while (rules.size() < 20) {
        const uint32_t bits = random();
        rules.push_back(
            {static_cast<uint16_t>(bits & RuleCountsMask & ~1u), static_cast<uint16_t>((bits >> 9) & RuleCountsMask)});
    }
    return rules;
}

TEST(Bgolly, RunsRandomSoupsToTheSameCellsUnderTwentyRules) {
    if (!HaveBgolly()) GTEST_SKIP() << "bgolly is not installed (scripts/install-deps test installs golly)";
    testing::ScratchFolder folder;
    std::mt19937 random(100);
    std::bernoulli_distribution alive(0.35);
    for (const LifeRule& rule : TwentyRules()) {
        LiveCells soup;
        for (int x = 0; x < GridSize; ++x)
            for (int y = 0; y < GridSize; ++y) soup.Set(x, y, alive(random));
        int done = 0;
        for (const int generations : {1, 100, 1000}) {
            const LiveCells ours = Stepped(soup, rule, generations);
            const std::optional<LiveCells> theirs = RunInBgolly(folder, soup, rule, generations);
            ASSERT_TRUE(theirs) << RuleString(rule) << ": bgolly did not run it";
            EXPECT_TRUE(SameOnTheTorus(ours, *theirs))
                << RuleString(rule) << " at generation " << generations << ": " << ours.Population()
                << " live cells here, " << theirs->Population() << " in bgolly";
            done = generations;
        }
        EXPECT_EQ(done, 1000);
    }
}

// Every file of the collection that Open accepts, run 100 generations under
// its rule (Conway's where it names none).
TEST(Bgolly, RunsEveryLifeLikePatternOfTheCollectionAsItDoes) {
    if (!HaveBgolly() || !std::filesystem::is_directory(Collection))
        GTEST_SKIP() << "bgolly or its pattern collection is not installed (the golly package)";
    testing::ScratchFolder folder;
    int files = 0, opened = 0, compared = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Collection)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        CellGrid grid{};
        std::optional<LifeRule> named;
        if (!LoadBoardFile(entry.path().string(), Alive, grid, named)) continue;
        ++opened;
        const LifeRule rule = named.value_or(ConwayRule);
        if (rule.Born(0)) continue;
        const LiveCells start = LiveCells::FromGrid(grid, Alive);
        const std::optional<LiveCells> theirs = RunInBgolly(folder, start, rule, 100);
        ASSERT_TRUE(theirs) << entry.path() << ": bgolly did not run it";
        EXPECT_TRUE(SameOnTheTorus(Stepped(start, rule, 100), *theirs))
            << entry.path() << " under " << RuleString(rule);
        ++compared;
    }
    std::printf("pattern collection: %d files, %d opened, %d compared with bgolly\n", files, opened, compared);
    RecordProperty("opened", opened);
    RecordProperty("compared", compared);
    EXPECT_GT(compared, 0);
}

}  // namespace
}  // namespace life
