// The live texts of coordinates and equations: numbers with a chosen count of decimals and the
// document's decimal separator, exact values such as 3+√2 or 1/2 where the kernel recognises
// them, the variable name of an object, and ∞ for an object at infinity, in the tag format of
// live texts. Everything is appended to the caller's text.
#ifndef KX3DE_GEOMETRY3_COORDINATE_TEXT_H
#define KX3DE_GEOMETRY3_COORDINATE_TEXT_H

#include "de/de.h"

#include <string>

namespace de {

// The exact value (a + b·√r)/q times letter^power; q = 0 stands for infinity.
bool appendRationalMonomial(std::wstring& text, const MKRealApproximation& value, wchar_t letter, int power,
                            bool plusSign, bool force);
// Greatest common divisor of the absolute values; 0 for two zeros.
int gcd(int a, int b);

// The affine coordinates of a homogeneous point, each in an anchor of its letter.
void appendPointCoordinates(std::wstring& text, const double* coordinates, int decimals, bool exact,
                            wchar_t decimalSeparator, wchar_t coordinateSeparator, bool editable);
// a·x + b·y + c·z = k for the plane (a, b, c, d). The fifth argument is not read.
void appendPlaneEquation(std::wstring& text, const double* plane, int decimals, bool exact, bool, wchar_t decimalSeparator);
// A line of direction d and moment m, (d0, d1, d2, m0, m1, m2), as two plane equations.
void appendLineEquation(std::wstring& text, const double* line, int decimals, bool exact, wchar_t decimalSeparator);
void appendSphereEquation(std::wstring& text, const double* center, double radius, int decimals, bool exact,
                          wchar_t decimalSeparator);
// The object's variable name as its owner knows it, in brackets; nothing when it has none.
void appendInputVarName(std::wstring& text, sDEObject* object);

} // namespace de

#endif
