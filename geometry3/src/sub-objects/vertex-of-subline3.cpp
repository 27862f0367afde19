// vertex_of_subline3: an end of a segment or ray, kept by its place in the support's endpoint
// array, so that a segment that becomes a ray loses its second end until it is a segment again.
#include "ids/ids.h"
#include "sub-objects/array-vertex.h"

namespace g3 {

namespace {

using namespace sub_object;

constexpr Class kClass{id::vertex_of_subline3, G3_SOURCE, id::in_subline, id::subline3, id::out_point, id::point3, 1,
                       PositionText::parenthesized, L"vosl3_description_string", 0, true};

constexpr ArrayVertex kVertex{kClass, readVertices<DESubline3Info, id::get_subline3_info>, false,
                              L"vertex_of_subline3"};

constexpr Behaviour kBehaviour = arrayVertexBehaviour<kVertex>();

} // namespace

bool registerVertexOfSubline3Class()
{
    return sub_object::registerClass<kClass, kBehaviour>();
}

} // namespace g3
