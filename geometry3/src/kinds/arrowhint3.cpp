// arrowhint3: a marker of a direction of motion, shown while an object is dragged: a position and
// a unit direction, drawn as two short segments along the direction on both sides of the
// position, their far ends marked for arrow heads. It owns no kernel value and is defined from
// its creation.
#include "de/de-geometry-records.h"
#include "ids/ids.h"
#include "kinds/kinds.h"

#include <cmath>

namespace g3 {

namespace {

using Rep = DEArrowhintInfo;

DEMessageProc baseProc = nullptr;
constexpr int classId = id::arrowhint3;
constexpr kind::Description kDescription{classId, kind::curveCreationWord, nullptr, 0, 3};
// The half-length of a drawn segment, and the texture coordinate of its far end.
constexpr double gridUnit = 0.5;
// Directions shorter than 2^-40 are kept as given: normalising them would only magnify noise.
constexpr int minDirectionExponent = -39;

Rep* repOf(sDEObject* object)
{
    return static_cast<Rep*>(DEGetRep(object, classId));
}

int createRep(sDEObject* object, void* data)
{
    Rep* rep = repOf(object);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    *rep = Rep{{0, 0, 0}, {0, 0, 1}};
    DESetObjectStateBits(object, DE_STATE_DEFINED, DE_STATE_DEFINED);
    return kind::answerCreation(kind::toBase, kDescription, baseProc, object, data);
}

int copyFrom(sDEObject* object, void* data)
{
    auto* source = static_cast<sDEObject*>(data);
    if (G3_FAILS(source != nullptr, "xobject != 0"))
        return -1;
    Rep* rep = repOf(object);
    Rep* from = repOf(source);
    if (G3_FAILS(rep != nullptr, "rep != 0") || G3_FAILS(from != nullptr, "xrep != 0"))
        return -1;
    *rep = *from;
    return baseProc(object, de::id::copy_from, data);
}

int setInfo(sDEObject* object, void* data)
{
    Rep* rep = repOf(object);
    auto* x = static_cast<const Rep*>(data);
    if (G3_FAILS(rep != nullptr, "rep != 0") || G3_FAILS(x != nullptr, "xrep != 0"))
        return -1;
    *rep = *x;
    double* d = rep->direction;
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    int exponent = 0;
    if (length != 0.0 && (std::frexp(length, &exponent), exponent >= minDirectionExponent)) {
        const double inverse = 1.0 / length;
        for (int i = 0; i < 3; ++i)
            d[i] *= inverse;
    }
    return 1;
}

// Each point is the one before plus a step along the direction, one component at a time.
void step(const double* from, const double* direction, double sign, double* to)
{
    for (int i = 0; i < 3; ++i)
        to[i] = from[i] + sign * gridUnit * direction[i];
    to[3] = 1.0;
}

int render(sDEObject* object, void* data)
{
    auto* dev = static_cast<DEGraphicDevice*>(data);
    if (G3_FAILS(dev != nullptr, "dev != 0"))
        return -1;
    if (!(dev->mkDevice.flags & 2) || !kind::isDefined(object))
        return 0;
    Rep* rep = repOf(object);
    if (G3_FAILS(DEGetMathKernelInstance() != nullptr, "mk != 0") || G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    if (!dev->mkDevice.process)
        return 0;
    const double position[4] = {rep->position[0], rep->position[1], rep->position[2], 1.0};
    double near[2][4], far[2][4];
    for (int side = 0; side < 2; ++side) {
        const double sign = side == 0 ? 1.0 : -1.0;
        step(position, rep->direction, sign, near[side]);
        step(near[side], rep->direction, sign, far[side]);
    }
    const double nearTexture = 0.0, farTexture = gridUnit;
    const MKGraphicDeviceData records[] = {
        {1, 2, 0, nullptr, nullptr},      {3, 0, 0, near[0], &nearTexture}, {3, 2, 0, far[0], &farTexture},
        {3, 0, 0, near[1], &nearTexture}, {3, 2, 0, far[1], &farTexture},   {2, 0, 0, far[1], &farTexture},
    };
    for (const MKGraphicDeviceData& record : records)
        dev->mkDevice.process(dev->mkDevice.context, &record);
    return 0;
}

int dispatch(sDEObject* object, int messageId, void* data)
{
    if (kind::Answer a = kind::described(kDescription, messageId, data); a.handled)
        return a.value;
    switch (messageId) {
    case de::id::copy_from:
        return copyFrom(object, data);
    case de::id::create_rep:
        return createRep(object, data);
    case de::id::render:
        return render(object, data);
    case id::set_arrowhint_info:
        return setInfo(object, data);
    default:
        return baseProc(object, messageId, data);
    }
}

} // namespace

bool registerArrowhint3Class()
{
    return kind::registerKind(classId, de::id::geometric_object, sizeof(Rep), de::messageProc<dispatch>, baseProc);
}

} // namespace g3
