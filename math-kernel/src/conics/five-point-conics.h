// Conics through five points or tangent to five lines. A proper conic is framed by three of the
// points, a pair of lines by its double point and one given point on each line. The plane fit
// solves for the six numbers of the conic's matrix; the space fit for (a, b, c) in the frame of
// three of the points, the two others giving one condition each.
#pragma once

#include <cmath>
#include <utility>

#include "algebra/basic-linear-algebra.h"
#include "algebra/point-coordinates.h"
#include "conics/conic-forms.h"
#include "conics/conic2.h"
#include "conics/conic3.h"
#include "linear/linear-constructions.h"

namespace mk {

namespace conic_detail {

// The triples of five points in lexicographic order, each followed by the two points it leaves
// out.
inline constexpr int kTriples[10][5] = {
    {0, 1, 2, 3, 4}, {0, 1, 3, 2, 4}, {0, 1, 4, 2, 3}, {0, 2, 3, 1, 4}, {0, 2, 4, 1, 3},
    {0, 3, 4, 1, 2}, {1, 2, 3, 0, 4}, {1, 2, 4, 0, 3}, {1, 3, 4, 0, 2}, {2, 3, 4, 0, 1},
};

// The first triple of the points (n numbers each) that lies on one line, or -1.
template <class R>
int firstCollinearTriple(int n, const R (&points)[5][4], int precision)
{
    for (int k = 0; k < 10; ++k) {
        const int* t = kTriples[k];
        if (conic_forms::areCollinear(n, points[t[0]], points[t[1]], points[t[2]], precision))
            return k;
    }
    return -1;
}

template <class Point, class R>
Point pointFrom(const R* x)
{
    Point point;
    if constexpr (requires { point.z; }) {
        const R y[4] = {x[0], x[1], x[2], x[3]};
        storePoint(y, point);
    } else {
        const R y[3] = {x[0], x[1], x[2]};
        storePoint(y, point);
    }
    return point;
}

// The space conic a·x0·x1 + b·x0·x2 + c·x1·x2 = 0 in its frame: its numbers, its matrix (the
// upper triangle, the rest cleared) and the adjugate.
template <class Conic3, class R>
void setFrameEquation(Conic3& conic, R a, R b, R c)
{
    for (auto& row : conic.matrix)
        for (R& x : row)
            x = R(0);
    for (auto& row : conic.dualMatrix)
        for (R& x : row)
            x = R(0);
    conic.matrix[0][1] = conic.coefficients[0] = a;
    conic.matrix[0][2] = conic.coefficients[1] = b;
    conic.matrix[1][2] = conic.coefficients[2] = c;
    conic_forms::adjugate(conic.matrix, conic.dualMatrix);
}

// The conic (a, b, c) in its frame with both triangles of its matrix written.
template <class Conic3, class R>
void setSymmetricFrameEquation(Conic3& conic, R a, R b, R c)
{
    setFrameEquation(conic, a, b, c);
    conic.matrix[1][0] = a;
    conic.matrix[2][0] = b;
    conic.matrix[2][1] = c;
}

// The points of s²·E0 + 2su·E2 + u²·E1 at (s, u) = (1, 0), (0, 1), (1, 1), (1, −1) and (2, 1),
// the last three made affine: 1, or 0 when one of those lies at infinity and is left at unit
// length instead, or -1 when one is zero.
template <class R>
int elementPoints(const R* elements, R (&points)[5][4], int precision)
{
    const R* E0 = elements;
    const R* E1 = elements + 4;
    const R* E2 = elements + 8;
    for (int i = 0; i < 4; ++i) {
        points[0][i] = E0[i];
        points[1][i] = E1[i];
        points[2][i] = E0[i] + E1[i] + R(2) * E2[i];
        points[3][i] = E0[i] + E1[i] - R(2) * E2[i];
        points[4][i] = R(4) * E0[i] + E1[i] + R(4) * E2[i];
    }
    int answer = 1;
    for (int k = 2; k < 5; ++k)
        if (!BasicLinearAlgebraT<R>::hnormalize(4, points[k], 1, precision)) {
            if (!BasicLinearAlgebraT<R>::normalize(4, points[k], 1, precision))
                return -1;
            answer = 0;
        }
    return answer;
}

} // namespace conic_detail

template <class R>
bool QuadraticSystemsT<R>::conicByFivePoints(const Point2& p0, const Point2& p1, const Point2& p2, const Point2& p3,
                                             const Point2& p4, Conic2& out, int precision)
{
    using BLA = BasicLinearAlgebraT<R>;
    R points[5][4] = {};
    const Point2* given[5] = {&p0, &p1, &p2, &p3, &p4};
    for (int k = 0; k < 5; ++k) {
        R x[3];
        loadPoint(*given[k], x);
        BLA::copy(3, x, 1, points[k], 1);
    }
    out.kind = kProperConic;
    R fit[5][3];
    const int triple = conic_detail::firstCollinearTriple(3, points, precision);
    if (triple < 0) {
        for (int k = 0; k < 5; ++k)
            BLA::copy(3, points[k], 1, fit[k], 1);
        for (int k = 0; k < 3; ++k)
            BLA::copy(3, points[k], 1, out.frame[k], 1);
    } else {
        // Three points on one line: the conic is that line and the line through the two others.
        const int* t = conic_detail::kTriples[triple];
        auto point = [&](int k) { return conic_detail::pointFrom<Point2>(points[t[k]]); };
        Line2 first, second;
        Point2 meeting;
        if (!LS::lineByTwoPoints(point(0), point(1), first, precision))
            return false;
        if (LS::isPointOnLine(point(3), first, precision) || LS::isPointOnLine(point(4), first, precision))
            return false;
        if (!LS::lineByTwoPoints(point(3), point(4), second, precision)
            || !LS::pointByTwoLines(first, second, meeting, precision))
            return false;
        R x[3];
        loadPoint(meeting, x);
        // The double point takes the place of the second point on the first line, unless it is
        // one of the points given there: the fit would then have a point twice.
        int repeated = -1;
        for (int k = 0; k < 3 && repeated < 0; ++k)
            if (LS::arePointsEqual(meeting, point(k), precision))
                repeated = k;
        BLA::copy(3, x, 1, out.frame[0], 1);
        BLA::copy(3, points[t[repeated == 0 ? 1 : 0]], 1, out.frame[1], 1);
        BLA::copy(3, points[t[3]], 1, out.frame[2], 1);
        out.kind = kLinePair;
        const R* order[5] = {points[t[0]], repeated < 0 ? x : points[t[1]], points[t[2]], points[t[3]], points[t[4]]};
        for (int k = 0; k < 5; ++k)
            BLA::copy(3, order[k], 1, fit[k], 1);
    }

    // Row k holds the monomials of point k, so the null vector is the conic through all five.
    R rows[5][6];
    for (int k = 0; k < 5; ++k) {
        const R x = fit[k][0], y = fit[k][1], w = fit[k][2];
        const R monomials[6] = {x * x, y * y, w * w, R(2) * y * w, R(2) * x * w, R(2) * x * y};
        BLA::copy(6, monomials, 1, rows[k], 1);
    }
    R k[6];
    R work[6 * 5 + 5];
    if (BLA::cbasis(6, rows[0], 6, k, 1, work, precision) != 5)
        return false;
    const R matrix[3][3] = {{k[0], k[5], k[4]}, {R(0), k[1], k[3]}, {R(0), R(0), k[2]}};
    for (int i = 0; i < 3; ++i)
        BLA::copy(3, matrix[i], 1, out.matrix[i], 1);
    for (auto& row : out.dualMatrix)
        for (R& x : row)
            x = R(0);
    conic_forms::adjugate(out.matrix, out.dualMatrix);
    out.coefficients[0] = conic_forms::form(out.matrix, out.frame[1], out.frame[0]);
    out.coefficients[1] = conic_forms::form(out.matrix, out.frame[2], out.frame[0]);
    out.coefficients[2] = conic_forms::form(out.matrix, out.frame[2], out.frame[1]);
    return true;
}

// The lines are the sides of a pentagon around the conic. By Brianchon's theorem the diagonals
// of the hexagon made of the pentagon and the contact point on side i meet in one point, which
// gives the line from the opposite vertex through that contact point.
template <class R>
bool QuadraticSystemsT<R>::conicByFiveLines(Line2 l0, Line2 l1, Line2 l2, Line2 l3, Line2 l4, Conic2& out,
                                            int precision)
{
    const Line2* sides[5] = {&l0, &l1, &l2, &l3, &l4};
    Point2 vertices[5];
    for (int k = 0; k < 5; ++k)
        if (!LS::pointByTwoLines(*sides[k], *sides[(k + 1) % 5], vertices[k], precision))
            return false;
    Point2 contacts[5];
    for (int i = 0; i < 5; ++i) {
        auto vertex = [&](int k) -> const Point2& { return vertices[(i + k) % 5]; };
        Line2 first, second, through;
        Point2 meeting;
        if (!LS::lineByTwoPoints(vertex(0), vertex(3), first, precision)
            || !LS::lineByTwoPoints(vertex(1), vertex(4), second, precision)
            || !LS::pointByTwoLines(first, second, meeting, precision)
            || !LS::lineByTwoPoints(meeting, vertex(2), through, precision)
            || !LS::pointByTwoLines(*sides[i], through, contacts[i], precision))
            return false;
    }
    return conicByFivePoints(contacts[0], contacts[1], contacts[2], contacts[3], contacts[4], out, precision);
}

template <class R>
int QuadraticSystemsT<R>::buildConicByFivePoints(const R* points, Conic3& out, int precision)
{
    using BLA = BasicLinearAlgebraT<R>;
    // Coplanar and not all on one line: rank 3, judged more loosely than the rest.
    R coordinates[4][5];
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 4; ++i)
            coordinates[i][j] = points[4 * j + i];
    R basis[5 * 5];
    R work[5 * 4 + 4];
    if (BLA::obasis(5, 4, coordinates[0], 5, basis, 5, work, (3 * precision) / 4) != 3)
        return -1;

