// The promises of the surface interface, one test body each, run over every surface kind and
// every sample its factory makes: a point's parameter gives the point back, faces the surface
// does not have are refused with the outputs kept, picked and drawn points lie on the surface,
// and clipping keeps what lies inside the view box.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "curves/contract-test-support.h"
#include "kernel-fixture.h"
#include "linear/linear-kinds.h"
#include "quadrics/quadric-kinds.h"
#include "subsets/polygonal-surface-subset.h"
#include "triangulation/triangulation.h"

using namespace contract;

namespace {

// Every surface kind; a new kind joins with its line here.
std::vector<SurfaceKind> surfaceKinds()
{
    return {
        linear_test::plane3Kind(),
        quadric_test::quadric3Kind(),
    };
}

class SurfaceContract : public StartedKernel, public ::testing::WithParamInterface<SurfaceKind> {
protected:
    const SurfaceKind& kind() const { return GetParam(); }
};

constexpr int kNoFace = -5;
constexpr double kNoParameter = 99;
// A ray's depth before a pick: beyond every point, so that any pick may beat it.
constexpr double kUnpickedDepth = 1e300;

// The faces of a sample that hold points.
std::vector<int> pointFaces(const SurfaceSample& sample)
{
    std::vector<int> out;
    for (int face : sample.enabledFaces)
        if (!contains(sample.refusedFaces, face))
            out.push_back(face);
    return out;
}

// The face and parameters of a point, as the kind finds them.
bool locate(const SurfaceKind& kind, const SurfaceSample& sample, const double* x, int& face, double& u, double& v)
{
    if (kind.locate)
        return kind.locate(*sample.surface, x, face, u, v);
    return sample.surface->getPointParameter(x, face, u, v, p);
}

// Parameters over a whole side of a face, its ends included.
std::vector<double> sideParameters()
{
    std::vector<double> out;
    for (int k = -4; k <= 4; ++k)
        out.push_back(k / 4.0);
    return out;
}

std::vector<std::vector<double>> pointsOver(const SurfaceSample& sample)
{
    std::vector<std::vector<double>> out;
    for (int face : pointFaces(sample))
        for (double u : sideParameters())
            for (double v : sideParameters()) {
                std::vector<double> x(4);
                EXPECT_TRUE(sample.surface->getPointOnSurface(face, u, v, x.data(), p));
                out.push_back(x);
            }
    return out;
}

// Triangles of a face by their (u, v) corners; the third has its second and third corners on
// the side v ≤ 0, where a surface drawn whole is drawn; the last starts at v = −0.5, where some
// faces of some samples give a negative weight, so that it is drawn reversed.
const double kTriangles[][3][2] = {
    {{-1, -1}, {1, -1}, {-1, 1}},
    {{0, 0}, {0.5, 0}, {0, 0.5}},
    {{1, 1}, {1, -1}, {-1, -1}},
    {{0.25, -0.5}, {0.5, 0.5}, {-0.5, 0.5}},
};

// The (u, v) corners of every inside triangle of one face of a subset.
std::vector<std::array<double, 6>> insideTriangles(const mk::PolygonalSurfaceSubset& subset, int face)
{
    std::vector<std::array<double, 6>> out;
    const auto& triangulation = subset.faceTriangulations[static_cast<std::size_t>(face)];
    EXPECT_TRUE(triangulation) << "face " << face << " has no triangulation";
    if (!triangulation)
        return out;
    auto keep = [](mk::Triangle const* triangle, void* context) {
        if (triangle->dimension == 2) {
            std::array<double, 6> corners;
            std::copy(triangle->corners, triangle->corners + 6, corners.begin());
            static_cast<std::vector<std::array<double, 6>>*>(context)->push_back(corners);
        }
        return true;
    };
    triangulation->processTriangles(keep, &out);
    return out;
}

bool inTriangle(const std::array<double, 6>& c, double u, double v)
{
    auto side = [&](int i, int j) {
        return (c[2 * j] - c[2 * i]) * (v - c[2 * i + 1]) - (c[2 * j + 1] - c[2 * i + 1]) * (u - c[2 * i]);
    };
    const double s0 = side(0, 1), s1 = side(1, 2), s2 = side(2, 0);
    constexpr double e = 1e-9;
    return (s0 >= -e && s1 >= -e && s2 >= -e) || (s0 <= e && s1 <= e && s2 <= e);
}

// The clip weight of x·M against the size of x·M.
double relativeClipWeight(const double* x, const std::vector<double>& m)
{
    const std::array<double, 4> mapped = throughView(4, x, m);
    const double size = norm(4, mapped.data());
    return size == 0 ? 0 : std::fabs(mapped[3]) / size;
}

} // namespace

