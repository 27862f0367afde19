// Frame time of the construction-history pane after one scroll step and after a refresh, for a
// history of 200 and of 2,000 objects: each object one line, its name, description and "parents"
// link live anchors of the text. A scroll step repaints the view at the new offset; a refresh
// rebuilds the text from its markup, lays the pane out again and repaints. Both are timed to the
// end of the view's painting and reported against the 16.7 ms frame budget.
#include "history/document-history.h"
#include "ids/ids.h"
#include "interface-qt/interface-qt.h"
#include "text-kernel/text-kernel.h"

#include "de/de.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kWarmUp = 3;
constexpr int kFrames = 30;
constexpr double kBudgetMs = 1000.0 / 60.0;

// What historyProc answers from. It is global because the class procedure gets no pointer to it;
// pane sets the markup and clears the text for each run.
struct History {
    std::wstring markup;
    sTKHandle* text = nullptr;
    DEHistoryValues values{0, 0, 0, {L"Helvetica", 10, 0}, 1};
} history;

int historyProc(sDEObject* object, int messageId, void* data)
{
    switch (messageId) {
    case deqt::id::get_history_values:
        *static_cast<DEHistoryValues*>(data) = history.values;
        return 1;
    case deqt::id::set_history_values:
        return 1;
    // The text is made and parsed at the first request, with the asking object as its owner; later
    // requests get the same handle.
    case de::id::get_text_handle:
        if (!history.text) {
            history.text = deqt::TKICreateText(object);
            deqt::TKITextParse(history.text, history.markup.c_str());
        }
        *static_cast<sTKHandle**>(data) = history.text;
        return 1;
    // Parses the whole markup again into the existing text, so the handle already given out stays
    // the same.
    case deqt::id::update_history_data:
        deqt::TKITextParse(history.text, history.markup.c_str());
        return 1;
    default:
        return DEGetClassMessageProc(de::id::object)(object, messageId, data);
    }
}

std::wstring historyMarkup(int objects)
{
    std::wstring markup;
    for (int i = 1; i <= objects; ++i) {
        const std::wstring id = std::to_wstring(i);
        // Three ids per object keep all anchors apart: object 7 takes 21, 22 and 23, and object 8
        // starts at 24. Its line reads "P7: Point on the line through P3 and P2 parents".
        markup += L"<t3anchor index=" + id + L" facet=name kxid=" + std::to_wstring(3 * i) + L">P" + id +
                  L"</t3anchor>: <t3anchor index=" + id + L" facet=desc kxid=" + std::to_wstring(3 * i + 1) +
                  L">Point on the line through P" + std::to_wstring(i / 2) + L" and P" + std::to_wstring(i / 3) +
                  L"</t3anchor> <t3anchor index=" + id + L" facet=parents kxid=" + std::to_wstring(3 * i + 2) +
                  L">parents</t3anchor><br>";
    }
    return markup;
}

// Sorts its own copy, so the caller's order stays. The list must not be empty; for an even count
// it takes the upper middle value, with 30 frames the 16th smallest.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

using Ms = std::chrono::duration<double, std::milli>;

void pane(benchmark::State& state)
{
    // Set before the document is attached, because the first request for the text parses it.
    history.markup = historyMarkup(int(state.range(0)));
    sDEObject* document = DECreateObject(deqt::id::document, nullptr, nullptr);
    deqt::DocumentHistory pane(nullptr);
    pane.resize(220, 600);
    pane.show();
    pane.setDocument(document);
    pane.refresh();
    // Handles the pending show and layout events now, so that they do not fall into the first
    // timed frame.
    QApplication::processEvents();
    QScrollBar* bar = pane.scrollBar();
    if (!bar->isVisible())
        state.SkipWithError("the history fits the pane: nothing scrolls");
    auto scrollStep = [&] {
        // Goes back to the top when a full step would pass the end: with a maximum of 100 and a
        // step of 20, 80 goes to 100 and then to 0. Stopping at the end would set an unchanged
        // value, which the scroll bar ignores.
        const int next = bar->value() + bar->singleStep() <= bar->maximum() ? bar->value() + bar->singleStep() : 0;
        bar->setValue(next);
    };
    std::vector<double> scrolls, refreshes;
    // Runs both actions untimed, so that work done only at first use stays out of the medians.
    for (int i = 0; i < kWarmUp; ++i) {
        scrollStep();
        pane.refresh();
    }
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        scrollStep();
        const double scroll = Ms(std::chrono::steady_clock::now() - start).count();
        start = std::chrono::steady_clock::now();
        pane.refresh();
        const double refresh = Ms(std::chrono::steady_clock::now() - start).count();
        scrolls.push_back(scroll);
        refreshes.push_back(refresh);
        // Manual time is given in seconds and the measurements are in milliseconds. The
        // benchmark's own time is the sum of both; the counters keep them apart.
        state.SetIterationTime((scroll + refresh) / 1000.0);
    }
    // The pane lets go of the document before its text and then the document itself are destroyed.
    pane.setDocument(nullptr);
    if (history.text)
        deqt::TKIDestroyText(history.text);
    // Without this the run with 2,000 objects would be handed the destroyed text of the run with
    // 200, as historyProc builds one only when this is null.
    history.text = nullptr;
    DEDestroyObject(document);
    state.counters["scroll_ms"] = median(scrolls);
    state.counters["refresh_ms"] = median(refreshes);
    // A share of the frame budget: a median of 25 ms gives 1.5, and above 1 the frame is missed.
    state.counters["scroll_over_budget"] = median(scrolls) / kBudgetMs;
    state.counters["refresh_over_budget"] = median(refreshes) / kBudgetMs;
}

BENCHMARK(pane)->Arg(200)->Arg(2000)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Has to come before the application object, which picks its platform when constructed;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Tried in this order and stopped at the first failure: the engine, the library's module, then
    // the two classes, which pane needs for its document and history.
    if (DEInitialize(L"bench", "lib") < 0 || InitModule() != 0
        || DERegisterClass(deqt::id::history, de::id::object, 0, historyProc) <= 0
        || DERegisterClass(deqt::id::document, de::id::object, 0, DEGetClassMessageProc(de::id::object)) <= 0) {
        std::fprintf(stderr, "the engine and the library did not start\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DETerminate();
    return 0;
}
