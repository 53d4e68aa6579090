#include "Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <string_view>

#include "BoardFile.h"
#include "RleWriter.h"
#include "Unit1.h"

QList<QKeySequence> PasteKeys() {
    return {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)};
}

QList<QKeySequence> CopyKeys() { return {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)}; }

bool ClipboardHasText() { return !QGuiApplication::clipboard()->text().isEmpty(); }

bool PasteBoard(Prompts& prompts) {
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty()) {
        prompts.ShowFailure("Paste", "cannot paste: the clipboard holds no text");
        return false;
    }
    // Bytes outside ASCII are refused by the readers, whatever their encoding.
    const QByteArray bytes = text.toUtf8();
    const life::FileResult result = life::ParseBoardText(std::string_view(bytes.constData(), bytes.size()),
                                                         Board.AliveValue(), Board.MemoryGrid);
    if (!result) {
        prompts.ShowFailure("Paste", "cannot paste the clipboard's text: " + result.Reason());
        return false;
    }
    ResetBoard(life::ResetRecall);
    return true;
}

void CopyBoard() {
    const std::string rle = life::FormatRle(Board.CurrentGrid, Board.AliveValue());
    QGuiApplication::clipboard()->setText(QString::fromLatin1(rle.data(), static_cast<qsizetype>(rle.size())));
}
