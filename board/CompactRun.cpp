// SPDX-License-Identifier: GPL-3.0-or-later
#include "CompactRun.h"

#include <algorithm>
#include <cstring>

#include "BitStep.h"

namespace life {

namespace {

constexpr int Chunk = 32;  // bytes a vector
typedef uint8_t Bytes __attribute__((vector_size(Chunk)));
typedef uint32_t Quads __attribute__((vector_size(Chunk)));

#if defined(__x86_64__)
#define LIFE_BYTE_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define LIFE_BYTE_CLONES
#endif

// Byte i is all ones where bit i of bits is set.
[[gnu::always_inline]] inline Bytes Spread(uint32_t bits) {
    const Bytes all = (Bytes)(Quads{} + bits);
    const Bytes which = __builtin_shuffle(
        all, Bytes{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3});
    const Bytes bit = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128,
                       1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};
    return (Bytes)((which & bit) == bit);
}

// A line's cells from its two LiveCells words, a quarter at a time.
inline uint32_t Quarter(const uint64_t* line, int quarter) {
    return static_cast<uint32_t>(line[quarter / 2] >> (32 * (quarter % 2)));
}

// Born or surviving: alive; a live cell that dies: the tail; any other
// counts down to 0. Returns what changed, nonzero where it did.
LIFE_BYTE_CLONES
void StepAges(uint8_t* __restrict ages, uint8_t* __restrict changed, const uint64_t* __restrict next, uint8_t tail,
              uint8_t alive) {
    const Bytes a = Bytes{} + alive, t = Bytes{} + tail, one = Bytes{} + 1;
    for (int x = 0; x < GridSize; ++x) {
        for (int q = 0; q < 4; ++q) {
            uint8_t* at = ages + x * 128 + q * Chunk;
            Bytes old, marks;
            std::memcpy(&old, at, Chunk);
            std::memcpy(&marks, changed + x * 128 + q * Chunk, Chunk);
            const Bytes wasAlive = (Bytes)(old == a);
            const Bytes down = old - ((Bytes)(old != Bytes{}) & one);
            const Bytes isAlive = Spread(Quarter(next + 2 * x, q));
            const Bytes fading = (wasAlive & t) | (~wasAlive & down);
            const Bytes now = (isAlive & a) | (~isAlive & fading);
            marks |= now ^ old;
            std::memcpy(at, &now, Chunk);
            std::memcpy(changed + x * 128 + q * Chunk, &marks, Chunk);
        }
    }
}

}  // namespace

bool CompactRun::Begin(const BoardState& board) {
    active_ = false;
    const int32_t alive = board.AliveValue();
    if (alive < 1 || alive > 255 || board.CurrentGrid != board.NextGrid) return false;
    for (int x = 0; x < GridSize; ++x) {
        int32_t lowest = 0;
        for (int y = 0; y < GridSize; ++y) lowest = std::min(lowest, board.CurrentGrid[x][y]);
        if (lowest < 0) return false;
    }
    rule_ = board.Rule;
    tail_ = static_cast<uint8_t>(board.TailLength);
    alive_ = static_cast<uint8_t>(alive);
    live_ = LiveCells{};
    above_ = LiveCells{};
    for (int x = 0; x < GridSize; ++x) {
        bool any = false;
        for (int y = 0; y < GridSize; ++y) {
            const int32_t v = board.CurrentGrid[x][y];
            ages_[x][y] = v > alive ? 0 : static_cast<uint8_t>(v);
            live_.Set(x, y, v == alive);
            above_.Set(x, y, v > alive);
            any |= v > alive;
        }
        lineAbove_[x] = any;
    }
    changed_ = {};
    active_ = true;
    return true;
}

void CompactRun::Step() {
    LiveCells next;
    StepLiveWords(live_.words.data(), next.words.data(), rule_);
    // Cells above the alive value are never born.
    for (int i = 0; i < LiveCells::Words; ++i) next.words[i] &= ~above_.words[i];
    StepAges(ages_[0].data(), changed_[0].data(), next.words.data(), tail_, alive_);
    live_ = next;
}

void CompactRun::WriteTo(BoardState& board) const {
    for (int x = 0; x < GridSize; ++x) {
        int32_t* current = board.CurrentGrid[x].data();
        const uint8_t* ages = ages_[x].data();
        if (!lineAbove_[x]) {
            for (int y = 0; y < GridSize; ++y) current[y] = ages[y];
        } else {
            for (int y = 0; y < GridSize; ++y)
                if (!above_.Get(x, y)) current[y] = ages[y];
        }
    }
    board.NextGrid = board.CurrentGrid;
}

}  // namespace life