TEST_P(SurfaceContract, TopologyAndEnabledFaces)
{
    const mk::SurfaceTopology& topology = kind().topology();
    for (const SurfaceSample& s : kind().samples()) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(&s.surface->getTopology(), &topology);
        for (int face = 0; face < topology.faceCount; ++face)
            EXPECT_EQ(s.surface->isFaceEnabled(face), contains(s.enabledFaces, face)) << face;
        for (int face : disabledParts(topology.faceCount, s.enabledFaces))
            EXPECT_FALSE(s.surface->isFaceEnabled(face)) << face;
    }
}

// The texture point comes with the same point of the surface.
TEST_P(SurfaceContract, PointsComeBackFromTheirParameters)
{
    for (const SurfaceSample& s : kind().samples()) {
        SCOPED_TRACE(s.name);
        for (int face : pointFaces(s))
            for (double u : sideParameters())
                for (double v : sideParameters()) {
                    SCOPED_TRACE(::testing::Message() << "face " << face << ", (" << u << ", " << v << ")");
                    double x[4];
                    ASSERT_TRUE(s.surface->getPointOnSurface(face, u, v, x, p));
                    EXPECT_TRUE(liesOn(s.offset, 4, x));
                    double textured[4], texture[3];
                    ASSERT_TRUE(s.surface->getTexPointOnSurface(face, u, v, textured, texture, p));
                    EXPECT_TRUE(samePoint(4, textured, x));
                    EXPECT_TRUE(std::isfinite(texture[0]) && std::isfinite(texture[1]) && std::isfinite(texture[2]));

                    int f = kNoFace;
                    double a = kNoParameter, b = kNoParameter;
                    if (kind().locate) {
                        EXPECT_FALSE(s.surface->getPointParameter(x, f, a, b, p));
                        EXPECT_EQ(f, kNoFace);
                    }
                    ASSERT_TRUE(locate(kind(), s, x, f, a, b));
                    EXPECT_TRUE(s.surface->isFaceEnabled(f) && !contains(s.refusedFaces, f)) << f;
                    EXPECT_LE(std::fabs(a), 1.0);
                    EXPECT_LE(std::fabs(b), 1.0);
                    double back[4];
                    ASSERT_TRUE(s.surface->getPointOnSurface(f, a, b, back, p));
                    EXPECT_TRUE(samePoint(4, back, x));
                }

        // The zero vector is no point.
        const double zero[4] = {0, 0, 0, 0};
        int f = kNoFace;
        double a = kNoParameter, b = kNoParameter;
        EXPECT_FALSE(locate(kind(), s, zero, f, a, b));
        EXPECT_EQ(f, kNoFace);
        EXPECT_EQ(a, kNoParameter);
        EXPECT_EQ(b, kNoParameter);
    }
}

