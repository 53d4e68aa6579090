// SPDX-License-Identifier: GPL-3.0-or-later
// A long random session on the real window: thousands of user actions, each
// followed by a check of what must hold whatever the user did, and a check
// that the process does not grow over the session.
//
// LIFE_SOAK_SEED replays a failed session (the seed is printed and named in
// every failure), LIFE_SOAK_ACTIONS changes its length.

#include <QCompleter>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <bitset>
#include <climits>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "MemoryFile.h"
#include "Random.h"
#include "Rule.h"
#include "TestSupport.h"
#include "WindowFixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define LIFE_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LIFE_SOAK_ASAN 1
#endif
#endif
#ifdef LIFE_SOAK_ASAN
// From the sanitizer runtime; GCC installs no header for it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

using life::CellGrid;
using life::GridSize;

// The session every run plays unless LIFE_SOAK_SEED names another. Any fixed
// number would do; this one is the date in the window's caption, 14 September 2009.
constexpr uint64_t DefaultSeed = 20090914;
constexpr long DefaultActions = 20000;
// Runs inside runs, but not without end.
constexpr int MaxRunDepth = 2;
constexpr int NestedRunWeight = 2;

// The resident size alone says little under ASan: it keeps freed blocks in
// its quarantine (256 MB by default) to catch late uses, and the process
// grows by some 350 MB until that is full. The bytes the program holds are
// counted exactly as well, and those must stay flat in every build.
#ifdef LIFE_SOAK_ASAN
constexpr long ResidentGrowthLimitKiB = 512 * 1024;
#else
constexpr long ResidentGrowthLimitKiB = 20 * 1024;
#endif
// Qt itself keeps some 0.8 KB for every file dialog it shows (a bare
// QFileDialog does the same): about 1.5 MB over a session of the default length.
constexpr long AllocatedGrowthLimitKiB = 20 * 1024;

long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// Bytes handed out by malloc and not yet freed, untouched ones included; -1
// where the allocator does not say.
long AllocatedKiB() {
#ifdef LIFE_SOAK_ASAN
    return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#elif defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
#else
    return -1;
#endif
}

// The offscreen platform warns so for every dialog shown: thousands of lines.
QtMessageHandler PassedOnMessages = nullptr;
void DropDialogSizeHintWarning(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message == QLatin1String("This plugin does not support propagateSizeHints()")) return;
    PassedOnMessages(type, context, message);
}

// The patterns as a user sees them on the pictures, placed relative to the
// clicked cell.
struct Picture {
    int left, top;
    std::vector<std::string> rows;
};
const Picture GliderPicture{0, -1, {"OO.", "O.O", "O.."}};
const Picture RabbitsPicture{-3, -1, {"O...OOO", "OOO..O.", ".O....."}};

