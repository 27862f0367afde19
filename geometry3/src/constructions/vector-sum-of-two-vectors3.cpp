// vector_sum_of_two_vectors3: the sum of two vectors, drawn from an origin point. A vector may be
// picked twice, for twice itself.
#include "constructions/vectors.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

constexpr Class kClass = twoVectorsClass(id::vector_sum_of_two_vectors3, G3_SOURCE, L"vsotv3_description_string");

constexpr TwoVectors kTwoVectors{&DEMathKernel::GetVectorSumOfTwoVectors3, true,
                                 L"vsotv3_vector_sum_with_x_as_origin_string", L"vsotv3_vector_sum_of_x_string",
                                 L"vsotv3_of_x_string", L"vsotv3_with_x_as_origin_string", L"vsotv3_and_x_string"};

constexpr Behaviour kBehaviour = ofTwoVectors<kClass, kTwoVectors>();

} // namespace

bool registerVectorSumOfTwoVectors3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
