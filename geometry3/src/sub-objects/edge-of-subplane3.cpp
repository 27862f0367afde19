// edge_of_subplane3: the side of a polygon from corner `index` to the next corner, as a segment.
// The side lookup takes indices below the number of sides only, while corners count modulo the
// number of corners, so the last side ends at corner 0.
#include "helpers/kernel-temporaries.h"
#include "ids/ids.h"
#include "sub-objects/sub-object.h"

#include <climits>

namespace g3 {

namespace {

using namespace sub_object;

constexpr Class kClass{id::edge_of_subplane3, G3_SOURCE, id::in_subplane, id::subplane3, id::out_subline, id::subline3, 1,
                       PositionText::bare, L"eosp3_description_string", 1, true};

// The output's line and subset become the side; the segment's ends are handed to it whatever
// the side lookup gave, as the output keeps its ends apart from its line.
bool compute(const DEMathKernel& mk, sDEObject* support, const Rep& rep, sDEObject* output)
{
    DESubline3Info out{};
    DESubplane3Info polygon{};
    if (DEProcessMessage(output, id::get_subline3_info, &out) < 0
        || DEProcessMessage(support, id::get_subplane3_info, &polygon) < 0)
        return false;
    TemporaryPoint3 a(&mk);
    TemporaryPoint3 b(&mk);
    const int index = rep.words[0];
    // A document's index may be the largest int: it names no side, and its next corner is not to
    // be computed.
    const bool defined = a.get() && b.get() && index < INT_MAX
        && mk.GetSubplaneEdge3(polygon.plane, polygon.subset, index, out.line, out.subset) >= 1
        && mk.GetSubplaneVertex3(polygon.plane, polygon.subset, index, a.get()) >= 1
        && mk.GetSubplaneVertex3(polygon.plane, polygon.subset, index + 1, b.get()) >= 1;
    if (a.get() && b.get())
        setSegment(output, a.get(), b.get());
    return defined;
}

int nearest(const DEMathKernel& mk, sDEObject* support, const sMKPoint3* a, const sMKPoint3* b, Rep& found)
{
    DESubplane3Info info{};
    if (SUB_OBJECT_FAILS(kClass, DEProcessMessage(support, id::get_subplane3_info, &info) >= 0, "status >= 0"))
        return kInfoFailed;
    int side = -1;
    int status = mk.GetNearestSubplaneEdge3(info.plane, info.subset, a, b, &side);
    found.words[0] = side;
    return status;
}

int setPositionFromCoordinates(sDEObject* relation, const double* x)
{
    return edgeFromCoordinates(kClass, relation, x, "x !=0", "status > 0", nearest);
}

constexpr Behaviour kBehaviour{.compute = compute,
                               .setPositionFromPickVector = subplaneElementFromPick<kClass, netEdge>,
                               .setPositionFromCoordinates = setPositionFromCoordinates,
                               .isIncidentTo = partIsIncidentTo<kClass>,
                               .typeKey = L"edge_of_subplane3",
                               .constructorFlags = partConstructorFlags};

} // namespace

bool registerEdgeOfSubplane3Class()
{
    return sub_object::registerClass<kClass, kBehaviour>();
}

} // namespace g3
