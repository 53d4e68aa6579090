// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <algorithm>

#include "WindowFixture.h"

namespace {

QString Spoken(QWidget* widget) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
    if (!a) return QStringLiteral("<no interface>");
    QString text = a->text(QAccessible::Name);
    if (QAccessibleValueInterface* value = a->valueInterface())
        text += QStringLiteral(", ") + value->currentValue().toString();
    return text;
}

TEST_F(WindowTest, EveryControlHasAnAccessibleNameAndTheReaderSaysWhatItIs) {
    struct Row {
        QWidget* control;
        const char* spoken;
    };
    const Row rows[] = {
        {form->ButtonRun, "Run"},
        {form->ButtonStep, "Step"},
        {form->ButtonStop, "Stop"},
        {form->EditIterations, "Generation counter"},
        {form->TrackBarTail, "Tail length, 50"},
        {form->TrackBar1, "Step delay, 0"},
        {form->PaintBox1, "Board"},
        {form->ButtonRandom, "Random"},
        {form->ButtonDead, "Dead"},
        {form->ButtonRecall, "Recall"},
        {form->ImageGlider, "Glider"},
        {form->ImageRabbit, "Rabbits"},
        {form->ButtonOpen, "Open"},
        {form->ButtonSave, "Save"},
        {form->GroupBoxReset, "Reset"},
        {form->GroupBox1, "File"},
        {form->Label4, "Short - Tail Length - Long"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.control->objectName().toStdString());
        EXPECT_EQ(Spoken(row.control), QString::fromLatin1(row.spoken));
        if (!qobject_cast<QLabel*>(row.control) || qobject_cast<PictureLabel*>(row.control)) {
            EXPECT_FALSE(QAccessible::queryAccessibleInterface(row.control)->text(QAccessible::Description).isEmpty());
        }
    }
    form->TrackBarTail->setValue(20);
    EXPECT_EQ(Spoken(form->TrackBarTail), QStringLiteral("Tail length, 20"));
    Click(form->ButtonStep);
    QAccessibleInterface* counter = QAccessible::queryAccessibleInterface(form->EditIterations);
    EXPECT_EQ(counter->text(QAccessible::Value), QStringLiteral("1"));
}

TEST_F(WindowTest, PicturesAreSelectedWithSpaceOrEnterAndShowTheFocus) {
    form->activateWindow();
    const QImage unfocused = form->ImageGlider->grab().toImage();
    form->ImageGlider->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(form->ImageGlider->hasFocus());
    EXPECT_NE(form->ImageGlider->grab().toImage(), unfocused) << "no visible focus mark";

    QTest::keyClick(form->ImageGlider, Qt::Key_Space);
    EXPECT_EQ(Board.SelectedPattern, life::PatternGlider);
    EXPECT_EQ(form->PanelGider->palette().color(QPalette::Window), QColor(244, 227, 162));

    QTest::keyClick(form->ImageGlider, Qt::Key_Tab, Qt::ShiftModifier);  // back to the rabbits
    ASSERT_TRUE(form->ImageRabbit->hasFocus());
    QTest::keyClick(form->ImageRabbit, Qt::Key_Return);
    EXPECT_EQ(Board.SelectedPattern, life::PatternRabbits);
    QTest::keyClick(form->ImageRabbit, Qt::Key_Tab);
    QTest::keyClick(form->ImageGlider, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(Board.SelectedPattern, life::PatternGlider);
    QTest::keyClick(form->ImageGlider, Qt::Key_A);
    EXPECT_EQ(Board.SelectedPattern, life::PatternGlider);
}

TEST_F(WindowTest, ButtonsAndBarsWorkFromTheKeyboard) {
    form->activateWindow();
    form->ButtonStep->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form->ButtonStep, Qt::Key_Space);
    EXPECT_EQ(form->EditIterations->text(), QStringLiteral("1"));
    form->TrackBar1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form->TrackBar1, Qt::Key_PageUp);
    EXPECT_GT(Board.StepDelay, 0);
    form->TrackBarTail->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form->TrackBarTail, Qt::Key_Right);
    EXPECT_EQ(Board.TailLength, 51);
}

