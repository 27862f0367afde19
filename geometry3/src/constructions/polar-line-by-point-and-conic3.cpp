// polar_line_by_point_and_conic3: the polar line of a point with respect to a conic.
#include "constructions/polars.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

DEMessageProc baseProc = nullptr;

constexpr Class kClass{id::polar_line_by_point_and_conic3,
                       G3_SOURCE,
                       id::out_line,
                       id::line3,
                       {{id::in_point, 1, 0}, {id::in_conic, 1, 0}},
                       2,
                       L"plbpac3_description_string",
                       false};

constexpr Polar kPolar{id::in_point,
                       id::point3,
                       id::in_conic,
                       id::conic3,
                       {L"plbpac3_polar_line_of_x_string", L"plbpac3_polar_line_wrt_x_string",
                        L"plbpac3_of_x_string", L"plbpac3_wrt_x_string"},
                       [](const DEMathKernel& mk, void* flat, void* curved, void* out) {
                           return mk.GetPolarLineByPointAndConic3(static_cast<sMKPoint3*>(flat), static_cast<sMKConic3*>(curved),
                                        static_cast<sMKLine3*>(out));
                       },
                       true,
                       false};

constexpr Behaviour kBehaviour = polarBehaviour<kClass, kPolar, baseProc>();

} // namespace

bool registerPolarLineByPointAndConic3Class()
{
    return construction::registerClass<kClass, kBehaviour, baseProc>();
}

} // namespace g3