::testing::AssertionResult SameGrid(const CellGrid& actual, const CellGrid& expected) {
    const std::string difference = life::testing::GridDifference(actual, expected);
    if (difference.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << difference;
}

uint64_t FromEnvironment(const char* name, uint64_t fallback) {
    if (qEnvironmentVariableIsEmpty(name)) return fallback;
    bool ok = false;
    const qulonglong value = qgetenv(name).toULongLong(&ok, 0);
    if (!ok) ADD_FAILURE() << name << " is not a number: " << qgetenv(name).constData();
    return ok ? value : fallback;
}

enum class Action {
    Run,
    Step,
    Stop,
    Random,
    Dead,
    Recall,
    PressBoard,
    QTestClickBoard,
    CallMouseDown,
    Glider,
    Rabbits,
    SpeedBar,
    TailBar,
    Save,
    SaveCancelled,
    Open,
    OpenCancelled,
    OpenDamaged,
    OpenPattern,
    Undo,
    Redo,
    Back,
    Forward,
};

struct Choice {
    Action action;
    const char* name;
    int weight;
};

// Clicks on the board are what a user does most; dialogs are slow, so rarer.
const Choice Choices[] = {
    {Action::Run, "Run", 7},
    {Action::Step, "Step", 8},
    {Action::Stop, "Stop", 4},
    {Action::Random, "Random", 3},
    {Action::Dead, "Dead", 3},
    {Action::Recall, "Recall", 3},
    {Action::PressBoard, "press on the board", 20},
    {Action::QTestClickBoard, "click on the board", 8},
    {Action::CallMouseDown, "mouse-down handler called directly", 6},
    {Action::Glider, "glider picture", 3},
    {Action::Rabbits, "rabbits picture", 3},
    {Action::SpeedBar, "speed bar", 4},
    {Action::TailBar, "tail bar", 5},
    {Action::Save, "Save", 2},
    {Action::SaveCancelled, "Save, cancelled", 1},
    {Action::Open, "Open", 2},
    {Action::OpenCancelled, "Open, cancelled", 1},
    {Action::OpenDamaged, "Open a damaged file", 1},
    {Action::OpenPattern, "Open a pattern", 1},
    {Action::Undo, "Undo", 5},
    {Action::Redo, "Redo", 3},
    {Action::Back, "Back", 4},
    {Action::Forward, "Forward", 2},
};

// What the test expects of the program, kept apart from the program's state.
struct Expected {
    CellGrid memory{};
    int32_t tail = 50;
    int32_t speed = 0;
    int32_t pattern = life::PatternNone;
    bool stopRequested = false;
    bool running = false;  // the tail controls are hidden
};

// How the user answers the modal windows one click opens.
struct Answers {
    QString file;          // empty: cancel the file dialog
    bool replace = true;   // to "already exists, replace it?"
    bool closeBox = true;  // close a message box from its title bar, not by OK
    bool typed = false;    // the file name typed key by key and Return, not put in at once
    int dialogs = 0, questions = 0, boxes = 0, strangers = 0;
    QString boxText;
};

class SoakTest : public WindowTest {
protected:
    void SetUp() override {
        PassedOnMessages = qInstallMessageHandler(DropDialogSizeHintWarning);
        WindowTest::SetUp();
        form->SetPrompts(nullptr);  // the real dialogs, answered as a user would
        form->activateWindow();     // for the window's keys
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        seed = FromEnvironment("LIFE_SOAK_SEED", DefaultSeed);
        target = static_cast<long>(FromEnvironment("LIFE_SOAK_ACTIONS", DefaultActions));
        random.seed(seed);
        life::SeedRandomWith(static_cast<uint32_t>(seed));  // random boards replay too
        expected.memory = Board.MemoryGrid;
        countAtCheck = Board.IterationCount;
        line.emplace_back(Board, 0, 0);
        count.push_back(Board.IterationCount);
        const QByteArray zeros = QByteArray("0 ").repeated(9999);
        damaged = {
            {"empty.txt", ""},
            {"short.txt", zeros},
            {"word.txt", QByteArray("0 ").repeated(150) + "glider " + zeros},
            {"range.txt", "-2147483649 " + zeros},
            {"generations.rle", "x = 3, y = 3, rule = 23/3/3\nbo$2bo$3o!\n"},
        };
        // Both a glider, which lands in the middle of the board.
        patterns = {
            {"glider.cells", {"!Name: Glider\r\n.O.\r\n..O\r\nOOO\r\n", {".O.", "..O", "OOO"}}},
            {"glider.rle", {"#N Glider\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n", {".O.", "..O", "OOO"}}},
        };
        for (const auto& [name, content] : damaged) folder.Write(name.toStdString(), content.toStdString());
        for (const auto& [name, pattern] : patterns) folder.Write(name.toStdString(), pattern.first.toStdString());
    }

    void TearDown() override {
        WindowTest::TearDown();
        qInstallMessageHandler(PassedOnMessages);
    }

    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    bool Chance(int percent) { return Uniform(1, 100) <= percent; }
    bool Going() const { return done < target && !HasFailure(); }

    // One random action that is open to the user now, then the checks.
    void Act() {
        const auto weight = [this](const Choice& c) {
            if (c.action == Action::TailBar && expected.running) return 0;  // hidden
            if (c.action == Action::Run && depth > 0) return depth < MaxRunDepth ? NestedRunWeight : 0;
            return c.weight;
        };
        int total = 0;
        for (const Choice& c : Choices) total += weight(c);
        int pick = Uniform(1, total);
        for (const Choice& c : Choices)
            if ((pick -= weight(c)) <= 0) return Perform(c.action, c.name);
    }

    void Perform(Action action, const char* name) {
        const long index = done++;
        if (depth > 0) ++tally.insideRuns;
        SCOPED_TRACE(::testing::Message()
                     << "seed " << seed << ", action " << index << ": " << name << (depth ? " inside a run" : ""));
        const life::BoardState before = Board;
        switch (action) {
            case Action::Run: Run(); break;
            case Action::Step: Step(before); break;
            case Action::Stop:
                Click(form->ButtonStop);
                expected.running = false;
                expected.stopRequested = true;
                ExpectBoardUnchanged(before);
                break;
            case Action::Random: Reset(before, form->ButtonRandom, life::ResetRandom); break;
            case Action::Dead: Reset(before, form->ButtonDead, life::ResetDead); break;
            case Action::Recall: Reset(before, form->ButtonRecall, life::ResetRecall); break;
            case Action::PressBoard: PressBoard(before); break;
            case Action::QTestClickBoard: {
                // QTest takes (0, 0) for the centre, so that corner is left to PressBoard.
                const QPoint at(Uniform(1, life::BoardPixels - 1), Uniform(0, life::BoardPixels - 1));
                const Qt::MouseButton button = RandomButton();
                Click(form->PaintBox1, button, at);
                ExpectPress(before, button, at.x(), at.y());
                break;
            }
            case Action::CallMouseDown: CallMouseDown(before); break;
            case Action::Glider:
                Click(form->ImageGlider);
                expected.pattern = life::PatternGlider;
                ExpectBoardUnchanged(before);
                break;
            case Action::Rabbits:
                Click(form->ImageRabbit);
                expected.pattern = life::PatternRabbits;
                ExpectBoardUnchanged(before);
                break;
            case Action::SpeedBar: SpeedBar(before); break;
            case Action::TailBar: TailBar(before); break;
            case Action::Save: Save(before, true); break;
            case Action::SaveCancelled: Save(before, false); break;
            case Action::Open: Open(before); break;
            case Action::OpenCancelled: OpenCancelled(before); break;
            case Action::OpenDamaged: OpenDamaged(before); break;
            case Action::OpenPattern: OpenPattern(); break;
            case Action::Undo: Undo(before); break;
            case Action::Redo: Redo(before); break;
            case Action::Back: Back(before); break;
            case Action::Forward: Forward(before); break;
        }
        Remember(action, before);
        CheckInvariants();
    }

    // What holds after every action, wherever the user is.
    void CheckInvariants() {
        EXPECT_EQ(form->TrackBarTail->isVisible(), !expected.running);
        EXPECT_EQ(form->Label4->isVisible(), !expected.running);
        EXPECT_EQ(Board.StopRequested, expected.stopRequested);
        if (depth > 0) {
            // A run shows its count at frame pace: a generation it has passed, the count itself once it ends.
            bool number = false;
            const int shown = form->EditIterations->text().toInt(&number);
            EXPECT_TRUE(number && shown <= Board.IterationCount)
                << "the counter shows " << form->EditIterations->text().toStdString() << " at generation "
                << Board.IterationCount;
        } else {
            EXPECT_EQ(form->EditIterations->text(), QString::number(Board.IterationCount));
        }
        EXPECT_TRUE(SameGrid(Board.MemoryGrid, expected.memory)) << "the remembered board";
        EXPECT_EQ(Board.TailLength, expected.tail);
        EXPECT_EQ(Board.StepDelay, expected.speed);
        EXPECT_EQ(Board.SelectedPattern, expected.pattern);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window != form.get())
                ADD_FAILURE() << "a window is left on screen: " << window->metaObject()->className() << " "
                              << window->objectName().toStdString();
        // A generation brings the two grids together again.
        if (Board.IterationCount != countAtCheck) clicked.reset();
        countAtCheck = Board.IterationCount;
        for (int x = 0; x < GridSize; ++x)
            for (int y = 0; y < GridSize; ++y)
                if (!clicked[x * GridSize + y] && Board.NextGrid[x][y] != Board.CurrentGrid[x][y]) {
                    ADD_FAILURE() << "[" << x << "][" << y << "] was not clicked, yet NextGrid holds "
                                  << Board.NextGrid[x][y] << " and CurrentGrid " << Board.CurrentGrid[x][y];
                    return;
                }
    }

    void ExpectBoardUnchanged(const life::BoardState& before) {
        EXPECT_TRUE(SameGrid(Board.CurrentGrid, before.CurrentGrid)) << "CurrentGrid";
        EXPECT_TRUE(SameGrid(Board.NextGrid, before.NextGrid)) << "NextGrid";
        EXPECT_EQ(Board.IterationCount, before.IterationCount);
    }

    // Both grids as one fresh board at count 0.
    void ExpectFreshBoard(const CellGrid& grid) {
        EXPECT_EQ(Board.IterationCount, 0);
        EXPECT_TRUE(SameGrid(Board.CurrentGrid, grid)) << "CurrentGrid";
        EXPECT_TRUE(SameGrid(Board.NextGrid, grid)) << "NextGrid";
        clicked.reset();
    }

    // Run schedules its own end: from inside the run loop a few more actions,
    // a nested Run among them now and then, then Stop or Step, or a last
    // nested Run whose Stop or Step must end this run as well.
    void Run() {
        // The run's generations make an undo step of their own.
        CutAtBack(Board);
        CloseGenerations(Board);
        const int32_t countAtStart = Board.IterationCount;
        if (countAtStart == 0) expected.memory = Board.CurrentGrid;
        expected.running = true;
        expected.stopRequested = false;
        const int inside = Uniform(0, 6);
        bool ended = false;
        QTimer during;
        during.setSingleShot(true);
        during.callOnTimeout([&] {
            {
                SCOPED_TRACE("first look inside the run");
                EXPECT_NE(Board.IterationCount, countAtStart) << "the run has not stepped";
                CheckInvariants();
            }
            for (int i = 0; i < inside && Going(); ++i) Act();
            const int end = Uniform(1, 100);
            if (end <= 10 && depth < MaxRunDepth)
                Perform(Action::Run, "Run, whose end ends this run too");  // one Stop ends both
            else if (end <= 70)
                Perform(Action::Stop, "Stop, ending the run");
            else
                Perform(Action::Step, "Step, ending the run");
            ended = true;
        });
        during.start(Uniform(0, 3));
        QTimer watchdog;
        watchdog.setSingleShot(true);
        watchdog.callOnTimeout([] { Board.StopRequested = true; });
        watchdog.start(60000);
        if (depth > 0) ++tally.nestedRuns;
        ++depth;
        Click(form->ButtonRun);
        --depth;
        EXPECT_TRUE(ended) << "the run ended before its own Stop or Step";
        EXPECT_TRUE(watchdog.isActive()) << "the run did not stop by itself";
    }

    void Step(const life::BoardState& before) {
        Click(form->ButtonStep);
        expected.running = false;
        expected.stopRequested = true;
        EXPECT_EQ(Board.IterationCount, before.IterationCount + 1);
        EXPECT_TRUE(SameGrid(Board.NextGrid, Board.CurrentGrid));
        clicked.reset();
    }

    void Reset(const life::BoardState& before, QPushButton* button, life::ResetMode mode) {
        Click(button);
        switch (mode) {
            case life::ResetDead: ExpectFreshBoard(CellGrid{}); break;
            case life::ResetRecall: ExpectFreshBoard(expected.memory); break;
            case life::ResetRandom: {
                // No grid to compare with: a new board, the same in both grids, of dead and live cells only.
                EXPECT_EQ(Board.IterationCount, 0);
                EXPECT_FALSE(Board.CurrentGrid == before.CurrentGrid) << "the board is the one before";
                EXPECT_TRUE(SameGrid(Board.NextGrid, Board.CurrentGrid)) << "NextGrid";
                clicked.reset();
                int alive = 0, fading = 0;
                for (const auto& column : Board.CurrentGrid)
                    for (int32_t v : column) {
                        alive += v == expected.tail + 1;
                        fading += v != 0 && v != expected.tail + 1;
                    }
                EXPECT_EQ(fading, 0) << "a random board holds only dead and live cells";
                EXPECT_TRUE(alive > 4000 && alive < 6000) << alive << " of 10000 cells alive";
                break;
            }
        }
    }

    Qt::MouseButton RandomButton() {
        const int r = Uniform(1, 100);
        return r <= 50 ? Qt::LeftButton : r <= 80 ? Qt::RightButton : r <= 95 ? Qt::MiddleButton : Qt::BackButton;
    }

    // A press anywhere on the surface or up to 40 pixels around it, as one
    // that arrives while the mouse is grabbed.
    void PressBoard(const life::BoardState& before) {
        const auto coordinate = [this] {
            return Chance(85) ? Uniform(0, life::BoardPixels - 1) : Uniform(-40, life::BoardPixels + 40);
        };
        const QPoint at(coordinate(), coordinate());
        const Qt::MouseButton button = RandomButton();
        PressAt(form->PaintBox1, button, at);
        ExpectPress(before, button, at.x(), at.y());
    }

    void CallMouseDown(const life::BoardState& before) {
        static const int far[] = {INT_MIN, -1000000, -501, -5, -1, 500, 501, 505, 1000000, INT_MAX};
        const auto coordinate = [this] {
            return Chance(40) ? Uniform(0, life::BoardPixels - 1)
                              : far[Uniform(0, static_cast<int>(std::size(far)) - 1)];
        };
        const int x = coordinate(), y = coordinate();
        const Qt::MouseButton button = RandomButton();
        form->PaintBox1MouseDown(button, Qt::NoModifier, x, y);
        ExpectPress(before, button, x, y);
    }

    // The board a press at pixel (px, py) leaves, worked out from the rules
    // a user sees: left flips the cell, right and middle stamp the picture.
    void ExpectPress(const life::BoardState& before, Qt::MouseButton button, int px, int py) {
        CellGrid grid = before.CurrentGrid;
        const int32_t alive = expected.tail + 1;
        const bool onBoard = px >= 0 && py >= 0 && px < life::BoardPixels && py < life::BoardPixels;
        const int x = onBoard ? px / life::CellPixels : -1, y = onBoard ? py / life::CellPixels : -1;
        if (onBoard && button == Qt::LeftButton) {
            grid[x][y] = grid[x][y] == alive ? 0 : alive;
            clicked.set(x * GridSize + y);
        } else if (onBoard && (button == Qt::RightButton || button == Qt::MiddleButton) && x >= 10 && x <= 90 &&
                   y >= 10 && y <= 90 && expected.pattern != life::PatternNone) {
            const Picture& picture = expected.pattern == life::PatternGlider ? GliderPicture : RabbitsPicture;
            for (int dy = 0; dy < static_cast<int>(picture.rows.size()); ++dy)
                for (int dx = 0; dx < static_cast<int>(picture.rows[dy].size()); ++dx)
                    if (picture.rows[dy][dx] == 'O') {
                        const int cx = x + picture.left + dx, cy = y + picture.top + dy;
                        grid[cx][cy] = alive;
                        clicked.set(cx * GridSize + cy);
                    }
        }
        SCOPED_TRACE(::testing::Message() << "button " << button << " at (" << px << ", " << py << ")");
        EXPECT_TRUE(SameGrid(Board.CurrentGrid, grid)) << "CurrentGrid";
        EXPECT_TRUE(SameGrid(Board.NextGrid, before.NextGrid)) << "only CurrentGrid changes";
        EXPECT_EQ(Board.IterationCount, before.IterationCount);
    }

    // Mostly full speed, now and then a millisecond or two between steps.
    void SpeedBar(const life::BoardState& before) {
        if (Chance(20))
            QTest::keyClick(form->TrackBar1, Qt::Key_Home);
        else
            form->TrackBar1->setValue(Chance(80) ? 0 : Uniform(1, 2));
        expected.speed = form->TrackBar1->value();
        ExpectBoardUnchanged(before);
    }

    void TailBar(const life::BoardState& before) {
        static const Qt::Key keys[] = {Qt::Key_Left,     Qt::Key_Right, Qt::Key_PageUp,
                                       Qt::Key_PageDown, Qt::Key_Home,  Qt::Key_End};
        if (Chance(30))
            QTest::keyClick(form->TrackBarTail, keys[Uniform(0, static_cast<int>(std::size(keys)) - 1)]);
        else
            form->TrackBarTail->setValue(Uniform(0, 100));
        const int32_t tail = form->TrackBarTail->value();
        if (tail == expected.tail) {  // the bar did not move: no change at all
            ExpectBoardUnchanged(before);
            return;
        }
        CellGrid rebased{};
        for (int x = 0; x < GridSize; ++x)
            for (int y = 0; y < GridSize; ++y)
                rebased[x][y] = before.CurrentGrid[x][y] == expected.tail + 1 ? tail + 1 : 0;
        expected.tail = tail;
        expected.memory = rebased;
        expected.stopRequested = true;
        EXPECT_TRUE(SameGrid(Board.CurrentGrid, rebased)) << "CurrentGrid";
        EXPECT_TRUE(SameGrid(Board.NextGrid, rebased)) << "NextGrid";
        EXPECT_EQ(Board.IterationCount, before.IterationCount);
        clicked.reset();
    }

    // Clicks `button` and plays the user for every modal window that opens
    // until the click returns. Each answer is queued rather than given from
    // the poll, so that a window it opens in turn is polled too.
    void ClickAndAnswer(QPushButton* button, QFileDialog* dialog, Answers& answers) {
        QPointer<QWidget> pending;  // the window an answer is queued for
        QTimer poll;
        poll.callOnTimeout([&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || pending) return;
            pending = modal;
            QMetaObject::invokeMethod(
                modal,
                [&, modal] {
                    pending = nullptr;
                    // The poll can come between a window's answer and its closing.
                    if (QApplication::activeModalWidget() != modal) return;
                    if (modal == dialog) {
                        // While the dialog runs its completer serves the name box.
                        auto* completer = dialog->findChild<QCompleter*>();
                        auto* name = completer ? qobject_cast<QLineEdit*>(completer->widget()) : nullptr;
                        if (answers.dialogs++ == 0 && !answers.file.isEmpty() && name && answers.typed) {
                            // Key by key, so that the name completer offers what it finds, then Return.
                            name->clear();
                            QTest::keyClicks(name, answers.file);
                            QTest::keyClick(name, Qt::Key_Return);
                        } else if (answers.dialogs == 1 && !answers.file.isEmpty()) {
                            // Into the name box: selectFile leaves the box alone while it has the focus.
                            if (name)
                                name->setText(answers.file);
                            else
                                dialog->selectFile(answers.file);
                            // As its own button does: the dialog's accept, which may ask before replacing.
                            static_cast<QDialog*>(dialog)->accept();
                        } else {
                            dialog->reject();
                        }
                    } else if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->parentWidget() == dialog) {
                        ++answers.questions;
                        box->button(answers.replace ? QMessageBox::Yes : QMessageBox::No)->click();
                    } else if (box) {
                        ++answers.boxes;
                        answers.boxText = box->text();
                        if (answers.closeBox)
                            box->close();
                        else
                            box->button(QMessageBox::Ok)->click();
                    } else {
                        ++answers.strangers;
                        modal->close();
                    }
                },
                Qt::QueuedConnection);
        });
        poll.start(1);
        Click(button);
        poll.stop();
        if (pending) QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);  // before `answers` goes
        tally.dialogs += answers.dialogs;
        tally.questions += answers.questions;
        tally.boxes += answers.boxes;
        EXPECT_EQ(answers.strangers, 0) << "an unexpected modal window";
    }

    QString InFolder(const QString& name) const { return QString::fromStdString(folder / name.toStdString()); }
    QString SavedPath(const std::string& name) const { return InFolder(QString::fromStdString(name)); }
    QStringList FilesInFolder() const {
        return QDir(QString::fromStdString(folder.Path())).entryList(QDir::Files, QDir::Name);
    }

    void Save(const life::BoardState& before, bool choose) {
        static const char* const names[] = {"one.txt", "two.txt", "three.txt"};
        const std::string name = names[Uniform(0, static_cast<int>(std::size(names)) - 1)];
        const bool existed = saved.count(name) != 0;
        Answers answers;
        answers.typed = Chance(30);
        if (choose) answers.file = SavedPath(name);
        answers.replace = Chance(85);
        const QStringList filesBefore = FilesInFolder();
        ClickAndAnswer(form->ButtonSave, form->SaveDialog1, answers);
        EXPECT_EQ(answers.dialogs, choose && existed && !answers.replace ? 2 : 1);
        EXPECT_EQ(answers.questions, choose && existed ? 1 : 0) << "asked before replacing a file";
        EXPECT_EQ(answers.boxes, 0) << answers.boxText.toStdString();
        if (choose && (!existed || answers.replace)) saved[name] = expected.memory;
        if (saved.count(name)) {
            EXPECT_EQ(life::testing::ReadWhole(SavedPath(name).toStdString()), life::FormatMemoryValues(saved[name]))
                << name;
        }
        if (!choose || existed) {
            EXPECT_EQ(FilesInFolder(), filesBefore) << "no new file";
        }
        ExpectBoardUnchanged(before);
    }

    void Open(const life::BoardState& before) {
        if (saved.empty()) return OpenCancelled(before);
        auto file = saved.begin();
        std::advance(file, Uniform(0, static_cast<int>(saved.size()) - 1));
        Answers answers;
        answers.typed = Chance(30);
        answers.file = SavedPath(file->first);
        ClickAndAnswer(form->ButtonOpen, form->OpenDialog1, answers);
        EXPECT_EQ(answers.dialogs, 1);
        EXPECT_EQ(answers.boxes, 0) << answers.boxText.toStdString();
        expected.memory = file->second;
        ExpectFreshBoard(file->second);
    }

    void OpenCancelled(const life::BoardState& before) {
        Answers answers;
        ClickAndAnswer(form->ButtonOpen, form->OpenDialog1, answers);
        EXPECT_EQ(answers.dialogs, 1);
        EXPECT_EQ(answers.boxes, 0);
        ExpectBoardUnchanged(before);
    }

    // A pattern file becomes the remembered board: the pattern alive at the
    // tail length in force, centred, everything else dead.
    void OpenPattern() {
        auto file = patterns.begin();
        std::advance(file, Uniform(0, static_cast<int>(patterns.size()) - 1));
        const std::vector<std::string>& rows = file->second.second;
        CellGrid grid{};
        const int left = (GridSize - static_cast<int>(rows[0].size())) / 2;
        const int top = (GridSize - static_cast<int>(rows.size())) / 2;
        for (int dy = 0; dy < static_cast<int>(rows.size()); ++dy)
            for (int dx = 0; dx < static_cast<int>(rows[dy].size()); ++dx)
                if (rows[dy][dx] == 'O') grid[left + dx][top + dy] = expected.tail + 1;
        Answers answers;
        answers.typed = Chance(30);
        answers.file = InFolder(file->first);
        ClickAndAnswer(form->ButtonOpen, form->OpenDialog1, answers);
        EXPECT_EQ(answers.dialogs, 1);
        EXPECT_EQ(answers.boxes, 0) << answers.boxText.toStdString();
        expected.memory = grid;
        ExpectFreshBoard(grid);
    }

    void OpenDamaged(const life::BoardState& before) {
        auto file = damaged.begin();
        std::advance(file, Uniform(0, static_cast<int>(damaged.size()) - 1));
        Answers answers;
        answers.typed = Chance(30);
        answers.file = InFolder(file->first);
        answers.closeBox = Chance(50);
        ClickAndAnswer(form->ButtonOpen, form->OpenDialog1, answers);
        EXPECT_EQ(answers.dialogs, 1);
        EXPECT_EQ(answers.boxes, 1) << "the user is told the file was not loaded";
        EXPECT_TRUE(answers.boxText.contains(file->first)) << answers.boxText.toStdString();
        ExpectBoardUnchanged(before);
    }

    // --- The past as the user made it ------------------------------------------
    // A mark is the state at the end of each undo step the test has seen, with
    // the generations the step holds (0 for a change) and the generations Back
    // can walk from it. Generations a run computes between two marks are not
    // seen one by one; they become a mark of their own when the next step begins.
    // The newest marks keep the whole state, to say what differs; every mark
    // keeps a fingerprint of it, so that the test stays small over a long session.
    struct Mark {
        Mark(const life::BoardState& board, int32_t generations, int64_t backable)
            : fingerprint(Fingerprint(board)),
              state(std::make_unique<life::BoardState>(board)),
              generations(generations),
              backable(backable) {}
        void Set(const life::BoardState& board) {
            fingerprint = Fingerprint(board);
            state = std::make_unique<life::BoardState>(board);
        }
        uint64_t fingerprint;
        std::unique_ptr<life::BoardState> state;
        int32_t generations = 0;
        int64_t backable = 0;
    };
    static constexpr size_t WholeMarks = 200;

    static uint64_t Fingerprint(const life::BoardState& board) {
        uint64_t hash = 14695981039346656037ull;
        const auto add = [&hash](const void* data, size_t size) {
            for (size_t i = 0; i < size; ++i) hash = (hash ^ static_cast<const uint8_t*>(data)[i]) * 1099511628211ull;
        };
        add(&board.CurrentGrid, sizeof(life::CellGrid));
        add(&board.NextGrid, sizeof(life::CellGrid));
        add(&board.MemoryGrid, sizeof(life::CellGrid));
        add(&board.IterationCount, sizeof(int32_t));
        add(&board.TailLength, sizeof(int32_t));
        add(&board.PreviousTailLength, sizeof(int32_t));
        return hash;
    }

    void Push(const life::BoardState& board, int32_t generations, int64_t backable) {
        line.emplace_back(board, generations, backable);
        count.push_back(board.IterationCount);
        ++at;
        if (line.size() > WholeMarks) line[line.size() - 1 - WholeMarks].state.reset();
    }

    ::testing::AssertionResult BoardIs(const Mark& mark) {
        if (mark.state) return BoardIs(*mark.state);
        if (Fingerprint(Board) == mark.fingerprint) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the board is not the one of that point";
    }

    static bool SameState(const life::BoardState& a, const life::BoardState& b) {
        return a.CurrentGrid == b.CurrentGrid && a.NextGrid == b.NextGrid && a.MemoryGrid == b.MemoryGrid &&
               a.IterationCount == b.IterationCount && a.TailLength == b.TailLength &&
               a.PreviousTailLength == b.PreviousTailLength;
    }

    ::testing::AssertionResult BoardIs(const life::BoardState& expected) {
        std::string what;
        if (auto d = life::testing::GridDifference(Board.CurrentGrid, expected.CurrentGrid); !d.empty())
            what += "CurrentGrid: " + d + "; ";
        if (auto d = life::testing::GridDifference(Board.NextGrid, expected.NextGrid); !d.empty())
            what += "NextGrid: " + d + "; ";
        if (auto d = life::testing::GridDifference(Board.MemoryGrid, expected.MemoryGrid); !d.empty())
            what += "MemoryGrid: " + d + "; ";
        if (Board.IterationCount != expected.IterationCount)
            what += "count " + std::to_string(Board.IterationCount) + ", not " +
                    std::to_string(expected.IterationCount) + "; ";
        if (Board.TailLength != expected.TailLength || Board.PreviousTailLength != expected.PreviousTailLength)
            what += "tail " + std::to_string(Board.TailLength) + ", not " + std::to_string(expected.TailLength);
        if (what.empty()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << what;
    }

    // The generations computed since the last mark, up to `now`, end their undo step.
    void CloseGenerations(const life::BoardState& now) {
        if (offset > 0 || now.IterationCount == count[at]) return;
        const int32_t generations = now.IterationCount - count[at];
        const int64_t backable = line[at].backable + generations;
        Truncate();
        Push(now, generations, backable);
        lastWasTail = false;
    }

    // A new step after Back cuts the step it is in at the point on screen.
    void Truncate() {
        line.erase(line.begin() + static_cast<std::ptrdiff_t>(at) + 1, line.end());
        count.resize(at + 1);
    }

    void CutAtBack(const life::BoardState& now) {
        Truncate();
        if (offset == 0) return;
        Mark& cut = line[at];
        cut.Set(now);
        count[at] = now.IterationCount;
        cut.generations -= static_cast<int32_t>(offset);
        cut.backable -= offset;
        offset = 0;
    }

    void Remember(Action action, const life::BoardState& before) {
        switch (action) {
            case Action::Step:
            case Action::Forward:
                CloseGenerations(before);
                CutAtBack(before);
                Push(Board, 1, line[at].backable + 1);
                lastWasTail = false;
                break;
            case Action::Undo:
            case Action::Redo:
            case Action::Back:
            case Action::Run:
            case Action::Stop:
            case Action::Glider:
            case Action::Rabbits:
            case Action::SpeedBar:
            case Action::Save:
            case Action::SaveCancelled:
            case Action::OpenCancelled:
            case Action::OpenDamaged: break;
            default: {
                // Everything else is a change when it changed the board.
                if (SameState(Board, before)) break;
                const bool tail = action == Action::TailBar;
                if (tail && lastWasTail && offset == 0 && at + 1 == line.size() && at > 0 &&
                    before.IterationCount == count[at]) {
                    line[at].Set(Board);
                    break;
                }
                CloseGenerations(before);
                CutAtBack(before);
                Push(Board, 0, 0);
                lastWasTail = tail;
            }
        }
    }

    // After a move in time: the run has ended, and the test's own
    // expectations take the state that came back.
    void AfterMove() {
        expected.running = false;
        expected.stopRequested = true;
        expected.memory = Board.MemoryGrid;
        expected.tail = Board.TailLength;
        // Cells clicked before the point came back differ between the grids again.
        clicked.reset();
        for (int x = 0; x < GridSize; ++x)
            for (int y = 0; y < GridSize; ++y)
                if (Board.NextGrid[x][y] != Board.CurrentGrid[x][y]) clicked.set(x * GridSize + y);
        countAtCheck = Board.IterationCount;
        lastWasTail = false;
        EXPECT_EQ(form->TrackBarTail->value(), Board.TailLength) << "the tail bar";
    }

    // The window's keys, pressed on whatever control has the focus; now and
    // then the focus moves first, to any control but the counter box.
    void PressKeys(const QKeySequence& keys) {
        QWidget* const controls[] = {form->ButtonRun,  form->ButtonStep,   form->ButtonStop, form->ButtonRandom,
                                     form->ButtonDead, form->ButtonRecall, form->TrackBar1,  form->ButtonOpen,
                                     form->ButtonSave, form->ImageGlider,  form->ImageRabbit};
        if (Chance(30) || QApplication::focusWidget() == form->EditIterations)
            controls[Uniform(0, static_cast<int>(std::size(controls)) - 1)]->setFocus(Qt::TabFocusReason);
        // The keyboard comes back to the window as a window-system event after a dialog.
        if (QApplication::activeWindow() != form.get()) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(form.get())) << "the window never got the keyboard back";
        }
        QWidget* target = QApplication::focusWidget();
        QTest::keySequence(target ? target : form.get(), keys);
    }

    void Undo(const life::BoardState& before) {
        CloseGenerations(before);
        PressKeys(QKeySequence(Qt::CTRL | Qt::Key_Z));
        if (at > 0 || offset > 0) {
            at = at > 0 ? at - 1 : 0;
            offset = 0;
        }
        EXPECT_TRUE(BoardIs(line[at])) << "after Undo";
        AfterMove();
    }

    void Redo(const life::BoardState& before) {
        CloseGenerations(before);
        PressKeys(Chance(50) ? QKeySequence(Qt::CTRL | Qt::Key_Y) : QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
        if (offset > 0)
            offset = 0;
        else if (at + 1 < line.size())
            ++at;
        EXPECT_TRUE(BoardIs(line[at])) << "after Redo";
        AfterMove();
    }

    // Where the test has not seen the generation before, Back must give one
    // whose next generation is the board it left.
    void Back(const life::BoardState& before) {
        CloseGenerations(before);
        PressKeys(QKeySequence(Qt::CTRL | Qt::Key_Left));
        if (line[at].backable - offset == 0) {
            EXPECT_TRUE(BoardIs(before)) << "Back at the last change does nothing";
        } else if (++offset == line[at].generations) {
            --at;
            offset = 0;
            EXPECT_TRUE(BoardIs(line[at])) << "after Back";
        } else {
            life::BoardState next = Board;
            next.IterationCount += 1;
            life::ComputeNextGenerationReference(next);
            life::CommitNext(next);
            EXPECT_TRUE(SameState(next, before)) << "Back gave a generation that does not lead to the one before";
            EXPECT_EQ(Board.IterationCount, before.IterationCount - 1);
            EXPECT_EQ(Board.MemoryGrid, before.MemoryGrid);
        }
        AfterMove();
    }

    void Forward(const life::BoardState& before) {
        PressKeys(QKeySequence(Qt::CTRL | Qt::Key_Right));
        expected.running = false;
        expected.stopRequested = true;
        EXPECT_EQ(Board.IterationCount, before.IterationCount + 1);
        EXPECT_TRUE(SameGrid(Board.NextGrid, Board.CurrentGrid));
        clicked.reset();
    }

    // KiB held by the history and by the test's marks.
    long Apart() const {
        const size_t whole = std::min(line.size(), WholeMarks) * sizeof(life::BoardState);
        return static_cast<long>((Form1->Session->history().Bytes() + whole) / 1024);
    }

    std::vector<Mark> line;
    std::vector<int32_t> count;  // the counter at each mark
    size_t at = 0;
    int64_t offset = 0;  // generations Back has walked before line[at]
    bool lastWasTail = false;

    uint64_t seed = DefaultSeed;
    long target = DefaultActions;
    long done = 0;
    int depth = 0;
    std::mt19937_64 random;
    Expected expected;
    std::bitset<GridSize * GridSize> clicked;  // since the last generation or whole-board change
    int32_t countAtCheck = 0;
    life::testing::ScratchFolder folder;
    std::map<std::string, CellGrid> saved;  // what each file written by Save must hold
    std::map<QString, QByteArray> damaged;
    std::map<QString, std::pair<QByteArray, std::vector<std::string>>> patterns;  // the file and its picture
    struct {
        long insideRuns = 0, nestedRuns = 0, dialogs = 0, questions = 0, boxes = 0;
    } tally;
};

