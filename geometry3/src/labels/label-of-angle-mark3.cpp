// label_of_angle_mark3: a label at the mark's point on the angle's bisector.
#include "de/de-barrier.h"
#include "ids/ids.h"
#include "labels/label.h"

namespace g3 {

namespace {

DEMessageProc baseProc = nullptr;

int anchor(sDEObject* label, double* xyzw)
{
    sDEObject* mark = label::objectOf(label, de::id::geometric_object);
    if (!mark)
        return -1;
    DEAngleMark3Info info{};
    if (DEProcessMessage(mark, id::get_angle_mark3_info, &info) != 1)
        return -1;
    for (int i = 0; i < 3; ++i)
        xyzw[i] = info.bisector[i];
    xyzw[3] = 1;
    return 1;
}

int labelOfAngleMark3MessageProc(sDEObject* label, int messageId, void* data)
{
    return de::barrier(-1, [&] { return label::fixedLabelMessage(anchor, false, baseProc, G3_SOURCE, label, messageId, data); });
}

} // namespace

bool registerLabelOfAngleMark3Class()
{
    return label::registerOnLabel(id::label_of_angle_mark3, 0, labelOfAngleMark3MessageProc, baseProc, G3_SOURCE,
                                  __LINE__);
}

} // namespace g3
