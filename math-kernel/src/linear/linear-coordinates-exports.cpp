// Reading and setting the numbers of points, lines and planes. A setter stores the caller's
// numbers first and normalises them afterwards, so a failed setter leaves what it copied, as
// the caller gave it; lines and planes then rebuild their other representations.
#include <array>
#include <cstddef>
#include <type_traits>

#include "algebra/basic-linear-algebra.h"
#include "core/flat.h"
#include "core/scalar.h"
#include "kinds.h"
#include "kx3mk/mk-linear-objects.h"
#include "linear/line2-spanning-points.h"
#include "linear/line2.h"
#include "linear/line3.h"
#include "linear/plane3.h"
#include "linear/point.h"

using LS = mk::LinearSystems;
using BLA = mk::BasicLinearAlgebra;

namespace {

// Taking the array by reference lets N be deduced from the record's own member, so the count
// follows the record. For a const record T becomes const double, which makes the pointers
// read-only.
template <class T, std::size_t N>
std::array<T*, N> addresses(T (&numbers)[N])
{
    // The pointers lead into the record itself, not to a copy, so the result may be used only
    // while that record lives.
    std::array<T*, N> a;
    for (std::size_t i = 0; i < N; ++i)
        a[i] = &numbers[i];
    return a;
}

// The numbers a kind is read and set by, in the order of the caller's array; read-only for a
// record that is only read.
template <class Record>
auto slots(Record& r)
{
    using Kind = std::remove_const_t<Record>;
    // Points keep their numbers in separate members, so these are listed by hand with the weight
    // last. Each branch returns a different array type, which is why the choice must be made by if
    // constexpr. Line2 and Plane3 take the last branch.
    if constexpr (std::is_same_v<Kind, LS::Point1>)
        return std::array{&r.x, &r.w};
    else if constexpr (std::is_same_v<Kind, LS::Point2>)
        return std::array{&r.x, &r.y, &r.w};
    else if constexpr (std::is_same_v<Kind, LS::Point3>)
        return std::array{&r.x, &r.y, &r.z, &r.w};
    else if constexpr (std::is_same_v<Kind, LS::Line3>)
        return addresses(r.plucker);
    else
        return addresses(r.coefficients);
}

// Scales the numbers behind the pointers together to unit length: 3, 4 and 0 become 0.6, 0.8 and
// 0. The pointers must be mutable, so slots has to be called on a non-const record.
template <std::size_t N>
bool normalize(const std::array<double*, N>& s, int precision)
{
    // BLA::normalize walks one run of numbers with a stride, while the pointers may lead to
    // separate members, hence the contiguous copy.
    double x[N];
    for (std::size_t i = 0; i < N; ++i)
        x[i] = *s[i];
    if (!BLA::normalize(static_cast<int>(N), x, 1, precision))
        return false;
    // Writing back only after success is what keeps the caller's numbers in the record when they
    // can't be normalised.
    for (std::size_t i = 0; i < N; ++i)
        *s[i] = x[i];
    return true;
}

// Points carry no second representation here, so scaling is all they need. For lines and planes
// the non-template overloads below win over this template.
template <class Point>
bool complete(Point& point, int precision)
{
    return normalize(slots(point), precision);
}

bool complete(LS::Line3& line, int precision)
{
    // The update must follow the scaling because it derives the rest of the line from the
    // coefficients. If scaling fails it is skipped, and the rest of the record is not rebuilt.
    return normalize(slots(line), precision) && line.update(LS::kUpdateFromCoefficients, precision);
}

bool complete(LS::Plane3& plane, int precision)
{
    return normalize(slots(plane), precision) && plane.update(LS::kUpdateFromCoefficients, precision);
}

bool complete(LS::Line2& line, int precision)
{
    // Only the scaling can make this overload fail, since the step that rebuilds the spanning
    // points reports no result.
    if (!normalize(slots(line), precision))
        return false;
    mk::setLine2PointsFromCoefficients(line, precision);
    return true;
}

// The caller's array must hold as many numbers as the kind has slots, from two for Point1 to six
// for Line3; the length isn't checked.
template <class Handle>
int toDoubles(const Handle* handle, double* out)
{
    return mk::flat::status([&] {
        const auto s = slots(mk::in(handle));
        if (!out)
            return -1;
        for (std::size_t i = 0; i < s.size(); ++i)
            out[i] = *s[i];
        return 0;
    });
}

// Each Real is cast as its number is written, so a bad one leaves the earlier ones written.
template <class Handle, class... Reals>
int toReals(const Handle* handle, Reals*... reals)
{
    return mk::flat::status([&] {
        const auto s = slots(mk::in(handle));
        // The fold over the comma runs from left to right, so the position of a Real in the call
        // picks its slot. A call must pass exactly one Real per slot: one more would index past
        // the array, one fewer would silently drop the last number.
        std::size_t i = 0;
        ((mk::out(reals).value = *s[i++]), ...);
        return 0;
    });
}

template <class Handle>
int fromDoubles(const double* values, Handle* handle, int precision)
{
    return mk::flat::status([&] {
        // A null array is turned down before the first store, so the record keeps its old numbers
        // then.
        auto& record = mk::out(handle);
        if (!values)
            return -1;
        const auto s = slots(record);
        for (std::size_t i = 0; i < s.size(); ++i)
            *s[i] = values[i];
        // The record's type picks the complete overload, so a line or plane is also rebuilt here
        // while a point is only scaled.
        return complete(record, precision) ? 0 : -1;
    });
}

// Each number is stored as its Real is cast: a bad Real leaves the earlier numbers stored.
template <class Handle, class... Reals>
int fromReals(int precision, Handle* handle, const Reals*... reals)
{
    // The precision comes first in the parameter list because the pack of Reals has to be last to
    // be deduced.
    return mk::flat::status([&] {
        auto& record = mk::out(handle);
        const auto s = slots(record);
        std::size_t i = 0;
        ((*s[i++] = mk::in(reals).value), ...);
        return complete(record, precision) ? 0 : -1;
    });
}

} // namespace

