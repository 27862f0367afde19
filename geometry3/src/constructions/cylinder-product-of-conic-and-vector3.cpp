// cylinder_product_of_conic_and_vector3: the cylinder swept by a closed conic along a vector,
// bounded by the vector's own subset on its line. Only what moves the conic moves it.
#include "constructions/conics.h"
#include "constructions/spheres.h"
#include "de/de-barrier.h"

namespace g3 {

namespace {

using namespace construction;

DEMessageProc baseProc = nullptr;

constexpr Class kClass{id::cylinder_product_of_conic_and_vector3,
                       G3_SOURCE,
                       id::out_quadric,
                       id::quadric3,
                       {{id::in_vector, 1, 0}, {id::in_conic, 1, 0}},
                       2,
                       L"cpocav3_description_string",
                       false};

constexpr Element kVector{id::in_vector, 0, id::vector3};
constexpr Element kConic{id::in_conic, 0, id::conic3};

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, baseProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sDEObject* vector = input(relation, kVector.attribute, 0, kVector.classId);
        DEQuadric3Info info{};
        DEVector3Info along{};
        if (!vector || DEProcessMessage(vector, id::get_vector3_info, &along) < 0)
            return 0;
        std::optional<DEConic3Info> base = productBase(mk, relation, out, info);
        if (!base || mk.CopyLine3(along.line, info.axis) != 0)
            return 0;
        info.type = along.subset ? DE_QUADRIC_BOUNDED_CYLINDER : DE_QUADRIC_CYLINDER;
        const int subset = along.subset ? mk.CopyLineSubset3(along.subset, info.subset) : mk.SetToFullLineSubset3(info.subset);
        if (subset != 0 || mk.GetCylinderProductOfConicByVector3(base->conic, along.vec, info.quadric) <= 0)
            return 0;
        return DEProcessMessage(out, id::set_quadric3_info, &info) > 0 ? 1 : 0;
    });
}

int isIncidentTo(sDEObject* relation, void* data)
{
    sDEObject* other = equivalentRelation(static_cast<sDEObject*>(data), kClass.id);
    if (!other)
        return 0;
    for (const Element& e : {kConic, kVector})
        if (int same = sameInput(relation, other, e); same != 1)
            return same;
    return 1;
}

int dispatch(sDEObject* relation, int messageId, void* data)
{
    switch (messageId) {
    case de::id::get_text_field:
        return kind::answer(describe(kClass, relation, data, kClass.descriptionKey,
                                     {{kConic.attribute, 0, 0}, {kVector.attribute, 0, 0}}),
                            baseProc, relation, messageId, data);
    case de::id::operate:
        return operate(relation, data);
    case de::id::is_incident_to:
        return isIncidentTo(relation, data);
    case de::id::get_translation_roots:
        return baseConicRoots(relation, data);
    case de::id::stream_incident_objects:
        return streamBaseConic(kClass, relation, data);
    case de::id::process_constructor_input:
        return productStep(kClass, static_cast<DEProcessConstructorInput*>(data), id::vector3, kVector.attribute,
                           L"cpocav3_cylinder_product_of_x_string", L"cpocav3_and_x_string");
    case de::id::get_constructor_flags:
        return constructionFlags;
    default:
        if (Answer a = protocol(kClass, baseProc, relation, messageId, data); a.handled)
            return a.value;
        return baseProc(relation, messageId, data);
    }
}

int cylinderProductOfConicAndVector3MessageProc(sDEObject* relation, int messageId, void* data)
{
    return de::barrier(-1, [&] { return dispatch(relation, messageId, data); });
}

} // namespace

bool registerCylinderProductOfConicAndVector3Class()
{
    return construction::registerClass(kClass, 0, cylinderProductOfConicAndVector3MessageProc, baseProc);
}

} // namespace g3
