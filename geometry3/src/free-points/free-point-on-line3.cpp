// free_point_on_line3: a point the user places on a line, a segment, a ray or a vector and drags
// along it. Its only state is the kernel line parameter on its support, so the point follows the
// support when the support moves. Placing changes the parameter only; drags, translations, typed
// coordinates and animation steps also schedule the relation, whose operate turns the parameter
// into its output point.
#include "constructions/construction.h"
#include "free-points/free-point.h"
#include "helpers/failure.h"
#include "helpers/geometry3-utils.h"
#include "helpers/kernel-temporaries.h"
#include "helpers/zero.h"
#include "ids/ids.h"
#include "kinds/kind-protocol.h"
#include "de/de-message-proc.h"
#include "de/de-streams.h"

#include <string>

namespace g3 {

namespace {

using free_point::kernel;
using kind::recordOf;

struct Rep {
    sMKLineParameter3* pos;
};

constexpr int classId = id::free_point_on_line3;
constexpr construction::Class kRelation = free_point::relationOnSupport(classId, G3_SOURCE, id::in_line);
// Subline types: a segment whose ends coincide, a segment, and a vector whose points coincide.
constexpr int collapsedSegment = 1;
constexpr int segment = 2;
constexpr int nullVector = 6;

// Made without a position, as a document without one makes it, the point is at the line's first
// place: the kernel's empty parameter is no place, and its text would not read back.
bool startAtFirstPlace(const DEMathKernel& mk, Rep& rep, void*)
{
    return !G3_FAILS(mk.ParseLineParameter3(rep.pos, L"(0,1)", nullptr) >= 0, "status >= 0");
}

constexpr auto kRecord = free_point::parameterRecord(
    classId,
    kind::handleFields(kind::field(&Rep::pos, kind::lineParameter3Handle, "rep->pos != 0")), startAtFirstPlace);
constexpr auto kPosition = free_point::element(&Rep::pos, id::position, &DEMathKernel::ParseLineParameter3,
                                              &DEMathKernel::SerializeLineParameter3);

sDEObject* supportOf(sDEObject* relation)
{
    return DELookupAttributeElement(relation, id::in_line, 0, 1, 0);
}

// The support's record when it is defined and the point can move on it.
bool movableOn(sDEObject* relation, DESubline3Info& info)
{
    info = DESubline3Info{};
    return de::getSubline3Info(supportOf(relation), &info) && info.type != collapsedSegment
        && info.type != nullVector;
}

// Projects pos onto the support's subset; the kernel's answer (1 projected, 0 not), or -1.
int projectOnSubset(const DEMathKernel& mk, const DESubline3Info& info, sMKLineParameter3* pos)
{
    if (!info.subset)
        return 1;
    int status = mk.ProjectParameterOnLineSubset3(pos, info.subset, info.line);
    return G3_FAILS(status >= 0, "status >= 0") ? -1 : status;
}

// The opening of a placing: the support's record, the rep and the kernel, with the answer 1 when
// the point can be placed, 0 when it cannot move, -1 after a report without the rep or the kernel.
struct Placing {
    int answer;
    DESubline3Info info;
    Rep* rep;
    const DEMathKernel* mk;
};

Placing openPlacing(sDEObject* relation)
{
    Placing p{0, {}, nullptr, nullptr};
    if (!movableOn(relation, p.info))
        return p;
    p.rep = recordOf(kRecord, relation);
    p.mk = kernel();
    p.answer = G3_FAILS(p.rep != nullptr, "rep != 0") || !p.mk ? -1 : 1;
    return p;
}

// 1 placed, 0 not placed, -1 failed. A refused pick leaves pos as it was, so that what is written
// and recomputed next is the last accepted place, not one behind the eye or far away.
int setPositionFromPickVector(sDEObject* relation, const DEPickVector* pv)
{
    if (!free_point::carriesRay(pv))
        return 0;
    auto [placing, info, rep, mk] = openPlacing(relation);
    if (placing != 1)
        return placing;
    TemporaryLineParameter3 picked(mk);
    if (G3_FAILS(picked.get() != nullptr, "rep->pos != 0"))
        return -1;
    sMKPickingRay ray = de::pickingRay(pv);
    int status = mk->PickPointOnLine3(info.line, &ray, picked.get());
    if (G3_FAILS(status >= 0, "status >= 0"))
        return -1;
    if (status == 0 || !free_point::isRayParameterInRange(ray))
        return 0;
    int projected = projectOnSubset(*mk, info, picked.get());
    if (projected < 0)
        return -1;
    if (G3_FAILS(mk->CopyLineParameter3(picked.get(), rep->pos) >= 0, "status >= 0"))
        return -1;
    return projected;
}

// The orthogonal projection of the homogeneous point xyzw on the support: 1 placed, 0 not, -1
// failed.
int setPositionFromCoordinates(sDEObject* relation, const double* xyzw)
{
    if (!xyzw || !free_point::areFinite(xyzw, 4))
        return 0;
    auto [placing, info, rep, mk] = openPlacing(relation);
    if (placing != 1)
        return placing;
    TemporaryPoint3 p(mk);
    TemporaryPlane3 perpendicular(mk);
    TemporaryPoint3 foot(mk);
    if (G3_FAILS(p.get() && perpendicular.get() && foot.get(), "p1 != 0 && proj != 0 && p2 != 0"))
        return -1;
    if (G3_FAILS(mk->SetPointDoubleCoordinates3(xyzw, p.get()) >= 0, "status >= 0")
        || G3_FAILS(mk->GetPlanePerpendicularToLineByPoint3(info.line, p.get(), perpendicular.get()) >= 0, "status >= 0")
        || G3_FAILS(mk->GetPointByLineAndPlane3(perpendicular.get(), info.line, foot.get()) >= 0, "status >= 0"))
        return -1;
    int status = mk->GetParameterFromLinePoint3(foot.get(), info.line, rep->pos);
    if (G3_FAILS(status >= 0, "status >= 0"))
        return -1;
    if (status == 0)
        return 0;
    return projectOnSubset(*mk, info, rep->pos);
}

// The point from whatever line the support's record holds: its defined bit is not asked, so a
// point on a collapsed segment or a null vector still sits on its one place.
bool computePoint(const DEMathKernel& mk, sDEObject* support, const Rep& rep, sMKPoint3* point)
{
    DESubline3Info info{};
    if (!support || DEProcessMessage(support, id::get_subline3_info, &info) != 1)
        return false;
    if (info.type == collapsedSegment)
        return info.nVertices > 0 && mk.CopyPoint3(info.vertices[0], point) >= 0;
    if (info.type == nullVector) {
        DEVector3Info vector{};
        return DEProcessMessage(support, id::get_vector3_info, &vector) >= 0 && vector.pt
            && mk.CopyPoint3(vector.pt, point) >= 0;
    }
    return mk.GetPointFromLineParameter3(rep.pos, info.line, point) >= 1;
}

// Moves the point to the support point nearest to the line through the moved point T along a
// direction across the delta: the support's own direction is then followed by the delta's part
// along it.
int translate(sDEObject* relation, void* data)
{
    auto* delta = static_cast<const double*>(data);
    if (G3_FAILS(delta != nullptr, "delta != 0"))
        return -1;
    if (!free_point::areFinite(delta, 3))
        return 0;
    DESubline3Info info;
    if (!de::getMKLine3(supportOf(relation)) || !movableOn(relation, info))
        return 0;
    Rep* rep = recordOf(kRecord, relation);
    const DEMathKernel* mk = kernel();
    if (G3_FAILS(rep != nullptr, "rep != 0") || !mk)
        return -1;
    double h[4];
    {
        TemporaryPoint3 k(mk);
        if (!k.get() || mk->GetPointFromLineParameter3(rep->pos, info.line, k.get()) < 0
            || mk->GetPointDoubleCoordinates3(k.get(), h) < 0)
            return 1;
    }
    if (isZero(h[3]))
        return 1;
    const double target[3] = {h[0] / h[3] + delta[0], h[1] / h[3] + delta[1], h[2] / h[3] + delta[2]};
    double frame[3][3];
    de::reflectionFrame(delta, frame);
    sMKPickingRay ray = de::pickingRay(target, frame[1]);
    int status = mk->PickPointOnLine3(info.line, &ray, rep->pos);
    if (G3_FAILS(status >= 0, "status >= 0"))
        return -1;
    if (status == 0)
        return 0;
    if (projectOnSubset(*mk, info, rep->pos) < 0)
        return -1;
    DEScheduleOperate(relation);
    return 1;
}

// One step of the point running along its segment at the record's speed, turning back at an end.
int animationStep(sDEObject* relation, void* data)
{
    return free_point::animationStep(relation, data, [relation](double distance, bool& turned) {
        sDEObject* support = supportOf(relation);
        if (G3_FAILS(support != nullptr, "line!=0"))
            return -1;
        DESubline3Info info{};
        if (G3_FAILS(DEProcessMessage(support, id::get_subline3_info, &info) == 1 && info.line, "si.line!=0"))
            return -1;
        if (info.type != segment)
            return -1;
        auto [current, rep, mk] = free_point::runStart(relation, kRecord, {"point!=0", "p!=0", "rep!=0"});
        if (!rep)
            return -1;
        TemporaryPoint3 next(mk);
        TemporaryReal length(mk);
        TemporaryLineParameter3 q(mk);
        if (!next.get() || !length.get() || !q.get())
            return -1;
        mk->SetRealDoubleValue(distance, length.get());
        if (mk->GetPointOnLineFromPointAndArcLength3(info.line, current, length.get(), next.get()) != 1
            || mk->GetParameterFromLinePoint3(next.get(), info.line, q.get()) < 0)
            return -1;
        if (info.subset) {
            int inside = mk->IsParameterInLineSubset3(q.get(), info.line, info.subset);
            if (inside < 0)
                return -1;
            if (inside == 0) {
                if (mk->ProjectParameterOnLineSubset3(q.get(), info.subset, info.line) < 0)
                    return -1;
                turned = true;
            }
        }
        return mk->CopyLineParameter3(q.get(), rep->pos) < 0 ? -1 : 1;
    });
}

// Puts the point at the fraction t of its segment's length from the first end; schedules nothing.
int moveLocusDriver(sDEObject* relation, void* data)
{
    auto* t = static_cast<const sMKReal*>(data);
    if (G3_FAILS(t != nullptr, "t != 0"))
        return -1;
    const DEMathKernel* mk = kernel();
    Rep* rep = recordOf(kRecord, relation);
    if (!mk || G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    DESubline3Info info{};
    if (!de::getSubline3Info(supportOf(relation), &info) || info.type != segment || info.nVertices < 1)
        return 0;
    TemporaryReal length(mk);
    TemporaryPoint3 n(mk);
    if (!length.get() || !n.get())
        return -1;
    double whole = 0;
    double fraction = 0;
    mk->GetLengthOfSubline3(info.line, info.subset, length.get());
    mk->GetRealDoubleValue(length.get(), &whole);
    mk->GetRealDoubleValue(t, &fraction);
    mk->SetRealDoubleValue(whole * fraction, length.get());
    mk->GetPointOnLineFromPointAndArcLength3(info.line, info.vertices[0], length.get(), n.get());
    mk->GetParameterFromLinePoint3(n.get(), info.line, rep->pos);
    return 1;
}

int canBeLocusDriver(sDEObject* relation)
{
    DESubline3Info info{};
    sDEObject* support = supportOf(relation);
    return support && DEProcessMessage(support, id::get_subline3_info, &info) == 1 && info.type == segment ? 1 : 0;
}

constexpr free_point::OnSupport kPoint{
    classId, id::in_line, L"fpol3_point_on_x_string", supportOf, free_point::carriesDereferenced<de::getMKLine3>,
    free_point::carries<de::getMKLine3>, true, setPositionFromPickVector, setPositionFromCoordinates, false};

int dispatch(sDEObject* relation, int messageId, void* data)
{
    switch (messageId) {
    case de::id::translate:
        return translate(relation, data);
    case de::id::animation_step:
        return animationStep(relation, data);
    case de::id::query_free_translate:
        return free_point::queryFreeTranslate(relation, data, supportOf(relation), de::getLineTranslationConstraint);
    case id::move_locus_driver:
        return moveLocusDriver(relation, data);
    case id::query_can_be_locus_driver:
        return canBeLocusDriver(relation);
    case id::query_set_affine_double_coordinates_target:
        return 0;
    case id::set_affine_double_coordinates:
        return free_point::setAffineDoubleCoordinates(relation, data, setPositionFromCoordinates);
    default:
        return free_point::dispatchOnSupport(kPoint, kRecord, relation, messageId, data, computePoint, kPosition);
    }
}

} // namespace

bool registerFreePointOnLine3Class()
{
    return free_point::registerOnSupport<dispatch>(kRelation, sizeof(Rep));
}

} // namespace g3
