// object_image_by_plane_reflection3: an object's image in a plane mirror, the plane whole or a
// region of it.
#include "images/image.h"

namespace g3 {

namespace {

using namespace construction;
using namespace image;

constexpr Class kClass =
    imageClass(id::object_image_by_plane_reflection3, G3_SOURCE, {{id::in_plane, 1, 0}, {id::in_object, 1, 0}});

// Whole planes and regions both pass. The same test guards the picks and operate, so the two
// accept the same mirrors.
bool isMirror(sDEObject* object)
{
    return DEIsA(object, id::plane3) > 0 || DEIsA(object, id::subplane3) > 0;
}

int operate(sDEObject* relation, void* data)
{
    return operateTransformation(kClass, relation, data, baseProc, nullptr, [&](const DEMathKernel& mk, sMKTransfo3* t) {
        sDEObject* plane = input(relation, id::in_plane);
        // Zeroed first, so info.plane stays null if the message leaves it unset, and the test
        // below catches that. Whole planes and regions answer the same message, which gives the
        // kernel a plane in both cases.
        DESubplane3Info info{};
        return plane && isMirror(plane) && DEProcessMessage(plane, id::get_subplane3_info, &info) >= 0 && info.plane
            && mk.GetPlaneReflectionByPlane3(info.plane, t) >= 1;
    });
}

// A mirror is judged by isMirror in both test slots.
constexpr Reflection kReflection{isMirror,           isMirror,           id::in_plane,      L"oibplr3_reflect_in_x_string",
                                 L"oibplr3_reflect_x_string", L"oibplr3_x_string", L"oibplr3_in_x_string",
                                 L"oibplr3_description_string"};

constexpr image::Behaviour kBehaviour = reflection<kClass, kReflection>(operate);

} // namespace

bool registerObjectImageByPlaneReflection3Class()
{
    return image::registerClass<kClass, kBehaviour>();
}

} // namespace g3
