// label_of_vector3: a label anchored on its vector, at 0.666 of the way from the origin.
#include "ids/ids.h"
#include "labels/label.h"

#include <cstdint>

namespace g3 {

namespace {

// A fraction of the vector's length: with the origin at x = 1 and a vector of x = 3, the anchor's
// x is 1 + 0.666 * 3 = 2.998.
constexpr double kAlong = 0.666;

// Answers -1 without a vector and 0 when its record or coordinates cannot be had; xyzw is written
// only on the way to 1.
int anchor(sDEObject* label, double* xyzw)
{
    sDEObject* vector = label::objectOf(label, de::id::geometric_object);
    if (!vector)
        return -1;
    const DEMathKernel* mk = DEGetMathKernelInstance();
    DEVector3Info info{};
    if (!mk || DEProcessMessage(vector, id::get_vector3_info, &info) <= 0 || !info.pt || !info.vec)
        return 0;
    double origin[4] = {};
    double v[3] = {};
    if (label::anchorAt(*mk, info.pt, origin) != 1 || mk->GetVectorDoubleCoordinates3(info.vec, v) < 0)
        return 0;
    for (int i = 0; i < 3; ++i)
        xyzw[i] = origin[i] + kAlong * v[i];
    xyzw[3] = 1;
    return 1;
}

// The true has create_rep clear one int32, which is the rep size registered below.
constexpr label::Fixed kFixed{anchor, true, G3_SOURCE};

} // namespace

bool registerLabelOfVector3Class()
{
    return label::registerOnLabel<kFixed>(id::label_of_vector3, sizeof(std::int32_t), __LINE__);
}

} // namespace g3
