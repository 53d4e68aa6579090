// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "PatternSupport.h"

namespace life {

// Life 1.05: the line "#Life 1.05", then "#" lines. "#N" alone names Conway's
// Life and "#R rule" another rule (see ReadPatternRule); "#P x y" starts a block of rows
// of '.' (dead) and '*' (alive) whose first cell lies at x, y, and a bare "#P"
// means 0, 0; every other "#" line is a comment. Offsets may be negative, rows
// may be of any length and an empty line is a dead row; rows before any "#P"
// form a block at 0, 0.
//
// Life 1.06: the line "#Life 1.06", then one live cell per line, written as
// two integers "x y" that may be negative; a cell given twice is one cell, and
// empty lines are ignored.
//
// For both, the pattern is the bounding box of its live cells, so that where
// the offsets put it does not matter. On failure the reason says why, with the
// line where there is one: a rule this board cannot run, a malformed line, or
// live cells spread over more than 100 × 100.
FileResult ParseLife105(std::string_view text, Pattern& pattern);
FileResult ParseLife106(std::string_view text, Pattern& pattern);

}  // namespace life
