// edge_of_polynet3: an edge of a polyhedral net as a segment, kept as the kernel's net element
// names it (a face and an edge of that face). Operating rewrites the output's line and subset in
// place, so what is built on the segment moves with the net.
#include "helpers/kernel-temporaries.h"
#include "ids/ids.h"
#include "sub-objects/sub-object.h"

namespace g3 {

namespace {

using namespace sub_object;

constexpr Class kClass{id::edge_of_polynet3, G3_SOURCE, id::in_polynet, id::polynet3, id::out_subline, id::subline3, 2,
                       PositionText::pair, L"eopn3_description_string", 2, false};

bool compute(const DEMathKernel& mk, sDEObject* support, const Rep& rep, sDEObject* output)
{
    DESubline3Info out{};
    DEPolynet3Info net{};
    if (DEProcessMessage(output, id::get_subline3_info, &out) < 0
        || DEProcessMessage(support, id::get_polynet3_info, &net) < 0)
        return false;
    TemporaryPoint3 a(&mk);
    TemporaryPoint3 b(&mk);
    const int face = rep.words[0];
    const int edge = rep.words[1];
    return a.get() && b.get() && mk.GetNetEdge3(net.handle, face, edge, out.line, out.subset) >= 1
        && mk.GetNetEdgeVertices3(net.handle, face, edge, a.get(), b.get()) >= 1
        && setSegment(output, a.get(), b.get()) >= 1;
}

int nearest(const DEMathKernel& mk, sDEObject* support, const sMKPoint3* a, const sMKPoint3* b, Rep& found)
{
    DEPolynet3Info info{};
    if (SUB_OBJECT_FAILS(kClass, DEProcessMessage(support, id::get_polynet3_info, &info) >= 0, "status >= 0"))
        return kInfoFailed;
    sMKNetElement element{-1, -1};
    int status = mk.GetNearestNetEdge3(info.handle, a, b, &element);
    found = {{element.face, element.element}};
    return status;
}

int setPositionFromCoordinates(sDEObject* relation, const double* x)
{
    return edgeFromCoordinates(kClass, relation, x, "x!=0", "status>0", nearest);
}

constexpr Behaviour kBehaviour{.compute = compute,
                               .setPositionFromPickVector = netElementFromPick<kClass, netEdge>,
                               .setPositionFromCoordinates = setPositionFromCoordinates,
                               .isIncidentTo = partIsIncidentTo<kClass>,
                               .typeKey = L"edge_of_polynet3",
                               .constructorFlags = partConstructorFlags};

} // namespace

bool registerEdgeOfPolynet3Class()
{
    return sub_object::registerClass<kClass, kBehaviour>();
}

} // namespace g3
