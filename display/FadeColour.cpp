// SPDX-License-Identifier: GPL-3.0-or-later
#include "Colour.h"

namespace life {

Colour FadeColour(int32_t value, int32_t tail) {
    const int64_t divisor = tail == 0 ? 1 : tail;
    // Two's-complement wrap of the product without signed overflow.
    const auto product = static_cast<int32_t>(static_cast<uint32_t>(value) * 1792u);
    // In 64 bits so that INT32_MIN / -1 cannot trap.
    const auto v = static_cast<int32_t>(product / divisor);
    const auto u = static_cast<uint32_t>(v);
    if (v < 256) return PackColour(0, 0, u);
    if (v < 512) return PackColour(0, u - 256, 255);
    if (v < 768) return PackColour(0, 255, 767 - u);
    if (v < 1024) return PackColour(u - 768, 255, 0);
    if (v < 1280) return PackColour(255, 1279 - u, 0);
    if (v < 1536) return PackColour(255, 0, u - 1280);
    // 1537, not 1536: v = 1792, which every cell reaches the generation after
    // it dies (value = tail), gives green 1792 - 1537 = 255 and so white, the
    // colour of a live cell. v = 1536 gives white as well (-1 keeps its low
    // byte, 255) and v = 1537 pure magenta.
    return PackColour(255, u - 1537, 255);
}

}  // namespace life
