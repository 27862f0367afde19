// parallel_lens: an oblique parallel projection. Depth is drawn along the direction at the
// vanishing angle, shortened by the vanishing scale; the lens's zoom factor scales the picture.
#include "lenses/lens.h"

#include "de/de-message-proc.h"

#include <cmath>
#include <numbers>

namespace g3 {

namespace {

struct Rep {
    double vanishingAngle;
    double vanishingScale;
};

constexpr lens::Number<Rep> numbers[] = {{id::vanishing_angle, &Rep::vanishingAngle, 3},
                                         {id::vanishing_scale, &Rep::vanishingScale, 6}};
constinit lens::Kind<Rep> kind{id::parallel_lens, id::lens, G3_SOURCE, Rep{45.0, 1.0}, numbers, "dst != 0", "src != 0"};
constexpr double degreesToRadians = std::numbers::pi / 180.0;
constexpr double depthFactor = -1.0 / 30.0;

void fill(const Rep& rep, double s, double* m)
{
    const double a = rep.vanishingAngle * degreesToRadians;
    const double v = rep.vanishingScale;
    m[0] = s;
    m[5] = s;
    m[8] = -s * v * std::cos(a);
    m[9] = -s * v * std::sin(a);
    m[10] = depthFactor;
    m[15] = 1;
}

} // namespace

bool registerParallelLensClass()
{
    return kind.registerClass(de::messageProc<lens::matrixLensDispatch<kind, fill>>);
}

} // namespace g3
