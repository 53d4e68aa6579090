// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace life {

// The board's cells and the pixels of each, shared by the model, which turns
// a position on the surface into a cell, and the painters, which draw them.
inline constexpr int GridSize = 100;
inline constexpr int CellPixels = 5;
inline constexpr int BoardPixels = GridSize * CellPixels;

// Any column or row number brought onto the torus: -1 is the last.
inline constexpr int OnTorus(int coordinate) { return (coordinate % GridSize + GridSize) % GridSize; }

}  // namespace life
