// Reading nets: vertices, edges and faces as points, segments and plane polygons, distinct
// corners, nearest elements, and picking under a ray. A face index of -1 names the reference face.
#include "kx3mk/mk-nets.h"

#include <vector>

#include "algebra/basic-linear-algebra.h"
#include "core/flat.h"
#include "kinds.h"
#include "linear/line3.h"
#include "linear/linear-constructions.h"
#include "linear/plane3.h"
#include "subsets/curve-subset.h"
#include "nets/net-picking.h"
#include "nets/net-queries.h"

namespace {

using Net = mk::Nets::Net;
using Point3 = mk::LinearSystems::Point3;

// Only -1 is translated. Any other index passes on unchanged, and the calls that use it fail when
// the net has no face there.
int faceIndex(const Net& net, int face) { return face == -1 ? net.referenceFace : face; }

// The order matters to the nearest queries, which divide the first three entries by the fourth:
// (2, 4, 6, 2) stands for the point (1, 2, 3).
void coordinates(const Point3& point, double* out)
{
    out[0] = point.x;
    out[1] = point.y;
    out[2] = point.z;
    out[3] = point.w;
}

void setCoordinates(const double* x, Point3& point)
{
    point.x = x[0];
    point.y = x[1];
    point.z = x[2];
    point.w = x[3];
}

} // namespace

// The coordinates are written before they are found to be zero.
MK_EXPORT int MKGetNetVertex3(const sMKNet3* net, int face, int vertex, sMKPoint3* point)
{
    return mk::flat::status([&] {
        const auto& n = mk::in(net);
        auto& out = mk::out(point);
        double x[4];
        if (!n.getVertex(faceIndex(n, face), vertex, x, 1))
            return 0;
        setCoordinates(x, out);
        // Normalizing works in place on x, so the second write replaces the raw coordinates by the
        // scaled ones. A result of 0 thus has two forms: with no such vertex the point is
        // untouched, with zero coordinates it holds them as they were read.
        if (!mk::BasicLinearAlgebra::normalize(4, x, 1, mk::Epsilon))
            return 0;
        setCoordinates(x, out);
        return 1;
    });
}

MK_EXPORT int MKGetNetEdgeVertices3(const sMKNet3* net, int face, int edge, sMKPoint3* start, sMKPoint3* end)
{
    return mk::flat::truth([&] {
        const auto& n = mk::in(net);
        auto& from = mk::out(start);
        auto& to = mk::out(end);
        double a[4], b[4];
        // The ends are read into local arrays, so a failure leaves both points as they were. They
        // are handed out with the net's own weights, not normalized as a single vertex is.
        if (!n.getEdge(faceIndex(n, face), edge, a, 1, b, 1))
            return false;
        setCoordinates(a, from);
        setCoordinates(b, to);
        return true;
    });
}

MK_EXPORT int MKGetNetEdge3(const sMKNet3* net, int face, int edge, sMKLine3* line, sMKLineSubset3* subset)
{
    return mk::flat::truth([&] {
        const auto& n = mk::in(net);
        auto& outLine = mk::out(line);
        auto& outSubset = mk::out(subset);
        double a[4], b[4];
        if (!n.getEdge(faceIndex(n, face), edge, a, 1, b, 1))
            return false;
        Point3 start, end;
        setCoordinates(a, start);
        setCoordinates(b, end);
        // The construction answers with a code, and zero or less counts as no edge.
        return mk::LinearSystems::sublineByTwoPoints(start, end, outLine, outSubset, false, mk::Epsilon) > 0;
    });
}

MK_EXPORT int MKGetNetFace3(const sMKNet3* net, int face, sMKPlane3* plane, sMKPlaneSubset3* subset, int* kind, MKRegularPolygonSymbol* symbol)
{
    return mk::flat::truth([&] {
        const auto& n = mk::in(net);
        auto& outPlane = mk::out(plane);
        auto& outSubset = mk::out(subset);
        // kind is required, as getFace fails without it, while symbol may be null. Both are zeroed
        // before the face is looked up, so a missing face does not leave old values in them.
        return n.getFace(faceIndex(n, face), outPlane, outSubset, kind, symbol, mk::Epsilon);
    });
}

