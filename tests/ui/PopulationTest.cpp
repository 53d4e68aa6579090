// SPDX-License-Identifier: GPL-3.0-or-later
// The Population tool window (Ctrl+G): its figures against counts taken from
// each generation as the board held it, a click or drag going to a
// generation, following a run, and leaving the main window as it was.
#include <QLabel>

#include "PopulationWindow.h"
#include "WindowFixture.h"

namespace {

life::PopulationFigures Count(const life::BoardState& now, const life::BoardState* before) {
    life::PopulationFigures f;
    for (int x = 0; x < life::GridSize; ++x)
        for (int y = 0; y < life::GridSize; ++y) {
            const bool alive = now.CurrentGrid[x][y] == now.AliveValue();
            const bool was = before != nullptr && before->CurrentGrid[x][y] == before->AliveValue();
            f.alive += alive;
            if (before != nullptr) {
                f.born += alive && !was;
                f.died += was && !alive;
            }
        }
    return f;
}

class PopulationTest : public WindowTest {
protected:
    void ShowPopulation() {
        QTest::keyClick(form.get(), Qt::Key_G, Qt::ControlModifier);
        ASSERT_TRUE(form->Population->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Population));
    }
};

TEST_F(PopulationTest, ShowsEveryGenerationsLiveCellsBirthsAndDeaths) {
    const auto states = StepTimes(12);
    ShowPopulation();
    EXPECT_EQ(form->Population->windowTitle(), QStringLiteral("Population"));
    const auto& figures = form->Population->record().Figures();
    ASSERT_EQ(figures.size(), states.size());
    for (size_t g = 0; g < states.size(); ++g)
        EXPECT_EQ(figures[g], Count(states[g], g == 0 ? nullptr : &states[g - 1])) << "generation " << g;
    const life::PopulationFigures last = Count(states.back(), &states[states.size() - 2]);
    EXPECT_EQ(
        form->Population->Figures->text(),
        QStringLiteral("Generation 12: %1 alive, %2 born, %3 died").arg(last.alive).arg(last.born).arg(last.died));
    EXPECT_FALSE(form->Population->Graph->accessibleDescription().isEmpty());
    EXPECT_FALSE(form->Population->Figures->accessibleName().isEmpty());
}

TEST_F(PopulationTest, AClickOrADragGoesToTheGenerationUnderThePointer) {
    const auto states = StepTimes(20);
    ShowPopulation();
    PopulationGraph* graph = form->Population->Graph;
    for (const int x : {0, graph->width() / 2, graph->width() - 1}) {
        const int64_t g = graph->generationAt(x);
        QTest::mouseClick(graph, Qt::LeftButton, Qt::NoModifier, QPoint(x, graph->height() / 2));
        EXPECT_EQ(Board.IterationCount, states[g].IterationCount) << "x " << x;
        EXPECT_TRUE(Board.CurrentGrid == states[g].CurrentGrid) << "x " << x;
        EXPECT_TRUE(SurfaceShows(states[g].CurrentGrid)) << "x " << x;
    }
    EXPECT_EQ(graph->generationAt(0), 0);
    EXPECT_EQ(graph->generationAt(graph->width() - 1), 20);
    // A drag from the start to three quarters of the way.
    QTest::mousePress(graph, Qt::LeftButton, Qt::NoModifier, QPoint(0, 5));
    QMouseEvent move(QEvent::MouseMove, QPointF(graph->width() * 3 / 4, 5),
                     graph->mapToGlobal(QPointF(graph->width() * 3 / 4, 5)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(graph, &move);
    QTest::mouseRelease(graph, Qt::LeftButton, Qt::NoModifier, QPoint(graph->width() * 3 / 4, 5));
    EXPECT_EQ(Board.IterationCount, states[graph->generationAt(graph->width() * 3 / 4)].IterationCount);
}

TEST_F(PopulationTest, FollowsARun) {
    ShowPopulation();
    RunWhile(300, [this] { form->ButtonStopClick(); });
    // A fast run's figures are counted a slice of each frame at a time.
    // It counts at frame pace, so it catches up with the last generations a frame later.
    EXPECT_TRUE(QTest::qWaitFor(
        [this] {
            const auto& record = form->Population->record();
            return record.Complete() && record.Count() == Form1->Session->history().GenerationsBehind() + 1;
        },
        10000));
    const auto& figures = form->Population->record().Figures();
    ASSERT_EQ(static_cast<int64_t>(figures.size()), Form1->Session->history().GenerationsBehind() + 1);
    EXPECT_GT(figures.size(), 10u);
    EXPECT_EQ(figures.back().alive, Count(Board, nullptr).alive);
}

TEST_F(PopulationTest, ClosingItOrCtrlGAgainLeavesTheMainWindowAsItWas) {
    StepTimes(5);
    const life::BoardState before = Board;
    const QImage surface = form->PaintBox1->image();
    const QString counter = form->EditIterations->text();
    for (const bool byClosing : {false, true}) {
        ShowPopulation();
        if (byClosing)
            form->Population->close();
        else
            QTest::keyClick(form->Population, Qt::Key_G, Qt::ControlModifier);
        EXPECT_FALSE(form->Population->isVisible()) << byClosing;
        EXPECT_FALSE(form->ActionPopulation->isChecked()) << byClosing;
        EXPECT_TRUE(Board.CurrentGrid == before.CurrentGrid && Board.NextGrid == before.NextGrid &&
                    Board.MemoryGrid == before.MemoryGrid && Board.IterationCount == before.IterationCount)
            << byClosing;
        EXPECT_EQ(form->PaintBox1->image(), surface) << byClosing;
        EXPECT_EQ(form->EditIterations->text(), counter) << byClosing;
        EXPECT_TRUE(form->isVisible());
    }
}

}  // namespace
