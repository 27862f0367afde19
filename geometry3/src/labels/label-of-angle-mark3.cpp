// label_of_angle_mark3: a label at the mark's point on the angle's bisector.
#include "ids/ids.h"
#include "labels/label.h"

#include <algorithm>

namespace g3 {

namespace {

int atBisector(int status, const DEAngleMark3Info& info, double* xyz)
{
    if (status != 1)
        return -1;
    std::copy_n(info.bisector, 3, xyz);
    return 1;
}

constexpr label::Fixed kFixed{label::anchorOnMark<DEAngleMark3Info, id::get_angle_mark3_info, atBisector>, false,
                              G3_SOURCE};

} // namespace

bool registerLabelOfAngleMark3Class()
{
    return label::registerOnLabel<kFixed>(id::label_of_angle_mark3, 0, __LINE__);
}

} // namespace g3
