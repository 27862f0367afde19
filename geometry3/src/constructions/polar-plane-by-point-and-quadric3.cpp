// polar_plane_by_point_and_quadric3: the polar plane of a point with respect to a quadric.
#include "constructions/polars.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

// Supplies the shared polar construction with the data for a point and a quadric. The record names
// the inputs and output, kPolar binds them to the kernel call, and polarBehaviour builds the
// handlers from both.
constexpr Class kClass = classRecord(id::polar_plane_by_point_and_quadric3, G3_SOURCE, {id::out_plane, id::plane3},
                                     {{id::in_point, 1, 0}, {id::in_quadric, 1, 0}}, L"pplbpaq3_description_string");

// Prompts are read by position: point first, quadric first, point second, quadric second.
constexpr Polar kPolar{id::in_point, id::point3, id::in_quadric, id::quadric3,
                       placeBy<&DEMathKernel::GetPolarPlaneByPointAndQuadric3>,
                       {L"pplbpaq3_polar_plane_of_x_string", L"pplbpaq3_polar_plane_wrt_x_string",
                        L"pplbpaq3_of_x_string", L"pplbpaq3_wrt_x_string"}};

constexpr Behaviour kBehaviour = polarBehaviour<kClass, kPolar>();

} // namespace

bool registerPolarPlaneByPointAndQuadric3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
