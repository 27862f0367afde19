#include <array>
#include <cmath>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "conics/conic-arc-processor.h"
#include "conics/conic-discretization.h"
#include "conics/conic-test-support.h"
#include "kernel-fixture.h"
#include "kx3mk/mk-conics.h"
#include "kx3mk/mk-curve-subsets.h"
#include "kx3mk/mk-quadrics.h"
#include "kx3mk/mk-sublines.h"
#include "kx3mk/mk-surface-subsets.h"
#include "triangulation/triangle.h"

using namespace conic_test;

namespace {

using Piece = std::array<double, 16>;

// The unit circle of unitCircle2() runs on edge 0 from (0, −1) at t = −1 through (1, 0) at
// t = −1/2 to (0, 1) at t = 0.
constexpr double kRight = -0.5;
constexpr double kTop = 0.0;
constexpr double kBottom = -1.0;

// The circle of radius r about the origin, with the same parametrisation as the unit circle.
Conic2 circle2(double r)
{
    return conic2(QS::kProperConic, {{{r, 0, 1}, {0, r, 1}, {-r, 0, 1}}}, {{{1, 0, 0}, {0, 1, 0}, {0, 0, -r * r}}});
}

struct Pieces : mk::BezierCubicCurveProcessor {
    void operator()(double const* points, int edge) override
    {
        Piece piece;
        std::copy(points, points + 16, piece.begin());
        pieces.push_back(piece);
        edges.push_back(edge);
    }
    std::vector<Piece> pieces;
    std::vector<int> edges;
};

double affineDistanceToUnitCircle(const double* x, double r = 1)
{
    return std::fabs(std::hypot(x[0] / x[2], x[1] / x[2]) - r);
}

// The vertex records of one primitive and the records around them.
struct Recorded {
    int kind;
    int type;
    std::vector<double> point;
    std::vector<double> texture;
};

struct RecordingDevice {
    RecordingDevice() { device.flags = 0; }

    static void process(void* context, const MKGraphicDeviceData* record)
    {
        auto* self = static_cast<RecordingDevice*>(context);
        Recorded r{record->kind, record->type, {}, {}};
        if (record->kind == 3) {
            // Control points have four numbers and two texture zeros, a plane line's points three
            // and one texture coordinate.
            const bool control = record->type == 4;
            r.point.assign(record->point, record->point + (control ? 4 : 3));
            r.texture.assign(record->texture, record->texture + (control ? 2 : 1));
        }
        self->records.push_back(r);
        if (self->throwAtVertex > 0 && record->kind == 3 && --self->throwAtVertex == 0)
            throw std::runtime_error("device failure");
    }

    std::vector<Recorded> records;
    int throwAtVertex = 0;
    MKGraphicDevice device{640, 480, 20.0, 2.0, 0, &RecordingDevice::process, this};
};

} // namespace

