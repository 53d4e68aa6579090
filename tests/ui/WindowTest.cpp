// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractButton>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QSlider>
#include <tuple>

#include "BoardPictures.h"
#include "TestSupport.h"
#include "WindowFixture.h"

namespace {

using life::testing::PrintTo;

struct ControlRow {
    const char* name;
    const char* kind;
    const char* parent;
    QRect geometry;
    const char* caption;  // nullptr where the control has none
};

// Labels size themselves to their caption, so only their left and top are fixed.
const ControlRow ControlTable[] = {
    {"PaintBox1", "BoardSurface", "Form1", {16, 16, 500, 500}, nullptr},
    {"ButtonRun", "QPushButton", "Form1", {533, 24, 60, 25}, "Run"},
    {"ButtonStep", "QPushButton", "Form1", {533, 55, 60, 25}, "Step"},
    {"ButtonStop", "QPushButton", "Form1", {533, 86, 60, 25}, "Stop"},
    {"Label1", "QLabel", "Form1", {610, 40, -1, 13}, "Frames"},
    {"EditIterations", "QLineEdit", "Form1", {600, 56, 57, 21}, nullptr},
    {"Label4", "QLabel", "Form1", {533, 128, -1, 13}, "Short - Tail Length - Long"},
    {"TrackBarTail", "QSlider", "Form1", {532, 147, 130, 28}, nullptr},
    {"Label2", "QLabel", "Form1", {533, 200, -1, 13}, "Fast"},
    {"TrackBar1", "QSlider", "Form1", {557, 197, 79, 21}, nullptr},
    {"Label3", "QLabel", "Form1", {639, 200, -1, 13}, "Slow"},
    {"GroupBoxReset", "QGroupBox", "Form1", {531, 224, 131, 116}, " Reset "},
    {"ButtonRandom", "QPushButton", "GroupBoxReset", {32, 16, 75, 25}, "Random"},
    {"ButtonDead", "QPushButton", "GroupBoxReset", {32, 48, 75, 25}, "Dead"},
    {"ButtonRecall", "QPushButton", "GroupBoxReset", {32, 79, 75, 25}, "Recall"},
    {"PanelGider", "QFrame", "Form1", {533, 355, 60, 60}, nullptr},
    {"ImageGlider", "PictureLabel", "PanelGider", {5, 5, 50, 50}, nullptr},
    {"PanelRabbits", "QFrame", "Form1", {602, 355, 60, 60}, nullptr},
    {"ImageRabbit", "PictureLabel", "PanelRabbits", {5, 5, 50, 50}, nullptr},
    {"GroupBox1", "QGroupBox", "Form1", {533, 430, 129, 84}, " File "},
    {"ButtonOpen", "QPushButton", "GroupBox1", {30, 17, 75, 25}, "Open"},
    {"ButtonSave", "QPushButton", "GroupBox1", {30, 48, 75, 25}, "Save"},
    {"OpenDialog1", "QFileDialog", "Form1", {}, nullptr},
    {"SaveDialog1", "QFileDialog", "Form1", {}, nullptr},
};

QString CaptionOf(QWidget* w) {
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
    return {};
}

TEST_F(WindowTest, EveryControlHasItsKindParentGeometryAndCaption) {
    const auto children = form->findChildren<QWidget*>(QString(), Qt::FindChildrenRecursively);
    for (const ControlRow& row : ControlTable) {
        SCOPED_TRACE(row.name);
        auto* w = form->findChild<QWidget*>(QString::fromLatin1(row.name));
        ASSERT_NE(w, nullptr);
        EXPECT_STREQ(w->metaObject()->className(), row.kind);
        EXPECT_EQ(w->parentWidget()->objectName(), QString::fromLatin1(row.parent));
        if (row.geometry.isValid() || row.geometry.width() < 0) {
            EXPECT_EQ(w->x(), row.geometry.x());
            EXPECT_EQ(w->y(), row.geometry.y());
            EXPECT_EQ(w->height(), row.geometry.height());
            if (row.geometry.width() >= 0) {
                EXPECT_EQ(w->width(), row.geometry.width());
            } else {  // a label: whole caption, inside the window
                EXPECT_GE(w->width(), w->fontMetrics().horizontalAdvance(CaptionOf(w)));
                EXPECT_LE(w->mapTo(form.get(), QPoint(w->width(), 0)).x(), 670);
            }
        } else {
            EXPECT_FALSE(w->isVisible()) << "a dialog is shown only when used";
        }
        if (row.caption) {
            EXPECT_EQ(CaptionOf(w), QString::fromLatin1(row.caption));
        }
    }
}

TEST_F(WindowTest, WindowHasCaptionSizeColourAndFont) {
    EXPECT_EQ(form->windowTitle(),
              QStringLiteral(" Conway's Game of Life - Veltrane -  with memory, save and open - Version 19 - "
                             "14 September 2009"));
    EXPECT_EQ(form->size(), QSize(670, 531));
    EXPECT_EQ(form->geometry().topLeft(), QPoint(183, 77));  // the client area
    EXPECT_EQ(form->palette().color(QPalette::Window), QColor(255, 128, 64));
    EXPECT_EQ(form->font().pixelSize(), 11);
    EXPECT_FALSE(form->windowIcon().isNull());
    for (QFrame* panel : {form->PanelGider, form->PanelRabbits})
        EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(255, 128, 64));
}

