// Handles, small nets and a text sink shared by the net tests, and a checker of the net's
// invariants that names the rule a net breaks.
#pragma once

#include <array>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel-fixture.h"
#include "kinds.h"
#include "kx3mk/mk-nets.h"
#include "kx3mk/mk-transformations.h"
#include "linear/point.h"
#include "nets/face-shapes.h"
#include "nets/folding.h"
#include "nets/net-drawing.h"
#include "nets/net-text.h"
#include "nets/net.h"
#include "nets/placement.h"

namespace net_test {

using Nets = mk::Nets;
using Net = Nets::Net;
using Face = Nets::Face;
using Edge = Nets::Edge;
using FoldingContext = Nets::FoldingContext;

constexpr int p = mk::Epsilon;
constexpr double kPi = 3.141592653589793;
constexpr double kTolerance = 1e-9;

// Owns a net made by the kernel's C interface and destroys it through the same interface. The
// unique_ptr makes the handle impossible to copy, so helpers take it by reference.
struct NetHandle {
    struct Destroy {
        void operator()(sMKNet3* net) const { MKDestroyNet3(net); }
    };
    NetHandle()
        : handle(MKCreateNet3())
    {
    }
    std::unique_ptr<sMKNet3, Destroy> handle;
    sMKNet3* get() const { return handle.get(); }
    // Constness stops at the handle: a const NetHandle still gives a net that can be changed.
    Net& operator*() const { return mk::out(handle.get()); }
    Net* operator->() const { return &**this; }
};

struct ContextHandle {
    struct Destroy {
        void operator()(sMKNetFoldingContext3* context) const { MKDestroyNetFoldingContext3(context); }
    };
    ContextHandle()
        : handle(MKCreateNetFoldingContext3())
    {
    }
    std::unique_ptr<sMKNetFoldingContext3, Destroy> handle;
    sMKNetFoldingContext3* get() const { return handle.get(); }
    FoldingContext& operator*() const { return mk::out(handle.get()); }
    FoldingContext* operator->() const { return &**this; }
};

struct TransfoHandle {
    struct Destroy {
        void operator()(sMKTransfo3* transformation) const { MKDestroyTransfo3(transformation); }
    };
    // matrix: column-major 4 × 4, stored as MKSetTransfoDoubleMatrix3 stores it (norm 1).
    explicit TransfoHandle(const double* matrix)
        : handle(MKCreateTransfo3())
    {
        // A constructor cannot return a result, so a refused matrix is recorded as a test failure
        // and the handle still exists.
        EXPECT_EQ(MKSetTransfoDoubleMatrix3(matrix, handle.get()), 0);
    }
    std::unique_ptr<sMKTransfo3, Destroy> handle;
    sMKTransfo3* get() const { return handle.get(); }
};

// The single text a writer hands over.
struct TextSink {
    std::vector<std::wstring> calls;
    // The stream carries the address of this sink, so a copied sink would still write into the one
    // it was copied from.
    sMKOutStream stream{&TextSink::put, this};

    static void put(void* context, const wchar_t* text, int length)
    {
        // The text comes with a length, which is used as given instead of looking for a
        // terminating zero.
        static_cast<TextSink*>(context)->calls.emplace_back(text, static_cast<std::size_t>(length));
    }
    std::wstring text() const
    {
        // A writer must deliver its text in one call. Otherwise the result is a marker such as "<0
        // calls>" or "<2 calls>", which fails the comparison with the expected text and tells what
        // happened.
        return calls.size() == 1 ? calls.front() : L"<" + std::to_wstring(calls.size()) + L" calls>";
    }
};

inline std::wstring textOf(const sMKNet3* net)
{
    TextSink sink;
    EXPECT_EQ(MKSerializeNet3(net, &sink.stream), 0);
    return sink.text();
}

inline std::wstring textOf(const sMKNetFoldingContext3* context)
{
    TextSink sink;
    EXPECT_EQ(MKSerializeNetFoldingContext3(context, &sink.stream), 0);
    return sink.text();
}

// A face appended to the net, shaped by the builder, placed by its mapping.
template <class Build>
Face& addFace(Net& net, Build&& build)
{
    // The face is appended before it is shaped, so a refused shape is reported but leaves the face
    // in the net. Callers that change the mapping afterwards must call map again, or the positions
    // stay where this call put them.
    Face& f = net.appendFace();
    EXPECT_TRUE(build(f));
    f.map();
    return f;
}

using Point3 = mk::LinearSystems::Point3;

// The const is dropped just to pass through toHandle, and the returned handle is const again.
inline const sMKPoint3* handle(const Point3& point) { return mk::toHandle<sMKPoint3>(const_cast<Point3*>(&point)); }

inline Point3 point3(double x, double y, double z, double w = 1)
{
    Point3 point;
    point.x = x;
    point.y = y;
    point.z = z;
    point.w = w;
    return point;
}

// Points held by the test and handed to the kernel as an array of handles.
struct Points {
    Points(std::initializer_list<std::array<double, 3>> xyz)
    {
        for (const auto& p : xyz)
            values.push_back(point3(p[0], p[1], p[2]));
        // Handles are taken once values is complete, because a growing vector moves its points and
        // would leave earlier handles dangling.
        makeHandles();
    }
    explicit Points(std::vector<Point3> points)
        : values(std::move(points))
    {
        makeHandles();
    }
    // A copy's handles are its own points'.
    Points(const Points& other)
        : values(other.values)
    {
        makeHandles();
    }
    // Rebuilds the handles from the addresses of the points in values. Call it again after any
    // change that adds, removes or moves points.
    void makeHandles()
    {
        handles.clear();
        for (const Point3& p : values)
            handles.push_back(handle(p));
    }
    int size() const { return static_cast<int>(values.size()); }
    const sMKPoint3* const* data() const { return handles.data(); }
    // The same array seen as kernel points, which relies on a handle being the address of its
    // Point3.
    Point3 const* const* points() const { return reinterpret_cast<Point3 const* const*>(handles.data()); }

