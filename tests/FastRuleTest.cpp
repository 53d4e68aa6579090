// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>

#include "Rule.h"

namespace life {
namespace {

// Draws cell values of every kind the rule treats differently: dead,
// fading, alive, just above alive, far above, negative and the extremes.
class ValueSource {
public:
    explicit ValueSource(uint32_t seed) : random_(seed) {}

    int32_t Next(int32_t tail) {
        const int32_t alive = tail + 1;
        switch (Below(12)) {
            case 0:
            case 1: return 0;
            case 2:
            case 3: return tail == 0 ? 0 : 1 + Below(tail);  // fading: 1 … T
            case 4:
            case 5:
            case 6:
            case 7: return alive;
            case 8: return alive + 1 + Below(3);
            case 9: return -1 - Below(3);
            case 10: {
                static constexpr int32_t extremes[] = {INT32_MIN, INT32_MIN + 1, INT32_MAX, INT32_MAX - 1};
                return extremes[Below(4)];
            }
            default: return static_cast<int32_t>(random_());
        }
    }

    int32_t Below(int32_t n) { return static_cast<int32_t>(random_() % static_cast<uint32_t>(n)); }

private:
    std::mt19937 random_;
};

// CurrentGrid of mixed values; NextGrid equal to it but for about one cell
// in eight, which gets a value of its own, as after clicks and file loads.
BoardState MixedBoard(ValueSource& values, int32_t tail) {
    BoardState board;
    board.TailLength = board.PreviousTailLength = tail;
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y) {
            board.CurrentGrid[x][y] = board.NextGrid[x][y] = values.Next(tail);
            if (values.Below(8) == 0) board.NextGrid[x][y] = values.Next(tail);
        }
    return board;
}

// A click changes CurrentGrid only: a live cell to 0, anything else to alive.
void Click(BoardState& board, ValueSource& values) {
    int32_t& cell = board.CurrentGrid[values.Below(GridSize)][values.Below(GridSize)];
    cell = cell == board.AliveValue() ? 0 : board.AliveValue();
}

// Empty when the grids match, else where and how they first differ.
std::string FirstDifference(const BoardState& before, const CellGrid& expected, const CellGrid& actual) {
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y)
            if (expected[x][y] != actual[x][y]) {
                std::ostringstream out;
                out << "[" << x << "][" << y << "] current " << before.CurrentGrid[x][y] << ", next before "
                    << before.NextGrid[x][y] << ", tail " << before.TailLength << ": expected " << expected[x][y]
                    << ", got " << actual[x][y];
                return out.str();
            }
    return {};
}

// Computes one generation both ways from the same board; the board moves on
// by the reference's result.
::testing::AssertionResult SameNextGrid(BoardState& board) {
    BoardState fast = board;
    ComputeNextGeneration(fast);
    const BoardState before = board;
    ComputeNextGenerationReference(board);
    const std::string difference = FirstDifference(before, board.NextGrid, fast.NextGrid);
    if (difference.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << difference;
}

class FastRule : public ::testing::TestWithParam<int32_t> {};

TEST_P(FastRule, MatchesTheReferenceOverLongRunsWithClicks) {
    const int32_t tail = GetParam();
    constexpr int Boards = 4, GenerationsPerBoard = 250;
    ValueSource values(1000u + static_cast<uint32_t>(tail));
    for (int b = 0; b < Boards; ++b) {
        BoardState board = MixedBoard(values, tail);
        for (int g = 0; g < GenerationsPerBoard; ++g) {
            ASSERT_TRUE(SameNextGrid(board)) << "board " << b << ", generation " << g;
            CommitNext(board);
            for (int clicks = values.Below(6); clicks > 0; --clicks) Click(board, values);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(TailLengths, FastRule, ::testing::Values(0, 1, 50, 100));

TEST(FastRuleEveryTail, FirstGenerationOfAMixedBoardMatchesTheReference) {
    ValueSource values(7);
    for (int32_t tail = 0; tail <= MaxTailLength; ++tail) {
        BoardState board = MixedBoard(values, tail);
        ASSERT_TRUE(SameNextGrid(board)) << "tail " << tail;
    }
}

// Sparse patterns make every edge and corner see births and deaths with few
// live cells around, unlike the dense mixes above.
TEST(FastRuleEdges, SparseBoardsMatchTheReferenceAcrossTheWrap) {
    ValueSource values(99);
    for (int32_t tail : {0, 3}) {
        for (int b = 0; b < 10; ++b) {
            BoardState board;
            board.TailLength = board.PreviousTailLength = tail;
            for (int x : {98, 99, 0, 1})
                for (int y = 0; y < GridSize; ++y)
                    if (values.Below(3) == 0) board.CurrentGrid[x][y] = board.NextGrid[x][y] = board.AliveValue();
            for (int y : {98, 99, 0, 1})
                for (int x = 0; x < GridSize; ++x)
                    if (values.Below(3) == 0) board.CurrentGrid[x][y] = board.NextGrid[x][y] = board.AliveValue();
            for (int g = 0; g < 10; ++g) {
                ASSERT_TRUE(SameNextGrid(board)) << "tail " << tail << ", board " << b << ", generation " << g;
                CommitNext(board);
            }
        }
    }
}

}  // namespace
}  // namespace life