    R given[5][4];
    BLA::copy(20, points, 1, given[0], 1);
    const R* extras[2];
    const int triple = conic_detail::firstCollinearTriple(4, given, precision);
    if (triple < 0) {
        for (int k = 0; k < 3; ++k)
            BLA::copy(4, given[k], 1, out.frame[k], 1);
        extras[0] = given[3];
        extras[1] = given[4];
        out.kind = kProperConic;
    } else {
        const int* t = conic_detail::kTriples[triple];
        const R* s[5] = {given[t[0]], given[t[1]], given[t[2]], given[t[3]], given[t[4]]};
        for (const auto& [a, b] : {std::pair{0, 1}, std::pair{0, 2}, std::pair{1, 2}})
            if (conic_forms::areProportional4(s[a], s[b], precision))
                return -3;
        auto point = [&](int k) { return conic_detail::pointFrom<Point3>(s[k]); };
        Line3 first, second;
        Point3 meeting;
        if (!LS::lineByTwoPoints(point(0), point(1), first, precision)
            || LS::isPointOnLine(point(3), first, precision) || LS::isPointOnLine(point(4), first, precision)
            || !LS::lineByTwoPoints(point(3), point(4), second, precision)
            || !LS::pointByTwoCoplanarLines(first, second, meeting, precision))
            return -4;
        R x[4];
        loadPoint(meeting, x);
        // Neither the frame nor the extra points may repeat the double point: the frame would
        // span no plane, or an extra point would add no condition.
        int repeated = -1;
        for (int k = 0; k < 3 && repeated < 0; ++k)
            if (conic_forms::areProportional4(x, s[k], precision))
                repeated = k;
        BLA::copy(4, x, 1, out.frame[0], 1);
        BLA::copy(4, s[repeated == 0 ? 1 : 0], 1, out.frame[1], 1);
        BLA::copy(4, s[3], 1, out.frame[2], 1);
        extras[0] = s[repeated == 2 ? 1 : 2];
        extras[1] = s[4];
        out.kind = kLinePair;
    }

