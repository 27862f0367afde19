// The quadric kinds as the contract suites see them: spheres, cones and cylinders built by their
// constructions, each known to the suites as the zeros of the quadratic form it was defined by.
// A quadric enables every face of the topology the kinds share and has points on its kind's.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "conics/conic-kinds.h"
#include "conics/conic-test-support.h"
#include "curves/contract-test-support.h"
#include "linear/point.h"
#include "quadrics/quadric3.h"

namespace quadric_test {

using namespace conic_test;

// Σ sign_k · l_k·l_kᵀ over the linear forms l_k.
inline Matrix4 sumOfSquares(const std::vector<std::pair<double, Vec4>>& forms)
{
    Matrix4 S{};
    for (const auto& [sign, l] : forms)
        for (std::size_t i = 0; i < 4; ++i)
            for (std::size_t j = 0; j < 4; ++j)
                S[i][j] += sign * l[i] * l[j];
    return S;
}

inline Matrix4 sphereForm(const Vec3& c, double r)
{
    return {{{1, 0, 0, -c[0]},
             {0, 1, 0, -c[1]},
             {0, 0, 1, -c[2]},
             {-c[0], -c[1], -c[2], c[0] * c[0] + c[1] * c[1] + c[2] * c[2] - r * r}}};
}

// The cone from the ellipse x²/A² + y²/B² = 1 of z = 0 to the apex (a, h), h ≠ 0: a point
// projects from the apex onto that ellipse.
inline Matrix4 coneForm(double A, double B, const Vec3& apex)
{
    const double h = apex[2];
    return sumOfSquares({{1, {h / A, 0, -apex[0] / A, 0}}, {1, {0, h / B, -apex[1] / B, 0}}, {-1, {0, 0, -1, h}}});
}

// The cylinder over that ellipse along d, d_z ≠ 0.
inline Matrix4 cylinderForm(double A, double B, const Vec3& d)
{
    return sumOfSquares(
        {{1, {1 / A, 0, -d[0] / (d[2] * A), 0}}, {1, {0, 1 / B, -d[1] / (d[2] * B), 0}}, {-1, {0, 0, 0, 1}}});
}

inline std::vector<int> facesFrom(int first, int last)
{
    std::vector<int> out;
    for (int face = first; face <= last; ++face)
        out.push_back(face);
    return out;
}

inline std::vector<int> refusedBy(int kind)
{
    std::vector<int> out;
    for (int face = 0; face < 23; ++face)
        if (kind == QS::kSphere ? face > 5 : (face < 6 || face > 13))
            out.push_back(face);
    return out;
}

inline std::vector<contract::SurfaceSample> quadric3Samples()
{
    std::vector<contract::SurfaceSample> out;
    auto add = [&out](std::string name, const Quadric3& q, const Matrix4& S) {
        out.push_back({name, std::make_shared<Quadric3>(q), facesFrom(0, 22), false, offsetFromForm(S),
                       refusedBy(q.kind)});
    };
    auto sphere = [&add](std::string name, const Vec4& centre, double r) {
        Quadric3 q{};
        EXPECT_TRUE(QS::sphereByCenterAndRadius(linear_test::point3(centre[0], centre[1], centre[2], centre[3]), r, q, p))
            << name;
        add(name, q, sphereForm({centre[0] / centre[3], centre[1] / centre[3], centre[2] / centre[3]}, r));
    };
    sphere("unit sphere", {0, 0, 0, 1}, 1);
    sphere("radius 2 about (0.5, -0.25, 1)", {0.5, -0.25, 1, 1}, 2);
    sphere("radius 0.75 about a centre of weight 2", {1, 0.5, -1, 2}, 0.75);

    auto cone = [&add](std::string name, double A, double B, const Vec3& apex) {
        Quadric3 q{};
        EXPECT_TRUE(QS::coneByConicAndPoint(ellipse3(A, B), linear_test::point3(apex[0], apex[1], apex[2], 1), q, true, p))
            << name;
        add(name, q, coneForm(A, B, apex));
    };
    cone("right cone over the unit circle", 1, 1, {0, 0, 2});
    cone("oblique cone over a circle", 1.5, 1.5, {1, 0.5, 1.5});
    cone("cone over an ellipse, apex below", 2, 1, {0.25, 0, -1.5});

    auto cylinder = [&add](std::string name, double A, double B, const Vec3& d) {
        Quadric3 q{};
        QS::Vector3 v;
        v.x = d[0];
        v.y = d[1];
        v.z = d[2];
        EXPECT_TRUE(QS::cylinderByConicAndVector(ellipse3(A, B), v, q, p)) << name;
        add(name, q, cylinderForm(A, B, d));
    };
    cylinder("right cylinder of radius 1", 1, 1, {0, 0, 2});
    cylinder("oblique cylinder over an ellipse", 1.5, 0.5, {0.5, -0.25, 1});
    return out;
}

inline bool locateOnQuadric(const mk::Surface& surface, const double* x, int& face, double& u, double& v)
{
    return QS::getQuadricParameter(linear_test::point3(x[0], x[1], x[2], x[3]), dynamic_cast<const Quadric3&>(surface),
                                   face, u, v, p);
}

inline contract::SurfaceKind quadric3Kind()
{
    contract::SurfaceKind kind{"Quadric3", []() -> const mk::SurfaceTopology& { return *mk::gQuadricTopology; },
                               quadric3Samples};
    kind.locate = locateOnQuadric;
    kind.picksNearest = false;
    kind.drawnWhole = true;
    kind.texturesEveryFace = true;
    kind.clipsToView = false;
    return kind;
}

} // namespace quadric_test
