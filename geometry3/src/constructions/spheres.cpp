/*
 * Carries the quadric record to and from an output and interprets the object given as a radius.
 * While a tool is picking, centreAndRadius asks radiusPick, which refuses a number that is not
 * above 0. When the sphere is computed, radiusValue reads the radius instead and is more lenient:
 * it copies a sound number whatever its sign and gives 0 for a segment whose ends coincide.
 */
#include "constructions/spheres.h"

#include "helpers/geometry3-utils.h"
#include "ids/ids.h"

#include <cwchar>

namespace g3::construction {

namespace {

// The kernel value of an object that is a number with a sound status, or null.
sMKReal* numberValue(sDEObject* object)
{
    return DEIsA(object, de::id::real) > 0 ? soundNumber(object) : nullptr;
}

// The other end of a radius that is a segment drawn from the centre by segment_by_two_points3:
// 1 with end set, 0 when the radius is no such segment, -1 when one of its ends is missing.
int farEndOfRadius(sDEObject* centre, sDEObject* radius, sDEObject*& end)
{
    sDEObject* segment = DEGetControllingRelation(radius);
    if (!segment || DEGetClass(segment) != id::segment_by_two_points3)
        return 0;
    sDEObject* first = input(segment, id::in_points, 0, id::point3);
    sDEObject* second = input(segment, id::in_points, 1, id::point3);
    if (!first || !second)
        return -1;
    // The objects are compared, not their positions: a segment drawn from another point at the
    // same place as the centre answers 0.
    end = first == centre ? second : second == centre ? first : nullptr;
    return end ? 1 : 0;
}

} // namespace

bool readQuadric(sDEObject* out, int minimum, DEQuadric3Info& info)
{
    info = DEQuadric3Info{};
    return DEProcessMessage(out, id::get_quadric3_info, &info) >= minimum;
}

int writeSphere(sDEObject* out, DEQuadric3Info& info)
{
    info.type = DE_QUADRIC_SPHERE;
    return DEProcessMessage(out, id::set_quadric3_info, &info);
}

Radius radiusPick(const DEMathKernel& mk, sDEObject* pick)
{
    if (sMKReal* value = numberValue(pick)) {
        // Starts below 0 so that a value the kernel leaves unset fails the test that follows.
        double v = -1.0;
        return mk.GetRealDoubleValue(value, &v) >= 0 && v > 0 ? Radius::value : Radius::none;
    }
    DESubline3Info info{};
    if (de::getSubline3Info(pick, &info) && (info.type == DE_SUBLINE_SEGMENT || info.type == DE_SUBLINE_VECTOR))
        return Radius::length;
    return Radius::none;
}

bool centreAndRadius(const DEMathKernel& mk, const DEProcessConstructorInput* pci, int from, int& centre, int& radius,
                     Radius& kind)
{
    // The caller passes centre and radius as -1. For a segment followed by a point, the segment
    // fails isPoint and sets radius to 0, then the point sets centre to 1. That second pick never
    // reaches radiusPick, so kind still describes the segment.
    for (int i = from; i < pci->nInput; ++i) {
        sDEObject* pick = pickAt(pci, i);
        if (centre < 0 && isPoint(pick))
            centre = i;
        else if (radius < 0 && (kind = radiusPick(mk, pick)) != Radius::none)
            radius = i;
        else
            return false;
    }
    return true;
}

bool radiusValue(const DEMathKernel& mk, sDEObject* object, sMKReal* r)
{
    DESubline3Info info{};
    if (de::getSubline3Info(object, &info)) {
        // Zero length is set directly, because the general case below counts a kernel answer of 0
        // or less as no radius.
        if (info.type == DE_SUBLINE_POINT || info.type == DE_SUBLINE_NULL_VECTOR)
            return mk.SetRealDoubleValue(0.0, r) >= 0;
        return mk.GetLengthOfSubline3(info.line, info.subset, r) > 0;
    }
    if (sMKReal* value = numberValue(object)) {
        mk.CopyReal(value, r);
        return true;
    }
    return false;
}

int streamFarEndOfRadius(const Class& c, sDEObject* relation, void* data, bool inPlane)
{
    auto* os = static_cast<sDEObjectStream*>(data);
    if (CONSTRUCTION_FAILS(c, os != nullptr, "os != 0"))
        return -1;
    sDEObject* plane = inPlane ? input(relation, id::in_plane) : nullptr;
    sDEObject* centre = input(relation, id::in_center);
    sDEObject* radius = input(relation, id::in_radius);
    if ((inPlane && !plane) || !centre || !radius)
        return -1;
    sDEObject* end = nullptr;
    const int found = farEndOfRadius(centre, radius, end);
    // A segment may leave the plane, and its far end would then not be on the output, so with
    // inPlane the point is handed over only on an answer of exactly 1. Otherwise nothing is
    // streamed and the result is still 0.
    if (found > 0 && (!inPlane || DEProcessMessage(radius, de::id::is_incident_to, plane) == 1))
        handTo(os, end);
    return found < 0 ? -1 : 0;
}

int describeByRadius(const Class& c, DEMessageProc baseProc, sDEObject* relation, void* data, const wchar_t* numberKey,
                     const wchar_t* lengthKey, std::initializer_list<Element> args)
{
    auto* gtf = static_cast<DEGetTextField*>(data);
    sDEObject* radius = input(relation, id::in_radius);
    // Only a "desc" request is cut short by a missing radius; requests for other fields go on to
    // describe and the base.
    if (gtf && gtf->out && gtf->name && std::wcscmp(gtf->name, L"desc") == 0 && !radius)
        return 0;
    const wchar_t* key = DEIsA(radius, de::id::real) > 0 ? numberKey : lengthKey;
    return kind::answer(describe(c, relation, data, key, args), baseProc, relation, de::id::get_text_field, data);
}

} // namespace g3::construction
