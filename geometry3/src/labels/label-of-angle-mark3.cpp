// label_of_angle_mark3: a label at the mark's point on the angle's bisector.
#include "ids/ids.h"
#include "labels/label.h"

namespace g3 {

namespace {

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

constexpr label::Fixed kFixed{anchor, false, G3_SOURCE};

} // namespace

bool registerLabelOfAngleMark3Class()
{
    return label::registerOnLabel<kFixed>(id::label_of_angle_mark3, 0, __LINE__);
}

} // namespace g3