    conic_forms::factorFrame(out.frame, out.frameLU, out.framePivots, precision);
    R q[4], r[4];
    conic_forms::frameCoordinates(out.frameLU, out.framePivots, extras[0], q);
    conic_forms::frameCoordinates(out.frameLU, out.framePivots, extras[1], r);
    // With l orthogonal to both, a·q0·q1 + b·q0·q2 + c·q1·q2 = q0·q1·q2·(l·r) = 0, and likewise
    // at r.
    R l[3];
    BLA::cross3(q, 1, r, 1, l, 1);
    if (!BLA::normalize(3, l, 1, precision))
        return -1;
    conic_detail::setFrameEquation(out, q[2] * r[2] * l[2], q[1] * r[1] * l[1], q[0] * r[0] * l[0]);
    return out.kind;
}

namespace conic_detail {

// A proper conic framed by its element points E0, E1 and F2 = λ·(E0 + E1 + 2·E2) passes through
// s(s − u)·E0 + u(u − s)·E1 + (su/λ)·F2 for every (s, u), which holds exactly for the equation
// (1, λ, λ). The fit through the two other element points gives the same up to rounding, but a
// conic whose element points nearly meet (a hyperbola hugging its asymptotes) loses most of its
// digits there: read from its text so, it would not be the conic written.
template <class QS, class R>
int throughElementPoints(const R* elements, const R (&points)[5][4], typename QS::Conic3& out, int precision)
{
    const int kind = QS::buildConicByFivePoints(points[0], out, precision);
    if (kind != QS::kProperConic)
        return kind;
    int largest = 0;
    R S[4];
    for (int i = 0; i < 4; ++i) {
        S[i] = elements[i] + elements[4 + i] + R(2) * elements[8 + i];
        if (std::fabs(S[i]) > std::fabs(S[largest]))
            largest = i;
    }
    const R lambda = out.frame[2][largest] / S[largest];
    // The fit's sign is kept: only its digits are renewed.
    const R fitted = out.coefficients[0] + lambda * (out.coefficients[1] + out.coefficients[2]);
    const R size = std::copysign(std::sqrt(R(1) + R(2) * lambda * lambda), fitted);
    setFrameEquation(out, R(1) / size, lambda / size, lambda / size);
    return kind;
}

} // namespace conic_detail

