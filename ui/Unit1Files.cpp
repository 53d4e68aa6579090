// SPDX-License-Identifier: GPL-3.0-or-later
// Files, the clipboard, drops and picture exports.
#include <QDragEnterEvent>
#include <QDropEvent>

#include "Clipboard.h"
#include "DroppedFile.h"
#include "Export.h"
#include "MemoryFile.h"
#include "RleWriter.h"
#include "Unit1.h"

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

void TForm1::SetPrompts(Prompts* prompts) { prompts_ = prompts ? prompts : dialogPrompts_.get(); }

void TForm1::ButtonSaveClick() { SaveMemoryFile(*prompts_); }
void TForm1::ActionSavePatternExecute() { SavePatternFile(*prompts_); }
void TForm1::ButtonOpenClick() { OpenMemoryFile(*prompts_); }
void TForm1::ActionPasteExecute() { PasteBoard(*prompts_); }
void TForm1::ActionCopyExecute() { CopyBoard(); }
void TForm1::ActionSavePictureExecute() { SaveBoardPicture(prompts(), *Session); }
void TForm1::ActionSaveAnimationExecute() { SaveBoardAnimation(prompts(), this, *Session); }

void SaveMemoryFile(Prompts& prompts) {
    const auto path = prompts.fileToSave();
    if (!path) return;
    const life::FileResult result = life::WriteMemoryFile(*path, Board.MemoryGrid);
    if (!result) prompts.showFailure(QT_TRANSLATE_NOOP("TForm1", "Save"), result.Reason());
}

void SavePatternFile(Prompts& prompts) {
    const auto path = prompts.fileToSave();
    if (!path) return;
    const life::FileResult result = life::WriteRleFile(*path, Board.CurrentGrid, Board.AliveValue(), Board.Rule);
    if (!result) prompts.showFailure(QT_TRANSLATE_NOOP("TForm1", "Save pattern"), result.Reason());
}

void OpenMemoryFile(Prompts& prompts) {
    const auto path = prompts.fileToOpen();
    if (!path) return;
    OpenBoardFile(prompts, *path);
}

bool OpenBoardFile(Prompts& prompts, const std::string& path) {
    const life::FileResult result = Form1->Session->open(path);
    if (!result) prompts.showFailure(QT_TRANSLATE_NOOP("TForm1", "Open"), result.Reason());
    return result.Ok();
}

bool PasteBoard(Prompts& prompts) {
    const life::FileResult result = Form1->Session->paste();
    if (!result) prompts.showFailure(QT_TRANSLATE_NOOP("TForm1", "Paste"), result.Reason());
    return result.Ok();
}

void CopyBoard() { WriteClipboardGrid(Board.CurrentGrid, Board.AliveValue(), Board.Rule); }