TEST_P(SurfaceContract, DisabledFacesAreRefusedWithOutputsKept)
{
    const double a[2] = {0, 0}, b[2] = {0.5, 0}, c[2] = {0, 0.5}, d[2] = {0.5, 0.5};
    for (const SurfaceSample& s : kind().samples()) {
        SCOPED_TRACE(s.name);
        for (int face : disabledParts(kind().topology().faceCount, s.enabledFaces)) {
            double x[4] = {7, 7, 7, 7}, texture[3] = {7, 7, 7};
            EXPECT_FALSE(s.surface->getPointOnSurface(face, 0.5, 0.25, x, p)) << face;
            const bool textured = s.surface->getTexPointOnSurface(face, 0.5, 0.25, x, texture, p);
            EXPECT_EQ(std::vector<double>(x, x + 4), std::vector<double>(4, 7.0)) << face;
            if (kind().texturesEveryFace) {
                EXPECT_TRUE(textured) << face;
                EXPECT_EQ(std::vector<double>(texture, texture + 3), (std::vector<double>{0.5, 0.25, 1.0})) << face;
            } else {
                EXPECT_FALSE(textured) << face;
                EXPECT_EQ(std::vector<double>(texture, texture + 3), std::vector<double>(3, 7.0)) << face;
            }
            DrawnPrimitives drawn(4, 7);
            s.surface->discretizePolygonGraphic3(face, a, b, c, &drawn.device, 63, p);
            s.surface->discretizePolygonGraphic4(face, a, b, d, c, &drawn.device, 63, p);
            EXPECT_EQ(drawn.records, 0u) << face;
        }
        for (int face : s.refusedFaces) {
            double x[4] = {7, 7, 7, 7};
            EXPECT_FALSE(s.surface->getPointOnSurface(face, 0.5, 0.25, x, p)) << face;
            EXPECT_EQ(std::vector<double>(x, x + 4), std::vector<double>(4, 7.0)) << face;
        }
    }
}

// The picked point is the surface's nearest to the ray, and a refused pick leaves the ray and
// the outputs as they were.
TEST_P(SurfaceContract, PickedPointsLieOnTheSurface)
{
    for (const SurfaceSample& s : kind().samples()) {
        SCOPED_TRACE(s.name);
        const std::vector<std::vector<double>> grid = pointsOver(s);
        int picked = 0;
        for (const Ray& ray : rays()) {
            SCOPED_TRACE(::testing::Message() << "ray from (" << ray.origin[0] << ", " << ray.origin[1] << ", "
                                              << ray.origin[2] << ")");
            sMKPickingRay r{ray.origin, ray.direction, 123.0, kUnpickedDepth};
            int face = kNoFace;
            double u = kNoParameter, v = kNoParameter;
            if (!s.surface->pickPointOnSurface(&r, face, u, v, p)) {
                EXPECT_EQ(r.distance, 123.0);
                EXPECT_EQ(r.depth, kUnpickedDepth);
                EXPECT_EQ(face, kNoFace);
                EXPECT_EQ(u, kNoParameter);
                EXPECT_EQ(v, kNoParameter);
                continue;
            }
            ++picked;
            EXPECT_TRUE(s.surface->isFaceEnabled(face) && !contains(s.refusedFaces, face)) << face;
            EXPECT_LE(std::fabs(u), 1.0);
            EXPECT_LE(std::fabs(v), 1.0);
            double x[4];
            ASSERT_TRUE(s.surface->getPointOnSurface(face, u, v, x, p));
            EXPECT_TRUE(liesOn(s.offset, 4, x));
            const double distance = distanceToRay(4, x, ray.origin, ray.direction);
            ASSERT_TRUE(std::isfinite(distance)) << "picked a point at infinity";
            if (!kind().picksNearest)
                continue;
            double nearest = INFINITY;
            for (const auto& y : grid)
                nearest = std::fmin(nearest, distanceToRay(4, y.data(), ray.origin, ray.direction));
            EXPECT_LE(distance, nearest + 1e-9 * (1 + nearest));
        }
        if (!s.atInfinity) {
            EXPECT_GT(picked, 0) << "no ray picked a finite surface";
        }

        int face = kNoFace;
        double u = kNoParameter, v = kNoParameter;
        EXPECT_FALSE(s.surface->pickPointOnSurface(nullptr, face, u, v, p));
        EXPECT_EQ(face, kNoFace);
        EXPECT_EQ(u, kNoParameter);
        EXPECT_EQ(v, kNoParameter);
    }
}