// What the window tells a screen reader, caught instead of being sent on. Qt
// sends nothing until the platform's accessibility is on, as a screen
// reader turns it on; the headless platform has only that switch, which Qt
// (checked with 6.4.2) offers only in its private API (Qt6::GuiPrivate).
class AccessibilityEvents {
public:
    struct Event {
        QObject* object;
        QAccessible::Event type;
        QString inserted;  // text update events only
    };
    AccessibilityEvents() {
        caught_ = this;
        previous_ = QAccessible::installUpdateHandler(&Catch);
        platform_ = QGuiApplicationPrivate::platformIntegration()->accessibility();
        if (platform_) platform_->setActive(true);
        EXPECT_TRUE(QAccessible::isActive());
    }
    ~AccessibilityEvents() {
        if (platform_) platform_->setActive(false);
        QAccessible::installUpdateHandler(previous_);
        caught_ = nullptr;
    }
    int Count(QObject* object, QAccessible::Event type) const {
        return static_cast<int>(std::count_if(events.begin(), events.end(),
                                              [&](const Event& e) { return e.object == object && e.type == type; }));
    }
    std::vector<Event> events;

private:
    static void Catch(QAccessibleEvent* event) {
        QString inserted;
        if (event->type() == QAccessible::TextUpdated)
            inserted = static_cast<QAccessibleTextUpdateEvent*>(event)->textInserted();
        caught_->events.push_back({event->object(), event->type(), inserted});
    }
    static inline AccessibilityEvents* caught_ = nullptr;
    QAccessible::UpdateHandler previous_ = nullptr;
    QPlatformAccessibility* platform_ = nullptr;
};

// Waits, handling events, until `done` holds, for up to 2 s.
bool Eventually(const std::function<bool()>& done) { return QTest::qWaitFor(done, 2000); }

std::string NameOf(QObject* object) {
    return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name).toStdString();
}

// The board with the keyboard's focus, as Tab gives it, on a dead board.
class BoardKeysTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        Click(form->ButtonDead);
        form->activateWindow();
        form->PaintBox1->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(form->PaintBox1->hasFocus());
    }
    void Keys(std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys) {
        for (auto [key, modifiers] : keys) QTest::keyClick(form->PaintBox1, key, modifiers);
    }
    std::string Name() const { return NameOf(form->PaintBox1); }
};

TEST_F(WindowTest, TheBoardJoinsTheTabChainAfterTheTailBarAndTakesNoFocusFromTheMouse) {
    form->activateWindow();
    form->TrackBarTail->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form->TrackBarTail, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->PaintBox1);
    QTest::keyClick(form->PaintBox1, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->ButtonRun);
    QTest::keyClick(form->ButtonRun, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), form->PaintBox1);

    RunWhile(50, [&] {
        form->ButtonSave->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form->ButtonSave, Qt::Key_Tab);  // the tail bar is hidden
        EXPECT_EQ(QApplication::focusWidget(), form->PaintBox1);
        Board.StopRequested = true;
    });

    form->ButtonRun->setFocus(Qt::TabFocusReason);
    Click(form->ButtonDead);
    PressAt(form->PaintBox1, Qt::LeftButton, {7, 7});
    EXPECT_FALSE(form->PaintBox1->hasFocus());
    EXPECT_EQ(Board.CurrentGrid[1][1], Board.AliveValue());
}

