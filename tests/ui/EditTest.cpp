// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoardPictures.h"
#include "Generation.h"
#include "TestSupport.h"
#include "WindowFixture.h"

namespace {

using life::testing::PrintTo;

using life::testing::Draw;
using life::testing::LiveCells;
using Cells = std::vector<std::pair<int, int>>;

class EditTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        Click(form->ButtonDead);
    }
    void ClickCell(int x, int y, Qt::MouseButton button) {
        PressAt(form->PaintBox1, button, QPoint(x * 5 + 2, y * 5 + 2));
    }
    // A mark drawn straight onto the surface: it survives until a full repaint.
    void Mark() {
        form->PaintBox1->canvas().SetPenColour(0x00FF00);
        form->PaintBox1->canvas().SetBrushColour(0x00FF00);
        form->PaintBox1->canvas().Rectangle(250, 250, 255, 255);
    }
    bool Marked() const { return PixelOfCell(50, 50) == 0x00FF00; }
};

TEST_F(EditTest, LeftClickFlipsTheCellUnderTheMouseEverywhere) {
    struct Case {
        QPoint pixel;
        int x, y;
    };
    const Case cases[] = {{{0, 0}, 0, 0},       {{4, 4}, 0, 0},       {{5, 5}, 1, 1},      {{499, 499}, 99, 99},
                          {{499, 0}, 99, 0},    {{0, 499}, 0, 99},    {{250, 0}, 50, 0},   {{0, 250}, 0, 50},
                          {{499, 250}, 99, 50}, {{250, 499}, 50, 99}, {{254, 251}, 50, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pixel (" << c.pixel.x() << ", " << c.pixel.y() << ")");
        Mark();  // a click repaints the whole board, so the mark goes
        PressAt(form->PaintBox1, Qt::LeftButton, c.pixel);
        EXPECT_EQ(LiveCells(Board), (Cells{{c.x, c.y}}));
        EXPECT_EQ(PixelOfCell(c.x, c.y), life::White);
        EXPECT_TRUE(SurfaceShows(Board.CurrentGrid));
        EXPECT_EQ(Board.NextGrid[c.x][c.y], 0) << "only CurrentGrid changes";
        Mark();
        PressAt(form->PaintBox1, Qt::LeftButton, c.pixel);
        EXPECT_TRUE(LiveCells(Board).empty());
        EXPECT_TRUE(SurfaceShows(Board.CurrentGrid));
    }
}

// Positions arrive in logical pixels and can be fractional (a screen of
// scale 2 sends x.5 for a square's last device pixel): the cell is the one
// that holds the position.
struct FractionalPress {
    const char* label;
    QPointF position;
    int x, y;  // -1: no cell
};

class FractionalPressTest : public EditTest, public ::testing::WithParamInterface<FractionalPress> {};

TEST_P(FractionalPressTest, FlipsTheCellThatHoldsThePosition) {
    const FractionalPress& c = GetParam();
    const QPointF global = form->PaintBox1->mapToGlobal(c.position);
    QMouseEvent press(QEvent::MouseButtonPress, c.position, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form->PaintBox1, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, c.position, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(form->PaintBox1, &release);
    const Cells expected = c.x < 0 ? Cells{} : Cells{{c.x, c.y}};
    EXPECT_EQ(LiveCells(Board), expected);
}

const FractionalPress FractionalPresses[] = {
    {"HalfAPixelBeforeTheFirstSquaresEnd", {4.5, 4.5}, 0, 0},
    {"JustBeforeTheFirstSquaresEnd", {4.99, 0.2}, 0, 0},
    {"InsideTheFifthSquare", {20.5, 24.5}, 4, 4},
    {"TheBoardsLastDevicePixel", {499.5, 499.5}, 99, 99},
    {"TheLastPixelOfTheTopRow", {499.5, 0.5}, 99, 0},
    {"HalfAPixelLeftOfTheBoard", {-0.5, 10.0}, -1, -1},
    {"HalfAPixelAboveTheBoard", {10.0, -0.4}, -1, -1},
};
INSTANTIATE_TEST_SUITE_P(EditTest, FractionalPressTest, ::testing::ValuesIn(FractionalPresses),
                         life::testing::ByCaseName);

TEST_F(EditTest, PositionsOutsideTheSurfaceChangeNothing) {
    Click(form->ImageGlider);
    for (QPoint p : {QPoint(-1, 10), QPoint(10, -1), QPoint(500, 10), QPoint(10, 500), QPoint(-100000, 99999)})
        for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton}) form->PaintBox1MouseDown(b, {}, p.x(), p.y());
    EXPECT_EQ(Board.CurrentGrid, life::CellGrid{});
}

