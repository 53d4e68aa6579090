#pragma once

#include <cstdint>
#include <string>

#include "BoardState.h"

namespace life {

// The cells of grid equal to aliveValue as run-length encoded (RLE) text that
// other Life programs read: the header "x = w, y = h, rule = B3/S23", then runs
// of b (dead) and o (alive) with $ ending a row, up to a closing "!". Runs and
// row ends are merged into counts, a row's trailing dead cells are left out,
// body lines hold at most 70 characters and every line ends with LF.
//
// The pattern is written in its smallest box on the torus: the box starts
// after the widest run of empty columns and of empty rows, wherever those
// runs lie, so a pattern across an edge is not written as a board-wide strip.
// Where two runs are equally wide, the box with the lower first column (or
// row) is taken; with no empty column at all the box is the whole width from
// column 0, and likewise for rows. A grid without a live cell gives
// "x = 0, y = 0, rule = B3/S23" and "!".
std::string FormatRle(const CellGrid& grid, int32_t aliveValue);

}  // namespace life
