// vertex_of_subconic3: an end of a circle arc, the first or the third of the three points the arc
// keeps in order. Only the ends are chosen; an index read from a document may name the middle point.
#include "ids/ids.h"
#include "sub-objects/array-vertex.h"

namespace g3 {

namespace {

using namespace sub_object;

constexpr Class kClass{id::vertex_of_subconic3, G3_SOURCE, id::in_subconic, id::subconic3, id::out_point, id::point3, 1,
                       PositionText::parenthesized, L"vosc3_description_string", 0, true};

constexpr ArrayVertex kVertex{kClass, readVertices<DESubconic3Info, id::get_subconic3_info>, true,
                              L"vertex_of_subconic3"};

constexpr Behaviour kBehaviour = arrayVertexBehaviour<kVertex>();

} // namespace

bool registerVertexOfSubconic3Class()
{
    return sub_object::registerClass<kClass, kBehaviour>();
}

} // namespace g3
