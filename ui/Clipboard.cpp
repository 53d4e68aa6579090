// SPDX-License-Identifier: GPL-3.0-or-later
#include "Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <string_view>

#include "BoardFile.h"
#include "RleWriter.h"

QList<QKeySequence> PasteKeys() {
    return {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)};
}

QList<QKeySequence> CopyKeys() { return {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)}; }

// Asks for the kinds of data only: fetching the text would copy all of it,
// from another program across the display connection.
bool ClipboardHasText() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

life::FileResult ReadClipboardGrid(int32_t aliveValue, life::CellGrid& grid, std::optional<life::LifeRule>& rule) {
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty()) return life::FileResult::Failure("cannot paste: the clipboard holds no text");
    // Bytes outside ASCII are refused by the readers, whatever their encoding.
    const QByteArray bytes = text.toUtf8();
    life::FileResult result =
        life::ParseBoardText(std::string_view(bytes.constData(), bytes.size()), aliveValue, grid, rule);
    if (!result) return life::FileResult::Failure("cannot paste the clipboard's text: " + result.Reason());
    return result;
}

void WriteClipboardGrid(const life::CellGrid& grid, int32_t aliveValue, const life::LifeRule& rule) {
    const std::string rle = life::FormatRle(grid, aliveValue, rule);
    QGuiApplication::clipboard()->setText(QString::fromLatin1(rle.data(), static_cast<qsizetype>(rle.size())));
}
