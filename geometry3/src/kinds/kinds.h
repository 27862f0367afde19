// What the kinds share beyond the protocol: their kernel values and the creation words that tell
// the engine's drawn-object base which graphic attributes a kind has.
#ifndef KX3DE_GEOMETRY3_KINDS_H
#define KX3DE_GEOMETRY3_KINDS_H

#include "kinds/kind-protocol.h"

namespace g3::kind {

constexpr int pointCreationWord = 0x9007;
constexpr int curveCreationWord = 0x19038;
constexpr int surfaceCreationWord = 0x293b8;
constexpr int sublineCreationWord = 0x1903f;
constexpr int subplaneCreationWord = 0x293bf;

constexpr ValueFunctions<sMKPoint3> point3Value{
    &DEMathKernel::CreatePoint3, &DEMathKernel::DestroyPoint3,   &DEMathKernel::CopyPoint3,
    &DEMathKernel::ParsePoint3,  &DEMathKernel::SerializePoint3, &DEMathKernel::GetPointDoubleCoordinates3,
    4};
constexpr ValueFunctions<sMKLine3> line3Value{
    &DEMathKernel::CreateLine3, &DEMathKernel::DestroyLine3,   &DEMathKernel::CopyLine3,
    &DEMathKernel::ParseLine3,  &DEMathKernel::SerializeLine3, &DEMathKernel::GetLineDoubleCoordinates3,
    6};
constexpr ValueFunctions<sMKPlane3> plane3Value{
    &DEMathKernel::CreatePlane3, &DEMathKernel::DestroyPlane3,   &DEMathKernel::CopyPlane3,
    &DEMathKernel::ParsePlane3,  &DEMathKernel::SerializePlane3, &DEMathKernel::GetPlaneDoubleCoordinates3,
    4};
constexpr ValueFunctions<sMKVector3> vector3Value{
    &DEMathKernel::CreateVector3, &DEMathKernel::DestroyVector3,   &DEMathKernel::CopyVector3,
    &DEMathKernel::ParseVector3,  &DEMathKernel::SerializeVector3, &DEMathKernel::GetVectorDoubleCoordinates3,
    3};
constexpr ValueFunctions<sMKTransfo3> transfo3Value{
    &DEMathKernel::CreateTransfo3, &DEMathKernel::DestroyTransfo3,   &DEMathKernel::CopyTransfo3,
    &DEMathKernel::ParseTransfo3,  &DEMathKernel::SerializeTransfo3, &DEMathKernel::GetTransfoDoubleMatrix3,
    16};

} // namespace g3::kind

#endif
