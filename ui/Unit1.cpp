// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit1.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QShowEvent>
#include <QSignalBlocker>
#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "BoardFile.h"
#include "Clipboard.h"
#include "DroppedFile.h"
#include "Edits.h"
#include "Export.h"
#include "MemoryFile.h"
#include "Painters.h"
#include "PopulationWindow.h"
#include "QuietFileDialog.h"
#include "Random.h"
#include "Reset.h"
#include "RleWriter.h"
#include "Rule.h"
#include "ScreenReader.h"

TForm1* Form1 = nullptr;
life::BoardState Board;
life::History BoardHistory;
bool RecordingGenerations = true;

namespace {

// A Step, and the first generation of each run, begin an undo step of their
// own; the rest of a run joins its first.
bool generationStartsGroup = true;

const QColor PanelColour(255, 128, 64);      // 0x4080FF
const QColor SelectedColour(244, 227, 162);  // 0xA2E3F4

const char* const WindowCaption = QT_TRANSLATE_NOOP(
    "TForm1", " Conway's Game of Life - Veltrane -  with memory, save and open - Version 19 - 14 September 2009");

void SetColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
}

QPushButton* MakeButton(const char* name, const QString& caption, QWidget* parent, int left, int top, int width) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, top, width, 25);
    // Return and Enter press the focused button, as Space does; outside a
    // dialog Qt would ignore them.
    button->setAutoDefault(true);
    return button;
}

// Labels keep their left and top and take the width their caption needs.
QLabel* MakeLabel(const char* name, const QString& caption, QWidget* parent, int left, int top, int height) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(left, top);
    label->adjustSize();
    label->resize(label->width(), height);
    return label;
}

QSlider* MakeTrackBar(const char* name, QWidget* parent, QRect geometry, int position, int tickEvery) {
    auto* bar = new QSlider(Qt::Horizontal, parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setGeometry(geometry);
    bar->setRange(0, 100);
    bar->setValue(position);
    bar->setTickPosition(QSlider::TicksBelow);
    bar->setTickInterval(tickEvery);
    return bar;
}

QGroupBox* MakeGroupBox(const char* name, const QString& caption, QWidget* parent, QRect geometry) {
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(geometry);
    return box;
}

QFrame* MakePanel(const char* name, QWidget* parent, int left, int top) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setGeometry(left, top, 60, 60);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setAutoFillBackground(true);
    SetColour(panel, PanelColour);
    return panel;
}

PictureLabel* MakePicture(const char* name, const char* resource, QWidget* panel) {
    auto* picture = new PictureLabel(QString::fromLatin1(resource), panel);
    picture->setObjectName(QString::fromLatin1(name));
    picture->move(5, 5);
    return picture;
}

QFileDialog* MakeFileDialog(const char* name, QFileDialog::AcceptMode mode, QWidget* parent) {
    auto* dialog = new QFileDialog(parent);
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->setAcceptMode(mode);
    dialog->setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    WatchFolderOnlyWhileShown(dialog);
    return dialog;
}

class FormDisplay : public life::BoardDisplay {
public:
    void ShowIterationCount(int32_t count) override { ::ShowIterationCount(count); }
    void PaintBoard() override { ::PaintBoard(); }
};

class EditText : public life::TextBox {
public:
    explicit EditText(QLineEdit* edit) : edit_(edit) {}
    void SetText(const char* text) override { SetTextPaced(edit_, QString::fromLatin1(text)); }

private:
    QLineEdit* edit_;
};

// The drag under way: the state its first cell took, and the pixel the
// pointer was at last.
struct Stroke {
    bool active = false;
    bool alive = false;
    int x = 0, y = 0;
} stroke;

}  // namespace

void ShowIterationCount(int32_t count) {
    EditText box(Form1->EditIterations);
    life::ShowIterationCount(box, count);
}

void PaintBoard() {
    life::PaintBoard(Form1->PaintBox1->canvas(), Board);
    Form1->PaintBox1->Present();
}

void ResetBoard(life::ResetMode mode) {
    FormDisplay display;
    life::ResetBoard(Board, mode, display);
    RecordBoardChange();
}

