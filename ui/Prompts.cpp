// SPDX-License-Identifier: GPL-3.0-or-later
#include "Prompts.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace {

// A window manager hands the keyboard back to the window a dialog came from;
// without one (a bare X server, the offscreen platform) it would stay with the
// hidden dialog and the window's keys would do nothing.
void ReturnKeyboard(QWidget* owner) {
    if (owner && owner->isVisible()) owner->window()->activateWindow();
}

// The file-name completer lists a folder once it has been read, which can be
// after the dialog has closed; its popup then comes up on its own over the
// window and stays. So the completer serves the name box only while the
// dialog runs, and its popup goes with the dialog.
std::optional<std::string> ChooseFile(QFileDialog* dialog) {
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QCompleter* completer = name ? name->completer() : nullptr;
    if (name && !completer) {
        completer = dialog->findChild<QCompleter*>();
        name->setCompleter(completer);
    }
    const bool accepted = dialog->exec() == QDialog::Accepted;
    if (completer) {
        completer->popup()->hide();
        name->setCompleter(nullptr);
    }
    ReturnKeyboard(dialog->parentWidget());
    if (!accepted || dialog->selectedFiles().isEmpty()) return std::nullopt;
    return QFile::encodeName(dialog->selectedFiles().constFirst()).toStdString();
}

}  // namespace

DialogPrompts::DialogPrompts(QFileDialog* openDialog, QFileDialog* saveDialog, QWidget* owner)
    : openDialog_(openDialog), saveDialog_(saveDialog), owner_(owner) {}

std::optional<std::string> DialogPrompts::FileToOpen() { return ChooseFile(openDialog_); }
std::optional<std::string> DialogPrompts::FileToSave() { return ChooseFile(saveDialog_); }

void DialogPrompts::ShowFailure(const std::string& title, const std::string& reason) {
    // Titles name actions, which the window's own translation knows.
    QMessageBox::warning(owner_, QCoreApplication::translate("TForm1", title.c_str()), QString::fromLocal8Bit(reason));
    ReturnKeyboard(owner_);
}