    std::vector<Point3> values;
    std::vector<const sMKPoint3*> handles;
};

// Links both edges to each other and gives both the same current and folded angle, in radians.
// Neither edge may be glued already: a former twin would keep pointing here, which brokenRule
// reports.
inline void glue(Edge& a, Edge& b, double angle)
{
    a.twin = &b;
    b.twin = &a;
    a.angle = a.foldedAngle = b.angle = b.foldedAngle = angle;
}

// Two unit squares side by side in the plane z = 0, glued along x = 1 (edge 1 of face 0, edge 3
// of face 1), face 0 the reference face.
inline void twoSquares(Net& net)
{
    // The net must be empty, since the gluing below addresses the squares as faces 0 and 1.
    addFace(net, [](Face& f) { return f.setToRectangle(1, 1, p); });
    Face& right = addFace(net, [](Face& f) { return f.setToRectangle(1, 1, p); });
    // A rectangle has its first corner at its own origin, so a shift of 1 brings the left side of
    // this square onto the right side of the other. The angle kPi means the two lie flat.
    right.mapping.translation[0] = 1;
    right.map();
    glue(*net.faces[0]->edges[1], *net.faces[1]->edges[3], kPi);
    net.referenceFace = 0;
}

inline std::array<double, 3> point(const double* position)
{
    // Brings homogeneous coordinates to a common weight of 1 so that positions with different
    // weights can be compared; the weight must not be zero.
    return {position[0] / position[3], position[1] / position[3], position[2] / position[3]};
}

inline double distance(const double* a, const double* b)
{
    const auto x = point(a), y = point(b);
    return std::hypot(x[0] - y[0], x[1] - y[1], x[2] - y[2]);
}

// The rules every net keeps between operations; an empty string when it keeps them all.
inline std::string brokenRule(const Net& net)
{
    // Breaches are gathered instead of stopping at the first, so one failure message shows how far
    // the damage goes.
    std::ostringstream out;
    for (std::size_t i = 0; i < net.faces.size(); ++i) {
        const Face& f = *net.faces[i];
        if (f.index != static_cast<int>(i))
            out << "face " << i << " has index " << f.index << "; ";
        if (f.visited)
            out << "face " << i << " is left visited; ";
        const std::size_t n = f.edges.size();
        for (std::size_t k = 0; k < n; ++k) {
            const Edge& e = *f.edges[k];
            // Edge k starts at vertex k, so its index, its vertex and its place in the array must
            // agree.
            if (e.face != &f || e.index != static_cast<int>(k) || e.vertex != static_cast<int>(k))
                out << "edge " << i << "." << k << " is not in its place; ";
            // Adding n before subtracting 1 keeps the unsigned value from wrapping: with n = 4 and
            // k = 0 the previous edge is 3. A face without edges never gets here, so n is not zero
            // in the remainder.
            if (e.next != f.edges[(k + 1) % n] || e.previous != f.edges[(k + n - 1) % n])
                out << "edge " << i << "." << k << " breaks the ring; ";
            // Gluing must be mutual and must join two different faces; an edge that is its own
            // twin fails the second test.
            if (e.twin && (e.twin->twin != &e || e.twin->face == &f))
                out << "edge " << i << "." << k << " has a twin that is not its pair; ";
            if (e.twin) {
                bool inNet = false;
                // Membership is tested by address, which catches a copied net whose edges still
                // point into the faces of its source.
                for (const auto& g : net.faces)
                    inNet = inNet || g.get() == e.twin->face;
                if (!inNet)
                    out << "edge " << i << "." << k << " is glued outside the net; ";
            }
        }
        // More vertices than edges is normal, as a regular polygon also stores its centre. A face
        // with neither passes.
        if (f.vertices.size() < n)
            out << "face " << i << " has fewer vertices than edges; ";
    }
    return out.str();
}

// Glued pairs whose ends do not meet crosswise in space.
inline int apartPairs(const Net& net)
{
    // Twins run in opposite directions, so the start of one has to meet the end of the other. The
    // loop reaches a pair from both of its edges, so one pair apart adds 2.
    int apart = 0;
    for (const auto& f : net.faces)
        for (const auto& e : f->edges)
            if (e->twin && (distance(e->start().position, e->twin->end().position) > 1e-6 ||
                            distance(e->end().position, e->twin->start().position) > 1e-6))
                ++apart;
    return apart;
}

// Counts edges and not pairs: a closed cube has 12 pairs and gives 24.
inline int gluedEdges(const Net& net)
{
    int glued = 0;
    for (const auto& f : net.faces)
        for (const auto& e : f->edges)
            glued += e->twin ? 1 : 0;
    return glued;
}

} // namespace net_test
