// A 5 MB document streamed to the plug-in in 64 KB chunks, as a browser delivers it, and parsed
// once the stream is complete, against the engine's reader of the same bytes alone
// (DEParseTreeRepFromString), the floor the plug-in's loading starts from. Before timing, both
// sides must build a tree. The plug-in side runs through the plug-in's own stream functions and
// instance, with a widget that parses what it is handed; the ratio is printed at the end.
#include "plugin/np-instance-record.h"
#include "plugin/plugin-functions.h"
#include "plugin/tivra3-np-plugin.h"

#include "de/de.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include "bench-support/peer-times.h"

#include <cstdio>
#include <map>
#include <string>

namespace tivra::plugin {

namespace {

bool gParsed = false;

// Parses what the stream delivered, as the document widget's load begins.
class ParsingWidget : public DocumentWidget {
public:
    void setData(const QString& text) override
    {
        const QByteArray bytes = text.toUtf8();
        sDETreeRep* tree = DEParseTreeRepFromString(bytes.constData(), std::size_t(bytes.size()));
        gParsed = tree != nullptr;
        DEDestroyTreeRep(tree);
    }
    void loadStreamFile(const QString&) override {}
};

DocumentWidget* newParsingWidget()
{
    return new ParsingWidget;
}

bool noClasses()
{
    return true;
}

} // namespace

const EditionRecord kEdition{Edition::standard, "", "", "", noClasses, newParsingWidget};

} // namespace tivra::plugin

namespace {

using namespace tivra::plugin;

constexpr int kChunk = 64 * 1024;
constexpr std::size_t kDocumentBytes = 5u << 20;

QByteArray document()
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<document>\n";
    for (int i = 0; std::size_t(text.size()) < kDocumentBytes; ++i)
        text += "  <free_point_in_space3><object_id>#" + QByteArray::number(i)
                + "</object_id><position>(1.25,-3.5,0.75,1)</position></free_point_in_space3>\n";
    return text + "</document>\n";
}

const QByteArray& bytes()
{
    static const QByteArray text = document();
    return text;
}

struct Instance {
    NPP_t npp{};
    _NPInstance* record = nullptr;
};

Instance& instance()
{
    static Instance made = [] {
        Instance i;
        i.record = reinterpret_cast<_NPInstance*>(NPP_Allocate(&i.npp, &NPP_Clazz));
        i.npp.pdata = i.record;
        next_pi = i.record;
        i.record->instance->newWindow();
        next_pi = nullptr;
        return i;
    }();
    return made;
}

bool streamed()
{
    Instance& i = instance();
    NPStream stream{};
    stream.url = "http://example.org/large.kx3";
    stream.end = std::uint32_t(bytes().size());
    std::uint16_t mode = NP_NORMAL;
    static char type[] = "application/tivra3d";
    NPP_NewStream(&i.npp, type, &stream, false, &mode);
    gParsed = false;
    for (qsizetype offset = 0; offset < bytes().size(); offset += kChunk) {
        const std::int32_t length = std::int32_t(std::min<qsizetype>(kChunk, bytes().size() - offset));
        NPP_Write(&i.npp, &stream, std::int32_t(offset), length, const_cast<char*>(bytes().constData() + offset));
    }
    NPP_DestroyStream(&i.npp, &stream, NPRES_DONE);
    return gParsed;
}

bool parsed()
{
    sDETreeRep* tree = DEParseTreeRepFromString(bytes().constData(), std::size_t(bytes().size()));
    DEDestroyTreeRep(tree);
    return tree != nullptr;
}

void BM_StreamedAndParsed(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(streamed());
}
BENCHMARK(BM_StreamedAndParsed)->Unit(benchmark::kMillisecond);

void BM_ParsedAlone(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(parsed());
}
BENCHMARK(BM_ParsedAlone)->Unit(benchmark::kMillisecond);

class RatioReporter : public PeerTimesReporter {
    void printRatios(const std::map<std::string, double>& times) const override
    {
        const auto streamedTime = times.find("BM_StreamedAndParsed");
        const auto floor = times.find("BM_ParsedAlone");
        if (streamedTime != times.end() && floor != times.end())
            std::printf("\nA 5 MB document streamed in 64 KB chunks and parsed / parsed alone: %.2f\n",
                        streamedTime->second / floor->second);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (DEInitialize(L"h64", nullptr) < 0 || !streamed() || !parsed()) {
        std::fprintf(stderr, "the document did not stream and parse\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
