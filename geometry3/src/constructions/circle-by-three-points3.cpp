// circle_by_three_points3: the circle through three points, built in a plane of the owner that
// holds it when there is one. While the tool waits for the third point it shows what the picks
// so far give: the segment between the first two, and once the moving second point has been a
// unit away from the first, the circle through the first, the moving point and the place where
// that happened (the anchor, kept in the prototype's rep until the tool goes back to one pick).
#include "constructions/circles.h"
#include "helpers/geometry3-utils.h"
#include "helpers/kernel-temporaries.h"
#include "ids/ids.h"

#include <cmath>

namespace g3 {

namespace {

using namespace construction;

constexpr Class kClass = classRecord(id::circle_by_three_points3, G3_SOURCE, {id::out_conic, id::conic3},
                                     {{id::in_points, 3, id::point3}}, L"cbtp3_description_string");

constexpr Element kPoints[] = {
    {id::in_points, 0, id::point3}, {id::in_points, 1, id::point3}, {id::in_points, 2, id::point3}};

// A homogeneous point; unset while w is 0.
struct Anchor {
    double x, y, z, w;
};
static_assert(sizeof(Anchor) == 32);

// Below this base-2 exponent of w the anchor keeps its homogeneous coordinates undivided.
constexpr int kSmallestDividedExponent = -19;

bool inputKernelPoints(sDEObject* relation, sMKPoint3* (&p)[3])
{
    for (int i = 0; i < 3; ++i)
        if (!(p[i] = de::getMKPoint3(input(relation, id::in_points, i, id::point3))))
            return false;
    return true;
}

// In the first plane of the owner that holds the circle, so that the circle stays in it exactly.
int circleInSupportPlane(const DEMathKernel& mk, sDEObject* out, sMKPoint3* const (&p)[3], DEConic3Info& info)
{
    sDEObject* support = de::getSupportPlane(out);
    sMKPlane3* plane = nullptr;
    if (!support || DEProcessMessage(support, de::id::get_kernel_handle, &plane) < 1 || !plane
        || mk.CopyPlane3(plane, info.plane) != 0)
        return -1;
    return mk.GetCircleByThreePointsSP3(p[0], p[1], p[2], info.plane, info.conic) > 0 && !isStraight(mk, info.conic)
            && writeCircle(out, info) >= 1
        ? 1
        : 0;
}

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, objectProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sMKPoint3* p[3] = {};
        DEConic3Info info{};
        if (!inputKernelPoints(relation, p) || !readConic(out, info))
            return 0;
        if (int inPlane = circleInSupportPlane(mk, out, p, info); inPlane >= 0)
            return inPlane;
        const int made = mk.GetCircleByThreePoints3(p[0], p[1], p[2], info.conic);
        const int plane = mk.GetPlaneOfConic3(info.conic, info.plane);
        return made > 0 && !isStraight(mk, info.conic) && plane >= 1 && writeCircle(out, info) >= 1 ? 1 : 0;
    });
}

// A plane, a circle or a sphere holds the circle when its three points lie on it by construction.
int holdsCircles(sDEObject* x)
{
    if (DEIsA(x, id::conic3) > 0) {
        DEConic3Info info{};
        if (DEProcessMessage(x, id::get_conic3_info, &info) < 0)
            return -1;
        if (info.type != DE_CONIC_CIRCLE)
            return 0;
    } else if (DEIsA(x, id::quadric3) > 0) {
        DEQuadric3Info info{};
        if (DEProcessMessage(x, id::get_quadric3_info, &info) < 0)
            return -1;
        if (info.type != DE_QUADRIC_SPHERE)
            return 0;
    } else if (DEIsA(x, id::plane3) <= 0) {
        return 0;
    }
    return 1;
}

// The circle through the two picks and the anchor, or null.
sDEObject* circlePreview(const DEMathKernel& mk, sMKPoint3* first, sMKPoint3* second, const Anchor& anchor)
{
    sDEObject* conic = DECreateObject(id::conic3, nullptr, nullptr);
    if (!conic)
        return nullptr;
    DEConic3Info info{};
    TemporaryPoint3 third(&mk);
    const double xyzw[4] = {anchor.x, anchor.y, anchor.z, anchor.w};
    if (DEProcessMessage(conic, id::get_conic3_info, &info) == 1 && third && mk.SetPointDoubleCoordinates3(xyzw, third.get()) >= 0
        && mk.GetCircleByThreePoints3(first, second, third.get(), info.conic) > 0
        && mk.GetPlaneOfConic3(info.conic, info.plane) > 0 && writeCircle(conic, info) > 0)
        return conic;
    DEDestroyObject(conic);
    return nullptr;
}