// Triangles, their edges and their corners, all flagged, on every enabled face; quads too. A
// surface drawn whole is sent by one of the calls and by no other; its primitives' points, the
// control points of its conics aside, lie on it too.
TEST_P(SurfaceContract, DrawnVerticesLieOnTheSurface)
{
    for (const SurfaceSample& s : kind().samples()) {
        SCOPED_TRACE(s.name);
        for (int face : kind().drawnWhole ? s.enabledFaces : pointFaces(s))
            for (const auto& t : kTriangles) {
                SCOPED_TRACE(::testing::Message() << "face " << face << ", first corner (" << t[0][0] << ", "
                                                  << t[0][1] << ")");
                DrawnPrimitives drawn(4, 7);
                s.surface->discretizePolygonGraphic3(face, t[0], t[1], t[2], &drawn.device, 63, p);
                ASSERT_TRUE(drawn.wellFormed());
                const bool whole = face == 0 && t[1][1] <= 0 && t[2][1] <= 0;
                if (kind().drawnWhole && !whole) {
                    EXPECT_EQ(drawn.records, 0u);
                } else {
                    EXPECT_GE(drawn.vertexCount(), 3u);
                }
                const double fourth[2] = {t[1][0] + t[2][0] - t[0][0], t[1][1] + t[2][1] - t[0][1]};
                const std::size_t records = drawn.records;
                s.surface->discretizePolygonGraphic4(face, t[0], t[1], fourth, t[2], &drawn.device, 63, p);
                ASSERT_TRUE(drawn.wellFormed());
                if (kind().drawnWhole) {
                    EXPECT_EQ(drawn.records, records) << "a quad drawn";
                }
                for (std::size_t k = 0; k < drawn.primitives.size(); ++k)
                    for (std::size_t i = 0; i < drawn.primitives[k].size(); ++i) {
                        if (!isControlPoint(drawn.types[k], i)) {
                            EXPECT_TRUE(liesOn(s.offset, 4, drawn.primitives[k][i].data()));
                        }
                    }

                if (kind().drawnWhole)
                    continue;
                DrawnPrimitives nothingWanted(4, 0);
                s.surface->discretizePolygonGraphic3(face, t[0], t[1], t[2], &nothingWanted.device, 63, p);
                s.surface->discretizePolygonGraphic4(face, t[0], t[1], fourth, t[2], &nothingWanted.device, 63, p);
                EXPECT_EQ(nothingWanted.records, 0u);
            }
    }
}

// A full subset cut to the view keeps every point inside the box, and nothing that the view
// maps to infinity; a kind that is never cut leaves the subset as it was.
TEST_P(SurfaceContract, ClippingKeepsWhatLiesInsideTheBox)
{
    const mk::SurfaceTopology& topology = kind().topology();
    int inside = 0;
    for (const View& view : views(4))
        for (const SurfaceSample& s : kind().samples()) {
            SCOPED_TRACE(view.name + " view, " + s.name);
            mk::PolygonalSurfaceSubset subset(topology, p);
            const mk::PolygonalSurfaceSubset before(topology, p);
            s.surface->clipPolygonal(view.matrix.data(), subset, p);
            if (!kind().clipsToView) {
                for (int face = 0; face < topology.faceCount; ++face)
                    EXPECT_EQ(insideTriangles(subset, face), insideTriangles(before, face)) << face;
                continue;
            }
            for (int face : pointFaces(s)) {
                const auto kept = insideTriangles(subset, face);
                for (const auto& corners : kept) {
                    const double u = (corners[0] + corners[2] + corners[4]) / 3;
                    const double v = (corners[1] + corners[3] + corners[5]) / 3;
                    double x[4];
                    ASSERT_TRUE(s.surface->getPointOnSurface(face, u, v, x, p));
                    EXPECT_GT(relativeClipWeight(x, view.matrix), 1e-9)
                        << "face " << face << " keeps (" << u << ", " << v << "), which the view sends to infinity";
                }
                for (double u : sideParameters())
                    for (double v : sideParameters()) {
                        double x[4];
                        ASSERT_TRUE(s.surface->getPointOnSurface(face, u, v, x, p));
                        if (sideOfTheBox(4, x, view.matrix) != Side::kInside)
                            continue;
                        ++inside;
                        EXPECT_TRUE(std::any_of(kept.begin(), kept.end(),
                                                [u, v](const auto& corners) { return inTriangle(corners, u, v); }))
                            << "face " << face << " lost (" << u << ", " << v << ")";
                    }
            }
        }
    if (kind().clipsToView) {
        EXPECT_GT(inside, 0) << "no sample crosses a box";
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SurfaceContract, ::testing::ValuesIn(surfaceKinds()),
                         [](const ::testing::TestParamInfo<SurfaceKind>& info) { return info.param.name; });