TEST_F(WindowTest, TrackBarsHaveTheirRangesTicksAndStartPositions) {
    struct Bar {
        QSlider* bar;
        int position, tick;
    };
    for (Bar b : {Bar{form->TrackBarTail, 50, 10}, Bar{form->TrackBar1, 0, 25}}) {
        SCOPED_TRACE(b.bar->objectName().toStdString());
        EXPECT_EQ(b.bar->minimum(), 0);
        EXPECT_EQ(b.bar->maximum(), 100);
        EXPECT_EQ(b.bar->value(), b.position);
        EXPECT_EQ(b.bar->tickInterval(), b.tick);
        EXPECT_EQ(b.bar->orientation(), Qt::Horizontal);
    }
}

TEST_F(WindowTest, TabVisitsTheControlsInTheirOrder) {
    const char* order[] = {"ButtonRun",    "ButtonStep",     "ButtonStop",   "ButtonRandom", "ButtonDead",
                           "ButtonRecall", "EditIterations", "TrackBar1",    "ImageRabbit",  "ImageGlider",
                           "ButtonOpen",   "ButtonSave",     "TrackBarTail", "PaintBox1"};
    form->activateWindow();
    form->ButtonRun->setFocus();
    for (const char* name : order) {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(name));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("ButtonRun"));  // round again
}

TEST(WindowStartUp, CounterShowsSpaceZeroUntilFirstShownThenAFreshRandomBoard) {
    Board = life::BoardState{};
    TForm1 form;
    EXPECT_EQ(form.EditIterations->text(), QStringLiteral(" 0"));
    EXPECT_EQ(Board.CurrentGrid, life::CellGrid{});
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.EditIterations->text(), QStringLiteral("0"));
    const auto alive = life::testing::LiveCells(Board).size();
    EXPECT_GT(alive, 4500u);
    EXPECT_LT(alive, 5500u);
    EXPECT_EQ(Board.NextGrid, Board.CurrentGrid);
    EXPECT_EQ(Board.MemoryGrid, life::CellGrid{});

    // Showing again (a restore, or hide and show) keeps the board.
    const life::CellGrid shown = Board.CurrentGrid;
    form.hide();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(Board.CurrentGrid, shown);
}

TEST_F(WindowTest, ResetButtonsRedrawTheBoardAndZeroTheCounter) {
    EXPECT_TRUE(SurfaceShows(Board.CurrentGrid));
    Click(form->ButtonStep);
    EXPECT_EQ(form->EditIterations->text(), QStringLiteral("1"));

    Click(form->ButtonDead);
    EXPECT_EQ(Board.CurrentGrid, life::CellGrid{});
    EXPECT_EQ(form->EditIterations->text(), QStringLiteral("0"));
    EXPECT_TRUE(SurfaceShows(Board.CurrentGrid));

    Click(form->ButtonRandom);
    EXPECT_GT(life::testing::LiveCells(Board).size(), 4500u);
    EXPECT_TRUE(SurfaceShows(Board.CurrentGrid));

    Board.MemoryGrid[3][4] = 17;  // fading
    Board.MemoryGrid[5][6] = Board.AliveValue();
    Board.MemoryGrid[7][8] = -9;
    Click(form->ButtonStep);
    Click(form->ButtonRecall);
    EXPECT_EQ(Board.CurrentGrid, Board.MemoryGrid);
    EXPECT_EQ(Board.NextGrid, Board.MemoryGrid);
    EXPECT_EQ(form->EditIterations->text(), QStringLiteral("0"));
    EXPECT_TRUE(SurfaceShows(Board.MemoryGrid));
}

