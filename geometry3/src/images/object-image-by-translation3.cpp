// object_image_by_translation3: an object moved by a vector, or by the vector from one point to
// another. A point picked before any vector starts the two-point form, so a point to move is
// picked after the vector or after both points.
#include "images/image.h"

namespace g3 {

namespace {

using namespace construction;
using namespace image;

// The vector and the pair of points are alternatives; a finished construction stores one of them
// beside the object.
constexpr Class kClass = imageClass(id::object_image_by_translation3, G3_SOURCE,
                                    {{id::in_vector, 1, id::vector3}, {id::in_points, 2, id::point3}, {id::in_object, 1, 0}});

int operate(sDEObject* relation, void* data)
{
    return operateTransformation(kClass, relation, data, baseProc, nullptr, [&](const DEMathKernel& mk, sMKTransfo3* t) {
        sDEObject* vector = input(relation, id::in_vector, 0, id::vector3);
        sMKPoint3* from = de::getMKPoint3(input(relation, id::in_points, 0));
        sMKPoint3* to = de::getMKPoint3(input(relation, id::in_points, 1));
        // Both forms end in this temporary, so one kernel call at the end builds the translation
        // for either.
        TemporaryVector3 v(&mk);
        if (!v)
            return false;
        // Two usable points take precedence. If either is missing, the vector form is tried, and
        // it fails when no vector is there.
        if (from && to) {
            if (mk.GetVectorByTwoPoints3(from, to, v.get()) < 1)
                return false;
        } else {
            // The vector is copied into v, so the input's own value is only read.
            DEVector3Info info{};
            if (!vector || DEProcessMessage(vector, id::get_vector3_info, &info) < 1 || mk.CopyVector3(info.vec, v.get()) < 0)
                return false;
        }
        return mk.GetTranslationByVector3(v.get(), t) >= 1;
    });
}

Step describe(sDEObject* relation, void* data)
{
    // The text follows the form that was stored: a stored vector selects the one-vector sentence,
    // otherwise both points are named.
    if (stored(relation, id::in_vector))
        return construction::describe(kClass, relation, data, L"oibt3_description_string",
                                      {{id::in_object, 0, 0}, {id::in_vector, 0, 0}});
    return construction::describe(kClass, relation, data, L"oibttp3_description_string",
                                  {{id::in_object, 0, 0}, {id::in_points, 0, 0}, {id::in_points, 1, 0}});
}

// The values index taken and kPrompts, so all three must keep one order.
enum Role { object, vector, firstPoint, secondPoint };

constexpr RoleKeys kPrompts[] = {
    {L"oibt3_translate_x_string", L"oibt3_x_string"},
    {L"oibt3_translate_by_x_string", L"oibt3_by_x_string"},
    {L"oibt3_translate_from_x_string", L"oibt3_from_x_string"},
    {nullptr, L"oibt3_to_x_string"},
};

int processConstructorInput(void* data)
{
    auto* pci = static_cast<DEProcessConstructorInput*>(data);
    if (auto early = opening(kClass, pci))
        return *early;
    if (pci->nInput < 0)
        return 0;
    // An entry is the index of a pick, or -1 while the role is open.
    int taken[4] = {-1, -1, -1, -1};
    Role last = object;
    // Roles are worked out afresh on each call, and the order of the tests decides what a point
    // means. Three points A, B, C give taken = {2, -1, 0, 1}: from A to B, moving C. A vector
    // followed by a point gives {1, 0, -1, -1}, because a taken vector closes both point roles.
    // After a first point, a vector can only be the object.
    for (int i = 0; i < pci->nInput; ++i) {
        sDEObject* pick = pickAt(pci, i);
        if (taken[vector] < 0 && taken[firstPoint] < 0 && DEIsA(pick, id::vector3) > 0)
            last = vector;
        else if (taken[vector] < 0 && taken[firstPoint] < 0 && isPoint(pick))
            last = firstPoint;
        else if (taken[vector] < 0 && taken[firstPoint] >= 0 && taken[secondPoint] < 0 && isPoint(pick))
            last = secondPoint;
        else if (taken[object] < 0 && isTransformable(pick))
            last = object;
        else
            return 0;
        taken[last] = i;
    }
    if (pci->nInput <= 4)
        pci->prompt = rolePrompt(pci->nInput, kPrompts[last]);
    // While the user hovers, the vector between the two points is offered as a hint as soon as
    // both are known, even before there is an object to move. If the relation cannot be made,
    // nothing is handed over and the construction goes on.
    if (taken[secondPoint] >= 0 && pci->hover) {
        kind::Made hint = kind::makeRelation(pci->owner, id::vector_by_two_points3,
                                             {{id::in_origin, {pci->input[taken[firstPoint]]}},
                                              {id::in_end, {pci->input[taken[secondPoint]]}}},
                                             id::vector3, id::out_vector);
        if (hint.relation) {
            handTo(pci->hints, hint.relation);
            handTo(pci->hints, hint.output);
        }
    }
    // A first point alone does not fix a movement, so the construction keeps waiting until the
    // second point or a vector is there as well as the object.
    if (taken[object] < 0 || (taken[vector] < 0 && taken[secondPoint] < 0))
        return 1;
    sDEObject* picked = pci->input[taken[object]];
    const int outputClass = DEGetClass(DEDereference(picked));
    // A taken vector excludes the points, so the choice of form is unambiguous.
    if (taken[vector] >= 0)
        return complete(kClass, pci, {{id::in_object, {picked}}, {id::in_vector, {pci->input[taken[vector]]}}},
                        outputClass);
    // The points keep their picking order, since operate reads index 0 as the start and 1 as the
    // end. Reversed, the object would move the opposite way.
    return complete(kClass, pci,
                    {{id::in_object, {picked}},
                     {id::in_points, {pci->input[taken[firstPoint]], pci->input[taken[secondPoint]]}}},
                    outputClass);
}

constexpr image::Behaviour kBehaviour{operate, describe, processConstructorInput, 0, nullptr};

} // namespace

bool registerObjectImageByTranslation3Class()
{
    return image::registerClass<kClass, kBehaviour>();
}

} // namespace g3
