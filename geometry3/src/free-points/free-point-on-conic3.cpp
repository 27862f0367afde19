// free_point_on_conic3: a point the user places on a conic or a circle arc and drags along it. It
// keeps its conic parameter and, on a circle arc, a parameter relative to the arc's three points,
// so that it keeps its place on the arc when those points move. It animates on circles and
// circle arcs only, and a selection moving it stays in the conic's plane.
#include "de/de-message-proc.h"
#include "de/de-streams.h"
#include "constructions/construction.h"
#include "free-points/free-point.h"
#include "helpers/failure.h"
#include "helpers/geometry3-utils.h"
#include "helpers/kernel-temporaries.h"
#include "ids/ids.h"
#include "kinds/kind-protocol.h"

#include <string>

namespace g3 {

namespace {

using free_point::kernel;
using kind::recordOf;

struct Rep {
    sMKConicParameter3* pos;
    sMKCircleArcParameter3* arcpos;
};

constexpr int classId = id::free_point_on_conic3;
constexpr construction::Class kRelation = free_point::relationOnSupport(classId, G3_SOURCE, id::in_conic);

constexpr auto kRecord = free_point::parameterRecord(
    classId,
    kind::handleFields(kind::field(&Rep::pos, kind::conicParameter3Handle, "rep->pos != 0"),
                       kind::field(&Rep::arcpos, kind::circleArcParameter3Handle, "rep->arcpos != 0")));
constexpr auto kPosition = free_point::element(&Rep::pos, id::position, &DEMathKernel::ParseConicParameter3,
                                              &DEMathKernel::SerializeConicParameter3);
constexpr auto kArcPosition = free_point::element(&Rep::arcpos, id::arc_position, &DEMathKernel::ParseCircleArcParameter3,
                                                 &DEMathKernel::SerializeCircleArcParameter3);

sDEObject* supportOf(sDEObject* relation)
{
    return DELookupAttributeElement(relation, id::in_conic, 0, 1, 0);
}

bool isConicLike(sDEObject* support)
{
    return support && (DEIsA(support, id::conic3) > 0 || DEIsA(support, id::subconic3) > 0);
}

// The record of a conic or subconic support, asked whatever its defined bit.
bool readRecord(sDEObject* support, DESubconic3Info& info)
{
    info = DESubconic3Info{};
    return isConicLike(support) && DEProcessMessage(support, id::get_subconic3_info, &info) == 1 && info.conic;
}

bool isCircleArc(const DESubconic3Info& info)
{
    return info.subset && info.arcType == 1 && info.nVertices >= 3;
}

// Sets arcpos from pos on a circle arc: 1, or -1 when the kernel refuses.
int setArcParameter(const DEMathKernel& mk, const DESubconic3Info& info, Rep& rep)
{
    TemporaryPoint3 n(&mk);
    if (G3_FAILS(n.get() != nullptr, "m != 0"))
        return -1;
    if (G3_FAILS(mk.GetPointFromConicParameter3(rep.pos, info.conic, n.get()) > 0
                     && mk.GetParameterFromCircleArcPoint3(info.conic, info.subset, n.get(), rep.arcpos) > 0,
                 "status>0"))
        return -1;
    return 1;
}

// Moves pos onto the support's part of its conic and, on a circle arc, sets arcpos from it: 1
// placed, 0 not, -1 failed. Any other part answers otherPart.
int fitToSubset(const DEMathKernel& mk, const DESubconic3Info& info, Rep& rep, int otherPart)
{
    if (!info.subset)
        return 1;
    const int projected = mk.ProjectParameterOnConicSubset3(rep.pos, info.subset, info.conic);
    if (G3_FAILS(projected >= 0, "status >= 0"))
        return -1;
    if (projected == 0)
        return 0;
    return isCircleArc(info) ? setArcParameter(mk, info, rep) : otherPart;
}

// The support's record when it is a conic or subconic: picks and coordinates place on nothing
// else. As the point is computed on an undefined support, so it is placed on one.
bool placeableOn(sDEObject* relation, DESubconic3Info& info)
{
    return readRecord(supportOf(relation), info);
}

int placeAtRay(const DEMathKernel& mk, sDEObject* relation, const DEPickVector* pv)
{
    DESubconic3Info info;
    if (!placeableOn(relation, info))
        return 0;
    return free_point::placeAtPick(
        mk, relation, kRecord, pv, false,
        [&](sMKPickingRay& ray, Rep& trial) { return mk.PickPointOnConic3(info.conic, &ray, trial.pos); },
        [&](Rep& trial) { return fitToSubset(mk, info, trial, 0); });
}

int setPositionFromCoordinates(sDEObject* relation, const double* xyzw)
{
    return free_point::placeAtCoordinates<DESubconic3Info>(
        relation, xyzw, kRecord, [relation](DESubconic3Info& info) { return placeableOn(relation, info); },
        [](const DEMathKernel& mk, const sMKPoint3* p, const DESubconic3Info& info, Rep& rep) {
            return mk.GetParameterFromConicPoint3(p, info.conic, rep.pos);
        },
        [](const DEMathKernel& mk, const DESubconic3Info& info, Rep& rep) { return fitToSubset(mk, info, rep, 1); });
}

// The point from whatever conic the support's record holds; its defined bit is not asked.
bool computePoint(const DEMathKernel& mk, sDEObject* support, const Rep& rep, sMKPoint3* point)
{
    DESubconic3Info info;
    if (!readRecord(support, info))
        return false;
    if (isCircleArc(info))
        return mk.GetPointFromCircleArcParameter3(rep.arcpos, info.conic, info.subset, info.vertices[0],
                                                  info.vertices[1], info.vertices[2], point)
            >= 1;
    return mk.GetPointFromConicParameter3(rep.pos, info.conic, point) >= 1;
}

// A point on a circle arc is written by its place on the arc, any other by its conic parameter.
int serializeElements(sDEObject* relation, void* data)
{
    DESubconic3Info info;
    Rep* rep = recordOf(kRecord, relation);
    if (readRecord(supportOf(relation), info) && isCircleArc(info))
        return free_point::serializeParameters(relation, data, rep, free_point::baseProc, kArcPosition);
    return free_point::serializeParameters(relation, data, rep, free_point::baseProc, kPosition);
}

// One step along a circle, or back and forth along a circle arc.
int animationStep(sDEObject* relation, void* data)
{
    return free_point::animationStep(relation, data, [relation](double distance, bool& turned) {
        sDEObject* support = supportOf(relation);
        if (G3_FAILS(support != nullptr, "conic != 0"))
            return -1;
        DESubconic3Info info{};
        if (G3_FAILS(readRecord(support, info), "sci.conic != 0"))
            return -1;
        const bool circle = !info.subset && (info.type == DE_CONIC_CIRCULAR || info.type == DE_CONIC_CIRCLE);
        if (!circle && !isCircleArc(info))
            return -1;
        const auto start = free_point::runStart(relation, kRecord, {"point != 0", "p != 0", "rep!=0"});
        if (!start.rep)
            return -1;
        const DEMathKernel* mk = start.mk;
        TemporaryPoint3 next(mk);
        TemporaryReal length(mk);
        if (!next.get() || !length.get())
            return -1;
        mk->SetRealDoubleValue(distance, length.get());
        if (mk->GetPointOnConicFromPointAndArcLength3(info.conic, start.current, length.get(), next.get()) != 1)
            return -1;
        // The new place is worked out on a copy, so that a failed step leaves the point as it was.
        return free_point::placeKept(*mk, *start.rep, kRecord.handles, [&](Rep& trial) {
            if (mk->GetParameterFromConicPoint3(next.get(), info.conic, trial.pos) < 0)
                return -1;
            if (!info.subset)
                return 1;
            const int inside = mk->IsParameterInConicSubset3(trial.pos, info.conic, info.subset);
            if (inside < 0)
                return -1;
            if (inside == 0) {
                if (mk->ProjectParameterOnConicSubset3(trial.pos, info.subset, info.conic) < 0)
                    return -1;
                turned = true;
            }
            return mk->GetPointFromConicParameter3(trial.pos, info.conic, next.get()) == 1
                    && mk->GetParameterFromCircleArcPoint3(info.conic, info.subset, next.get(), trial.arcpos) == 1
                ? 1
                : -1;
        });
    });
}

constexpr free_point::OnSupport kPoint{
    classId, id::in_conic, L"fpoc3_point_on_x_string", supportOf, free_point::carries<de::getMKConic3>, nullptr, true,
    free_point::placeByRay<placeAtRay>, setPositionFromCoordinates, false};

int dispatch(sDEObject* relation, int messageId, void* data)
{
    switch (messageId) {
    case de::id::serialize_elements:
        return serializeElements(relation, data);
    case de::id::animation_step:
        return animationStep(relation, data);
    case de::id::query_free_translate: {
        auto* q = static_cast<DEQueryFreeTranslate*>(data);
        if (!q || !kernel())
            return 0;
        sDEObject* conic = DELookupAttributeElement(relation, id::in_conic, 0, 1, id::conic3);
        sDEObject* point = DELookupAttributeElement(relation, id::out_point, 0, 0, id::point3);
        return de::getConicTranslationConstraint(conic, point, q) ? 1 : 0;
    }
    default:
        return free_point::dispatchOnSupport(kPoint, kRecord, relation, messageId, data, computePoint,
                                             kPosition, kArcPosition);
    }
}

} // namespace

bool registerFreePointOnConic3Class()
{
    return free_point::registerOnSupport<dispatch>(kRelation, sizeof(Rep));
}

} // namespace g3
