// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "BoardState.h"

class QLineEdit;

// Gives screen readers what Qt's own accessibility leaves out: the board's
// name and events, the pattern pictures as checkable with an action that
// selects them, and the main window as a window. Call before the window is
// built.
void InstallAccessibleControls();

// Cell (x, y) and the board as a screen reader says them, e.g.
// "12, 40, fading, 7 of 50 left; population 1234".
QString DescribeCell(const life::BoardState& board, int x, int y);

// Sets the text of `edit` at once, but tells screen readers of changes at
// most once a display frame, and always of the last one.
void SetTextPaced(QLineEdit* edit, const QString& text);
