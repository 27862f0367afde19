// object_image_by_point_reflection3: an object's image by the central symmetry about a point.
#include "de/de-streams.h"
#include "images/image.h"

namespace g3 {

namespace {

using namespace construction;
using namespace image;

constexpr Class kClass = imageClass(id::object_image_by_point_reflection3, G3_SOURCE,
                                    {{id::in_center, 1, id::point3}, {id::in_object, 1, 0}});

int operate(sDEObject* relation, void* data)
{
    return operateTransformation(kClass, relation, data, baseProc, nullptr, [&](const DEMathKernel& mk, sMKTransfo3* t) {
        auto* centre = kernelHandle<sMKPoint3>(input(relation, id::in_center, 0, id::point3));
        return centre && mk.GetPointReflectionByCenter3(centre, t) >= 1;
    });
}

// The centre is its own image: it lies on the image when it lies on the object, by construction
// or among what the object's own construction puts on it.
int streamIncidentObjects(sDEObject* relation, void* data)
{
    auto* os = static_cast<sDEObjectStream*>(data);
    if (CONSTRUCTION_FAILS(kClass, os != nullptr, "os != 0"))
        return -1;
    sDEObject* object = input(relation, id::in_object);
    sDEObject* centre = input(relation, id::in_center, 0, id::point3);
    if (!object || !centre)
        return -1;
    int incident = DEProcessMessage(centre, de::id::is_incident_to, object);
    if (incident < 0)
        return -1;
    if (incident > 0)
        handTo(os, centre);
    std::vector<sDEObject*> onObject;
    if (!incidentObjects(object, onObject))
        return -1;
    if (contains(onObject, centre))
        handTo(os, centre);
    return 0;
}

bool isCentreAlone(sDEObject* asPicked)
{
    return isPoint(asPicked);
}

constexpr Reflection kReflection{isCentreAlone,        isPoint,           id::in_center,    L"oibpr3_reflect_in_x_string",
                                 L"oibpr3_reflect_x_string", L"oibpr3_x_string", L"oibpr3_in_x_string",
                                 L"oibpr3_description_string"};

constexpr image::Behaviour kBehaviour = reflection<kClass, kReflection>(operate, streamIncidentObjects);

} // namespace

bool registerObjectImageByPointReflection3Class()
{
    return image::registerClass<kClass, kBehaviour>();
}

} // namespace g3
