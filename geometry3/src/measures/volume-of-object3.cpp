// volume_of_object3: the volume of a solid, as the object computes it.
#include "de/de-barrier.h"
#include "measures/extent.h"

namespace g3 {

namespace {

DEMessageProc baseProc = nullptr;

constexpr extent::Extent kExtent{extent::measureClass(id::volume_of_object3, G3_SOURCE, 3, L"volume3", L"volume_of_object_label_string"),
                                 L"voo3_",
                                 L"volume",
                                 id::query_volume3_target,
                                 id::compute_volume3,
                                 true};

int volumeOfObject3MessageProc(sDEObject* relation, int messageId, void* data)
{
    return de::barrier(-1, [&] { return extent::dispatch(kExtent, baseProc, relation, messageId, data); });
}

} // namespace

bool registerVolumeOfObject3Class()
{
    return construction::registerClass<volumeOfObject3MessageProc>(kExtent.measure, sizeof(extent::MethodRep), baseProc);
}

} // namespace g3
