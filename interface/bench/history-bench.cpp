// Two costs that each drawing of a document pays once the construction history or the replay is
// shown, over the geometry module's own kinds: the history's text rebuilt for N listed objects
// (a text view asks for it before each drawing; goal at 1,000: half the 16.7 ms frame budget),
// and the replay's filter asked for each of 10,000 objects of a drawing (goal: a tenth of the
// budget). The text kernel is left out: a stand-in keeps the text it is given. Each side first
// checks that it did its work: the text lists every object, the filter hides the later steps.
// The update should grow linearly with the objects: the table ends with the processor time at
// 10,000 against 1,000 (goal: at most 12).
#include "bench-figures.h"

#include "de/de-records.h"
#include "de/de-streams.h"

#include "bench-support/peer-times.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;

// The text interface: handles that keep the last text parsed.
std::map<sTKHandle*, std::unique_ptr<std::wstring>> texts;

int textInterfaceProc(sDEObject* object, int messageId, void* data)
{
    if (object)
        return 0;
    if (messageId == de::id::tk_create_text) {
        auto made = std::make_unique<std::wstring>();
        auto* record = static_cast<DETKCreateText*>(data);
        record->handle = reinterpret_cast<sTKHandle*>(made.get());
        texts.emplace(record->handle, std::move(made));
        return 1;
    }
    if (messageId == de::id::tk_destroy_text)
        return texts.erase(static_cast<sTKHandle*>(data)) ? 1 : -1;
    if (messageId == de::id::tk_text_parse) {
        auto* record = static_cast<DETKTextParse*>(data);
        auto found = texts.find(record->handle);
        if (found == texts.end())
            return -1;
        *found->second = record->markup ? record->markup : L"";
        return 1;
    }
    return 1;
}

// A document with one page and view, N / 2 free points and a line from each to the next, all on
// the page's visible layer; the words the history writes are the application's, as in tivra3d.
struct Figure {
    sDEObject* application = nullptr;
    sDEObject* document = nullptr;
    sDEObject* layer = nullptr;
    sDEObject* history = nullptr;
    std::vector<sDEObject*> objects;

    explicit Figure(int n)
    {
        application = DECreateObject(bench::kApplication, nullptr, nullptr);
        document = DECreateObject(ui::id::document, application, nullptr);
        sDEObject* page = bench::addPageAndView(document).page;
        DEPageInfo info{};
        DEProcessMessage(page, ui::id::get_page_info, &info);
        layer = info.defaultLayer;
        DEElement visible{de::id::value, L"1"};
        DEProcessMessage(layer, de::id::parse_element, &visible);
        DESetAttribute(document, ui::id::active_page, 1, &page);
        for (auto [key, text] : std::initializer_list<std::pair<const wchar_t*, const wchar_t*>>{
                 {L"point3_string", L"point"},
                 {L"the_point3_string", L"the point"},
                 {L"auto_label_point3_string", L"P"},
                 {L"fpis3_description_string", L"free point"},
                 {L"lbtp3_description_string", L"line through ${0} and ${1}"}}) {
            sDEObject* s = DECreateObject(de::id::string, application, nullptr);
            DEAssignSpecificID(s, DEGetStringIndex(key, 1));
            DEProcessMessage(s, de::id::set_string_value, const_cast<wchar_t*>(text));
        }
        sDEObject* previous = nullptr;
        for (int i = 0; i < n / 2; ++i) {
            sDEObject* point = freePoint(i % 100 * 0.1, i / 100 * 0.1);
            if (previous)
                line(previous, point);
            previous = point;
        }
        while (int(objects.size()) < n)
            freePoint(-1, -1 - 0.1 * double(objects.size()));
        DEProcessTasks(0);
        history = DECreateObject(ui::id::history, document, nullptr);
        DEAssignID(history);
    }
    // The document first: the application object leaves its members to the engine's end.
    ~Figure()
    {
        DEDestroyObject(document);
        DEDestroyObject(application);
    }
    Figure(const Figure&) = delete;
    Figure& operator=(const Figure&) = delete;

    void placed(sDEObject* object)
    {
        DESetAttribute(object, de::id::engine_attribute_2064, 1, &layer);
        objects.push_back(object);
    }

    sDEObject* freePoint(double x, double y)
    {
        sDEObject* point = bench::freePoint(document, x, y);
        placed(point);
        return point;
    }

    void line(sDEObject* a, sDEObject* b)
    {
        placed(bench::throughTwoPoints(document, ui::geometry::line_by_two_points3, ui::geometry::out_line,
                                       ui::geometry::line3, a, b));
    }

    const std::wstring& text() const { return *texts.at(de::getTextHandle(history)); }
};

std::size_t count(const std::wstring& text, const std::wstring& word)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(word); at != std::wstring::npos; at = text.find(word, at + word.size()))
        ++n;
    return n;
}

void historyUpdate(benchmark::State& state)
{
    const int n = int(state.range(0));
    Figure figure(n);
    // One untimed update at every size: the first one finds the caches and the heap as the
    // figure's making left them.
    DEProcessMessage(figure.history, ui::id::update_history_data, nullptr);
    for (auto _ : state)
        DEProcessMessage(figure.history, ui::id::update_history_data, nullptr);
    if (count(figure.text(), L"<ts3li>") != figure.objects.size())
        state.SkipWithError("the history does not list every object");
}

void replayFilter(benchmark::State& state)
{
    const int n = int(state.range(0));
    Figure figure(n);
    DEProcessMessage(figure.document, ui::id::replay_construction_enter, nullptr);
    DEReplayConstructionActionData middle{4, int(figure.objects.size()) / 2};
    DEProcessMessage(figure.document, ui::id::replay_construction_process_action, &middle);
    int drawn = 0;
    for (auto _ : state) {
        drawn = 0;
        for (sDEObject* object : figure.objects)
            drawn += DEProcessMessage(figure.document, ui::id::replay_construction_rendering_object_filter, object);
    }
    if (drawn == 0 || drawn == int(figure.objects.size()))
        state.SkipWithError("the filter does not hide the later steps");
}

BENCHMARK(historyUpdate)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(replayFilter)->Arg(10000)->Unit(benchmark::kMillisecond);

class RatioReporter : public PeerTimesReporter {
protected:
    void printRatios(const std::map<std::string, double>& times) const override
    {
        std::printf("\n");
        for (const auto& [name, ms] : times) {
            const std::string arg = name.substr(name.find('/') + 1);
            if (name.rfind("historyUpdate", 0) == 0)
                std::printf("history of %s objects: %.3f of half the 16.7 ms frame budget (goal at 1000: at most 1)\n",
                            arg.c_str(), ms / (kBudgetMs / 2));
            else if (name.rfind("replayFilter", 0) == 0)
                std::printf("replay filter over %s objects: %.3f of a tenth of the frame budget (goal: at most 1)\n",
                            arg.c_str(), ms / (kBudgetMs / 10));
        }
        const auto small = cpuTimes().find("historyUpdate/1000");
        const auto large = cpuTimes().find("historyUpdate/10000");
        if (small != cpuTimes().end() && large != cpuTimes().end() && small->second > 0)
            std::printf("history of 10,000 objects against 1,000, processor time: %.2f (goal: at most 12)\n",
                        large->second / small->second);
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (!bench::startEngine())
        return 1;
    DERegisterClass(de::id::text_interface, de::id::object, 0, textInterfaceProc);
    RatioReporter reporter;
    bench::runBenchmarks(argc, argv, &reporter);
    DETerminate();
    return 0;
}