TEST_F(WindowTest, SurfaceFollowsTheBoardStepByStep) {
    for (int step = 1; step <= 5; ++step) {
        Click(form->ButtonStep);
        ASSERT_TRUE(SurfaceShows(Board.CurrentGrid)) << "after step " << step;
    }
    EXPECT_EQ(form->EditIterations->text(), QStringLiteral("5"));
    EXPECT_EQ(Board.NextGrid, Board.CurrentGrid);
}

TEST_F(WindowTest, PicturesSelectTheirPatternAndHighlightOnlyTheirPanel) {
    const QColor orange(255, 128, 64), pale(244, 227, 162);
    auto colours = [&] {
        return std::make_pair(form->PanelGider->palette().color(QPalette::Window),
                              form->PanelRabbits->palette().color(QPalette::Window));
    };
    EXPECT_EQ(Board.SelectedPattern, life::PatternNone);
    Click(form->ImageGlider);
    EXPECT_EQ(Board.SelectedPattern, life::PatternGlider);
    EXPECT_EQ(colours(), std::make_pair(pale, orange));
    Click(form->ImageRabbit);
    EXPECT_EQ(Board.SelectedPattern, life::PatternRabbits);
    EXPECT_EQ(colours(), std::make_pair(orange, pale));
    Click(form->ImageRabbit);
    EXPECT_EQ(colours(), std::make_pair(orange, pale));
}

TEST_F(WindowTest, PicturesLetThePanelColourShowAroundTheFigure) {
    const QImage panel = form->PanelGider->grab().toImage();
    EXPECT_EQ(panel.pixelColor(7, 7), QColor(255, 128, 64)) << "the picture's white corner is left out";
    Click(form->ImageGlider);
    EXPECT_EQ(form->PanelGider->grab().toImage().pixelColor(7, 7), QColor(244, 227, 162));
}

// Return and the keypad's Enter press the focused button or picture, as Space does.
class EnterKeyTest : public WindowTest,
                     public ::testing::WithParamInterface<std::tuple<const char*, Qt::KeyboardModifier>> {};

TEST_P(EnterKeyTest, PressesTheFocusedControl) {
    const auto [name, modifier] = GetParam();
    auto* control = form->findChild<QWidget*>(QString::fromLatin1(name));
    ASSERT_NE(control, nullptr);
    const QMetaMethod clicked = qobject_cast<QAbstractButton*>(control)
                                    ? QMetaMethod::fromSignal(&QAbstractButton::clicked)
                                    : QMetaMethod::fromSignal(&PictureLabel::clicked);
    QSignalSpy spy(control, clicked);
    if (control == form->ButtonRun) QTimer::singleShot(30, form.get(), [this] { Board.StopRequested = true; });
    if (control == form->ButtonOpen) prompts.filesToOpen.push_back(std::nullopt);
    if (control == form->ButtonSave) prompts.filesToSave.push_back(std::nullopt);
    form->activateWindow();
    control->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), control);
    QTest::keyClick(control, modifier == Qt::KeypadModifier ? Qt::Key_Enter : Qt::Key_Return, modifier);
    EXPECT_EQ(spy.count(), 1);
}

const char* const PressableControls[] = {"ButtonRun",    "ButtonStep", "ButtonStop", "ButtonRandom", "ButtonDead",
                                         "ButtonRecall", "ButtonOpen", "ButtonSave", "ImageGlider",  "ImageRabbit"};
