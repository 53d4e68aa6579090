// SPDX-License-Identifier: GPL-3.0-or-later
#include "BitStep.h"

#include <vector>

#include "WordVectors.h"

// The vector helpers are always inlined into one instruction set's code, so
// no vector crosses a call and the ABI notes do not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace life {

namespace {

constexpr int Words = LiveCells::Words;
constexpr uint64_t HighWordMask = (uint64_t{1} << (GridSize - 64)) - 1;
static_assert(GridSize > 64 && GridSize <= 128, "a line is two words");

template <class V>
[[gnu::always_inline]] inline V Broadcast(uint64_t low, uint64_t high) {
    V v;
    for (unsigned i = 0; i < sizeof v / 8; ++i) v[i] = i % 2 ? high : low;
    return v;
}

template <class V>
[[gnu::always_inline]] inline V Ones(bool on) {
    return Broadcast<V>(on ? ~uint64_t{0} : 0, on ? ~uint64_t{0} : 0);
}

// Each line's two words change places.
template <int L>
[[gnu::always_inline]] inline Vector<L> SwapHalves(Vector<L> v) {
    // Shuffled as 32-bit halves, x86 keeps this within each 128-bit lane: a
    // one-cycle vpshufd, where the 64-bit shuffle became a slower vpermq.
    using Halves = typename VectorOf<L>::Halves;
    using Index = typename VectorOf<L>::HalfIndex;
    Halves halves;
    std::memcpy(&halves, &v, sizeof halves);
    if constexpr (L == 4) {
        halves = __builtin_shuffle(halves, Index{2, 3, 0, 1, 6, 7, 4, 5});
    } else {
        static_assert(L == 8);
        halves = __builtin_shuffle(halves, Index{2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13});
    }
    std::memcpy(&v, &halves, sizeof v);
    return v;
}

// The rule as a polynomial over the bits s0, s1 and s2 of the count, with ^
// for + and & for ×. Each coefficient is an exclusive or of the rule's values
// for one life, so for a vector of cells it is one of 0, alive, ~alive and all
// ones. The step stores those four in a table for each vector well before
// its count is ready: picking a coefficient is then a load, and the rule
// takes 16 operations a vector where a tree of selections took 37.
template <class V>
struct RuleCoefficients {
    enum Entry { Zero, Alive, Dead, One, Entries };
    static_assert(Alive + Dead == One);
    // Coefficient m of the count's bits, and for s3 (set only when s0 … s2
    // are clear) how eight neighbours differ from none.
    Entry coefficient[9];

    explicit RuleCoefficients(const LifeRule& rule) {
        // The coefficients of one life are its truth table over the counts
        // 0 … 7 under the Moebius transform: coefficient m is the exclusive
        // or of the values at every count whose bits are a subset of m's.
        auto transform = [](unsigned values) {
            values ^= (values & 0x55u) << 1;
            values ^= (values & 0x33u) << 2;
            values ^= (values & 0x0Fu) << 4;
            return values;
        };
        const unsigned dead = transform(rule.Birth), alive = transform(rule.Survival);
        auto entry = [](unsigned dead, unsigned alive) { return Entry((dead & 1u) * Dead + (alive & 1u) * Alive); };
        for (int m = 0; m < 8; ++m) coefficient[m] = entry(dead >> m, alive >> m);
        coefficient[8] = entry(rule.Born(8) != rule.Born(0), rule.Survives(8) != rule.Survives(0));
    }

    static void Fill(V* table) {
        table[Zero] = Ones<V>(false);
        table[One] = Ones<V>(true);
    }

    [[gnu::always_inline]] static void SetCells(V* table, V alive) {
        table[Alive] = alive;
        table[Dead] = ~alive;
    }

