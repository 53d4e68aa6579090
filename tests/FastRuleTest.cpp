// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "BitStep.h"
#include "CompactRun.h"
#include "FastRule.h"
#include "LiveCells.h"
#include "Rule.h"

namespace life {
namespace {

// Draws cell values of every kind the rule treats differently: dead,
// fading, alive, just above alive, far above, negative and the extremes.
class ValueSource {
public:
    explicit ValueSource(uint32_t seed) : random_(seed) {}

    int32_t Next(int32_t tail) {
        const int32_t alive = tail + 1;
        switch (Below(12)) {
            case 0:
            case 1: return 0;
            case 2:
            case 3: return tail == 0 ? 0 : 1 + Below(tail);  // fading: 1 … T
            case 4:
            case 5:
            case 6:
            case 7: return alive;
            case 8: return alive + 1 + Below(3);
            case 9: return -1 - Below(3);
            case 10: {
                static constexpr int32_t extremes[] = {INT32_MIN, INT32_MIN + 1, INT32_MAX, INT32_MAX - 1};
                return extremes[Below(4)];
            }
            default: return static_cast<int32_t>(random_());
        }
    }

    int32_t Below(int32_t n) { return static_cast<int32_t>(random_() % static_cast<uint32_t>(n)); }

private:
    std::mt19937 random_;
};

// CurrentGrid of mixed values; NextGrid equal to it but for about one cell
// in eight, which gets a value of its own, as after clicks and file loads.
BoardState MixedBoard(ValueSource& values, int32_t tail) {
    BoardState board;
    board.TailLength = board.PreviousTailLength = tail;
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y) {
            board.CurrentGrid[x][y] = board.NextGrid[x][y] = values.Next(tail);
            if (values.Below(8) == 0) board.NextGrid[x][y] = values.Next(tail);
        }
    return board;
}

// A click changes CurrentGrid only: a live cell to 0, anything else to alive.
void Click(BoardState& board, ValueSource& values) {
    int32_t& cell = board.CurrentGrid[values.Below(GridSize)][values.Below(GridSize)];
    cell = cell == board.AliveValue() ? 0 : board.AliveValue();
}

// Empty when the grids match, else where and how they first differ.
std::string FirstDifference(const BoardState& before, const CellGrid& expected, const CellGrid& actual) {
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y)
            if (expected[x][y] != actual[x][y]) {
                std::ostringstream out;
                out << "[" << x << "][" << y << "] current " << before.CurrentGrid[x][y] << ", next before "
                    << before.NextGrid[x][y] << ", tail " << before.TailLength << ": expected " << expected[x][y]
                    << ", got " << actual[x][y];
                return out.str();
            }
    return {};
}

std::string RuleName(const LifeRule& rule) {
    std::string name = "B";
    for (int n = 0; n <= 8; ++n)
        if (rule.Born(n)) name += char('0' + n);
    name += "/S";
    for (int n = 0; n <= 8; ++n)
        if (rule.Survives(n)) name += char('0' + n);
    return name;
}

// Computes one generation from the same board with ComputeNextGeneration, with
// every build of it this processor runs, and with the reference; the board
// moves on by the reference's result.
::testing::AssertionResult SameNextGrid(BoardState& board) {
    const BoardState before = board;
    ComputeNextGenerationReference(board);
    std::vector<GenerationKernel> kernels = RunnableGenerationKernels();
    kernels.insert(kernels.begin(), GenerationKernel{"ComputeNextGeneration", &ComputeNextGeneration});
    for (const GenerationKernel& kernel : kernels) {
        BoardState fast = before;
        kernel.step(fast);
        const std::string difference = FirstDifference(before, board.NextGrid, fast.NextGrid);
        if (!difference.empty())
            return ::testing::AssertionFailure()
                   << kernel.name << " under " << RuleName(before.Rule) << ": " << difference;
    }
    return ::testing::AssertionSuccess();
}

