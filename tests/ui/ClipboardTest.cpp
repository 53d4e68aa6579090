// SPDX-License-Identifier: GPL-3.0-or-later
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <algorithm>
#include <string>
#include <vector>

#include "BoardPictures.h"
#include "Clipboard.h"
#include "MemoryFile.h"
#include "TestSupport.h"
#include "WindowFixture.h"

namespace {

using life::testing::PrintTo;

using life::testing::Draw;
using life::testing::LiveCells;

// Answers no file dialog and records every failure it is told of.
const QKeySequence CtrlV(Qt::CTRL | Qt::Key_V), ShiftInsert(Qt::SHIFT | Qt::Key_Insert);
const QKeySequence CtrlC(Qt::CTRL | Qt::Key_C), CtrlInsert(Qt::CTRL | Qt::Key_Insert);

// picture drawn at [left][top] at the alive value in force, every other cell dead.
life::CellGrid Drawn(const std::vector<std::string>& picture, int left, int top) {
    life::BoardState board;
    board.TailLength = Board.TailLength;
    Draw(board, left, top, picture);
    return board.CurrentGrid;
}

const char* const GliderRle = "#N Glider\r\nx = 3, y = 3, rule = B3/S23\r\nbo$2bo$3o!\r\n";

class ClipboardTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        clipboard()->clear();
    }
    void TearDown() override {
        clipboard()->clear();
        WindowTest::TearDown();
    }

    static QClipboard* clipboard() { return QGuiApplication::clipboard(); }

    // Types the keys into whatever has the focus, as the keyboard does.
    void Press(const QKeySequence& keys) {
        QWidget* target = QApplication::focusWidget();
        QTest::keySequence(target ? target : form.get(), keys);
    }
};

// --- Paste reads what Open reads -------------------------------------------------

const life::CellGrid FadingMemory = [] {
    life::CellGrid grid{};
    grid[3][4] = 51;
    grid[3][5] = 7;  // a fading cell stays as it is, as Open keeps it
    grid[99][99] = 51;
    return grid;
}();

struct PastedCase {
    const char* name;
    std::string text;
    life::CellGrid (*expected)();
};

life::CellGrid CentredGlider() { return Drawn({".O.", "..O", "OOO"}, 48, 48); }

const PastedCase PastedCases[] = {
    {"RleWithCrLf", GliderRle, CentredGlider},
    {"Plaintext", "!Name: Glider\n.O.\n..O\nOOO\n", CentredGlider},
    {"MemoryFile", life::FormatMemoryValues(FadingMemory), [] { return FadingMemory; }},
};

class PastedText : public ClipboardTest, public ::testing::WithParamInterface<PastedCase> {};

TEST_P(PastedText, BecomesTheMemoryAndIsRecalled) {
    Click(form->ButtonStep);
    ASSERT_EQ(form->EditIterations->text(), QStringLiteral("1"));
    clipboard()->setText(QString::fromStdString(GetParam().text));
    Press(CtrlV);
    const life::CellGrid expected = GetParam().expected();
    EXPECT_EQ(Board.MemoryGrid, expected);
    EXPECT_EQ(Board.CurrentGrid, expected);
    EXPECT_EQ(Board.NextGrid, expected);
    EXPECT_EQ(form->EditIterations->text(), QStringLiteral("0"));
    EXPECT_TRUE(SurfaceShows(expected));
    EXPECT_TRUE(prompts.failures.empty());
}

INSTANTIATE_TEST_SUITE_P(Formats, PastedText, ::testing::ValuesIn(PastedCases), life::testing::ByCaseName);

// --- Refusals ----------------------------------------------------------------------

struct RefusedCase {
    const char* name;
    void (*fill)(QClipboard*);
    const char* reasonPart;
};