INSTANTIATE_TEST_SUITE_P(WindowTest, EnterKeyTest,
                         ::testing::Combine(::testing::ValuesIn(PressableControls),
                                            ::testing::Values(Qt::NoModifier, Qt::KeypadModifier)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) == Qt::KeypadModifier ? "_KeypadEnter" : "_Return");
                         });

// What makes the window paint draws the whole board afresh; a control that
// repaints only itself (a new count, a panel's colour, a focus frame) leaves
// the board as it is.
struct PaintCause {
    const char* label;
    std::function<void(TForm1&)> cause;
    bool boardRepainted;
};

class WindowPaintTest : public WindowTest, public ::testing::WithParamInterface<PaintCause> {};

TEST_P(WindowPaintTest, RepaintsTheBoardOnlyWhenTheWindowItselfPaints) {
    // A mark drawn onto the surface behind the painters' back.
    QCoreApplication::processEvents();
    form->PaintBox1->canvas().SetPenColour(0x00FF00);
    form->PaintBox1->canvas().SetBrushColour(0x00FF00);
    form->PaintBox1->canvas().Rectangle(250, 250, 255, 255);
    GetParam().cause(*form);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(PixelOfCell(50, 50) != 0x00FF00, GetParam().boardRepainted);
    if (GetParam().boardRepainted) {
        EXPECT_TRUE(SurfaceShows(Board.CurrentGrid));
    }
}

const PaintCause PaintCauses[] = {
    {"TheCounterShowsANewCount", [](TForm1&) { ShowIterationCount(12345); }, false},
    {"APanelChangesColour", [](TForm1& f) { f.ImageRabbitClick(); }, false},
    {"AButtonTakesTheFocus", [](TForm1& f) { f.ButtonRecall->setFocus(); }, false},
    {"TheSpeedBarMoves", [](TForm1& f) { f.TrackBar1->setValue(60); }, false},
    {"TheTailControlsHide",
     [](TForm1& f) {
         f.Label4->setVisible(false);
         f.TrackBarTail->setVisible(false);
     },
     true},
    {"TheWindowIsAskedToPaint", [](TForm1& f) { f.update(); }, true},
    {"TheWindowIsResized", [](TForm1& f) { f.resize(671, 531); }, true},
};
INSTANTIATE_TEST_SUITE_P(WindowTest, WindowPaintTest, ::testing::ValuesIn(PaintCauses), life::testing::ByCaseName);

// Something that throws out of an event handler.
class Thrower : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) throw std::runtime_error("the handler failed");
        return QObject::event(e);
    }
};

TEST_F(WindowTest, AnExceptionFromAHandlerIsShownAndTheProgramGoesOn) {
    QString shown;
    // The message box has no seam of its own: it is waited for, and closed, as a user would.
    QElapsedTimer waited;
    waited.start();
    QTimer poll;
    poll.callOnTimeout([&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            shown = box->text();
            box->accept();
        } else if (waited.elapsed() > 10000) {
            ADD_FAILURE() << "no message box came up";
            if (modal) modal->close();
        } else {
            return;
        }
        poll.stop();
    });
    poll.start(5);
    Thrower thrower;
    QEvent event(QEvent::User);
    QApplication::sendEvent(&thrower, &event);
    EXPECT_EQ(shown, QStringLiteral("the handler failed"));
    Click(form->ButtonStep);
    EXPECT_EQ(form->EditIterations->text(), QStringLiteral("1"));
}

}  // namespace

namespace {

// Run at QT_SCALE_FACTOR 1 and 2: squares stay whole device-pixel blocks.
TEST_F(WindowTest, BoardIsDrawnAtDeviceResolution) {
    const qreal ratio = form->devicePixelRatioF();
    EXPECT_EQ(form->PaintBox1->scale(), qRound(ratio));
    EXPECT_EQ(form->PaintBox1->image().width(), 500 * qRound(ratio));
    Click(form->ButtonStep);
    EXPECT_TRUE(SurfaceShows(Board.CurrentGrid));
    // What the widget puts on screen is the image, pixel for pixel, not a scaled copy.
    const QImage shown = form->PaintBox1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.size(), form->PaintBox1->image().size());
    EXPECT_TRUE(shown == form->PaintBox1->image());
}

}  // namespace
