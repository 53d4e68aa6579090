// SPDX-License-Identifier: GPL-3.0-or-later
#include <set>

#include "WindowFixture.h"

namespace {

// Drawing by dragging with the left button held: every cell entered takes the
// state the first cell took on the press.
class DrawTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        Click(form->ButtonDead);
    }
    // Presses at the first point, moves through the others with the button
    // held, and releases at the last.
    void Drag(Qt::MouseButton button, const std::vector<QPoint>& path) {
        QWidget* surface = form->PaintBox1;
        auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
            QMouseEvent event(type, QPointF(at), QPointF(surface->mapToGlobal(at)), button, held, Qt::NoModifier);
            QApplication::sendEvent(surface, &event);
        };
        send(QEvent::MouseButtonPress, path.front(), button);
        for (size_t i = 1; i < path.size(); ++i) send(QEvent::MouseMove, path[i], button);
        send(QEvent::MouseButtonRelease, path.back(), Qt::NoButton);
    }
    static QPoint Cell(int x, int y) { return {x * 5 + 2, y * 5 + 2}; }
    std::set<std::pair<int, int>> Alive() const {
        std::set<std::pair<int, int>> cells;
        for (int x = 0; x < 100; ++x)
            for (int y = 0; y < 100; ++y)
                if (Board.CurrentGrid[x][y] == Board.AliveValue()) cells.insert({x, y});
        return cells;
    }
};

TEST_F(DrawTest, EveryCellEnteredTakesTheStateOfTheFirstCell) {
    struct Row {
        const char* what;
        std::vector<std::pair<int, int>> aliveBefore;
        std::vector<QPoint> path;
        std::vector<std::pair<int, int>> aliveAfter;
    };
    const Row rows[] = {
        {"a press alone flips one cell", {}, {Cell(10, 10)}, {{10, 10}}},
        {"a press alone on a live cell kills it", {{10, 10}}, {Cell(10, 10)}, {}},
        {"moving inside the first cell is still one flip", {}, {{50, 50}, {51, 51}, {54, 50}}, {{10, 10}}},
        {"dead cells along a row come alive",
         {},
         {Cell(10, 10), Cell(11, 10), Cell(12, 10)},
         {{10, 10}, {11, 10}, {12, 10}}},
        {"live cells stay alive when the first came alive",
         {{11, 10}},
         {Cell(10, 10), Cell(11, 10), Cell(12, 10)},
         {{10, 10}, {11, 10}, {12, 10}}},
        {"from a live cell every cell entered dies",
         {{10, 10}, {12, 10}, {30, 30}},
         {Cell(10, 10), Cell(11, 10), Cell(12, 10)},
         {{30, 30}}},
        {"a fast move fills the cells between",
         {},
         {Cell(10, 10), Cell(14, 10), Cell(14, 12)},
         {{10, 10}, {11, 10}, {12, 10}, {13, 10}, {14, 10}, {14, 11}, {14, 12}}},
        {"coming back over the first cell keeps it",
         {},
         {Cell(10, 10), Cell(11, 10), Cell(10, 10)},
         {{10, 10}, {11, 10}}},
        {"leaving the board draws to its edge and nothing beyond",
         {},
         {Cell(97, 5), QPoint(510, 27), QPoint(520, 27)},
         {{97, 5}, {98, 5}, {99, 5}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Click(form->ButtonDead);
        for (auto [x, y] : row.aliveBefore) Board.CurrentGrid[x][y] = Board.AliveValue();
        form->FormPaint();
        Drag(Qt::LeftButton, row.path);
        const std::set<std::pair<int, int>> expected(row.aliveAfter.begin(), row.aliveAfter.end());
        EXPECT_EQ(Alive(), expected);
        EXPECT_TRUE(SurfaceShows(Board.CurrentGrid));
    }
}

TEST_F(DrawTest, MovingWithoutTheLeftButtonOrWithAnotherButtonDrawsNothing) {
    Click(form->ImageGlider);
    Drag(Qt::RightButton, {Cell(50, 50), Cell(51, 50), Cell(52, 50)});
    const std::set<std::pair<int, int>> glider = {{50, 49}, {50, 50}, {50, 51}, {51, 49}, {52, 50}};
    EXPECT_EQ(Alive(), glider);

    QWidget* surface = form->PaintBox1;
    QMouseEvent move(QEvent::MouseMove, QPointF(Cell(20, 20)), QPointF(surface->mapToGlobal(Cell(20, 20))),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &move);
    EXPECT_EQ(Alive(), glider);
}

}  // namespace

namespace {

// However many cells one drag draws, Ctrl+Z takes the whole drag back, and
// only it; the drag before stays.
TEST_F(DrawTest, OneDragIsOneUndoStep) {
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    Drag(Qt::LeftButton, {Cell(5, 5), Cell(6, 5)});
    const auto first = Alive();
    Drag(Qt::LeftButton, {Cell(20, 20), Cell(21, 20), Cell(22, 21), Cell(30, 30)});
    ASSERT_GT(Alive().size(), first.size() + 3);
    const auto second = Alive();
    QTest::keySequence(form->ButtonRun, QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(Alive(), first);
    QTest::keySequence(form->ButtonRun, QKeySequence(Qt::CTRL | Qt::Key_Y));
    EXPECT_EQ(Alive(), second);
    QTest::keySequence(form->ButtonRun, QKeySequence(Qt::CTRL | Qt::Key_Z));
    QTest::keySequence(form->ButtonRun, QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_TRUE(Alive().empty());
}

}  // namespace