const RefusedCase RefusedCases[] = {
    {"Nothing", [](QClipboard*) {}, "the clipboard holds no text"},
    {"OnlyAPicture",
     [](QClipboard* c) {
         QImage picture(4, 4, QImage::Format_RGB32);
         picture.fill(Qt::white);
         c->setImage(picture);
     },
     "the clipboard holds no text"},
    {"OnlyDataOfAnotherKind",
     [](QClipboard* c) {
         auto* data = new QMimeData;
         data->setData(QStringLiteral("application/octet-stream"), QByteArray("x = 1, y = 1\no!"));
         c->setMimeData(data);
     },
     "the clipboard holds no text"},
    {"Prose", [](QClipboard* c) { c->setText(QStringLiteral("Hello, world")); }, "\"Hello,\""},
    {"TooFewMemoryValues", [](QClipboard* c) { c->setText(QStringLiteral("0 0 0")); }, "it ends after 3"},
    {"AnotherKindOfRule", [](QClipboard* c) { c->setText(QStringLiteral("x = 3, y = 1, rule = 23/3/3\n3o!")); },
     "Generations"},
    {"WiderThanTheBoard", [](QClipboard* c) { c->setText(QStringLiteral("x = 101, y = 1\n101o!")); },
     "larger than the 100 × 100 board"},
    {"BrokenPlaintext", [](QClipboard* c) { c->setText(QStringLiteral(".O.\n.X.\n")); }, "line 2: \"X\""},
    {"LettersOutsideAscii", [](QClipboard* c) { c->setText(QStringLiteral("x = 2, y = 1\n\u00f6o!")); },
     "line 2: unexpected \"\\xc3\""},
    {"LargerThanAnyPattern",
     [](QClipboard* c) { c->setText(QStringLiteral("x = 1, y = 1\no!") + QString(1 << 20, QLatin1Char(' '))); },
     "larger than 1048576 bytes"},
    {"MissingTheEnd", [](QClipboard* c) { c->setText(QStringLiteral("x = 3, y = 1\n3o")); },
     "without the closing \"!\""},
};

class RefusedPaste : public ClipboardTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedPaste, ChangesNothingAndSaysWhy) {
    Board.MemoryGrid[4][4] = 9;
    Click(form->ButtonStep);
    const life::BoardState before = Board;
    const QImage surface = form->PaintBox1->image();
    GetParam().fill(clipboard());
    Press(CtrlV);
    ASSERT_EQ(prompts.failures.size(), 1u);
    EXPECT_EQ(prompts.failures[0].title, "Paste");
    const std::string& reason = prompts.failures[0].reason;
    EXPECT_EQ(reason.rfind("cannot paste", 0), 0u) << reason;
    EXPECT_NE(reason.find(GetParam().reasonPart), std::string::npos) << reason;
    EXPECT_EQ(Board.MemoryGrid, before.MemoryGrid);
    EXPECT_EQ(Board.CurrentGrid, before.CurrentGrid);
    EXPECT_EQ(Board.IterationCount, before.IterationCount);
    EXPECT_EQ(form->EditIterations->text(), QStringLiteral("1"));
    EXPECT_EQ(form->PaintBox1->image(), surface);
}

INSTANTIATE_TEST_SUITE_P(Clipboards, RefusedPaste, ::testing::ValuesIn(RefusedCases), life::testing::ByCaseName);

// --- Asking without fetching ----------------------------------------------------

// Counts the fetches of its data: each is a copy of the whole clipboard, and
// from another program a transfer of it.
class FetchCountingData : public QMimeData {
public:
    mutable int fetches = 0;

protected:
    QVariant retrieveData(const QString& type, QMetaType meta) const override {
        ++fetches;
        return QMimeData::retrieveData(type, meta);
    }
};

// What the context menu asks each time it opens.
TEST_F(ClipboardTest, AskingWhetherItHoldsTextFetchesNothing) {
    const struct {
        const char* name;
        void (*fill)(QMimeData&);
        bool hasText;
    } cases[] = {
        {"a large text", [](QMimeData& d) { d.setText(QString(8 << 20, QLatin1Char('o'))); }, true},
        {"a picture", [](QMimeData& d) { d.setImageData(QImage(4, 4, QImage::Format_RGB32)); }, false},
        {"data of another kind",
         [](QMimeData& d) { d.setData(QStringLiteral("application/octet-stream"), QByteArray("o!")); }, false},
        {"nothing", [](QMimeData&) {}, false},
    };
    for (const auto& c : cases) {
        auto* data = new FetchCountingData;
        c.fill(*data);
        clipboard()->setMimeData(data);
        EXPECT_EQ(ClipboardHasText(), c.hasText) << c.name;
        EXPECT_EQ(data->fetches, 0) << c.name << ": the clipboard's data was fetched";
    }
}

