// SPDX-License-Identifier: GPL-3.0-or-later
// The board rule and the painters in isolation, and the soup runner that
// bench/bgolly_compare times against bgolly.
//
//   model_bench [google benchmark flags]   medians of 5 repetitions by default
//   model_bench --write-soup FILE   the T = 0 soup as RLE on the 100 x 100 torus
//   model_bench --run-soup GENS     ns per generation over GENS generations of it

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "BitStep.h"
#include "CompactRun.h"
#include "FastRule.h"
#include "LiveCells.h"
#include "MainStep.h"
#include "Painters.h"
#include "PixelCanvas.h"
#include "Random.h"
#include "Reset.h"
#include "Rule.h"
#include "Theme.h"

namespace life {
namespace {

using Clock = std::chrono::steady_clock;
constexpr uint32_t Seed = 20240601;
constexpr int WarmUp = 200;   // generations before a busy board counts as steady
constexpr int RingSize = 16;  // boards timed in turn, so that no one input is learnt

class NoDisplay : public BoardDisplay {
public:
    void ShowIterationCount(int32_t) override {}
    void PaintBoard() override {}
};

// Half alive, as the program's random reset makes it.
BoardState RandomBoard(int32_t tail, uint32_t seed = Seed, const LifeRule& rule = ConwayRule) {
    BoardState board;
    board.TailLength = board.PreviousTailLength = tail;
    board.Rule = rule;
    SeedRandomWith(seed);
    NoDisplay display;
    ResetBoard(board, ResetRandom, display);
    return board;
}

void Generation(BoardState& board) {
    ComputeNextGeneration(board);
    CommitNext(board);
}

// Blocks and beehives on a checkerboard of 5 x 5 tiles, two dead cells
// apart everywhere, so nothing ever changes.
BoardState StillLifeBoard(int32_t tail) {
    BoardState board;
    board.TailLength = board.PreviousTailLength = tail;
    static const char* const block[] = {".....", ".OO..", ".OO..", ".....", "....."};
    static const char* const beehive[] = {".....", ".OO..", "O..O.", ".OO..", "....."};
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y) {
            const auto& tile = (x / 5 + y / 5) % 2 == 0 ? block : beehive;
            const int32_t value = tile[y % 5][x % 5] == 'O' ? board.AliveValue() : 0;
            board.CurrentGrid[x][y] = board.NextGrid[x][y] = value;
        }
    BoardState check = board;
    ComputeNextGenerationReference(check);
    if (check.NextGrid != board.CurrentGrid) {
        std::fprintf(stderr, "the still-life board is not still\n");
        std::exit(1);
    }
    return board;
}

// Only the two grids: nothing else of a board changes while timing.
struct Grids {
    CellGrid current, next;
};
using Ring = std::vector<Grids>;

// Consecutive generations after a warm-up.
Ring Evolving(BoardState board, int warmUp) {
    for (int g = 0; g < warmUp; ++g) Generation(board);
    Ring ring;
    for (int g = 0; g < RingSize; ++g) {
        ring.push_back({board.CurrentGrid, board.NextGrid});
        Generation(board);
    }
    return ring;
}

// Boards right after a random reset, each from its own seed.
Ring Fresh(int32_t tail) {
    Ring ring;
    for (int i = 0; i < RingSize; ++i) {
        const BoardState board = RandomBoard(tail, Seed + static_cast<uint32_t>(i));
        ring.push_back({board.CurrentGrid, board.NextGrid});
    }
    return ring;
}

struct Scenario {
    const char* name;
    int32_t tail;
    std::function<Ring()> make;
    LifeRule rule = ConwayRule;
};

const Scenario& RandomT50() {
    static const Scenario s{"random_T50", 50, [] { return Evolving(RandomBoard(50), WarmUp); }};
    return s;
}
const Scenario& RandomT0() {
    static const Scenario s{"random_T0", 0, [] { return Evolving(RandomBoard(0), WarmUp); }};
    return s;
}
const Scenario& StillLifesT50() {
    static const Scenario s{"still_lifes_T50", 50, [] { return Evolving(StillLifeBoard(50), 0); }};
    return s;
}
const Scenario& FreshT50() {
    static const Scenario s{"fresh_T50", 50, [] { return Fresh(50); }};
    return s;
}

using Step = std::function<void(BoardState&)>;

double Median(std::vector<double> values);

// On a shared machine the mean of a repetition takes in every time the
// process lost the processor; the median iteration does not.
void SetIterationMedian(benchmark::State& state, const std::vector<double>& seconds) {
    state.counters["iteration_median_us"] = Median(seconds) * 1e6;
}

// Chained steps of the live cells from each board of a ring in turn, timed
// Chain at a time so that the clock's own cost stays small. Each step goes
// from one buffer into the other, as a line of generations steps them.
template <class Stepper>
void TimeLiveCells(benchmark::State& state, const Ring& ring, const Stepper& step) {
    constexpr int Chain = 16;
    std::vector<LiveCells> cells;
    for (const Grids& grids : ring) cells.push_back(LiveCells::FromGrid(grids.current, 51));
    std::vector<double> samples;
    size_t i = 0;
    for (auto _ : state) {
        LiveCells buffers[2] = {cells[i++ % cells.size()], LiveCells{LiveCells::Unset{}}};
        const auto start = Clock::now();
        for (int k = 0; k < Chain; ++k) step(buffers[k % 2], buffers[(k + 1) % 2]);
        const auto stop = Clock::now();
        benchmark::DoNotOptimize(buffers);
        const double seconds = std::chrono::duration<double>(stop - start).count() / Chain;
        state.SetIterationTime(seconds);
        samples.push_back(seconds);
    }
    SetIterationMedian(state, samples);
}

// Generations with tails as a run at frame pace steps them between frames:
// a CompactRun begun (untimed) on each board of the ring, then stepped.
void TimeCompactRun(benchmark::State& state, const Scenario& scenario, size_t kernel = 0) {
    constexpr int Chain = 16;
    const Ring ring = scenario.make();
    BoardState board;
    board.TailLength = board.PreviousTailLength = scenario.tail;
    board.Rule = scenario.rule;
    CompactRun run;
    run.UseKernel(kernel);
    std::vector<double> samples;
    size_t i = 0;
    for (auto _ : state) {
        const Grids& from = ring[i++ % ring.size()];
        board.CurrentGrid = from.current;
        board.NextGrid = from.next;
        if (!run.Begin(board)) {
            state.SkipWithError("the board was not fit for a compact run");
            return;
        }
        const auto start = Clock::now();
        for (int k = 0; k < Chain; ++k) run.Step();
        const auto stop = Clock::now();
        benchmark::DoNotOptimize(run);
        const double seconds = std::chrono::duration<double>(stop - start).count() / Chain;
        state.SetIterationTime(seconds);
        samples.push_back(seconds);
    }
    SetIterationMedian(state, samples);
}

// Each iteration restores the next board of the ring, runs untimed on it
// (when given) outside the timing, then times body.
void TimeOverRing(benchmark::State& state, const Scenario& scenario, const Step& body, const Step& untimed = {}) {
    const Ring ring = scenario.make();
    BoardState board;
    board.TailLength = board.PreviousTailLength = scenario.tail;
    board.Rule = scenario.rule;
    size_t i = 0;
    std::vector<double> samples;
    for (auto _ : state) {
        const Grids& from = ring[i++ % ring.size()];
        board.CurrentGrid = from.current;
        board.NextGrid = from.next;
        if (untimed) untimed(board);
        const auto start = Clock::now();
        body(board);
        const auto stop = Clock::now();
        benchmark::DoNotOptimize(board.NextGrid);
        benchmark::ClobberMemory();
        const double seconds = std::chrono::duration<double>(stop - start).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds);
    }
    SetIterationMedian(state, samples);
}

