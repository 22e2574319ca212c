// The counters on the grids that matter: the largest problem grid both ways, and
// the largest grid the exhaustive search finishes in about a second, by both
// counters, for their ratio.
#include <benchmark/benchmark.h>

#include "solver/count_column.h"
#include "solver/cycle_search.h"

namespace {

void frontierModular(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const int columns = static_cast<int>(state.range(1));
    for (auto _ : state)
        benchmark::DoNotOptimize(countGridCycles(rows, columns, ModularColumn(1'000'000'007)));
}

void frontierExact(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const int columns = static_cast<int>(state.range(1));
    for (auto _ : state) benchmark::DoNotOptimize(countGridCycles(rows, columns, ExactColumn{}));
}

void exhaustiveSearch(benchmark::State& state) {
    const int a = static_cast<int>(state.range(0)) - 1;
    const int b = static_cast<int>(state.range(1)) - 1;
    for (auto _ : state) {
        clearGraph();
        const int vertexCount = numberCells(a, b);
        buildArcs(a, b);
        countCycles(vertexCount);
        benchmark::DoNotOptimize(cycleCount);
    }
}

}  // namespace

BENCHMARK(frontierModular)
    ->Args({101, 9})
    ->Args({9, 101})
    ->Args({6, 6})
    ->Args({10, 500})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(frontierExact)
    ->Args({101, 9})
    ->Args({6, 6})
    ->Args({10, 500})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(exhaustiveSearch)->Args({6, 6})->Unit(benchmark::kMillisecond);