// --- Keys wherever the focus is ---------------------------------------------------

struct KeyCase {
    const char* name;
    QKeySequence keys;
    bool paste;  // otherwise copy
    QWidget* (*focus)(TForm1&);
};

const KeyCase KeyCases[] = {
    {"CtrlVOnRun", CtrlV, true, [](TForm1& f) -> QWidget* { return f.ButtonRun; }},
    {"ShiftInsertOnRun", ShiftInsert, true, [](TForm1& f) -> QWidget* { return f.ButtonRun; }},
    {"CtrlVOnTheSpeedBar", CtrlV, true, [](TForm1& f) -> QWidget* { return f.TrackBar1; }},
    {"ShiftInsertOnTheTailBar", ShiftInsert, true, [](TForm1& f) -> QWidget* { return f.TrackBarTail; }},
    {"CtrlVOnTheGliderPicture", CtrlV, true, [](TForm1& f) -> QWidget* { return f.ImageGlider; }},
    {"ShiftInsertOnRecall", ShiftInsert, true, [](TForm1& f) -> QWidget* { return f.ButtonRecall; }},
    {"CtrlVOnSave", CtrlV, true, [](TForm1& f) -> QWidget* { return f.ButtonSave; }},
    {"CtrlCOnStep", CtrlC, false, [](TForm1& f) -> QWidget* { return f.ButtonStep; }},
    {"CtrlInsertOnStep", CtrlInsert, false, [](TForm1& f) -> QWidget* { return f.ButtonStep; }},
    {"CtrlCOnTheSpeedBar", CtrlC, false, [](TForm1& f) -> QWidget* { return f.TrackBar1; }},
    {"CtrlInsertOnTheRabbitsPicture", CtrlInsert, false, [](TForm1& f) -> QWidget* { return f.ImageRabbit; }},
    {"CtrlCOnOpen", CtrlC, false, [](TForm1& f) -> QWidget* { return f.ButtonOpen; }},
    {"CtrlInsertOnDead", CtrlInsert, false, [](TForm1& f) -> QWidget* { return f.ButtonDead; }},
};

