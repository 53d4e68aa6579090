// SPDX-License-Identifier: GPL-3.0-or-later
#include <QElapsedTimer>

#include "BoardPictures.h"
#include "WindowFixture.h"

namespace {

using life::testing::LiveCells;

TEST_F(WindowTest, RunRemembersTheStartBoardAndRecallBringsItBack) {
    const life::CellGrid start = Board.CurrentGrid;
    RunWhile(100, [&] { Click(form->ButtonStop); });
    EXPECT_GT(Board.IterationCount, 0);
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
    RunWhile(50, [&] {
        countAtReset = Board.IterationCount;
        Click(form->ButtonDead);
        EXPECT_EQ(Board.IterationCount, 0);
        QTimer::singleShot(30, form.get(), [&] {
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
    RunWhile(50, [&] {
        form->close();
        countAtClose = Board.IterationCount;
    });
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(Board.StopRequested);
    EXPECT_GT(countAtClose, 0);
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

}  // namespace
