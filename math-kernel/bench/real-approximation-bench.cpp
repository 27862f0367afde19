// The exact-value recogniser runs for every coordinate a document shows; rational values end at
// their denominator, values that are not recognised search all 99 denominators.
#include <cmath>

#include <benchmark/benchmark.h>

#include "kx3mk/mk-core.h"

namespace {

class Started {
public:
    Started() { MKInitLibraryInternal(&console); }
    ~Started() { MKFreeLibraryInternal(); }

private:
    int console = 0;
};

void recognise(benchmark::State& state, double value)
{
    Started kernel;
    MKRealApproximation record{};
    for (auto _ : state)
        benchmark::DoNotOptimize(MKGetRealApproximation(value, &record));
}

void BM_RecogniseInteger(benchmark::State& state) { recognise(state, 42.0); }
void BM_RecogniseFraction(benchmark::State& state) { recognise(state, 17.0 / 97); }
void BM_RecogniseSurd(benchmark::State& state) { recognise(state, (3 - 2 * std::sqrt(6.0)) / 7); }
void BM_RejectPi(benchmark::State& state) { recognise(state, M_PI); }

void BM_BuildTable(benchmark::State& state)
{
    int console = 0;
    for (auto _ : state) {
        MKInitLibraryInternal(&console);
        MKFreeLibraryInternal();
    }
}

} // namespace

BENCHMARK(BM_RecogniseInteger);
BENCHMARK(BM_RecogniseFraction);
BENCHMARK(BM_RecogniseSurd);
BENCHMARK(BM_RejectPi);
BENCHMARK(BM_BuildTable);
