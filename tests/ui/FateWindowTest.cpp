// SPDX-License-Identifier: GPL-3.0-or-later
// The board's fate in the window: the counter box's sentence while looking
// ahead and once found, the Population window's line and census, and Stop
// when settled.
#include <QRegularExpression>

#include "CensusTable.h"
#include "Fate.h"
#include "GoTo.h"
#include "PopulationWindow.h"
#include "WindowFixture.h"

namespace {

class FateWindowTest : public WindowTest {
protected:
    // An empty board with the cells drawn on it by clicks, each an undo step.
    void Draw(std::initializer_list<QPoint> cells) {
        form->ButtonDeadClick();
        for (const QPoint& c : cells) PressAt(form->PaintBox1, Qt::LeftButton, QPoint(c.x() * 5 + 2, c.y() * 5 + 2));
    }
    ::testing::AssertionResult FateFound() {
        if (QTest::qWaitFor([this] { return form->Session->fate().has_value(); }, 10000))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no fate after 10 s";
    }
    QString Sentence() const { return form->EditIterations->toolTip(); }
};

const std::initializer_list<QPoint> Tromino{{50, 50}, {51, 50}, {50, 51}};  // a block after one generation
const std::initializer_list<QPoint> RPentomino{{51, 50}, {52, 50}, {50, 51}, {51, 51}, {51, 52}};

TEST_F(FateWindowTest, TheCounterBoxSaysTheFateAndWhenItHasSettled) {
    struct Case {
        const char* name;
        std::initializer_list<QPoint> cells;
        const char *before, *afterOneStep;
    };
    const Case cases[] = {
        {"a tromino", Tromino, "Settles at generation 1 into period 1 (4 cells)",
         "Settled at generation 1 into period 1"},
        {"a lone cell", {{20, 30}}, "Dies out at generation 1", "Dies out at generation 1"},
        {"a blinker",
         {{10, 10}, {11, 10}, {12, 10}},
         "Settled at generation 0 into period 2",
         "Settled at generation 0 into period 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Draw(c.cells);
        ASSERT_TRUE(FateFound());
        EXPECT_EQ(Sentence(), QString::fromLatin1(c.before));
        EXPECT_EQ(form->EditIterations->accessibleDescription(), Sentence());
        EXPECT_EQ(form->Population->FateLine->text(), Sentence());
        form->ButtonStepClick();
        EXPECT_EQ(Sentence(), QString::fromLatin1(c.afterOneStep));
        EXPECT_EQ(form->Population->FateLine->text(), Sentence());
    }
}

TEST_F(FateWindowTest, LargeGenerationsAreGroupedByThousands) {
    Draw(RPentomino);
    ASSERT_TRUE(FateFound());
    const QRegularExpressionMatch match =
        QRegularExpression(
            QStringLiteral(R"(^Settles at generation (\d{1,3}(?:,\d{3})+) into period (\d+) \((\d+) cells\)$)"))
            .match(Sentence());
    ASSERT_TRUE(match.hasMatch()) << Sentence().toStdString();
    const std::optional<life::Fate> fate = life::FindFate(Board);
    ASSERT_TRUE(fate);
    EXPECT_EQ(match.captured(1).remove(QLatin1Char(',')).toLongLong(), fate->start);
    EXPECT_EQ(match.captured(2).toLongLong(), fate->period);
    EXPECT_EQ(match.captured(3).toInt(), fate->Population());
}

TEST_F(FateWindowTest, AChangeForgetsTheFateUntilTheSearchFindsTheNewOne) {
    Draw(Tromino);
    ASSERT_TRUE(FateFound());
    EXPECT_EQ(form->Population->Census->rowCount(), 1);
    EXPECT_EQ(form->Population->Census->item(0, 2)->text(), QStringLiteral("xs4_33"));
    // The result of the new search arrives through the event loop, so until then the window is looking ahead.
    form->ButtonRandomClick();
    EXPECT_FALSE(form->Session->fate());
    EXPECT_EQ(Sentence(), QStringLiteral("Looking ahead: 0 generations so far"));
    EXPECT_EQ(form->Population->FateLine->text(), Sentence());
    EXPECT_EQ(form->Population->Census->rowCount(), 0);
    ASSERT_TRUE(FateFound());
    EXPECT_TRUE(Sentence().startsWith(QStringLiteral("Settles at generation "))) << Sentence().toStdString();
    EXPECT_GT(form->Population->Census->rowCount(), 0);
    EXPECT_EQ(*form->Session->fate(), *life::FindFate(Board));
}

TEST_F(FateWindowTest, UndoAndARuleChangeSearchAgain) {
    Draw(Tromino);
    ASSERT_TRUE(FateFound());
    form->ActionUndoExecute();  // the tromino's last cell gone: a domino, which dies out
    ASSERT_TRUE(FateFound());
    EXPECT_EQ(Sentence(), QStringLiteral("Dies out at generation 1"));
    form->ActionRedoExecute();
    form->Session->changeRule(life::LifeRule{1u << 3, 1u << 2 | 1u << 3 | 1u << 4});  // B3/S234
    ASSERT_TRUE(FateFound());
    EXPECT_EQ(form->Session->fateRule(), Board.Rule);
    EXPECT_EQ(*form->Session->fate(), *life::FindFate(Board));
}

TEST_F(FateWindowTest, StopWhenSettledEndsARunAtTheFirstRepeat) {
    ASSERT_FALSE(form->ActionStopWhenSettled->isChecked());
    EXPECT_TRUE(form->ContextMenu->actions().contains(form->ActionStopWhenSettled));
    Draw(RPentomino);
    ASSERT_TRUE(FateFound());
    const life::Fate fate = *form->Session->fate();
    form->ActionStopWhenSettled->setChecked(true);
    RunWhile(60000, [] {});
    EXPECT_EQ(Board.IterationCount, fate.start + fate.period);
    EXPECT_TRUE(form->TrackBarTail->isVisibleTo(form.get())) << "the run ended as Stop ends it";
    EXPECT_EQ(Sentence(), QStringLiteral("Settled at generation %1 into period %2")
                              .arg(QLocale(QLocale::English).toString(static_cast<qlonglong>(fate.start)))
                              .arg(fate.period));
}

TEST_F(FateWindowTest, WithoutStopWhenSettledARunGoesOnPastTheRepeat) {
    Draw(Tromino);
    ASSERT_TRUE(FateFound());
    RunForGenerations(3, [] { Board.StopRequested = true; });
}

TEST_F(FateWindowTest, ThePopulationGraphMarksWhereTheBoardSettles) {
    Draw(Tromino);  // settles at generation 1
    ASSERT_TRUE(FateFound());
    for (int i = 0; i < 8; ++i) form->ButtonStepClick();
    form->ActionPopulation->setChecked(true);
    form->ActionPopulationExecute();
    form->Population->refresh();
    PopulationGraph* graph = form->Population->Graph;
    const QImage shot = graph->grab().toImage();
    const qreal s = shot.devicePixelRatio();
    const life::Colour c = graph->colours().alive;
    const QRgb alive = qRgb(life::RedOf(c), life::GreenOf(c), life::BlueOf(c));
    // Columns mostly in the live cells' colour: the side axis, then the mark.
    std::vector<int> heavy;
    for (int x = 0; x < graph->width(); ++x) {
        int n = 0;
        for (int y = 0; y < shot.height(); ++y)
            n += (shot.pixel(static_cast<int>(x * s), y) & 0xFFFFFF) == (alive & 0xFFFFFF);
        if (n > shot.height() / 4) heavy.push_back(x);
    }
    ASSERT_EQ(heavy.size(), 2u);
    EXPECT_EQ(graph->generationAt(heavy[0]), 0);
    EXPECT_EQ(graph->generationAt(heavy[1]), 1);
    EXPECT_GT(heavy[0], 0) << "the side's scale lies left of its axis";
}

// Generation `generation` of the line from `start`, stepped there or taken through the cycle of `fate`.
life::BoardState Reached(life::BoardState start, int64_t generation, const std::optional<life::Fate>& fate = {}) {
    life::AdvanceTo(start, generation, fate);
    return start;
}

TEST_F(FateWindowTest, GoToShowsTheGenerationAsSteppingWouldAndBackWalksFromThere) {
    form->ButtonRandomClick();
    form->TrackBarTail->setValue(30);
    const life::BoardState start = Board;
    EXPECT_TRUE(form->ContextMenu->actions().contains(form->ActionGoTo));
    EXPECT_EQ(form->ActionGoTo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_J));
    // Before the search has ended, and again once the fate is known.
    for (const bool known : {false, true}) {
        SCOPED_TRACE(known ? "fate known" : "fate not yet known");
        if (known) {
            ASSERT_TRUE(FateFound());
        }
        prompts.numbersToGoTo.push_back(3000);
        QTest::keyClick(form.get(), Qt::Key_J, Qt::ControlModifier);
        ASSERT_TRUE(prompts.failures.empty());
        const life::BoardState there = Reached(start, 3000);
        EXPECT_EQ(Board.IterationCount, 3000);
        EXPECT_EQ(Board.CurrentGrid, there.CurrentGrid);
        EXPECT_EQ(form->EditIterations->text().trimmed(), QStringLiteral("3000"));
        EXPECT_TRUE(SurfaceShows(there.CurrentGrid));
        form->ActionBackExecute();
        EXPECT_EQ(Board.IterationCount, 2999);
        EXPECT_EQ(Board.CurrentGrid, Reached(start, 2999).CurrentGrid);
        // The leap is one undo step.
        form->ActionUndoExecute();
        EXPECT_EQ(Board.IterationCount, 0);
        EXPECT_EQ(Board.CurrentGrid, start.CurrentGrid);
    }
    EXPECT_EQ(prompts.shownGenerations, (std::vector<int64_t>{0, 0}));
}

TEST_F(FateWindowTest, GoToTheCountersLimitGoesThroughTheCycle) {
    form->ButtonRandomClick();
    const life::BoardState start = Board;
    ASSERT_TRUE(FateFound());
    const life::Fate fate = *form->Session->fate();
    form->ActionPopulationExecute();
    form->Population->show();
    prompts.numbersToGoTo.push_back(life::LastGeneration);
    form->ActionGoToExecute();
    EXPECT_EQ(Board.IterationCount, life::LastGeneration);
    EXPECT_EQ(Board.CurrentGrid, Reached(start, life::LastGeneration, fate).CurrentGrid);
    form->ActionBackExecute();
    EXPECT_EQ(Board.CurrentGrid, Reached(start, life::LastGeneration - 1, fate).CurrentGrid);
    // The Population window counts a bounded part of a segment this long, and so keeps up.
    for (int frame = 0; frame < 3; ++frame) form->Population->refresh();
    EXPECT_LE(static_cast<int64_t>(form->Population->record().Figures().size()), life::PopulationRecord::MostCounted);
    EXPECT_EQ(form->Population->FateLine->text(), form->EditIterations->toolTip());
}

TEST_F(FateWindowTest, GoToRefusesWhatTheLineCannotReachAndChangesNothing) {
    form->ButtonRandomClick();
    for (int i = 0; i < 10; ++i) form->ButtonStepClick();
    PressAt(form->PaintBox1, Qt::LeftButton, QPoint(2, 2));  // the line now begins at generation 10
    const life::BoardState before = Board;
    prompts.numbersToGoTo = {9, int64_t{life::LastGeneration} + 1, std::nullopt};
    for (int i = 0; i < 3; ++i) form->ActionGoToExecute();
    ASSERT_EQ(prompts.failures.size(), 2u);
    for (const auto& failure : prompts.failures) EXPECT_EQ(failure.title, "Go to generation");
    EXPECT_EQ(prompts.failures[0].reason, "Generation 9 is before the last change, at generation 10.");
    EXPECT_EQ(prompts.failures[1].reason, "Generation 2147483648 is past the counter's limit, 2147483647.");
    EXPECT_EQ(Board.IterationCount, 10);
    EXPECT_EQ(Board.CurrentGrid, before.CurrentGrid);
    EXPECT_FALSE(form->Session->history().CanRedo());
    // Back within the line is allowed: from 20 to the change at 10.
    for (int i = 0; i < 10; ++i) form->ButtonStepClick();
    prompts.numbersToGoTo.push_back(10);
    form->ActionGoToExecute();
    EXPECT_TRUE(prompts.failures.size() == 2u);
    EXPECT_EQ(Board.IterationCount, 10);
    EXPECT_EQ(Board.CurrentGrid, before.CurrentGrid);
}

}  // namespace
