// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "BoardState.h"

namespace life {

// The builds of ComputeNextGeneration this processor can run, the one it
// uses first: each gives the same NextGrid, so that tests can hold each to
// the reference and benchmarks can set them side by side.
struct GenerationKernel {
    const char* name;
    void (*step)(BoardState& board);
};
std::vector<GenerationKernel> RunnableGenerationKernels();

// How ComputeNextGeneration steps on this processor: "bits_AVX-512" or "bytes".
const char* GenerationInstructionSet();

}  // namespace life
