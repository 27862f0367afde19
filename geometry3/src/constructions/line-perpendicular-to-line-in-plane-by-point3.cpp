// line_perpendicular_to_line_in_plane_by_point3: within a plane, the line through a point of the
// plane at a right angle to a line of the plane; undefined once the point or the line leaves the
// plane. A tool's prototype can be set to take its first two picks only with Option held.
#include "constructions/construction.h"
#include "constructions/tool-flag.h"
#include "helpers/geometry3-utils.h"
#include "helpers/kernel-temporaries.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

// Builds the perpendicular from the input point and a direction at infinity of the plane, so no
// foot on the line is computed. operate tests with the kernel on every run that point and line are
// on the plane, while the pick check inThePlane first accepts incidence by construction and turns
// to the kernel only when that gives no yes. Beyond its point, the output takes its incidences
// from the plane. The tool flag is reached on two paths, toolFlag for messages and
// processConstructorInput for picks, and both must use the same flagKey.
constexpr Class kClass = classRecord(id::line_perpendicular_to_line_in_plane_by_point3, G3_SOURCE,
                                     {id::out_line, id::line3},
                                     {{id::in_line, 1, 0}, {id::in_plane, 1, 0}, {id::in_point, 1, id::point3}},
                                     L"lptlipbp3_description_string");
constexpr int flagKey = id::tool_disabled_unless_ctrl;

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, objectProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sMKLine3* l = de::getMKLine3(input(relation, id::in_line));
        sMKPoint3* p = de::getMKPoint3(input(relation, id::in_point));
        sMKPlane3* e = de::getMKPlane3(input(relation, id::in_plane));
        sMKLine3* line = nullptr;
        if (!l || !p || !e || DEProcessMessage(out, de::id::get_kernel_handle, &line) < 1 || !line)
            return 0;
        // A negative kernel answer counts as off the plane here, so it ends in 0 like any
        // undefined figure and not in the -1 of a failed call.
        if (mk.IsPointOnPlane3(p, e) <= 0 || mk.IsLineOnPlane3(l, e) < 1)
            return 0;
        TemporaryPoint3 direction(&mk);
        if (CONSTRUCTION_FAILS(kClass, direction.get() != nullptr, "iPoint != 0"))
            return -1;
        // With the plane z = 0, the x axis as line and the point (2, 3, 0), the direction is that
        // of the y axis and the result is x = 2 in that plane. The point may lie on the line,
        // because the second point is at infinity and still differs from it.
        return mk.GetPolarPointAtInfinityOnPlane3(e, l, direction.get()) >= 1
                && mk.GetLineByTwoPoints3(p, direction.get(), line) >= 1
            ? 1
            : 0;
    });
}

// The output lies in the plane, so whatever the plane is incident to holds for the line too. The
// plane itself is compared first; after that a negative answer becomes -1 and anything else but 1
// becomes 0.
int isIncidentTo(sDEObject* relation, void* data)
{
    auto* x = static_cast<sDEObject*>(data);
    sDEObject* plane = input(relation, id::in_plane);
    if (!plane)
        return -1;
    if (x == plane)
        return 1;
    int answer = DEProcessMessage(plane, de::id::is_incident_to, x);
    return answer < 0 ? -1 : answer == 1 ? 1 : 0;
}

// Null when the pick gives no plane info or the info holds no plane; both callers test for it
// before the kernel sees it.
sMKPlane3* planeOfPick(sDEObject* planePick)
{
    DESubplane3Info info{};
    return DEProcessMessage(DEDereference(planePick), id::get_subplane3_info, &info) >= 0 ? info.plane : nullptr;
}

// Incidence is asked of the picks as they are, but the kernel handles come from the dereferenced
// objects. A missing handle counts as not on the plane.
bool pointOnPlane(const DEMathKernel& mk, sDEObject* pointPick, sDEObject* planePick)
{
    if (DEProcessMessage(pointPick, de::id::is_incident_to, planePick) == 1)
        return true;
    auto* point = kernelHandle<sMKPoint3>(DEDereference(pointPick));
    sMKPlane3* plane = planeOfPick(planePick);
    return point && plane && mk.IsPointOnPlane3(point, plane) >= 1;
}

bool lineOnPlane(const DEMathKernel& mk, sDEObject* linePick, sDEObject* planePick)
{
    if (DEProcessMessage(linePick, de::id::is_incident_to, planePick) == 1)
        return true;
    DESubline3Info info{};
    sMKPlane3* plane = planeOfPick(planePick);
    return DEProcessMessage(DEDereference(linePick), id::get_subline3_info, &info) >= 0 && info.line && plane
        && mk.IsLineOnPlane3(info.line, plane) >= 1;
}

// The point and the line, once picked, lie on the plane.
int inThePlane(const Class& c, const DEProcessConstructorInput* pci, const int* taken)
{
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (CONSTRUCTION_FAILS(c, mk != nullptr, "mk!=0"))
        return -1;
    // The indices follow the order of kRoles, not the input order of kClass, and are negative for
    // a role not yet picked. Picking the plane and then the point gives {1, -1, 0}, so only the
    // point is tested. Point and line picked first pass untested until the plane arrives, when
    // both tests run.
    const int point = taken[0], line = taken[1], plane = taken[2];
    if (point >= 0 && plane >= 0 && !pointOnPlane(*mk, pci->input[point], pci->input[plane]))
        return 0;
    if (line >= 0 && plane >= 0 && !lineOnPlane(*mk, pci->input[line], pci->input[plane]))
        return 0;
    return 1;
}

constexpr Role kRoles[] = {
    {id::in_point, isPoint, L"lptlipbp3_perpendicular_line_by_x_string", L"lptlipbp3_by_x_string"},
    {id::in_line, isLineLike, L"lptlipbp3_perpendicular_line_to_x_string", L"lptlipbp3_to_x_string"},
    {id::in_plane, isPlaneLike, L"lptlipbp3_perpendicular_line_in_x_string", L"lptlipbp3_in_x_string"}};
constexpr Picks kPicks{kRoles, {}, Distinct::no, inThePlane};

// The flag holds for the first two picks only.
int processConstructorInput(sDEObject* prototype, void* data)
{
    return flaggedRolePicks(kClass, kPicks, flagKey, 2, prototype, data);
}

Answer toolFlag(sDEObject* relation, int messageId, void* data)
{
    return toolFlagMessages(kClass, flagKey, objectProc, relation, messageId, data);
}

// The input line is left out because it only crosses the output, and the plane because
// isIncidentTo answers for it.
constexpr Element kPoint[] = {{id::in_point, 0, id::point3}};

constexpr Behaviour kBehaviour{.operate = operate,
                               .isIncidentTo = isIncidentTo,
                               .onOutput = kPoint,
                               .roots = kPoint,
                               .constrained = true,
                               .processConstructorInput = processConstructorInput,
                               .translationConstraint = alongInputLine,
                               .own = toolFlag};

} // namespace

bool registerLinePerpendicularToLineInPlaneByPoint3Class()
{
    return construction::registerClass<kClass, kBehaviour>(sizeof(ToolFlag));
}

} // namespace g3
