// SPDX-License-Identifier: GPL-3.0-or-later
#include "CompactRun.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "BitStep.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace life {

namespace {

// The portable pass takes 16 bytes at a time, the width of SSE2 and NEON:
// GCC splits wider generic vectors badly where the target has none.
constexpr int Chunk = 16;
typedef uint8_t Bytes __attribute__((vector_size(Chunk)));

// Byte j of entry b is all ones where bit j of b is set.
constexpr std::array<uint64_t, 256> SpreadBytes = [] {
    std::array<uint64_t, 256> table{};
    for (int b = 0; b < 256; ++b)
        for (int j = 0; j < 8; ++j)
            if ((b >> j) & 1) table[b] |= uint64_t{0xFF} << (8 * j);
    return table;
}();

// Byte i is all ones where bit i of bits is set.
[[gnu::always_inline]] inline Bytes Spread(uint32_t bits) {
    typedef uint64_t Longs __attribute__((vector_size(Chunk)));
    return (Bytes)Longs{SpreadBytes[bits & 0xFF], SpreadBytes[(bits >> 8) & 0xFF]};
}

// Born or surviving: alive; a live cell that dies: the tail; any other
// counts down to 0. What changed is ORed into `changed`. A line is 128
// bytes, its cells the bits of next's two words.
void StepAgesPortable(uint8_t* __restrict ages, uint8_t* __restrict changed, const uint64_t* __restrict next,
                      uint8_t tail, uint8_t alive) {
    const Bytes a = Bytes{} + alive, t = Bytes{} + tail, one = Bytes{} + 1;
    for (int x = 0; x < GridSize; ++x) {
        for (int q = 0; q < 8; ++q) {
            uint8_t* at = ages + x * 128 + q * Chunk;
            Bytes old, marks;
            std::memcpy(&old, at, Chunk);
            std::memcpy(&marks, changed + x * 128 + q * Chunk, Chunk);
            const Bytes wasAlive = (Bytes)(old == a);
            const Bytes down = old - ((Bytes)(old != Bytes{}) & one);
            const Bytes isAlive = Spread(static_cast<uint32_t>(next[2 * x + q / 4] >> (16 * (q % 4))));
            const Bytes fading = (wasAlive & t) | (~wasAlive & down);
            const Bytes now = (isAlive & a) | (~isAlive & fading);
            marks |= now ^ old;
            std::memcpy(at, &now, Chunk);
            std::memcpy(changed + x * 128 + q * Chunk, &marks, Chunk);
        }
    }
}

#if defined(__x86_64__)
// The same with AVX2's saturating subtract and byte blends: one word of
// cells is broadcast once and spread into two vectors.
__attribute__((target("avx2"))) void StepAgesAvx2(uint8_t* __restrict ages, uint8_t* __restrict changed,
                                                  const uint64_t* __restrict next, uint8_t tail, uint8_t alive) {
    const __m256i a = _mm256_set1_epi8(static_cast<char>(alive)), t = _mm256_set1_epi8(static_cast<char>(tail));
    const __m256i one = _mm256_set1_epi8(1);
    const __m256i bit = _mm256_set1_epi64x(0x8040201008040201);
    // Within each 128-bit half: bytes 0 … 7 of the word, each eight times.
    const __m256i low = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3,
                                         3, 3, 3, 3, 3, 3);
    const __m256i high = _mm256_add_epi8(low, _mm256_set1_epi8(4));
    for (int w = 0; w < 2 * GridSize; ++w) {
        const __m256i word = _mm256_set1_epi64x(static_cast<long long>(next[w]));
        for (int half = 0; half < 2; ++half) {
            const __m256i spread = _mm256_shuffle_epi8(word, half ? high : low);
            const __m256i isAlive = _mm256_cmpeq_epi8(_mm256_and_si256(spread, bit), bit);
            __m256i* at = reinterpret_cast<__m256i*>(ages + w * 64 + half * 32);
            __m256i* marks = reinterpret_cast<__m256i*>(changed + w * 64 + half * 32);
            const __m256i old = _mm256_load_si256(at);
            const __m256i fading = _mm256_blendv_epi8(_mm256_subs_epu8(old, one), t, _mm256_cmpeq_epi8(old, a));
            const __m256i now = _mm256_blendv_epi8(fading, a, isAlive);
            _mm256_store_si256(at, now);
            _mm256_store_si256(marks, _mm256_or_si256(_mm256_load_si256(marks), _mm256_xor_si256(now, old)));
        }
    }
}
#endif

// One line of a grid: its ages, its live cells and those above alive as
// two words each. False where a cell is below 0: the grid is then not fit,
// and the rest is moot.
bool ReadLinePortable(const int32_t* line, int32_t alive, uint8_t* ages, uint64_t* live, uint64_t* above) {
    int32_t lowest = 0;
    for (int y = 0; y < GridSize; ++y) {
        lowest = std::min(lowest, line[y]);
        ages[y] = static_cast<uint8_t>(line[y] > alive ? 0 : line[y]);
    }
    for (int w = 0; w < 2; ++w) {
        uint64_t isLive = 0, isAbove = 0;
        const int end = w == 0 ? 64 : GridSize - 64;
        for (int y = 0; y < end; ++y) {
            isLive |= uint64_t{line[64 * w + y] == alive} << y;
            isAbove |= uint64_t{line[64 * w + y] > alive} << y;
        }
        live[w] = isLive;
        above[w] = isAbove;
    }
    return lowest >= 0;
}

