/*
 * Checks how a face's mapping turns its plane shape into positions in space, and how a
 * transformation of a whole net is carried over to those mappings. Changing a mapping does not
 * move the stored positions until map is called, while MKGetNetImage3 leaves them up to date. It
 * returns 1 for a similarity and 0 otherwise, and accepts the same net as source and target. Most
 * net tests start from one shifted cube with a known volume.
 */
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "nets/net-test-support.h"

using namespace net_test;

namespace {

class Placement : public StartedKernel {};

using Matrix = std::array<double, 16>; // column-major

Matrix diagonal(double a, double b, double c, double w)
{
    return {a, 0, 0, 0, 0, b, 0, 0, 0, 0, c, 0, 0, 0, 0, w};
}

// The result keeps its weight undivided, so compare it with distance, which divides by the weight.
std::array<double, 4> image(const Matrix& m, const double* x)
{
    std::array<double, 4> y{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            y[static_cast<std::size_t>(r)] += m[static_cast<std::size_t>(r + 4 * c)] * x[c];
    return y;
}

// Tells a turn from a mirror: both keep lengths, but a rotation gives 1 and a mirror -1.
double determinant(const double (&r)[3][3])
{
    return r[0][0] * (r[1][1] * r[2][2] - r[1][2] * r[2][1]) - r[0][1] * (r[1][0] * r[2][2] - r[1][2] * r[2][0]) +
        r[0][2] * (r[1][0] * r[2][1] - r[1][1] * r[2][0]);
}

// A folded cube moved off the origin, with a stored volume of 5.
void movedCube(sMKNet3* net)
{
    const MKReferencePolyhedronSymbol cube{2};
    ASSERT_EQ(MKGetReferencePolyhedron3(&cube, net), 4);
    const Matrix shift = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5, -1, 2, 1};
    const TransfoHandle t(shift.data());
    // The net is its own target here, so the shift happens in place.
    ASSERT_EQ(MKGetNetImage3(t.get(), net, net), 1);
    // Stored after the move, so the tests start from exactly 5 whatever the construction and the
    // shift left there.
    mk::out(net).volume = 5;
}

} // namespace

TEST_F(Placement, MappingPlacesAndFacesMoveByTheirMapping)
{
    Face f;
    // A square of side 2, whose corners lie √2 from its centre.
    ASSERT_TRUE(f.setToRegularPolygon(4, 1, 2, p));
    f.mapping.translation[0] = 1;
    f.mapping.translation[2] = -2;
    f.mapping.scale = 3;
    const double turn[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1}; // rows (1, 0, 0) → (0, 1, 0), (0, 1, 0) → (−1, 0, 0)
    EXPECT_TRUE(f.rotate(turn, 3, p));
    EXPECT_EQ(f.mapping.rotation[0][1], 1);
    EXPECT_EQ(f.mapping.rotation[1][0], -1);
    f.map();
    // Corner 0 at (√2, 0) goes along the turned u axis, three times as far.
    EXPECT_NEAR(f.vertices[0].position[0], 1, kTolerance);
    EXPECT_NEAR(f.vertices[0].position[1], 3 * std::sqrt(2.0), kTolerance);
    EXPECT_EQ(f.vertices[0].position[2], -2);
    EXPECT_EQ(f.vertices[0].position[3], 1);
    // The centre is the origin of the plane shape, so turning and scaling leave it on the
    // translation point.
    EXPECT_EQ(f.vertices[4].position[0], 1);

    double out[8] = {};
    // The last argument is the step between coordinates: with 2 they land in entries 0, 2, 4 and
    // 6, the last being the weight.
    EXPECT_TRUE(f.getVertex(4, out, 2));
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[4], -2);
    EXPECT_EQ(out[6], 1);
    // Valid indices run from 0 to 4, the centre included; one step outside on either side is
    // refused.
    EXPECT_FALSE(f.getVertex(-1, out, 1));
    EXPECT_FALSE(f.getVertex(5, out, 1));

    // With a step of 2 the values 1, 2 and 3 are read, and a 9 in a result would betray a wrong
    // step. They are added to the translation (1, 0, -2) and give (2, 2, 1).
    const double d[6] = {1, 9, 2, 9, 3, 9};
    EXPECT_TRUE(f.translate(d, 2, p));
    EXPECT_EQ(f.mapping.translation[0], 2);
    EXPECT_EQ(f.mapping.translation[1], 2);
    EXPECT_EQ(f.mapping.translation[2], 1);

    // A factor of zero, or one as small as 1e-13, would flatten the face; it is refused and the
    // stored scale stays 3.
    EXPECT_FALSE(f.scale(0, p));
    EXPECT_FALSE(f.scale(1e-13, p));
    EXPECT_EQ(f.mapping.scale, 3);
    // A mirror within the plane: every position goes through the translation point.
    f.map();
    const double before[2] = {f.vertices[1].position[0], f.vertices[1].position[1]};
    // The factor multiplies the stored scale, taking it from 3 to -3. A point at distance d from
    // the translation point then lies at -d, hence 2 × 2 minus the old coordinate.
    EXPECT_TRUE(f.scale(-1, p));
    f.map();
    EXPECT_NEAR(f.vertices[1].position[0], 2 * 2 - before[0], kTolerance);
    EXPECT_NEAR(f.vertices[1].position[1], 2 * 2 - before[1], kTolerance);
}

