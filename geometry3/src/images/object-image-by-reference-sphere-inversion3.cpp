// object_image_by_reference_sphere_inversion3: an object's image by the inversion in a sphere:
// centre the sphere's, factor the square of its radius. The image's class is the one the object
// names; a second sphere is the object.
#include "helpers/kernel-temporaries.h"
#include "images/image.h"

namespace g3 {

namespace {

using namespace construction;
using namespace image;

constexpr Class kClass = imageClass(id::object_image_by_reference_sphere_inversion3, G3_SOURCE,
                                    {{id::in_sphere, 1, id::quadric3}, {id::in_object, 1, 0}});

// The sphere's kernel value, or null when the object is no sphere.
sMKQuadric3* sphereOf(sDEObject* object)
{
    DEQuadric3Info info{};
    if (DEIsA(object, id::quadric3) <= 0 || DEProcessMessage(object, id::get_quadric3_info, &info) < 0)
        return nullptr;
    return info.type == DE_QUADRIC_SPHERE ? info.quadric : nullptr;
}

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, baseProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sDEObject* object = input(relation, id::in_object);
        sMKQuadric3* sphere = sphereOf(input(relation, id::in_sphere, 0, id::quadric3));
        // The centre as x, y, z, w, then the radius.
        double coordinates[5] = {};
        if (!object || !sphere || mk.GetSphereDoubleCoordinates3(sphere, coordinates) < 0)
            return 0;
        TemporaryPoint3 centre(&mk);
        if (CONSTRUCTION_FAILS(kClass, centre.get() != nullptr, "center != 0"))
            return 0;
        TemporaryReal factor(&mk);
        if (CONSTRUCTION_FAILS(kClass, factor.get() != nullptr, "factor != 0"))
            return 0;
        if (mk.SetPointDoubleCoordinates3(coordinates, centre.get()) < 0
            || mk.SetRealDoubleValue(coordinates[4] * coordinates[4], factor.get()) < 0)
            return 0;
        return applyInversion(object, factor.get(), centre.get(), out) ? 1 : 0;
    });
}

Step describe(sDEObject* relation, void* data)
{
    return construction::describe(kClass, relation, data, L"oibrsi3_description_string",
                                  {{id::in_object, 0, 0}, {id::in_sphere, 0, 0}});
}

bool isSphere(sDEObject* pick)
{
    return sphereOf(pick) != nullptr;
}

constexpr InversionRole kRoles[] = {
    {id::in_sphere, isSphere, {L"oibrsi3_inverse_by_x_string", L"oibrsi3_by_x_string"}},
};
constexpr Inversion kInversion{kRoles, {L"oibrsi3_inverse_x_string", L"oibrsi3_x_string"}};

constexpr image::Behaviour kBehaviour{operate, describe, invert<kClass, kInversion>, 0, nullptr};

} // namespace

bool registerObjectImageByReferenceSphereInversion3Class()
{
    return image::registerClass<kClass, kBehaviour>();
}

} // namespace g3
