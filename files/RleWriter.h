// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "BoardState.h"
#include "FileResult.h"
#include "LifeRule.h"

namespace life {

// rule on this board's torus, as Life programs name it: "B36/S23:T100,100".
std::string TorusRuleText(const LifeRule& rule);

// The cells of grid equal to aliveValue as run-length encoded (RLE) text that
// other Life programs read: the header "x = w, y = h, rule = " and
// TorusRuleText(rule), so that they run it on the same torus, then runs
// of b (dead) and o (alive) with $ ending a row, up to a closing "!". Runs and
// row ends are merged into counts, a row's trailing dead cells are left out,
// body lines hold at most 70 characters and every line ends with LF.
//
// Each axis on its own: the pattern is written in its plain bounding box,
// unless live cells hold both the first and the last column (or row), as a
// pattern across an edge does. Then the box is the smallest one round the
// torus: it starts after the widest run of empty columns (or rows), the one
// with the lower first column where two are equally wide, and with no empty
// column at all it is the whole width from column 0. A grid without a live
// cell gives "x = 0, y = 0, rule = B3/S23:T100,100" and "!".
std::string FormatRle(const CellGrid& grid, int32_t aliveValue, const LifeRule& rule);

// FormatRle's text written whole or not at all over the file at path, as
// memory files are saved. The reason names path.
FileResult WriteRleFile(const std::string& path, const CellGrid& grid, int32_t aliveValue, const LifeRule& rule);

}  // namespace life
