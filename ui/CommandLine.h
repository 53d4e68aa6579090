#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "LifeRule.h"
#include "FateCommand.h"
#include "Render.h"

// What the program's arguments ask for: at most one file to open after the
// start and a rule to run instead of the file's, a picture to render without
// a window or a fate to print, or an end at once, with what to print and the exit status (0 for
// --help and --version, 2 for a usage error: a bad option, a number out of
// range, a rule that is none, an output kind not written).
struct CommandLine {
    std::optional<int> exitStatus;
    std::optional<QString> file;
    std::optional<life::LifeRule> rule;  // also in render
    std::optional<RenderRequest> render;
    std::optional<FateRequest> fate;
    QString output;  // for standard output
    QString errors;  // for standard error
};

// arguments holds the program's name first, as QCoreApplication::arguments().
CommandLine ParseCommandLine(const QStringList& arguments);
