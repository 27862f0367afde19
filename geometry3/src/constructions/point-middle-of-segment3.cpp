// point_middle_of_segment3: the middle of a segment or a vector. The input is asked directly, not
// through its defined bit; a segment or vector that has shrunk to a point has that point as its
// middle, and an input that is no longer a segment or vector leaves the middle undefined.
#include "constructions/construction.h"
#include "helpers/geometry3-utils.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

constexpr Class kClass = classRecord(id::point_middle_of_segment3, G3_SOURCE, {id::out_point, id::point3},
                                     {{id::in_subline, 1, 0}}, L"pmos3_description_string");

bool middle(const DEMathKernel& mk, sDEObject* in, sMKPoint3* point)
{
    DESubline3Info info{};
    if (DEProcessMessage(in, id::get_subline3_info, &info) <= 0)
        return false;
    switch (info.type) {
    case DE_SUBLINE_POINT:
        return info.nVertices > 0 && mk.CopyPoint3(info.vertices[0], point) >= 0;
    case DE_SUBLINE_SEGMENT:
    case DE_SUBLINE_VECTOR:
        return mk.GetIsobarycenterOfSubline3(info.line, info.subset, point) >= 1;
    case DE_SUBLINE_NULL_VECTOR: {
        DEVector3Info vector{};
        return DEProcessMessage(in, id::get_vector3_info, &vector) > 0 && mk.CopyPoint3(vector.pt, point) >= 0;
    }
    default:
        return false;
    }
}

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, objectProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sDEObject* in = input(relation, id::in_subline);
        auto* point = kernelHandle<sMKPoint3>(out);
        return in && point && middle(mk, in, point) ? 1 : 0;
    });
}

int isIncidentTo(sDEObject* relation, void* data)
{
    auto* x = static_cast<sDEObject*>(data);
    sDEObject* in = input(relation, id::in_subline);
    if (!in)
        return -1;
    if (x == in)
        return 1;
    if (int answer = DEProcessMessage(in, de::id::is_incident_to, x); answer != 0)
        return answer;
    sDEObject* other = DEGetControllingRelation(x);
    return DEIsA(x, id::point3) > 0 && DEIsA(other, kClass.id) > 0 && input(other, id::in_subline) == in ? 1 : 0;
}

// A segment or a vector of some length: the middle of anything else means nothing.
bool hasLength(sDEObject* pick)
{
    DESubline3Info info{};
    return de::getSubline3Info(pick, &info) && (info.type == DE_SUBLINE_SEGMENT || info.type == DE_SUBLINE_VECTOR);
}

constexpr Role kRoles[] = {{id::in_subline, hasLength}};
constexpr const wchar_t* kPrompts[] = {L"pmos3_middle_of_x_string"};
constexpr Picks kPicks{kRoles, kPrompts};

constexpr Behaviour kBehaviour{.operate = operate,
                               .isIncidentTo = isIncidentTo,
                               .processConstructorInput = bound<rolePicks, kClass, kPicks>};

} // namespace

bool registerPointMiddleOfSegment3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
