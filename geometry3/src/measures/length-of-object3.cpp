// length_of_object3: the length of a segment, a polygon's perimeter, a conic's circumference: whatever one object measures along itself.
#include "measures/extent.h"

namespace g3 {

namespace {

constexpr extent::Extent kExtent{extent::measureClass(id::length_of_object3, G3_SOURCE, 1, L"length3", L"length_of_object_label_string"),
                                 L"loo3_",
                                 L"length",
                                 id::query_length3_target,
                                 id::compute_length3,
                                 false};

} // namespace

bool registerLengthOfObject3Class()
{
    return extent::registerClass<kExtent>();
}

} // namespace g3
