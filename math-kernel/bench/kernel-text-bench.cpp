// Number text is written for every stored coordinate of a document; the kernel's integer writer
// against the C library's 17-digit formatting, over the same values in the same run.
#include <cmath>
#include <cwchar>
#include <random>
#include <sstream>
#include <vector>

#include <benchmark/benchmark.h>

#include "text/kernel-text.h"

namespace {

std::vector<double> sampleValues()
{
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> mantissa(-1, 1);
    std::uniform_int_distribution<int> exponent(-40, 40);
    std::vector<double> values(1024);
    for (double& x : values)
        x = std::ldexp(mantissa(random), exponent(random));
    return values;
}

void BM_KernelNumberWriter(benchmark::State& state)
{
    const std::vector<double> values = sampleValues();
    std::wostringstream out;
    std::size_t i = 0;
    for (auto _ : state) {
        out.str(L"");
        mk::KernelText::serialize(out, values[i++ % values.size()]);
        benchmark::DoNotOptimize(out);
    }
}

void BM_SwprintfSeventeenDigits(benchmark::State& state)
{
    const std::vector<double> values = sampleValues();
    std::wostringstream out;
    wchar_t buffer[32];
    std::size_t i = 0;
    for (auto _ : state) {
        out.str(L"");
        std::swprintf(buffer, 32, L"%.17g", values[i++ % values.size()]);
        out << buffer;
        benchmark::DoNotOptimize(out);
    }
}

} // namespace

BENCHMARK(BM_KernelNumberWriter);
BENCHMARK(BM_SwprintfSeventeenDigits);