TEST_F(BoardKeysTest, TheCursorIsDrawnOverTheImageAroundItsCellWhileTheBoardHasTheFocus) {
    auto screen = [&] { return form->PaintBox1->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    const QImage& image = form->PaintBox1->image();
    const int s = form->PaintBox1->scale();
    QImage shown = screen();
    EXPECT_TRUE(SurfaceShows(Board.CurrentGrid)) << "the cursor went into the image";
    ASSERT_EQ(shown.size(), image.size());
    EXPECT_NE(shown.pixel(249 * s, 252 * s), image.pixel(249 * s, 252 * s)) << "no outline left of (50, 50)";
    EXPECT_NE(shown.pixel(255 * s, 252 * s), image.pixel(255 * s, 252 * s)) << "no outline right of (50, 50)";
    EXPECT_EQ(shown.copy(250 * s, 250 * s, 5 * s, 5 * s), image.copy(250 * s, 250 * s, 5 * s, 5 * s))
        << "the outline hides the cell's own colour";

    Keys({{Qt::Key_Right, Qt::NoModifier}});
    shown = screen();
    EXPECT_EQ(shown.pixel(249 * s, 252 * s), image.pixel(249 * s, 252 * s)) << "the old outline stayed";
    EXPECT_NE(shown.pixel(254 * s, 252 * s), image.pixel(254 * s, 252 * s)) << "no outline left of (51, 50)";

    form->ButtonRun->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(screen(), image) << "the cursor stays after the focus went";
    EXPECT_TRUE(SurfaceShows(Board.CurrentGrid));
}

TEST_F(BoardKeysTest, ArrowsMoveTheCursorOneCellShiftTenAndWrapRoundTheTorus) {
    const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier;
    struct Row {
        const char* what;
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
        const char* at;
    };
    const Row rows[] = {
        {"starts at the centre", {}, "50, 50"},
        {"one right, one down", {{Qt::Key_Right, none}, {Qt::Key_Down, none}}, "51, 51"},
        {"one left, one up", {{Qt::Key_Left, none}, {Qt::Key_Up, none}}, "50, 50"},
        {"ten right with shift", {{Qt::Key_Right, shift}}, "60, 50"},
        {"ten up with shift, twice", {{Qt::Key_Up, shift}, {Qt::Key_Up, shift}}, "60, 30"},
        {"past the right edge",
         {{Qt::Key_Right, shift},
          {Qt::Key_Right, shift},
          {Qt::Key_Right, shift},
          {Qt::Key_Right, shift},
          {Qt::Key_Right, none}},
         "1, 30"},
        {"past the left edge", {{Qt::Key_Left, none}, {Qt::Key_Left, none}}, "99, 30"},
        {"past the top by ten",
         {{Qt::Key_Up, shift}, {Qt::Key_Up, shift}, {Qt::Key_Up, shift}, {Qt::Key_Up, shift}},
         "99, 90"},
        {"past the bottom", {{Qt::Key_Down, shift}, {Qt::Key_Down, none}}, "99, 1"},
    };
    for (const Row& row : rows) {  // each row goes on from where the one before left the cursor
        SCOPED_TRACE(row.what);
        for (auto [key, modifiers] : row.keys) QTest::keyClick(form->PaintBox1, key, modifiers);
        EXPECT_EQ(Name().rfind("Board: " + std::string(row.at) + ", ", 0), 0u) << Name();
    }
}

TEST_F(BoardKeysTest, SpaceFlipsAsALeftClickAndReturnStampsAsARightClick) {
    struct Row {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Qt::MouseButton button;
    };
    const Row rows[] = {
        {"Space", Qt::Key_Space, Qt::NoModifier, Qt::LeftButton},
        {"Return", Qt::Key_Return, Qt::NoModifier, Qt::RightButton},
        {"Enter", Qt::Key_Enter, Qt::KeypadModifier, Qt::RightButton},
    };
    Click(form->ImageGlider);
    form->PaintBox1->setFocus(Qt::TabFocusReason);
    Keys({{Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_Down, Qt::NoModifier}});  // cell (60, 51)
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        for (int times = 1; times <= 2; ++times) {  // a second Space flips back
            Click(form->ButtonRandom);
            Click(form->ButtonStep);
            // A glider stamped here covers this cell: dead, it must change, where a
            // random board could already hold the whole glider.
            Board.CurrentGrid[60][51] = 0;
            const life::BoardState before = Board;
            PressAt(form->PaintBox1, row.button, {60 * 5 + 3, 51 * 5 + 1});
            if (times == 2) PressAt(form->PaintBox1, row.button, {60 * 5 + 3, 51 * 5 + 1});
            const life::CellGrid byMouse = Board.CurrentGrid, nextByMouse = Board.NextGrid;
            Board = before;
            form->FormPaint();
            form->PaintBox1->setFocus(Qt::TabFocusReason);
            QTest::keyClick(form->PaintBox1, row.key, row.modifiers);
            if (times == 2) QTest::keyClick(form->PaintBox1, row.key, row.modifiers);
            EXPECT_EQ(Board.CurrentGrid, byMouse);
            EXPECT_EQ(Board.NextGrid, nextByMouse);
            if (times == 1) {
                EXPECT_NE(Board.CurrentGrid, before.CurrentGrid);
            }
            EXPECT_TRUE(SurfaceShows(Board.CurrentGrid));
        }
    }
}

