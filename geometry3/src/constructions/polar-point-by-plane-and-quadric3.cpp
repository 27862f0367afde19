// polar_point_by_plane_and_quadric3: the pole of a plane with respect to a quadric.
#include "constructions/polars.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

// Sets up the pole of a plane as data for the shared polar code. The plane is the flat input and
// the quadric the curved one, and the kernel call named in kPolar fills the output point.
constexpr Class kClass = classRecord(id::polar_point_by_plane_and_quadric3, G3_SOURCE, {id::out_point, id::point3},
                                     {{id::in_plane, 1, 0}, {id::in_quadric, 1, 0}}, L"pppq3_description_string");

// Each kind must suit its attribute, since both solving and picking test inputs against it.
constexpr Polar kPolar{id::in_plane, id::plane3, id::in_quadric, id::quadric3,
                       placeBy<&DEMathKernel::GetPolarPointByPlaneAndQuadric3>,
                       {L"pppq3_pole_of_x_string", L"pppq3_pole_with_respect_to_x_string",
                        L"pppq3_of_x_string", L"pppq3_with_respect_to_x_string"}};

constexpr Behaviour kBehaviour = polarBehaviour<kClass, kPolar>();

} // namespace

bool registerPolarPointByPlaneAndQuadric3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