void RecordBoardChange(life::History::Merge merge) { BoardHistory.RecordChange(Board, merge); }

void MoveThroughHistory(HistoryMove move) {
    Form1->ButtonStopClick();
    if ((BoardHistory.*move)(Board)) ShowRestoredBoard();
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
    // Wraps like the 32-bit counter it is instead of overflowing.
    Board.IterationCount = static_cast<int32_t>(static_cast<uint32_t>(Board.IterationCount) + 1u);
    life::ComputeNextGeneration(Board);
    life::PaintChanges(Form1->PaintBox1->canvas(), Board);
    life::CommitNext(Board);
    if (RecordingGenerations) BoardHistory.RecordGeneration(Board, generationStartsGroup);
    generationStartsGroup = false;
    ShowIterationCount(Board.IterationCount);
    if (refresh == ScreenRefresh::Now || Board.StepDelay > 0)
        Form1->PaintBox1->Present();
    else
        Form1->PaintBox1->PresentAtFramePace();
    if (Board.StepDelay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(Board.StepDelay));
}

void RunLoop() {
    if (Board.IterationCount == 0) Board.MemoryGrid = Board.CurrentGrid;
    while (!Board.StopRequested) {
        StepOnce(ScreenRefresh::AtFramePace);
        QCoreApplication::processEvents();
    }
    // The last generations drawn between two frames still have to reach the screen.
    if (Form1) Form1->PaintBox1->Present();
}

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    Form1 = this;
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
    ConnectEvents();
    BoardHistory.Start(Board);
    setAcceptDrops(true);
}

TForm1::~TForm1() {
    Board.StopRequested = true;
    if (Form1 == this) Form1 = nullptr;
}

void TForm1::CreateControls() {
    PaintBox1 = new BoardSurface(this);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    PaintBox1->setGeometry(16, 16, life::BoardPixels, life::BoardPixels);

    ButtonRun = MakeButton("ButtonRun", tr("Run"), this, 533, 24, 60);
    ButtonStep = MakeButton("ButtonStep", tr("Step"), this, 533, 55, 60);
    ButtonStop = MakeButton("ButtonStop", tr("Stop"), this, 533, 86, 60);
    Label1 = MakeLabel("Label1", tr("Frames"), this, 610, 40, 13);
    EditIterations = new QLineEdit(QStringLiteral(" 0"), this);
    EditIterations->setObjectName(QStringLiteral("EditIterations"));
    EditIterations->setGeometry(600, 56, 57, 21);
    Label4 = MakeLabel("Label4", tr("Short - Tail Length - Long"), this, 533, 128, 13);
    TrackBarTail = MakeTrackBar("TrackBarTail", this, {532, 147, 130, 28}, Board.TailLength, 10);
    Label2 = MakeLabel("Label2", tr("Fast"), this, 533, 200, 13);
    TrackBar1 = MakeTrackBar("TrackBar1", this, {557, 197, 79, 21}, Board.StepDelay, 25);
    Label3 = MakeLabel("Label3", tr("Slow"), this, 639, 200, 13);

    GroupBoxReset = MakeGroupBox("GroupBoxReset", tr(" Reset "), this, {531, 224, 131, 116});
    ButtonRandom = MakeButton("ButtonRandom", tr("Random"), GroupBoxReset, 32, 16, 75);
    ButtonDead = MakeButton("ButtonDead", tr("Dead"), GroupBoxReset, 32, 48, 75);
    ButtonRecall = MakeButton("ButtonRecall", tr("Recall"), GroupBoxReset, 32, 79, 75);

    PanelGider = MakePanel("PanelGider", this, 533, 355);
    ImageGlider = MakePicture("ImageGlider", ":/glider.bmp", PanelGider);
    PanelRabbits = MakePanel("PanelRabbits", this, 602, 355);
    ImageRabbit = MakePicture("ImageRabbit", ":/rabbit.bmp", PanelRabbits);

    GroupBox1 = MakeGroupBox("GroupBox1", tr(" File "), this, {533, 430, 129, 84});
    ButtonOpen = MakeButton("ButtonOpen", tr("Open"), GroupBox1, 30, 17, 75);
    ButtonSave = MakeButton("ButtonSave", tr("Save"), GroupBox1, 30, 48, 75);

    OpenDialog1 = MakeFileDialog("OpenDialog1", QFileDialog::AcceptOpen, this);
    SaveDialog1 = MakeFileDialog("SaveDialog1", QFileDialog::AcceptSave, this);
    dialogPrompts_ = std::make_unique<DialogPrompts>(OpenDialog1, SaveDialog1, this);
    prompts_ = dialogPrompts_.get();

    // Tab order: Run, Step, Stop, the reset group, the counter, the speed bar,
    // the rabbit and glider pictures, the file group, the tail bar, the board.
    QWidget* const tabOrder[] = {ButtonRun,    ButtonStep,     ButtonStop,   ButtonRandom, ButtonDead,
                                 ButtonRecall, EditIterations, TrackBar1,    ImageRabbit,  ImageGlider,
                                 ButtonOpen,   ButtonSave,     TrackBarTail, PaintBox1};
    for (size_t i = 1; i < std::size(tabOrder); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);
    ButtonRun->setFocus();  // the chain no longer starts at the first control made
    DescribeControls();

    // Each control fills its own background with the window's colour, so that
    // its own repaints (a new count every generation, a focus frame) stop at
    // it: only a paint of the window itself repaints the whole board.
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control->isWindow() || control == PaintBox1) continue;
        control->setBackgroundRole(QPalette::Window);
        control->setAutoFillBackground(true);
    }
}

