// What the kinds share beyond the protocol: their kernel values and the creation words that tell
// the engine's drawn-object base which graphic attributes a kind has.
#ifndef KX3DE_GEOMETRY3_KINDS_H
#define KX3DE_GEOMETRY3_KINDS_H

#include "kinds/kind-protocol.h"

#include <type_traits>

namespace g3::kind {

constexpr int pointCreationWord = 0x9007;
constexpr int curveCreationWord = 0x19038;
constexpr int surfaceCreationWord = 0x293b8;
constexpr int sublineCreationWord = 0x1903f;
constexpr int subplaneCreationWord = 0x293bf;
constexpr int netCreationWord = 0x193bf;

// The life cycle of every kernel handle kind a rep holds.
#define G3_HANDLE_FUNCTIONS(Kind) \
    HandleFunctions<sMK##Kind> { &DEMathKernel::Create##Kind, &DEMathKernel::Destroy##Kind, &DEMathKernel::Copy##Kind }
constexpr auto point3Handle = G3_HANDLE_FUNCTIONS(Point3);
constexpr auto line3Handle = G3_HANDLE_FUNCTIONS(Line3);
constexpr auto plane3Handle = G3_HANDLE_FUNCTIONS(Plane3);
constexpr auto vector3Handle = G3_HANDLE_FUNCTIONS(Vector3);
constexpr auto lineSubset3Handle = G3_HANDLE_FUNCTIONS(LineSubset3);
constexpr auto planeSubset3Handle = G3_HANDLE_FUNCTIONS(PlaneSubset3);
constexpr auto conic3Handle = G3_HANDLE_FUNCTIONS(Conic3);
constexpr auto conicSubset3Handle = G3_HANDLE_FUNCTIONS(ConicSubset3);
constexpr auto quadric3Handle = G3_HANDLE_FUNCTIONS(Quadric3);
constexpr auto net3Handle = G3_HANDLE_FUNCTIONS(Net3);
constexpr auto lineParameter3Handle = G3_HANDLE_FUNCTIONS(LineParameter3);
constexpr auto planeParameter3Handle = G3_HANDLE_FUNCTIONS(PlaneParameter3);
constexpr auto polygonParameter3Handle = G3_HANDLE_FUNCTIONS(PolygonParameter3);
constexpr auto conicParameter3Handle = G3_HANDLE_FUNCTIONS(ConicParameter3);
constexpr auto circleArcParameter3Handle = G3_HANDLE_FUNCTIONS(CircleArcParameter3);
constexpr auto quadricParameter3Handle = G3_HANDLE_FUNCTIONS(QuadricParameter3);

// Their text forms, for the kinds whose value is one handle.
#define G3_VALUE_FUNCTIONS(Kind, readDoubles, count)                                                         \
    ValueFunctions<sMK##Kind> { G3_HANDLE_FUNCTIONS(Kind), &DEMathKernel::Parse##Kind, &DEMathKernel::Serialize##Kind, \
                                &DEMathKernel::readDoubles, count }
constexpr auto point3Value = G3_VALUE_FUNCTIONS(Point3, GetPointDoubleCoordinates3, 4);
constexpr auto line3Value = G3_VALUE_FUNCTIONS(Line3, GetLineDoubleCoordinates3, 6);
constexpr auto plane3Value = G3_VALUE_FUNCTIONS(Plane3, GetPlaneDoubleCoordinates3, 4);
constexpr auto vector3Value = G3_VALUE_FUNCTIONS(Vector3, GetVectorDoubleCoordinates3, 3);
constexpr auto transfo3Value = G3_VALUE_FUNCTIONS(Transfo3, GetTransfoDoubleMatrix3, 16);
#undef G3_VALUE_FUNCTIONS
#undef G3_HANDLE_FUNCTIONS

// Draws the part inside the region of a value's subset (a copy of from, or the whole value when
// from is null) through a subset made for the drawing alone: 0, or -1 after a report against
// source, the caller's file.
template <class Subset, class Value, class Clip, class Discretize>
int drawClipped(const DEMathKernel& mk, const DEGraphicDevice& dev, const HandleFunctions<Subset>& subset, Clip clip,
                Discretize discretize, std::type_identity_t<const Subset*> from, const Value* value,
                const sMKTransfo3* region, const char* source)
{
    Subset* clipped = (mk.*subset.create)();
    if (DEFailsHere(clipped != nullptr, source, __LINE__, "subset != 0"))
        return -1;
    int s = from ? (mk.*subset.copy)(from, clipped) : 0;
    if (s >= 0)
        s = (mk.*clip)(clipped, value, region);
    if (s >= 0)
        s = (mk.*discretize)(clipped, value, &dev.mkDevice);
    (mk.*subset.destroy)(clipped);
    return DEFailsHere(s >= 0, source, __LINE__, "s >= 0") ? -1 : 0;
}

} // namespace g3::kind

#endif
