// cylinder_product_of_conic_and_vector3: the cylinder swept by a closed conic along a vector,
// bounded by the vector's own subset on its line. Only what moves the conic moves it.
#include "constructions/conics.h"
#include "constructions/spheres.h"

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

int sweep(const DEMathKernel& mk, sDEObject* relation, sDEObject* out, sDEObject* vector)
{
    DEQuadric3Info info{};
    DEVector3Info along{};
    if (DEProcessMessage(vector, id::get_vector3_info, &along) < 0)
        return 0;
    std::optional<DEConic3Info> base = productBase(mk, relation, out, info);
    if (!base || mk.CopyLine3(along.line, info.axis) != 0)
        return 0;
    info.type = along.subset ? DE_QUADRIC_BOUNDED_CYLINDER : DE_QUADRIC_CYLINDER;
    const int subset = along.subset ? mk.CopyLineSubset3(along.subset, info.subset) : mk.SetToFullLineSubset3(info.subset);
    if (subset != 0 || mk.GetCylinderProductOfConicByVector3(base->conic, along.vec, info.quadric) <= 0)
        return 0;
    return DEProcessMessage(out, id::set_quadric3_info, &info) > 0 ? 1 : 0;
}

constexpr SweptCylinder kCylinder{kVector, L"cpocav3_cylinder_product_of_x_string", L"cpocav3_and_x_string", sweep};
constexpr Behaviour kBehaviour = sweptCylinder<kClass, kCylinder, baseProc>();

} // namespace

bool registerCylinderProductOfConicAndVector3Class()
{
    return construction::registerClass<kClass, kBehaviour, baseProc>();
}

} // namespace g3