#if defined(__x86_64__)
// Eight cells a compare, their bits gathered by movemask; the last vector
// overlaps the one before it and gives only its top four cells.
__attribute__((target("avx2"))) bool ReadLineAvx2(const int32_t* line, int32_t alive, uint8_t* ages, uint64_t* live,
                                                  uint64_t* above) {
    static_assert(GridSize == 100, "twelve vectors and four cells a line");
    const __m256i a = _mm256_set1_epi32(alive), zero = _mm256_setzero_si256();
    uint64_t eq[2] = {0, 0}, gt[2] = {0, 0};
    __m256i negative = zero;
    for (int k = 0; k < 13; ++k) {
        const int y = k < 12 ? 8 * k : GridSize - 8;
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(line + y));
        const __m256i isAbove = _mm256_cmpgt_epi32(v, a);
        negative = _mm256_or_si256(negative, _mm256_cmpgt_epi32(zero, v));
        uint64_t e = static_cast<uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(v, a))));
        uint64_t g = static_cast<uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(isAbove)));
        int at = y;
        if (k == 12) {
            e >>= 4;
            g >>= 4;
            at = GridSize - 4;
        }
        eq[at / 64] |= e << (at % 64);
        gt[at / 64] |= g << (at % 64);
        // Ages: 0 above alive, else the value, packed down to bytes.
        const __m256i age = _mm256_andnot_si256(isAbove, v);
        const __m128i words = _mm_packus_epi32(_mm256_castsi256_si128(age), _mm256_extracti128_si256(age, 1));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(ages + y), _mm_packus_epi16(words, words));
    }
    live[0] = eq[0];
    live[1] = eq[1];
    above[0] = gt[0];
    above[1] = gt[1];
    return _mm256_testz_si256(negative, negative);
}
#endif

// The reading of the grid into a run and the pass over its tails, built
// for one instruction set.
struct AgesKernel {
    const char* name;
    bool (*read)(const int32_t*, int32_t, uint8_t*, uint64_t*, uint64_t*);
    void (*step)(uint8_t*, uint8_t*, const uint64_t*, uint8_t, uint8_t);
};

const std::vector<AgesKernel>& AgesKernels() {
    static const std::vector<AgesKernel> kernels = [] {
        std::vector<AgesKernel> k;
#if defined(__x86_64__)
        if (HasAvx2()) k.push_back({"AVX2", ReadLineAvx2, StepAgesAvx2});
#endif
        k.push_back({"portable", ReadLinePortable, StepAgesPortable});
        return k;
    }();
    return kernels;
}

}  // namespace

std::vector<const char*> CompactRun::Kernels() {
    std::vector<const char*> names;
    for (const AgesKernel& kernel : AgesKernels()) names.push_back(kernel.name);
    return names;
}

void CompactRun::UseKernel(size_t kernel) { kernel_ = kernel < AgesKernels().size() ? kernel : 0; }

bool CompactRun::Begin(const BoardState& board) {
    active_ = false;
    const int32_t alive = board.AliveValue();
    if (alive < 1 || alive > 255 || board.CurrentGrid != board.NextGrid) return false;
    for (int x = 0; x < GridSize; ++x)
        if (!AgesKernels()[kernel_].read(board.CurrentGrid[x].data(), alive, ages_[x].data(), &live_.words[2 * x],
                                         &above_.words[2 * x]))
            return false;
    rule_ = board.Rule;
    tail_ = static_cast<uint8_t>(board.TailLength);
    alive_ = static_cast<uint8_t>(alive);
    changed_ = {};
    active_ = true;
    return true;
}

void CompactRun::Step() {
    LiveCells next;
    StepLiveWords(live_.words.data(), next.words.data(), rule_);
    // Cells above the alive value are never born.
    for (int i = 0; i < LiveCells::Words; ++i) next.words[i] &= ~above_.words[i];
    AgesKernels()[kernel_].step(ages_[0].data(), changed_[0].data(), next.words.data(), tail_, alive_);
    live_ = next;
}

void CompactRun::WriteTo(BoardState& board) const {
    for (int x = 0; x < GridSize; ++x) {
        int32_t* current = board.CurrentGrid[x].data();
        const uint8_t* ages = ages_[x].data();
        if ((above_.words[2 * x] | above_.words[2 * x + 1]) == 0) {
            for (int y = 0; y < GridSize; ++y) current[y] = ages[y];
        } else {
            for (int y = 0; y < GridSize; ++y)
                if (!above_.Get(x, y)) current[y] = ages[y];
        }
    }
    board.NextGrid = board.CurrentGrid;
}

}  // namespace life
