// label_of_distance_mark3: a label at the middle of the mark's dimension line.
#include "ids/ids.h"
#include "labels/label.h"

namespace g3 {

namespace {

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

constexpr label::Fixed kFixed{anchor, false, G3_SOURCE};

} // namespace

bool registerLabelOfDistanceMark3Class()
{
    return label::registerOnLabel<kFixed>(id::label_of_distance_mark3, 0, __LINE__);
}

} // namespace g3
