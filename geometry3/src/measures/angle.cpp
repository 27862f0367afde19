/*
 * Supplies the small vector algebra of the angle marks and the step that sends a finished mark to
 * its object. A measure takes directions from kernel lines or point differences, brings them to
 * unit length, scales them and passes them to setMark as offsets from the vertex. No state is kept
 * between calls.
 */
#include "measures/angle.h"

#include <cmath>

namespace g3::angle {

double length(const Vector& v)
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

// Lengths below 2^-40, about 9.1e-13, count as zero: frexp writes them with an exponent of -40 or
// less. On false v is left as it was, so callers can test the result and choose another direction.
bool normalise(Vector& v)
{
    const double n = length(v);
    int exponent = 0;
    if (n == 0 || (std::frexp(n, &exponent), exponent < -39))
        return false;
    for (double& c : v)
        c /= n;
    return true;
}

Vector operator+(const Vector& a, const Vector& b)
{
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

Vector operator-(const Vector& a, const Vector& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

Vector operator*(double s, const Vector& v)
{
    return {s * v[0], s * v[1], s * v[2]};
}

bool direction(const DEMathKernel& mk, const sMKLine3* line, Vector& d)
{
    double plucker[6];
    if (mk.GetLineDoubleCoordinates3(line, plucker) < 0)
        return false;
    d = {plucker[0], plucker[1], plucker[2]};
    return true;
}

bool setMark(sDEObject* mark, bool right, const Vector& vertex, const Vector& first, const Vector& bisector,
             const Vector& second)
{
    // The record holds absolute positions, so the vertex is added to each offset here and callers
    // must not add it themselves.
    DEAngleMark3Info info{};
    info.right = right;
    const Vector points[3] = {vertex + first, vertex + bisector, vertex + second};
    double* record[3] = {info.firstArm, info.bisector, info.secondArm};
    for (int p = 0; p < 3; ++p)
        for (int i = 0; i < 3; ++i)
            record[p][i] = points[p][i];
    return DEProcessMessage(mark, id::set_angle_mark3_info, &info) == 1;
}

} // namespace g3::angle
