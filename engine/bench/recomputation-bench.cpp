// One drag step: a free object's relation is scheduled and one task step recomputes what depends
// on it, as a fan (every relation takes the free object) and as a chain (each relation takes the
// output of the one before). The time per step should grow linearly with the dependants: the
// table at the end gives the processor time per relation and how much the rate at 10,000
// relations falls behind the rate at 1,000 (goals: at most 0.25 us and 1.2 times).
#include "de/de.h"
#include "bench-support/peer-times.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

namespace id = de::id;

constexpr int relationClass = 7901;

int relationProc(sDEObject* relation, int message, void* data)
{
    if (message == id::link_attributes) {
        DELinkOutputAttribute(relation, id::out_object);
        DELinkInputAttribute(relation, id::in_objects);
    } else if (message == id::operate) {
        sDEObject* output = DEGetAttributeElement(relation, id::out_object, 0);
        DESetObjectStateBits(output, DE_STATE_DEFINED, DE_STATE_DEFINED);
        DENotifyObservers(output, 1);
        return 1;
    }
    return DEGetClassMessageProc(id::object)(relation, message, data);
}

sDEObject* makeRelation(sDEObject* owner, sDEObject* input, sDEObject* output)
{
    sDEObject* r = DECreateObject(relationClass, owner, nullptr);
    DESetAttribute(r, id::in_objects, input ? 1 : 0, &input);
    DESetAttribute(r, id::out_object, 1, &output);
    DEProcessMessage(r, id::link_attributes, nullptr);
    return r;
}

enum class Shape { fan, chain };

void recompute(benchmark::State& state, Shape shape)
{
    DEInitialize(L"h64", "lib");
    DERegisterClass(relationClass, id::object, 0, relationProc);
    sDEObject* document = DECreateObject(id::object, nullptr, nullptr);
    sDEObject* free = DECreateObject(id::object, document, nullptr);
    sDEObject* freeRelation = makeRelation(document, nullptr, free);
    sDEObject* last = free;
    for (int64_t i = 0; i < state.range(0); ++i) {
        sDEObject* output = DECreateObject(id::object, document, nullptr);
        makeRelation(document, shape == Shape::fan ? free : last, output);
        last = output;
    }
    // The first step works out the order the later ones keep: one untimed step at every size,
    // as a drag's first.
    DEScheduleOperate(freeRelation);
    DEProcessTasks(0);
    for (auto _ : state) {
        DEScheduleOperate(freeRelation);
        benchmark::DoNotOptimize(DEProcessTasks(0));
    }
    state.SetComplexityN(state.range(0));
    DEDestroyObject(document);
    DETerminate();
}

void BM_Fan(benchmark::State& state)
{
    recompute(state, Shape::fan);
}

void BM_Chain(benchmark::State& state)
{
    recompute(state, Shape::chain);
}

BENCHMARK(BM_Fan)->RangeMultiplier(10)->Range(10, 10000)->Complexity(benchmark::oN);
BENCHMARK(BM_Chain)->RangeMultiplier(10)->Range(10, 10000)->Complexity(benchmark::oN);

class RatioReporter : public PeerTimesReporter {
protected:
    void printRatios(const std::map<std::string, double>&) const override
    {
        auto perRelation = [this](const std::string& shape, int n) {
            const auto found = cpuTimes().find(shape + "/" + std::to_string(n));
            return found == cpuTimes().end() ? 0.0 : found->second / 1000.0 / n;
        };
        std::printf("\nProcessor time per relation of one step (us), and 10,000 against 1,000:\n");
        std::printf("  %-9s %10s %10s %10s\n", "shape", "1,000", "10,000", "ratio");
        for (const char* shape : {"BM_Fan", "BM_Chain"}) {
            const double small = perRelation(shape, 1000);
            const double large = perRelation(shape, 10000);
            if (small > 0 && large > 0)
                std::printf("  %-9s %10.3f %10.3f %10.2f\n", shape + 3, small, large, large / small);
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
