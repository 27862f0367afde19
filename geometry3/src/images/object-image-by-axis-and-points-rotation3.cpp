// object_image_by_axis_and_points_rotation3: an object turned about an axis so that the half-plane
// through the first point goes to the one through the second. A point on the axis names no
// half-plane and is refused.
#include "images/image.h"

namespace g3 {

namespace {

using namespace construction;
using namespace image;

// Both points share one slot and are told apart by index alone: 0 is the start, 1 the end.
constexpr Class kClass = imageClass(id::object_image_by_axis_and_points_rotation3, G3_SOURCE,
                                    {{id::in_axis, 1, 0}, {id::in_points, 2, id::point3}, {id::in_object, 1, 0}});

int operate(sDEObject* relation, void* data)
{
    // The result is true once the kernel answers 1 or more. A handle that comes back null ends the
    // test before the kernel is called.
    return operateTransformation(kClass, relation, data, baseProc, nullptr, [&](const DEMathKernel& mk, sMKTransfo3* t) {
        sMKLine3* axis = de::getMKLine3(input(relation, id::in_axis));
        sMKPoint3* from = de::getMKPoint3(input(relation, id::in_points, 0));
        sMKPoint3* to = de::getMKPoint3(input(relation, id::in_points, 1));
        return axis && from && to && mk.GetRotationByAxisAndPoints3(axis, from, to, t) >= 1;
    });
}

Step describe(sDEObject* relation, void* data)
{
    return construction::describe(kClass, relation, data, L"oibaapr3_description_string",
                                  {{id::in_object, 0, 0}, {id::in_axis, 0, 0}, {id::in_points, 0, 0}, {id::in_points, 1, 0}});
}

// The values index taken, kTakes and kPrompts alike, so a role added or moved here must be moved
// in both tables and in the size of taken.
enum Role { axis, firstPoint, secondPoint, object };

constexpr RoleKeys kPrompts[] = {
    {L"oibaapr3_rotate_around_x_string", L"oibaapr3_around_x_string"},
    {L"oibaapr3_rotate_with_x_as_first_point_string", L"oibaapr3_with_x_as_first_point_string"},
    {nullptr, L"oibaapr3_with_x_as_second_point_string"},
    {L"oibaapr3_rotate_x_string", L"oibaapr3_x_string"},
};

// A point that lies on the axis, by construction or by its value, cannot define the rotation.
bool isOffAxis(const DEMathKernel& mk, sDEObject* point, sDEObject* axis, sMKLine3* line)
{
    // Each test must answer exactly 0. A negative answer, which reports a failure, therefore
    // refuses the point just as a positive one does. The kernel test also needs a point that has a
    // handle.
    sMKPoint3* p = nullptr;
    return DEProcessMessage(point, de::id::is_incident_to, axis) == 0
        && DEProcessMessage(point, de::id::get_kernel_handle, &p) >= 0 && p && mk.IsPointOnLine3(p, line) == 0;
}

// Listed in the order of Role. Both point roles use the same test, so which point is first depends
// on the picking order.
constexpr bool (*const kTakes[])(sDEObject*) = {isLineLike, isPoint, isPoint, isTransformable};

int processConstructorInput(void* data)
{
    auto* pci = static_cast<DEProcessConstructorInput*>(data);
    if (auto early = opening(kClass, pci, 4))
        return *early;
    // An entry is the index of a pick in pci->input, or -1 while its role is open.
    int taken[4] = {-1, -1, -1, -1};
    int last = axis;
    if (!takeRoles(pci, kTakes, taken, last))
        return 0;
    // The points can only be tested once the axis is known, so a point picked earlier is tested
    // when the axis arrives. With taken = {2, 0, 1, -1} the axis came third and both points are
    // checked now.
    if (taken[axis] >= 0) {
        sDEObject* axisPick = pci->input[taken[axis]];
        sMKLine3* line = de::getMKLine3(axisPick);
        const DEMathKernel* mk = kernel(kClass);
        if (!line || !mk)
            return 0;
        for (Role r : {firstPoint, secondPoint})
            if (taken[r] >= 0 && !isOffAxis(*mk, pickAt(pci, taken[r]), axisPick, line))
                return 0;
    }
    pci->prompt = rolePrompt(pci->nInput, kPrompts[last]);
    if (pci->nInput < 4)
        return 1;
    sDEObject* picked = pci->input[taken[object]];
    // The indexing relies on four picks having filled all four roles. The points are stored in
    // picking order, as operate reads them; swapping them would reverse the turn.
    return complete(kClass, pci,
                    {{id::in_object, {picked}},
                     {id::in_axis, {pci->input[taken[axis]]}},
                     {id::in_points, {pci->input[taken[firstPoint]], pci->input[taken[secondPoint]]}}},
                    DEGetClass(DEDereference(picked)));
}

constexpr image::Behaviour kBehaviour{operate, describe, processConstructorInput, id::in_axis, nullptr};

} // namespace

bool registerObjectImageByAxisAndPointsRotation3Class()
{
    return image::registerClass<kClass, kBehaviour>();
}

} // namespace g3
