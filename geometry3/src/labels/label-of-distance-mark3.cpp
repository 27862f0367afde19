// label_of_distance_mark3: a label at the middle of the mark's dimension line.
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
    DEDistanceMark3Info info{};
    if (DEProcessMessage(mark, id::get_distance_mark3_info, &info) < 1)
        return 0;
    for (int i = 0; i < 3; ++i)
        xyzw[i] = (info.anchor0[i] + info.anchor1[i]) * 0.5 + info.offset[i];
    xyzw[3] = 1;
    return 1;
}

int labelOfDistanceMark3MessageProc(sDEObject* label, int messageId, void* data)
{
    return de::barrier(-1, [&] { return label::fixedLabelMessage(anchor, false, baseProc, G3_SOURCE, label, messageId, data); });
}

} // namespace

bool registerLabelOfDistanceMark3Class()
{
    return label::registerOnLabel(id::label_of_distance_mark3, 0, labelOfDistanceMark3MessageProc, baseProc, G3_SOURCE,
                                  __LINE__);
}

} // namespace g3
