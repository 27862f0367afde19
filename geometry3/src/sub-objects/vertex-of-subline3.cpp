// vertex_of_subline3: an end of a segment or ray, kept by its place in the support's endpoint
// array, so that a segment that becomes a ray loses its second end until it is a segment again.
#include "ids/ids.h"
#include "sub-objects/array-vertex.h"

namespace g3 {

namespace {

using namespace sub_object;

DEMessageProc baseProc = nullptr;

constexpr Class kClass{id::vertex_of_subline3, G3_SOURCE, id::in_subline, id::subline3, id::out_point, id::point3, 1,
                       PositionText::parenthesized, L"vosl3_description_string", 0, true};

int readEnds(sDEObject* support, PointArray& array)
{
    DESubline3Info info{};
    int status = DEProcessMessage(support, id::get_subline3_info, &info);
    array = {info.nVertices, info.vertices};
    return status;
}

constexpr ArrayVertex kVertex{kClass, readEnds, false, L"vertex_of_subline3"};

constexpr Behaviour kBehaviour = arrayVertexBehaviour<kVertex, baseProc>();

} // namespace

bool registerVertexOfSubline3Class()
{
    return registerClass<kClass, kBehaviour, baseProc>();
}

} // namespace g3
