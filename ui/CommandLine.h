// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "CensusCommand.h"
#include "FateCommand.h"
#include "LifeRule.h"
#include "Render.h"
#include "Theme.h"

// What the program's arguments ask for: at most one file to open after the
// start, the window's theme and flashing, and a rule to run instead of the
// file's; a picture to render, a census or a fate to print without a window;
// or an end at once, with what to print and the exit status (0 for --help,
// --version and --themes, 2 for a usage error: a bad option, a number out of
// range, an unknown theme, a rule that is none, an output kind not written).
struct CommandLine {
    std::optional<int> exitStatus;
    std::optional<QString> file;
    life::Theme theme;
    bool reduceFlashing = false;
    std::optional<life::LifeRule> rule;  // also in render and census
    std::optional<RenderRequest> render;
    std::optional<CensusRequest> census;
    std::optional<FateRequest> fate;
    QString output;  // for standard output
    QString errors;  // for standard error
};

// arguments holds the program's name first, as QCoreApplication::arguments().
CommandLine ParseCommandLine(const QStringList& arguments);