// What a screen reader says: a name for every control and what it does.
void TForm1::DescribeControls() {
    struct Description {
        QWidget* control;
        const char* name;  // nullptr keeps the caption
        const char* description;
    };
    const Description descriptions[] = {
        {PaintBox1, QT_TR_NOOP("Board"),
         QT_TR_NOOP("100 by 100 cells. Left click flips a cell, dragging draws; right or middle click stamps the "
                    "selected pattern. From the keyboard: arrows move the cursor, Shift ten cells; Space flips, "
                    "Return stamps")},
        {ButtonRun, nullptr, QT_TR_NOOP("Runs generation after generation until Stop")},
        {ButtonStep, nullptr, QT_TR_NOOP("Computes one generation and ends a run")},
        {ButtonStop, nullptr, QT_TR_NOOP("Ends the run")},
        {EditIterations, QT_TR_NOOP("Generation counter"), QT_TR_NOOP("Generations since the last reset")},
        {TrackBarTail, QT_TR_NOOP("Tail length"), QT_TR_NOOP("Generations a dead cell takes to fade out, 0 to 100")},
        {TrackBar1, QT_TR_NOOP("Step delay"),
         QT_TR_NOOP("Milliseconds to wait after each generation, fast 0 to slow 100")},
        {GroupBoxReset, QT_TR_NOOP("Reset"), QT_TR_NOOP("Resets the board")},
        {ButtonRandom, nullptr, QT_TR_NOOP("Fills the board at random, about half alive")},
        {ButtonDead, nullptr, QT_TR_NOOP("Clears the board")},
        {ButtonRecall, nullptr, QT_TR_NOOP("Brings back the start pattern of the last run")},
        {PanelGider, QT_TR_NOOP("Glider pattern"), nullptr},
        {ImageGlider, QT_TR_NOOP("Glider"), QT_TR_NOOP("Selects the glider for stamping with the right mouse button")},
        {PanelRabbits, QT_TR_NOOP("Rabbits pattern"), nullptr},
        {ImageRabbit, QT_TR_NOOP("Rabbits"),
         QT_TR_NOOP("Selects the rabbits for stamping with the right mouse button")},
        {GroupBox1, QT_TR_NOOP("File"), QT_TR_NOOP("Saves or opens the start pattern")},
        {ButtonOpen, nullptr, QT_TR_NOOP("Opens a saved start pattern or a pattern file and recalls it")},
        {ButtonSave, nullptr, QT_TR_NOOP("Saves the start pattern of the last run to a file")},
    };
    for (const Description& d : descriptions) {
        if (d.name) d.control->setAccessibleName(tr(d.name));
        if (d.description) d.control->setAccessibleDescription(tr(d.description));
        // A tooltip on the board would hide cells while one draws.
        if (d.description && d.control != PaintBox1 && qobject_cast<QGroupBox*>(d.control) == nullptr) {
            QString tip = tr(d.description);
            if (auto* button = qobject_cast<QAbstractButton*>(d.control); button && !button->shortcut().isEmpty())
                tip += QStringLiteral(" (%1)").arg(button->shortcut().toString(QKeySequence::NativeText));
            d.control->setToolTip(tip);
        }
    }
    // Each visible label names what it labels.
    Label1->setBuddy(EditIterations);
    Label4->setBuddy(TrackBarTail);
    Label2->setBuddy(TrackBar1);
    Label3->setBuddy(TrackBar1);
}

