// cylinder_product_of_conic_and_line3: the cylinder swept by a closed conic along the direction
// of a line; unbounded, with the line as its axis. Only what moves the conic moves it.
#include "constructions/conics.h"
#include "constructions/spheres.h"

namespace g3 {

namespace {

using namespace construction;

constexpr Class kClass = classRecord(id::cylinder_product_of_conic_and_line3, G3_SOURCE,
                                     {id::out_quadric, id::quadric3}, {{id::in_line, 1, 0}, {id::in_conic, 1, 0}},
                                     L"cpocal3_description_string");

constexpr Element kLine{id::in_line, 0, id::line3};

int sweep(const DEMathKernel& mk, sDEObject* relation, sDEObject* out, sDEObject* line)
{
    DESubline3Info along{};
    if (DEProcessMessage(line, id::get_subline3_info, &along) < 0)
        return 0;
    return sweepAlong(mk, relation, out, along.line, nullptr, [&](const sMKConic3* conic, sMKQuadric3* quadric) {
        return mk.GetCylinderProductOfConicByLine3(conic, along.line, quadric);
    });
}

constexpr SweptCylinder kCylinder{kLine, L"cpocal3_cylinder_product_of_x_string", L"cpocal3_and_x_string", sweep};
constexpr Behaviour kBehaviour = sweptCylinder<kClass, kCylinder>();

} // namespace

bool registerCylinderProductOfConicAndLine3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