TEST_F(Placement, SimilaritiesMoveEveryVertexOntoItsImage)
{
    // Used for a turn by 0.7 after a tilt with cosine 0.6 and sine 0.8. The three columns are
    // perpendicular and have length 3, for instance 1.8² + 2.4² = 9, so the map is a similarity.
    const double c = std::cos(0.7), s = std::sin(0.7);
    const struct {
        const char* name;
        Matrix m;
        double volume;
        // A weight of 3 divides the factor 6 back to 2, and a homothety by 2 takes the volume from
        // 5 to 5 × 2³ = 40. A plane reflection is -1 times a half turn, so its sign goes into the
        // scale.
        double scale; // the factor every face's scale takes
    } cases[] = {
        {"translation", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}, 5, 1},
        {"homothety 2", diagonal(2, 2, 2, 1), 40, 2},
        {"homothety 2 with weight 3", diagonal(6, 6, 6, 3), 40, 2},
        {"point reflection", diagonal(-1, -1, -1, 1), -5, -1},
        {"quarter turn about z", {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 5, 1},
        {"turn about an oblique axis, scaled and moved", {c * 3, s * 3, 0, 0, -s * 3 * 0.6, c * 3 * 0.6, 3 * 0.8, 0,
                                                          s * 3 * 0.8, -c * 3 * 0.8, 3 * 0.6, 0, 4, -1, 7, 1},
         5, 3},
        {"plane reflection", diagonal(1, 1, -1, 1), 5, -1},
    };
    for (const auto& k : cases) {
        NetHandle net;
        movedCube(net.get());
        NetHandle before;
        // The move overwrites its source, so the old positions are saved first.
        ASSERT_EQ(MKCopyNet3(net.get(), before.get()), 0);
        const TransfoHandle t(k.m.data());
        ASSERT_EQ(MKGetNetImage3(t.get(), net.get(), net.get()), 1) << k.name;
        for (std::size_t i = 0; i < net->faces.size(); ++i) {
            const Face& moved = *net->faces[i];
            const Face& old = *before->faces[i];
            EXPECT_NEAR(moved.mapping.scale, old.mapping.scale * k.scale, kTolerance) << k.name;
            // Mirroring has to be carried by the sign of the scale; the stored rotation stays a
            // proper one even for the two reflections.
            EXPECT_NEAR(determinant(moved.mapping.rotation), 1, kTolerance) << k.name;
            for (std::size_t v = 0; v < moved.vertices.size(); ++v) {
                const auto expected = image(k.m, old.vertices[v].position);
                EXPECT_LT(distance(moved.vertices[v].position, expected.data()), 1e-9) << k.name << " " << i;
            }
        }
        EXPECT_NEAR(net->volume, k.volume, 1e-9) << k.name;
        EXPECT_EQ(net->referenceFace, 0) << k.name;
        EXPECT_EQ(gluedEdges(*net), 24) << k.name;
        // Faces are moved one at a time, so the glued edges are checked to meet again afterwards.
        EXPECT_EQ(apartPairs(*net), 0) << k.name;
        EXPECT_EQ(brokenRule(*net), "") << k.name;
    }
}

TEST_F(Placement, PointReflectionKeepsRotationsAndNegatesScales)
{
    NetHandle net, image;
    movedCube(net.get());
    const Matrix m = diagonal(-1, -1, -1, 1);
    const TransfoHandle t(m.data());
    // A separate target this time, which lets source and image be compared directly.
    ASSERT_EQ(MKGetNetImage3(t.get(), net.get(), image.get()), 1);
    for (std::size_t i = 0; i < 6; ++i)
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(image->faces[i]->mapping.rotation[r][k], net->faces[i]->mapping.rotation[r][k], kTolerance);
    EXPECT_EQ(image->volume, -5);
    // The source is left as it was.
    EXPECT_EQ(net->volume, 5);
    EXPECT_EQ(net->faces[0]->mapping.scale, 1);
}

TEST_F(Placement, MapsThatAreNotSimilaritiesLeaveTheNet)
{
    // In the projective case the weight becomes z + 1 and so varies from point to point; in the
    // shear y is added to x. Neither can be written as a rotation, one scale and a translation.
    const struct {
        const char* name;
        Matrix m;
    } cases[] = {
        {"non-uniform scale", diagonal(2, 1, 1, 1)},
        {"projective", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1}},
        {"shear", {1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {"zero weight", diagonal(1, 1, 1, 0)},
        {"flattening", diagonal(0, 0, 0, 1)},
    };
    for (const auto& c : cases) {
        NetHandle net;
        movedCube(net.get());
        // The text covers shapes, mappings and links but not the volume, which is therefore
        // compared separately.
        const std::wstring text = textOf(net.get());
        const TransfoHandle t(c.m.data());
        EXPECT_EQ(MKGetNetImage3(t.get(), net.get(), net.get()), 0) << c.name;
        EXPECT_EQ(textOf(net.get()), text) << c.name;
        EXPECT_EQ(net->volume, 5) << c.name;
    }
}

// A face without vertices stops the move: the faces before it are moved, the others not.
TEST_F(Placement, AFaceWithoutVerticesStopsTheMoveHalfWay)
{
    NetHandle net;
    ASSERT_EQ(MKParseNet3(net.get(), L"(F(R(4,1)),F(G),F(R(3,1)))", nullptr), 0);
    net->volume = 5;
    const Matrix m = diagonal(2, 2, 2, 1);
    const TransfoHandle t(m.data());
    // The result 0 does not promise an unchanged net: here the first face has already been doubled
    // when the shapeless one ends the move.
    EXPECT_EQ(MKGetNetImage3(t.get(), net.get(), net.get()), 0);
    EXPECT_EQ(net->faces[0]->mapping.scale, 2);
    EXPECT_EQ(net->faces[2]->mapping.scale, 1);
    // The volume is left at 5 and does not become 40, because the move did not reach its end.
    EXPECT_EQ(net->volume, 5);
}
