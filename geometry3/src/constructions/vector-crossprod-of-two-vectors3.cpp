// vector_crossprod_of_two_vectors3: the cross product of two vectors, drawn from an origin point.
// Parallel vectors give a defined vector of length zero; one vector is not picked twice.
#include "constructions/vectors.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

constexpr Class kClass = twoVectorsClass(id::vector_crossprod_of_two_vectors3, G3_SOURCE, L"vcpotv3_description_string");

constexpr TwoVectors kTwoVectors{&DEMathKernel::GetVectorCrossProductOfTwoVectors3, false,
                                 L"vcpotv3_vector_crossprod_with_x_as_origin_string", L"vcpotv3_vector_crossprod_of_x_string",
                                 L"vcpotv3_of_x_string", L"vcpotv3_with_x_as_origin_string", L"vcpotv3_and_x_string"};

constexpr Behaviour kBehaviour = ofTwoVectors<kClass, kTwoVectors>();

} // namespace

bool registerVectorCrossprodOfTwoVectors3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
