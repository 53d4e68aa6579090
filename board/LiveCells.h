// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

#include "BoardState.h"
#include "LifeRule.h"

namespace life {

// The live cells of a board alone, one bit a cell: line x (the column of
// cells [x][0 … 99]) is words[2x] (y 0 … 63, bit y) and words[2x + 1]
// (y 64 … 99, bit y − 64); the top 28 bits of every second word are 0.
struct LiveCells {
    static constexpr int Words = 2 * GridSize;
    std::array<uint64_t, Words> words;

    LiveCells() : words{} {}
    // The words left unset, for a step that writes every one of them.
    struct Unset {};
    explicit LiveCells(Unset) {}

    static LiveCells FromGrid(const CellGrid& grid, int32_t alive);
    bool Get(int x, int y) const { return (words[2 * x + (y >> 6)] >> (y & 63)) & 1u; }
    void Set(int x, int y, bool alive) {
        const uint64_t bit = uint64_t{1} << (y & 63);
        uint64_t& word = words[2 * x + (y >> 6)];
        word = alive ? word | bit : word & ~bit;
    }
    int Population() const;
    bool Empty() const;
    uint64_t Hash() const;
    bool operator==(const LiveCells&) const = default;
};

// One generation of the live cells under rule, on the 100 × 100 torus:
// bit-sliced, with the widest instruction set the processor has (BitStep.h).
LiveCells NextLiveCells(const LiveCells& cells, const LifeRule& rule);

}  // namespace life