TEST_F(EditTest, KillingALiveCellShowsBlackThenTheTopOfItsTail) {
    Draw(Board, 40, 40, {"O"});
    Click(form->ButtonStep);  // NextGrid and CurrentGrid together again: the lone cell is fading
    Click(form->ButtonDead);
    ClickCell(40, 40, Qt::LeftButton);
    EXPECT_EQ(Board.CurrentGrid[40][40], Board.AliveValue());
    EXPECT_EQ(PixelOfCell(40, 40), life::White);
    ASSERT_EQ(Board.NextGrid[40][40], 0);
    Draw(Board, 20, 20, {"O"});  // alive in both grids
    ClickCell(20, 20, Qt::LeftButton);
    EXPECT_EQ(Board.CurrentGrid[20][20], 0);
    EXPECT_EQ(PixelOfCell(20, 20), life::Black);
    Click(form->ButtonStep);
    EXPECT_EQ(Board.CurrentGrid[20][20], Board.TailLength);
    EXPECT_EQ(PixelOfCell(20, 20), life::White) << "the top of the tail";
    Click(form->ButtonStep);
    EXPECT_EQ(Board.CurrentGrid[20][20], Board.TailLength - 1);
    ASSERT_NE(life::FadeColour(49, 50), life::White);
    EXPECT_EQ(PixelOfCell(20, 20), life::FadeColour(49, 50)) << "and on down the tail";
}

TEST_F(EditTest, LeftClickOnAFadingCellMakesItAlive) {
    Board.CurrentGrid[30][30] = Board.NextGrid[30][30] = 17;
    ClickCell(30, 30, Qt::LeftButton);
    EXPECT_EQ(Board.CurrentGrid[30][30], Board.AliveValue());
    EXPECT_EQ(Board.NextGrid[30][30], 17);
}

struct Stamp {
    const char* label;
    PictureLabel* TForm1::*picture;
    Qt::MouseButton button;
    int left, top;  // where the picture's top-left lands for a click on cell (50, 50)
    std::vector<std::string> rows;
};

class StampTest : public EditTest, public ::testing::WithParamInterface<Stamp> {};

TEST_P(StampTest, PutsThePatternAroundTheClickedCell) {
    const Stamp& c = GetParam();
    Click(form.get()->*c.picture);
    ClickCell(50, 50, c.button);
    life::BoardState expected;
    Draw(expected, c.left, c.top, c.rows);
    EXPECT_EQ(LiveCells(Board), LiveCells(expected));
    EXPECT_TRUE(SurfaceShows(Board.CurrentGrid));
}

const Stamp Stamps[] = {
    {"GliderWithTheRightButton",
     &TForm1::ImageGlider,
     Qt::RightButton,
     50,
     49,
     {"OO.",  //
      "O.O",  //
      "O.."}},
    {"RabbitsWithTheMiddleButton",
     &TForm1::ImageRabbit,
     Qt::MiddleButton,
     47,
     49,
     {"O...OOO",  //
      "OOO..O.",  //
      ".O....."}},
};
INSTANTIATE_TEST_SUITE_P(EditTest, StampTest, ::testing::ValuesIn(Stamps), life::testing::ByCaseName);

