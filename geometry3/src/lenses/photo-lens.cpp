// photo_lens: a perspective projection whose strength is pcoef: a point at depth z is divided by
// 1 - pcoef·z. A pcoef of 0 gives a parallel projection straight along the depth.
#include "lenses/lens.h"

#include "de/de-message-proc.h"

namespace g3 {

namespace {

struct Rep {
    double pcoef;
};

constexpr lens::Number<Rep> numbers[] = {{id::pcoef, &Rep::pcoef, 3}};
constinit lens::Kind<Rep> kind{id::photo_lens, id::lens, G3_SOURCE, Rep{0.0}, numbers, "rep2 != 0", "rep2 != 0"};
// The depth range: half its length, and the product that puts the eye at distance 0.9 / pcoef.
constexpr double halfDepth = 60.0;
constexpr double eyeFactor = 0.9;

void fill(const Rep& rep, double s, double* m)
{
    const double p = rep.pcoef;
    // A strong perspective brings the eye within the depth range; the range then starts behind it.
    double d = halfDepth, n = 0, f = 2 * halfDepth;
    if (p > 0 && eyeFactor / p < halfDepth) {
        d = eyeFactor / p;
        n = d - halfDepth;
        f = d + halfDepth;
    }
    m[0] = s;
    m[5] = s;
    m[10] = (p * n - 2) / f;
    m[11] = -p;
    m[14] = (2 * p * d * halfDepth + n) / f;
    m[15] = 1;
}

} // namespace

bool registerPhotoLensClass()
{
    return kind.registerClass(de::messageProc<lens::matrixLensDispatch<kind, fill>>);
}

} // namespace g3
