// SPDX-License-Identifier: GPL-3.0-or-later
#include "Random.h"

#include <ctime>
#include <random>

namespace life {

namespace {

std::mt19937& Generator() {
    static std::mt19937 generator;
    return generator;
}

}  // namespace

void SeedRandom() { SeedRandomWith(static_cast<uint32_t>(std::time(nullptr))); }

void SeedRandomWith(uint32_t seed) { Generator().seed(seed); }

int32_t RandomBelow(int32_t n) {
    if (n <= 0) return 0;
    return static_cast<int32_t>(Generator()() % static_cast<uint32_t>(n));
}

}  // namespace life
