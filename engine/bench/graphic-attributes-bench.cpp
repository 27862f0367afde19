// What a frame asks of every drawn object before drawing it: its graphic attributes, from its
// layer, its style values and its highlight sizes, and in the pass that draws what lies behind
// surfaces (the second argument, 2) also from its kind's hidden-parts style in the settings. N
// drawn objects with a colour, a point style and a size each are asked as a view asks them,
// against the floor that builds the same records with bare engine calls, the attribute and style
// ids known beforehand. Both sides are first checked to give the same records; the counters are
// the time per object of each and their ratio.
#include "de/de.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

namespace id = de::id;

constexpr int kPoint = 7605;
constexpr int kPointKindWord = 0x9007;
constexpr int kHiddenPartPass = 2;

const wchar_t* const kStyleKeys[] = {L"point_style",   L"point_size",        L"point_color",
                                     L"curve_style",   L"curve_radius",      L"curve_color",
                                     L"surface_style", L"surface_thickness", L"surface_color",
                                     L"label_color"};

bool colourOf(sDEObject* colour, DERGBA& out)
{
    unsigned char rgb[4] = {0, 0, 0, 255};
    if (!colour || DEProcessMessage(colour, id::get_color_rgb, rgb) != 1)
        return false;
    out = {rgb[0], rgb[1], rgb[2], 255};
    return true;
}

// The record the engine builds, built from the ids alone: what a drawn object without highlight
// sizes and label font answers; with a hidden style, its point colour replaces the object's.
DEGraphicAttributes floorAttributes(sDEObject* object, const int (&ids)[10], sDEObject* hiddenStyle = nullptr)
{
    DEGraphicAttributes a{};
    if (sDEObject* layer = DEGetAttributeElement(object, id::engine_attribute_2064, 0))
        DEProcessMessage(layer, id::get_int_value, &a.layer);
    sDEObject* style[10];
    for (int i = 0; i < 10; ++i)
        style[i] = ids[i] > 0 ? DEGetAttributeElement(object, ids[i], 0) : nullptr;
    if (style[0] && DEProcessMessage(style[0], id::get_int_value, &a.pointStyle) == 1)
        a.mask |= 1;
    if (style[1] && DEProcessMessage(style[1], id::get_double_value, &a.size) == 1 && std::isfinite(a.size))
        a.mask |= 2;
    if (colourOf(style[2], a.pointColor))
        a.mask |= 4;
    if (hiddenStyle && colourOf(DEGetAttributeElement(hiddenStyle, ids[2], 0), a.pointColor))
        a.mask |= 4;
    for (int highlight : {id::engine_attribute_2005, id::engine_attribute_2004, id::engine_attribute_2006})
        benchmark::DoNotOptimize(DEGetAttributeElement(object, highlight, 0));
    return a;
}

bool sameRecord(const DEGraphicAttributes& a, const DEGraphicAttributes& b)
{
    return a.mask == b.mask && a.layer == b.layer && a.pointStyle == b.pointStyle && a.size == b.size &&
        a.pointColor.r == b.pointColor.r && a.pointColor.g == b.pointColor.g && a.pointColor.b == b.pointColor.b;
}

void graphicAttributes(benchmark::State& state)
{
    const int pass = static_cast<int>(state.range(1));
    DEInitialize(L"h64", "lib");
    DESetStringIndex(L"bench_point", kPoint);
    DERegisterClass(kPoint, id::geometric_object, 0, DEGetClassMessageProc(id::geometric_object));
    const std::string xml = "<object><real><object_id>big</object_id></real><real><object_id>cube</object_id></real>"
                            "<color><object_id>red</object_id><value>255 0 0</value></color>"
                            "<color><object_id>blue</object_id><value>0 0 255</value></color></object>";
    sDETreeRep* tree = DEParseTreeRepFromString(xml.data(), xml.size());
    int status = -1;
    sDEObject* document = DEParseObjectChecked(tree, nullptr, 0, &status);
    DEDestroyTreeRep(tree);
    auto member = [&](const wchar_t* key) { return DEGetMemberByID(document, DEGetStringIndex(key, 0)); };
    double size = 3, style = 2;
    DEProcessMessage(member(L"big"), id::engine_message_2146, &size);
    DEProcessMessage(member(L"cube"), id::engine_message_2146, &style);
    // The settings, as the application names them: the kind's hidden parts drawn blue.
    sDEObject* hiddenStyle = DECreateObject(id::engine_class_2067, document, nullptr);
    DEAssignSpecificID(hiddenStyle, DEGetStringIndex(L"default_bench_point_hidden_style", 1));
    DEGraphicAttributesInfo hidden{};
    hidden.pointColor = member(L"blue");
    DEProcessMessage(hiddenStyle, id::engine_message_2136, &hidden);
    DEProcessClassMessage(id::engine_class_2067, id::engine_message_2091, document);
    sDEObject* floorHidden = pass == kHiddenPartPass ? hiddenStyle : nullptr;

    std::vector<sDEObject*> objects;
    for (int64_t i = 0; i < state.range(0); ++i) {
        int word = kPointKindWord;
        sDEObject* object = DECreateObject(kPoint, document, &word);
        DEGraphicAttributesInfo info{};
        info.pointSize = member(L"big");
        info.pointStyle = member(L"cube");
        info.pointColor = member(L"red");
        DEProcessMessage(object, id::engine_message_2136, &info);
        objects.push_back(object);
    }
    int ids[10];
    for (int i = 0; i < 10; ++i)
        ids[i] = DEGetStringIndex(kStyleKeys[i], 0);
    const unsigned char drawnBlue = pass == kHiddenPartPass ? 255 : 0;
    for (sDEObject* object : objects) {
        DEGraphicAttributes engine{};
        engine.mode = pass;
        DEProcessMessage(object, id::get_graphic_attributes, &engine);
        if (!sameRecord(engine, floorAttributes(object, ids, floorHidden)) || (engine.mask & 7) != 7 ||
            engine.pointColor.b != drawnBlue) {
            std::fprintf(stderr, "the engine and the floor give different records\n");
            std::abort();
        }
    }

    using Clock = std::chrono::steady_clock;
    Clock::duration engineTime{}, floorTime{};
    for (auto _ : state) {
        const auto start = Clock::now();
        for (sDEObject* object : objects) {
            DEGraphicAttributes a{};
            a.mode = pass;
            benchmark::DoNotOptimize(DEProcessMessage(object, id::get_graphic_attributes, &a));
            benchmark::DoNotOptimize(a);
        }
        const auto middle = Clock::now();
        for (sDEObject* object : objects)
            benchmark::DoNotOptimize(floorAttributes(object, ids, floorHidden));
        engineTime += middle - start;
        floorTime += Clock::now() - middle;
    }
    const double perObject = 1e9 / double(state.iterations()) / double(objects.size());
    const double engineNs = std::chrono::duration<double>(engineTime).count() * perObject;
    const double floorNs = std::chrono::duration<double>(floorTime).count() * perObject;
    state.counters["engine_ns_per_object"] = engineNs;
    state.counters["floor_ns_per_object"] = floorNs;
    state.counters["engine_over_floor"] = engineNs / floorNs;
    DEDestroyObject(document);
    DETerminate();
}

BENCHMARK(graphicAttributes)
    ->ArgsProduct({{1000, 10000}, {0, kHiddenPartPass}})
    ->ArgNames({"objects", "pass"})
    ->Unit(benchmark::kMillisecond);

} // namespace
