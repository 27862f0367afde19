// What is read off a space conic as other objects: its plane, its first frame point, its centre,
// its affine kind and a circle's radius.
#include "algebra/point-coordinates.h"
#include "conics/conic3.h"
#include "core/flat.h"
#include "core/scalar.h"
#include "kinds.h"
#include "kx3mk/mk-conics.h"
#include "linear/plane3.h"
#include "linear/point.h"

using QS = mk::QuadraticSystems;

namespace {

constexpr int p = mk::Epsilon;

} // namespace

MK_EXPORT int MKGetPlaneOfConic3(const sMKConic3* conic, sMKPlane3* out)
{
    return mk::flat::truth([&] {
        auto& plane = mk::out(out);
        return QS::planeOfConic(mk::in(conic), plane, p);
    });
}

// The frame point as stored, at whatever scale.
MK_EXPORT int MKGetOriginOfConic3(const sMKConic3* conic, sMKPoint3* out)
{
    return mk::flat::status([&] {
        auto& point = mk::out(out);
        const auto& curve = mk::in(conic);
        const double x[4] = {curve.frame[0][0], curve.frame[0][1], curve.frame[0][2], curve.frame[0][3]};
        mk::storePoint(x, point);
        return 1;
    });
}

MK_EXPORT int MKGetCenterOfConic3(const sMKConic3* conic, sMKPoint3* out)
{
    return mk::flat::truth([&] {
        auto& centre = mk::out(out);
        return QS::getCenterOfConic3(mk::in(conic), centre, p);
    });
}

MK_EXPORT int MKGetAffineKindOfConic3(const sMKConic3* conic)
{
    return mk::flat::status([&] {
        const int kind = QS::affineKindOfConic3(mk::in(conic), p);
        return kind >= 0 ? kind : -1;
    });
}

MK_EXPORT int MKGetRadiusOfCircle3(const sMKConic3* conic, sMKReal* out)
{
    return mk::flat::truth([&] {
        auto& radius = mk::out(out);
        return QS::radiusOfCircle(mk::in(conic), radius.value, p);
    });
}
