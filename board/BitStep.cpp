// SPDX-License-Identifier: GPL-3.0-or-later
#include "BitStep.h"

#include <utility>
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

    // Which parts of the polynomial are not 0: bit j for the pair of
    // coefficients 2j and 2j + 1, bit 4 for the term of s3. The step is built
    // for each shape, so that it leaves out what a rule lacks: Life, for one,
    // has only the pairs 1 and 3, and takes 8 operations where 16 would do
    // any rule.
    static constexpr unsigned Shapes = 32;
    unsigned Shape() const {
        unsigned shape = 0;
        for (int j = 0; j < 4; ++j)
            if (coefficient[2 * j] != Zero || coefficient[2 * j + 1] != Zero) shape |= 1u << j;
        return coefficient[8] != Zero ? shape | 16u : shape;
    }

    // table as SetCells left it for this vector's cells, Shape() == shape.
    template <unsigned shape>
    [[gnu::always_inline]] V Pick(const V* table, V s0, V s1, V s2, V s3) const {
        V k[9];
        for (int m = 0; m < 9; ++m) k[m] = table[coefficient[m]];
        auto pair = [&](int j) __attribute__((always_inline)) { return k[2 * j] ^ (s0 & k[2 * j + 1]); };
        V low = Ones<V>(false), high = Ones<V>(false);
        if constexpr (shape & 1u) low = pair(0);
        if constexpr (shape & 2u) low ^= s1 & pair(1);
        if constexpr (shape & 4u) high = pair(2);
        if constexpr (shape & 8u) high ^= s1 & pair(3);
        if constexpr (shape & 12u) low ^= s2 & high;
        if constexpr (shape & 16u) low ^= s3 & k[8];
        return low;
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

template <int L, unsigned shape>
[[gnu::always_inline]] inline void Step(const uint64_t* __restrict words, uint64_t* __restrict next,
                                        const RuleCoefficients<Vector<L>>& coefficients) {
    using V = Vector<L>;
    static_assert(Words % L == 0);
    const V keepUp = Broadcast<V>(~uint64_t{0}, HighWordMask);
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
        Store(next + i, coefficients.template Pick<shape>(table, s0, s1, s2, s3) & keepUp);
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

// Each build of the step: its lines a vector, and a member Step<shape>
// built for its instruction set. The portable build with 8 words is the
// AVX-512 build's four lines a vector, on any processor, so that its
// arrangement is tested where AVX-512 is missing.
template <int vectorWords>
struct Portable {
    static constexpr int L = vectorWords;
    template <unsigned shape>
    static void Step(const uint64_t* words, uint64_t* next, const RuleCoefficients<Vector<L>>& coefficients) {
        life::Step<L, shape>(words, next, coefficients);
    }
};

#if defined(__x86_64__)
struct Avx512 {
    static constexpr int L = 8;
    template <unsigned shape>
    __attribute__((target("arch=x86-64-v4"))) static void Step(const uint64_t* words, uint64_t* next,
                                                               const RuleCoefficients<Vector<L>>& coefficients) {
        life::Step<L, shape>(words, next, coefficients);
    }
};

struct Avx2 {
    static constexpr int L = 4;
    template <unsigned shape>
    __attribute__((target("avx2"))) static void Step(const uint64_t* words, uint64_t* next,
                                                     const RuleCoefficients<Vector<L>>& coefficients) {
        life::Step<L, shape>(words, next, coefficients);
    }
};
#endif

template <class Build, unsigned... shapes>
void StepByShape(const uint64_t* words, uint64_t* next, const LifeRule& rule,
                 std::integer_sequence<unsigned, shapes...>) {
    using Coefficients = RuleCoefficients<Vector<Build::L>>;
    using Shaped = void (*)(const uint64_t*, uint64_t*, const Coefficients&);
    static constexpr Shaped byShape[] = {&Build::template Step<shapes>...};
    const Coefficients coefficients(rule);
    byShape[coefficients.Shape()](words, next, coefficients);
}

template <class Build>
void StepWith(const uint64_t* words, uint64_t* next, const LifeRule& rule) {
    StepByShape<Build>(words, next, rule,
                       std::make_integer_sequence<unsigned, RuleCoefficients<Vector<Build::L>>::Shapes>{});
}

// Every part of the polynomial, whatever the rule lacks: enough for a build
// that is there to test an arrangement, at a thirty-second of the code.
template <class Build>
void StepWithAllParts(const uint64_t* words, uint64_t* next, const LifeRule& rule) {
    using Coefficients = RuleCoefficients<Vector<Build::L>>;
    Build::template Step<Coefficients::Shapes - 1>(words, next, Coefficients(rule));
}

const LiveWordsKernel& Chosen() {
    static const LiveWordsKernel chosen = RunnableLiveWordsKernels().front();
    return chosen;
}

}  // namespace

std::vector<LiveWordsKernel> RunnableLiveWordsKernels() {
    std::vector<LiveWordsKernel> kernels;
#if defined(__x86_64__)
    if (HasAvx512()) kernels.push_back({"AVX-512", StepWith<Avx512>});
    if (HasAvx2()) kernels.push_back({"AVX2", StepWith<Avx2>});
    // Only processors without AVX2 take the SSE2 build: it keeps to the
    // smaller code.
    kernels.push_back({"SSE2", StepWithAllParts<Portable<4>>});
    kernels.push_back({"SSE2, 8 words", StepWithAllParts<Portable<8>>});
#elif defined(__aarch64__)
    kernels.push_back({"NEON", StepWith<Portable<4>>});
    kernels.push_back({"NEON, 8 words", StepWithAllParts<Portable<8>>});
#else
    kernels.push_back({"portable", StepWith<Portable<4>>});
    kernels.push_back({"portable, 8 words", StepWithAllParts<Portable<8>>});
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

unsigned LiveWordsShape(const LifeRule& rule) {
    static_assert(RuleCoefficients<Vector<4>>::Shapes == LiveWordsShapes);
    return RuleCoefficients<Vector<4>>(rule).Shape();
}

void StepLiveWords(const uint64_t* words, uint64_t* next, const LifeRule& rule) { Chosen().step(words, next, rule); }

const char* StepInstructionSet() { return Chosen().name; }

}  // namespace life