// The count of all distinct corners, which may exceed n.
MK_EXPORT int MKGetNetUniqueVertices(const sMKNet3* net, int n, sMKPoint3* const* points)
{
    return mk::flat::status([&] {
        const auto& from = mk::in(net);
        // Count and array must agree: n = 0 goes with a null array and only counts, n > 0 needs an
        // array. A caller can count first, then call again with that many points.
        if (n < 0 || (n > 0) != (points != nullptr))
            return -1;
        std::vector<Point3*> out;
        // All n points are converted before any corner is known, so each must be valid even if the
        // net has fewer corners; the surplus ones are not written. For a closed cube, n = 3 fills
        // three points and still returns 8.
        for (int i = 0; i < n; ++i)
            out.push_back(&mk::out(points[i]));
        return from.getUniqueVertices(n, out.data());
    });
}

MK_EXPORT int MKGetNearestNetVertex3(const sMKNet3* net, const sMKPoint3* point, sMKNetElement* element)
{
    return mk::flat::status([&] {
        const auto& n = mk::in(net);
        double p[4];
        coordinates(mk::in(point), p);
        if (!element)
            return -1;
        // On 0 the element keeps what it held, as it is written only when a vertex is taken. A
        // point of weight zero has no distance to measure and finds nothing.
        return n.getNearestVertex(p, *element, mk::Epsilon) ? 1 : 0;
    });
}

MK_EXPORT int MKGetNearestNetEdge3(const sMKNet3* net, const sMKPoint3* a, const sMKPoint3* b, sMKNetElement* element)
{
    return mk::flat::status([&] {
        const auto& n = mk::in(net);
        double p[4], q[4];
        coordinates(mk::in(a), p);
        coordinates(mk::in(b), q);
        if (!element)
            return -1;
        // The order of a and b does not matter, as each edge is measured both ways and the smaller
        // sum counts. For the edge from (0,0,0) to (1,0,0) with a at its end and b at its start,
        // the sums are 2 and 0, so it fits exactly.
        return n.getNearestEdge(p, q, *element, mk::Epsilon) ? 1 : 0;
    });
}

MK_EXPORT int MKPickNetElement3(const sMKNet3* net, int kind, sMKPickingRay* ray, sMKNetElement* element)
{
    return mk::flat::status([&] {
        const auto& n = mk::in(net);
        if (!ray || !element)
            return -1;
        *element = {-1, -1};
        return n.pickElement(kind, *ray, *element, mk::Epsilon) ? 1 : 0;
    });
}

// The element names the face, -1 the reference face, which it then names by index.
MK_EXPORT int MKPickNetFaceElement3(const sMKNet3* net, int kind, sMKPickingRay* ray, sMKNetElement* element)
{
    return mk::flat::status([&] {
        const auto& n = mk::in(net);
        if (!ray || !element)
            return -1;
        element->element = -1;
        // The face is input as well as output, so it must be set before the call and is not reset
        // with the element. The resolved index stays there even when nothing is picked.
        element->face = faceIndex(n, element->face);
        const auto* f = n.face(element->face);
        // An unsupported kind or a missing face counts as a miss, 0; -1 is kept for null pointers.
        if ((kind != 1 && kind != 2) || !f)
            return 0;
        return f->pickElement(kind, *ray, *element, false, mk::Epsilon) ? 1 : 0;
    });
}

MK_EXPORT int MKPickNetFoldingEdge3(const sMKNet3* net, sMKPickingRay* ray, sMKNetFoldingEdge* edge)
{
    return mk::flat::status([&] {
        const auto& n = mk::in(net);
        if (!ray || !edge)
            return -1;
        // All four indices are cleared first, so that none survives from an earlier pick.
        edge->face = edge->edge = edge->parentFace = edge->parentEdge = -1;
        return n.pickFoldingEdge(*ray, *edge, mk::Epsilon) ? 1 : 0;
    });
}