// The floor's pass, built as the rest of this program is, and again with the
// fast rule's instruction-set clones, so that it can be compared like with like.
[[gnu::noinline]] void IncrementCells(CellGrid& grid) {
    for (auto& column : grid)
        for (auto& cell : column) ++cell;
}

[[gnu::noinline]]
#if defined(__x86_64__)
__attribute__((target_clones("arch=x86-64-v4", "avx2", "arch=x86-64-v2", "default")))
#endif
void IncrementCellsCloned(CellGrid& grid) {
    for (auto& column : grid)
        for (auto& cell : column) ++cell;
}

double ChangedCells(const Scenario& scenario) {
    const Ring ring = scenario.make();
    BoardState board;
    board.TailLength = scenario.tail;
    long changed = 0;
    for (const Grids& grids : ring) {
        board.CurrentGrid = grids.current;
        board.NextGrid = grids.next;
        ComputeNextGeneration(board);
        for (int x = 0; x < GridSize; ++x)
            for (int y = 0; y < GridSize; ++y) changed += board.NextGrid[x][y] != board.CurrentGrid[x][y];
    }
    return static_cast<double>(changed) / static_cast<double>(ring.size());
}

// The window's canvas is this same class over a QImage's pixels; at scale 2,
// as on a high-density screen, each cell is 10 x 10 device pixels.
struct Image {
    explicit Image(int scale)
        : side(BoardPixels * scale),
          pixels(static_cast<size_t>(side) * static_cast<size_t>(side)),
          canvas(pixels.data(), side, side, side, scale) {}
    int side;
    std::vector<uint32_t> pixels;
    PixelCanvas canvas;
};