TEST_F(SoakTest, ThousandsOfRandomUserActionsKeepTheWindowConsistentAndTheProcessFlat) {
    std::printf("[ soak     ] seed %llu (LIFE_SOAK_SEED), %ld actions (LIFE_SOAK_ACTIONS)\n",
                static_cast<unsigned long long>(seed), target);
    std::fflush(stdout);
    ASSERT_GT(target, 0);
    // Qt's caches, the dialogs and the allocator settle within the first tenth.
    const long warmUp = target / 10;
    long residentAtWarmUp = -1, allocatedAtWarmUp = -1;
    while (Going()) {
        Act();
        if (residentAtWarmUp < 0 && done >= warmUp) {
            const long history = Apart();
            residentAtWarmUp = ResidentKiB() - history;
            allocatedAtWarmUp = AllocatedKiB() < 0 ? -1 : AllocatedKiB() - history;
        }
    }
    ASSERT_FALSE(HasFailure());
    ASSERT_GE(done, target);
    // The history may hold up to its budget, and the test keeps its own copy
    // of the past: both are counted apart.
    const long history = Apart();
    const long resident = ResidentKiB() - history, allocated = AllocatedKiB() < 0 ? -1 : AllocatedKiB() - history;
    std::printf("[ soak     ] the history holds %zu KiB, %zu undo steps\n", Form1->Session->history().Bytes() / 1024,
                Form1->Session->history().UndoDepth());
    std::printf("[ soak     ] %ld actions; besides the history, resident %ld KiB after the warm-up, %ld KiB at the end",
                done, residentAtWarmUp, resident);
    if (allocated >= 0)
        std::printf("; allocated %ld KiB after the warm-up, %ld KiB at the end", allocatedAtWarmUp, allocated);
    std::printf(
        "\n[ soak     ] %ld actions inside runs, %ld nested runs, %ld file dialogs, %ld replace questions, "
        "%ld failure messages\n",
        tally.insideRuns, tally.nestedRuns, tally.dialogs, tally.questions, tally.boxes);
    std::fflush(stdout);
    EXPECT_LT(resident - residentAtWarmUp, ResidentGrowthLimitKiB) << "the process grows";
    if (allocated >= 0) {
        EXPECT_LT(allocated - allocatedAtWarmUp, AllocatedGrowthLimitKiB) << "the heap grows";
    }
}

}  // namespace
