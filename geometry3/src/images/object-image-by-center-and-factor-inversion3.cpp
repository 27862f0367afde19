// object_image_by_center_and_factor_inversion3: an object's image by the inversion of a centre and
// a factor. The image's class is the one the object names: a line's image is a conic.
#include "images/image.h"

namespace g3 {

namespace {

using namespace construction;
using namespace image;

constexpr Class kClass = imageClass(id::object_image_by_center_and_factor_inversion3, G3_SOURCE,
                                    {{id::in_factor, 1, de::id::real}, {id::in_center, 1, id::point3}, {id::in_object, 1, 0}});

int operate(sDEObject* relation, void* data)
{
    // An inversion is not a linear map, so no sMKTransfo3 is built here: applyInversion works from
    // the object itself and writes the image into out.
    return construction::operate(kClass, relation, data, baseProc, [&](const DEMathKernel&, sDEObject* out) {
        sDEObject* object = input(relation, id::in_object);
        sMKPoint3* centre = de::getMKPoint3(input(relation, id::in_center, 0, id::point3));
        sDEObject* real = input(relation, id::in_factor, 0, de::id::real);
        // The handle stays null until the message fills it, and only an answer of exactly 1 lets
        // it be used.
        sMKReal* factor = nullptr;
        if (!object || !centre || !real || DEProcessMessage(real, de::id::get_kernel_handle, &factor) != 1)
            return 0;
        return applyInversion(object, factor, centre, out) ? 1 : 0;
    });
}

Step describe(sDEObject* relation, void* data)
{
    return construction::describe(kClass, relation, data, L"oibcfi3_description_string",
                                  {{id::in_object, 0, 0}, {id::in_center, 0, 0}, {id::in_factor, 0, 0}});
}

// DEIsA must answer above 0, so a negative answer counts as no.
bool isReal(sDEObject* pick)
{
    return DEIsA(pick, de::id::real) > 0;
}

// Each row ties a slot to the test a pick must pass and to its two prompts. The object to invert
// has no row; its prompts stand in kInversion.
constexpr InversionRole kRoles[] = {
    {id::in_center, isPoint, {L"oibcfi3_inverse_from_x_string", L"oibcfi3_from_x_string"}},
    {id::in_factor, isReal, {L"oibcfi3_inverse_by_x_string", L"oibcfi3_by_x_string"}},
};
constexpr Inversion kInversion{kRoles, {L"oibcfi3_inverse_x_string", L"oibcfi3_x_string"}};

// The input routine is the shared invert template, instantiated with this class and table, so a
// change to the picking rules starts in kRoles.
constexpr image::Behaviour kBehaviour{operate, describe, invert<kClass, kInversion>, 0, nullptr};

} // namespace

bool registerObjectImageByCenterAndFactorInversion3Class()
{
    return image::registerClass<kClass, kBehaviour>();
}

} // namespace g3
