// vector_sum_of_two_vectors3: the sum of two vectors, drawn from an origin point. A vector may be
// picked twice, for twice itself.
#include "constructions/vectors.h"
#include "de/de-barrier.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

DEMessageProc baseProc = nullptr;

constexpr Class kClass{id::vector_sum_of_two_vectors3,
                       G3_SOURCE,
                       id::out_vector,
                       id::vector3,
                       {{id::in_origin, 1, 0}, {id::in_vectors, 2, 0}},
                       2,
                       L"vsotv3_description_string",
                       false};

constexpr TwoVectors kTwoVectors{&DEMathKernel::GetVectorSumOfTwoVectors3,
                                 true,
                                 L"vsotv3_vector_sum_with_x_as_origin_string",
                                 L"vsotv3_vector_sum_of_x_string",
                                 L"vsotv3_of_x_string",
                                 L"vsotv3_with_x_as_origin_string",
                                 L"vsotv3_and_x_string"};

int vectorSumOfTwoVectors3MessageProc(sDEObject* relation, int messageId, void* data)
{
    return de::barrier(-1, [&] { return ofTwoVectors(kClass, kTwoVectors, baseProc, relation, messageId, data); });
}

} // namespace

bool registerVectorSumOfTwoVectors3Class()
{
    return construction::registerClass<vectorSumOfTwoVectors3MessageProc>(kClass, 0, baseProc);
}

} // namespace g3
