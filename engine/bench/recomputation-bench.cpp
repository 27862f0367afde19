// One drag step: a free object's relation is scheduled and one task step recomputes what depends
// on it, as a fan (every relation takes the free object) and as a chain (each relation takes the
// output of the one before). The time per step should grow linearly with the dependants.
#include "de/de.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int inObjects = 2076;
constexpr int outObject = 2099;
constexpr int linkAttributes = 1001;
constexpr int operate = 1021;
constexpr int relationClass = 7901;

int relationProc(sDEObject* relation, int message, void* data)
{
    if (message == linkAttributes) {
        DELinkOutputAttribute(relation, outObject);
        DELinkInputAttribute(relation, inObjects);
    } else if (message == operate) {
        sDEObject* output = DEGetAttributeElement(relation, outObject, 0);
        DESetObjectStateBits(output, 1, 1);
        DENotifyObservers(output, 1);
        return 1;
    }
    return DEGetClassMessageProc(1020)(relation, message, data);
}

sDEObject* makeRelation(sDEObject* owner, sDEObject* input, sDEObject* output)
{
    sDEObject* r = DECreateObject(relationClass, owner, nullptr);
    DESetAttribute(r, inObjects, input ? 1 : 0, &input);
    DESetAttribute(r, outObject, 1, &output);
    DEProcessMessage(r, linkAttributes, nullptr);
    return r;
}

enum class Shape { fan, chain };

void recompute(benchmark::State& state, Shape shape)
{
    DEInitialize(L"h64", "lib");
    DERegisterClass(relationClass, 1020, 0, relationProc);
    sDEObject* document = DECreateObject(1020, nullptr, nullptr);
    sDEObject* free = DECreateObject(1020, document, nullptr);
    sDEObject* freeRelation = makeRelation(document, nullptr, free);
    sDEObject* last = free;
    for (int64_t i = 0; i < state.range(0); ++i) {
        sDEObject* output = DECreateObject(1020, document, nullptr);
        makeRelation(document, shape == Shape::fan ? free : last, output);
        last = output;
    }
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

} // namespace
