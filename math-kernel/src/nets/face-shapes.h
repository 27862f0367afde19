// The builders that give a face its shape in its own plane: regular and star polygons, triangles
// by their sides, rectangles, and convex and general polygons by their corners. A builder either
// refuses its input and leaves the face as it was, or sets the corners, the edge ring, the
// triangles (counter-clockwise for the regular polygon, triangle and rectangle), the symbol and,
// for the shapes the net text names, the shape text. Positions are the caller's: it places the
// face and runs Face::map.
#pragma once

#include <charconv>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "curves/surface.h"
#include "curves/topology.h"
#include "linear/plane3.h"
#include "linear/point.h"
#include "nets/face.h"
#include "plane-subsets/plane-subset-walks.h"
#include "plane-subsets/plane-subsets.h"
#include "subsets/polygonal-surface-subset.h"
#include "text/kernel-text.h"
#include "triangulation/triangle-processor.h"

namespace mk {

// Collects the inside triangles of a plane subset built in the plane z = 0, as the (u, v) of their
// corners. It never throws: a corner that cannot be evaluated, or memory that cannot be had, makes
// it invalid, and it collects nothing more.
template <class R>
class NetsT<R>::GeneralFaceTriangleProcessor : public TriangleProcessor {
public:
    GeneralFaceTriangleProcessor(const Surface& surface, int precision)
        : surface(surface), precision(precision)
    {
    }
    ~GeneralFaceTriangleProcessor() override
    {
        capacity = 0;
        count = 0;
    }

    // data: the index of the subset's face the triangle lies on.
    void process3(mk::Triangle const* triangle, void* data) override;

