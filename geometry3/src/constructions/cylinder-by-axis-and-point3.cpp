// cylinder_by_axis_and_point3: the cylinder around an axis through a point. Around a segment, a
// ray or a bound vector it is bounded by the axis's own subset; around a whole line it is not.
// The tool refuses rays, which only a document can give.
#include "constructions/spheres.h"
#include "helpers/geometry3-utils.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

constexpr Class kClass = classRecord(id::cylinder_by_axis_and_point3, G3_SOURCE, {id::out_quadric, id::quadric3},
                                     {{id::in_point, 1, 0}, {id::in_line, 1, 0}}, L"cybaap3_description_string");

constexpr Element kPoint{id::in_point, 0, id::point3};
// No class is named, because isAxis admits segments, whole lines and bound vectors alike.
constexpr Element kAxis{id::in_line, 0, 0};

// Chooses the kernel routine by the subline type; the whole line is the one case that passes no
// subset. The kernel's status comes back unchanged, and an unlisted type gives 0, which operate
// treats as no surface made.
int surfaceAround(const DEMathKernel& mk, const DESubline3Info& axis, const sMKPoint3* point, sMKQuadric3* out)
{
    switch (axis.type) {
    case DE_SUBLINE_SEGMENT:
    case DE_SUBLINE_VECTOR:
        return mk.GetCylinderBySegmentAndPoint3(axis.line, axis.subset, point, out);
    case DE_SUBLINE_RAY:
        return mk.GetCylinderByRayAndPoint3(axis.line, axis.subset, point, out);
    case DE_SUBLINE_LINE:
        return mk.GetCylinderByAxisAndPoint3(axis.line, point, out);
    default:
        return 0;
    }
}

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, objectProc, [&](const DEMathKernel& mk, sDEObject* out) {
        DESubline3Info axis{};
        const sMKPoint3* point = de::getMKPoint3(input(relation, kPoint.attribute));
        DEQuadric3Info info{};
        // readQuadric has to run before the kernel steps, since they write through the plane,
        // axis, subset and quadric handles it leaves in info. A return of 0 from here on, up to
        // the final message, means the output is not told its new type.
        if (!de::getSubline3Info(input(relation, kAxis.attribute), &axis) || !point || !readQuadric(out, 0, info)
            || mk.GetPlanePerpendicularToLineByPoint3(axis.line, point, info.plane) <= 0)
            return 0;
        if (mk.CopyLine3(axis.line, info.axis) < 0)
            return 0;
        // Boundedness follows the presence of a subset, while surfaceAround goes by axis.type, so
        // the two must agree: a segment comes with its subset and gives the bounded type, a whole
        // line comes with a null one and gives the unbounded type.
        if (axis.subset) {
            info.type = DE_QUADRIC_BOUNDED_CYLINDER;
            if (mk.CopyLineSubset3(axis.subset, info.subset) < 0)
                return 0;
        } else {
            info.type = DE_QUADRIC_CYLINDER;
            // Here any nonzero status counts as failure, unlike the copies above, which fail only
            // below zero.
            if (mk.SetToFullLineSubset3(info.subset) != 0)
                return 0;
        }
        const int made = surfaceAround(mk, axis, point, info.quadric);
        // The message stands left of the &&, so the record is sent even when no surface was made;
        // the answer is 1 only if both the message and the surface succeeded.
        return DEProcessMessage(out, id::set_quadric3_info, &info) > 0 && made > 0 ? 1 : 0;
    });
}

constexpr Element kSame[] = {kAxis, kPoint};

// A segment, a whole line or a bound vector; a ray would leave the cylinder open on one side.
bool isAxis(sDEObject* pick)
{
    // Going by the reported type rather than the class lets a bound vector pass next to lines and
    // segments.
    DESubline3Info info{};
    return de::getMKLine3(pick) && DEProcessMessage(pick, id::get_subline3_info, &info) >= 0
        && (info.type == DE_SUBLINE_SEGMENT || info.type == DE_SUBLINE_LINE || info.type == DE_SUBLINE_VECTOR);
}

// The point off the axis.
int offTheAxis(const Class& c, const DEProcessConstructorInput* pci, const int* taken)
{
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (CONSTRUCTION_FAILS(c, mk != nullptr, "mk!=0"))
        return -1;
    // A single pick has nothing to be compared with yet, so it stands.
    if (pci->nInput < 2)
        return 1;
    sMKPoint3* p = nullptr;
    // The entries of taken follow the order of kRoles, not of picking: taken[0] is the point and
    // taken[1] the axis. With the axis picked first, taken is {1, 0}.
    int r = DEProcessMessage(pickAt(pci, taken[0]), de::id::get_kernel_handle, &p);
    if (CONSTRUCTION_FAILS(c, r >= 0, "r >= 0"))
        return -1;
    r = mk->IsPointOnLine3(p, de::getMKLine3(pickAt(pci, taken[1])));
    if (CONSTRUCTION_FAILS(c, r >= 0, "r >= 0"))
        return -1;
    // A point on the axis would give a cylinder of radius zero, so the kernel's 1 is turned into a
    // refusal.
    return r == 1 ? 0 : 1;
}

// One point and one axis, in either order.
constexpr Role kRoles[] = {{id::in_point, isPoint, L"cybaap3_cylinder_by_x_string", L"cybaap3_by_x_string"},
                           {id::in_line, isAxis, L"cybaap3_cylinder_around_x_string", L"cybaap3_around_x_string"}};
constexpr Picks kPicks{kRoles, {}, Distinct::no, offTheAxis};

// The axis is left out although it is an input: it runs inside the cylinder, not on its surface.
constexpr Element kOnOutput[] = {kPoint};

int textField(sDEObject* relation, void* data)
{
    return kind::answer(describe(kClass, relation, data, kClass.descriptionKey, {kAxis, {id::in_point, 0, 0}}), objectProc,
                        relation, de::id::get_text_field, data);
}

constexpr Behaviour kBehaviour{.operate = operate,
                               .isIncidentTo = sameConstructionAs<kClass, kSame>,
                               .onOutput = kOnOutput,
                               .processConstructorInput = bound<rolePicks, kClass, kPicks>,
                               .textField = textField};

} // namespace

bool registerCylinderByAxisAndPoint3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