class ClipboardKey : public ClipboardTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ClipboardKey, ActsWhateverControlHasTheFocus) {
    Click(form->ButtonDead);
    Draw(Board, 70, 20, {"OOO"});
    clipboard()->setText(QString::fromLatin1(GliderRle));
    QWidget* focus = GetParam().focus(*form);
    focus->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(focus->hasFocus());
    Press(GetParam().keys);
    if (GetParam().paste) {
        EXPECT_EQ(Board.CurrentGrid, CentredGlider());
    } else {
        EXPECT_EQ(clipboard()->text(), QStringLiteral("x = 3, y = 1, rule = B3/S23:T100,100\n3o!\n"));
        EXPECT_EQ(LiveCells(Board), (std::vector<std::pair<int, int>>{{70, 20}, {71, 20}, {72, 20}}));
    }
    EXPECT_TRUE(prompts.failures.empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, ClipboardKey, ::testing::ValuesIn(KeyCases), life::testing::ByCaseName);

// The counter box is a text box like any other: with the focus it pastes
// into its text and copies from it, and the board stays as it is.
TEST_F(ClipboardTest, TheCounterBoxKeepsTheKeysForItsOwnText) {
    const std::pair<QKeySequence, QKeySequence> keyPairs[] = {{CtrlV, CtrlC}, {ShiftInsert, CtrlInsert}};
    for (const auto& [paste, copy] : keyPairs) {
        SCOPED_TRACE(paste.toString().toStdString());
        Click(form->ButtonStep);
        const life::BoardState before = Board;
        form->EditIterations->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(form->EditIterations->hasFocus());
        form->EditIterations->end(false);
        clipboard()->setText(QStringLiteral("OOO"));  // a blinker, were it pasted on the board
        Press(paste);
        EXPECT_TRUE(form->EditIterations->text().endsWith(QStringLiteral("OOO")))
            << form->EditIterations->text().toStdString();
        form->EditIterations->setSelection(0, 2);
        const QString selected = form->EditIterations->selectedText();
        Press(copy);
        EXPECT_EQ(clipboard()->text(), selected);
        EXPECT_EQ(Board.MemoryGrid, before.MemoryGrid);
        EXPECT_EQ(Board.CurrentGrid, before.CurrentGrid);
        EXPECT_EQ(Board.IterationCount, before.IterationCount);
        EXPECT_TRUE(prompts.failures.empty());
    }
}

// --- Copy --------------------------------------------------------------------------

TEST_F(ClipboardTest, CopyTakesTheLiveCellsOnScreenNotTheMemoryNorTheTails) {
    Click(form->ButtonDead);
    Press(CtrlC);
    EXPECT_EQ(clipboard()->text(), QStringLiteral("x = 0, y = 0, rule = B3/S23:T100,100\n!\n"));

    Draw(Board, 98, 97, {".O.", "..O", "OOO"});  // across the right and the bottom edge
    Board.MemoryGrid = Drawn({"OO", "OO"}, 10, 10);
    for (int step = 0; step < 8; ++step) Click(form->ButtonStep);
    ASSERT_EQ(form->EditIterations->text(), QStringLiteral("8"));
    Press(CtrlC);
    EXPECT_EQ(clipboard()->text(), QStringLiteral("x = 3, y = 3, rule = B3/S23:T100,100\nbo$2bo$3o!\n"));
}

TEST_F(ClipboardTest, CopyThenPasteGivesTheSameLiveCellsCentred) {
    Click(form->ButtonRandom);
    for (int step = 0; step < 5; ++step) Click(form->ButtonStep);
    std::vector<bool> column(100), row(100);
    for (const auto& [x, y] : LiveCells(Board)) column[x] = row[y] = true;
    ASSERT_EQ(std::count(column.begin(), column.end(), true), 100) << "the whole width is the box";
    ASSERT_EQ(std::count(row.begin(), row.end(), true), 100);
    const auto randomCells = LiveCells(Board);
    Press(CtrlC);
    Click(form->ButtonDead);
    Press(CtrlV);
    EXPECT_EQ(LiveCells(Board), randomCells);

    Click(form->ButtonDead);
    Draw(Board, 3, 80, {"OO..O", "O...O"});
    Press(CtrlInsert);
    Click(form->ButtonRandom);
    Press(ShiftInsert);
    const life::CellGrid expected = Drawn({"OO..O", "O...O"}, 47, 49);
    EXPECT_EQ(Board.CurrentGrid, expected);
    EXPECT_TRUE(SurfaceShows(expected));
    EXPECT_TRUE(prompts.failures.empty());
}

// --- During a run ----------------------------------------------------------------

TEST_F(ClipboardTest, PasteDuringARunGoesOnFromThePastedBoard) {
    clipboard()->setText(QStringLiteral("x = 2, y = 2\n2o$2o!\n"));  // a block stays as it is
    int32_t countAtPaste = -1, countAfter = -1;
    RunForGenerations(1, [&] {
        countAtPaste = Board.IterationCount;
        Press(CtrlV);
        EXPECT_EQ(Board.IterationCount, 0);
        AfterGenerations(1, [&] {
            countAfter = Board.IterationCount;
            Click(form->ButtonStop);
        });
    });
    EXPECT_GT(countAtPaste, 0);
    EXPECT_GT(countAfter, 0) << "the run went on after the paste";
    const life::CellGrid block = Drawn({"OO", "OO"}, 49, 49);
    EXPECT_EQ(Board.MemoryGrid, block);
    EXPECT_EQ(Board.CurrentGrid, block);
    EXPECT_TRUE(prompts.failures.empty());
}

}  // namespace