template <class R>
int QuadraticSystemsT<R>::conicByElements(const R* elements, Conic3& out, int precision)
{
    R points[5][4];
    if (conic_detail::elementPoints(elements, points, precision) != 1)
        return -2;
    return buildConicByFivePoints(points[0], out, precision);
}

template <class R>
int QuadraticSystemsT<R>::conicThroughElements(const R* elements, Conic3& out, int precision)
{
    R points[5][4];
    if (conic_detail::elementPoints(elements, points, precision) < 0)
        return -2;
    return conic_detail::throughElementPoints<QuadraticSystemsT>(elements, points, out, precision);
}

template <class R>
bool QuadraticSystemsT<R>::refitThroughElements(Conic3& conic, int precision)
{
    R elements[12];
    if (!buildElementsFromConic(conic, elements, precision))
        return true;
    Conic3 refit = conic;
    const int kind = conicByElements(elements, refit, precision);
    if (kind == -2)
        return true;
    if (kind < 0)
        return false;
    conic = refit;
    return true;
}

template <class R>
bool QuadraticSystemsT<R>::conicByFiveCoplanarPoints(const Point3& p0, const Point3& p1, const Point3& p2,
                                                     const Point3& p3, const Point3& p4, const Plane3* support,
                                                     Conic3& out, int precision)
{
    const Point3* given[5] = {&p0, &p1, &p2, &p3, &p4};
    const R* normal = nullptr;
    Plane3 plane;
    if (support) {
        normal = support->coefficients;
    } else {
        // Five points on one line span no plane, and no conic either.
        for (const auto& t : conic_detail::kTriples)
            if (LS::planeByThreePoints(*given[t[0]], *given[t[1]], *given[t[2]], plane, precision)) {
                normal = plane.coefficients;
                break;
            }
        if (!normal)
            return false;
    }
    BasicLinearAlgebraT<R>::copy(3, normal, 1, out.normal, 1);
    if (!BasicLinearAlgebraT<R>::normalize(3, out.normal, 1, precision))
        return false;
    R points[5][4];
    for (int k = 0; k < 5; ++k)
        loadPoint(*given[k], points[k]);
    if (buildConicByFivePoints(points[0], out, precision) < 0)
        return false;
    refitThroughElements(out, precision);
    return true;
}

// The contact points as in the plane, by Brianchon's theorem, and the conic through them fitted
// again through its element points.
template <class R>
bool QuadraticSystemsT<R>::conicByFiveCoplanarLines(const Line3& l0, const Line3& l1, const Line3& l2,
                                                    const Line3& l3, const Line3& l4, const Plane3* support,
                                                    Conic3& out, int precision)
{
    const Line3* sides[5] = {&l0, &l1, &l2, &l3, &l4};
    Point3 vertices[5];
    for (int k = 0; k < 5; ++k)
        if (!LS::pointByTwoCoplanarLines(*sides[k], *sides[(k + 1) % 5], vertices[k], precision))
            return false;
    R contacts[5][4];
    for (int i = 0; i < 5; ++i) {
        auto vertex = [&](int k) -> const Point3& { return vertices[(i + k) % 5]; };
        Line3 first, second, through;
        Point3 meeting, contact;
        if (!LS::lineByTwoPoints(vertex(0), vertex(3), first, precision)
            || !LS::lineByTwoPoints(vertex(1), vertex(4), second, precision)
            || !LS::pointByTwoCoplanarLines(first, second, meeting, precision)
            || !LS::lineByTwoPoints(meeting, vertex(2), through, precision)
            || !LS::pointByTwoCoplanarLines(*sides[i], through, contact, precision))
            return false;
        loadPoint(contact, contacts[i]);
    }
    Plane3 plane;
    if (!support) {
        if (!LS::planeByTwoCoplanarLines(l0, l1, plane, precision))
            return false;
        support = &plane;
    }
    BasicLinearAlgebraT<R>::copy(3, support->coefficients, 1, out.normal, 1);
    if (!BasicLinearAlgebraT<R>::normalize(3, out.normal, 1, precision))
        return false;
    if (buildConicByFivePoints(contacts[0], out, precision) < 0)
        return false;
    return refitThroughElements(out, precision);
}

} // namespace mk
