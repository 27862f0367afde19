// plane_by_line_and_point3: the plane through a line and a point, undefined while the point lies
// on the line. The inputs must be defined.
#include "constructions/construction.h"
#include "helpers/geometry3-utils.h"
#include "helpers/intersection-utils.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

constexpr Class kClass = classRecord(id::plane_by_line_and_point3, G3_SOURCE, {id::out_plane, id::plane3},
                                     {{id::in_line, 1, 0}, {id::in_point, 1, 0}}, L"plblap3_description_string");

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, objectProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sMKLine3* l = de::getMKLine3(input(relation, id::in_line));
        sMKPoint3* p = de::getMKPoint3(input(relation, id::in_point));
        sMKPlane3* plane = outputPlane(out, 1);
        return plane && l && p && mk.GetPlaneByLineAndPoint3(p, l, plane) > 0 ? 1 : 0;
    });
}

// The point and the line, and what lies on the line.
// A plane holds the output when the point and the line lie on it by construction.
constexpr Element kOnOutput[] = {{id::in_point, 0, id::point3}, {id::in_line, 0, 0}};

int streamIncidentObjects(sDEObject* relation, void* data)
{
    if (streamInputs(kClass, relation, data, kOnOutput) < 0)
        return -1;
    return DEProcessMessage(input(relation, id::in_line), de::id::stream_incident_objects, data);
}

// The prompt of the step before stays while a pick is refused.
int processConstructorInput(sDEObject*, void* data)
{
    auto* pci = static_cast<DEProcessConstructorInput*>(data);
    int point = -1, line = -1;
    if (std::optional<int> early = pointAndLinePicks(kClass, pci, point, line))
        return *early;
    if (pci->nInput == 1) {
        pci->prompt = promptOf(L"plblap3_plane_by_x_string");
        return 1;
    }
    pci->prompt = promptOf(L"plblap3_and_by_x_string");
    return complete(kClass, pci, {{id::in_line, {pci->input[line]}}, {id::in_point, {pci->input[point]}}});
}

constexpr Behaviour kBehaviour{.operate = operate,
                               .canHold = holdsPlanes,
                               .onOutput = kOnOutput,
                               .streamIncidentObjects = streamIncidentObjects,
                               .processConstructorInput = processConstructorInput};

} // namespace

bool registerPlaneByLineAndPoint3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
