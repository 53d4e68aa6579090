// SPDX-License-Identifier: GPL-3.0-or-later
#include <QElapsedTimer>
#include <vector>

#include "BoardPictures.h"
#include "Generation.h"
#include "Painters.h"
#include "Random.h"
#include "WindowFixture.h"

namespace {

using life::testing::LiveCells;

TEST_F(WindowTest, RunRemembersTheStartBoardAndRecallBringsItBack) {
    const life::CellGrid start = Board.CurrentGrid;
    RunForGenerations(1, [&] { Click(form->ButtonStop); });
    EXPECT_EQ(form->EditIterations->text(), QString::number(Board.IterationCount));
    EXPECT_EQ(Board.MemoryGrid, start);
    EXPECT_NE(Board.CurrentGrid, start);
    EXPECT_TRUE(SurfaceShows(Board.CurrentGrid)) << "the last generation reached the surface";

    Click(form->ButtonRecall);
    EXPECT_EQ(Board.CurrentGrid, start);
    EXPECT_EQ(form->EditIterations->text(), QStringLiteral("0"));
    EXPECT_TRUE(SurfaceShows(start));
}

TEST_F(WindowTest, RunAfterAStepOrAStopKeepsTheOlderMemory) {
    Board.MemoryGrid[1][1] = 7;
    const life::CellGrid older = Board.MemoryGrid;
    Click(form->ButtonStep);
    EXPECT_EQ(form->EditIterations->text(), QStringLiteral("1"));
    RunWhile(50, [&] { Click(form->ButtonStop); });
    EXPECT_EQ(Board.MemoryGrid, older);
    RunWhile(50, [&] { Click(form->ButtonStop); });  // continuing after Stop
    EXPECT_EQ(Board.MemoryGrid, older);
    Click(form->ButtonRecall);
    EXPECT_EQ(Board.CurrentGrid, older);
}

TEST_F(WindowTest, TailControlsAreHiddenExactlyWhileRunning) {
    EXPECT_TRUE(form->Label4->isVisible());
    EXPECT_TRUE(form->TrackBarTail->isVisible());
    bool hiddenDuringRun = false;
    RunWhile(50, [&] {
        hiddenDuringRun = !form->Label4->isVisible() && !form->TrackBarTail->isVisible();
        Click(form->ButtonStop);
    });
    EXPECT_TRUE(hiddenDuringRun);
    EXPECT_TRUE(form->Label4->isVisible());
    EXPECT_TRUE(form->TrackBarTail->isVisible());

    RunWhile(50, [&] { Click(form->ButtonStep); });  // Step also ends a run and shows them
    EXPECT_TRUE(form->TrackBarTail->isVisible());
}

TEST_F(WindowTest, StepDuringARunAddsOneStepAndEndsIt) {
    int32_t countAtStep = -1;
    RunWhile(50, [&] {
        countAtStep = Board.IterationCount;
        Click(form->ButtonStep);
    });
    EXPECT_EQ(Board.IterationCount, countAtStep + 1);
    EXPECT_TRUE(Board.StopRequested);
}

TEST_F(WindowTest, ResetDuringARunGoesOnFromTheNewBoard) {
    const life::CellGrid start = Board.CurrentGrid;
    int32_t countAtReset = -1, countAfter = -1;
    RunForGenerations(1, [&] {
        countAtReset = Board.IterationCount;
        Click(form->ButtonDead);
        EXPECT_EQ(Board.IterationCount, 0);
        AfterGenerations(1, [&] {
            countAfter = Board.IterationCount;
            Click(form->ButtonStop);
        });
    });
    EXPECT_GT(countAtReset, 0);
    EXPECT_GT(countAfter, 0) << "the run went on after the reset";
    EXPECT_EQ(Board.CurrentGrid, life::CellGrid{});
    EXPECT_EQ(Board.MemoryGrid, start) << "the memory is not retaken";
}

TEST_F(WindowTest, RunInsideARunEndsWithOneStop) {
    int innerReturned = 0;
    RunWhile(30, [&] {
        QTimer::singleShot(30, form.get(), [&] { Click(form->ButtonStop); });
        Click(form->ButtonRun);  // returns when the Stop above ends the inner loop
        ++innerReturned;
    });
    EXPECT_EQ(innerReturned, 1);
    EXPECT_TRUE(Board.StopRequested);
}

TEST_F(WindowTest, SpeedBarSetsTheStepDelay) {
    form->TrackBar1->setValue(40);
    EXPECT_EQ(Board.StepDelay, 40);
    QTest::keyClick(form->TrackBar1, Qt::Key_End);
    EXPECT_EQ(Board.StepDelay, 100);
    // The sleep follows the drawing: the step's pixels are there before it ends.
    QElapsedTimer clock;
    clock.start();
    Click(form->ButtonStep);
    EXPECT_GE(clock.elapsed(), 100);
    EXPECT_TRUE(SurfaceShows(Board.CurrentGrid));
    QTest::keyClick(form->TrackBar1, Qt::Key_Home);
    EXPECT_EQ(Board.StepDelay, 0);
}

TEST_F(WindowTest, ClosingDuringARunEndsTheLoop) {
    int32_t countAtClose = -1;
    RunForGenerations(1, [&] {
        form->close();
        countAtClose = Board.IterationCount;
    });
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(Board.StopRequested);
    EXPECT_EQ(Board.IterationCount, countAtClose) << "no step after the close";
}

TEST_F(WindowTest, GliderRunsAcrossTheEdgeOnScreen) {
    Click(form->ButtonDead);
    Board.CurrentGrid[98][1] = Board.NextGrid[98][1] = 51;
    Board.CurrentGrid[99][2] = Board.NextGrid[99][2] = 51;
    for (int x : {97, 98, 99}) Board.CurrentGrid[x][3] = Board.NextGrid[x][3] = 51;
    for (int i = 0; i < 8; ++i) Click(form->ButtonStep);
    const auto live = LiveCells(Board);
    EXPECT_EQ(live.size(), 5u);
    EXPECT_TRUE(SurfaceShows(Board.CurrentGrid));
    EXPECT_EQ(PixelOfCell(0, 5), life::White);  // came back at the left edge
}

// A run paints what its generations changed once a frame; the image must be
// the one painting each generation leaves, stale colours included: after a
// tail change with cells alive, the cells that never change keep the colours
// of the old tail, and a cell that changed and changed back between two
// frames is painted again. Run and Step share the loop's painting, so the
// loop is driven here without the button.
struct StaleColours {
    int32_t tailBefore, stepsBefore, tailAfter;
};

class RunImageTest : public WindowTest, public ::testing::WithParamInterface<StaleColours> {};

TEST_P(RunImageTest, MatchesPaintingEveryGeneration) {
    const StaleColours c = GetParam();
    form->TrackBarTail->setValue(c.tailBefore);
    Click(form->ButtonRandom);
    for (int i = 0; i < c.stepsBefore; ++i) form->ButtonStepClick();
    form->TrackBarTail->setValue(c.tailAfter);
    ASSERT_EQ(Board.TailLength, c.tailAfter);
    ASSERT_FALSE(SurfaceShows(Board.CurrentGrid)) << "the board shows no stale colour";

    life::BoardState reference = Board;
    QImage expected = form->PaintBox1->image().copy();
    // The loop itself: Run would hide the tail bar, and the window's repaint
    // of the space it leaves paints the whole board afresh.
    // A count, not a time, so that a loaded machine runs as many; a fast one puts dozens between two frames.
    AfterGenerations(300, [] { Board.StopRequested = true; });
    Board.StopRequested = false;
    RunLoop();
    const int32_t generations = Board.IterationCount - reference.IterationCount;
    EXPECT_EQ(form->EditIterations->text(), QString::number(Board.IterationCount)) << "the counter at the stop";

    life::PixelCanvas canvas(reinterpret_cast<uint32_t*>(expected.bits()), expected.width(), expected.height(),
                             static_cast<int>(expected.bytesPerLine() / 4), form->PaintBox1->scale());
    for (int32_t i = 0; i < generations; ++i)
        life::AdvanceGeneration(reference, [&](const life::BoardState& b) { life::PaintChanges(canvas, b); });
    ASSERT_EQ(reference.CurrentGrid, Board.CurrentGrid);
    const QImage& shown = form->PaintBox1->image();
    ASSERT_EQ(shown.size(), expected.size());
    int wrong = 0;
    QPoint first(-1, -1);
    for (int py = 0; py < shown.height(); ++py)
        for (int px = 0; px < shown.width(); ++px)
            if (shown.pixel(px, py) != expected.pixel(px, py) && wrong++ == 0) first = QPoint(px, py);
    EXPECT_EQ(wrong, 0) << "device pixels differ from per-generation painting, the first at (" << first.x() << ", "
                        << first.y() << ")";
}

INSTANTIATE_TEST_SUITE_P(WindowTest, RunImageTest,
                         ::testing::Values(StaleColours{50, 20, 5}, StaleColours{5, 3, 100}, StaleColours{30, 10, 0},
                                           StaleColours{100, 40, 60}));

// Between frames a run steps its generations away from the grids, and the
// history takes a board every 128 generations: each must be the board that
// stepping on the grids gives, walked through and reached on its own.
TEST_F(WindowTest, ARunsHistoryHoldsEveryGenerationAsSteppingGivesIt) {
    life::SeedRandomWith(12);
    Click(form->ButtonRandom);
    life::BoardState expected = Board;
    RunForGenerations(600, [] { Board.StopRequested = true; });
    const life::History& history = form->Session->history();
    const int64_t behind = history.GenerationsBehind();
    ASSERT_GE(behind, 600);
    std::vector<life::CellGrid> grids;
    history.VisitGenerations(0, behind, [&](const life::BoardState& b) {
        EXPECT_TRUE(b.NextGrid == b.CurrentGrid);
        grids.push_back(b.CurrentGrid);
        return true;
    });
    ASSERT_EQ(static_cast<int64_t>(grids.size()), behind + 1);
    for (int64_t g = 0; g <= behind; ++g) {
        ASSERT_TRUE(grids[g] == expected.CurrentGrid) << "generation " << g;
        if (g % life::History::KeyframeInterval == 0)
            history.VisitGenerations(g, g, [&](const life::BoardState& b) {
                EXPECT_TRUE(b.CurrentGrid == expected.CurrentGrid) << "generation " << g << " on its own";
                return false;
            });
        life::AdvanceGeneration(expected);
    }
}

}  // namespace