// The pair is homogeneous, so only its quotient is fixed: a point set from 3 and 4 reads back as
// 0.6 and 0.8, and x/w is still 0.75.
MK_EXPORT int MKGetPointDoubleCoordinates1(const sMKPoint1* point, double* xw)
{
    return toDoubles(point, xw);
}

MK_EXPORT int MKGetPointDoubleCoordinates2(const sMKPoint2* point, double* xyw)
{
    return toDoubles(point, xyw);
}

MK_EXPORT int MKGetPointDoubleCoordinates3(const sMKPoint3* point, double* xyzw)
{
    return toDoubles(point, xyzw);
}

MK_EXPORT int MKGetPointCoordinates1(const sMKPoint1* point, sMKReal* x, sMKReal* w)
{
    return toReals(point, x, w);
}

MK_EXPORT int MKGetPointCoordinates2(const sMKPoint2* point, sMKReal* x, sMKReal* y, sMKReal* w)
{
    return toReals(point, x, y, w);
}

MK_EXPORT int MKGetPointCoordinates3(const sMKPoint3* point, sMKReal* x, sMKReal* y, sMKReal* z, sMKReal* w)
{
    return toReals(point, x, y, z, w);
}

MK_EXPORT int MKGetLineDoubleCoordinates2(const sMKLine2* line, double* abc)
{
    return toDoubles(line, abc);
}

MK_EXPORT int MKGetLineCoordinates2(const sMKLine2* line, sMKReal* a, sMKReal* b, sMKReal* c)
{
    return toReals(line, a, b, c);
}

MK_EXPORT int MKGetLineDoubleCoordinates3(const sMKLine3* line, double* plucker)
{
    return toDoubles(line, plucker);
}

// The three direction numbers come first, then the other three, in the order the record stores
// them.
MK_EXPORT int MKGetLineCoordinates3(const sMKLine3* line, sMKReal* d0, sMKReal* d1, sMKReal* d2, sMKReal* m0,
                                    sMKReal* m1, sMKReal* m2)
{
    return toReals(line, d0, d1, d2, m0, m1, m2);
}

