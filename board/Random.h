// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace life {

// The one program-wide generator behind random resets.
void SeedRandom();                   // from the calendar clock, in seconds
void SeedRandomWith(uint32_t seed);  // for reproducible boards in tests and benchmarks

// 0 when n is 0, else a value 0 … n − 1. n must not be negative.
int32_t RandomBelow(int32_t n);

}  // namespace life
