// SPDX-License-Identifier: GPL-3.0-or-later
// The fate of a board and any generation at once: the exact search over
// 1,000 random boards (each timed on its own, for the median and the 99th
// percentile), and Go to generation 2,147,483,647 through the cycle.
#include <benchmark/benchmark.h>

#include <time.h>
#include <algorithm>

#include <chrono>
#include <vector>

#include "Fate.h"
#include "GoTo.h"
#include "Random.h"
#include "Reset.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Boards = 1000;

class NoDisplay : public life::BoardDisplay {
public:
    void ShowIterationCount(int32_t) override {}
    void PaintBoard() override {}
};

// Half alive, as the program's random reset makes them, at T = 50.
const std::vector<life::BoardState>& RandomBoards() {
    static const std::vector<life::BoardState> boards = [] {
        std::vector<life::BoardState> made(Boards);
        NoDisplay display;
        for (int i = 0; i < Boards; ++i) {
            life::SeedRandomWith(1000 + i);
            life::ResetBoard(made[i], life::ResetRandom, display);
        }
        return made;
    }();
    return boards;
}

// The processor time of this thread: on a machine shared by many builds a
// board's wall time holds whatever ran between.
double ThreadMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double Quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(q * (values.size() - 1) + 0.5)];
}

// One pass over the 1,000 boards per iteration; the counters are over boards.
void BM_FateOfRandomBoards(benchmark::State& state) {
    const auto& boards = RandomBoards();
    std::vector<double> ms, cpu, starts;
    for (auto _ : state) {
        ms.clear();
        cpu.clear();
        starts.clear();
        for (const life::BoardState& board : boards) {
            const auto begin = Clock::now();
            const double cpuBegin = ThreadMs();
            const auto fate = life::FindFate(board);
            cpu.push_back(ThreadMs() - cpuBegin);
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
            benchmark::DoNotOptimize(fate);
            starts.push_back(static_cast<double>(fate->start));
        }
    }
    state.counters["median_ms"] = Quantile(ms, 0.5);
    state.counters["p99_ms"] = Quantile(ms, 0.99);
    state.counters["max_ms"] = Quantile(ms, 1.0);
    state.counters["cpu_median_ms"] = Quantile(cpu, 0.5);
    state.counters["cpu_p99_ms"] = Quantile(cpu, 0.99);
    state.counters["median_G"] = Quantile(starts, 0.5);
    state.counters["max_G"] = Quantile(starts, 1.0);
}
BENCHMARK(BM_FateOfRandomBoards)->Iterations(1)->Unit(benchmark::kMillisecond);

// The board at the counter's limit from a board whose fate is known: the
// generations up to the first period past the cycle's start and a tail.
void BM_GoToLastGeneration(benchmark::State& state) {
    const auto& boards = RandomBoards();
    std::vector<life::Fate> fates;
    for (int i = 0; i < 64; ++i) fates.push_back(*life::FindFate(boards[i]));
    std::vector<double> ms;
    size_t i = 0;
    for (auto _ : state) {
        life::BoardState board = boards[i % fates.size()];
        const double begin = ThreadMs();
        life::AdvanceTo(board, life::LastGeneration, fates[i % fates.size()]);
        ms.push_back(ThreadMs() - begin);
        benchmark::DoNotOptimize(board);
        ++i;
    }
    state.counters["cpu_median_ms"] = Quantile(ms, 0.5);
    state.counters["cpu_max_ms"] = Quantile(ms, 1.0);
}
BENCHMARK(BM_GoToLastGeneration)->Iterations(64)->Unit(benchmark::kMillisecond);

// What --render of a late generation does: the search, then the cycle.
void BM_SearchThenGoTo(benchmark::State& state) {
    const auto& boards = RandomBoards();
    size_t i = 0;
    for (auto _ : state) {
        life::BoardState board = boards[i++ % 64];
        const auto fate = life::FindFate(board, state.range(0));
        life::AdvanceTo(board, state.range(0), fate);
        benchmark::DoNotOptimize(board);
    }
}
BENCHMARK(BM_SearchThenGoTo)->Arg(2000)->Arg(2000000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
