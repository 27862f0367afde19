// Two costs of working with many objects at once, over the geometry module's own kinds: one drag
// step of N selected free points, each with a line to the next one that follows it (the move and
// the task step that recomputes the lines), against the 16.7 ms frame budget; and a copy and paste
// of those N points and their lines through a clipboard object, against the floor a user would
// also meet: saving the same document to a file and opening it again. Each side first checks that
// it did its work: the points moved by the drag, the paste made as many objects as were copied,
// the file gave the document back whole.
#include "bench-figures.h"
#include "clipboard/clipboard-copies.h"
#include "tools/selection-moves.h"

#include "de/de-streams.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;

std::vector<sDEObject*> membersOf(sDEObject* owner)
{
    std::vector<sDEObject*> members;
    DEObjectStreamToVector to(members);
    sDEObjectStream stream = to.stream();
    DEGetMembersMatchingClass(owner, 0, &stream);
    return members;
}

// A document with one page and view, N free points on a circle and a line from each to the next.
struct Figure {
    sDEObject* application = nullptr;
    sDEObject* document = nullptr;
    sDEObject* page = nullptr;
    sDEObject* view = nullptr;
    std::vector<sDEObject*> points;

    explicit Figure(int n)
    {
        application = DECreateObject(bench::kApplication, nullptr, nullptr);
        document = DECreateObject(ui::id::document, application, nullptr);
        const bench::PageAndView pageAndView = bench::addPageAndView(document);
        page = pageAndView.page;
        view = pageAndView.view;
        for (int i = 0; i < n; ++i)
            points.push_back(bench::freePoint(document, i % 100 * 0.1, i / 100 * 0.1));
        for (int i = 0; i + 1 < n; ++i)
            bench::throughTwoPoints(document, ui::geometry::line_by_two_points3, ui::geometry::out_line,
                                    ui::geometry::line3, points[std::size_t(i)], points[std::size_t(i) + 1]);
        DEProcessTasks(0);
    }
    ~Figure() { DEDestroyObject(application); }
    Figure(const Figure&) = delete;
    Figure& operator=(const Figure&) = delete;

    int memberCount() const { return int(membersOf(document).size()); }

    double x(sDEObject* point) const
    {
        sMKPoint3* handle = nullptr;
        double h[4] = {0, 0, 0, 1};
        DEProcessMessage(point, de::id::get_kernel_handle, &handle);
        DEGetMathKernelInstance()->GetPointDoubleCoordinates3(handle, h);
        return h[0] / h[3];
    }
};

struct Set {
    sDEObjectSet* set = DECreateObjectSet();
    ~Set() { DEDestroyObjectSet(set); }
};

void abortWith(benchmark::State& state, const char* message)
{
    state.SkipWithError(message);
}

void dragStep(benchmark::State& state)
{
    const int n = int(state.range(0));
    Figure figure(n);
    Set selection;
    for (sDEObject* point : figure.points)
        DEInsertObjectInSet(selection.set, point);
    DEInputEvent event{};
    DEPickVector pv = bench::rayDown(0, 0);
    event.kind = 4;
    event.pickVector = &pv;
    DEProcessManipulatorInput input{&event, nullptr, figure.document, nullptr, 0, nullptr, 0, 0};
    ui::SelectionMoveManipulatorData md{};
    // As the arrow tool starts a drag: the handle snaps onto the ray, which then moves along x.
    if (!ui::beginMoveSelection(selection.set, nullptr, &md, &input, true, true))
        return abortWith(state, "the move did not start");
    event.kind = 5;
    const double before = figure.x(figure.points.back());
    double step = 0.0;
    for (auto _ : state) {
        step += 0.01;
        pv.origin[0] = step;
        ui::moveSelection(selection.set, &md, &input);
        DEProcessTasks(0);
    }
    if (figure.x(figure.points.back()) - before < 0.005)
        return abortWith(state, "the selection did not move");
    ui::endMoveSelection(&md, nullptr);
}

