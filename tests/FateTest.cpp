// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "Fate.h"
#include "Random.h"
#include "Reset.h"
#include "Rule.h"
#include "TestSupport.h"

namespace life {
namespace {

using testing::PrintTo;

class SilentDisplay : public BoardDisplay {
public:
    void ShowIterationCount(int32_t) override {}
    void PaintBoard() override {}
};

// Cells written as rows of text, '.' dead and 'O' alive, with the top left at [x][y].
void Draw(BoardState& board, int x, int y, std::initializer_list<const char*> rows) {
    int dy = 0;
    for (const char* row : rows) {
        for (int dx = 0; row[dx]; ++dx)
            if (row[dx] == 'O') board.CurrentGrid[(x + dx) % GridSize][(y + dy) % GridSize] = board.AliveValue();
        ++dy;
    }
    board.NextGrid = board.CurrentGrid;
}

BoardState Soup(uint32_t seed) {
    BoardState board;
    SeedRandomWith(seed);
    SilentDisplay display;
    ResetBoard(board, ResetRandom, display);
    return board;
}

// The live cells of every generation from the board to `last`, by the
// window's own step.
std::vector<LiveCells> Stepped(BoardState board, int64_t last) {
    std::vector<LiveCells> line;
    for (int64_t i = 0; i <= last; ++i) {
        line.push_back(LiveCells::FromGrid(board.CurrentGrid, board.AliveValue()));
        ComputeNextGeneration(board);
        CommitNext(board);
    }
    return line;
}

// Generation start + period is the first that equals an earlier one, and
// that one is start. With from 1, generation 0 is left out of the search for
// a repeat (its successor may not follow from it by the rule) but must be in
// the cycle when the start is 0.
::testing::AssertionResult FirstRepeat(const BoardState& board, const Fate& fate, int64_t from = 0) {
    const int64_t given = fate.start - board.IterationCount;
    const int64_t start = std::max(given, from), end = start + fate.period;
    if (given < 0 || fate.period < 1) return ::testing::AssertionFailure() << "start " << given;
    const std::vector<LiveCells> line = Stepped(board, end);
    if (given == 0 && !(line[0] == line[fate.period])) return ::testing::AssertionFailure() << "0 is not in the cycle";
    std::unordered_map<uint64_t, std::vector<int64_t>> seen;
    for (int64_t j = from; j <= end; ++j) {
        for (const int64_t i : seen[line[j].Hash()])
            if (line[i] == line[j]) {
                if (j == end && i == start) return ::testing::AssertionSuccess();
                return ::testing::AssertionFailure() << "generation " << j << " repeats " << i;
            }
        seen[line[j].Hash()].push_back(j);
    }
    return ::testing::AssertionFailure() << "generation " << end << " repeats nothing";
}

struct KnownCase {
    const char* name;
    void (*draw)(BoardState&);
    int64_t start, period;
};

const KnownCase KnownCases[] = {
    {"Empty", [](BoardState&) {}, 0, 1},
    {"Block",
     [](BoardState& b) {
         Draw(b, 10, 10, {"OO", "OO"});
     },
     0, 1},
    {"BlockAcrossTheCorner",
     [](BoardState& b) {
         Draw(b, 99, 99, {"OO", "OO"});
     },
     0, 1},
    {"Beehive",
     [](BoardState& b) {
         Draw(b, 40, 40, {".OO.", "O..O", ".OO."});
     },
     0, 1},
    {"Blinker", [](BoardState& b) { Draw(b, 50, 50, {"OOO"}); }, 0, 2},
    {"Pulsar",
     [](BoardState& b) {
         Draw(b, 30, 30,
              {"..OOO...OOO..", ".............", "O....O.O....O", "O....O.O....O", "O....O.O....O", "..OOO...OOO..",
               ".............", "..OOO...OOO..", "O....O.O....O", "O....O.O....O", "O....O.O....O", ".............",
               "..OOO...OOO.."});
     },
     0, 3},
    // A pulsar's predecessor: it becomes the pulsar after one generation.
    {"PulsarFromItsSeed",
     [](BoardState& b) {
         Draw(b, 30, 30, {"OOOOO", "O...O", "OOOOO"});
     },
     -1, 3},
    {"GliderAlone",
     [](BoardState& b) {
         Draw(b, 20, 20, {".O.", "..O", "OOO"});
     },
     0, 400},
    {"LightweightSpaceshipAlone",
     [](BoardState& b) {
         Draw(b, 20, 20, {".O..O", "O....", "O...O", "OOOO."});
     },
     0, 200},
    {"DiesOutAtOnce", [](BoardState& b) { Draw(b, 5, 5, {"O"}); }, 1, 1},
    {"DiagonalOfThreeDiesOutAfterTwo",
     [](BoardState& b) {
         Draw(b, 5, 5, {"O..", ".O.", "..O"});
     },
     2, 1},
    {"BlockFromAnL",
     [](BoardState& b) {
         Draw(b, 5, 5, {"OO", "O."});
     },
     1, 1},
};

class KnownFates : public ::testing::TestWithParam<KnownCase> {};

TEST_P(KnownFates, MatchStepping) {
    const KnownCase& c = GetParam();
    BoardState board;
    c.draw(board);
    const std::optional<Fate> fate = FindFate(board);
    ASSERT_TRUE(fate);
    if (c.start >= 0) {
        EXPECT_EQ(fate->start, c.start);
        EXPECT_EQ(fate->period, c.period);
    } else {
        EXPECT_EQ(fate->period, c.period);
    }
    EXPECT_TRUE(FirstRepeat(board, *fate));
    EXPECT_EQ(fate->settled, Stepped(board, fate->start).back());
}

INSTANTIATE_TEST_SUITE_P(Fate, KnownFates, ::testing::ValuesIn(KnownCases), testing::ByCaseName);

TEST(Fate, DiesOutOnlyWhenTheCycleIsTheEmptyBoard) {
    BoardState board;
    EXPECT_TRUE(FindFate(board)->DiesOut());
    Draw(board, 5, 5, {"O"});
    EXPECT_TRUE(FindFate(board)->DiesOut());
    Draw(board, 50, 50, {"OOO"});
    EXPECT_FALSE(FindFate(board)->DiesOut());
    // Under B0 the empty board is full one generation later.
    BoardState b0;
    b0.Rule = LifeRule{1u << 0, 0};
    const Fate blinking = *FindFate(b0);
    EXPECT_EQ(blinking.period, 2);
    EXPECT_FALSE(blinking.DiesOut());
}

TEST(Fate, CountsGenerationsAsTheCounterShowsThem) {
    BoardState board;
    Draw(board, 5, 5, {"O..", ".O.", "..O"});
    board.IterationCount = 1000;
    const Fate fate = *FindFate(board);
    EXPECT_EQ(fate.start, 1002);
    EXPECT_TRUE(FirstRepeat(board, fate));
}

// Random soups, checked against stepping: early and late starts, long periods.
TEST(Fate, RandomSoupsMatchStepping) {
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        const BoardState board = Soup(seed);
        const Fate fate = *FindFate(board);
        EXPECT_TRUE(FirstRepeat(board, fate)) << "seed " << seed;
        EXPECT_EQ(fate.settled, Stepped(board, fate.start).back()) << "seed " << seed;
    }
}

// What the first generation does apart from the rule: cells above the alive
// value are never born, and a cell counts down from NextGrid's value.
TEST(Fate, FollowsTheFirstGenerationOfTheGrids) {
    struct Case {
        const char* name;
        void (*edit)(BoardState&);
    };
    const Case cases[] = {
        // The blinker's ends would be born where values above alive sit.
        {"AboveAliveBlocksABirth",
         [](BoardState& b) {
             Draw(b, 50, 50, {"OOO"});
             b.CurrentGrid[51][49] = b.NextGrid[51][49] = b.AliveValue() + 7;
         }},
        // A click set NextGrid one above alive: the cell is alive a generation later.
        {"NextGridCountsDownToAlive",
         [](BoardState& b) {
             Draw(b, 50, 50, {"OO", "O."});
             b.NextGrid[60][60] = b.AliveValue() + 1;
         }},
        {"NextGridCountsDownAboveAlive",
         [](BoardState& b) {
             Draw(b, 50, 50, {"OOO"});
             b.NextGrid[51][49] = b.AliveValue() + 3;
         }},
        {"AboveAliveKeepsNextGridsAlive",
         [](BoardState& b) {
             Draw(b, 50, 50, {"OO", "OO"});
             b.CurrentGrid[20][20] = b.AliveValue() + 2;
             b.NextGrid[20][20] = b.AliveValue();
         }},
        {"NegativeValuesAreDead",
         [](BoardState& b) {
             Draw(b, 50, 50, {"OOO"});
             b.CurrentGrid[51][49] = b.NextGrid[51][49] = -5;
             b.CurrentGrid[10][10] = b.NextGrid[10][10] = INT32_MIN;
         }},
        {"SoupWithStrayValues",
         [](BoardState& b) {
             b = Soup(77);
             for (int i = 0; i < 300; ++i) b.CurrentGrid[(i * 37) % 100][(i * 11) % 100] = b.AliveValue() + 1 + i % 4;
             for (int i = 0; i < 300; ++i) b.NextGrid[(i * 13) % 100][(i * 29) % 100] = b.AliveValue() + i % 3;
         }},
    };
    for (const Case& c : cases) {
        BoardState board;
        c.edit(board);
        const Fate fate = *FindFate(board);
        EXPECT_TRUE(FirstRepeat(board, fate, 1)) << c.name;
        EXPECT_EQ(fate.settled, Stepped(board, fate.start).back()) << c.name;
    }
}

// However the search is sliced, the answer is the same; the limit refuses a
// fate whose first repeat lies past it and only then.
TEST(Fate, SlicesAndLimits) {
    const BoardState board = Soup(3);
    const Fate whole = *FindFate(board);
    for (const int64_t slice : {1, 7, 1000}) {
        FateSearch search(board);
        int64_t calls = 0, last = 0;
        while (!search.Advance(slice)) {
            ++calls;
            EXPECT_GE(search.GenerationsSoFar(), last);
            last = search.GenerationsSoFar();
        }
        EXPECT_EQ(*search.Result(), whole) << "slice " << slice;
        EXPECT_GT(calls * slice, whole.start) << "slice " << slice;
    }
    const int64_t repeat = whole.start + whole.period;
    EXPECT_TRUE(FindFate(board, repeat));
    EXPECT_FALSE(FindFate(board, repeat - 1));
    EXPECT_FALSE(FindFate(board, 10));
    // Seeds on a soup runs on far past any small limit.
    BoardState seeds = Soup(5);
    seeds.Rule = LifeRule{1u << 2, 0};
    EXPECT_FALSE(FindFate(seeds, 5000));
}

}  // namespace
}  // namespace life
