// SPDX-License-Identifier: GPL-3.0-or-later
// The census of settled random boards: each of 1,000 half-alive soups is run
// to its repeat first (not timed), then its census is timed alone, board by
// board, and the median, 99th percentile and slowest are reported.
//
//   census_bench [google benchmark flags]
//   census_bench --summed   the census of the 1,000 soups summed: the ten most
//                           frequent objects and their shares of all objects

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <vector>

#include "Census.h"
#include "CensusSupport.h"
#include "ObjectNames.h"

namespace life {
namespace {

constexpr int Boards = 1000;

const std::vector<testing::Settled>& SettledBoards() {
    static const std::vector<testing::Settled> boards = [] {
        std::vector<testing::Settled> settled;
        for (uint32_t seed = 1; seed <= Boards; ++seed) settled.push_back(testing::SettledSoup(seed));
        return settled;
    }();
    return boards;
}

double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

void Report(benchmark::State& state, const char* name, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    state.counters[std::string(name) + "_median_ms"] = ms[ms.size() / 2];
    state.counters[std::string(name) + "_p99_ms"] = ms[ms.size() * 99 / 100];
    state.counters[std::string(name) + "_max_ms"] = ms.back();
}

void BM_CensusOfSettledBoards(benchmark::State& state) {
    const std::vector<testing::Settled>& boards = SettledBoards();
    std::vector<double> wall, processor;
    for (auto _ : state) {
        wall.clear();
        processor.clear();
        for (const testing::Settled& board : boards) {
            const auto start = std::chrono::steady_clock::now();
            const double startCpu = ThreadMilliseconds();
            benchmark::DoNotOptimize(TakeCensus(board.cells, board.period, ConwayRule));
            processor.push_back(ThreadMilliseconds() - startCpu);
            wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    Report(state, "wall", wall);
    Report(state, "cpu", processor);
    state.counters["boards"] = static_cast<double>(wall.size());
}
BENCHMARK(BM_CensusOfSettledBoards)->Iterations(1)->Unit(benchmark::kMillisecond);

int PrintSummedCensus() {
    std::map<std::string, long> counts;
    long objects = 0;
    for (const testing::Settled& board : SettledBoards()) {
        for (const CensusLine& line : CensusLines(TakeCensus(board.cells, board.period, ConwayRule), ConwayRule)) {
            counts[line.code] += line.count;
            objects += line.count;
        }
    }
    std::vector<std::pair<long, std::string>> ranked;
    for (const auto& [code, count] : counts) ranked.emplace_back(-count, code);
    std::sort(ranked.begin(), ranked.end());
    std::printf("%ld objects of %zu kinds in %d soups\n", objects, counts.size(), Boards);
    for (size_t i = 0; i < ranked.size() && i < 10; ++i) {
        const std::string_view name = CommonName(ranked[i].second);
        std::printf("  %7ld  %6.2f %%  %s %s\n", -ranked[i].first,
                    100.0 * static_cast<double>(-ranked[i].first) / static_cast<double>(objects),
                    ranked[i].second.c_str(), name.empty() ? "-" : std::string(name).c_str());
    }
    return 0;
}

}  // namespace
}  // namespace life

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--summed") == 0) return life::PrintSummedCensus();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
