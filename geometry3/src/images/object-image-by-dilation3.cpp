// object_image_by_dilation3: an object scaled about a centre, by a number or in the ratio of two
// objects of one class (the distance from the centre to the second picked over the distance to
// the first). A point picked first is always the centre.
#include "helpers/kernel-temporaries.h"
#include "images/image.h"

namespace g3 {

namespace {

using namespace construction;
using namespace image;

// The first two slots are alternatives: processConstructorInput stores either the factor or the
// pair of ratio objects, never both.
constexpr Class kClass = imageClass(id::object_image_by_dilation3, G3_SOURCE,
                                    {{id::in_ratio_objects, 2, 0},
                                     {id::in_factor, 1, de::id::real},
                                     {id::in_center, 1, id::point3},
                                     {id::in_object, 1, 0}});

int operate(sDEObject* relation, void* data)
{
    return operateTransformation(kClass, relation, data, baseProc, "tDilation != 0", [&](const DEMathKernel& mk, sMKTransfo3* t) {
        sDEObject* centre = input(relation, id::in_center, 0, id::point3);
        if (!centre)
            return false;
        // Declared outside the branches because factor may point into it until the kernel call at
        // the end. Inside the else branch it would be destroyed while still in use.
        TemporaryReal ratio(&mk);
        sMKReal* factor = nullptr;
        // A stored number takes precedence, and the ratio objects are read only when there is
        // none.
        if (sDEObject* real = input(relation, id::in_factor, 0, de::id::real)) {
            if (DEProcessMessage(real, de::id::get_kernel_handle, &factor) != 1)
                return false;
        } else {
            sDEObject* first = input(relation, id::in_ratio_objects, 0);
            // The second object is asked for with the class of the first, so a pair of different
            // classes gives no ratio. The test on first keeps DEGetClass from being called on
            // null.
            sDEObject* second = first ? input(relation, id::in_ratio_objects, 1, DEGetClass(first)) : nullptr;
            DEGetDilationFactor request{centre, second, ratio.get()};
            if (!second || !ratio || DEProcessMessage(first, id::get_dilation_factor, &request) != 1)
                return false;
            factor = ratio.get();
        }
        sMKPoint3* c = de::getMKPoint3(centre);
        return c && factor && mk.GetDilationByCenterAndFactor3(c, factor, t) > 0;
    });
}

Step describe(sDEObject* relation, void* data)
{
    // The form is chosen by the same test as in operate, so the text names the inputs the scaling
    // was made from.
    if (input(relation, id::in_factor, 0, de::id::real))
        return construction::describe(kClass, relation, data, L"oibd3_description_string",
                                      {{id::in_object, 0, 0}, {id::in_center, 0, 0}, {id::in_factor, 0, 0}});
    return construction::describe(
        kClass, relation, data, L"oibdto3_description_string",
        {{id::in_object, 0, 0}, {id::in_center, 0, 0}, {id::in_ratio_objects, 0, 0}, {id::in_ratio_objects, 1, 0}});
}

// The values index taken and kPrompts, so the three must keep one order. They say nothing about
// the order of picking.
enum Role { object, factor, centre, firstRatio, secondRatio };

constexpr RoleKeys kPrompts[] = {
    {L"oibd3_dilate_x_string", L"oibd3_x_string"},
    {L"oibd3_dilate_by_x_string", L"oibd3_by_x_string"},
    {L"oibd3_dilate_from_x_string", L"oibd3_from_x_string"},
    {L"oibd3_dilate_in_the_ratio_of_x_string", L"oibd3_in_the_ratio_of_x_string"},
    {nullptr, L"oibd3_and_x_string"},
};

int processConstructorInput(void* data)
{
    auto* pci = static_cast<DEProcessConstructorInput*>(data);
    if (auto early = opening(kClass, pci, 4))
        return *early;
    int taken[5] = {-1, -1, -1, -1, -1};
    Role last = object;
    // The roles are worked out afresh from all picks on each call, and the first matching branch
    // wins. The centre is tried first, then the ratio, the number and last the object. Factor and
    // ratio shut each other out. If A, B and C are of one class that can define a ratio, picking a
    // point, A, B, C gives taken = {3, -1, 0, 1, 2}.
    for (int i = 0; i < pci->nInput; ++i) {
        sDEObject* pick = pickAt(pci, i);
        if (taken[centre] < 0 && isPoint(pick))
            last = centre;
        else if (taken[factor] < 0 && taken[firstRatio] < 0 && ask(pick, id::query_define_dilation_factor) >= 1)
            last = firstRatio;
        else if (taken[factor] < 0 && taken[firstRatio] < 0 && DEIsA(pick, de::id::real) > 0)
            last = factor;
        else if (taken[firstRatio] >= 0 && taken[secondRatio] < 0
                 && DEIsA(pick, DEGetClass(pci->input[taken[firstRatio]])) > 0)
            last = secondRatio;
        else if (taken[object] < 0 && isTransformable(pick))
            last = object;
        else
            return 0;
        // After the loop, last is the role of the newest pick, which selects the prompt.
        taken[last] = i;
    }
    pci->prompt = rolePrompt(pci->nInput, kPrompts[last]);
    // A first ratio object alone gives no scale. With centre, first ratio object and object
    // picked, taken = {2, -1, 0, 1, -1} and the construction still waits for a fourth pick.
    const bool scaled = taken[factor] >= 0 || taken[secondRatio] >= 0;
    if (pci->nInput < 3 || taken[object] < 0 || taken[centre] < 0 || !scaled)
        return 1;
    sDEObject* picked = pci->input[taken[object]];
    const int outputClass = DEGetClass(DEDereference(picked));
    sDEObject* at = pci->input[taken[centre]];
    if (taken[factor] >= 0)
        return complete(kClass, pci,
                        {{id::in_object, {picked}}, {id::in_center, {at}}, {id::in_factor, {pci->input[taken[factor]]}}},
                        outputClass);
    // The pair is stored in reverse of the picking order. In operate the later pick thus receives
    // get_dilation_factor and the earlier one travels in the request; swapping them would invert
    // the ratio.
    return complete(kClass, pci,
                    {{id::in_object, {picked}},
                     {id::in_center, {at}},
                     {id::in_ratio_objects, {pci->input[taken[secondRatio]], pci->input[taken[firstRatio]]}}},
                    outputClass);
}

constexpr image::Behaviour kBehaviour{operate, describe, processConstructorInput, 0, nullptr};

} // namespace

bool registerObjectImageByDilation3Class()
{
    return image::registerClass<kClass, kBehaviour>();
}

} // namespace g3
