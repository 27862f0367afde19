// vertex_of_subconic3: an end of a circle arc, the first or the third of the three points the arc
// keeps in order. Only the ends are chosen; an index read from a document may name the middle point.
#include "ids/ids.h"
#include "sub-objects/array-vertex.h"

namespace g3 {

namespace {

using namespace sub_object;

DEMessageProc baseProc = nullptr;

constexpr Class kClass{id::vertex_of_subconic3, G3_SOURCE, id::in_subconic, id::subconic3, id::out_point, id::point3, 1,
                       PositionText::parenthesized, L"vosc3_description_string", 0, true};

int readEnds(sDEObject* support, PointArray& array)
{
    DESubconic3Info info{};
    int status = DEProcessMessage(support, id::get_subconic3_info, &info);
    array = {info.nVertices, info.vertices};
    return status;
}

constexpr ArrayVertex kVertex{kClass, readEnds, true, L"vertex_of_subconic3"};

constexpr Behaviour kBehaviour = arrayVertexBehaviour<kVertex, baseProc>();

} // namespace

bool registerVertexOfSubconic3Class()
{
    return registerClass<kClass, kBehaviour, baseProc>();
}

} // namespace g3