TEST_F(BoardKeysTest, TheNameSaysTheCursorsCellAndThePopulationWhileTheBoardHasTheFocus) {
    Board.TailLength = Board.PreviousTailLength = 50;
    struct Row {
        const char* what;
        int32_t value;
        const char* name;
    };
    const Row rows[] = {
        {"alive", 51, "Board: 50, 50, alive; population 3"},
        {"fading", 7, "Board: 50, 50, fading, 7 of 50 left; population 2"},
        {"fading from the top", 50, "Board: 50, 50, fading, 50 of 50 left; population 2"},
        {"dead", 0, "Board: 50, 50, dead; population 2"},
    };
    Board.CurrentGrid[0][0] = Board.CurrentGrid[99][99] = Board.AliveValue();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Board.CurrentGrid[50][50] = row.value;
        EXPECT_EQ(Name(), row.name);
    }
    form->ButtonRun->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(Name(), "Board");
}

TEST_F(BoardKeysTest, TheNameChangesWithItsEventWhenTheCursorMovesItsCellChangesAndAfterAStep) {
    AccessibilityEvents caught;
    auto changes = [&] { return caught.Count(form->PaintBox1, QAccessible::NameChanged); };
    Keys({{Qt::Key_Left, Qt::NoModifier}});
    EXPECT_TRUE(Eventually([&] { return changes() == 1; })) << changes() << " name changes";
    EXPECT_EQ(Name(), "Board: 49, 50, dead; population 0");
    Keys({{Qt::Key_Space, Qt::NoModifier}});
    EXPECT_TRUE(Eventually([&] { return changes() == 2; })) << changes() << " name changes";
    EXPECT_EQ(Name(), "Board: 49, 50, alive; population 1");
    // Step pressed as a screen reader does, leaving the focus on the board: the lone cell dies.
    QAccessibleActionInterface* step = QAccessible::queryAccessibleInterface(form->ButtonStep)->actionInterface();
    step->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(Eventually([&] { return changes() == 3; })) << changes() << " name changes";
    EXPECT_EQ(Name(), "Board: 49, 50, fading, 50 of 50 left; population 0");
    step->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(Eventually([&] { return changes() == 4; })) << changes() << " name changes";
    EXPECT_EQ(Name(), "Board: 49, 50, fading, 49 of 50 left; population 0");
}

TEST_F(WindowTest, PicturesHaveAnActionThatSelectsTheirPatternAndSayWhichIsChecked) {
    AccessibilityEvents caught;
    QAccessibleInterface* glider = QAccessible::queryAccessibleInterface(form->ImageGlider);
    QAccessibleInterface* rabbits = QAccessible::queryAccessibleInterface(form->ImageRabbit);
    for (QAccessibleInterface* picture : {glider, rabbits}) {
        ASSERT_NE(picture->actionInterface(), nullptr);
        EXPECT_TRUE(picture->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        EXPECT_TRUE(picture->state().checkable);
        EXPECT_FALSE(picture->state().checked);
    }
    glider->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(Board.SelectedPattern, life::PatternGlider);
    EXPECT_TRUE(glider->state().checked);
    EXPECT_FALSE(rabbits->state().checked);
    EXPECT_EQ(caught.Count(form->ImageGlider, QAccessible::StateChanged), 1);

    rabbits->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(Board.SelectedPattern, life::PatternRabbits);
    EXPECT_FALSE(glider->state().checked);
    EXPECT_TRUE(rabbits->state().checked);
    EXPECT_EQ(caught.Count(form->ImageGlider, QAccessible::StateChanged), 2);
    EXPECT_EQ(caught.Count(form->ImageRabbit, QAccessible::StateChanged), 1);
    Click(form->ImageRabbit);  // already selected: nothing changes
    EXPECT_EQ(caught.Count(form->ImageRabbit, QAccessible::StateChanged), 1);
}

TEST_F(WindowTest, LabelsNameWhatTheyLabel) {
    const std::pair<QLabel*, QWidget*> rows[] = {
        {form->Label1, form->EditIterations},
        {form->Label4, form->TrackBarTail},
        {form->Label2, form->TrackBar1},
        {form->Label3, form->TrackBar1},
    };
    auto related = [](QWidget* from, QAccessible::Relation relation, QWidget* to) {
        for (const auto& [other, kind] : QAccessible::queryAccessibleInterface(from)->relations(relation))
            if (other->object() == to && (kind & relation)) return true;
        return false;
    };
    for (const auto& [label, control] : rows) {
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_TRUE(related(control, QAccessible::Label, label)) << "the control is not labelled by it";
        EXPECT_TRUE(related(label, QAccessible::Labelled, control)) << "the label is not a label for it";
    }
}

TEST_F(WindowTest, TheCounterBoxTellsScreenReadersAtMostAtFramePaceAndTheExactCountAtTheEnd) {
    AccessibilityEvents caught;
    QElapsedTimer running;
    // A second and 200 generations, however long these take: with fewer
    // generations than frames the pace could not be told.
    RunWhile(0, [&] {
        running.start();
        AfterGenerations(200, [&] {
            QTimer::singleShot(std::max<qint64>(0, 1000 - running.elapsed()), [] { Board.StopRequested = true; });
        });
    });
    const qint64 ms = running.elapsed();
    int updates = 0;
    auto lastText = [&] {
        updates = 0;
        QString last;
        for (const auto& e : caught.events) {
            if (e.object != form->EditIterations) continue;
            if (e.type == QAccessible::TextUpdated || e.type == QAccessible::TextInserted ||
                e.type == QAccessible::TextRemoved)
                ++updates;
            if (e.type == QAccessible::TextUpdated) last = e.inserted;
        }
        return last;
    };
    EXPECT_TRUE(Eventually([&] { return lastText() == QString::number(Board.IterationCount); }))
        << "last told " << lastText().toStdString() << " of " << Board.IterationCount;
    EXPECT_LE(updates, ms / 16 + 3) << Board.IterationCount << " generations in " << ms << " ms";
    EXPECT_EQ(form->EditIterations->text(), QString::number(Board.IterationCount));
}

TEST_F(WindowTest, TheWindowIsAWindowToScreenReaders) {
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form.get())->role(), QAccessible::Window);
}

