// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "LifeRule.h"

// `life --census FILE [--rule RULE]`: FILE placed as Open places it, run to
// its fate under RULE (else the file's own rule, else B3/S23), and the
// objects it settles into printed one kind a line, "COUNT APGCODE NAME" (NAME
// "-" where there is none), most frequent first, then by apgcode; the last
// line is the fate as --fate prints it. Needs no display.
struct CensusRequest {
    std::string file;  // in the file system's encoding
    std::optional<life::LifeRule> rule;
    int64_t limit = 10000000;  // generations searched for the fate
};

// 0 when printed; 1 with the reason on errors when the file cannot be read.
int RunCensus(const CensusRequest& request, std::FILE* output = stdout, std::FILE* errors = stderr);
