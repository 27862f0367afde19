// polynet_by_polygon_and_point3: the pyramid over a polygon with an apex.
#include "constructions/construction.h"
#include "helpers/geometry3-utils.h"
#include "ids/ids.h"
#include "polynets/polynets.h"

namespace g3 {

namespace {

using namespace construction;

constexpr Class kClass =
    polynet::solidClass(id::polynet_by_polygon_and_point3, G3_SOURCE,
                        {{id::in_point, 1, id::point3}, {id::in_subplane, 1, id::subplane3}},
                        L"pbpap_description_string");

// Recomputes the pyramid from the current apex and base. The callback gives up with 0, before any
// kernel construction, when the apex has no kernel point or the base's info can't be read.
int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, objectProc, [&](const DEMathKernel& mk, sDEObject* out) {
        DESubplane3Info base{};
        sMKPoint3* apex = de::getMKPoint3(input(relation, id::in_point));
        if (!apex || !de::getSubplane3Info(input(relation, id::in_subplane), &base))
            return 0;
        // The helper hands the base's vertices and convexity to the inner callback, which adds
        // only the apex, so the kernel call is the one step particular to a pyramid.
        return polynet::solidOverPolygon(
            mk, out, {base, {DE_POLYNET_FLAT, DE_POLYNET_TETRAHEDRON, DE_POLYNET_CONVEX, 5}},
            [&](int n, const sMKPoint3* const* vertices, bool convex, sMKNet3* net) {
                return mk.GetPyramidByPolygonAndPoint3(n, vertices, apex, convex, net);
            });
    });
}

// The apex is a root of its own; the base's roots are those of what controls the base.
constexpr Element kApexPoint[] = {{id::in_point, 0, id::point3}};

int getTranslationRoots(sDEObject* relation, void* data)
{
    // Restricting the call to kApexPoint keeps the base subplane from being treated like the apex;
    // a failure here returns before the base is asked.
    if (construction::getTranslationRoots(kClass, relation, data, kApexPoint, false) < 0)
        return -1;
    return polynet::rootsOfBase(input(relation, id::in_subplane, 0, id::subplane3), data);
}

int streamIncidentObjects(sDEObject* relation, void* data)
{
    // The base goes out before the apex, and a negative answer stops the stream there.
    if (polynet::streamBaseAndItsObjects(kClass, relation, data, true) < 0)
        return -1;
    return streamInputs(kClass, relation, data, kApexPoint);
}

bool isPolygon(sDEObject* object)
{
    DESubplane3Info info{};
    // The order matters: only a subplane is asked for its info, and the type is read only once
    // that query has succeeded.
    return DEIsA(object, id::subplane3) > 0 && de::getSubplane3Info(object, &info) && polynet::isPolygonKind(info.type);
}

// A subplane that is no polygon is refused whenever it is picked.
constexpr polynet::BaseAndOther kPicks{id::in_point, id::point3, isPoint, isPolygon, isPolygon,
                                       {L"pbpap_pyramid_with_vertex_x_string", L"pbpap_pyramid_with_base_x_string",
                                        L"pbpap_with_vertex_x_string", L"pbpap_with_base_x_string"}};

// The class and pick rules are template arguments, so both must stay compile-time constants; the
// three functions passed are the parts this solid supplies itself.
constexpr polynet::Behaviour kBehaviour =
    polynet::overPolygon<kClass, kPicks>(operate, streamIncidentObjects, getTranslationRoots);

} // namespace

bool registerPolynetByPolygonAndPoint3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
