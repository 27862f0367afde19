// What the undo machinery costs a document of N objects, over the geometry module's own kinds:
// Undo (back to the saved depth, which compares the toolbar with the saved one), Redo, one
// recorded step (a free point made and recorded, as a click of the point tool records it) and
// Save, each against the floor a user meets anyway: one serialisation of the same document
// (DESerializeObject), timed in the same run. Undo and Redo serialise the document afresh once
// by design, so their floor is one serialisation; Save also writes the file, whose time is
// measured apart and left out. The documents hold N free points, or N free points each with a
// segment to the next. Each case checks that it did its work: the point gone and back, the step
// recorded, the document clean after the save. The table ends with each case's growth from 1,000
// to 10,000 points (goal: at most 12, linear).
#include "bench-figures.h"

#include "de/de-records.h"
#include "de/de-streams.h"

#include "bench-support/peer-times.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <time.h>
#include <unistd.h>

namespace {

// A document with one page and view, its own toolbar of one toolset named by its toolbar
// reference, and N free points, each with a segment to the next one when asked. Made once per
// size and kind: each case leaves it at the depth it found it.
struct Figure {
    sDEObject* application = nullptr;
    sDEObject* document = nullptr;

    Figure(int n, bool segments)
    {
        application = DECreateObject(bench::kApplication, nullptr, nullptr);
        sDEObject* arrowTool = DECreateObject(ui::id::arrow_tool, application, nullptr);
        DEAssignSpecificID(arrowTool, ui::id::arrow_tool);
        document = DECreateObject(ui::id::document, application, nullptr);
        // The tool that Undo and Redo go back to.
        sDEObject* defaultTool = DECreateObject(de::id::reference, document, nullptr);
        DEAssignSpecificID(defaultTool, DEGetStringIndex(L"default_document_tool", 1));
        DESetAttribute(defaultTool, de::id::reference_target, 1, &arrowTool);
        bench::addPageAndView(document);
        sDEObject* toolset = DECreateObject(ui::id::toolset, document, nullptr);
        DEAssignID(toolset);
        sDEObject* toolbar = DECreateObject(ui::id::toolbar, document, nullptr);
        DEAssignSpecificID(toolbar, DEGetStringIndex(L"embedded_toolbar", 1));
        DESetAttribute(toolbar, ui::id::toolsets, 1, &toolset);
        sDEObject* reference = DECreateObject(de::id::reference, document, nullptr);
        DEAssignSpecificID(reference, DEGetStringIndex(L"document_toolbar", 1));
        DESetAttribute(reference, de::id::reference_target, 1, &toolbar);
        sDEObject* previous = nullptr;
        for (int i = 0; i < n; ++i) {
            sDEObject* point = bench::freePoint(document, i % 100 * 0.1, i / 100 * 0.1);
            if (segments && previous)
                bench::throughTwoPoints(document, ui::geometry::segment_by_two_points3, ui::geometry::out_subline,
                                        ui::geometry::subline3, previous, point);
            previous = point;
        }
        DEProcessTasks(0);
        // The baseline, as an open records it, and the file it came from.
        DEProcessMessage(document, ui::id::mark_document_recovery_state, nullptr);
        save();
    }
    ~Figure() { DEDestroyObject(application); }
    Figure(const Figure&) = delete;
    Figure& operator=(const Figure&) = delete;

    // A point clicked into the document and the step recorded; false when no step was recorded.
    bool step()
    {
        bench::freePoint(document, -1, -1);
        DEProcessTasks(0);
        return DEProcessMessage(document, ui::id::mark_document_recovery_state, nullptr) == 1;
    }

    // The steps done, at most one.
    int undo() { return stack(1); }
    int redo() { return stack(2); }

    int undoDepth()
    {
        DEUndoRedoData data{1, 0};
        return DEProcessMessage(document, ui::id::get_document_stack_size, &data);
    }

    // Back to the depth of the last save, without the step the cases make: the saved document.
    void atSavedDepth()
    {
        while (undoDepth() > 0)
            undo();
    }

    // The document part of a save, after the file is written.
    void save() { DEProcessMessage(document, ui::id::set_document_dirty, nullptr); }

