// The expression language against muParser, the parser a user would pick instead, on the same
// texts in the same run: evaluating a parsed expression (what happens whenever a variable moves)
// and parsing then evaluating a fresh text (what happens when the user edits it). The ratios
// printed at the end are Tivra's time over muParser's.
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <muParser.h>

#include "bench-support/peer-times.h"

#include "kx3mk/mk-core.h"
#include "kx3mk/mk-expressions.h"

namespace {

struct Case {
    const char* label;
    const wchar_t* wide;
    const char* narrow;
    std::vector<const char*> variables;
    // Whether the case counts in the geometric mean of its mode.
    bool averaged;
};

// Texts that mean the same in both languages: no chained "^" (muParser groups it to the right)
// and no "log" (muParser's is decimal). muParser has no units, so the text with units is
// measured against the same text without them; it is reported apart from the mean.
const Case cases[] = {
    {"linear", L"a*x+b", "a*x+b", {"a", "x", "b"}, true},
    {"trigonometric", L"sin(x)*cos(y)+sqrt(x*x+y*y)", "sin(x)*cos(y)+sqrt(x*x+y*y)", {"x", "y"}, true},
    {"mixed", L"(x+1)*(x-1)/(y*y+1)-abs(x-y)+exp(-x*y)", "(x+1)*(x-1)/(y*y+1)-abs(x-y)+exp(-x*y)", {"x", "y"}, true},
    {"units", L"2cm*x+sqrt(y)*1cm", "2*x+sqrt(y)*1", {"x", "y"}, false},
};

double valueOf(std::size_t i)
{
    return 0.5 + 0.25 * static_cast<double>(i);
}

class Tivra {
public:
    Tivra() { MKSetRealDoubleValue(0.0, value); }
    Tivra(const Tivra&) = delete;
    Tivra& operator=(const Tivra&) = delete;
    ~Tivra()
    {
        MKDestroyExpression(expression);
        MKDestroyReal(value);
        MKDestroyReal(variable);
    }

    void parse(const Case& c)
    {
        MKInitializeExpression(expression, c.wide);
        const int plain[3] = {0, 0, 0};
        for (int i = 0; i < MKGetNumberOfVariables(expression); ++i) {
            MKSetRealDoubleValue(valueOf(static_cast<std::size_t>(i)), variable);
            MKSetVariableValueI(expression, i, variable, plain);
        }
    }

    double evaluate()
    {
        int units[3];
        double result = 0.0;
        if (MKEvaluateExpression(expression, value, units) != 1)
            return std::nan("");
        MKGetRealDoubleValue(value, &result);
        return result;
    }

private:
    sMKExpression* expression = MKCreateExpression();
    sMKReal* value = MKCreateReal();
    sMKReal* variable = MKCreateReal();
};

class MuParser {
public:
    explicit MuParser(const Case& c) : values(c.variables.size())
    {
        for (std::size_t i = 0; i < values.size(); ++i) {
            values[i] = valueOf(i);
            parser.DefineVar(c.variables[i], &values[i]);
        }
    }

    void parse(const Case& c) { parser.SetExpr(c.narrow); }
    double evaluate() { return parser.Eval(); }

private:
    mu::Parser parser;
    std::vector<double> values;
};

void tivraEvaluate(benchmark::State& state, const Case& c)
{
    Tivra tivra;
    tivra.parse(c);
    for (auto _ : state)
        benchmark::DoNotOptimize(tivra.evaluate());
}

void muParserEvaluate(benchmark::State& state, const Case& c)
{
    MuParser parser(c);
    parser.parse(c);
    for (auto _ : state)
        benchmark::DoNotOptimize(parser.evaluate());
}

void tivraParseAndEvaluate(benchmark::State& state, const Case& c)
{
    Tivra tivra;
    for (auto _ : state) {
        tivra.parse(c);
        benchmark::DoNotOptimize(tivra.evaluate());
    }
}

void muParserParseAndEvaluate(benchmark::State& state, const Case& c)
{
    MuParser parser(c);
    for (auto _ : state) {
        parser.parse(c);
        benchmark::DoNotOptimize(parser.evaluate());
    }
}

// Prints Tivra's time over muParser's for each mode and text.
class RatioReporter : public PeerTimesReporter {
protected:
    void printRatios(const std::map<std::string, double>& times) const override
    {
        std::printf("\nTivra time / muParser time:\n");
        for (const char* mode : {"Evaluate", "ParseAndEvaluate"}) {
            double product = 1.0;
            int count = 0;
            for (const Case& c : cases) {
                const double ratio = ratioOf(times, mode, c);
                if (ratio <= 0.0 || !c.averaged)
                    continue;
                product *= ratio;
                ++count;
                std::printf("  %-16s %-16s %8.2f\n", mode, c.label, ratio);
            }
            if (count > 0)
                std::printf("  %-16s %-16s %8.2f\n", mode, "(geometric mean)", std::pow(product, 1.0 / count));
            for (const Case& c : cases)
                if (const double ratio = ratioOf(times, mode, c); ratio > 0.0 && !c.averaged)
                    std::printf("  %-16s %-16s %8.2f  (not in the mean)\n", mode, c.label, ratio);
        }
    }

private:
    // Tivra's time over muParser's, or 0 when one of them did not run.
    static double ratioOf(const std::map<std::string, double>& times, const char* mode, const Case& c)
    {
        const auto tivra = times.find(std::string(mode) + "/tivra/" + c.label);
        const auto mu = times.find(std::string(mode) + "/muparser/" + c.label);
        if (tivra == times.end() || mu == times.end() || mu->second <= 0.0)
            return 0.0;
        return tivra->second / mu->second;
    }
};

// Both sides must compute the same values before their times mean anything.
bool agree()
{
    bool same = true;
    for (const Case& c : cases) {
        Tivra tivra;
        tivra.parse(c);
        MuParser parser(c);
        parser.parse(c);
        const double ours = tivra.evaluate(), theirs = parser.evaluate();
        if (!(std::fabs(ours - theirs) <= 1e-12 * std::fmax(1.0, std::fabs(theirs)))) {
            std::fprintf(stderr, "%s: Tivra gives %.17g, muParser %.17g\n", c.label, ours, theirs);
            same = false;
        }
    }
    return same;
}

} // namespace

int main(int argc, char** argv)
{
    if (!agree())
        return 1;
    for (const Case& c : cases) {
        const std::string label = c.label;
        benchmark::RegisterBenchmark(("Evaluate/tivra/" + label).c_str(), tivraEvaluate, c);
        benchmark::RegisterBenchmark(("Evaluate/muparser/" + label).c_str(), muParserEvaluate, c);
        benchmark::RegisterBenchmark(("ParseAndEvaluate/tivra/" + label).c_str(), tivraParseAndEvaluate, c);
        benchmark::RegisterBenchmark(("ParseAndEvaluate/muparser/" + label).c_str(), muParserParseAndEvaluate, c);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
