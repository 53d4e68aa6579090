#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// What the program's arguments ask for: at most one file to open after the
// start, or an end at once, with what to print and the exit status
// (0 for --help and --version, 2 for a usage error).
struct CommandLine {
    std::optional<int> exitStatus;
    std::optional<QString> file;
    QString output;  // for standard output
    QString errors;  // for standard error
};

// arguments holds the program's name first, as QCoreApplication::arguments().
CommandLine ParseCommandLine(const QStringList& arguments);