void copyAndPaste(benchmark::State& state)
{
    const int n = int(state.range(0));
    Figure figure(n);
    Set selection;
    for (sDEObject* point : figure.points)
        DEInsertObjectInSet(selection.set, point);
    sDEObject* clipboard = DECreateObject(ui::id::clipboard, nullptr, nullptr);
    const int before = figure.memberCount();
    using Ms = std::chrono::duration<double, std::milli>;
    Ms copying{0};
    Ms pasting{0};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool copied = ui::copyDynamicObjects(figure.document, selection.set, clipboard, false);
        const auto middle = std::chrono::steady_clock::now();
        const bool pasted = copied && ui::pasteDynamicObjects(figure.document, figure.page, figure.view, clipboard);
        state.PauseTiming();
        copying += middle - start;
        pasting += std::chrono::steady_clock::now() - middle;
        if (!pasted)
            return abortWith(state, "the copy or the paste failed");
        // Only the pasted points and their relations come back: the lines join none of them.
        if (figure.memberCount() != before + 2 * n)
            return abortWith(state, "the paste did not make a point and a relation per point");
        const std::vector<sDEObject*> members = membersOf(figure.document);
        for (std::size_t i = std::size_t(before); i < members.size(); ++i)
            DEDestroyObject(members[i]);
        state.ResumeTiming();
    }
    state.counters["copy_ms"] = copying.count() / double(state.iterations());
    state.counters["paste_ms"] = pasting.count() / double(state.iterations());
    DEDestroyObject(clipboard);
}

// The same points, their relations and nothing else, saved as a document file and opened again
// as a save and an open do it.
void writeAndRead(benchmark::State& state)
{
    const int n = int(state.range(0));
    Figure figure(n);
    Figure copy(0);
    for (sDEObject* point : figure.points) {
        DESetOwner(point, copy.document);
        DESetOwner(DEGetControllingRelation(point), copy.document);
    }
    const int members = copy.memberCount();
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("tivra-bench-" + std::to_string(getpid()) + ".kx3");
    for (auto _ : state) {
        sDETreeRep* tree = DESerializeObject(copy.document);
        const bool saved = DESerializeTreeRepToLocalFile(tree, path.wstring().c_str()) == 1;
        DEDestroyTreeRep(tree);
        sDETreeRep* read = saved ? DEParseTreeRepFromLocalFile(path.wstring().c_str()) : nullptr;
        sDEObject* document = read ? DEParseObject(read, copy.application, 0) : nullptr;
        DEDestroyTreeRep(read);
        DEProcessTasks(0);
        state.PauseTiming();
        const bool whole = document && int(membersOf(document).size()) == members;
        DEDestroyObject(document);
        state.ResumeTiming();
        if (!whole) {
            std::filesystem::remove(path);
            return abortWith(state, "the document did not read back whole");
        }
    }
    std::filesystem::remove(path);
}

BENCHMARK(dragStep)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(copyAndPaste)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(writeAndRead)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// The paste against the floor, N by N, from the runs above, once all have run: with repetitions
// interleaved the two come in any order, and their medians are compared.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate;
            if (median && run.aggregate_name != "median")
                continue;
            const std::string& name = run.run_name.function_name;
            const std::string& arg = run.run_name.args;
            const Time time{run.GetAdjustedRealTime(), median};
            if (name == "copyAndPaste")
                keep(paste_[arg], time);
            else if (name == "writeAndRead")
                keep(floor_[arg], time);
            else if (name == "dragStep")
                std::printf("drag step of %s points%s: %.2f of the 16.7 ms frame budget\n", arg.c_str(),
                            median ? " (median)" : "", time.ms / kBudgetMs);
        }
    }

    void Finalize() override
    {
        for (const auto& [arg, time] : paste_)
            if (floor_.count(arg))
                std::printf("copy and paste of %s points over saving and opening them: %.2f (goal: at most 2)\n",
                            arg.c_str(), time.ms / floor_[arg].ms);
        ConsoleReporter::Finalize();
    }

private:
    struct Time {
        double ms = 0;
        bool median = false;
    };

    // A median stands for its repetitions.
    static void keep(Time& kept, const Time& time)
    {
        if (time.median || !kept.median)
            kept = time;
    }

    std::map<std::string, Time> paste_;
    std::map<std::string, Time> floor_;
};

} // namespace

int main(int argc, char** argv)
{
    if (!bench::startEngine())
        return 1;
    RatioReporter reporter;
    bench::runBenchmarks(argc, argv, &reporter);
    DETerminate();
    return 0;
}
