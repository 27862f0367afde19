// cylinder_product_of_conic_and_vector3: the cylinder swept by a closed conic along a vector,
// bounded by the vector's own subset on its line. Only what moves the conic moves it.
#include "constructions/conics.h"
#include "constructions/spheres.h"

namespace g3 {

namespace {

using namespace construction;

constexpr Class kClass = classRecord(id::cylinder_product_of_conic_and_vector3, G3_SOURCE,
                                     {id::out_quadric, id::quadric3}, {{id::in_vector, 1, 0}, {id::in_conic, 1, 0}},
                                     L"cpocav3_description_string");

constexpr Element kVector{id::in_vector, 0, id::vector3};

int sweep(const DEMathKernel& mk, sDEObject* relation, sDEObject* out, sDEObject* vector)
{
    DEVector3Info along{};
    if (DEProcessMessage(vector, id::get_vector3_info, &along) < 0)
        return 0;
    return sweepAlong(mk, relation, out, along.line, along.subset, [&](const sMKConic3* conic, sMKQuadric3* quadric) {
        return mk.GetCylinderProductOfConicByVector3(conic, along.vec, quadric);
    });
}

constexpr SweptCylinder kCylinder{kVector, L"cpocav3_cylinder_product_of_x_string", L"cpocav3_and_x_string", sweep};
constexpr Behaviour kBehaviour = sweptCylinder<kClass, kCylinder>();

} // namespace

bool registerCylinderProductOfConicAndVector3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
