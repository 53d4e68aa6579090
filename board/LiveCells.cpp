// SPDX-License-Identifier: GPL-3.0-or-later
#include "LiveCells.h"

#include <bit>

#include "BitStep.h"

namespace life {

LiveCells LiveCells::FromGrid(const CellGrid& grid, int32_t alive) {
    LiveCells cells;
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y)
            if (grid[x][y] == alive) cells.Set(x, y, true);
    return cells;
}

int LiveCells::Population() const {
    int count = 0;
    for (const uint64_t word : words) count += std::popcount(word);
    return count;
}

bool LiveCells::Empty() const {
    for (const uint64_t word : words)
        if (word) return false;
    return true;
}

uint64_t LiveCells::Hash() const {
    uint64_t hash = 0x9E3779B97F4A7C15u;
    for (const uint64_t word : words) {
        hash ^= word + 0x9E3779B97F4A7C15u + (hash << 6) + (hash >> 2);
        hash *= 0xBF58476D1CE4E5B9u;
    }
    return hash;
}

LiveCells NextLiveCells(const LiveCells& cells, const LifeRule& rule) {
    LiveCells next{LiveCells::Unset{}};
    LiveWordsStep{rule}(cells.words.data(), next.words.data());
    return next;
}

}  // namespace life
