// SPDX-License-Identifier: GPL-3.0-or-later
// The window, its handlers and the run loop.
#include "Unit1.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QSignalBlocker>
#include <chrono>
#include <thread>

#include "Edits.h"
#include "Painters.h"
#include "PopulationWindow.h"
#include "Random.h"
#include "ScreenReader.h"
#include "Unit1Parts.h"

TForm1* Form1 = nullptr;
life::BoardState Board;

namespace {

const char* const WindowCaption = QT_TRANSLATE_NOOP(
    "TForm1", " Conway's Game of Life - Veltrane -  with memory, save and open - Version 19 - 14 September 2009");

class EditText : public life::TextBox {
public:
    explicit EditText(QLineEdit* edit) : edit_(edit) {}
    void SetText(const char* text) override { SetTextPaced(edit_, QString::fromLatin1(text)); }

private:
    QLineEdit* edit_;
};

// At delay 0 a run marks what each generation changes and paints the marks
// once a display frame; the counter follows at the same pace. Everything
// else paints each generation as it comes.
life::ChangeMarks PendingChanges;
bool MarksPending = false;
bool PaintingAtFramePace = false;
bool InRunLoop = false;

// Input waits no longer than this for a run at delay 0.
constexpr qint64 InputNanoseconds = 1'000'000;

void ForgetMarks() {
    PendingChanges.Clear();
    MarksPending = false;
}

}  // namespace

bool PaintEachGeneration = false;

void ShowMarkedGenerations(ScreenRefresh refresh) {
    Form1->Session->settle();
    if (MarksPending)
        life::PaintMarked(Form1->PaintBox1->canvas(), Board, PendingChanges, Form1->Session->display().theme);
    MarksPending = false;
    PresentBoard(refresh);
    ShowIterationCount(Board.IterationCount);
}

void ShowIterationCount(int32_t count) {
    EditText box(Form1->EditIterations);
    life::ShowIterationCount(box, count);
}

void PaintBoard() {
    ForgetMarks();
    life::PaintBoard(Form1->PaintBox1->canvas(), Board, Form1->Session->display().theme);
    PresentBoard(ScreenRefresh::Now);
}

void ResetBoard(life::ResetMode mode) { Form1->Session->reset(mode); }

void RecordBoardChange(life::History::Merge merge) { Form1->Session->recordChange(merge); }

void MoveThroughHistory(HistoryMove move) {
    Form1->ButtonStopClick();
    Form1->Session->move(move);
}

void ShowRestoredBoard() {
    {
        // The bar follows the tail length without changing the board again.
        const QSignalBlocker quiet(Form1->TrackBarTail);
        Form1->TrackBarTail->setValue(Board.TailLength);
    }
    ShowIterationCount(Board.IterationCount);
    PaintBoard();
}

void StepOnce(ScreenRefresh refresh) {
    const bool atFramePace = refresh == ScreenRefresh::AtFramePace && Board.StepDelay == 0 && !PaintEachGeneration;
    // A generation painted at once must not be overtaken by older ones still marked.
    if (!atFramePace) {
        Form1->Session->settle();
        if (MarksPending) ShowMarkedGenerations();
    }
    PaintingAtFramePace = atFramePace;
    if (atFramePace)
        Form1->Session->advanceUnseen();
    else
        Form1->Session->advance();
    PaintingAtFramePace = false;
    if (atFramePace) {
        // With reduced flashing a board reaches the screen a few times a second; the rest wait as marks.
        if (Form1->PaintBox1->frameDue() && (!Form1->Session->display().reduceFlashing || Form1->RunFlashes.Due()))
            ShowMarkedGenerations(ScreenRefresh::AtFramePace);
    } else {
        PresentBoard(refresh);
    }
    if (Board.StepDelay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(Board.StepDelay));
}

