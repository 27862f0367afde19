// plane3: an infinite plane of space, one kernel Plane3. It answers its info record as a whole
// plane (type 6, no subset), draws the part of itself inside the view, shows its equation, and
// turns picks on it into the points and lines where it meets other objects, or a free point on it.
#include "de/de-geometry-records.h"
#include "helpers/geometry3-utils.h"
#include "helpers/zero.h"
#include "ids/ids.h"
#include "kinds/behaviour.h"
#include "kinds/coordinate-fields.h"
#include "kinds/implicit-objects.h"
#include "kinds/kinds.h"
#include "kinds/recording.h"

#include <cmath>
#include <cwchar>
#include <optional>

namespace g3 {

namespace {

using Rep = kind::HandleRep<sMKPlane3>;

DEMessageProc baseProc = nullptr;
constexpr int classId = id::plane3;

constexpr kind::HandleKind<sMKPlane3> kKind{
    {classId, kind::surfaceCreationWord, L"eqn", id::label_of_plane3, 3}, kind::plane3Value, "rep != 0", "xrep != 0", 1};

Rep* repOf(sDEObject* object)
{
    return static_cast<Rep*>(DEGetRep(object, classId));
}

int getTextField(sDEObject* object, void* data)
{
    auto [gtf, rep, mk, answer] = kind::openTextField<repOf>(object, data, L"eqn", baseProc, G3_SOURCE);
    if (!gtf)
        return answer;
    if (!kind::isDefined(object)) {
        kind::writeUndefined(object, L"undef_plane_eqn_string", gtf->out);
        return 1;
    }
    double p[4] = {};
    mk->GetPlaneDoubleCoordinates3(rep->handle, p);
    return kind::writePlaneEquation(object, *gtf, p, true);
}

int draw(sDEObject* object, DEGraphicDevice& dev, const DEMathKernel& mk)
{
    Rep* rep = repOf(object);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    return kind::drawClipped(mk, dev, kind::planeSubset3Handle, &DEMathKernel::ClipPlaneSubset3,
                             &DEMathKernel::DiscretizeGraphicPlane3, nullptr, rep->handle, dev.surfaceClip,
                             G3_SOURCE);
}

// The crossing line of two planes, and for kind 19 a free point on it, kept as a chain of two
// implicit steps: the line and its relation move to the pick's later slots while the point is
// made, and go when the point cannot be.
int lineOfTwoPlanes(DECreateImplicitObjects* cio, DEPickInfo* pick, bool withPoint)
{
    kind::Made line = kind::makeRelation(cio->owner, id::line_by_two_planes3,
                                         {{id::in_planes, {pick->objects[0], pick->objects[1]}}}, id::line3, id::out_line);
    if (!line.relation)
        return -1;
    int defined = de::operateAndCheckImplicit(line.output, line.relation, pick);
    if (!withPoint || defined != 1)
        return defined;
    return kind::pointOnImplicitCurve(cio, pick, id::free_point_on_line3, id::in_line, {nullptr, nullptr});
}

// A line or a conic crossing the plane: the points where they meet.
int crossing(sDEObject* object, DECreateImplicitObjects* cio, DEPickInfo* pick)
{
    sDEObject* other = pick->objects[0] != object ? pick->objects[0] : pick->objects[1];
    if (other == object)
        return -1;
    if (de::getMKLine3(other)) {
        kind::Made made = kind::makeRelation(cio->owner, id::point_by_line_and_plane3,
                                             {{id::in_plane, {object}}, {id::in_line, {other}}}, id::point3, id::out_point);
        return made.relation ? de::operateAndCheckImplicit(made.output, made.relation, pick) : -1;
    }
    if (DEIsA(other, id::conic3) > 0 || DEIsA(other, id::subconic3) > 0) {
        return kind::pointPair(cio, id::points_by_plane_and_conic3, {{id::in_plane, {object}}, {id::in_conic, {other}}});
    }
    return baseProc(object, de::id::create_implicit_objects, cio);
}

// A point on the plane.
constexpr kind::OneInputPick kPicks[] = {{25, id::free_point_on_plane3, id::in_plane, id::point3, id::out_point, true}};

std::optional<int> otherPicks(sDEObject* object, DECreateImplicitObjects* cio, DEPickInfo* pick)
{
    switch (pick->kind) {
    case 6: {
        // Three planes: the point they share.
        if (!de::getMKPlane3(pick->objects[0]) || !de::getMKPlane3(pick->objects[1]) || !de::getMKPlane3(pick->objects[2]))
            break;
        kind::Made made = kind::makeRelation(cio->owner, id::point_by_three_planes3,
                                             {{id::in_planes, {pick->objects[0], pick->objects[1], pick->objects[2]}}},
                                             id::point3, id::out_point);
        return made.relation ? de::operateAndCheckImplicit(made.output, made.relation, pick) : -1;
    }
    case 8:
        return crossing(object, cio, pick);
    case 18:
    case 19: {
        if (!de::getMKPlane3(pick->objects[0]) || !de::getMKPlane3(pick->objects[1]))
            break;
        const bool withPoint = pick->kind == 19;
        return lineOfTwoPlanes(cio, pick, withPoint);
    }
    default:
        break;
    }
    return std::nullopt;
}

int applyInversion(sDEObject* object, void* data)
{
    auto [ai, answer] = kind::inversionTo(id::quadric3, data, G3_SOURCE);
    if (!ai)
        return answer;
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (G3_FAILS(mk != nullptr, "mk != 0"))
        return -1;
    DEQuadric3Info sphere{};
    DEProcessMessage(ai->target, id::get_quadric3_info, &sphere);
    Rep* p3r = repOf(object);
    if (G3_FAILS(p3r != nullptr, "p3r != 0") || G3_FAILS(sphere.quadric && p3r->handle, "hquadric != 0 && hplane != 0"))
        return -1;
    if (mk->GetPlaneImageByInversion3(ai->center, ai->parameter, p3r->handle, sphere.quadric) < 0)
        return -1;
    sphere.type = DE_QUADRIC_SPHERE;
    return DEProcessMessage(ai->target, id::set_quadric3_info, &sphere) < 0 ? -1 : 1;
}

// Only the free plane z = 0, the base plane of a figure, has a barycenter: the origin. 1 for it,
// 0 for any other plane, -1 on failure.
int isFreeBasePlane(sDEObject* object)
{
    if (DEGetControllingRelation(object))
        return 0;
    Rep* rep = repOf(object);
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (G3_FAILS(rep != nullptr, "rep != 0") || G3_FAILS(mk != nullptr, "mk != 0"))
        return -1;
    double p[4];
    if (G3_FAILS(mk->GetPlaneDoubleCoordinates3(rep->handle, p) >= 0, "status >= 0"))
        return -1;
    // p is proportional to (0, 0, 1, 0) when every 2x2 minor of the two vanishes.
    const double q[4] = {0, 0, 1, 0};
    double minors = 0;
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            minors += std::fabs(p[i] * q[j] - p[j] * q[i]);
    return isZero(minors / 6) ? 1 : 0;
}

int getBarycenter(sDEObject* object, void* data)
{
    int base = isFreeBasePlane(object);
    if (base != 1)
        return base;
    sDEObject* argument = kind::barycenterPoint(data, G3_SOURCE, __LINE__);
    if (!argument)
        return -1;
    sMKPoint3* handle = nullptr;
    if (DEProcessMessage(argument, de::id::get_kernel_handle, &handle) != 1)
        return -1;
    const double origin[4] = {0, 0, 0, 1};
    return DEGetMathKernelInstance()->SetPointDoubleCoordinates3(origin, handle) < 0 ? -1 : 1;
}

int getSubplaneInfo(sDEObject* object, void* data)
{
    auto [result, rep] = kind::recordAndRep<DESubplane3Info, repOf>(object, data, "result != 0");
    if (!rep)
        return -1;
    *result = DESubplane3Info{};
    result->plane = rep->handle;
    result->type = DE_SUBPLANE_PLANE;
    return 1;
}

int ownMessage(sDEObject* object, int messageId, void* data)
{
    switch (messageId) {
    case id::compute_distance3:
        return -1;
    case id::query_get_barycenter:
        return isFreeBasePlane(object);
    case id::get_subplane3_info:
        return getSubplaneInfo(object, data);
    case id::query_distance3_source:
        return 1;
    case id::query_inversion3_target:
        return id::quadric3;
    default:
        return baseProc(object, messageId, data);
    }
}

int applyTransfo(sDEObject* object, void* data)
{
    return kind::applyTransfo(classId, object, data, &DEMathKernel::GetPlaneImage3);
}

constexpr kind::Behaviour kBehaviour{.createImplicitObjects = kind::byPickTable<kPicks, otherPicks, baseProc>, .getTextField = getTextField,
                                     .render = kind::renderDefined<draw>, .applyInversion = applyInversion, .applyTransfo = applyTransfo,
                                     .getBarycenter = getBarycenter, .own = ownMessage};

int fillSnapshot(const DEMathKernel& mk, sDEObject* o, kind::Snapshot& s)
{
    return kind::fillPair(mk, s, kind::plane3Handle, de::getMKPlane3(o), kind::planeSubset3Handle, nullptr);
}

constexpr kind::Recording kRecording{.classId = classId, .key = L"plane3", .creationWord = 0x193b8, .pickRank = 3,
                                     .fill = fillSnapshot, .destroy = kind::destroyPlaneSnapshot,
                                     .map = kind::mapPlaneSnapshot, .draw = kind::drawPlaneSnapshot};

} // namespace

bool registerPlane3Class()
{
    return kind::registerKind(classId, de::id::geometric_object, sizeof(Rep),
                              de::messageProc<kind::proc<kKind, kBehaviour, baseProc>>, baseProc, kRecording);
}

} // namespace g3
