// polar_point_by_plane_and_quadric3: the pole of a plane with respect to a quadric.
#include "constructions/polars.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

DEMessageProc baseProc = nullptr;

constexpr Class kClass{id::polar_point_by_plane_and_quadric3,
                       G3_SOURCE,
                       id::out_point,
                       id::point3,
                       {{id::in_plane, 1, 0}, {id::in_quadric, 1, 0}},
                       2,
                       L"pppq3_description_string",
                       false};

constexpr Polar kPolar{id::in_plane,
                       id::plane3,
                       id::in_quadric,
                       id::quadric3,
                       {L"pppq3_pole_of_x_string", L"pppq3_pole_with_respect_to_x_string",
                        L"pppq3_of_x_string", L"pppq3_with_respect_to_x_string"},
                       [](const DEMathKernel& mk, void* flat, void* curved, void* out) {
                           return mk.GetPolarPointByPlaneAndQuadric3(static_cast<sMKPlane3*>(flat), static_cast<sMKQuadric3*>(curved),
                                        static_cast<sMKPoint3*>(out));
                       },
                       false,
                       true};

constexpr Behaviour kBehaviour = polarBehaviour<kClass, kPolar, baseProc>();

} // namespace

bool registerPolarPointByPlaneAndQuadric3Class()
{
    return construction::registerClass<kClass, kBehaviour, baseProc>();
}

} // namespace g3