// The first three numbers are the normal, but they needn't have unit length by themselves, as a
// setter scales all four together.
MK_EXPORT int MKGetPlaneDoubleCoordinates3(const sMKPlane3* plane, double* abcd)
{
    return toDoubles(plane, abcd);
}

MK_EXPORT int MKGetPlaneCoordinates3(const sMKPlane3* plane, sMKReal* a, sMKReal* b, sMKReal* c, sMKReal* d)
{
    return toReals(plane, a, b, c, d);
}

MK_EXPORT int MKSetPointDoubleCoordinates1(const double* xw, sMKPoint1* point)
{
    return fromDoubles(xw, point, mk::Epsilon);
}

MK_EXPORT int MKSetPointDoubleCoordinates2(const double* xyw, sMKPoint2* point)
{
    return fromDoubles(xyw, point, mk::Epsilon);
}

// Four zeros can't be scaled, so they give -1 and stay in the point.
MK_EXPORT int MKSetPointDoubleCoordinates3(const double* xyzw, sMKPoint3* point)
{
    return fromDoubles(xyzw, point, mk::Epsilon);
}

MK_EXPORT int MKSetPointCoordinates1(const sMKReal* x, const sMKReal* w, sMKPoint1* point)
{
    return fromReals(mk::Epsilon, point, x, w);
}

MK_EXPORT int MKSetPointCoordinates2(const sMKReal* x, const sMKReal* y, const sMKReal* w, sMKPoint2* point)
{
    return fromReals(mk::Epsilon, point, x, y, w);
}

MK_EXPORT int MKSetPointCoordinates3(const sMKReal* x, const sMKReal* y, const sMKReal* z, const sMKReal* w,
                                     sMKPoint3* point)
{
    return fromReals(mk::Epsilon, point, x, y, z, w);
}

// Takes plain space coordinates and supplies the weight itself, so even the origin has a nonzero
// number to scale by. The point 1, 1, 1 is stored as four times 0.5, as the length of 1, 1, 1, 1
// is 2.
MK_EXPORT int MKSetPointAffineCoordinates3(const sMKReal* x, const sMKReal* y, const sMKReal* z, sMKPoint3* point)
{
    return mk::flat::status([&] {
        auto& p = mk::out(point);
        p.x = mk::in(x).value;
        p.y = mk::in(y).value;
        p.z = mk::in(z).value;
        // The weight is written after the three casts, so a bad Real leaves the old weight beside
        // whichever coordinates were already replaced.
        p.w = 1.0;
        return complete(p, mk::Epsilon) ? 0 : -1;
    });
}

MK_EXPORT int MKSetLineDoubleCoordinates2(const double* abc, sMKLine2* line)
{
    return fromDoubles(abc, line, mk::Epsilon);
}

MK_EXPORT int MKSetLineCoordinates2(const sMKReal* a, const sMKReal* b, const sMKReal* c, sMKLine2* line)
{
    return fromReals(mk::Epsilon, line, a, b, c);
}

MK_EXPORT int MKSetLineDoubleCoordinates3(const double* plucker, sMKLine3* line)
{
    return fromDoubles(plucker, line, mk::Epsilon);
}

MK_EXPORT int MKSetLineCoordinates3(const sMKReal* d0, const sMKReal* d1, const sMKReal* d2, const sMKReal* m0,
                                    const sMKReal* m1, const sMKReal* m2, sMKLine3* line)
{
    return fromReals(mk::Epsilon, line, d0, d1, d2, m0, m1, m2);
}

MK_EXPORT int MKSetPlaneDoubleCoordinates3(const double* abcd, sMKPlane3* plane)
{
    return fromDoubles(abcd, plane, mk::Epsilon);
}

MK_EXPORT int MKSetPlaneCoordinates3(const sMKReal* a, const sMKReal* b, const sMKReal* c, const sMKReal* d,
                                     sMKPlane3* plane)
{
    return fromReals(mk::Epsilon, plane, a, b, c, d);
}
