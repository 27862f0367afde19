// Systems of points and lines given as arrays of handles: their ranks, the line through many
// points, the point on many lines, and the search for a picked or nearest point.
#include <vector>

#include "algebra/basic-linear-algebra.h"
#include "core/flat.h"
#include "kinds.h"
#include "kx3mk/mk-linear-objects.h"
#include "linear/linear-constructions.h"
#include "linear/linear-measures.h"

using LS = mk::LinearSystems;
using BLA = mk::BasicLinearAlgebra;

namespace {

// The basis that obasis builds holds count² numbers, indexed by int.
constexpr int kLargestSystem = 46340;

// The rank of `count` rows of `width` numbers, stored one row after the other. obasis measures
// the span of columns and needs at least as many rows as columns, so a short system is given to
// it transposed, which the row-after-row storage already is.
int rankOfRows(int count, int width, const std::vector<double>& rows, int precision)
{
    const int n = count >= width ? count : width;
    const int m = count >= width ? width : count;
    std::vector<double> matrix(rows.size());
    if (count >= width) {
        for (int i = 0; i < count; ++i)
            for (int j = 0; j < width; ++j)
                matrix[static_cast<std::size_t>(i + j * count)] = rows[static_cast<std::size_t>(i * width + j)];
    } else {
        matrix = rows;
    }
    std::vector<double> basis(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    std::vector<double> work(static_cast<std::size_t>(n * m + m));
    return BLA::obasis(n, m, matrix.data(), n, basis.data(), n, work.data(), precision);
}

void appendNumbers(const LS::Point2& point, std::vector<double>& rows)
{
    rows.insert(rows.end(), {point.x, point.y, point.w});
}

void appendNumbers(const LS::Point3& point, std::vector<double>& rows)
{
    rows.insert(rows.end(), {point.x, point.y, point.z, point.w});
}

void appendNumbers(const LS::Line2& line, std::vector<double>& rows)
{
    rows.insert(rows.end(), line.coefficients, line.coefficients + 3);
}

// Up to `trivial` handles the rank is their count, unexamined; beyond it every handle is cast in
// order and the rank of their numbers is measured.
template <int width, class Handle>
int systemRank(int n, const Handle* const* handles, int trivial, int precision)
{
    if (n < 1)
        return -1;
    if (n <= trivial)
        return n;
    if (!handles || n > kLargestSystem)
        return -1;
    std::vector<double> rows;
    rows.reserve(static_cast<std::size_t>(n) * width);
    for (int i = 0; i < n; ++i)
        appendNumbers(mk::in(handles[i]), rows);
    return rankOfRows(n, width, rows, precision);
}

// The line through the first point and the first point distinct from it must hold all the
// others; the output is written only when it does.
int lineByPoints(int n, const sMKPoint2* const* points, sMKLine2* out, int precision)
{
    if (n < 0)
        return -1;
    if (n <= 1)
        return 0;
    if (!points)
        return -1;
    std::vector<const LS::Point2*> p(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        p[static_cast<std::size_t>(i)] = &mk::in(points[i]);
    auto& line = mk::out(out);
    LS::Line2 through;
    int i = 1;
    while (i < n && !LS::lineByTwoPoints(*p[0], *p[static_cast<std::size_t>(i)], through, precision))
        ++i;
    if (i == n)
        return 0;
    for (int k = 1; k < n; ++k)
        if (!LS::isPointOnLine(*p[static_cast<std::size_t>(k)], through, precision))
            return 0;
    line = through;
    return 1;
}

// The meeting point of the first two lines, written at once, must lie on all the others.
int pointByLines(int n, const sMKLine2* const* lines, sMKPoint2* out, int precision)
{
    auto& point = mk::out(out);
    if (n < 0)
        return -1;
    if (n <= 1)
        return 0;
    if (!lines)
        return -1;
    if (!LS::pointByTwoLines(mk::in(lines[0]), mk::in(lines[1]), point, precision))
        return 0;
    for (int i = 2; i < n; ++i)
        if (!LS::isPointOnLine(point, mk::in(lines[i]), precision))
            return 0;
    return 1;
}

// Each accepted point lowers the ray's distance, so the index ends on the nearest point within
// the caller's distance, the first of equally near ones.
int pickPointInArray(int n, const sMKPoint3* const* points, sMKPickingRay* ray, int* index, int precision)
{
    if (n < 1)
        return 0;
    if (!points || !index)
        return -1;
    bool picked = false;
    for (int i = 0; i < n; ++i)
        if (LS::pick(mk::in(points[i]), ray, precision)) {
            *index = i;
            picked = true;
        }
    return picked ? 1 : 0;
}

// Points at infinity have no distance and are passed over; the first of equally near points wins.
int nearestPointInArray(int n, const sMKPoint3* const* points, const sMKPoint3* point, int* index,
                        int precision)
{
    const LS::Point3& target = mk::in(point);
    if (!index)
        return -1;
    *index = -1;
    if (n < 1)
        return 0;
    if (!points)
        return -1;
    int best = -1;
    double bestDistance = 0.0;
    for (int i = 0; i < n; ++i) {
        double d = 0.0;
        if (LS::distance(target, mk::in(points[i]), d, precision) && (best < 0 || d < bestDistance)) {
            best = i;
            bestDistance = d;
        }
    }
    *index = best;
    return best < 0 ? 0 : 1;
}

} // namespace

MK_EXPORT int MKGetPointSystemRank2(int n, const sMKPoint2* const* points)
{
    return mk::flat::status([&] { return systemRank<3>(n, points, 2, mk::Epsilon); });
}

MK_EXPORT int MKGetPointSystemRank3(int n, const sMKPoint3* const* points)
{
    return mk::flat::status([&] { return systemRank<4>(n, points, 3, mk::Epsilon); });
}

MK_EXPORT int MKGetLineSystemRank2(int n, const sMKLine2* const* lines)
{
    return mk::flat::status([&] { return systemRank<3>(n, lines, 1, mk::Epsilon); });
}

MK_EXPORT int MKGetLineByPoints2(int n, const sMKPoint2* const* points, sMKLine2* out)
{
    return mk::flat::status([&] { return lineByPoints(n, points, out, mk::Epsilon); });
}

MK_EXPORT int MKGetPointByLines2(int n, const sMKLine2* const* lines, sMKPoint2* out)
{
    return mk::flat::status([&] { return pointByLines(n, lines, out, mk::Epsilon); });
}

MK_EXPORT int MKPickPointInArray3(int n, const sMKPoint3* const* points, sMKPickingRay* ray, int* index)
{
    return mk::flat::status([&] { return pickPointInArray(n, points, ray, index, mk::Epsilon); });
}

MK_EXPORT int MKGetNearestPointInArray3(int n, const sMKPoint3* const* points, const sMKPoint3* point, int* index)
{
    return mk::flat::status([&] { return nearestPointInArray(n, points, point, index, mk::Epsilon); });
}
