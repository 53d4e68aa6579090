// The window's actions, their keys and the context menu that lists them.
#include <QContextMenuEvent>
#include <QKeyEvent>

#include "Clipboard.h"
#include "Generation.h"
#include "PopulationWindow.h"
#include "Unit1.h"

// Window-wide keys; a text box with the focus keeps those it edits with.
void TForm1::CreateActions() {
    const auto make = [this](const char* name, const char* text, const QList<QKeySequence>& keys) {
        auto* action = new QAction(QString::fromUtf8(text), this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcuts(keys);
        addAction(action);
        return action;
    };
    ActionUndo = make("ActionUndo", "Undo", {QKeySequence(Qt::CTRL | Qt::Key_Z)});
    ActionRedo = make("ActionRedo", "Redo",
                      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    ActionBack = make("ActionBack", "Back one generation", {QKeySequence(Qt::CTRL | Qt::Key_Left)});
    ActionForward = make("ActionForward", "Forward one generation", {QKeySequence(Qt::CTRL | Qt::Key_Right)});
    ActionCopy = make("ActionCopy", "Copy", CopyKeys());
    ActionPaste = make("ActionPaste", "Paste", PasteKeys());
    ActionSavePattern =
        make("ActionSavePattern", "Save pattern…", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)});
    ActionSavePicture = make("ActionSavePicture", "Save picture…", {QKeySequence(Qt::CTRL | Qt::Key_E)});
    ActionSaveAnimation =
        make("ActionSaveAnimation", "Save animation…", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)});
    ContextMenu = new QMenu(this);
    ContextMenu->setObjectName(QStringLiteral("ContextMenu"));
    ContextMenu->addActions({ActionUndo, ActionRedo});
    ContextMenu->addSeparator();
    ContextMenu->addActions({ActionBack, ActionForward});
    ContextMenu->addSeparator();
    ContextMenu->addActions({ActionCopy, ActionPaste});
    ContextMenu->addSeparator();
    ContextMenu->addActions({ActionSavePattern, ActionSavePicture, ActionSaveAnimation});
    ActionPopulation = make("ActionPopulation", "Population", {QKeySequence(Qt::CTRL | Qt::Key_G)});
    ActionPopulation->setCheckable(true);
    Population = new PopulationWindow(
        *Session,
        [this](int64_t offset) {
            ButtonStopClick();
            Session->goToOffset(offset);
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
    const life::History& history = Session->history();
    ActionUndo->setEnabled(history.CanUndo());
    ActionRedo->setEnabled(history.CanRedo());
    ActionBack->setEnabled(history.CanBack());
    ActionForward->setEnabled(true);
    ActionCopy->setEnabled(life::CountLiveCells(Session->board()) > 0);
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
    const bool menuKey = event->key() == Qt::Key_Menu ||
                         (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (!menuKey || focusWidget() == EditIterations) return QWidget::keyPressEvent(event);
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(), QCursor::pos(), event->modifiers());
    contextMenuEvent(&request);
}

