// polar_point_by_line_and_conic3: the pole of a line with respect to a conic.
#include "constructions/polars.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

// Describes the pole of a line to the shared polar code, which does the picking and solving. The
// line takes the flat role and the conic the curved one, and the result is a point.
constexpr Class kClass = classRecord(id::polar_point_by_line_and_conic3, G3_SOURCE, {id::out_point, id::point3},
                                     {{id::in_line, 1, 0}, {id::in_conic, 1, 0}}, L"pplc3_description_string");

// The first two prompts serve a first pick, the last two a completed pair.
constexpr Polar kPolar{id::in_line, id::line3, id::in_conic, id::conic3,
                       placeBy<&DEMathKernel::GetPolarPointByLineAndConic3>,
                       {L"pplc3_pole_of_x_string", L"pplc3_pole_with_respect_to_x_string",
                        L"pplc3_of_x_string", L"pplc3_with_respect_to_x_string"}};

constexpr Behaviour kBehaviour = polarBehaviour<kClass, kPolar>();

} // namespace

bool registerPolarPointByLineAndConic3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
