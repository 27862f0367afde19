// label_of_point3: a label anchored at its point; none while the point is at infinity.
#include "constructions/construction.h"
#include "ids/ids.h"
#include "labels/label.h"

#include <cstdint>

namespace g3 {

namespace {

int anchor(sDEObject* label, double* xyzw)
{
    sDEObject* point = label::objectOf(label, de::id::geometric_object);
    if (!point)
        return -1;
    const DEMathKernel* mk = DEGetMathKernelInstance();
    auto* handle = construction::kernelHandle<sMKPoint3>(point);
    return mk && handle ? label::anchorAt(*mk, handle, xyzw) : 0;
}

constexpr label::Fixed kFixed{anchor, true, G3_SOURCE};

} // namespace

bool registerLabelOfPoint3Class()
{
    return label::registerOnLabel<kFixed>(id::label_of_point3, sizeof(std::int32_t), __LINE__);
}

} // namespace g3
