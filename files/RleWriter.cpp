// SPDX-License-Identifier: GPL-3.0-or-later
#include "RleWriter.h"

#include "AtomicFile.h"
#include "QuotedText.h"
#include "RuleText.h"

#include <array>

namespace life {
namespace {

inline constexpr std::size_t MaxLineLength = 70;

// Where the box holding every occupied index starts, and how long it is;
// length 0 when nothing is occupied.
struct Span {
    int start = 0;
    int length = 0;
};

Span BoxSpan(const std::array<bool, GridSize>& occupied) {
    int first = -1, last = -1;
    for (int i = 0; i < GridSize; ++i)
        if (occupied[i]) last = i, first = first < 0 ? i : first;
    if (first < 0) return {};
    // A plane keeps the cells apart as they lie; only a pattern on both edges
    // can be one that crosses them, and only round the edge is it whole.
    if (first > 0 || last < GridSize - 1) return {first, last - first + 1};
    // Walk once round from the first occupied index, measuring each gap of
    // empty indices that ends just before an occupied one.
    int bestGap = 0, bestStart = 0;
    int gap = 0;
    for (int step = 1; step <= GridSize; ++step) {
        const int i = (first + step) % GridSize;
        if (!occupied[i]) {
            ++gap;
            continue;
        }
        if (gap > bestGap || (gap == bestGap && gap > 0 && i < bestStart)) bestGap = gap, bestStart = i;
        gap = 0;
    }
    return {bestStart, GridSize - bestGap};
}

// Collects tokens into lines no longer than MaxLineLength.
class LineFiller {
public:
    explicit LineFiller(std::string& out) : out_(out) {}

    void Add(int count, char symbol) {
        std::string token = count > 1 ? std::to_string(count) : std::string();
        token += symbol;
        if (lineLength_ > 0 && lineLength_ + token.size() > MaxLineLength) {
            out_ += '\n';
            lineLength_ = 0;
        }
        out_ += token;
        lineLength_ += token.size();
    }
    void End() { out_ += '\n'; }

private:
    std::string& out_;
    std::size_t lineLength_ = 0;
};

}  // namespace

std::string TorusRuleText(const LifeRule& rule) {
    return RuleString(rule) + ":T" + std::to_string(GridSize) + "," + std::to_string(GridSize);
}

std::string FormatRle(const CellGrid& grid, int32_t aliveValue, const LifeRule& rule) {
    std::array<bool, GridSize> liveColumn{}, liveRow{};
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y)
            if (grid[x][y] == aliveValue) liveColumn[x] = liveRow[y] = true;
    const Span columns = BoxSpan(liveColumn), rows = BoxSpan(liveRow);

    std::string out = "x = " + std::to_string(columns.length) + ", y = " + std::to_string(rows.length) +
                      ", rule = " + TorusRuleText(rule) + "\n";
    LineFiller lines(out);
    int pendingRowEnds = 0;
    for (int r = 0; r < rows.length; ++r) {
        const int y = (rows.start + r) % GridSize;
        int pendingDead = 0;
        for (int c = 0; c < columns.length;) {
            const bool alive = grid[(columns.start + c) % GridSize][y] == aliveValue;
            int run = 1;
            while (c + run < columns.length && (grid[(columns.start + c + run) % GridSize][y] == aliveValue) == alive)
                ++run;
            c += run;
            if (!alive) {
                pendingDead = run;
                continue;
            }
            if (pendingRowEnds > 0) lines.Add(pendingRowEnds, '$'), pendingRowEnds = 0;
            if (pendingDead > 0) lines.Add(pendingDead, 'b'), pendingDead = 0;
            lines.Add(run, 'o');
        }
        ++pendingRowEnds;
    }
    lines.Add(1, '!');
    lines.End();
    return out;
}

FileResult WriteRleFile(const std::string& path, const CellGrid& grid, int32_t aliveValue, const LifeRule& rule) {
    if (path.empty()) return FileResult::Failure("cannot save the pattern: no file name was given");
    const FileResult result = WriteWholeFile(path, FormatRle(grid, aliveValue, rule));
    if (!result) return FileResult::Failure("cannot save the pattern as " + Quoted(path) + ": " + result.Reason());
    return result;
}

}  // namespace life
