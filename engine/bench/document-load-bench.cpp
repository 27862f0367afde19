// Opening a large document: N free points in space, N/2 lines through two of them and N/10 planes
// through three (N = 1,000 and 10,000), made through the engine with the geometry module loaded
// as the application loads it, and saved once. Each is then read back three ways in one run:
// the engine's reader alone (DEParseTreeRepFromLocalFile), the reader with the objects built and
// recomputed as an open does, and pugixml's bare load_file of the same file, the floor any XML
// reader starts from. Before timing, the file is read back and must hold every object, all of
// them defined. At the end the ratios to pugixml are printed; first, the memory the open larger
// document adds, per object.
#include "de/de.h"
#include "de/de-streams.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include "bench-support/peer-times.h"

#include <malloc.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cwchar>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

namespace id = de::id;

constexpr int kSizes[] = {1000, 10000};

struct Kinds {
    int point;
    int freePoint;
    int line;
    int lineByTwoPoints;
    int plane;
    int planeByThreePoints;
    int outPoint;
    int outLine;
    int outPlane;
    int inPoints;
    int position;
};

Kinds kinds;

int keyId(const wchar_t* key)
{
    const int found = DEGetStringIndex(key, 0);
    if (found <= 0)
        std::fprintf(stderr, "the geometry module has no key %ls\n", key);
    return found;
}

bool startEngine()
{
    if (DEInitialize(L"h64", KX3DE_MODULE_FOLDER) <= 0 || DELoadModule(L"geometry3", nullptr, nullptr) != 0)
        return false;
    kinds = {keyId(L"point3"), keyId(L"free_point_in_space3"), keyId(L"line3"), keyId(L"line_by_two_points3"),
             keyId(L"plane3"), keyId(L"plane_by_three_points3"), keyId(L"out_point"), keyId(L"out_line"),
             keyId(L"out_plane"), keyId(L"in_points"), keyId(L"position")};
    return kinds.point > 0 && kinds.freePoint > 0 && kinds.line > 0 && kinds.lineByTwoPoints > 0 && kinds.plane > 0 &&
           kinds.planeByThreePoints > 0 && kinds.outPoint > 0 && kinds.outLine > 0 && kinds.outPlane > 0 &&
           kinds.inPoints > 0 && kinds.position > 0;
}

std::string pathOf(int n)
{
    return "/tmp/tivra-document-load-" + std::to_string(getpid()) + "-" + std::to_string(n) + ".kx3";
}

std::wstring widePath(int n)
{
    const std::string path = pathOf(n);
    return std::wstring(path.begin(), path.end());
}

sDEObject* relate(sDEObject* document, int relationClass, int inputs, const std::vector<sDEObject*>& from,
                  int outputAttribute, int outputClass)
{
    sDEObject* relation = DECreateObject(relationClass, document, nullptr);
    if (!from.empty())
        DESetAttribute(relation, inputs, static_cast<int>(from.size()), const_cast<sDEObject**>(from.data()));
    sDEObject* out = DECreateObject(outputClass, document, nullptr);
    DESetAttribute(relation, outputAttribute, 1, &out);
    DEProcessMessage(relation, id::link_attributes, nullptr);
    return out;
}

// The document of n points, made and recomputed through the engine, written to its file.
bool writeDocument(int n)
{
    sDEObject* document = DECreateObject(id::object, nullptr, nullptr);
    std::vector<sDEObject*> points;
    for (int i = 0; i < n; ++i) {
        sDEObject* relation = DECreateObject(kinds.freePoint, document, nullptr);
        sDEObject* p = DECreateObject(kinds.point, document, nullptr);
        DESetAttribute(relation, kinds.outPoint, 1, &p);
        DEProcessMessage(relation, id::link_attributes, nullptr);
        // Points spread on a twisted band, so that no three of the points a plane takes are on a line.
        const double t = 0.001 * i;
        wchar_t text[128];
        std::swprintf(text, std::size(text), L"(%.17g,%.17g,%.17g,1)", std::cos(7 * t) * (1 + t),
                      std::sin(7 * t) * (1 + t), std::sin(3 * t));
        DEElement position{kinds.position, text};
        DEProcessMessage(relation, id::parse_element, &position);
        DEScheduleOperate(relation);
        points.push_back(p);
    }
    for (int i = 0; i + 1 < n; i += 2)
        relate(document, kinds.lineByTwoPoints, kinds.inPoints, {points[i], points[i + 1]}, kinds.outLine, kinds.line);
    for (int i = 0; i + 2 < n; i += 10)
        relate(document, kinds.planeByThreePoints, kinds.inPoints, {points[i], points[i + 1], points[i + 2]},
               kinds.outPlane, kinds.plane);
    while (DEProcessTasks(0)) {
    }
    sDETreeRep* tree = DESerializeObject(document);
    const bool written = tree && DESerializeTreeRepToLocalFile(tree, widePath(n).c_str()) == 1;
    DEDestroyTreeRep(tree);
    DEDestroyObject(document);
    return written;
}