int InotifyWatches() {
    int watches = 0;
    QDirIterator fds(QStringLiteral("/proc/self/fdinfo"));
    while (fds.hasNext()) {
        QFile info(fds.next());
        if (!info.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& line : info.readAll().split('\n'))
            if (line.startsWith("inotify")) ++watches;
    }
    return watches;
}

TEST_F(WindowTest, FileDialogsWatchNoFolderWhileNotShown) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (QFileDialog* dialog : {form->OpenDialog1, form->SaveDialog1}) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        auto* model = dialog->findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        dialog->setDirectory(folder.path());
        QTest::qWait(100);
        EXPECT_EQ(InotifyWatches(), 0);

        dialog->open();
        EXPECT_TRUE(Eventually([] { return InotifyWatches() > 0; })) << "the shown dialog watches nothing";
        QFile(folder.filePath(dialog->objectName())).open(QIODevice::WriteOnly);
        EXPECT_TRUE(Eventually([&] { return model->index(folder.filePath(dialog->objectName())).isValid(); }))
            << "the shown dialog does not list a new file";
        dialog->reject();
        EXPECT_EQ(InotifyWatches(), 0);
    }
}

TEST_F(WindowTest, ControlsBesideTheBoardHaveTheirDescriptionAsTooltipAndTheBoardNone) {
    EXPECT_TRUE(form->PaintBox1->toolTip().isEmpty());
    QWidget* const controls[] = {form->ButtonRun,    form->ButtonStep,  form->ButtonStop,   form->EditIterations,
                                 form->TrackBarTail, form->TrackBar1,   form->ButtonRandom, form->ButtonDead,
                                 form->ButtonRecall, form->ImageGlider, form->ImageRabbit,  form->ButtonOpen,
                                 form->ButtonSave};
    for (QWidget* control : controls) {
        SCOPED_TRACE(control->objectName().toStdString());
        EXPECT_FALSE(control->accessibleDescription().isEmpty());
        EXPECT_EQ(control->toolTip(), control->accessibleDescription());
    }
}

// The fate's sentence is the counter box's description, and a screen reader hears of it when the search ends.
TEST_F(WindowTest, TheCounterBoxTellsScreenReadersTheFateWhenTheSearchEnds) {
    form->ButtonDeadClick();
    ASSERT_TRUE(Eventually([&] { return form->Session->fate().has_value(); }));
    AccessibilityEvents caught;
    for (const QPoint cell : {QPoint(50, 50), QPoint(51, 50), QPoint(50, 51)})
        PressAt(form->PaintBox1, Qt::LeftButton, QPoint(cell.x() * 5 + 2, cell.y() * 5 + 2));
    ASSERT_TRUE(Eventually([&] { return form->Session->fate().has_value(); }));
    EXPECT_GE(caught.Count(form->EditIterations, QAccessible::DescriptionChanged), 1);
    QAccessibleInterface* counter = QAccessible::queryAccessibleInterface(form->EditIterations);
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->text(QAccessible::Description),
              QStringLiteral("Settles at generation 1 into period 1 (4 cells)"));
}

}  // namespace
