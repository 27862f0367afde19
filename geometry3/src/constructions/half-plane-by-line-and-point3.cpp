// half_plane_by_line_and_point3: the half of a plane bounded by a line-like object's carrying line
// on the side of a point. The subplane is told the kernel's answer as its type in any case, so a
// point on the border leaves it type 0.
#include "constructions/half-planes.h"
#include "helpers/geometry3-utils.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

constexpr Class kClass = classRecord(id::half_plane_by_line_and_point3, G3_SOURCE, {id::out_subplane, id::subplane3},
                                     {{id::in_line, 1, 0}, {id::in_point, 1, 0}}, L"hpblap3_description_string");

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, objectProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sMKLine3* l = de::getMKLine3(input(relation, id::in_line));
        sMKPoint3* p = de::getMKPoint3(input(relation, id::in_point));
        DESubplane3Info info{};
        if (DEProcessMessage(out, id::get_subplane3_info, &info) < 0 || !l || !p)
            return 0;
        int r = mk.GetHalfPlaneByLineAndPoint3(l, p, info.plane, info.subset);
        setSubplaneType(out, r);
        return r > 0 ? 1 : 0;
    });
}

constexpr Element kOnOutput[] = {{id::in_point, 0, id::point3}, {id::in_line, 0, 0}};

int isIncidentTo(sDEObject* relation, void* data)
{
    auto* x = static_cast<sDEObject*>(data);
    sDEObject* point = input(relation, id::in_point, 0, id::point3);
    sDEObject* line = input(relation, id::in_line);
    if (DEIsA(x, id::subplane3) > 0) {
        sDEObject* other = DEGetControllingRelation(x);
        if (DEIsA(other, kClass.id) > 0) {
            sDEObject* otherPoint = input(other, id::in_point, 0, id::point3);
            sDEObject* otherLine = input(other, id::in_line);
            if (!point || !line || !otherPoint || !otherLine)
                return -1;
            return matches(point, otherPoint) && matches(line, otherLine) ? 1 : 0;
        }
        if (DEIsA(other, id::half_plane_by_three_points3) > 0)
            return sameBorderAndSide(line, point, input(other, id::in_points, 0, id::point3),
                                     input(other, id::in_points, 1, id::point3),
                                     input(other, id::in_points, 2, id::point3));
        return 0;
    }
    if (DEIsA(x, id::plane3) > 0)
        return holdsByInputs(kClass, relation, x, 3, kOnOutput);
    return 0;
}

// The point and the line, and what lies on the line.
int streamIncidentObjects(sDEObject* relation, void* data)
{
    if (streamInputs(kClass, relation, data, kOnOutput) < 0)
        return -1;
    return DEProcessMessage(input(relation, id::in_line), de::id::stream_incident_objects, data) >= 0 ? 0 : -1;
}

// The carrying line of a picked segment, ray or vector shows while the pointer hovers.
int hintCarryingLine(DEProcessConstructorInput* pci, sDEObject* pick)
{
    if (DEIsA(pick, id::subline3) > 0)
        return make(pci->owner, id::line_of_subline3, {{id::in_subline, {pick}}}, id::line3, id::out_line, pci->hints);
    if (DEIsA(pick, id::vector3) > 0)
        return make(pci->owner, id::line_of_vector3, {{id::in_vector, {pick}}}, id::line3, id::out_line, pci->hints);
    return 1;
}

// The prompt of the step before stays while a pick is refused.
int processConstructorInput(sDEObject*, void* data)
{
    auto* pci = static_cast<DEProcessConstructorInput*>(data);
    int point = -1, line = -1;
    if (std::optional<int> early = pointAndLinePicks(kClass, pci, point, line))
        return *early;
    if (pci->nInput == 1)
        pci->prompt = promptOf(point == 0 ? L"hpblap3_half_plane_by_x_string" : L"hpblap3_half_plane_limited_by_x_string");
    else
        pci->prompt = promptOf(point == 1 ? L"hpblap3_and_by_x_string" : L"hpblap3_and_limited_by_x_string");
    if (line >= 0 && pci->hover && pci->hints && hintCarryingLine(pci, pci->input[line]) < 0)
        return -1;
    if (pci->nInput == 1)
        return 1;
    return complete(kClass, pci, {{id::in_line, {pci->input[line]}}, {id::in_point, {pci->input[point]}}});
}

constexpr Behaviour kBehaviour{.operate = operate,
                               .isIncidentTo = isIncidentTo,
                               .streamIncidentObjects = streamIncidentObjects,
                               .processConstructorInput = processConstructorInput};

} // namespace

bool registerHalfPlaneByLineAndPoint3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
