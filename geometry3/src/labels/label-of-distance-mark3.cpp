// label_of_distance_mark3: a label at the middle of the mark's dimension line.
#include "ids/ids.h"
#include "labels/label.h"

namespace g3 {

namespace {

int atMiddle(int status, const DEDistanceMark3Info& info, double* xyz)
{
    if (status < 1)
        return 0;
    for (int i = 0; i < 3; ++i)
        xyz[i] = (info.anchor0[i] + info.anchor1[i]) * 0.5 + info.offset[i];
    return 1;
}

constexpr label::Fixed kFixed{label::anchorOnMark<DEDistanceMark3Info, id::get_distance_mark3_info, atMiddle>,
                              false, G3_SOURCE};

} // namespace

bool registerLabelOfDistanceMark3Class()
{
    return label::registerOnLabel<kFixed>(id::label_of_distance_mark3, 0, __LINE__);
}

} // namespace g3
