// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPainter>
#include <QPoint>
#include <vector>

// Draws a ring round a set of cells (x, y 0 … 99, each cell 5 logical pixels
// a side) as the keyboard cursor is drawn round its cell: along every side of
// a cell whose neighbour there is not in the set, white one pixel beyond it
// and black two, so that it shows on any colour and the cells keep theirs. An
// object across an edge of the torus is outlined in its pieces.
void PaintCellOutline(QPainter& painter, const std::vector<QPoint>& cells);
