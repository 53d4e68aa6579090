// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "BoardPictures.h"
#include "Random.h"
#include "Reset.h"
#include "TestSupport.h"

namespace life {
namespace {

using life::testing::PrintTo;

// Records what a reset asks of the display, and the board at the repaint.
class RecordingDisplay : public BoardDisplay {
public:
    // Keeps a reference, so the board must outlive the display and has to be the very object
    // passed to ResetBoard.
    explicit RecordingDisplay(const BoardState& board) : board_(board) {}
    void ShowIterationCount(int32_t count) override { counts.push_back(count); }
    // Copies the grid at the moment of the call. Changes made after the repaint do not reach the
    // copy, which lets a test tell a repaint that came too early from one that saw the finished
    // board.
    void PaintBoard() override { painted.push_back(board_.CurrentGrid); }

    std::vector<int32_t> counts;
    std::vector<CellGrid> painted;

private:
    const BoardState& board_;
};

// Fills the three grids by different formulas and sets a nonzero count, so a reset that skips a
// grid or the count leaves a visible trace. CurrentGrid runs from 0 to 52 and MemoryGrid from -5
// to 54.
BoardState BusyBoard() {
    BoardState board;
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y) {
            board.CurrentGrid[x][y] = (x * 7 + y) % 53;
            board.NextGrid[x][y] = (x + y * 3) % 52;
            board.MemoryGrid[x][y] = (x * y) % 60 - 5;  // fading, alive, above alive, negative
        }
    board.IterationCount = 17;
    board.StopRequested = true;
    board.StepDelay = 40;
    board.SelectedPattern = PatternRabbits;
    return board;
}

// Covers what a reset must leave alone. CurrentGrid, NextGrid and IterationCount are left out
// because a reset is meant to change them.
void ExpectSettingsKept(const BoardState& before, const BoardState& after) {
    EXPECT_EQ(testing::GridDifference(after.MemoryGrid, before.MemoryGrid), "") << "MemoryGrid";
    EXPECT_EQ(after.TailLength, before.TailLength);
    EXPECT_EQ(after.PreviousTailLength, before.PreviousTailLength);
    EXPECT_EQ(after.StopRequested, before.StopRequested);
    EXPECT_EQ(after.StepDelay, before.StepDelay);
    EXPECT_EQ(after.SelectedPattern, before.SelectedPattern);
}

struct ModeCase {
    const char* name;
    ResetMode mode;
};

class EveryReset : public ::testing::TestWithParam<ModeCase> {};

TEST_P(EveryReset, ShowsZeroFillsBothGridsAlikeRepaintsOnceAndKeepsTheSettings) {
    const BoardState before = BusyBoard();
    BoardState board = before;
    // The display watches board, the copy being reset, while before stays untouched for the
    // comparison at the end.
    RecordingDisplay display(board);
    // Only the random mode depends on the seed; fixing it makes that case repeat the same board.
    SeedRandomWith(1);
    ResetBoard(board, GetParam().mode, display);

    EXPECT_EQ(board.IterationCount, 0);
    // Comparing the whole list demands exactly one call with 0, so a second call fails too.
    EXPECT_EQ(display.counts, std::vector<int32_t>{0});
    // An ASSERT, since painted[0] on the next line needs an element.
    ASSERT_EQ(display.painted.size(), 1u);
    EXPECT_EQ(testing::GridDifference(display.painted[0], board.CurrentGrid), "") << "the repaint saw the new board";
    EXPECT_EQ(testing::GridDifference(board.NextGrid, board.CurrentGrid), "");
    ExpectSettingsKept(before, board);
}

INSTANTIATE_TEST_SUITE_P(ResetBoard, EveryReset,
                         ::testing::Values(ModeCase{"Dead", ResetDead}, ModeCase{"Random", ResetRandom},
                                           ModeCase{"Recall", ResetRecall}),
                         life::testing::ByCaseName);

// The resets whose board follows from the board before.
struct ContentCase {
    const char* name;
    ResetMode mode;
    // A plain function pointer, which the lambdas in the table convert to because they capture
    // nothing. Random has no entry here, as its result does not follow from the board before.
    CellGrid (*expected)(const BoardState& before);
};

class ResetContent : public ::testing::TestWithParam<ContentCase> {};

TEST_P(ResetContent, FillsCurrentGridAsTheModeSays) {
    const BoardState before = BusyBoard();
    BoardState board = before;
    RecordingDisplay display(board);
    ResetBoard(board, GetParam().mode, display);
    EXPECT_EQ(testing::GridDifference(board.CurrentGrid, GetParam().expected(before)), "");
}

INSTANTIATE_TEST_SUITE_P(ResetBoard, ResetContent,
                         ::testing::Values(ContentCase{"DeadClearsEveryCell", ResetDead,
                                                       [](const BoardState&) { return CellGrid{}; }},
                                           ContentCase{"RecallCopiesMemoryVerbatim", ResetRecall,
                                                       [](const BoardState& before) { return before.MemoryGrid; }}),
                         life::testing::ByCaseName);

int CountAlive(const BoardState& board) { return static_cast<int>(testing::LiveCells(board).size()); }

TEST(ResetBoard, RandomIsAboutHalfAliveOnlyAliveOrDeadAndDiffersBetweenSeeds) {
    BoardState first = BusyBoard(), second = BusyBoard();
    RecordingDisplay d1(first), d2(second);
    SeedRandomWith(11);
    ResetBoard(first, ResetRandom, d1);
    SeedRandomWith(12);
    ResetBoard(second, ResetRandom, d2);

    for (const BoardState* b : {&first, &second}) {
        const int alive = CountAlive(*b);
        // 10,000 fair coins: 5,000 ± 5 standard deviations.
        EXPECT_GT(alive, 4750);
        EXPECT_LT(alive, 5250);
        for (const auto& column : b->CurrentGrid)
            for (int32_t v : column) EXPECT_TRUE(v == 0 || v == b->AliveValue()) << v;
    }
    // Equal boards would mean that the seed has no effect.
    EXPECT_NE(first.CurrentGrid, second.CurrentGrid);

    // Starts from a new BusyBoard and goes back to seed 11, although seed 12 was used in between.
    // The result must depend on the seed alone and not on earlier draws.
    BoardState again = BusyBoard();
    RecordingDisplay d3(again);
    SeedRandomWith(11);
    ResetBoard(again, ResetRandom, d3);
    EXPECT_EQ(testing::GridDifference(again.CurrentGrid, first.CurrentGrid), "") << "the same seed";
}

TEST(RandomBelow, StaysInRange) {
    SeedRandomWith(3);
    // A limit of 0 leaves no value below it, and the answer is still 0.
    EXPECT_EQ(RandomBelow(0), 0);
    EXPECT_EQ(RandomBelow(1), 0);
    std::vector<int> hits(7);
    for (int i = 0; i < 7000; ++i) {
        const int32_t r = RandomBelow(7);
        // These must stop the test, because r is used as an index into hits just below.
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 7);
        ++hits[r];
    }
    // Each value is expected 1,000 times with a standard deviation of about 29, so 800 lies nearly
    // seven deviations below. A value that is never drawn fails at once.
    for (int h : hits) EXPECT_GT(h, 800);
}

}  // namespace
}  // namespace life
