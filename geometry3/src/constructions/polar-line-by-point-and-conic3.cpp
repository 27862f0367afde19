// polar_line_by_point_and_conic3: the polar line of a point with respect to a conic.
#include "constructions/polars.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

constexpr Class kClass = classRecord(id::polar_line_by_point_and_conic3, G3_SOURCE, {id::out_line, id::line3},
                                     {{id::in_point, 1, 0}, {id::in_conic, 1, 0}}, L"plbpac3_description_string");

constexpr Polar kPolar{id::in_point, id::point3, id::in_conic, id::conic3,
                       placeBy<&DEMathKernel::GetPolarLineByPointAndConic3>,
                       {L"plbpac3_polar_line_of_x_string", L"plbpac3_polar_line_wrt_x_string",
                        L"plbpac3_of_x_string", L"plbpac3_wrt_x_string"}};

// Its description is the base's, not one of its own.
constexpr Behaviour kBehaviour = polarBehaviour<kClass, kPolar>(textFieldsOfBase);

} // namespace

bool registerPolarLineByPointAndConic3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