// NextLiveCells and every build of the bit-sliced step this processor runs
// against the live cells of the reference's generation of board.
::testing::AssertionResult SameLiveCells(const BoardState& board) {
    BoardState reference = board;
    ComputeNextGenerationReference(reference);
    const LiveCells expected = LiveCells::FromGrid(reference.NextGrid, board.AliveValue());
    const LiveCells cells = LiveCells::FromGrid(board.CurrentGrid, board.AliveValue());
    std::vector<LiveWordsKernel> kernels = RunnableLiveWordsKernels();
    for (size_t k = 0; k <= kernels.size(); ++k) {
        LiveCells next;
        if (k == kernels.size())
            next = NextLiveCells(cells, board.Rule);
        else
            kernels[k].prepare(board.Rule)(cells.words.data(), next.words.data());
        if (next == expected) continue;
        for (int x = 0; x < GridSize; ++x)
            for (int y = 0; y < GridSize; ++y)
                if (next.Get(x, y) != expected.Get(x, y))
                    return ::testing::AssertionFailure()
                           << (k == kernels.size() ? "NextLiveCells" : kernels[k].name) << " under "
                           << RuleName(board.Rule) << ": [" << x << "][" << y << "] expected " << expected.Get(x, y);
        return ::testing::AssertionFailure() << "the unused bits of a line's second word are set";
    }
    return ::testing::AssertionSuccess();
}

// Steps the board with a CompactRun begun on it and with the reference side
// by side, comparing both grids and the cells marked as changed after every
// generation; the board moves on by the reference.
::testing::AssertionResult CompactRunFollows(BoardState& board, int generations, size_t kernel = 0) {
    CompactRun run;
    run.UseKernel(kernel);
    if (!run.Begin(board)) return ::testing::AssertionFailure() << "a board fit for it was refused";
    const BoardState begun = board;
    std::array<std::array<bool, GridSize>, GridSize> changed{};
    for (int g = 0; g < generations; ++g) {
        const BoardState before = board;
        ComputeNextGenerationReference(board);
        for (int x = 0; x < GridSize; ++x)
            for (int y = 0; y < GridSize; ++y) changed[x][y] |= board.NextGrid[x][y] != board.CurrentGrid[x][y];
        CommitNext(board);
        run.Step();
        BoardState written = begun;
        run.WriteTo(written);
        for (const CellGrid* grid : {&written.CurrentGrid, &written.NextGrid}) {
            const std::string difference = FirstDifference(before, board.CurrentGrid, *grid);
            if (!difference.empty())
                return ::testing::AssertionFailure()
                       << CompactRun::Kernels()[kernel] << " under " << RuleName(board.Rule) << ", generation " << g
                       << ": " << difference;
        }
        // Like any LiveCells, the marks hold nothing past a line's last cell.
        for (int x = 0; x < GridSize; ++x)
            if (run.ChangedCells().words[2 * x + 1] >> (GridSize - 64))
                return ::testing::AssertionFailure()
                       << CompactRun::Kernels()[kernel] << " under " << RuleName(board.Rule) << ", generation " << g
                       << ": line " << x << " marked past its end";
        for (int x = 0; x < GridSize; ++x)
            for (int y = 0; y < GridSize; ++y)
                if (run.Changed(x, y) != changed[x][y])
                    return ::testing::AssertionFailure()
                           << CompactRun::Kernels()[kernel] << " under " << RuleName(board.Rule) << ", generation " << g
                           << ": [" << x << "][" << y << "] marked " << run.Changed(x, y) << ", changed "
                           << changed[x][y];
    }
    return ::testing::AssertionSuccess();
}

class FastRule : public ::testing::TestWithParam<int32_t> {};

