// point_by_line_and_plane3: where a line-like object crosses a plane-like one. The crossing counts
// only on the drawn parts of both, so a segment that stops short of the plane leaves the point
// computed but undefined.
#include "constructions/construction.h"
#include "constructions/subset-test.h"
#include "helpers/geometry3-utils.h"
#include "helpers/kernel-temporaries.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

// Computes a crossing in the kernel, then decides whether it counts by testing it against the
// subsets of both inputs. operate does the geometry, while isIncidentTo answers from how objects
// were constructed and compares no coordinates. Both read the in_line and in_plane slots that the
// picking roles fill.
constexpr Class kClass = classRecord(id::point_by_line_and_plane3, G3_SOURCE, {id::out_point, id::point3},
                                     {{id::in_line, 1, 0}, {id::in_plane, 1, 0}}, L"pbxx3_description_string");

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, objectProc, [&](const DEMathKernel& mk, sDEObject* out) {
        DESubline3Info line{};
        DESubplane3Info plane{};
        auto* point = kernelHandle<sMKPoint3>(out);
        // The kernel call comes last because it needs both info structures filled, and it writes
        // the point that the subset tests below read.
        if (!point || !de::getSubline3Info(input(relation, id::in_line), &line)
            || !de::getSubplane3Info(input(relation, id::in_plane), &plane)
            || mk.GetPointByLineAndPlane3(plane.plane, line.line, point) < 1)
            return 0;
        TemporaryPlaneParameter3 parameter(&mk);
        return inLineSubset(mk, point, line) && inPlaneSubset(mk, point, plane, parameter.get()) ? 1 : 0;
    });
}

int isIncidentTo(sDEObject* relation, void* data)
{
    auto* x = static_cast<sDEObject*>(data);
    sDEObject* line = input(relation, id::in_line);
    sDEObject* plane = input(relation, id::in_plane);
    // Without both inputs the question cannot be answered, which is -1 and not the 0 of a plain
    // no.
    if (!line || !plane)
        return -1;
    if (x == line || x == plane)
        return 1;
    // What the line or the plane lies on also holds the crossing, so a plane drawn through the
    // line gets its yes here. Any nonzero answer, negative ones included, is passed on at once,
    // and the line is asked first.
    for (sDEObject* in : {line, plane})
        if (int answer = DEProcessMessage(in, de::id::is_incident_to, x); answer != 0)
            return answer;
    sDEObject* other = DEGetControllingRelation(x);
    // Two points of this class made from the same line and the same plane are one point, even as
    // separate objects.
    if (DEIsA(x, id::point3) > 0 && DEIsA(other, kClass.id) > 0)
        return DELookupAttributeElement(other, id::in_line, 0, 0, 0) == line
                && DELookupAttributeElement(other, id::in_plane, 0, 0, 0) == plane
            ? 1
            : 0;
    return 0;
}

constexpr Role kRoles[] = {{id::in_line, isLineLike}, {id::in_plane, isPlaneLike}};
constexpr const wchar_t* kPrompts[] = {L"pblp3_intersection_of_x_string", L"pblp3_with_x_string"};
constexpr Picks kPicks{kRoles, kPrompts};

constexpr Behaviour kBehaviour{.operate = operate,
                               .isIncidentTo = isIncidentTo,
                               .processConstructorInput = bound<rolePicks, kClass, kPicks>};

} // namespace

bool registerPointByLineAndPlane3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
