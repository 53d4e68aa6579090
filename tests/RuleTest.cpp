#include <gtest/gtest.h>

#include <climits>

#include "BoardPictures.h"
#include "Rule.h"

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
    const std::pair<int, int> neighbours[] = {{99, 99}, {99, 0}, {99, 1}, {0, 99},
                                              {0, 1},   {1, 99}, {1, 0},  {1, 1}};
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
    EXPECT_EQ(board.NextGrid, board.CurrentGrid);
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
    board.CurrentGrid[30][30] = board.NextGrid[30][30] = INT_MAX;
    for (int g = 0; g < 5; ++g) Generation(board);
    for (int x : {10, 11, 12}) EXPECT_EQ(board.CurrentGrid[x][10], 51);
    EXPECT_EQ(board.CurrentGrid[11][9], 0);
    EXPECT_EQ(board.CurrentGrid[30][30], INT_MAX);
}

TEST(ComputeNextGeneration, NegativeValueBecomesZeroUnlessBorn) {
    BoardState board;
    board.CurrentGrid[10][10] = board.NextGrid[10][10] = -7;
    board.CurrentGrid[40][40] = board.NextGrid[40][40] = INT_MIN;
    board.CurrentGrid[70][70] = board.NextGrid[70][70] = -3;
    Draw(board, 69, 69, {"OO", "", "O"});  // three neighbours of [70][70]
    Generation(board);
    EXPECT_EQ(board.CurrentGrid[10][10], 0);
    EXPECT_EQ(board.CurrentGrid[40][40], 0);
    EXPECT_EQ(board.CurrentGrid[70][70], board.AliveValue());
}

TEST(ComputeNextGeneration, CountdownTakesNextGridsOwnValue) {
    BoardState board;
    // A live cell killed by a click: CurrentGrid 0, NextGrid still alive.
    board.NextGrid[20][20] = board.AliveValue();
    // A fading cell revived by a click and killed again by isolation.
    board.CurrentGrid[40][40] = board.AliveValue();
    board.NextGrid[40][40] = 7;
    ComputeNextGeneration(board);
    EXPECT_EQ(board.NextGrid[20][20], board.TailLength);
    EXPECT_EQ(board.NextGrid[40][40], board.TailLength);  // death sets T whatever NextGrid held

    BoardState fading;
    fading.CurrentGrid[5][5] = 30;
    fading.NextGrid[5][5] = 12;
    ComputeNextGeneration(fading);
    EXPECT_EQ(fading.NextGrid[5][5], 11);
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
    EXPECT_EQ(board.CurrentGrid, board.NextGrid);
}

}  // namespace
}  // namespace life
