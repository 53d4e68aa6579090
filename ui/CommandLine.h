// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "CensusCommand.h"
#include "Render.h"
#include "Theme.h"

// What the program's arguments ask for: at most one file to open after the
// start, and the window's theme and flashing; a picture to render or a census
// to print without a window; or an end at once, with what to print and the
// exit status (0 for --help, --version and --themes, 2 for a usage error: a
// bad option, a number out of range, an unknown theme, an output kind not
// written).
struct CommandLine {
    std::optional<int> exitStatus;
    std::optional<QString> file;
    life::Theme theme;
    bool reduceFlashing = false;
    std::optional<RenderRequest> render;
    std::optional<CensusRequest> census;
    QString output;  // for standard output
    QString errors;  // for standard error
};

// arguments holds the program's name first, as QCoreApplication::arguments().
CommandLine ParseCommandLine(const QStringList& arguments);
