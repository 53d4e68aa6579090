// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QActionGroup>
#include <QMenu>
#include <QObject>
#include <functional>

#include "Theme.h"

// The context menu's "Theme" submenu (one radio entry a theme, the current one
// checked), "Live cells apart" below it and "Reduce flashing". Choosing a
// theme sets live cells apart to that theme's default. The entries follow
// current() each time the menu shows; every choice goes to changed.
class ThemeMenu : public QObject {
    Q_OBJECT
public:
    ThemeMenu(QMenu* menu, std::function<life::DisplayChoice()> current,
              std::function<void(life::DisplayChoice)> changed);

    QMenu* Themes;
    QAction* LiveApart;
    QAction* ReduceFlashing;
    QAction* themeAction(life::ThemeId id) const;

    // Checks the entries that current() gives.
    void refresh();

private:
    void choose(life::DisplayChoice choice);

    std::function<life::DisplayChoice()> current_;
    std::function<void(life::DisplayChoice)> changed_;
    QActionGroup* group_;
};
