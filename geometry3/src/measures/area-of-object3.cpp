// area_of_object3: the area of a region, the enclosed area of a conic, the surface area of a solid, as the object computes it.
#include "de/de-barrier.h"
#include "measures/extent.h"

namespace g3 {

namespace {

DEMessageProc baseProc = nullptr;

constexpr extent::Extent kExtent{extent::measureClass(id::area_of_object3, G3_SOURCE, 2, L"area3", L"area_of_object_label_string"),
                                 L"aoo3_",
                                 L"area",
                                 id::query_area3_target,
                                 id::compute_area3,
                                 true};

int areaOfObject3MessageProc(sDEObject* relation, int messageId, void* data)
{
    return de::barrier(-1, [&] { return extent::dispatch(kExtent, baseProc, relation, messageId, data); });
}

} // namespace

bool registerAreaOfObject3Class()
{
    return construction::registerClass<areaOfObject3MessageProc>(kExtent.measure, sizeof(extent::MethodRep), baseProc);
}

} // namespace g3