void TForm1::ConnectEvents() {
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

// Window-wide keys; a text box with the focus keeps those it edits with.
void TForm1::CreateActions() {
    const auto make = [this](const char* name, const QString& text, const QList<QKeySequence>& keys) {
        auto* action = new QAction(text, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcuts(keys);
        addAction(action);
        return action;
    };
    ActionUndo = make("ActionUndo", tr("Undo"), {QKeySequence(Qt::CTRL | Qt::Key_Z)});
    ActionRedo = make("ActionRedo", tr("Redo"),
                      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    ActionBack = make("ActionBack", tr("Back one generation"), {QKeySequence(Qt::CTRL | Qt::Key_Left)});
    ActionForward = make("ActionForward", tr("Forward one generation"), {QKeySequence(Qt::CTRL | Qt::Key_Right)});
    ActionCopy = make("ActionCopy", tr("Copy"), CopyKeys());
    ActionPaste = make("ActionPaste", tr("Paste"), PasteKeys());
    ActionSavePattern =
        make("ActionSavePattern", tr("Save pattern…"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)});
    ActionSavePicture = make("ActionSavePicture", tr("Save picture…"), {QKeySequence(Qt::CTRL | Qt::Key_E)});
    ActionSaveAnimation =
        make("ActionSaveAnimation", tr("Save animation…"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)});
    ContextMenu = new QMenu(this);
    ContextMenu->setObjectName(QStringLiteral("ContextMenu"));
    ContextMenu->addActions({ActionUndo, ActionRedo});
    ContextMenu->addSeparator();
    ContextMenu->addActions({ActionBack, ActionForward});
    ContextMenu->addSeparator();
    ContextMenu->addActions({ActionCopy, ActionPaste});
    ContextMenu->addSeparator();
    ContextMenu->addActions({ActionSavePattern, ActionSavePicture, ActionSaveAnimation});
    ActionPopulation = make("ActionPopulation", tr("Population"), {QKeySequence(Qt::CTRL | Qt::Key_G)});
    ActionPopulation->setCheckable(true);
    Population = new PopulationWindow(
        [](int64_t offset) {
            Form1->ButtonStopClick();
            if (BoardHistory.GoToGeneration(offset, Board)) ShowRestoredBoard();
        },
        this);
    Population->addAction(ActionPopulation);
    connect(Population, &PopulationWindow::closed, this, [this] { ActionPopulation->setChecked(false); });
    ContextMenu->addAction(ActionPopulation);
    connect(ContextMenu, &QMenu::aboutToShow, this, &TForm1::UpdateMenu);
    // Disabled only while the menu shows, so that the keys always work.
    connect(ContextMenu, &QMenu::aboutToHide, this, [this] {
        for (QAction* action : ContextMenu->actions()) action->setEnabled(true);
    });
}

// What can do nothing now is shown disabled.
void TForm1::UpdateMenu() {
    bool anyAlive = false;
    const int32_t alive = Board.AliveValue();
    for (const auto& column : Board.CurrentGrid)
        anyAlive = anyAlive || std::find(column.begin(), column.end(), alive) != column.end();
    ActionUndo->setEnabled(BoardHistory.CanUndo());
    ActionRedo->setEnabled(BoardHistory.CanRedo());
    ActionBack->setEnabled(BoardHistory.CanBack());
    ActionForward->setEnabled(true);
    ActionCopy->setEnabled(anyAlive);
    ActionPaste->setEnabled(ClipboardHasText());
}

void TForm1::contextMenuEvent(QContextMenuEvent* event) {
    const QPoint at = event->reason() == QContextMenuEvent::Mouse
                          ? event->globalPos()
                          : (focusWidget() ? focusWidget() : this)->mapToGlobal(QPoint(4, 4));
    ContextMenu->popup(at);
    event->accept();
}

// The Menu key and Shift+F10 that no control took; the counter box has a
// menu of its own.
void TForm1::keyPressEvent(QKeyEvent* event) {
    const bool menuKey =
        event->key() == Qt::Key_Menu || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (!menuKey || focusWidget() == EditIterations) return QWidget::keyPressEvent(event);
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(), QCursor::pos(), event->modifiers());
    contextMenuEvent(&request);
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

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (DroppedFile(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TForm1::dropEvent(QDropEvent* event) {
    const auto path = DroppedFile(event->mimeData());
    if (!path) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Queued: a message box shown inside the drop would hold the file
    // manager's drag until it is answered.
    QMetaObject::invokeMethod(
        this, [this, file = *path] { OpenBoardFile(prompts(), file); }, Qt::QueuedConnection);
}

void TForm1::FormShow() {
    life::SeedRandom();
    ResetBoard(life::ResetRandom);
    // The first board is where the past begins.
    BoardHistory.Start(Board);
}

void TForm1::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    FormPaint();
}

// The window, or the board surface on its own, has been exposed: draw the
// whole board afresh. A repaint from here would recurse, so the screen gets
// it from the event loop.
void TForm1::FormPaint() {
    life::PaintBoard(PaintBox1->canvas(), Board);
    PaintBox1->PresentLater();
}

// The tail length is changed only while the board stands still.
void TForm1::ShowTailControls(bool shown) {
    Label4->setVisible(shown);
    TrackBarTail->setVisible(shown);
}

void TForm1::ButtonRunClick() {
    ShowTailControls(false);
    Board.StopRequested = false;
    generationStartsGroup = true;
    RunLoop();
}

void TForm1::ButtonStepClick() {
    ShowTailControls(true);
    Board.StopRequested = true;
    generationStartsGroup = true;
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

// The selected pattern's panel is highlighted, the other one is not.
void TForm1::SelectPattern(life::PatternKind pattern) {
    Board.SelectedPattern = pattern;
    SetColour(PanelGider, pattern == life::PatternGlider ? SelectedColour : PanelColour);
    SetColour(PanelRabbits, pattern == life::PatternRabbits ? SelectedColour : PanelColour);
    ImageGlider->setChecked(pattern == life::PatternGlider);
    ImageRabbit->setChecked(pattern == life::PatternRabbits);
}

void TForm1::ImageGliderClick() { SelectPattern(life::PatternGlider); }
void TForm1::ImageRabbitClick() { SelectPattern(life::PatternRabbits); }

void TForm1::PaintBox1MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers, int X, int Y) {
    MouseDownOnBoard(Button, X, Y);
}

void TForm1::TrackBarTailChange() {
    life::ChangeTailLength(Board, TrackBarTail->value());
    RecordBoardChange(life::History::Merge::TailLength);
}

void TForm1::ButtonSaveClick() { SaveMemoryFile(*prompts_); }
void TForm1::ActionSavePatternExecute() { SavePatternFile(*prompts_); }
void TForm1::ButtonOpenClick() { OpenMemoryFile(*prompts_); }
void TForm1::ActionPasteExecute() { PasteBoard(*prompts_); }
void TForm1::ActionCopyExecute() { CopyBoard(); }
void TForm1::ActionUndoExecute() { MoveThroughHistory(&life::History::Undo); }
void TForm1::ActionRedoExecute() { MoveThroughHistory(&life::History::Redo); }
void TForm1::ActionBackExecute() { MoveThroughHistory(&life::History::Back); }
// The next generation, exactly as Step computes it.
void TForm1::ActionForwardExecute() { ButtonStepClick(); }

void MouseDownOnBoard(Qt::MouseButton button, int X, int Y) {
    stroke.active = false;
    // Presses can arrive from outside the surface while the mouse is grabbed.
    if (X < 0 || Y < 0 || X >= life::BoardPixels || Y >= life::BoardPixels) return;
    const int x = X / life::CellPixels, y = Y / life::CellPixels;
    if (button == Qt::LeftButton) {
        life::ToggleCell(Board, x, y);
        stroke = {true, Board.CurrentGrid[x][y] == Board.AliveValue(), X, Y};
        // One drag is one undo step, however many cells it draws.
        BoardHistory.BreakMerge();
        RecordBoardChange(life::History::Merge::Stroke);
        PaintBoard();
    } else if (button == Qt::RightButton || button == Qt::MiddleButton) {
        if (!life::InsideStampBounds(x, y)) return;
        life::StampPattern(Board, x, y);
        RecordBoardChange();
        PaintBoard();
        // Inside a run the loop goes on to the next step and its sleep as
        // soon as this returns; what is pending (the screen's update among
        // it) is handled first, so the stamp shows at once at any speed.
        QCoreApplication::processEvents();
    }
}

void DragOnBoard(int X, int Y) {
    if (!stroke.active) return;
    // Every cell on the way from the last position, so a fast move leaves no gaps.
    const int dx = X - stroke.x, dy = Y - stroke.y, steps = std::max(std::abs(dx), std::abs(dy));
    bool changed = false;
    for (int i = 1; i <= steps; ++i) {
        const int px = stroke.x + dx * i / steps, py = stroke.y + dy * i / steps;
        if (px < 0 || py < 0 || px >= life::BoardPixels || py >= life::BoardPixels) continue;
        const int x = px / life::CellPixels, y = py / life::CellPixels;
        if ((Board.CurrentGrid[x][y] == Board.AliveValue()) == stroke.alive) continue;
        life::ToggleCell(Board, x, y);
        changed = true;
    }
    stroke.x = X;
    stroke.y = Y;
    if (!changed) return;
    RecordBoardChange(life::History::Merge::Stroke);
    PaintBoard();
}

void TForm1::SetPrompts(Prompts* prompts) { prompts_ = prompts ? prompts : dialogPrompts_.get(); }

void TForm1::ActionSavePictureExecute() { SaveBoardPicture(prompts()); }

void TForm1::ActionSaveAnimationExecute() { SaveBoardAnimation(prompts(), this, Board.StepDelay); }

void TForm1::ActionPopulationExecute() { Population->setVisible(ActionPopulation->isChecked()); }

void SaveMemoryFile(Prompts& prompts) {
    const auto path = prompts.FileToSave();
    if (!path) return;
    const life::FileResult result = life::WriteMemoryFile(*path, Board.MemoryGrid);
    if (!result) prompts.ShowFailure(QT_TRANSLATE_NOOP("TForm1", "Save"), result.Reason());
}

void SavePatternFile(Prompts& prompts) {
    const auto path = prompts.FileToSave();
    if (!path) return;
    const life::FileResult result = life::WriteRleFile(*path, Board.CurrentGrid, Board.AliveValue());
    if (!result) prompts.ShowFailure(QT_TRANSLATE_NOOP("TForm1", "Save pattern"), result.Reason());
}

void OpenMemoryFile(Prompts& prompts) {
    const auto path = prompts.FileToOpen();
    if (!path) return;
    OpenBoardFile(prompts, *path);
}

bool OpenBoardFile(Prompts& prompts, const std::string& path) {
    // A memory file or a pattern; one that does not load whole leaves the
    // memory, the board and the counter as they were.
    const life::FileResult result = life::LoadBoardFile(path, Board.AliveValue(), Board.MemoryGrid);
    if (!result) {
        prompts.ShowFailure(QT_TRANSLATE_NOOP("TForm1", "Open"), result.Reason());
        return false;
    }
    ResetBoard(life::ResetRecall);
    return true;
}

bool PasteBoard(Prompts& prompts) {
    const life::FileResult result = ReadClipboardGrid(Board.AliveValue(), Board.MemoryGrid);
    if (!result) {
        prompts.ShowFailure(QT_TRANSLATE_NOOP("TForm1", "Paste"), result.Reason());
        return false;
    }
    ResetBoard(life::ResetRecall);
    return true;
}

void CopyBoard() { WriteClipboardGrid(Board.CurrentGrid, Board.AliveValue()); }
