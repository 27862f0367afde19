// area_of_object3: the area of a region, the enclosed area of a conic, the surface area of a solid, as the object computes it.
#include "measures/extent.h"

namespace g3 {

namespace {

constexpr extent::Extent kExtent{extent::measureClass(id::area_of_object3, G3_SOURCE, 2, L"area3", L"area_of_object_label_string"),
                                 L"aoo3_",
                                 L"area",
                                 id::query_area3_target,
                                 id::compute_area3,
                                 true};

} // namespace

bool registerAreaOfObject3Class()
{
    return extent::registerClass<kExtent>();
}

} // namespace g3