// An open: the file read, its objects built and recomputed.
sDEObject* open(int n)
{
    sDETreeRep* tree = DEParseTreeRepFromLocalFile(widePath(n).c_str());
    if (!tree)
        return nullptr;
    int status = 0;
    sDEObject* document = DEParseObjectChecked(tree, nullptr, 0, &status);
    DEDestroyTreeRep(tree);
    while (document && DEProcessTasks(0)) {
    }
    return document;
}

// Every output of the document's relations is there and defined.
bool holdsEverything(int n)
{
    sDEObject* document = open(n);
    if (!document)
        return false;
    int counts[3] = {0, 0, 0}, undefined = 0;
    const int classes[3] = {kinds.point, kinds.line, kinds.plane};
    for (int k = 0; k < 3; ++k) {
        std::vector<sDEObject*> members;
        DEObjectStreamToVector to(members);
        sDEObjectStream stream = to.stream();
        DEGetMembersMatchingClass(document, classes[k], &stream);
        counts[k] = static_cast<int>(members.size());
        for (sDEObject* o : members)
            undefined += DECheckObjectStateBits(o, DE_STATE_DEFINED, DE_STATE_DEFINED) > 0 ? 0 : 1;
    }
    DEDestroyObject(document);
    const int points = counts[0], lines = counts[1], planes = counts[2];
    const bool complete = points == n && lines == n / 2 && planes == (n + 7) / 10 && undefined == 0;
    if (!complete)
        std::fprintf(stderr, "document of %d: %d points, %d lines, %d planes, %d undefined\n", n, points, lines,
                     planes, undefined);
    return complete;
}

void Parse(benchmark::State& state, int n)
{
    for (auto _ : state) {
        sDETreeRep* tree = DEParseTreeRepFromLocalFile(widePath(n).c_str());
        benchmark::DoNotOptimize(tree);
        DEDestroyTreeRep(tree);
    }
}

void Open(benchmark::State& state, int n)
{
    for (auto _ : state) {
        sDEObject* document = open(n);
        benchmark::DoNotOptimize(document);
        DEDestroyObject(document);
    }
}

void Pugixml(benchmark::State& state, int n)
{
    const std::string path = pathOf(n);
    for (auto _ : state) {
        pugi::xml_document document;
        benchmark::DoNotOptimize(document.load_file(path.c_str()));
    }
}

// The resident memory of the process, from the kernel's account of it.
long residentKilobytes()
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    long kilobytes = -1;
    char line[256];
    while (status && std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmRSS: %ld kB", &kilobytes) == 1)
            break;
    if (status)
        std::fclose(status);
    return kilobytes;
}

// The bytes the allocator has handed out and not had back.
double heapKilobytes()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / 1024;
}

// What the larger document, once open, adds per object: to the memory in use on the heap, and to
// the resident memory (which earlier opens may already have grown).
void printMemoryPerObject()
{
    const int n = kSizes[std::size(kSizes) - 1];
    const long residentBefore = residentKilobytes();
    const double heapBefore = heapKilobytes();
    sDEObject* document = open(n);
    const double heap = heapKilobytes() - heapBefore;
    const long resident = residentKilobytes() - residentBefore;
    DEDestroyObject(document);
    const int objects = n + n / 2 + (n + 7) / 10;
    std::printf("Memory the open larger document adds: %.2f KiB per object on the heap, %.2f KiB resident\n",
                heap / objects, static_cast<double>(resident) / objects);
}

class RatioReporter : public PeerTimesReporter {
protected:
    void printRatios(const std::map<std::string, double>& times) const override
    {
        auto time = [&times](const std::string& name) {
            const auto found = times.find(name);
            return found == times.end() ? 0.0 : found->second;
        };
        std::printf("\nTime / pugixml's load_file of the same file:\n  %-10s %12s %18s\n", "objects", "parse",
                    "parse+recompute");
        for (int n : kSizes) {
            const double floor = time("DocumentLoad/pugixml/" + std::to_string(n));
            const double parse = time("DocumentLoad/parse/" + std::to_string(n));
            const double open = time("DocumentLoad/open/" + std::to_string(n));
            if (floor > 0)
                std::printf("  %-10d %12.2f %18.2f\n", n + n / 2 + (n + 7) / 10, parse / floor, open / floor);
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (!startEngine()) {
        std::fprintf(stderr, "the engine or its geometry module did not start\n");
        return 1;
    }
    for (int n : kSizes) {
        if (!writeDocument(n) || !holdsEverything(n)) {
            std::fprintf(stderr, "the document of %d points was not written and read back whole\n", n);
            continue;
        }
        const std::string size = std::to_string(n);
        benchmark::RegisterBenchmark(("DocumentLoad/parse/" + size).c_str(), Parse, n)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("DocumentLoad/open/" + size).c_str(), Open, n)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("DocumentLoad/pugixml/" + size).c_str(), Pugixml, n)
            ->Unit(benchmark::kMillisecond);
    }
    printMemoryPerObject();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (int n : kSizes)
        std::remove(pathOf(n).c_str());
    DETerminate();
    return 0;
}
