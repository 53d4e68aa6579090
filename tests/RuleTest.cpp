// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <utility>

#include "BoardPictures.h"
#include "Rule.h"
#include "TestSupport.h"

namespace life {
namespace {

using testing::Draw;
using testing::LiveCells;

void Generation(BoardState& board) {
    ComputeNextGeneration(board);
    CommitNext(board);
}

TEST(CountLiveNeighbours, CornerSeesItsEightWrappedNeighbours) {
    BoardState board;
    const std::pair<int, int> neighbours[] = {{99, 99}, {99, 0}, {99, 1}, {0, 99}, {0, 1}, {1, 99}, {1, 0}, {1, 1}};
    for (auto [x, y] : neighbours) board.CurrentGrid[x][y] = board.AliveValue();
    board.CurrentGrid[0][0] = board.AliveValue();  // the cell itself never counts
    board.CurrentGrid[2][2] = board.AliveValue();  // nor a cell two away
    board.CurrentGrid[98][98] = board.AliveValue();
    EXPECT_EQ(CountLiveNeighbours(board, 0, 0), 8);
    for (auto [x, y] : neighbours) {
        board.CurrentGrid[x][y] = 0;
        EXPECT_EQ(CountLiveNeighbours(board, 0, 0), 7) << "without [" << x << "][" << y << "]";
        board.CurrentGrid[x][y] = board.AliveValue();
    }
}

TEST(CountLiveNeighbours, OnlyTheExactAliveValueCounts) {
    BoardState board;
    board.CurrentGrid[4][4] = board.AliveValue();
    board.CurrentGrid[5][4] = board.TailLength;  // fading
    board.CurrentGrid[6][4] = board.AliveValue() + 1;
    board.CurrentGrid[4][5] = -board.AliveValue();
    board.CurrentGrid[6][6] = INT_MAX;
    EXPECT_EQ(CountLiveNeighbours(board, 5, 5), 1);
}

TEST(ComputeNextGeneration, BlinkerTurnsAndItsEndsFade) {
    BoardState board;  // T = 50
    Draw(board, 10, 10, {"OOO"});
    Generation(board);
    EXPECT_EQ(LiveCells(board), (std::vector<std::pair<int, int>>{{11, 9}, {11, 10}, {11, 11}}));
    EXPECT_EQ(board.CurrentGrid[10][10], 50);
    EXPECT_EQ(board.CurrentGrid[12][10], 50);
    Generation(board);
    EXPECT_EQ(LiveCells(board), (std::vector<std::pair<int, int>>{{10, 10}, {11, 10}, {12, 10}}));
    EXPECT_EQ(board.CurrentGrid[11][9], 50);
    EXPECT_EQ(board.CurrentGrid[11][11], 50);
    Generation(board);
    // A rebirth restarts the tail at its top.
    EXPECT_EQ(board.CurrentGrid[10][10], 50);
    EXPECT_EQ(board.CurrentGrid[11][9], 51);
    EXPECT_EQ(testing::GridDifference(board.NextGrid, board.CurrentGrid), "");
}

TEST(ComputeNextGeneration, DeadCellCountsDownThroughTheWholeTail) {
    for (int32_t tail : {0, 1, 50, 100}) {
        BoardState board;
        board.TailLength = board.PreviousTailLength = tail;
        board.CurrentGrid[50][50] = board.NextGrid[50][50] = board.AliveValue();  // a lone cell dies
        std::vector<int32_t> seen;
        for (int g = 0; g < tail + 3; ++g) {
            Generation(board);
            seen.push_back(board.CurrentGrid[50][50]);
        }
        std::vector<int32_t> expected;
        for (int32_t v = tail; v >= 0; --v) expected.push_back(v);
        expected.push_back(0);
        expected.push_back(0);
        EXPECT_EQ(seen, expected) << "tail " << tail;
    }
}

TEST(ComputeNextGeneration, GliderLeavesAtOneEdgeAndComesBackAtTheOther) {
    BoardState board;
    // Moves one cell right and one down every four generations.
    Draw(board, 96, 96, {".O.", "..O", "OOO"});
    const auto start = LiveCells(board);
    for (int g = 0; g < 4 * GridSize; ++g) Generation(board);
    EXPECT_EQ(LiveCells(board), start);  // once round the torus both ways

    BoardState halfway;
    Draw(halfway, 96, 96, {".O.", "..O", "OOO"});
    for (int g = 0; g < 4 * 5; ++g) Generation(halfway);
    BoardState wrapped;
    Draw(wrapped, 1, 1, {".O.", "..O", "OOO"});
    EXPECT_EQ(LiveCells(halfway), LiveCells(wrapped));
}

TEST(ComputeNextGeneration, ValueAboveAliveIsFrozenAndNeverCounted) {
    BoardState board;
    board.TailLength = board.PreviousTailLength = 20;
    // Three cells at 51, as a file saved at tail 50 would bring: not a blinker here.
    for (int x : {10, 11, 12}) board.CurrentGrid[x][10] = board.NextGrid[x][10] = 51;
    for (int g = 0; g < 5; ++g) Generation(board);
    for (int x : {10, 11, 12}) EXPECT_EQ(board.CurrentGrid[x][10], 51);
    EXPECT_EQ(board.CurrentGrid[11][9], 0);
}

// One cell's step: its value in CurrentGrid and in NextGrid, how many of its
// neighbours are alive, the tail length, and what NextGrid holds after.
struct Transition {
    const char* name;
    int32_t value, next;
    int neighbours;
    int32_t tail;
    int32_t expected;
};

void PrintTo(const Transition& t, std::ostream* os) {
    *os << t.value << ", NextGrid " << t.next << ", " << t.neighbours << " live neighbours, tail " << t.tail << " -> "
        << t.expected;
}

class CellTransition : public ::testing::TestWithParam<Transition> {
protected:
    static BoardState Before(const Transition& t) {
        BoardState board;
        board.TailLength = board.PreviousTailLength = t.tail;
        static constexpr std::pair<int, int> around[] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                                         {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
        for (int i = 0; i < t.neighbours; ++i) {
            const auto [dx, dy] = around[i];
            board.CurrentGrid[50 + dx][50 + dy] = board.NextGrid[50 + dx][50 + dy] = board.AliveValue();
        }
        board.CurrentGrid[50][50] = t.value;
        board.NextGrid[50][50] = t.next;
        return board;
    }
};

TEST_P(CellTransition, FastRuleGivesTheNextValue) {
    BoardState board = Before(GetParam());
    ComputeNextGeneration(board);
    EXPECT_EQ(board.NextGrid[50][50], GetParam().expected);
}

TEST_P(CellTransition, ReferenceRuleGivesTheNextValue) {
    BoardState board = Before(GetParam());
    ComputeNextGenerationReference(board);
    EXPECT_EQ(board.NextGrid[50][50], GetParam().expected);
}

// At tail 50 the alive value is 51; at tail 20 it is 21, at tail 0 it is 1.
const Transition Transitions[] = {
    // value, NextGrid's value, live neighbours, tail → next value
    {"DeadWithThreeIsBorn", 0, 0, 3, 50, 51},
    {"DeadWithTwoStaysDead", 0, 0, 2, 50, 0},
    {"DeadWithFourStaysDead", 0, 0, 4, 50, 0},
    {"LiveWithTwoSurvives", 51, 51, 2, 50, 51},
    {"LiveWithThreeSurvives", 51, 51, 3, 50, 51},
    {"LiveWithNoneDiesToTheTopOfItsTail", 51, 51, 0, 50, 50},
    {"LiveWithOneDies", 51, 51, 1, 50, 50},
    {"LiveWithFourDies", 51, 51, 4, 50, 50},
    {"LiveWithEightDies", 51, 51, 8, 50, 50},
    {"LiveAtTailZeroDiesStraightToBlack", 1, 1, 0, 0, 0},
    {"FadingCountsDown", 30, 30, 0, 50, 29},
    {"FadingWithThreeIsReborn", 20, 20, 3, 50, 51},
    {"FadingAtOneGoesBlack", 1, 1, 2, 50, 0},
    // A live cell killed by a click: CurrentGrid 0, NextGrid still alive.
    {"ClickedDeadCountsDownFromNextGrid", 0, 51, 0, 50, 50},
    // A fading cell revived by a click and killed again by isolation: death
    // sets the tail whatever NextGrid held.
    {"ClickedAliveDiesToTheTopOfItsTail", 51, 7, 0, 50, 50},
    {"FadingCountsDownFromNextGridsOwnValue", 30, 12, 0, 50, 11},
    {"NegativeBecomesZero", -7, -7, 0, 50, 0},
    {"LowestValueBecomesZeroWithoutOverflow", INT_MIN, INT_MIN, 0, 50, 0},
    {"NegativeWithThreeIsBorn", -3, -3, 3, 50, 51},
    // Values above the alive value only come from files.
    {"AboveAliveIsFrozen", 51, 51, 0, 20, 51},
    {"AboveAliveIsFrozenWithThree", 51, 51, 3, 20, 51},
    {"AboveAliveLeavesNextGridsValue", 60, 7, 2, 50, 7},
    {"HighestValueIsFrozen", INT_MAX, INT_MAX, 0, 20, INT_MAX},
};

INSTANTIATE_TEST_SUITE_P(ComputeNextGeneration, CellTransition, ::testing::ValuesIn(Transitions),
                         life::testing::ByCaseName);

// Under any rule its masks alone decide, count by count, and the tail fades
// as under Life: B0 births a cell with no live neighbour, S8 keeps one with
// eight, and a value above alive stays whatever the rule.
TEST(ComputeNextGeneration, EveryNeighbourCountFollowsTheRule) {
    const LifeRule rules[] = {
        {(1u << 3) | (1u << 6), (1u << 2) | (1u << 3)},  // B36/S23
        {1u << 2, 0},                                    // B2/S
        {(1u << 0) | (1u << 8), (1u << 1) | (1u << 8)},  // B08/S18
        {RuleCountsMask, RuleCountsMask},
        {0, 0},
    };
    static constexpr std::pair<int, int> around[] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                                     {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
    for (const LifeRule& rule : rules) {
        for (int n = 0; n <= 8; ++n) {
            // value → what it becomes when born or surviving, and when not
            const std::pair<int32_t, std::pair<int32_t, int32_t>> cells[] = {
                {0, {51, 0}}, {30, {51, 29}}, {-4, {51, 0}}, {51, {51, 50}}, {60, {60, 60}}};
            for (const auto& [value, outcomes] : cells) {
                BoardState board;  // T = 50
                board.Rule = rule;
                for (int i = 0; i < n; ++i)
                    board.CurrentGrid[50 + around[i].first][50 + around[i].second] = board.AliveValue();
                board.CurrentGrid[50][50] = board.NextGrid[50][50] = value;
                const bool lives = value == board.AliveValue() ? rule.Survives(n) : rule.Born(n);
                for (auto step : {&ComputeNextGeneration, &ComputeNextGenerationReference}) {
                    BoardState after = board;
                    step(after);
                    EXPECT_EQ(after.NextGrid[50][50], lives ? outcomes.first : outcomes.second)
                        << "birth mask " << rule.Birth << ", survival mask " << rule.Survival << ", value " << value
                        << ", " << n << " live neighbours" << (step == &ComputeNextGeneration ? "" : ", reference");
                }
            }
        }
    }
}

TEST(ComputeNextGeneration, ReadsOnlyCurrentGrid) {
    BoardState board;
    Draw(board, 0, 0, {"OOO"});
    board.NextGrid[50][50] = board.AliveValue();  // a stale live value in NextGrid is not a neighbour
    board.NextGrid[51][50] = board.AliveValue();
    board.NextGrid[50][51] = board.AliveValue();
    ComputeNextGeneration(board);
    EXPECT_EQ(board.NextGrid[51][51], 0);
}

TEST(CommitNext, CopiesEveryCell) {
    BoardState board;
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y) board.NextGrid[x][y] = x * 1000 + y - 5000;
    CommitNext(board);
    EXPECT_EQ(testing::GridDifference(board.CurrentGrid, board.NextGrid), "");
}

}  // namespace
}  // namespace life
