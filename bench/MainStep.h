// SPDX-License-Identifier: GPL-3.0-or-later
// The step as it stood before the bit-sliced engine, kept for the side-by-side
// figures: B3/S23 only, one byte a cell.
#pragma once

#include <cstdint>
#include <cstring>

#include "BoardState.h"
#include "LiveCells.h"

namespace life::main_branch {
namespace {

constexpr int N = GridSize;
constexpr int Cells = N * N;
static_assert(sizeof(CellGrid) == Cells * sizeof(int32_t), "a grid's columns lie end to end");

// What happens to a cell, as one byte whose two top bits the last pass
// reads: bit 7 set, a new value (bit 6: alive, else the tail); bit 7 clear,
// the cell keeps NextGrid's value (bit 6: counting down).
constexpr int8_t BecomesAlive = -64;  // 0xC0
constexpr int8_t Dies = -128;         // 0x80
constexpr int8_t CountsDown = 64;     // 0x40
constexpr int8_t Keeps = 0;

// On x86-64 the same loops are built for several instruction sets, picked when
// the program loads, so that one binary runs on any x86-64 and still gets wide
// vectors. Elsewhere the compiler vectorises the plain loops for its target.
#if defined(__x86_64__)
#define MAIN_INSTRUCTION_SET_CLONES \
    __attribute__((target_clones("arch=x86-64-v4", "avx2", "arch=x86-64-v2", "default")))
#else
#define MAIN_INSTRUCTION_SET_CLONES
#endif

MAIN_INSTRUCTION_SET_CLONES
void MainStep(const int32_t* __restrict current, int32_t* __restrict next, int32_t tail) {
    const int32_t alive = tail + 1;

    // -1 below the alive value, 0 alive, 1 above: clamped first, so that
    // the subtraction cannot overflow, and much cheaper than two compares.
    const int32_t low = tail;
    const int32_t high = alive == INT32_MAX ? alive : alive + 1;
    alignas(64) int8_t kind[Cells + 2];
    kind[0] = kind[Cells + 1] = 1;  // read by the flat sum below, then redone
    for (int i = 0; i < Cells; ++i) {
        int32_t v = current[i];
        v = v < low ? low : v;
        v = v > high ? high : v;
        kind[1 + i] = static_cast<int8_t>(v - alive);
    }

    // Live cells in each cell's column of three. The flat sum runs across
    // the ends of each column, so those two rows are redone with the wrap.
    // A copy of the last column goes before the first and of the first
    // after the last.
    alignas(64) uint8_t column[Cells + 2 * N];
    for (int i = 0; i < Cells; ++i) column[N + i] = (kind[i] == 0) + (kind[1 + i] == 0) + (kind[2 + i] == 0);
    for (int x = 0; x < N; ++x) {
        const int8_t* k = kind + 1 + x * N;
        column[N + x * N] = (k[N - 1] == 0) + (k[0] == 0) + (k[1] == 0);
        column[N + x * N + N - 1] = (k[N - 2] == 0) + (k[N - 1] == 0) + (k[0] == 0);
    }
    std::memcpy(column, column + Cells, N);
    std::memcpy(column + N + Cells, column + N, N);

    // The block of nine counts the cell itself.
    alignas(64) int8_t fate[Cells];
    for (int i = 0; i < Cells; ++i) {
        const uint8_t block = column[i] + column[N + i] + column[2 * N + i];
        const int8_t k = kind[1 + i];
        const int8_t ifAlive = block == 3 || block == 4 ? BecomesAlive : Dies;
        const int8_t ifBelow = block == 3 ? BecomesAlive : CountsDown;
        fate[i] = k == 0 ? ifAlive : k < 0 ? ifBelow : Keeps;
    }

    for (int i = 0; i < Cells; ++i) {
        const int32_t f = fate[i];
        const int32_t old = next[i];
        const bool bit6 = (f & 0x40) != 0;
        const int32_t kept = bit6 ? (old < 1 ? 1 : old) - 1 : old;
        const int32_t set = bit6 ? alive : tail;
        next[i] = f < 0 ? set : kept;
    }
}

void ComputeNextGeneration(BoardState& board) {
    MainStep(board.CurrentGrid[0].data(), board.NextGrid[0].data(), board.TailLength);
}

// The live cells cell by cell, as they were stepped before.
LiveCells MainNextLiveCells(const LiveCells& cells, const LifeRule& rule) {
    LiveCells next;
    for (int x = 0; x < GridSize; ++x) {
        for (int y = 0; y < GridSize; ++y) {
            int n = 0;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    if ((dx || dy) && cells.Get((x + dx + GridSize) % GridSize, (y + dy + GridSize) % GridSize)) ++n;
            next.Set(x, y, cells.Get(x, y) ? rule.Survives(n) : rule.Born(n));
        }
    }
    return next;
}

}  // namespace
}  // namespace life::main_branch
