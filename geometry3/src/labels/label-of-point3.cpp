// label_of_point3: a label anchored at its point; none while the point is at infinity.
#include "constructions/construction.h"
#include "de/de-barrier.h"
#include "ids/ids.h"
#include "labels/label.h"

#include <cstdint>

namespace g3 {

namespace {

DEMessageProc baseProc = nullptr;

int anchor(sDEObject* label, double* xyzw)
{
    sDEObject* point = label::objectOf(label, de::id::geometric_object);
    if (!point)
        return -1;
    const DEMathKernel* mk = DEGetMathKernelInstance();
    auto* handle = construction::kernelHandle<sMKPoint3>(point);
    return mk && handle ? label::anchorAt(*mk, handle, xyzw) : 0;
}

int labelOfPoint3MessageProc(sDEObject* label, int messageId, void* data)
{
    return de::barrier(-1, [&] { return label::fixedLabelMessage(anchor, true, baseProc, G3_SOURCE, label, messageId, data); });
}

} // namespace

bool registerLabelOfPoint3Class()
{
    return label::registerOnLabel(id::label_of_point3, sizeof(std::int32_t), labelOfPoint3MessageProc, baseProc,
                                  G3_SOURCE, __LINE__);
}

} // namespace g3
