#include "Prompts.h"

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>

namespace {

std::optional<std::string> ChooseFile(QFileDialog* dialog) {
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return std::nullopt;
    return QFile::encodeName(dialog->selectedFiles().constFirst()).toStdString();
}

}  // namespace

DialogPrompts::DialogPrompts(QFileDialog* openDialog, QFileDialog* saveDialog, QWidget* owner)
    : openDialog_(openDialog), saveDialog_(saveDialog), owner_(owner) {}

std::optional<std::string> DialogPrompts::FileToOpen() { return ChooseFile(openDialog_); }
std::optional<std::string> DialogPrompts::FileToSave() { return ChooseFile(saveDialog_); }

void DialogPrompts::ShowFailure(const std::string& title, const std::string& reason) {
    QMessageBox::warning(owner_, QString::fromStdString(title), QString::fromLocal8Bit(reason));
}
