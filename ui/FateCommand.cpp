// SPDX-License-Identifier: GPL-3.0-or-later
#include "FateCommand.h"

#include "BoardFile.h"
#include "Fate.h"

int RunFate(const FateRequest& request, std::FILE* output, std::FILE* errors) {
    life::BoardState board;
    std::optional<life::LifeRule> rule;
    if (const life::FileResult loaded = life::LoadBoardFile(request.file, board.AliveValue(), board.MemoryGrid, rule);
        !loaded) {
        std::fprintf(errors, "life: %s\n", loaded.Reason().c_str());
        return 1;
    }
    board.Rule = request.rule ? *request.rule : rule ? *rule : life::ConwayRule;
    board.CurrentGrid = board.NextGrid = board.MemoryGrid;
    const std::optional<life::Fate> fate = life::FindFate(board, request.limit);
    if (!fate)
        std::fprintf(output, "not settled within %lld generations\n", static_cast<long long>(request.limit));
    else if (fate->DiesOut())
        std::fprintf(output, "dies out at generation %lld\n", static_cast<long long>(fate->start));
    else
        std::fprintf(output, "settles at generation %lld into period %lld\n", static_cast<long long>(fate->start),
                     static_cast<long long>(fate->period));
    return 0;
}
