// SPDX-License-Identifier: GPL-3.0-or-later
#include "CensusCommand.h"

#include <algorithm>
#include <string>

#include "BoardFile.h"
#include "BoardState.h"
#include "Census.h"
#include "Fate.h"
#include "ObjectNames.h"

namespace {

// The one line --fate prints.
std::string FateLine(const std::optional<life::Fate>& fate, int64_t limit) {
    if (!fate) return "not settled within " + std::to_string(limit) + " generations";
    if (fate->DiesOut()) return "dies out at generation " + std::to_string(fate->start);
    return "settles at generation " + std::to_string(fate->start) + " into period " + std::to_string(fate->period);
}

}  // namespace

int RunCensus(const CensusRequest& request, std::FILE* output, std::FILE* errors) {
    // As Open places it: loaded as the memory at the board's alive value, then recalled.
    life::BoardState board;
    std::optional<life::LifeRule> rule;
    if (const life::FileResult loaded = life::LoadBoardFile(request.file, board.AliveValue(), board.MemoryGrid, rule);
        !loaded) {
        std::fprintf(errors, "life: %s\n", loaded.Reason().c_str());
        return 1;
    }
    if (rule) board.Rule = *rule;
    if (request.rule) board.Rule = *request.rule;
    board.CurrentGrid = board.NextGrid = board.MemoryGrid;

    const std::optional<life::Fate> fate = life::FindFate(board, request.limit);
    if (fate) {
        const int period = static_cast<int>(std::min<int64_t>(fate->period, life::LongestCensusPeriod + 1));
        const std::vector<life::CensusObject> objects = life::TakeCensus(fate->settled, period, board.Rule);
        for (const life::CensusLine& line : life::CensusLines(objects, board.Rule))
            std::fprintf(output, "%d %s %s\n", line.count, line.code.c_str(),
                         line.name.empty() ? "-" : line.name.c_str());
    }
    std::fprintf(output, "%s\n", FateLine(fate, request.limit).c_str());
    return 0;
}
