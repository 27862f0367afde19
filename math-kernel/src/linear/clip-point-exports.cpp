// Whether a point shows in the view: its image by the view transformation must lie in the view
// square or cube [-1, 1], its boundary and a band of the tolerance around it included.
#include "algebra/basic-linear-algebra.h"
#include "algebra/point-coordinates.h"
#include "core/flat.h"
#include "kinds.h"
#include "kx3mk/mk-linear-objects.h"
#include "linear/point.h"
#include "transformations/projective-transformation.h"

namespace {

// The image q = M·p of the n homogeneous coordinates, with M stored column by column.
template <int n, class Point>
bool isInView(const Point& point, const double* matrix, int precision)
{
    double p[n], q[n];
    mk::loadPoint(point, p);
    for (int i = 0; i < n; ++i) {
        q[i] = 0.0;
        for (int k = 0; k < n; ++k)
            q[i] += p[k] * matrix[k * n + i];
    }
    if (!mk::BasicLinearAlgebra::hnormalize(n, q, 1, precision))
        return false;
    for (int i = 0; i + 1 < n; ++i)
        if (mk::Traits::sign(1.0 + q[i], precision) < 0 || mk::Traits::sign(q[i] - 1.0, precision) > 0)
            return false;
    return true;
}

} // namespace

MK_EXPORT int MKClipPoint2(const sMKPoint2* point, const sMKTransfo2* view)
{
    return mk::flat::truth([&] { return isInView<3>(mk::in(point), mk::in(view).matrix, mk::Epsilon); });
}

MK_EXPORT int MKClipPoint3(const sMKPoint3* point, const sMKTransfo3* view)
{
    return mk::flat::truth([&] { return isInView<4>(mk::in(point), mk::in(view).matrix, mk::Epsilon); });
}
