// plane3: an infinite plane of space, one kernel Plane3. It answers its info record as a whole
// plane (type 6, no subset), draws the part of itself inside the view, shows its equation, and
// turns picks on it into the points and lines where it meets other objects, or a free point on it.
#include "de/de-geometry-records.h"
#include "de/de-barrier.h"
#include "helpers/coordinate-text.h"
#include "helpers/geometry3-utils.h"
#include "helpers/zero.h"
#include "ids/ids.h"
#include "kinds/implicit-objects.h"
#include "kinds/kinds.h"
#include "registration/registration.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace g3 {

namespace {

using Rep = kind::HandleRep<sMKPlane3>;

DEMessageProc baseProc = nullptr;
constexpr int classId = id::plane3;
constexpr int maxDecimals = 15;

Rep* repOf(sDEObject* object)
{
    return static_cast<Rep*>(DEGetRep(object, classId));
}

int getTextField(sDEObject* object, void* data)
{
    auto* gtf = static_cast<DEGetTextField*>(data);
    if (G3_FAILS(gtf != nullptr && gtf->out != nullptr, "gtf != 0"))
        return -1;
    if (!gtf->name || std::wcscmp(gtf->name, L"eqn") != 0)
        return baseProc(object, de::id::get_text_field, data);
    Rep* rep = repOf(object);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (G3_FAILS(mk != nullptr, "mk != 0"))
        return -1;
    if (!kind::isDefined(object)) {
        kind::writeUndefined(object, L"undef_plane_eqn_string", gtf->out);
        return 1;
    }
    double p[4] = {};
    mk->GetPlaneDoubleCoordinates3(rep->handle, p);
    const bool zLargest = std::fabs(p[2]) >= std::fabs(p[0]) && std::fabs(p[2]) >= std::fabs(p[1]);
    std::wstring text = L"<ts3ex>";
    de::appendPlaneEquation(text, p, std::min(maxDecimals, gtf->precision), gtf->approx, zLargest,
                            de::getDecimalSeparator(object));
    text += L"</ts3ex>";
    kind::write(gtf->out, text);
    return 1;
}

int render(sDEObject* object, void* data)
{
    auto* dev = static_cast<DEGraphicDevice*>(data);
    if (G3_FAILS(dev != nullptr, "dev != 0"))
        return -1;
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (G3_FAILS(mk != nullptr, "mk != 0"))
        return -1;
    if (!kind::isDefined(object))
        return 0;
    Rep* rep = repOf(object);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    sMKPlaneSubset3* subset = mk->CreatePlaneSubset3();
    if (G3_FAILS(subset != nullptr, "subset != 0"))
        return -1;
    int s = mk->ClipPlaneSubset3(subset, rep->handle, dev->surfaceClip);
    if (s >= 0)
        s = mk->DiscretizeGraphicPlane3(subset, rep->handle, &dev->mkDevice);
    mk->DestroyPlaneSubset3(subset);
    return G3_FAILS(s >= 0, "s >= 0") ? -1 : 0;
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
    kind::Made point =
        kind::makeRelation(cio->owner, id::free_point_on_line3, {{id::in_line, {line.output}}}, id::point3, id::out_point);
    int placed = point.relation ? kind::placeAtPick(point, cio->pv) : -1;
    if (placed != 1) {
        kind::destroy({pick->implicit[1], pick->implicit[0]});
        pick->implicit[0] = pick->implicit[1] = nullptr;
        return placed;
    }
    pick->implicit[2] = pick->implicit[0];
    pick->implicit[3] = pick->implicit[1];
    pick->implicit[0] = pick->implicit[1] = nullptr;
    int answer = de::operateAndCheckImplicit(point.output, point.relation, pick);
    if (answer != 1) {
        kind::destroy({pick->implicit[3], pick->implicit[2]});
        pick->implicit[2] = pick->implicit[3] = nullptr;
    }
    return answer;
}

// A line or a conic crossing the plane: the points where they meet.
int crossing(sDEObject* object, DECreateImplicitObjects* cio, DEPickInfo* pick)
{
    sDEObject* other = pick->objects[0] != object ? pick->objects[0] : pick->objects[1];
    if (other == object)
        return -1;
    if (de::getMKLine3(other)) {
        if (!isClassBuilt(id::point_by_line_and_plane3))
            return 0;
        kind::Made made = kind::makeRelation(cio->owner, id::point_by_line_and_plane3,
                                             {{id::in_plane, {object}}, {id::in_line, {other}}}, id::point3, id::out_point);
        return made.relation ? de::operateAndCheckImplicit(made.output, made.relation, pick) : -1;
    }
    if (DEIsA(other, id::conic3) > 0 || DEIsA(other, id::subconic3) > 0) {
        if (!isClassBuilt(id::points_by_plane_and_conic3))
            return 0;
        sDEObject* relation = DECreateObject(id::points_by_plane_and_conic3, cio->owner, nullptr);
        sDEObject* points[2] = {relation ? DECreateObject(id::point3, cio->owner, nullptr) : nullptr,
                                relation ? DECreateObject(id::point3, cio->owner, nullptr) : nullptr};
        if (!relation || !points[0] || !points[1]) {
            for (sDEObject* made : {points[0], points[1], relation})
                if (made)
                    DEDestroyObject(made);
            return -1;
        }
        DESetAttribute(relation, id::in_plane, 1, &object);
        DESetAttribute(relation, id::in_conic, 1, &other);
        DESetAttribute(relation, id::out_points, 2, points);
        return de::operateAndCheckImplicitPointSequence(2, points, relation, cio);
    }
    return baseProc(object, de::id::create_implicit_objects, cio);
}

int createImplicitObjects(sDEObject* object, void* data)
{
    auto* cio = static_cast<DECreateImplicitObjects*>(data);
    DEPickInfo* pick = kind::pickOf(cio);
    if (!pick)
        return -1;
    switch (pick->kind) {
    case 6: {
        // Three planes: the point they share.
        if (!de::getMKPlane3(pick->objects[0]) || !de::getMKPlane3(pick->objects[1]) || !de::getMKPlane3(pick->objects[2]))
            break;
        if (!isClassBuilt(id::point_by_three_planes3))
            return 0;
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
        if (!isClassBuilt(id::line_by_two_planes3) || (withPoint && !isClassBuilt(id::free_point_on_line3)))
            return 0;
        return lineOfTwoPlanes(cio, pick, withPoint);
    }
    case 25: {
        // A point on the plane.
        if (!isClassBuilt(id::free_point_on_plane3))
            return 0;
        kind::Made made = kind::makeRelation(cio->owner, id::free_point_on_plane3, {{id::in_plane, {object}}}, id::point3,
                                             id::out_point);
        if (!made.relation)
            return -1;
        int placed = kind::placeAtPick(made, cio->pv);
        return placed == 1 ? de::operateAndCheckImplicit(made.output, made.relation, pick) : placed;
    }
    default:
        break;
    }
    return baseProc(object, de::id::create_implicit_objects, data);
}

int forwardToRelation(sDEObject* object, int messageId, void* data)
{
    sDEObject* relation = DEGetControllingRelation(object);
    return relation ? DEProcessMessage(relation, messageId, data) : 0;
}

int applyInversion(sDEObject* object, void* data)
{
    auto* ai = static_cast<DEApplyInversion3*>(data);
    if (G3_FAILS(ai != nullptr, "ai != 0"))
        return -1;
    if (DEIsA(ai->target, id::quadric3) <= 0)
        return 0;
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

int applyTransfo(sDEObject* object, void* data)
{
    auto* at = static_cast<DEApplyTransfo3*>(data);
    if (G3_FAILS(at != nullptr, "at != 0"))
        return -1;
    if (DEIsA(at->target, classId) <= 0)
        return 0;
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (G3_FAILS(mk != nullptr, "mk != 0"))
        return -1;
    Rep* source = repOf(object);
    Rep* target = repOf(at->target);
    if (G3_FAILS(source != nullptr, "rep != 0") || G3_FAILS(target != nullptr, "rep != 0"))
        return -1;
    if (G3_FAILS(source->handle && target->handle, "hSrc != 0 && hDst != 0"))
        return -1;
    int status = mk->GetPlaneImage3(at->transfo, source->handle, target->handle);
    return G3_FAILS(status >= 0, "status >= 0") ? -1 : status;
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
    auto* argument = static_cast<sDEObject*>(data);
    if (G3_FAILS(argument != nullptr, "argument != 0"))
        return -1;
    if (DEIsA(argument, id::point3) <= 0)
        return -1;
    sMKPoint3* handle = nullptr;
    if (DEProcessMessage(argument, de::id::get_kernel_handle, &handle) != 1)
        return -1;
    const double origin[4] = {0, 0, 0, 1};
    return DEGetMathKernelInstance()->SetPointDoubleCoordinates3(origin, handle) < 0 ? -1 : 1;
}

int getSubplaneInfo(sDEObject* object, void* data)
{
    auto* result = static_cast<DESubplane3Info*>(data);
    if (G3_FAILS(result != nullptr, "result != 0"))
        return -1;
    Rep* rep = repOf(object);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    *result = DESubplane3Info{};
    result->plane = rep->handle;
    result->type = DE_SUBPLANE_PLANE;
    return 1;
}

int dispatch(sDEObject* object, int messageId, void* data)
{
    using kind::answer;
    switch (messageId) {
    case de::id::copy_from:
        return answer(kind::copyFrom(object, classId, data, kind::plane3Value, "rep != 0", "xrep != 0"), baseProc, object,
                      messageId, data);
    case de::id::create_rep:
        return kind::answerWithCreationWord(kind::createRep(repOf(object), kind::plane3Value), baseProc, object,
                                            kind::surfaceCreationWord);
    case de::id::destroy_rep:
        return answer(kind::destroyRep(repOf(object), kind::plane3Value), baseProc, object, messageId, data);
    case de::id::parse_element:
        return answer(kind::parseElement(object, repOf(object), data, kind::plane3Value), baseProc, object, messageId, data);
    case de::id::serialize_elements:
        return answer(kind::serializeElements(object, repOf(object), data, kind::plane3Value), baseProc, object, messageId,
                      data);
    case de::id::create_implicit_objects:
        return createImplicitObjects(object, data);
    case de::id::is_incident_to:
    case de::id::stream_incident_objects:
        return forwardToRelation(object, messageId, data);
    case de::id::get_edit_field_name: {
        auto* result = static_cast<sDEOutStream*>(data);
        if (G3_FAILS(result != nullptr, "result != 0"))
            return -1;
        kind::write(result, L"eqn");
        return 1;
    }
    case de::id::get_label_class:
        return id::label_of_plane3;
    case de::id::get_kernel_handle:
        return answer(kind::getKernelHandle(repOf(object), data, 1), baseProc, object, messageId, data);
    case de::id::get_pick_rank:
        return 3;
    case de::id::get_text_field:
        return getTextField(object, data);
    case de::id::render:
        return render(object, data);
    case id::apply_inversion3:
        return applyInversion(object, data);
    case id::apply_transfo3:
        return applyTransfo(object, data);
    case id::compute_distance3:
        return -1;
    case id::get_barycenter:
        return getBarycenter(object, data);
    case id::query_get_barycenter:
        return isFreeBasePlane(object);
    case id::get_subplane3_info:
        return getSubplaneInfo(object, data);
    case id::query_distance3_source:
    case id::query_transfo3_target:
        return 1;
    case id::query_inversion3_target:
        return id::quadric3;
    default:
        return baseProc(object, messageId, data);
    }
}

int plane3MessageProc(sDEObject* object, int messageId, void* data)
{
    return de::barrier(-1, [&] { return dispatch(object, messageId, data); });
}

} // namespace

bool registerPlane3Class()
{
    return kind::registerKind(classId, de::id::geometric_object, sizeof(Rep), plane3MessageProc, baseProc);
}

} // namespace g3