void RunLoop() {
    Form1->Session->beginRun();
    const QScopedValueRollback running(InRunLoop, true);
    QElapsedTimer sinceInput;
    sinceInput.start();
    while (!Board.StopRequested) {
        StepOnce(ScreenRefresh::AtFramePace);
        if (SettledStopDue()) Form1->ButtonStopClick();
        // Handling input costs more than a generation, so at delay 0 it waits
        // up to a millisecond; Stop and the keys still answer within a frame.
        if (PaintEachGeneration || Board.StepDelay > 0 || sinceInput.nsecsElapsed() >= InputNanoseconds) {
            // Whatever input does reads the grids.
            Form1->Session->settle();
            QCoreApplication::processEvents();
            sinceInput.restart();
        }
    }
    // The generations marked since the last frame, and the exact count, still have to reach the screen.
    if (Form1)
        ShowMarkedGenerations();
    else
        ForgetMarks();
}

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    Form1 = this;
    Session = new BoardSession(Board, this);
    InstallAccessibleControls();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(tr(WindowCaption));
    setWindowIcon(QIcon(QStringLiteral(":/icon.bmp")));
    // Where the face is missing, one with its metrics keeps every caption whole.
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setPixelSize(11);
    setFont(font);
    setAutoFillBackground(true);
    SetColour(this, PanelColour);
    setGeometry(183, 77, 670, 531);
    CreateControls();
    CreateActions();
    CreateRuleAction();
    CreateFateControls();
    ConnectEvents();
    setAcceptDrops(true);
}

TForm1::~TForm1() {
    Board.StopRequested = true;
    if (Form1 == this) Form1 = nullptr;
}

void TForm1::ConnectEvents() {
    connect(Session, &BoardSession::boardChanged, this, [] { PaintBoard(); });
    connect(Session, &BoardSession::counterChanged, this, [](int32_t count) {
        if (!PaintingAtFramePace) ShowIterationCount(count);
    });
    connect(Session, &BoardSession::generationComputed, this, [this] {
        if (!PaintingAtFramePace) {
            life::PaintChanges(PaintBox1->canvas(), Board, Session->display().theme);
            return;
        }
        PendingChanges.Mark(Board);
        MarksPending = true;
    });
    connect(Session, &BoardSession::generationsSettled, this, [](const life::CompactRun& run) {
        PendingChanges.Mark(run);
        MarksPending = true;
    });
    connect(Session, &BoardSession::restored, this, [] { ShowRestoredBoard(); });
    PaintBox1->onExposed = [this] { FormPaint(); };
    PaintBox1->describeCell = [](int x, int y) { return DescribeCell(Board, x, y); };
    connect(PaintBox1, &BoardSurface::mouseDown, this, &TForm1::PaintBox1MouseDown);
    connect(PaintBox1, &BoardSurface::mouseDrag, this, [](int x, int y) { DragOnBoard(x, y); });
    connect(ButtonRun, &QPushButton::clicked, this, &TForm1::ButtonRunClick);
    connect(ButtonStep, &QPushButton::clicked, this, &TForm1::ButtonStepClick);
    connect(ButtonStop, &QPushButton::clicked, this, &TForm1::ButtonStopClick);
    connect(TrackBar1, &QSlider::valueChanged, this, &TForm1::TrackBar1Change);
    connect(TrackBarTail, &QSlider::valueChanged, this, &TForm1::TrackBarTailChange);
    connect(ButtonRandom, &QPushButton::clicked, this, &TForm1::ButtonRandomClick);
    connect(ButtonDead, &QPushButton::clicked, this, &TForm1::ButtonDeadClick);
    connect(ButtonRecall, &QPushButton::clicked, this, &TForm1::ButtonRecallClick);
    connect(ImageGlider, &PictureLabel::clicked, this, &TForm1::ImageGliderClick);
    connect(ImageRabbit, &PictureLabel::clicked, this, &TForm1::ImageRabbitClick);
    connect(ButtonOpen, &QPushButton::clicked, this, &TForm1::ButtonOpenClick);
    connect(ButtonSave, &QPushButton::clicked, this, &TForm1::ButtonSaveClick);
    connect(ActionUndo, &QAction::triggered, this, &TForm1::ActionUndoExecute);
    connect(ActionRedo, &QAction::triggered, this, &TForm1::ActionRedoExecute);
    connect(ActionBack, &QAction::triggered, this, &TForm1::ActionBackExecute);
    connect(ActionForward, &QAction::triggered, this, &TForm1::ActionForwardExecute);
    connect(ActionCopy, &QAction::triggered, this, &TForm1::ActionCopyExecute);
    connect(ActionPaste, &QAction::triggered, this, &TForm1::ActionPasteExecute);
    connect(ActionSavePattern, &QAction::triggered, this, &TForm1::ActionSavePatternExecute);
    connect(ActionSavePicture, &QAction::triggered, this, &TForm1::ActionSavePictureExecute);
    connect(ActionSaveAnimation, &QAction::triggered, this, &TForm1::ActionSaveAnimationExecute);
    connect(ActionPopulation, &QAction::triggered, this, &TForm1::ActionPopulationExecute);
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A restore from minimised is spontaneous and must not reseed or reset.
    if (event->spontaneous() || shown_) return;
    shown_ = true;
    FormShow();
}