Image& TheImage(int scale = 1) {
    static Image one(1), two(2);
    return scale == 2 ? two : one;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Scale 2 against scale 1 in one benchmark, so that both see the same load
// on a shared machine: the scales take turns over the ring, each turn after
// an untimed pass that brings its image back into the caches, as the window
// keeps drawing into one image. The counter is the median time of a paint
// at scale 2 over four times that at scale 1: its cost per device pixel
// relative to scale 1.
void ComparePerDevicePixel(benchmark::State& state, const Scenario& scenario, void (*paint)(Canvas&, const BoardState&),
                           bool computeFirst) {
    const Ring ring = scenario.make();
    BoardState board;
    board.TailLength = board.PreviousTailLength = scenario.tail;
    std::vector<double> times[2];
    for (auto _ : state) {
        double spent = 0;
        for (int scale : {1, 2}) {
            for (bool timed : {false, true})
                for (const Grids& from : ring) {
                    board.CurrentGrid = from.current;
                    board.NextGrid = from.next;
                    if (computeFirst) ComputeNextGeneration(board);
                    const auto start = Clock::now();
                    paint(TheImage(scale).canvas, board);
                    const auto stop = Clock::now();
                    benchmark::DoNotOptimize(TheImage(scale).pixels.data());
                    if (!timed) continue;
                    const double seconds = std::chrono::duration<double>(stop - start).count();
                    times[scale - 1].push_back(seconds);
                    spent += seconds;
                }
        }
        state.SetIterationTime(spent);
    }
    state.counters["per_device_pixel_2_over_1"] = Median(times[1]) / (4 * Median(times[0]));
}

// Every theme against Classic in one benchmark, taking turns over the ring as
// the scales do above. A counter per theme: the median time of a paint in it
// over that in Classic.
void CompareThemes(benchmark::State& state, const Scenario& scenario,
                   void (*paint)(PixelCanvas&, const BoardState&, Theme), bool computeFirst) {
    const Ring ring = scenario.make();
    BoardState board;
    board.TailLength = board.PreviousTailLength = scenario.tail;
    const auto themes = AllThemes();
    std::vector<std::vector<double>> times(themes.size());
    for (auto _ : state) {
        double spent = 0;
        for (size_t t = 0; t < themes.size(); ++t) {
            const Theme theme = Theme::Named(themes[t]);
            for (bool timed : {false, true})
                for (const Grids& from : ring) {
                    board.CurrentGrid = from.current;
                    board.NextGrid = from.next;
                    if (computeFirst) ComputeNextGeneration(board);
                    const auto start = Clock::now();
                    paint(TheImage().canvas, board, theme);
                    const auto stop = Clock::now();
                    benchmark::DoNotOptimize(TheImage().pixels.data());
                    if (!timed) continue;
                    const double seconds = std::chrono::duration<double>(stop - start).count();
                    times[t].push_back(seconds);
                    spent += seconds;
                }
        }
        state.SetIterationTime(spent);
    }
    const double classic = Median(times[0]);
    state.counters["classic_us"] = classic * 1e6;
    for (size_t t = 1; t < themes.size(); ++t) {
        std::string key = ThemeKey(themes[t]);
        std::replace(key.begin(), key.end(), '-', '_');
        state.counters[key + "_over_classic"] = Median(times[t]) / classic;
    }
}

struct NamedRule {
    std::string name;
    LifeRule rule;
};

uint16_t Counts(const char* digits) {
    uint16_t mask = 0;
    for (const char* d = digits; *d; ++d) mask |= uint16_t(1u << (*d - '0'));
    return mask;
}

// Life first: the other rules are measured against it.
std::vector<NamedRule> BenchRules() {
    std::vector<NamedRule> rules = {
        {"Life", {Counts("3"), Counts("23")}},
        {"HighLife", {Counts("36"), Counts("23")}},
        {"Day_and_Night", {Counts("3678"), Counts("34678")}},
        {"Seeds", {Counts("2"), Counts("")}},
        {"Life_without_Death", {Counts("3"), Counts("012345678")}},
        {"34_Life", {Counts("34"), Counts("34")}},
        {"2x2", {Counts("36"), Counts("125")}},
        {"Maze", {Counts("3"), Counts("12345")}},
        {"Move", {Counts("368"), Counts("245")}},
        {"Diamoeba", {Counts("35678"), Counts("5678")}},
        {"Anneal", {Counts("4678"), Counts("35678")}},
        {"Replicator", {Counts("1357"), Counts("1357")}},
    };
    std::mt19937 random(Seed);
    for (int i = 0; i < 20; ++i) {
        LifeRule rule{uint16_t(random() & RuleCountsMask), uint16_t(random() & RuleCountsMask)};
        if (i % 4 == 0) rule.Birth |= 1;
        std::string name = "random_B";
        for (int n = 0; n <= 8; ++n)
            if (rule.Born(n)) name += char('0' + n);
        name += "_S";
        for (int n = 0; n <= 8; ++n)
            if (rule.Survives(n)) name += char('0' + n);
        rules.push_back({name, rule});
    }
    return rules;
}

// A random board at T = 50 after the warm-up under each rule.
void RegisterRules() {
    static std::deque<Scenario> scenarios;
    static std::deque<std::string> names;
    for (const NamedRule& named : BenchRules()) {
        const LifeRule rule = named.rule;
        names.push_back(named.name);
        scenarios.push_back(
            {names.back().c_str(), 50, [rule] { return Evolving(RandomBoard(50, Seed, rule), WarmUp); }, rule});
        const Scenario* scenario = &scenarios.back();
        benchmark::RegisterBenchmark(
            ("Rule/" + named.name + "/with_tails").c_str(),
            [scenario](benchmark::State& state) { TimeOverRing(state, *scenario, &ComputeNextGeneration); })
            ->UseManualTime()
            ->MinTime(0.05);
        benchmark::RegisterBenchmark(("Rule/" + named.name + "/compact_run").c_str(),
                                     [scenario](benchmark::State& state) { TimeCompactRun(state, *scenario); })
            ->UseManualTime()
            ->MinTime(0.05);
        benchmark::RegisterBenchmark(("Rule/" + named.name + "/live_cells").c_str(),
                                     [scenario](benchmark::State& state) {
                                         const LiveWordsStep step(scenario->rule);
                                         TimeLiveCells(state, scenario->make(),
                                                       [&step](const LiveCells& from, LiveCells& to) {
                                                           step(from.words.data(), to.words.data());
                                                       });
                                     })
            ->UseManualTime()
            ->MinTime(0.05);
    }
}

// The live cells of a steady random board under Life, by each way of stepping them.
void RegisterLiveCells() {
    using Stepper = std::function<void(const LiveCells&, LiveCells&)>;
    auto byWords = [](const LiveWordsStep& step) {
        return [step](const LiveCells& from, LiveCells& to) { step(from.words.data(), to.words.data()); };
    };
    // NextLiveCells makes the rule ready again and returns a copy at every
    // generation; a line of generations (LiveWordsStep) does neither.
    std::vector<std::pair<std::string, Stepper>> steppers = {
        {"main_per_cell",
         [](const LiveCells& from, LiveCells& to) { to = main_branch::MainNextLiveCells(from, ConwayRule); }},
        {"NextLiveCells", [](const LiveCells& from, LiveCells& to) { to = NextLiveCells(from, ConwayRule); }},
        {"LiveWordsStep", byWords(LiveWordsStep(ConwayRule))},
    };
    for (const LiveWordsKernel& kernel : RunnableLiveWordsKernels())
        steppers.push_back({std::string("kernel_") + kernel.name, byWords(kernel.prepare(ConwayRule))});
    for (auto& [name, stepper] : steppers) {
        benchmark::RegisterBenchmark(("LiveCells/random/" + name).c_str(), [stepper =
                                                                                stepper](benchmark::State& state) {
            TimeLiveCells(state, RandomT50().make(), stepper);
        })->UseManualTime();
    }
}

void RegisterAll() {
    RegisterRules();
    RegisterLiveCells();
    for (const GenerationKernel& kernel : RunnableGenerationKernels()) {
        const std::string name = std::string("Compute/random_T50/kernel_") + kernel.name;
        benchmark::RegisterBenchmark(name.c_str(), [step = kernel.step](benchmark::State& state) {
            TimeOverRing(state, RandomT50(), step);
        })->UseManualTime();
    }
    // What a run pays at each frame, input and keyframe: the grids written
    // back, and a compact run begun on them again.
    benchmark::RegisterBenchmark("Compute/random_T50/compact_run_settle_and_begin", [](benchmark::State& state) {
        TimeOverRing(state, RandomT50(), [](BoardState& board) {
            CompactRun run;
            if (!run.Begin(board)) std::abort();
            run.WriteTo(board);
            benchmark::DoNotOptimize(run);
        });
    })->UseManualTime();
    for (size_t k = 0; k < CompactRun::Kernels().size(); ++k) {
        const std::string name = std::string("Compute/random_T50/compact_run_") + CompactRun::Kernels()[k];
        benchmark::RegisterBenchmark(name.c_str(),
                                     [k](benchmark::State& state) { TimeCompactRun(state, RandomT50(), k); })
            ->UseManualTime()
            ->MinTime(0.05);
    }
    for (const Scenario* scenario : {&RandomT50(), &RandomT0(), &StillLifesT50()}) {
        for (auto [side, compute] :
             {std::pair{"fast", &ComputeNextGeneration}, std::pair{"main", &main_branch::ComputeNextGeneration},
              std::pair{"reference", &ComputeNextGenerationReference}}) {
            const std::string name = std::string("Compute/") + scenario->name + "/" + side;
            benchmark::RegisterBenchmark(name.c_str(), [scenario, compute = compute](benchmark::State& state) {
                TimeOverRing(state, *scenario, compute);
            })->UseManualTime();
        }
    }

    // The floor: one pass that reads and writes every cell of one grid.
    for (auto [name, pass] : {std::pair{"Floor/increment_grid/baseline", &IncrementCells},
                              std::pair{"Floor/increment_grid/cloned", &IncrementCellsCloned}}) {
        benchmark::RegisterBenchmark(name, [pass = pass](benchmark::State& state) {
            BoardState board = RandomBoard(50);
            for (auto _ : state) {
                const auto start = Clock::now();
                pass(board.CurrentGrid);
                benchmark::ClobberMemory();
                const auto stop = Clock::now();
                state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
            }
        })->UseManualTime();
    }
    benchmark::RegisterBenchmark("Floor/copy_grid(CommitNext)", [](benchmark::State& state) {
        BoardState board = RandomBoard(50);
        for (auto _ : state) {
            board.NextGrid[7][7] ^= 1;  // so the copy cannot be skipped
            const auto start = Clock::now();
            CommitNext(board);
            benchmark::ClobberMemory();
            const auto stop = Clock::now();
            state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
        }
    })->UseManualTime();

    // What the window does per generation, less the sleep and the blit.
    for (const Scenario* scenario : {&RandomT50(), &FreshT50()}) {
        const std::string step = std::string("FullStep/") + scenario->name;
        benchmark::RegisterBenchmark(step.c_str(), [scenario](benchmark::State& state) {
            state.counters["changed_cells"] = ChangedCells(*scenario);
            TimeOverRing(state, *scenario, [](BoardState& board) {
                ComputeNextGeneration(board);
                PaintChanges(TheImage().canvas, board);
                CommitNext(board);
            });
        })->UseManualTime();
        for (int scale : {1, 2}) {
            const std::string paint =
                std::string("PaintChanges/") + scenario->name + (scale == 1 ? "" : "/scale_" + std::to_string(scale));
            benchmark::RegisterBenchmark(paint.c_str(), [scenario, scale](benchmark::State& state) {
                state.counters["changed_cells"] = ChangedCells(*scenario);
                TimeOverRing(
                    state, *scenario, [scale](BoardState& board) { PaintChanges(TheImage(scale).canvas, board); },
                    [](BoardState& board) { ComputeNextGeneration(board); });
            })->UseManualTime();
        }
    }
    for (const Scenario* scenario : {&RandomT50(), &FreshT50()}) {
        const std::string name = std::string("PaintChanges/") + scenario->name + "/scale_2_over_1";
        benchmark::RegisterBenchmark(name.c_str(), [scenario](benchmark::State& state) {
            ComparePerDevicePixel(state, *scenario, &PaintChanges, true);
        })->UseManualTime();
    }
    for (const Scenario* scenario : {&RandomT50(), &FreshT50()}) {
        const std::string name = std::string("PaintChanges/") + scenario->name + "/themes_over_classic";
        benchmark::RegisterBenchmark(name.c_str(), [scenario](benchmark::State& state) {
            CompareThemes(state, *scenario, &PaintChanges, true);
        })->UseManualTime();
    }
    benchmark::RegisterBenchmark("PaintBoard/random_T50/themes_over_classic", [](benchmark::State& state) {
        CompareThemes(state, RandomT50(), &PaintBoard, false);
    })->UseManualTime();
    benchmark::RegisterBenchmark("PaintBoard/random_T50/scale_2_over_1", [](benchmark::State& state) {
        ComparePerDevicePixel(state, RandomT50(), &PaintBoard, false);
    })->UseManualTime();
    for (int scale : {1, 2}) {
        const std::string name = std::string("PaintBoard/random_T50") + (scale == 1 ? "" : "/scale_2");
        benchmark::RegisterBenchmark(name.c_str(), [scale](benchmark::State& state) {
            const Ring ring = RandomT50().make();
            BoardState board = RandomBoard(50);
            size_t i = 0;
            for (auto _ : state) {
                board.CurrentGrid = ring[i++ % ring.size()].current;
                const auto start = Clock::now();
                PaintBoard(TheImage(scale).canvas, board);
                const auto stop = Clock::now();
                benchmark::DoNotOptimize(TheImage(scale).pixels.data());
                state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
            }
        })->UseManualTime();
    }
}

int WriteSoup(const char* path) {
    const BoardState board = RandomBoard(0);
    std::FILE* file = std::fopen(path, "w");
    if (!file) {
        std::perror(path);
        return 1;
    }
    // Placed so that the pattern fills bgolly's bounded grid exactly.
    std::fprintf(file, "#CXRLE Pos=%d,%d\n", -GridSize / 2, -GridSize / 2);
    std::fprintf(file, "x = %d, y = %d, rule = B3/S23:T%d,%d\n", GridSize, GridSize, GridSize, GridSize);
    std::string body;
    for (int y = 0; y < GridSize; ++y) {
        for (int x = 0; x < GridSize;) {
            const bool on = board.CurrentGrid[x][y] == board.AliveValue();
            int run = 1;
            while (x + run < GridSize && (board.CurrentGrid[x + run][y] == board.AliveValue()) == on) ++run;
            if (run > 1) body += std::to_string(run);
            body += on ? 'o' : 'b';
            x += run;
        }
        body += y + 1 < GridSize ? '$' : '!';
    }
    for (size_t i = 0; i < body.size(); i += 70) std::fprintf(file, "%s\n", body.substr(i, 70).c_str());
    return std::fclose(file) == 0 ? 0 : 1;
}

// Median of five runs, and the population at the end for a cross-check.
int RunSoup(long generations) {
    std::vector<double> perGeneration;
    long population = 0;
    for (int run = 0; run < 5; ++run) {
        BoardState board = RandomBoard(0);
        const auto start = Clock::now();
        for (long g = 0; g < generations; ++g) Generation(board);
        const auto stop = Clock::now();
        perGeneration.push_back(std::chrono::duration<double, std::nano>(stop - start).count() /
                                static_cast<double>(generations));
        population = 0;
        for (const auto& column : board.CurrentGrid)
            population += std::count(column.begin(), column.end(), board.AliveValue());
    }
    std::sort(perGeneration.begin(), perGeneration.end());
    std::printf("ns_per_generation %.1f\npopulation %ld\n", perGeneration[2], population);
    return 0;
}

}  // namespace
}  // namespace life

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write-soup") == 0) return life::WriteSoup(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--run-soup") == 0) {
        const long generations = std::atol(argv[2]);
        if (generations <= 0) return 2;
        return life::RunSoup(generations);
    }
    // Medians of five repetitions unless the command line says otherwise:
    // later flags override earlier ones.
    std::vector<char*> args{argv[0]};
    static char repetitions[] = "--benchmark_repetitions=5";
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    args.push_back(repetitions);
    args.push_back(aggregates);
    args.insert(args.end(), argv + 1, argv + argc);
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    life::RegisterAll();
    benchmark::AddCustomContext("live_cells_step", life::StepInstructionSet());
    benchmark::AddCustomContext("generation_step", life::GenerationInstructionSet());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
