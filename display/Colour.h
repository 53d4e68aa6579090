// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace life {

// red + 256 × green + 65536 × blue: red in the low byte, so a colour written
// in hex reads 0xBBGGRR, blue first. Colours in hex in this program's board
// and display code are in that order.
using Colour = uint32_t;

constexpr Colour PackColour(uint32_t red, uint32_t green, uint32_t blue) {
    return (red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16;
}

inline constexpr Colour Black = PackColour(0, 0, 0);        // 0x000000 as 0xBBGGRR
inline constexpr Colour White = PackColour(255, 255, 255);  // 0xFFFFFF as 0xBBGGRR
constexpr uint32_t RedOf(Colour c) { return c & 0xFF; }
constexpr uint32_t GreenOf(Colour c) { return c >> 8 & 0xFF; }
constexpr uint32_t BlueOf(Colour c) { return c >> 16 & 0xFF; }

// The ramp from white (value = tail) through magenta, red, yellow, green,
// cyan and blue to black. Any value is accepted: the product wraps at 32
// bits and each component keeps its low 8 bits, as stored files rely on.
Colour FadeColour(int32_t value, int32_t tail);

}  // namespace life
