#include "Generation.h"

namespace life {

int32_t CountLiveCells(const CellGrid& grid, int32_t alive) {
    int32_t count = 0;
    for (const auto& column : grid)
        for (const int32_t value : column) count += value == alive;
    return count;
}

}  // namespace life
