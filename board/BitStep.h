// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "LifeRule.h"
#include "LiveCells.h"

namespace life {

// One generation of live cells held as LiveCells words, cell bits summed
// with bitwise adders: next may not overlap words.
void StepLiveWords(const uint64_t* words, uint64_t* next, const LifeRule& rule);

// The instruction set the step chose for this processor when it first ran.
const char* StepInstructionSet();

// The step has a version for each shape of a rule, 0 … LiveWordsShapes − 1:
// which parts of its polynomial in the count's bits are not 0.
inline constexpr unsigned LiveWordsShapes = 32;
unsigned LiveWordsShape(const LifeRule& rule);

struct LiveWordsKernel {
    const char* name;
    void (*step)(const uint64_t* words, uint64_t* next, const LifeRule& rule);
};

// Every build of the step this processor can run, the one StepLiveWords uses
// first, so that tests and benchmarks can hold each to account.
std::vector<LiveWordsKernel> RunnableLiveWordsKernels();

#if defined(__x86_64__)
bool HasAvx512();  // x86-64-v4: AVX-512 F, BW, DQ and VL
bool HasAvx2();
#endif

}  // namespace life