    const Surface& surface;
    int precision;
    // Doubles allocated and used: six per triangle, the (u, v) of its corners in corner order.
    int capacity = 0;
    int count = 0;
    std::unique_ptr<R[]> corners;
    bool valid = true;

private:
    bool makeRoom();
};

namespace nets_detail {

// A number as the kernel writes it.
template <class R>
std::wstring numberText(R const& x)
{
    std::wstring text;
    KernelText::append(text, x);
    return text;
}

// The shape text of a builder: its letter and its parameters in brackets, "," between them.
inline std::wstring shapeText(wchar_t letter, std::initializer_list<std::wstring> parameters)
{
    std::wstring text(1, letter);
    text += L'(';
    for (const std::wstring& parameter : parameters) {
        if (text.size() > 2)
            text += L',';
        text += parameter;
    }
    return text + L')';
}

// The shape text of a polygon given by its corners: its letter, the corner count and each
// corner's (u, v), so that a reader builds the same face again; number(i) is the i-th of the 2n.
template <class Number>
std::wstring polygonTextOf(wchar_t letter, int n, Number&& number)
{
    // Built in room for the longest numbers, then copied at its own length: a net keeps one text
    // per face. The room is kept from one text to the next, as a net may write thousands.
    thread_local std::wstring text;
    text.clear();
    text.reserve(16 + 26 * static_cast<std::size_t>(n > 0 ? 2 * n : 0));
    text += letter;
    text += L'(';
    char count[16];
    text.append(count, std::to_chars(count, count + sizeof count, n).ptr);
    for (int i = 0; i < 2 * n; ++i) {
        text += L',';
        KernelText::append(text, number(i));
    }
    text += L')';
    return std::wstring(text);
}

template <class R>
std::wstring polygonText(wchar_t letter, int n, R const* uv)
{
    return polygonTextOf(letter, n, [uv](int i) { return uv[i]; });
}

} // namespace nets_detail

template <class R>
typename NetsT<R>::ShapeText& NetsT<R>::ShapeText::operator=(const ShapeText& source)
{
    if (&source != this) {
        text = source.text;
        pendingLetter = source.pendingLetter;
        pendingCount = source.pendingCount;
    }
    return *this;
}

template <class R>
typename NetsT<R>::ShapeText& NetsT<R>::ShapeText::operator=(std::wstring given)
{
    text = std::move(given);
    pendingLetter = L'\0';
    pendingCount = 0;
    return *this;
}

template <class R>
const std::wstring& NetsT<R>::ShapeText::str() const
{
    if (pendingLetter != L'\0') {
        // The builders keep the corners' (u, v) exactly as given, so the text is the one they
        // would have written.
        text = nets_detail::polygonTextOf(pendingLetter, pendingCount, [this](int i) {
            return corners[static_cast<std::size_t>(i / 2)].uv[i % 2];
        });
        pendingLetter = L'\0';
        pendingCount = 0;
    }
    return text;
}

template <class R>
bool NetsT<R>::Face::setToRegularPolygon(int p, int q, R const& side, int precision)
{
    // p is bounded before p + 1 and 2p vertices are counted: symbols come from documents. An
    // infinite side has no shape text that reads back.
    if (p <= 2 || q <= 0 || p <= 2LL * q || p > PlaneSubsetsT<R>::kLargestRegularPolygon ||
        Traits::sign(side, precision) <= 0 || !std::isfinite(side))
        return false;
    symbol = {p, q};
    if (q != 1 && q != 2)
        return false;

    const R a = Traits::TWO_PI / R(p);
    const R h = a / R(2);
    const R r = (side / std::sin(R(q) * h)) / R(2);
    if (q == 1) {
        reshape(p + 1, p, p);
        shapeText = nets_detail::shapeText(L'R', {std::to_wstring(p), nets_detail::numberText(side)});
        Vertex& centre = vertices[static_cast<std::size_t>(p)];
        centre.uv[0] = centre.uv[1] = R(0);
        centre.auxiliary = true;
        // The angle is accumulated, as the corners of the reference solids' tables were made.
        R theta = R(0);
        for (int i = 0; i < p; ++i, theta += a) {
            Vertex& corner = vertices[static_cast<std::size_t>(i)];
            corner.uv[0] = r * std::cos(theta);
            corner.uv[1] = r * std::sin(theta);
            corner.auxiliary = false;
            triangles[static_cast<std::size_t>(i)] = {{p, i, (i + 1) % p}};
        }
    } else {
        const R inner = r * std::cos(R(q) * h) / std::cos(R(q - 1) * h);
        reshape(2 * p, p, p);
        shapeText = nets_detail::shapeText(
            L'S', {std::to_wstring(p), std::to_wstring(q), nets_detail::numberText(side)});
        // Corners in drawing order, every second vertex of the p-gon; vertex p + i is where the
        // chord leaving corner i is crossed first. Triangle i is the spike at corner i, which for
        // the pentagram leaves the inner pentagon uncovered (it lies inside the solids).
        R theta = R(0);
        R phi = h;
        for (int i = 0; i < p; ++i, theta += R(2) * a, phi += R(2) * a) {
            Vertex& corner = vertices[static_cast<std::size_t>(i)];
            corner.uv[0] = r * std::cos(theta);
            corner.uv[1] = r * std::sin(theta);
            corner.auxiliary = false;
            Vertex& crossing = vertices[static_cast<std::size_t>(p + i)];
            crossing.uv[0] = inner * std::cos(phi);
            crossing.uv[1] = inner * std::sin(phi);
            crossing.auxiliary = false;
            triangles[static_cast<std::size_t>(i)] = {{i, p + i, p + (i + 2) % p}};
        }
    }
    linkEdges();
    return true;
}

template <class R>
bool NetsT<R>::Face::setToTriangle(R const& a, R const& b, R const& c, int precision)
{
    if (Traits::sign(a, precision) <= 0 || Traits::sign(b, precision) <= 0 || Traits::sign(c, precision) <= 0)
        return false;
    symbol = {0, 0};
    // The foot of the third corner on the first side; the lengths make a proper triangle only when
    // it lies strictly within (−c, c). The comparison is written so that a NaN refuses.
    const R x = (a * a + c * c - b * b) / (R(2) * a);
    if (Traits::areRelativelyEqual(x, c, precision) || Traits::areRelativelyEqual(x, -c, precision) ||
        !(x > -c && x < c))
        return false;
    const R y = std::sqrt(c * c - x * x);
    reshape(3, 3, 1);
    const R uv[3][2] = {{R(0), R(0)}, {a, R(0)}, {x, y}};
    for (std::size_t i = 0; i < 3; ++i) {
        vertices[i].uv[0] = uv[i][0];
        vertices[i].uv[1] = uv[i][1];
        vertices[i].auxiliary = false;
    }
    triangles[0] = {{0, 1, 2}};
    shapeText = nets_detail::shapeText(
        L'T', {nets_detail::numberText(a), nets_detail::numberText(b), nets_detail::numberText(c)});
    linkEdges();
    return true;
}

template <class R>
bool NetsT<R>::Face::setToRectangle(R const& width, R const& height, int precision)
{
    if (Traits::sign(width, precision) <= 0 || Traits::sign(height, precision) <= 0 || !std::isfinite(width) ||
        !std::isfinite(height))
        return false;
    symbol = {0, 0};
    reshape(4, 4, 2);
    const R uv[4][2] = {{R(0), R(0)}, {width, R(0)}, {width, height}, {R(0), height}};
    for (std::size_t i = 0; i < 4; ++i) {
        vertices[i].uv[0] = uv[i][0];
        vertices[i].uv[1] = uv[i][1];
        vertices[i].auxiliary = false;
    }
    triangles[0] = {{0, 1, 2}};
    triangles[1] = {{0, 2, 3}};
    shapeText = nets_detail::shapeText(L'B', {nets_detail::numberText(width), nets_detail::numberText(height)});
    linkEdges();
    return true;
}

template <class R>
bool NetsT<R>::Face::setToConvexPolygon(int n, R const* uv, int precision)
{
    (void)precision;
    if (n < 3 || !uv)
        return false;
    symbol = {0, 0};
    const auto count = static_cast<std::size_t>(n);
    if (n == 3) {
        reshape(3, 3, 1);
        triangles[0] = {{0, 1, 2}};
    } else if (n == 4) {
        reshape(4, 4, 2);
        triangles[0] = {{0, 1, 2}};
        triangles[1] = {{0, 2, 3}};
    } else {
        // A fan about the centroid, an auxiliary vertex after the corners.
        reshape(n + 1, n, n);
        Vertex& centroid = vertices[count];
        centroid.uv[0] = centroid.uv[1] = R(0);
        for (std::size_t i = 0; i < count; ++i) {
            centroid.uv[0] += uv[2 * i];
            centroid.uv[1] += uv[2 * i + 1];
        }
        centroid.uv[0] /= R(n);
        centroid.uv[1] /= R(n);
        centroid.auxiliary = true;
        for (int i = 0; i < n; ++i)
            triangles[static_cast<std::size_t>(i)] = {{n, i, (i + 1) % n}};
    }
    for (std::size_t i = 0; i < count; ++i) {
        vertices[i].uv[0] = uv[2 * i];
        vertices[i].uv[1] = uv[2 * i + 1];
        vertices[i].auxiliary = false;
    }
    // Only a finite corner has a text; the text itself is made when it is first read.
    KernelText::requireFinite(2 * n, uv);
    shapeText.setToPolygon(L'C', n);
    linkEdges();
    return true;
}

template <class R>
bool NetsT<R>::Face::setToGeneralPolygon(int n, R const* uv, int precision)
{
    using LS = LinearSystemsT<R>;
    if (n < 3 || !uv)
        return false;
    if (n == 3)
        return setToConvexPolygon(3, uv, precision);
    symbol = {0, 0};
    const auto count = static_cast<std::size_t>(n);
    reshape(n, n, 0);
    for (std::size_t i = 0; i < count; ++i) {
        vertices[i].uv[0] = uv[2 * i];
        vertices[i].uv[1] = uv[2 * i + 1];
        vertices[i].auxiliary = false;
    }
    linkEdges();

    // The polygon is triangulated as a plane subset of z = 0, whose points have (u, v) as x and y.
    std::vector<typename LS::Point3> points(count);
    std::vector<typename LS::Point3 const*> corners(count);
    for (std::size_t i = 0; i < count; ++i) {
        points[i].x = uv[2 * i];
        points[i].y = uv[2 * i + 1];
        points[i].z = R(0);
        points[i].w = R(1);
        corners[i] = &points[i];
    }
    typename LS::Plane3 plane;
    PolygonalSurfaceSubset subset(*gPlaneTopology, precision);
    MKRegularPolygonSymbol unused{0, 0};
    if (PlaneSubsetsT<R>::polygonByNPoints(n, corners.data(), plane, subset, &unused, precision) < 1)
        return false;

    GeneralFaceTriangleProcessor collector(plane, precision);
    subset_walks::processInsideTriangles(subset, collector);
    if (collector.count <= 0 || !collector.corners || !collector.valid)
        return false;
    // Every triangle gets three auxiliary vertices of its own: the triangulation's corners need not
    // be the polygon's. The triangles turn the way the corners do, as those of the other shapes
    // do: the volume a net encloses is summed over its triangles.
    R turn = R(0);
    for (std::size_t i = 0; i < count; ++i) {
        const R* a = uv + 2 * i;
        const R* b = uv + 2 * ((i + 1) % count);
        turn += a[0] * b[1] - a[1] * b[0];
    }
    const int collected = collector.count / 6;
    resize(n + 3 * collected, n, collected);
    for (int t = 0; t < collected; ++t) {
        const R* c = collector.corners.get() + 6 * t;
        const R area = (c[2] - c[0]) * (c[5] - c[1]) - (c[3] - c[1]) * (c[4] - c[0]);
        const bool reversed = (area < R(0)) != (turn < R(0));
        for (int j = 0; j < 3; ++j) {
            Vertex& v = vertices[static_cast<std::size_t>(n + 3 * t + j)];
            const int from = reversed ? 2 - j : j;
            v.uv[0] = c[2 * from];
            v.uv[1] = c[2 * from + 1];
            v.auxiliary = true;
        }
        triangles[static_cast<std::size_t>(t)] = {{n + 3 * t, n + 3 * t + 1, n + 3 * t + 2}};
    }
    // Only a finite corner has a text; the text itself is made when it is first read.
    KernelText::requireFinite(2 * n, uv);
    shapeText.setToPolygon(L'P', n);
    return true;
}

// Room for six more doubles: 24 at first, then 48 more whenever fewer than six are free.
template <class R>
bool NetsT<R>::GeneralFaceTriangleProcessor::makeRoom()
{
    if (count > 0 && capacity >= count + 6)
        return true;
    const int wanted = count == 0 ? 24 : count + 48;
    std::unique_ptr<R[]> grown(new (std::nothrow) R[static_cast<std::size_t>(wanted)]);
    if (!grown) {
        corners.reset();
        capacity = 0;
        count = 0;
        valid = false;
        return false;
    }
    if (count > 0)
        std::memcpy(grown.get(), corners.get(), static_cast<std::size_t>(count) * sizeof(R));
    corners = std::move(grown);
    capacity = wanted;
    return true;
}

template <class R>
void NetsT<R>::GeneralFaceTriangleProcessor::process3(mk::Triangle const* triangle, void* data)
{
    if (!valid || !triangle || triangle->dimension != 2)
        return;
    if (!makeRoom())
        return;
    const int face = faceOf(data);
    R* out = corners.get() + count;
    for (int j = 0; j < 3; ++j) {
        R point[4];
        const R* corner = triangle->corners + 2 * j;
        if (!surface.getPointOnSurface(face, corner[0], corner[1], point, precision) ||
            Traits::isZero(point[3], precision)) {
            valid = false;
            return;
        }
        out[2 * j] = point[0] / point[3];
        out[2 * j + 1] = point[1] / point[3];
    }
    count += 6;
}

} // namespace mk
