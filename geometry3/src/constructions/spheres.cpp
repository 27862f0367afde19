#include "constructions/spheres.h"

#include "helpers/geometry3-utils.h"
#include "ids/ids.h"

namespace g3::construction {

namespace {

// A number's kernel value when its status is sound; the status starts as an error so that a
// number that does not answer counts as one.
sMKReal* soundNumber(sDEObject* object)
{
    int status = 2;
    if (DEIsA(object, de::id::real) <= 0 || DEProcessMessage(object, de::id::get_real_status, &status) < 0 || status != 0)
        return nullptr;
    sMKReal* value = nullptr;
    return DEProcessMessage(object, de::id::get_kernel_handle, &value) > 0 ? value : nullptr;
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

sDEObject* equivalentRelation(sDEObject* x, int classId)
{
    if (DEIsA(x, id::quadric3) <= 0)
        return nullptr;
    sDEObject* other = DEGetControllingRelation(x);
    return other && DEGetClass(other) == classId ? other : nullptr;
}

int sameInput(sDEObject* a, sDEObject* b, const Element& e)
{
    sDEObject* mine = input(a, e.attribute, e.index, e.classId);
    sDEObject* theirs = input(b, e.attribute, e.index, e.classId);
    if (!mine || !theirs)
        return -1;
    return mine == theirs ? 1 : 0;
}

Radius radiusPick(const DEMathKernel& mk, sDEObject* pick)
{
    if (sMKReal* value = soundNumber(pick)) {
        double v = -1.0;
        return mk.GetRealDoubleValue(value, &v) >= 0 && v > 0 ? Radius::value : Radius::none;
    }
    DESubline3Info info{};
    if (de::getSubline3Info(pick, &info) && (info.type == DE_SUBLINE_SEGMENT || info.type == DE_SUBLINE_VECTOR))
        return Radius::length;
    return Radius::none;
}

bool radiusValue(const DEMathKernel& mk, sDEObject* object, sMKReal* r)
{
    DESubline3Info info{};
    if (de::getSubline3Info(object, &info)) {
        if (info.type == DE_SUBLINE_POINT || info.type == DE_SUBLINE_NULL_VECTOR)
            return mk.SetRealDoubleValue(0.0, r) >= 0;
        return mk.GetLengthOfSubline3(info.line, info.subset, r) > 0;
    }
    if (sMKReal* value = soundNumber(object)) {
        mk.CopyReal(value, r);
        return true;
    }
    return false;
}

} // namespace g3::construction
