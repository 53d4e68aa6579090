// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Colour.h"

namespace life {

// The drawing surface the painters use.
class Canvas {
public:
    virtual ~Canvas() = default;
    virtual void SetPenColour(Colour colour) = 0;
    virtual void SetBrushColour(Colour colour) = 0;
    // Filled with the brush, outlined with the pen; the right and bottom
    // edges (x2, y2) are not drawn.
    virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
};

// The box that shows the generation counter.
class TextBox {
public:
    virtual ~TextBox() = default;
    virtual void SetText(const char* text) = 0;
};

}  // namespace life
