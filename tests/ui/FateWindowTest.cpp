// SPDX-License-Identifier: GPL-3.0-or-later
// The board's fate in the window: the counter box's sentence while looking
// ahead and once found, the Population window's line and census, and Stop
// when settled.
#include <QRegularExpression>

#include "CensusTable.h"
#include "Fate.h"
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
        {"a blinker", {{10, 10}, {11, 10}, {12, 10}}, "Settled at generation 0 into period 2",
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
        QRegularExpression(QStringLiteral(R"(^Settles at generation (\d{1,3}(?:,\d{3})+) into period (\d+) \((\d+) cells\)$)"))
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
    RunWhile(300, [] { Board.StopRequested = true; });
    EXPECT_GT(Board.IterationCount, 2);
}

}  // namespace
