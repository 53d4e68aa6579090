// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFile>
#include <QMetaObject>
#include <cstdio>

#include "Application.h"
#include "CommandLine.h"
#include "SignalClose.h"
#include "TemporaryFiles.h"
#include "Translations.h"
#include "Unit1.h"

namespace {

void Print(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
}

// Read before the application object exists, so that --help and a usage
// error need no display and never open a window.
CommandLine ReadCommandLine(int argc, char** argv) {
    QCoreApplication reader(argc, argv);
    Application::describe();
    InstallTranslations(reader);
    return ParseCommandLine(QCoreApplication::arguments());
}

}  // namespace

int main(int argc, char** argv) {
    life::RemoveTemporaryFilesOnSignals();
    const CommandLine commandLine = ReadCommandLine(argc, argv);
    Print(stdout, commandLine.output);
    Print(stderr, commandLine.errors);
    if (commandLine.exitStatus) return *commandLine.exitStatus;
    if (commandLine.render) return RunRender(*commandLine.render);
    if (commandLine.census) return RunCensus(*commandLine.census);
    if (commandLine.fate) return RunFate(*commandLine.fate);

    Application application(argc, argv);
    CloseOnSignals closeOnSignals;
    // --rule is in force from the start, and over the rule of the file opened.
    if (commandLine.rule) Board.Rule = *commandLine.rule;
    TForm1 form;
    form.Session->setDisplay({commandLine.theme, commandLine.reduceFlashing});
    form.show();
    if (commandLine.file) {
        const std::string path = QFile::encodeName(*commandLine.file).toStdString();
        // Queued, so that the window is up beneath any message box.
        QMetaObject::invokeMethod(
            &form,
            [&form, path, rule = commandLine.rule] {
                if (OpenBoardFile(form.prompts(), path) && rule) form.Session->changeRule(*rule);
            },
            Qt::QueuedConnection);
    }
    application.exec();
    return 0;
}