// A quarter of a circle has half-angle 45°, and its bulge is −tan²(22.5°)/2; its halves'
// −tan²(11.25°)/2. The halves meet at the middle of the arc, with their control points on the
// tangents at the ends.
TEST(ConicDiscretization, BulgeOfAQuarterCircleAndOfItsHalves)
{
    const Conic2 circle = unitCircle2();
    double A[3], B[3], X[3], w = 0;
    ASSERT_EQ(QS::initBezierCubicApprox(circle.conicData(), 0, kRight, kTop, A, B, X, w, p), 1);
    EXPECT_NEAR(A[0], 1, 1e-12);
    EXPECT_NEAR(A[1], 0, 1e-12);
    EXPECT_EQ(A[2], 1);
    EXPECT_NEAR(B[0], 0, 1e-12);
    EXPECT_NEAR(B[1], 1, 1e-12);
    EXPECT_NEAR(X[0], 1, 1e-12);
    EXPECT_NEAR(X[1], 1, 1e-12);
    const double quarter = -std::pow(std::tan(M_PI / 8), 2) / 2;
    EXPECT_NEAR(w, quarter, 1e-12);
    EXPECT_NEAR(w, -0.0858, 1e-4);

    double M[3], X1[3], X2[3], w2 = 0;
    ASSERT_EQ(QS::subdivideBezierCubicApprox(3, A, B, X, w, M, X1, X2, w2, p), 0);
    EXPECT_NEAR(w2, -std::pow(std::tan(M_PI / 16), 2) / 2, 1e-12);
    EXPECT_NEAR(w2, -0.0198, 1e-4);
    EXPECT_NEAR(M[0], std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(M[1], std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(X1[0], 1, 1e-12);
    EXPECT_NEAR(X1[1], std::tan(M_PI / 8), 1e-12);
    EXPECT_NEAR(X2[0], std::tan(M_PI / 8), 1e-12);
    EXPECT_NEAR(X2[1], 1, 1e-12);

    // A bulge too small for the closed form takes its series: the same number.
    const double tiny = -1e-13;
    ASSERT_EQ(QS::subdivideBezierCubicApprox(3, A, B, X, tiny, M, X1, X2, w2, p), 0);
    EXPECT_NEAR(w2, tiny / 4, 1e-26);
}

// The same quarter on a space circle, solved through the frame factors.
TEST(ConicDiscretization, SpaceConicsSolveThroughTheirFrame)
{
    const Conic3 circle = circle3(1, 2, 3, 2);
    QS::sConicData data{circle.mapping(), circle.matrix[0], circle.frameLU[0], circle.framePivots};
    double A[4], B[4], X[4], w = 0;
    // Edge 1 at t = 0 is P2; find a quarter from there by the parameters of the frame points.
    ASSERT_EQ(QS::initBezierCubicApprox(data, 0, -0.5, 0.0, A, B, X, w, p), 1);
    for (const double* x : {A, B}) {
        EXPECT_EQ(x[3], 1);
        EXPECT_NEAR(std::hypot(x[0] - 1, x[1] - 2), 2, 1e-12);
        EXPECT_NEAR(x[2], 3, 1e-12);
    }
    // The control point is where the tangents meet: equally far from both ends, on the plane.
    EXPECT_NEAR(std::hypot(X[0] - A[0], X[1] - A[1]), std::hypot(X[0] - B[0], X[1] - B[1]), 1e-12);
    EXPECT_NEAR(X[2], 3, 1e-12);
    const double half = std::acos(((A[0] - 1) * (B[0] - 1) + (A[1] - 2) * (B[1] - 2)) / 4) / 2;
    EXPECT_NEAR(w, -std::pow(std::tan(half / 2), 2) / 2, 1e-12);
}

TEST(ConicDiscretization, RefusedInputs)
{
    const Conic2 circle = unitCircle2();
    double A[4], B[4], X[4], w = 0, M[4], X1[4], X2[4];
    QS::sConicData data = circle.conicData();
    data.dimension = 5;
    EXPECT_EQ(QS::initBezierCubicApprox(data, 0, kRight, kTop, A, B, X, w, p), -99);
    EXPECT_EQ(QS::subdivideBezierCubicApprox(2, A, B, X, w, M, X1, X2, w, p), -7);
    // An edge the proper conic does not have maps no point.
    EXPECT_EQ(QS::initBezierCubicApprox(circle.conicData(), 2, kRight, kTop, A, B, X, w, p), -11);
    // Both ends of a diameter have parallel tangents: no piece, and not an error.
    EXPECT_EQ(QS::initBezierCubicApprox(circle.conicData(), 0, kBottom, kTop, A, B, X, w, p), 0);

    Pieces out;
    EXPECT_EQ(QS::discConicBezierCubic(circle.conicData(), 2, kRight, kTop, out, p), 0);
    EXPECT_EQ(QS::discConicBezierCubic(circle.conicData(), -1, kRight, kTop, out, p), 0);
    EXPECT_TRUE(out.pieces.empty());
    Conic2 zero = circle;
    zero.coefficients[0] = zero.coefficients[1] = zero.coefficients[2] = 0;
    EXPECT_EQ(QS::discConicBezierCubic(zero.conicData(), 0, kRight, kTop, out, p), -2);
    EXPECT_TRUE(out.pieces.empty());
}

// The pieces of an arc follow one another from its start to its end, each a control polygon
// A, X, X, B with ends on the circle and the fourth numbers 1; a half circle is cut at its middle
// first, and the half from the middle to the end leaves first.
TEST(ConicDiscretization, PiecesOfAnArcInOrder)
{
    for (const auto& [name, t0, t1] : {std::tuple{"quarter", kRight, kTop}, std::tuple{"half", kBottom, kTop},
                                       std::tuple{"backwards", kTop, kBottom}}) {
        SCOPED_TRACE(name);
        Pieces out;
        ASSERT_EQ(QS::discConicBezierCubic(unitCircle2().conicData(), 0, t0, t1, out, p), 0);
        ASSERT_GT(out.pieces.size(), 1u);
        for (std::size_t k = 0; k < out.pieces.size(); ++k) {
            const Piece& piece = out.pieces[k];
            EXPECT_EQ(out.edges[k], 0);
            for (int corner = 0; corner < 4; ++corner) {
                EXPECT_EQ(piece[4 * corner + 2], 1);
                EXPECT_EQ(piece[4 * corner + 3], 1);
            }
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(piece[4 + i], piece[8 + i]);
            EXPECT_LT(affineDistanceToUnitCircle(&piece[0]), 1e-12);
            EXPECT_LT(affineDistanceToUnitCircle(&piece[12]), 1e-12);
        }
        const bool wide = std::string(name) != "quarter";
        double start[3], middle[3], end[3];
        ASSERT_TRUE(QS::mapPointOnConic(unitCircle2().mapping(), 0, t0, start, p));
        ASSERT_TRUE(QS::mapPointOnConic(unitCircle2().mapping(), 0, (t0 + t1) / 2, middle, p));
        ASSERT_TRUE(QS::mapPointOnConic(unitCircle2().mapping(), 0, t1, end, p));
        auto same = [](const double* x, const double* y) {
            return std::fabs(x[0] / x[2] - y[0] / y[2]) < 1e-12 && std::fabs(x[1] / x[2] - y[1] / y[2]) < 1e-12;
        };
        const double* firstStart = wide ? middle : start;
        EXPECT_TRUE(same(&out.pieces.front()[0], firstStart));
        const double* lastEnd = wide ? middle : end;
        EXPECT_TRUE(same(&out.pieces.back()[12], lastEnd));
        // Consecutive pieces share their ends, except where the two halves of a wide arc meet.
        int breaks = 0;
        for (std::size_t k = 1; k < out.pieces.size(); ++k)
            if (!same(&out.pieces[k - 1][12], &out.pieces[k][0]))
                ++breaks;
        EXPECT_EQ(breaks, wide ? 1 : 0);
    }
}

// Flatness is measured in the conic's own units, so a large circle is cut finer than a small
// one; a piece that bulges by 0.3 or more is split however small it is.
TEST(ConicDiscretization, FlatnessAndTheBulgeBound)
{
    auto count = [](const Conic2& conic, double t0, double t1) {
        Pieces out;
        EXPECT_EQ(QS::discConicBezierCubic(conic.conicData(), 0, t0, t1, out, p), 0);
        return out.pieces.size();
    };
    EXPECT_LT(count(circle2(1), kRight, kTop), count(circle2(100), kRight, kTop));
    // On a small circle a quarter is one piece; an arc of 160° is flat enough too, but it bulges
    // by more than 0.3.
    EXPECT_EQ(count(circle2(0.01), kRight, kTop), 1u);
    const double wide = -0.5 + std::tan(-(160.0 - 90.0) / 2 * M_PI / 180) / 2;
    double A[3], B[3], X[3], w = 0;
    ASSERT_EQ(QS::initBezierCubicApprox(circle2(0.01).conicData(), 0, wide, kTop, A, B, X, w, p), 1);
    EXPECT_LT(w, -0.3);
    EXPECT_EQ(count(circle2(0.01), wide, kTop), 2u);
}

// The triangle driver hands the same pieces out as (A, B, X), and the collector lays them out
// as A, X, B with the running length of the steps from A to X.
TEST(ConicDiscretization, TrianglesCollected)
{
    const Conic3 circle = circle3(0, 0, 1, 1);
    QS::sConicData data{circle.mapping(), circle.matrix[0], circle.frameLU[0], circle.framePivots};
    QS::ConicArcProcessor collected(&data, p);
    ASSERT_EQ(QS::discretizeConic(data, 0, -0.5, 0.5, collected, 8, p), 0);
    ASSERT_GT(collected.count, 1);
    ASSERT_EQ(collected.controlPoints.size(), 9u * collected.count);
    ASSERT_EQ(collected.lengthPairs.size(), 2u * collected.count);
    double length = 0;
    for (int k = 0; k < collected.count; ++k) {
        const double* points = &collected.controlPoints[9u * k];
        for (const double* x : {points, points + 6}) {
            EXPECT_NEAR(std::hypot(x[0], x[1]), 1, 1e-12);
            EXPECT_NEAR(x[2], 1, 1e-12);
        }
        EXPECT_EQ(collected.lengthPairs[2u * k], length);
        length += std::hypot(points[3] - points[0], points[4] - points[1]);
        EXPECT_NEAR(collected.lengthPairs[2u * k + 1], length, 1e-12);
    }
    EXPECT_DOUBLE_EQ(collected.length, length);

    // With the finer bound used for areas there are more triangles; a face triangle is ignored.
    QS::ConicArcProcessor finer(&data, p);
    ASSERT_EQ(QS::discretizeConic(data, 0, -0.5, 0.5, finer, 20, p), 0);
    EXPECT_GT(finer.count, collected.count);
    const double corners[6] = {0, 0, 1, 0, 0, 1};
    mk::Triangle face{};
    face.dimension = 2;
    face.corners = corners;
    const int before = finer.count;
    finer.process3(&face, nullptr);
    EXPECT_EQ(finer.count, before);
}

class ConicDrawing : public StartedKernel {
protected:
    void SetUp() override
    {
        StartedKernel::SetUp();
        conic = MKCreateConic2();
        subset = MKCreateConicSubset2();
        ASSERT_NE(subset, nullptr);
    }
    void TearDown() override
    {
        MKDestroyConic2(conic);
        MKDestroyConicSubset2(subset);
        StartedKernel::TearDown();
    }

    Conic2& value() { return *mk::mk_cast<Conic2>(conic); }
    mk::CurveSubset& arcs() { return *mk::mk_cast<mk::CurveSubset>(subset); }
    // Only the given interval of the given edge.
    void keepOnly(int edge, double t0, double t1)
    {
        for (auto& tree : arcs().trees)
            tree->setTo(false);
        arcs().trees[static_cast<std::size_t>(edge)]->combineSegment(t0, t1, mk::BSPTree1::kUnion, p);
    }

    sMKConic2* conic = nullptr;
    sMKConicSubset2* subset = nullptr;
};

// One primitive per arc: a begin record of type 6, four control points a piece marked 4 with
// texture zeros, and an end record; the device's flags are not asked.
TEST_F(ConicDrawing, RecordsOfAPlaneArc)
{
    value() = unitCircle2();
    keepOnly(0, kRight, kTop);
    RecordingDevice out;
    ASSERT_EQ(MKDiscretizeGraphicConic2(subset, conic, &out.device), 0);
    ASSERT_GE(out.records.size(), 6u);
    EXPECT_EQ(out.records.front().kind, 1);
    EXPECT_EQ(out.records.front().type, 6);
    EXPECT_EQ(out.records.back().kind, 2);
    const std::size_t vertices = out.records.size() - 2;
    EXPECT_EQ(vertices % 4, 0u);
    for (std::size_t k = 1; k + 1 < out.records.size(); ++k) {
        const Recorded& r = out.records[k];
        EXPECT_EQ(r.kind, 3);
        EXPECT_EQ(r.type, 4);
        EXPECT_EQ(r.texture, (std::vector<double>{0, 0}));
        EXPECT_EQ(r.point[3], 1);
    }
    Pieces direct;
    ASSERT_EQ(QS::discConicBezierCubic(unitCircle2().conicData(), 0, kRight, kTop, direct, p), 0);
    EXPECT_EQ(vertices, 4 * direct.pieces.size());
}

// A proper conic draws its edges 0 and 1 only, either degenerate kind any line of edges 2 to 7:
// nothing, not even a begin record, for any other edge.
TEST_F(ConicDrawing, EdgesOfOtherKindsDrawNothing)
{
    const Conic2 lines = conic2(QS::kLinePair, {{{0, 0, 1}, {1, 0, 1}, {0, 1, 1}}}, {{{0, 1, 0}, {1, 0, 0}, {0, 0, 0}}});
    const Conic2 line = conic2(QS::kDoubleLine, {{{0, 0, 1}, {1, 0, 1}, {0, 1, 1}}}, {{{0, 0, 0}, {0, 1, 0}, {0, 0, 0}}});
    struct Case {
        const char* name;
        Conic2 conic;
        std::vector<int> drawn;
    };
    for (const Case& c : {Case{"circle", unitCircle2(), {0, 1}}, Case{"line pair", lines, {2, 3, 4, 5, 6, 7}},
                          Case{"double line", line, {2, 3, 4, 5, 6, 7}}}) {
        for (int edge = -1; edge <= 8; ++edge) {
            SCOPED_TRACE(::testing::Message() << c.name << ", edge " << edge);
            RecordingDevice out;
            out.device.flags = 7;
            c.conic.discretizeArcGraphic(edge, -0.5, 0.5, &out.device, p);
            const bool drawn = std::find(c.drawn.begin(), c.drawn.end(), edge) != c.drawn.end();
            EXPECT_EQ(!out.records.empty(), drawn);
        }
    }
}

// A device that fails inside an arc still gets the arc's end record before the call answers -1.
TEST_F(ConicDrawing, AnArcLeftByAnExceptionIsClosed)
{
    value() = unitCircle2();
    keepOnly(0, kBottom, kTop);
    RecordingDevice out;
    out.throwAtVertex = 3;
    EXPECT_EQ(MKDiscretizeGraphicConic2(subset, conic, &out.device), -1);
    ASSERT_EQ(out.records.size(), 5u);
    EXPECT_EQ(out.records.front().kind, 1);
    EXPECT_EQ(out.records.back().kind, 2);
}

TEST_F(ConicDrawing, RefusedHandlesAndDevices)
{
    value() = unitCircle2();
    RecordingDevice out;
    EXPECT_EQ(MKDiscretizeGraphicConic2(subset, conic, nullptr), -1);
    EXPECT_EQ(MKDiscretizeGraphicConic2(nullptr, conic, &out.device), -1);
    EXPECT_EQ(MKDiscretizeGraphicConic2(subset, nullptr, &out.device), -1);
    EXPECT_EQ(MKDiscretizeGraphicConic3(nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(MKDiscretizeGraphicQuadric3(nullptr, nullptr, nullptr), -1);
    sMKQuadric3* quadric = MKCreateQuadric3();
    sMKQuadricSubset3* faces = MKCreateQuadricSubset3();
    EXPECT_EQ(MKDiscretizeGraphicQuadric3(faces, quadric, nullptr), -1);
    EXPECT_EQ(MKDiscretizeGraphicQuadric3(faces, nullptr, &out.device), -1);
    MKDestroyQuadric3(quadric);
    MKDestroyQuadricSubset3(faces);
    EXPECT_TRUE(out.records.empty());

    // A line subset is a curve subset too: its edges 0 and 1 are the conic's.
    sMKLineSubset2* line = MKCreateLineSubset2();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(MKDiscretizeGraphicConic2(reinterpret_cast<const sMKConicSubset2*>(line), conic, &out.device), 0);
    EXPECT_EQ(out.records.front().kind, 1);
    EXPECT_EQ(out.records.back().kind, 2);
    MKDestroyLineSubset2(line);
}
