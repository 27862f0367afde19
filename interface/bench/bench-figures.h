// What the library's benchmarks share: the engine started with the library and the geometry
// module (each benchmark names the folder of the modules as KX3DE_LIBRARY_FOLDER), the bench's own
// application class, a document's page and view, and figures of free points placed by rays
// straight down, joined by relations of two points. Each benchmark is a program of one source.
#ifndef KX3DE_INTERFACE_BENCH_FIGURES_H
#define KX3DE_INTERFACE_BENCH_FIGURES_H

#include "ids/geometry-ids.h"
#include "ids/ids.h"
#include "interface/interface.h"

#include "de/de-geometry-records.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace bench {

// The bench's own application: a settings object, as the toolkit's is.
constexpr int kApplication = 7400;

// False, said on the error stream, when the engine or a module did not start.
inline bool startEngine()
{
    if (DEInitialize(L"bench", KX3DE_LIBRARY_FOLDER) < 0 || InitModule() < 0
        || DELoadModule(L"geometry3", nullptr, KX3DE_LIBRARY_FOLDER) < 0) {
        std::fprintf(stderr, "the engine, the library or the geometry module did not start\n");
        return false;
    }
    DERegisterClass(kApplication, ui::id::settings, 0, DEGetClassMessageProc(ui::id::settings));
    return true;
}

// Runs the cases the command line picks; the reporter, when given, prints them.
inline void runBenchmarks(int& argc, char** argv, benchmark::BenchmarkReporter* reporter)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(reporter);
    benchmark::Shutdown();
}

inline DEPickVector rayDown(double x, double y)
{
    DEPickVector pv{};
    pv.hasRay = true;
    pv.origin[0] = x;
    pv.origin[1] = y;
    pv.origin[2] = 30;
    pv.direction[2] = -1;
    return pv;
}

struct PageAndView {
    sDEObject* page;
    sDEObject* view;
};

// A page of the document that lists a new view, with the page's default and hidden layers.
inline PageAndView addPageAndView(sDEObject* document)
{
    PageAndView made{DECreateObject(ui::id::page, document, nullptr), DECreateObject(ui::id::view, document, nullptr)};
    DESetAttribute(made.page, ui::id::views, 1, &made.view);
    for (const wchar_t* key : {L"default_layer", L"hidden_layer"})
        DEAssignSpecificID(DECreateObject(de::id::layer, made.page, nullptr), DEGetStringIndex(key, 1));
    return made;
}

// A free point in space at (x, y) as the point tool makes one, with ids; answers the point.
inline sDEObject* freePoint(sDEObject* document, double x, double y)
{
    sDEObject* relation = DECreateObject(ui::geometry::free_point_in_space3, document, nullptr);
    sDEObject* point = DECreateObject(ui::geometry::point3, document, nullptr);
    DESetAttribute(relation, ui::geometry::out_point, 1, &point);
    DEProcessMessage(relation, de::id::link_attributes, nullptr);
    DEPointInSpaceInfo creation{0, 0, 0, false, false};
    DEProcessMessage(relation, ui::geometry::set_fpis_creation_info, &creation);
    DEPickVector pv = rayDown(x, y);
    DEProcessMessage(relation, de::id::set_position_from_pick_vector, &pv);
    DEProcessMessage(relation, de::id::operate, nullptr);
    DEAssignID(relation);
    DEAssignID(point);
    return point;
}

// A relation of the class on two points, linked, with ids; answers its output, of outClass.
inline sDEObject* throughTwoPoints(sDEObject* document, int relationClass, int outAttribute, int outClass, sDEObject* a,
                                   sDEObject* b)
{
    sDEObject* relation = DECreateObject(relationClass, document, nullptr);
    sDEObject* out = DECreateObject(outClass, document, nullptr);
    sDEObject* inputs[] = {a, b};
    DESetAttribute(relation, ui::geometry::in_points, 2, inputs);
    DESetAttribute(relation, outAttribute, 1, &out);
    DEProcessMessage(relation, de::id::link_attributes, nullptr);
    DEAssignID(relation);
    DEAssignID(out);
    return out;
}

} // namespace bench

#endif