    bool dirty() { return DEProcessMessage(document, ui::id::is_document_dirty, nullptr) == 1; }

    int memberCount()
    {
        std::vector<sDEObject*> members;
        DEObjectStreamToVector to(members);
        sDEObjectStream stream = to.stream();
        DEGetMembersMatchingClass(document, 0, &stream);
        return int(members.size());
    }

private:
    int stack(int which)
    {
        DEUndoRedoData data{which, 1};
        const int done = DEProcessMessage(document, ui::id::operate_document_stack, &data);
        DEProcessTasks(0);
        return done;
    }
};

// By number of points and with segments or not; emptied before the engine ends.
std::map<std::pair<std::int64_t, std::int64_t>, std::unique_ptr<Figure>> figures;

Figure& figureOf(const benchmark::State& state)
{
    std::unique_ptr<Figure>& figure = figures[{state.range(0), state.range(1)}];
    if (!figure)
        figure = std::make_unique<Figure>(int(state.range(0)), state.range(1) != 0);
    return *figure;
}

// The processor time of the bench's thread: the cases and their floor are compared on a machine
// that other programs may keep busy, whose waits for a processor would count otherwise.
double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

double secondsSince(double start)
{
    return threadSeconds() - start;
}

// A case's time and its floor, one serialisation of the same document, taken in turn in each
// iteration, so that both meet the machine in the same state; the floor is the counter floor_ms.
class Timing {
public:
    Timing(benchmark::State& state, Figure& figure)
        : state_(state)
        , figure_(figure)
    {
    }
    Timing(const Timing&) = delete;
    Timing& operator=(const Timing&) = delete;
    ~Timing()
    {
        if (state_.iterations() > 0)
            state_.counters["floor_ms"] = 1000 * floor_ / double(state_.iterations());
    }

    void start() { start_ = threadSeconds(); }

    // Ends the case's time, less what was timed apart; false when the floor's serialisation fails.
    bool stop(double apart = 0)
    {
        state_.SetIterationTime(secondsSince(start_) - apart);
        const double floorStart = threadSeconds();
        sDETreeRep* tree = DESerializeObject(figure_.document);
        floor_ += secondsSince(floorStart);
        DEDestroyTreeRep(tree);
        return tree != nullptr;
    }

private:
    benchmark::State& state_;
    Figure& figure_;
    double start_ = 0;
    double floor_ = 0;
};

void recordedStep(benchmark::State& state)
{
    Figure& figure = figureOf(state);
    figure.atSavedDepth();
    const int members = figure.memberCount();
    Timing timing(state, figure);
    for (auto _ : state) {
        timing.start();
        const bool recorded = figure.step();
        if (!timing.stop() || !recorded || figure.memberCount() != members + 2)
            return state.SkipWithError("the point was not made or its step not recorded");
        figure.undo();
    }
}

// Undo back to the saved depth, or Redo away from it, of the step that made one point.
void undoOrRedo(benchmark::State& state, bool undo)
{
    Figure& figure = figureOf(state);
    figure.atSavedDepth();
    const int members = figure.memberCount();
    if (!figure.step())
        return state.SkipWithError("the step was not recorded");
    Timing timing(state, figure);
    for (auto _ : state) {
        if (!undo)
            figure.undo();
        timing.start();
        const int done = undo ? figure.undo() : figure.redo();
        if (!timing.stop() || done != 1 || figure.memberCount() != members + (undo ? 0 : 2)
            || figure.dirty() != !undo)
            return state.SkipWithError("the step was not undone or redone, or the modified flag is wrong");
        if (undo)
            figure.redo();
    }
    figure.atSavedDepth();
}

void undo(benchmark::State& state)
{
    undoOrRedo(state, true);
}

void redo(benchmark::State& state)
{
    undoOrRedo(state, false);
}

// A save at the saved depth: the document serialised, its file written, the document marked
// clean (which takes the toolbar it was saved with). The file's write is timed apart and left out.
void save(benchmark::State& state)
{
    Figure& figure = figureOf(state);
    figure.atSavedDepth();
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("tivra-undo-bench-" + std::to_string(getpid()) + ".kx3");
    Timing timing(state, figure);
    double writing = 0;
    for (auto _ : state) {
        timing.start();
        sDETreeRep* tree = DESerializeObject(figure.document);
        const double writeStart = threadSeconds();
        const bool written = tree && DESerializeTreeRepToLocalFile(tree, file.wstring().c_str()) == 1;
        const double write = secondsSince(writeStart);
        DEDestroyTreeRep(tree);
        figure.save();
        writing += write;
        if (!timing.stop(write) || !written || figure.dirty())
            return state.SkipWithError("the file was not written or the document not marked clean");
    }
    state.counters["write_ms"] = 1000 * writing / double(state.iterations());
    std::filesystem::remove(file);
}

void sizes(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"points", "segments"});
    for (int segments : {0, 1})
        for (int n : {1000, 10000})
            b->Args({n, segments});
    b->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(undo)->Apply(sizes);