// The segment between the two picks, or null; the first time they are a unit apart the second
// becomes the anchor.
sDEObject* segmentPreview(const DEMathKernel& mk, sDEObject* const (&picks)[2], sMKPoint3* first, sMKPoint3* second,
                          Anchor& anchor)
{
    TemporaryVector3 v(&mk);
    double xyz[3] = {};
    if (!v || mk.GetVectorByTwoPoints3(first, second, v.get()) <= 0 || mk.GetVectorDoubleCoordinates3(v.get(), xyz) < 0)
        return nullptr;
    if (std::sqrt(xyz[0] * xyz[0] + xyz[1] * xyz[1] + xyz[2] * xyz[2]) >= 1.0) {
        double xyzw[4] = {};
        mk.GetPointDoubleCoordinates3(second, xyzw);
        int exponent = 0;
        std::frexp(xyzw[3], &exponent);
        if (xyzw[3] != 0 && exponent >= kSmallestDividedExponent) {
            for (int i = 0; i < 3; ++i)
                xyzw[i] /= xyzw[3];
            xyzw[3] = 1.0;
        }
        anchor = {xyzw[0], xyzw[1], xyzw[2], xyzw[3]};
    }
    kind::Made made = kind::makeRelation(nullptr, id::segment_by_two_points3, {{id::in_points, {picks[0], picks[1]}}},
                                         id::subline3, id::out_subline);
    if (!made.relation)
        return nullptr;
    DEProcessMessage(made.relation, de::id::operate, nullptr);
    DEDestroyObject(made.relation);
    return made.output;
}

// What two picks give, handed to the step's hints in the owner, defined. A missing kernel or an
// unusable pick only leaves the preview out.
void preview(const DEProcessConstructorInput* pci, Anchor& anchor)
{
    sDEObject* const picks[2] = {pci->input[0], pci->input[1]};
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (!mk || !picks[0] || !picks[1] || picks[0] == picks[1] || !isPoint(picks[0]) || !isPoint(picks[1]))
        return;
    sMKPoint3* first = de::getMKPoint3(picks[0]);
    sMKPoint3* second = de::getMKPoint3(picks[1]);
    if (!first || !second)
        return;
    sDEObject* shown = anchor.w != 0 ? circlePreview(*mk, first, second, anchor)
                                     : segmentPreview(*mk, picks, first, second, anchor);
    if (!shown)
        return;
    DESetOwner(shown, pci->owner);
    DESetObjectStateBits(shown, DE_STATE_DEFINED, DE_STATE_DEFINED);
    handTo(pci->hints, shown);
}

int processConstructorInput(sDEObject* prototype, void* data)
{
    auto* anchor = static_cast<Anchor*>(DEGetRep(prototype, kClass.id));
    if (CONSTRUCTION_FAILS(kClass, anchor != nullptr, "rep != 0"))
        return -1;
    auto* pci = static_cast<DEProcessConstructorInput*>(data);
    const int step = distinctPointsStep(kClass, pci, 3,
                                        {L"cbtp3_circle_by_x_string", L"cbtp3_by_x_string", L"cbtp3_and_x_string"});
    if (step != 1)
        return step < 2 ? step : complete(kClass, pci, {{id::in_points, {pci->input[0], pci->input[1], pci->input[2]}}});
    if (pci->nInput == 1)
        *anchor = Anchor{};
    else if (pci->nInput == 2)
        preview(pci, *anchor);
    return 1;
}

constexpr Behaviour kBehaviour{.operate = operate,
                               .canHold = holdsCircles,
                               .minimumCommon = 3,
                               .onOutput = kPoints,
                               .roots = kPoints,
                               .processConstructorInput = processConstructorInput};

} // namespace

bool registerCircleByThreePoints3Class() { return construction::registerClass<kClass, kBehaviour>(sizeof(Anchor)); }

} // namespace g3
