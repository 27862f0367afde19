// What the angle measures share: degrees, their dimension and type text, and the vector algebra of
// their marks.
#ifndef KX3DE_GEOMETRY3_ANGLE_H
#define KX3DE_GEOMETRY3_ANGLE_H

#include "measures/measure.h"

#include <array>

namespace g3::angle {

using Vector = std::array<double, 3>;

// The angle's number is in degrees: the angle unit to the first power.
constexpr int dimension[3] = {1, 0, 0};
constexpr bool degrees = true;
// A right angle's arms are the sides of a square whose diagonal is the mark's radius.
constexpr double squareSide = 0.7071067811865476;

// The record of an angle measure: its number in degrees, typed "angle3", and its angle mark when
// it has one. The circle-arc angle tells its number the dimension first.
constexpr measure::Class angleClass(int classId, const char* source, std::initializer_list<construction::Input> inputs,
                                    bool marked, bool dimensionFirst, const wchar_t* labelKey)
{
    return {measure::relationClass(classId, source, de::id::real, inputs),
            marked ? id::out_angle_mark : 0,
            marked ? id::angle_mark3 : 0,
            {dimension[0], dimension[1], dimension[2]},
            dimensionFirst,
            true,
            L"angle3",
            labelKey};
}

double length(const Vector& v);
// v of unit length; false when its length counts as zero (the kernel's bound on weights).
bool normalise(Vector& v);
Vector operator+(const Vector& a, const Vector& b);
Vector operator-(const Vector& a, const Vector& b);
Vector operator*(double s, const Vector& v);
// The first three Plücker coordinates of a kernel line: its direction.
bool direction(const DEMathKernel& mk, const sMKLine3* line, Vector& d);
// Sends the record {right, vertex + first, vertex + bisector, vertex + second}; true when the
// mark took it.
bool setMark(sDEObject* mark, bool right, const Vector& vertex, const Vector& first, const Vector& bisector,
             const Vector& second);

} // namespace g3::angle

#endif