void TForm1::closeEvent(QCloseEvent* event) {
    // A run in progress unwinds; the application then ends its event loop.
    Board.StopRequested = true;
    QWidget::closeEvent(event);
}

void TForm1::FormShow() {
    life::SeedRandom();
    ResetBoard(life::ResetRandom);
    // The first board is where the past begins.
    Session->start();
}

void TForm1::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    FormPaint();
}

// The window, or the board surface on its own, has been exposed: draw the
// whole board afresh. A repaint from here would recurse, so the screen gets
// it from the event loop.
void TForm1::FormPaint() {
    // With reduced flashing a run's image holds the last board shown: an
    // expose must not bring one that the limit still holds back, and the
    // surface paints what of it was exposed from that image.
    const bool limited = InRunLoop && Session->display().reduceFlashing;
    if (limited && !RunFlashes.Due()) return;
    ForgetMarks();
    life::PaintBoard(PaintBox1->canvas(), Board, Session->display().theme);
    if (limited) RunFlashes.Shown();
    PaintBox1->presentLater();
}

// The tail length is changed only while the board stands still.
void TForm1::ShowTailControls(bool shown) {
    Label4->setVisible(shown);
    TrackBarTail->setVisible(shown);
}

void TForm1::ButtonRunClick() {
    ShowTailControls(false);
    Board.StopRequested = false;
    RunLoop();
}

void TForm1::ButtonStepClick() {
    ShowTailControls(true);
    Board.StopRequested = true;
    Session->beginSteps();
    StepOnce();
}

void TForm1::ButtonStopClick() {
    ShowTailControls(true);
    Board.StopRequested = true;
}

void TForm1::TrackBar1Change() { Board.StepDelay = TrackBar1->value(); }

void TForm1::ButtonRandomClick() { ResetBoard(life::ResetRandom); }
void TForm1::ButtonDeadClick() { ResetBoard(life::ResetDead); }
void TForm1::ButtonRecallClick() { ResetBoard(life::ResetRecall); }

void TForm1::TrackBarTailChange() {
    // Cells marked during a run are painted in the colours of the tail they changed under.
    if (MarksPending) ShowMarkedGenerations();
    Session->changeTailLength(TrackBarTail->value());
}

void TForm1::ActionUndoExecute() { MoveThroughHistory(&life::History::Undo); }
void TForm1::ActionRedoExecute() { MoveThroughHistory(&life::History::Redo); }
void TForm1::ActionBackExecute() { MoveThroughHistory(&life::History::Back); }
// The next generation, exactly as Step computes it.
void TForm1::ActionForwardExecute() { ButtonStepClick(); }

void TForm1::ActionPopulationExecute() { Population->setVisible(ActionPopulation->isChecked()); }