TEST_F(EditTest, StampsOnlyWithinTenCellsOfEveryEdgeAndOtherwiseDoesNotRepaint) {
    Click(form->ImageGlider);
    struct Case {
        int x, y;
        bool stamps;
    };
    const Case cases[] = {{10, 50, true}, {90, 50, true},  {50, 10, true},  {50, 90, true}, {10, 10, true},
                          {90, 90, true}, {9, 50, false},  {91, 50, false}, {50, 9, false}, {50, 91, false},
                          {0, 0, false},  {99, 99, false}, {9, 90, false},  {91, 10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cell (" << c.x << ", " << c.y << ")");
        Click(form->ButtonDead);
        Mark();
        ClickCell(c.x, c.y, Qt::RightButton);
        EXPECT_EQ(LiveCells(Board).size(), c.stamps ? 5u : 0u);
        EXPECT_EQ(Marked(), !c.stamps) << "a refused stamp does not repaint";
    }
}

TEST_F(EditTest, StampingNeverKillsAndLeavesOtherCellsAlone) {
    Board.CurrentGrid[50][50] = Board.NextGrid[50][50] = Board.AliveValue();
    Board.CurrentGrid[51][50] = Board.NextGrid[51][50] = 33;  // a · cell of the glider
    Board.CurrentGrid[51][51] = Board.NextGrid[51][51] = Board.AliveValue();
    Click(form->ImageGlider);
    ClickCell(50, 50, Qt::RightButton);
    EXPECT_EQ(Board.CurrentGrid[50][50], Board.AliveValue());
    EXPECT_EQ(Board.CurrentGrid[51][50], 33);
    EXPECT_EQ(Board.CurrentGrid[51][51], Board.AliveValue());
    EXPECT_EQ(LiveCells(Board).size(), 6u);
}

TEST_F(EditTest, RightClickWithNoPatternRepaintsAndChangesNothing) {
    Draw(Board, 50, 50, {"OO"});
    const life::CellGrid before = Board.CurrentGrid;
    Mark();
    ClickCell(50, 50, Qt::RightButton);
    EXPECT_EQ(Board.CurrentGrid, before);
    EXPECT_FALSE(Marked());
    EXPECT_TRUE(SurfaceShows(before));
}

TEST_F(EditTest, EditsDuringARunTakeEffectInTheNextGeneration) {
    Click(form->ImageGlider);
    life::BoardState atStamp;
    RunWhile(30, [&] {
        ClickCell(50, 50, Qt::RightButton);
        atStamp = Board;
        AfterGenerations(1, [&] { Click(form->ButtonStop); });
    });
    ASSERT_EQ(LiveCells(atStamp).size(), 5u);
    ASSERT_GT(Board.IterationCount, atStamp.IterationCount);
    // At full speed the glider may well have flown once round the torus (400
    // generations), so the board is checked against the stamped one stepped on.
    while (atStamp.IterationCount != Board.IterationCount) life::AdvanceGeneration(atStamp);
    EXPECT_EQ(Board.CurrentGrid, atStamp.CurrentGrid);
    EXPECT_EQ(LiveCells(Board).size(), 5u) << "the glider flies on";
}

TEST_F(EditTest, TailLengthChangeRebasesEveryGridAndLeavesTheScreenStale) {
    Draw(Board, 10, 10, {"OO", "OO"});  // a block: stays alive
    Draw(Board, 60, 60, {"O"});         // dies and fades
    Click(form->ButtonStep);
    Click(form->ButtonStep);
    ASSERT_EQ(Board.CurrentGrid[60][60], 49);
    const QImage before = form->PaintBox1->image().copy();  // the painters draw into the shared pixels
    Board.StopRequested = false;

    form->TrackBarTail->setValue(20);
    EXPECT_TRUE(Board.StopRequested);
    EXPECT_EQ(Board.TailLength, 20);
    EXPECT_EQ(Board.PreviousTailLength, 20);
    EXPECT_EQ(Board.CurrentGrid[10][10], 21);
    EXPECT_EQ(Board.CurrentGrid[60][60], 0);
    EXPECT_EQ(Board.NextGrid, Board.CurrentGrid);
    EXPECT_EQ(Board.MemoryGrid, Board.CurrentGrid);
    EXPECT_EQ(Board.IterationCount, 2);
    EXPECT_EQ(form->PaintBox1->image(), before) << "the fading cell still shows its old colour";

    form->TrackBarTail->setValue(50);
    EXPECT_EQ(Board.CurrentGrid[10][10], 51);
    EXPECT_EQ(LiveCells(Board), (Cells{{10, 10}, {10, 11}, {11, 10}, {11, 11}}));
    EXPECT_EQ(Board.MemoryGrid, Board.CurrentGrid);
    EXPECT_EQ(PixelOfCell(60, 60), life::FadeColour(49, 50));

    form->PaintBox1->grab();  // a paint the window system asks for draws the board afresh
    EXPECT_EQ(PixelOfCell(60, 60), life::Black);
    EXPECT_TRUE(SurfaceShows(Board.CurrentGrid));
}

TEST_F(EditTest, StaleColoursStayThroughAStepAndGoWhenRunHidesTheTailControls) {
    Draw(Board, 10, 10, {"OO", "OO"});  // a block: stays alive
    Draw(Board, 60, 60, {"O"});         // dies and fades
    Click(form->ButtonStep);
    Click(form->ButtonStep);
    form->TrackBarTail->setValue(20);
    ASSERT_EQ(PixelOfCell(60, 60), life::FadeColour(49, 50)) << "stale after the tail change";
    Click(form->ButtonStep);
    QCoreApplication::processEvents();
    EXPECT_EQ(PixelOfCell(60, 60), life::FadeColour(49, 50)) << "a step draws only what changes";
    RunWhile(30, [&] { Click(form->ButtonStop); });
    EXPECT_EQ(PixelOfCell(60, 60), life::Black);
    EXPECT_TRUE(SurfaceShows(Board.CurrentGrid)) << "hiding the tail controls painted the window";
}

}  // namespace