TEST_P(FastRule, MatchesTheReferenceOverLongRunsWithClicks) {
    const int32_t tail = GetParam();
    constexpr int Boards = 4, GenerationsPerBoard = 250;
    ValueSource values(1000u + static_cast<uint32_t>(tail));
    for (int b = 0; b < Boards; ++b) {
        BoardState board = MixedBoard(values, tail);
        for (int g = 0; g < GenerationsPerBoard; ++g) {
            ASSERT_TRUE(SameNextGrid(board)) << "board " << b << ", generation " << g;
            CommitNext(board);
            for (int clicks = values.Below(6); clicks > 0; --clicks) Click(board, values);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(TailLengths, FastRule, ::testing::Values(0, 1, 50, 100));

TEST(FastRuleEveryTail, FirstGenerationOfAMixedBoardMatchesTheReference) {
    ValueSource values(7);
    for (int32_t tail = 0; tail <= MaxTailLength; ++tail) {
        BoardState board = MixedBoard(values, tail);
        ASSERT_TRUE(SameNextGrid(board)) << "tail " << tail;
    }
}

// Sparse patterns make every edge and corner see births and deaths with few
// live cells around, unlike the dense mixes above.
TEST(FastRuleEdges, SparseBoardsMatchTheReferenceAcrossTheWrap) {
    ValueSource values(99);
    for (int32_t tail : {0, 3}) {
        for (int b = 0; b < 10; ++b) {
            BoardState board;
            board.TailLength = board.PreviousTailLength = tail;
            for (int x : {98, 99, 0, 1})
                for (int y = 0; y < GridSize; ++y)
                    if (values.Below(3) == 0) board.CurrentGrid[x][y] = board.NextGrid[x][y] = board.AliveValue();
            for (int y : {98, 99, 0, 1})
                for (int x = 0; x < GridSize; ++x)
                    if (values.Below(3) == 0) board.CurrentGrid[x][y] = board.NextGrid[x][y] = board.AliveValue();
            for (int g = 0; g < 10; ++g) {
                ASSERT_TRUE(SameNextGrid(board)) << "tail " << tail << ", board " << b << ", generation " << g;
                CommitNext(board);
            }
        }
    }
}

// The presets players know by name, and rules drawn at random, a quarter of
// them with B0 (a dead cell with no live neighbour is born).
struct NamedRule {
    std::string name;
    LifeRule rule;
};

void PrintTo(const NamedRule& rule, std::ostream* os) { *os << rule.name << " " << RuleName(rule.rule); }

uint16_t Counts(const char* digits) {
    uint16_t mask = 0;
    for (const char* d = digits; *d; ++d) mask |= uint16_t(1u << (*d - '0'));
    return mask;
}

std::vector<NamedRule> Rules() {
    std::vector<NamedRule> rules = {
        {"Life", {Counts("3"), Counts("23")}},
        {"HighLife", {Counts("36"), Counts("23")}},
        {"DayAndNight", {Counts("3678"), Counts("34678")}},
        {"Seeds", {Counts("2"), Counts("")}},
        {"LifeWithoutDeath", {Counts("3"), Counts("012345678")}},
        {"Life34", {Counts("34"), Counts("34")}},
        {"TwoByTwo", {Counts("36"), Counts("125")}},
        {"Maze", {Counts("3"), Counts("12345")}},
        {"Move", {Counts("368"), Counts("245")}},
        {"Diamoeba", {Counts("35678"), Counts("5678")}},
        {"Anneal", {Counts("4678"), Counts("35678")}},
        {"Replicator", {Counts("1357"), Counts("1357")}},
        // The corners of the rule space.
        {"AllBirthsAllSurvivals", {RuleCountsMask, RuleCountsMask}},
        {"NothingLives", {0, 0}},
    };
    std::mt19937 random(2323);
    for (int i = 0; i < 20; ++i) {
        LifeRule rule{uint16_t(random() & RuleCountsMask), uint16_t(random() & RuleCountsMask)};
        if (i % 4 == 0) rule.Birth |= 1;
        rules.push_back({"Random" + std::to_string(i) + (rule.Born(0) ? "B0" : ""), rule});
    }
    return rules;
}

// Half alive and half dead, as the random reset makes a board.
BoardState Soup(ValueSource& values, int32_t tail, const LifeRule& rule) {
    BoardState board;
    board.TailLength = board.PreviousTailLength = tail;
    board.Rule = rule;
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y)
            board.CurrentGrid[x][y] = board.NextGrid[x][y] = values.Below(2) ? board.AliveValue() : 0;
    return board;
}

class EveryRule : public ::testing::TestWithParam<std::tuple<NamedRule, int32_t>> {};

TEST_P(EveryRule, SoupsAndMixedBoardsWithClicksMatchTheReference) {
    const auto& [named, tail] = GetParam();
    constexpr int Generations = 40;
    ValueSource values(77u + static_cast<uint32_t>(tail) + named.rule.Birth * 1024u + named.rule.Survival);
    BoardState mixed = MixedBoard(values, tail);
    mixed.Rule = named.rule;
    for (BoardState board : {Soup(values, tail, named.rule), mixed}) {
        for (int g = 0; g < Generations; ++g) {
            ASSERT_TRUE(SameNextGrid(board)) << "generation " << g;
            CommitNext(board);
            for (int clicks = values.Below(4); clicks > 0; --clicks) Click(board, values);
        }
    }
}

// Sparse and dense soups as well as even ones under rule, ten generations
// each: each count of neighbours shows up somewhere, across every edge.
::testing::AssertionResult LiveCellsFollow(const LifeRule& rule, int32_t tail, ValueSource& values) {
    for (int32_t oneIn : {2, 6}) {
        for (bool dense : {false, true}) {
            BoardState board;
            board.TailLength = board.PreviousTailLength = tail;
            board.Rule = rule;
            for (int x = 0; x < GridSize; ++x)
                for (int y = 0; y < GridSize; ++y)
                    board.CurrentGrid[x][y] = (values.Below(oneIn) == 0) != dense ? board.AliveValue() : 0;
            for (int g = 0; g < 10; ++g) {
                ::testing::AssertionResult same = SameLiveCells(board);
                if (!same) return same << ", one in " << oneIn << (dense ? " dead" : " alive") << ", generation " << g;
                ComputeNextGenerationReference(board);
                CommitNext(board);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

TEST_P(EveryRule, LiveCellsMatchTheReference) {
    const auto& [named, tail] = GetParam();
    ValueSource values(5u + static_cast<uint32_t>(tail) + named.rule.Birth * 1024u + named.rule.Survival);
    ASSERT_TRUE(LiveCellsFollow(named.rule, tail, values));
}

// The step has a version for each shape of a rule: the first rule of each,
// counting through every rule there is.
TEST(LiveCellsEveryShape, MatchTheReference) {
    std::vector<bool> seen(LiveWordsStep::Shapes);
    unsigned found = 0;
    for (uint32_t counts = 0; counts < (1u << 18) && found < LiveWordsStep::Shapes; ++counts) {
        const LifeRule rule{uint16_t(counts & RuleCountsMask), uint16_t(counts >> 9)};
        const unsigned shape = LiveWordsStep::PolynomialOf(rule).shape;
        ASSERT_LT(shape, LiveWordsStep::Shapes);
        if (seen[shape]) continue;
        seen[shape] = true;
        ++found;
        ValueSource values(counts);
        ASSERT_TRUE(LiveCellsFollow(rule, 0, values)) << "shape " << shape;
    }
    EXPECT_EQ(found, LiveWordsStep::Shapes);
}

// A soup and a board of every kind of value, the latter after the two
// generations on the grids that make it fit: values above alive stay put
// among the tails.
TEST_P(EveryRule, CompactRunsMatchTheReference) {
    const auto& [named, tail] = GetParam();
    ValueSource values(31u + static_cast<uint32_t>(tail) + named.rule.Birth * 1024u + named.rule.Survival);
    BoardState mixed = MixedBoard(values, tail);
    mixed.Rule = named.rule;
    for (int g = 0; g < 2; ++g) {
        ComputeNextGeneration(mixed);
        CommitNext(mixed);
    }
    for (size_t kernel = 0; kernel < CompactRun::Kernels().size(); ++kernel)
        for (BoardState board : {Soup(values, tail, named.rule), mixed})
            ASSERT_TRUE(CompactRunFollows(board, 40, kernel));
}

TEST(CompactRunBegin, RefusesBoardsItCannotHoldAndTakesTheRest) {
    const auto soup = [] {
        ValueSource values(8);
        return Soup(values, 50, ConwayRule);
    };
    const struct {
        const char* name;
        void (*change)(BoardState&);
        bool fit;
    } cases[] = {
        {"a soup", [](BoardState&) {}, true},
        {"a click since the last generation",
         [](BoardState& b) { b.CurrentGrid[3][4] = b.AliveValue() - b.CurrentGrid[3][4]; }, false},
        {"a value below 0", [](BoardState& b) { b.CurrentGrid[99][99] = b.NextGrid[99][99] = -1; }, false},
        {"the lowest value", [](BoardState& b) { b.CurrentGrid[0][0] = b.NextGrid[0][0] = INT32_MIN; }, false},
        {"values above alive",
         [](BoardState& b) {
             b.CurrentGrid[5][0] = b.NextGrid[5][0] = INT32_MAX;
             b.CurrentGrid[6][99] = b.NextGrid[6][99] = b.AliveValue() + 1;
         },
         true},
        {"the longest tail", [](BoardState& b) { b.TailLength = MaxTailLength; }, true},
        {"no tail", [](BoardState& b) { b.TailLength = 0; }, true},
    };
    for (size_t kernel = 0; kernel < CompactRun::Kernels().size(); ++kernel)
        for (const auto& c : cases) {
            BoardState board = soup();
            c.change(board);
            CompactRun run;
            run.UseKernel(kernel);
            EXPECT_EQ(run.Begin(board), c.fit) << c.name << ", " << CompactRun::Kernels()[kernel];
            EXPECT_EQ(run.Active(), c.fit) << c.name << ", " << CompactRun::Kernels()[kernel];
        }
}

std::string EveryRuleName(const ::testing::TestParamInfo<std::tuple<NamedRule, int32_t>>& info) {
    return std::get<0>(info.param).name + "_T" + std::to_string(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(PresetsAndRandomRules, EveryRule,
                         ::testing::Combine(::testing::ValuesIn(Rules()), ::testing::Values(0, 1, 50, 100)),
                         EveryRuleName);

// A long run, cells edited along the way, with the live cells and a
// compact run stepped beside it: compared at every generation of the first thousand and at every 97th
// after, where drift from a rare neighbourhood would have had time to show.
// Each run takes about 100 s under qemu on a busy machine, hence two rules.
class LongRun : public ::testing::TestWithParam<NamedRule> {};

TEST_P(LongRun, HundredThousandGenerationsMatchTheReference) {
    constexpr int Generations = 100000, EveryGeneration = 1000, Spacing = 97, ClickEvery = 500;
    ValueSource values(4242u + GetParam().rule.Birth);
    BoardState board = Soup(values, 50, GetParam().rule);
    LiveCells cells = LiveCells::FromGrid(board.CurrentGrid, board.AliveValue());
    // Stepped as a run at frame pace steps: in a CompactRun wherever it
    // takes the board, written back to the grids when anything looks.
    BoardState compact = board;
    CompactRun run;
    const auto settle = [&] {
        if (run.Active()) run.WriteTo(compact);
        run.End();
    };
    for (int g = 0; g < Generations; ++g) {
        if (g < EveryGeneration || g % Spacing == 0) {
            BoardState checked = board;
            ASSERT_TRUE(SameNextGrid(checked)) << "generation " << g;
            ASSERT_TRUE(SameLiveCells(board)) << "generation " << g;
            ASSERT_EQ(cells, LiveCells::FromGrid(board.CurrentGrid, board.AliveValue())) << "generation " << g;
            settle();
            ASSERT_EQ(FirstDifference(board, board.CurrentGrid, compact.CurrentGrid), "") << "generation " << g;
            ASSERT_EQ(FirstDifference(board, board.NextGrid, compact.NextGrid), "") << "generation " << g;
        }
        ComputeNextGeneration(board);
        CommitNext(board);
        cells = NextLiveCells(cells, board.Rule);
        if (run.Active() || run.Begin(compact)) {
            run.Step();
        } else {
            ComputeNextGeneration(compact);
            CommitNext(compact);
        }
        if (g % ClickEvery == ClickEvery - 1) {
            settle();
            ASSERT_TRUE(compact.CurrentGrid == board.CurrentGrid && compact.NextGrid == board.NextGrid)
                << "generation " << g;
            for (int clicks = 0; clicks < 40; ++clicks) Click(board, values);
            compact = board;
            cells = LiveCells::FromGrid(board.CurrentGrid, board.AliveValue());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SomeRules, LongRun,
                         ::testing::Values(NamedRule{"Life", {Counts("3"), Counts("23")}},
                                           NamedRule{"B0Flicker", {Counts("0137"), Counts("2458")}}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace life