BENCHMARK(redo)->Apply(sizes);
BENCHMARK(recordedStep)->Apply(sizes);
BENCHMARK(save)->Apply(sizes);

class RatioReporter : public PeerTimesReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        PeerTimesReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto floor = run.counters.find("floor_ms");
            if (run.error_occurred || floor == run.counters.end())
                continue;
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                floorMedians_[name] = floor->second.value;
            else if (run.run_type == Run::RT_Iteration)
                floors_[name] = floor->second.value;
        }
    }

protected:
    void printRatios(const std::map<std::string, double>& times) const override
    {
        struct Goal {
            const char* name;
            const char* what;
            double atMost;
        };
        static constexpr Goal kGoals[] = {{"undo", "Undo", 1.2},
                                          {"redo", "Redo", 1.2},
                                          {"recordedStep", "A recorded step", 2.5},
                                          {"save", "Save, its file's write left out", 1.2}};
        // A median stands for its repetitions.
        auto valueOf = [](const std::map<std::string, double>& medians, const std::map<std::string, double>& values,
                          const std::string& name) {
            for (const auto* map : {&medians, &values})
                if (auto found = map->find(name); found != map->end())
                    return found->second;
            return 0.0;
        };
        auto nameOf = [](const char* goal, const char* n, const char* kind) {
            return std::string(goal) + "/points:" + n + "/segments:" + kind + "/manual_time";
        };
        std::printf("\n");
        for (const char* kind : {"0", "1"}) {
            const char* shape = *kind == '0' ? "free points" : "points with segments";
            for (const char* n : {"1000", "10000"})
                for (const Goal& goal : kGoals) {
                    const std::string name = nameOf(goal.name, n, kind);
                    const double ms = valueOf({}, times, name);
                    const double floor = valueOf(floorMedians_, floors_, name);
                    if (ms > 0 && floor > 0)
                        std::printf("%s, %s %s: %.2f serialisations (goal at 10000: at most %.1f)\n", goal.what, n,
                                    shape, ms / floor, goal.atMost);
                }
            for (const Goal& goal : kGoals) {
                const double small = valueOf({}, times, nameOf(goal.name, "1000", kind));
                const double large = valueOf({}, times, nameOf(goal.name, "10000", kind));
                if (small > 0 && large > 0)
                    std::printf("%s, %s, 10000 against 1000: %.2f (goal: at most 12)\n", goal.what, shape,
                                large / small);
            }
            // The floor's own growth, as Undo's floor measured it, beside which the cases' growth
            // reads.
            const double small = valueOf(floorMedians_, floors_, nameOf("undo", "1000", kind));
            const double large = valueOf(floorMedians_, floors_, nameOf("undo", "10000", kind));
            if (small > 0 && large > 0)
                std::printf("One serialisation, %s, 10000 against 1000: %.2f\n", shape, large / small);
        }
    }

private:
    std::map<std::string, double> floors_;
    std::map<std::string, double> floorMedians_;
};

} // namespace

int main(int argc, char** argv)
{
    if (!bench::startEngine())
        return 1;
    RatioReporter reporter;
    bench::runBenchmarks(argc, argv, &reporter);
    figures.clear();
    DETerminate();
    return 0;
}
