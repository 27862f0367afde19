// cylinder_product_of_conic_and_line3: the cylinder swept by a closed conic along the direction
// of a line; unbounded, with the line as its axis. Only what moves the conic moves it.
#include "constructions/conics.h"
#include "constructions/spheres.h"

namespace g3 {

namespace {

using namespace construction;

DEMessageProc baseProc = nullptr;

constexpr Class kClass{id::cylinder_product_of_conic_and_line3,
                       G3_SOURCE,
                       id::out_quadric,
                       id::quadric3,
                       {{id::in_line, 1, 0}, {id::in_conic, 1, 0}},
                       2,
                       L"cpocal3_description_string",
                       false};

constexpr Element kLine{id::in_line, 0, id::line3};

int sweep(const DEMathKernel& mk, sDEObject* relation, sDEObject* out, sDEObject* line)
{
    DEQuadric3Info info{};
    DESubline3Info along{};
    if (DEProcessMessage(line, id::get_subline3_info, &along) < 0)
        return 0;
    std::optional<DEConic3Info> base = productBase(mk, relation, out, info);
    if (!base || mk.CopyLine3(along.line, info.axis) != 0)
        return 0;
    info.type = DE_QUADRIC_CYLINDER;
    if (mk.SetToFullLineSubset3(info.subset) != 0
        || mk.GetCylinderProductOfConicByLine3(base->conic, along.line, info.quadric) <= 0)
        return 0;
    return DEProcessMessage(out, id::set_quadric3_info, &info) > 0 ? 1 : 0;
}

constexpr SweptCylinder kCylinder{kLine, L"cpocal3_cylinder_product_of_x_string", L"cpocal3_and_x_string", sweep};
constexpr Behaviour kBehaviour = sweptCylinder<kClass, kCylinder, baseProc>();

} // namespace

bool registerCylinderProductOfConicAndLine3Class()
{
    return construction::registerClass<kClass, kBehaviour, baseProc>();
}

} // namespace g3
