// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "LifeRule.h"
#include "LiveCells.h"

namespace life {

// One generation of live cells held as LiveCells words, cell bits summed
// with bitwise adders, for one rule. Made once for a line of generations, it
// spares each of them working out the rule's polynomial and its version of
// the step.
class LiveWordsStep {
public:
    // The rule as a polynomial in the count's bits: each coefficient names
    // one of four vectors (none, the live cells, the dead ones, all), and
    // the shape says which parts are not 0, 0 … Shapes − 1.
    struct Polynomial {
        std::array<uint8_t, 9> coefficient;
        unsigned shape;
    };
    static constexpr unsigned Shapes = 32;
    using Shaped = void (*)(const uint64_t* words, uint64_t* next, const Polynomial& polynomial);

    // With the build StepInstructionSet names.
    explicit LiveWordsStep(const LifeRule& rule);
    LiveWordsStep(Shaped shaped, const Polynomial& polynomial) : shaped_(shaped), polynomial_(polynomial) {}

    // next may not overlap words.
    void operator()(const uint64_t* words, uint64_t* next) const { shaped_(words, next, polynomial_); }

    static Polynomial PolynomialOf(const LifeRule& rule);

private:
    Shaped shaped_;
    Polynomial polynomial_;
};

// The instruction set the step chose for this processor when it first ran.
const char* StepInstructionSet();

struct LiveWordsKernel {
    const char* name;
    LiveWordsStep (*prepare)(const LifeRule& rule);
};

// Every build of the step this processor can run, the one LiveWordsStep
// uses first, so that tests and benchmarks can hold each to account.
std::vector<LiveWordsKernel> RunnableLiveWordsKernels();

#if defined(__x86_64__)
bool HasAvx512();  // x86-64-v4: AVX-512 F, BW, DQ and VL
bool HasAvx2();
#endif

}  // namespace life
