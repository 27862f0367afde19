// polynet_product_of_subplane_and_vector3: the prism swept by a polygon along a vector.
#include "constructions/construction.h"
#include "ids/ids.h"
#include "polynets/polynets.h"

namespace g3 {

namespace {

using namespace construction;

constexpr Class kClass =
    polynet::solidClass(id::polynet_product_of_subplane_and_vector3, G3_SOURCE,
                        {{id::in_vector, 1, id::vector3}, {id::in_subplane, 1, id::subplane3}},
                        L"pposav_description_string");

// The polygon and the vector are read here, while solidOverPolygon fetches the vertices, calls
// back for the prism and publishes its type.
int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, objectProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sDEObject* polygon = input(relation, id::in_subplane, 0, id::subplane3);
        sDEObject* vector = input(relation, id::in_vector, 0, id::vector3);
        DESubplane3Info base{};
        DEVector3Info along{};
        // Both records must be answered and the vector handle must be there before the kernel is
        // called; otherwise the prism is undefined.
        if (!polygon || !vector || DEProcessMessage(polygon, id::get_subplane3_info, &base) < 0
            || DEProcessMessage(vector, id::get_vector3_info, &along) < 0 || !along.vec)
            return 0;
        return polynet::solidOverPolygon(mk, out, {base, {DE_POLYNET_FLAT, DE_POLYNET_CONVEX, 5}},
                                         [&](int n, const sMKPoint3* const* vertices, bool convex, sMKNet3* net) {
                                             // The lambda holds along by reference, which is
                                             // enough because solidOverPolygon calls it before
                                             // returning.
                                             return mk.GetPrismByPolygonAndVector3Ex(n, vertices, along.vec, convex, net);
                                         });
    });
}

int getTranslationRoots(sDEObject* relation, void* data)
{
    // Only the polygon's controlling relation is asked for roots; the vector adds none.
    return polynet::rootsOfBase(input(relation, id::in_subplane, 0, id::subplane3), data);
}

int streamIncidentObjects(sDEObject* relation, void* data)
{
    // With false the objects on the polygon are streamed first and the polygon after them.
    return polynet::streamBaseAndItsObjects(kClass, relation, data, false);
}

bool isPolygon(sDEObject* object)
{
    DESubplane3Info info{};
    // The class test comes first, so only a subplane is sent the info message. A subplane outside
    // the polygon kinds fails here but passes isSubplane: picked after a vector it is accepted as
    // base, and operate then answers 0 because polygonVertexCount gives -1.
    return DEIsA(object, id::subplane3) > 0 && DEProcessMessage(object, id::get_subplane3_info, &info) >= 0
        && polynet::isPolygonKind(info.type);
}

bool isSubplane(sDEObject* object)
{
    return DEIsA(object, id::subplane3) > 0;
}

bool isVector(sDEObject* object)
{
    return DEIsA(object, id::vector3) > 0;
}

// A first pick must be a polygon; with the vector there, any subplane is its base.
constexpr polynet::BaseAndOther kPicks{id::in_vector, id::vector3, isVector, isPolygon, isSubplane,
                                       {L"pposav_prism_by_x_string", L"pposav_prism_of_x_string",
                                        L"pposav_by_x_string", L"pposav_of_x_string"}};

// kClass and kPicks are template arguments, so both must stay constexpr objects. overPolygon binds
// them to baseAndOtherStep and to the description.
constexpr polynet::Behaviour kBehaviour =
    polynet::overPolygon<kClass, kPicks>(operate, streamIncidentObjects, getTranslationRoots);

} // namespace

bool registerPolynetProductOfSubplaneAndVector3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