    // table as SetCells left it for this vector's cells.
    [[gnu::always_inline]] V Pick(const V* table, V s0, V s1, V s2, V s3) const {
        V k[9];
        for (int m = 0; m < 9; ++m) k[m] = table[coefficient[m]];
        const V low = (k[0] ^ (s0 & k[1])) ^ (s1 & (k[2] ^ (s0 & k[3])));
        const V high = (k[4] ^ (s0 & k[5])) ^ (s1 & (k[6] ^ (s0 & k[7])));
        return low ^ (s2 & high) ^ (s3 & k[8]);
    }
};

// Per line: the live cells in each cell's column of three (bits c0, c1) and
// in the two beside it (m0, m1).
template <class V>
struct ColumnSums {
    V c0, c1, m0, m1;
};

template <int L>
[[gnu::always_inline]] inline ColumnSums<Vector<L>> SumColumns(Vector<L> v) {
    using V = Vector<L>;
    const V shiftIn = Broadcast<V>(GridSize - 65, 63);
    const V shiftDown = Broadcast<V>(63, GridSize - 65);
    const V other = SwapHalves<L>(v);
    // Each cell's neighbour at y − 1 and at y + 1, round the torus. Bits
    // shifted into the padding above y = 99 are left there: they only ever
    // meet other padding bits, and the step clears the padding at the end.
    const V up = (v << 1) | (other >> shiftIn);
    const V down = (v >> 1) | (other << shiftDown);
    const V m0 = up ^ down, m1 = up & down;
    return {m0 ^ v, m1 | (m0 & v), m0, m1};
}

// The lines one before (Before) and one after (After) those of now, taken
// from the vectors holding them.
template <int L>
[[gnu::always_inline]] inline Vector<L> Before(Vector<L> earlier, Vector<L> now) {
    using Index = typename VectorOf<L>::Index;
    if constexpr (L == 4)
        return __builtin_shuffle(earlier, now, Index{2, 3, 4, 5});
    else
        return __builtin_shuffle(earlier, now, Index{6, 7, 8, 9, 10, 11, 12, 13});
}

template <int L>
[[gnu::always_inline]] inline Vector<L> After(Vector<L> now, Vector<L> later) {
    using Index = typename VectorOf<L>::Index;
    if constexpr (L == 4)
        return __builtin_shuffle(now, later, Index{2, 3, 4, 5});
    else
        return __builtin_shuffle(now, later, Index{2, 3, 4, 5, 6, 7, 8, 9});
}

template <int L>
[[gnu::always_inline]] inline void Step(const uint64_t* __restrict words, uint64_t* __restrict next,
                                        const LifeRule& rule) {
    using V = Vector<L>;
    static_assert(Words % L == 0);
    const V keepUp = Broadcast<V>(~uint64_t{0}, HighWordMask);
    const RuleCoefficients<V> coefficients(rule);
    V table[RuleCoefficients<V>::Entries];
    RuleCoefficients<V>::Fill(table);
    // The lambdas are always inlined: out of line, a lambda would be built
    // without the instruction set of the function around it.
    auto sumsAt = [words](int i) __attribute__((always_inline)) { return SumColumns<L>(Load<V>(words + i)); };
    // A vector's steps are staggered: its column sums are taken two vectors
    // before its count, and its lines after one vector before. So the
    // processor always has work whose inputs are ready while a load or a
    // shuffle is under way.
    const ColumnSums<V> first = sumsAt(0), second = sumsAt(L);
    const ColumnSums<V> last = sumsAt(Words - L);
    V a0 = Before<L>(last.c0, first.c0), a1 = Before<L>(last.c1, first.c1);
    V b0 = After<L>(first.c0, second.c0), b1 = After<L>(first.c1, second.c1);
    V m0 = first.m0, m1 = first.m1;
    V c0 = first.c0, c1 = first.c1;  // for the lines before, with four lines a vector
    ColumnSums<V> later = second;
    auto step = [&](int i, const ColumnSums<V>& ahead) __attribute__((always_inline)) {
        RuleCoefficients<V>::SetCells(table, Load<V>(words + i));
        const V nextB0 = After<L>(later.c0, ahead.c0), nextB1 = After<L>(later.c1, ahead.c1);
        const V s0 = a0 ^ b0 ^ m0;
        const V carry = (a0 & b0) | (m0 & (a0 ^ b0));
        const V twos = a1 ^ b1 ^ m1;
        const V fours = (a1 & b1) | (m1 & (a1 ^ b1));
        const V s1 = twos ^ carry;
        const V moreFours = twos & carry;
        const V s2 = fours ^ moreFours, s3 = fours & moreFours;
        Store(next + i, coefficients.Pick(table, s0, s1, s2, s3) & keepUp);
        // With two lines a vector, the lines after these are the next ones'
        // lines before.
        if constexpr (L == 4) {
            a0 = b0;
            a1 = b1;
        } else {
            a0 = Before<L>(c0, later.c0);
            a1 = Before<L>(c1, later.c1);
            c0 = later.c0;
            c1 = later.c1;
        }
        b0 = nextB0;
        b1 = nextB1;
        m0 = later.m0;
        m1 = later.m1;
        later = ahead;
    };
    // The last two vectors' sums ahead wrap round to the first two: kept
    // out of the loop, they cost it no test of the index.
    int i = 0;
    for (; i < Words - 2 * L; i += L) step(i, sumsAt(i + 2 * L));
    step(i, first);
    step(i + L, second);
}

void StepPortable(const uint64_t* words, uint64_t* next, const LifeRule& rule) { Step<4>(words, next, rule); }

// The AVX-512 build's four lines a vector, on any processor, so that its
// arrangement is tested where AVX-512 is missing.
void StepPortableEight(const uint64_t* words, uint64_t* next, const LifeRule& rule) { Step<8>(words, next, rule); }

#if defined(__x86_64__)
__attribute__((target("arch=x86-64-v4"))) void StepAvx512(const uint64_t* words, uint64_t* next, const LifeRule& rule) {
    Step<8>(words, next, rule);
}

__attribute__((target("avx2"))) void StepAvx2(const uint64_t* words, uint64_t* next, const LifeRule& rule) {
    Step<4>(words, next, rule);
}
#endif

const LiveWordsKernel& Chosen() {
    static const LiveWordsKernel chosen = RunnableLiveWordsKernels().front();
    return chosen;
}

}  // namespace

std::vector<LiveWordsKernel> RunnableLiveWordsKernels() {
    std::vector<LiveWordsKernel> kernels;
#if defined(__x86_64__)
    if (HasAvx512()) kernels.push_back({"AVX-512", StepAvx512});
    if (HasAvx2()) kernels.push_back({"AVX2", StepAvx2});
    kernels.push_back({"SSE2", StepPortable});
    kernels.push_back({"SSE2, 8 words", StepPortableEight});
#elif defined(__aarch64__)
    kernels.push_back({"NEON", StepPortable});
    kernels.push_back({"NEON, 8 words", StepPortableEight});
#else
    kernels.push_back({"portable", StepPortable});
    kernels.push_back({"portable, 8 words", StepPortableEight});
#endif
    return kernels;
}

#if defined(__x86_64__)
bool HasAvx512() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("x86-64-v4");
}

bool HasAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
#endif

void StepLiveWords(const uint64_t* words, uint64_t* next, const LifeRule& rule) { Chosen().step(words, next, rule); }

const char* StepInstructionSet() { return Chosen().name; }

}  // namespace life
