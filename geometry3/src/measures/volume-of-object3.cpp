// volume_of_object3: the volume of a solid, as the object computes it.
#include "measures/extent.h"

namespace g3 {

namespace {

constexpr extent::Extent kExtent{extent::measureClass(id::volume_of_object3, G3_SOURCE, 3, L"volume3", L"volume_of_object_label_string"),
                                 L"voo3_",
                                 L"volume",
                                 id::query_volume3_target,
                                 id::compute_volume3,
                                 true};

} // namespace

bool registerVolumeOfObject3Class()
{
    return extent::registerClass<kExtent>();
}

} // namespace g3
