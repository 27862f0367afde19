// One frame of the creation highlight (the pulse of the objects of document set 4) with N free
// points in the set, against the floor: the same attribute changes made by a bare loop of engine
// calls on the same points (four reals set, three attributes of each point cleared and set). The
// clock is the bench's own and never lets the pulse end, so every frame does the whole work. Both
// sides first check that the points then hold the highlight sizes. Each run prints the ratio to the
// floor and the share of the 16.7 ms frame budget (goal: under a tenth at 1,000 points).
#include "bench-figures.h"
#include "document/document.h"

#include "de/de-records.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kCreatedSet = 4;
constexpr int kKeptObjectBit = 512;
constexpr double kBudgetMs = 1000.0 / 60.0;

// The bench's clock, in milliseconds: each frame moves it on within the first 0.4 s of the pulse.
double gNow = 1000.0;

struct Figure {
    sDEObject* document = nullptr;
    std::vector<sDEObject*> points;

    explicit Figure(int n)
    {
        document = DECreateObject(ui::id::document, nullptr, nullptr);
        for (int i = 0; i < n; ++i) {
            sDEObject* relation = DECreateObject(ui::geometry::free_point_in_space3, document, nullptr);
            sDEObject* point = DECreateObject(ui::geometry::point3, document, nullptr);
            DESetAttribute(relation, ui::geometry::out_point, 1, &point);
            DEProcessMessage(relation, de::id::link_attributes, nullptr);
            points.push_back(point);
        }
    }
    ~Figure() { DEDestroyObject(document); }
    Figure(const Figure&) = delete;
    Figure& operator=(const Figure&) = delete;

    void fillCreatedSet()
    {
        for (sDEObject* point : points) {
            sDEObject* one = point;
            DEDocumentSetInfo info{kCreatedSet, 1, &one, nullptr};
            DEProcessMessage(document, ui::id::insert_in_document_set, &info);
        }
    }
};

// Every point holds a real with a point size above the plain 0.1 in engine_attribute_2005.
bool pulsing(const std::vector<sDEObject*>& points)
{
    for (sDEObject* point : points) {
        double size = 0;
        sDEObject* real = DEGetAttributeElement(point, de::id::engine_attribute_2005, 0);
        if (!real || DEProcessMessage(real, de::id::get_double_value, &size) != 1 || !(size > 0.1))
            return false;
    }
    return true;
}

void advance(int& frame)
{
    gNow = 1000.0 + 1.0 + (frame++ % 300);
}

void hiliteCreated(benchmark::State& state)
{
    Figure figure(int(state.range(0)));
    figure.fillCreatedSet();
    ui::Document* document = ui::documentOf(figure.document);
    gNow = 1000.0;
    document->hiliteCreated();
    int frame = 0;
    for (auto _ : state) {
        advance(frame);
        document->hiliteCreated();
    }
    if (!pulsing(figure.points))
        state.SkipWithError("the points do not pulse");
}

void bareAttributes(benchmark::State& state)
{
    Figure figure(int(state.range(0)));
    sDEObject* reals[4];
    for (sDEObject*& real : reals) {
        real = DECreateObject(de::id::real, figure.document, nullptr);
        DESetObjectStateBits(real, kKeptObjectBit, kKeptObjectBit);
    }
    const int attributes[] = {de::id::engine_attribute_2005, de::id::engine_attribute_2004, de::id::engine_attribute_2006};
    int frame = 0;
    for (auto _ : state) {
        advance(frame);
        const double x = (gNow - 1000.0) / 400.0;
        const double f = 1.0 + (x > 1.0 ? 2.0 - x : x);
        double sizes[4] = {0.1 * f, 0.05 * f, 0.02 * f, 1.0 + 0.25 * (f - 1.0)};
        for (int i = 0; i < 4; ++i)
            DEProcessMessage(reals[i], de::id::engine_message_2146, &sizes[i]);
        for (sDEObject* point : figure.points)
            for (int i = 0; i < 3; ++i) {
                DEClearAttribute(point, attributes[i]);
                DESetAttribute(point, attributes[i], 1, &reals[i]);
            }
    }
    if (!pulsing(figure.points))
        state.SkipWithError("the points do not pulse");
}

BENCHMARK(hiliteCreated)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(bareAttributes)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The frame against the floor, N by N, and against the frame budget.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.benchmark_name();
            const double us = run.GetAdjustedRealTime();
            const std::string arg = name.substr(name.find('/') + 1);
            if (name.rfind("hiliteCreated", 0) == 0) {
                frame_[arg] = us;
                std::printf("highlight frame of %s points: %.4f of the 16.7 ms frame budget (goal: under 0.1 at 1000)\n",
                            arg.c_str(), us / 1000.0 / kBudgetMs);
            } else if (name.rfind("bareAttributes", 0) == 0 && frame_.count(arg)) {
                std::printf("highlight frame of %s points over the bare attribute calls: %.2f\n", arg.c_str(),
                            frame_[arg] / us);
            }
        }
    }

private:
    std::map<std::string, double> frame_;
};

} // namespace

int main(int argc, char** argv)
{
    if (!bench::startEngine())
        return 1;
    DESetTimeSource([](void*) { return gNow; }, nullptr);
    RatioReporter reporter;
    bench::runBenchmarks(argc, argv, &reporter);
    DESetTimeSource(nullptr, nullptr);
    DETerminate();
    return 0;
}
