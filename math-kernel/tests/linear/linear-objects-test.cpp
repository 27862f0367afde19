/*
 * Checks the homogeneous records of points, lines and planes, then the C functions that manage
 * them through handles. The record tests fill either spanning points or coefficients, call update
 * with a flag that says what to derive, and compare the results: exactly for hand-picked cases,
 * within a relative tolerance for random ones. Charts act on row vectors: X·xToY gives the weights
 * Y of the spanning points, and Y·yToT the parameter T. One typed test runs the same round trip on
 * lines and planes in space. The handle tests write records through mk_cast and check return
 * codes, copies and refusals.
 */
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "kernel-fixture.h"
#include "kx3mk/kx3mk.h"
#include "kx3mk/mk-linear-objects.h"
#include "linear/line2.h"
#include "linear/line3.h"
#include "linear/plane3.h"
#include "linear/point.h"

using LS = mk::LinearSystems;
using Point1 = LS::Point1;
using Point2 = LS::Point2;
using Point3 = LS::Point3;
using Line2 = LS::Line2;
using Line3 = LS::Line3;
using Plane3 = LS::Plane3;

namespace {

constexpr int p = mk::Epsilon;
constexpr double kTolerance = 1e-9;

// The number of arguments picks the kind of point, and the last argument is the weight in each
// overload, so makePoint(1, 2) is a Point1 with x = 1 and w = 2.
Point1 makePoint(double x, double w)
{
    Point1 point;
    point.x = x;
    point.w = w;
    return point;
}

Point2 makePoint(double x, double y, double w)
{
    Point2 point;
    point.x = x;
    point.y = y;
    point.w = w;
    return point;
}

Point3 makePoint(double x, double y, double z, double w)
{
    Point3 point;
    point.x = x;
    point.y = y;
    point.z = z;
    point.w = w;
    return point;
}

double dot(int n, const double* a, const double* b)
{
    double sum = 0;
    for (int i = 0; i < n; ++i)
        sum += a[i] * b[i];
    return sum;
}

double norm(int n, const double* a)
{
    return std::sqrt(dot(n, a, a));
}

// a and b are non-zero and proportional, up to a relative tolerance.
::testing::AssertionResult proportional(int n, const double* a, const double* b)
{
    // Two vectors are proportional when each 2 × 2 minor a_i·b_j − a_j·b_i vanishes, which allows
    // a negative factor: (1,3) and (-2,-6) give 1·(-6) − 3·(-2) = 0. Dividing out both lengths
    // makes the tolerance relative. A zero vector has to be refused first, because its minors
    // vanish against anything.
    const double na = norm(n, a), nb = norm(n, b);
    if (na == 0 || nb == 0)
        return ::testing::AssertionFailure() << "a zero vector";
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (std::fabs(a[i] * b[j] - a[j] * b[i]) > kTolerance * na * nb)
                return ::testing::AssertionFailure() << "not proportional at " << i << ", " << j;
    return ::testing::AssertionSuccess();
}

// The n × n product a·b is a non-zero multiple of the identity.
::testing::AssertionResult scaledIdentity(int n, const double* a, const double* b)
{
    std::vector<double> product(n * n, 0.0);
    double largest = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            for (int k = 0; k < n; ++k)
                product[i * n + j] += a[i * n + k] * b[k * n + j];
            largest = std::max(largest, std::fabs(product[i * n + j]));
        }
    if (largest == 0)
        return ::testing::AssertionFailure() << "zero product";
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // The first diagonal entry serves as the unknown factor that the rest of the diagonal
            // must match. If it were 0 while another entry is not, all expected values would be 0
            // and the largest entry would fail, so a zero factor cannot pass.
            const double expected = i == j ? product[0] : 0.0;
            if (std::fabs(product[i * n + j] - expected) > kTolerance * largest)
                return ::testing::AssertionFailure() << "entry " << i << ", " << j << " is " << product[i * n + j];
        }
    return ::testing::AssertionSuccess();
}

// X·M for a row vector X of n numbers and an n × m matrix M stored row by row.
std::vector<double> times(int n, int m, const double* x, const double* matrix)
{
    // The result has one number per column: with a plane's 4 × 3 xToY, four coordinates become
    // three weights.
    std::vector<double> out(m, 0.0);
    for (int j = 0; j < m; ++j)
        for (int i = 0; i < n; ++i)
            out[j] += x[i] * matrix[i * m + j];
    return out;
}

void expectPoint(const double* actual, std::initializer_list<double> expected)
{
    int i = 0;
    for (double e : expected) {
        EXPECT_EQ(actual[i], e) << "coordinate " << i;
        ++i;
    }
}

// Random homogeneous points of space; one in three lies at infinity.
class RandomPoints {
public:
    void next(double* point)
    {
        for (int i = 0; i < 3; ++i)
            point[i] = coordinate(engine);
        // The weight is exactly 0 or lies between 0.25 and 2, never negative; the tests that want
        // a negative weight flip the whole point themselves.
        point[3] = third(engine) == 0 ? 0.0 : weight(engine);
    }
    double scale() { return weight(engine); }

private:
    // The seed sits in the member, so each new RandomPoints starts the same sequence again and a
    // failing round can be repeated by its number.
    std::mt19937 engine{20240605};
    std::uniform_real_distribution<double> coordinate{-3.0, 3.0};
    std::uniform_real_distribution<double> weight{0.25, 2.0};
    std::uniform_int_distribution<int> third{0, 2};
};

// The array is taken by reference so that N is deduced from it: 2 for a line, 3 for a plane. A
// single non-zero weight makes the record finite.
template <std::size_t N>
bool allAtInfinity(const double (&points)[N][4])
{
    for (const auto& point : points)
        if (point[3] != 0)
            return false;
    return true;
}

} // namespace

class LinearObjects : public StartedKernel {};

TEST(LinearObjectsLine3, UpdateFromPluckerOfTheXAxis)
{
    Line3 line{};
    const double plucker[6] = {1, 0, 0, 0, 0, 0};
    std::copy(plucker, plucker + 6, line.plucker);
    EXPECT_TRUE(line.update(LS::kUpdateFromCoefficients, p));
    expectPoint(line.points[0], {0, 0, 0, 1});
    expectPoint(line.points[1], {1, 0, 0, 0});
    // These rows swap the two weights: Y = (1, 3) is the point (3,0,0,1) and becomes T = (3, 1),
    // so the parameter T is the distance along the axis in homogeneous form.
    expectPoint(line.yToT[0], {0, 1});
    expectPoint(line.yToT[1], {1, 0});
    expectPoint(line.plucker, {1, 0, 0, 0, 0, 0});
}

// A line at infinity has no finite point; its points are the two strongest rows of the dual
// matrix, the earlier row on ties.
TEST(LinearObjectsLine3, UpdateFromPluckerOfALineAtInfinity)
{
    struct Case {
        double m[3];
        double a[4], b[4];
    };
    // For the moment (0,1,1) the rows are (0,1,-1), (-1,0,0) and (1,0,0). The first is the
    // longest, the other two tie, and the earlier one is kept as the second point. Swapping the
    // tie would turn its sign and fail the exact comparison.
    const Case cases[] = {
        {{0, 0, 1}, {0, 1, 0, 0}, {-1, 0, 0, 0}},
        {{0, 1, 1}, {0, 1, -1, 0}, {-1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Line3 line{};
        const double plucker[6] = {0, 0, 0, c.m[0], c.m[1], c.m[2]};
        std::copy(plucker, plucker + 6, line.plucker);
        EXPECT_TRUE(line.update(LS::kUpdateFromCoefficients, p));
        expectPoint(line.points[0], {c.a[0], c.a[1], c.a[2], c.a[3]});
        expectPoint(line.points[1], {c.b[0], c.b[1], c.b[2], c.b[3]});
        // At infinity there is no finite point to measure from, so T is Y itself and the chart is
        // the identity.
        expectPoint(line.yToT[0], {1, 0});
        expectPoint(line.yToT[1], {0, 1});
    }
}

TEST(LinearObjectsLine3, EqualPointsFailButStillWriteTheCharts)
{
    Line3 line{};
    // Filling the charts with NaN beforehand makes an entry that update leaves unwritten show up,
    // even though the call is expected to return false. Zeros would not tell a skipped write from
    // a written zero.
    const double nan = std::nan("");
    std::fill(&line.xToY[0][0], &line.xToY[0][0] + 8, nan);
    std::fill(&line.yToT[0][0], &line.yToT[0][0] + 4, nan);
    std::fill(&line.tToY[0][0], &line.tToY[0][0] + 4, nan);
    const double a[4] = {1, 2, 3, 1};
    std::copy(a, a + 4, line.points[0]);
    std::copy(a, a + 4, line.points[1]);
    EXPECT_FALSE(line.update(LS::kUpdateFromPoints, p));
    expectPoint(line.plucker, {0, 0, 0, 0, 0, 0});
    for (double v : line.xToY[0])
        EXPECT_FALSE(std::isnan(v));
    EXPECT_FALSE(std::isnan(line.yToT[1][1]));
    EXPECT_FALSE(std::isnan(line.tToY[1][1]));
}

TEST(LinearObjectsPlane3, UpdateFromCoefficientsOfZEqualsZero)
{
    Plane3 plane{};
    const double coefficients[4] = {0, 0, 1, 0};
    std::copy(coefficients, coefficients + 4, plane.coefficients);
    EXPECT_TRUE(plane.update(LS::kUpdateFromCoefficients, p));
    expectPoint(plane.points[0], {0, 0, 0, 1});
    expectPoint(plane.points[1], {1, 0, 0, 0});
    expectPoint(plane.points[2], {0, 1, 0, 0});
    // The chart is the plane's Cartesian frame: (u, v, 0, 1) has the weights (1, u, v).
    const double x[4] = {3, 4, 0, 1};
    // The weights come out in the order of the spanning points: 1·(0,0,0,1) + 3·(1,0,0,0) +
    // 4·(0,1,0,0) gives back (3,4,0,1).
    const std::vector<double> y = times(4, 3, x, &plane.xToY[0][0]);
    EXPECT_EQ(y, (std::vector<double>{1, 3, 4}));
}

// |a| = |c| are the largest: the pivot is a, so c's point comes from the pivot at coordinate 0.
TEST(LinearObjectsPlane3, PivotTiesKeepTheFirstCoefficient)
{
    Plane3 plane{};
    const double coefficients[4] = {1, 0, -1, 0};
    std::copy(coefficients, coefficients + 4, plane.coefficients);
    // The plane is x = z, and all three expected points satisfy it. Their order shows which
    // coordinate was solved for: with x as the pivot, the points for y and z follow the origin in
    // that order.
    EXPECT_TRUE(plane.update(LS::kPointsFromCoefficients, p));
    expectPoint(plane.points[0], {0, 0, 0, 1});
    expectPoint(plane.points[1], {0, 1, 0, 0});
    expectPoint(plane.points[2], {1, 0, 1, 0});
}

TEST(LinearObjectsPlane3, ZeroCoefficientsFailWithZeroPoints)
{
    Plane3 plane{};
    std::fill(plane.coefficients, plane.coefficients + 4, 0.0);
    // The sevens show that a failing call overwrites the old points with zeros instead of leaving
    // them in place.
    std::fill(&plane.points[0][0], &plane.points[0][0] + 12, 7.0);
    EXPECT_FALSE(plane.update(LS::kPointsFromCoefficients, p));
    for (const auto& point : plane.points)
        expectPoint(point, {0, 0, 0, 0});
}

TEST(LinearObjectsPlane3, CollinearPointsFailWithTheIdentityChart)
{
    Plane3 plane{};
    // The points (0,0,0), (1,1,1) and (2,2,2) lie on one line and determine no plane. The expected
    // chart has four rows and three columns, so its last row is zero throughout.
    const double points[3][4] = {{0, 0, 0, 1}, {1, 1, 1, 1}, {2, 2, 2, 1}};
    std::copy(&points[0][0], &points[0][0] + 12, &plane.points[0][0]);
    EXPECT_FALSE(plane.update(LS::kUpdateFromPoints, p));
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(plane.xToY[r][c], r == c ? 1.0 : 0.0) << r << ", " << c;
}

// The normal follows the right-hand rule of P0, P1, P2, whatever sign the null vector had.
TEST(LinearObjectsPlane3, NormalFollowsTheRightHandRule)
{
    struct Case {
        double points[3][4];
        double normal[3];
    };
    // In the first case P1 − P0 = (0,1,0) and P2 − P0 = (1,0,0), whose cross product is (0,0,-1);
    // swapping P1 and P2 turns the sign. The last case mixes kinds: P0 is (0,0,2.5), P1 the x
    // direction and P2 the point (0,1,2.5), so x × y gives +z.
    const Case cases[] = {
        {{{0, 0, 0, 1}, {0, 1, 0, 1}, {1, 0, 0, 1}}, {0, 0, -1}},
        {{{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}}, {0, 0, 1}},
        // P1 and P2 at infinity stand for their directions.
        {{{0, 0, 5, 2}, {0, 2, 0, 0}, {3, 0, 0, 0}}, {0, 0, -1}},
        {{{0, 0, 5, 2}, {3, 0, 0, 0}, {0, 2, 5, 2}}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        Plane3 plane{};
        std::copy(&c.points[0][0], &c.points[0][0] + 12, &plane.points[0][0]);
        EXPECT_TRUE(plane.update(LS::kUpdateFromPoints, p));
        // The coefficients have unit length over all four numbers, so the normal alone is shorter
        // whenever the plane misses the origin. It is scaled by its own length before the
        // comparison.
        const double length = norm(3, plane.coefficients);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(plane.coefficients[i] / length, c.normal[i], kTolerance) << i;
    }
}

namespace {

// The records kept with spanning points and chart matrices, for the invariants they share.
struct SpannedLine {
    using Record = Line3;
    // This count is also the size of the square yToT and tToY and the number of columns of xToY,
    // and the typed test relies on that when it multiplies them.
    static constexpr int kPoints = 2;
    static constexpr int kCoefficients = 6;
    // X·xToY is only proportional to the weights of X.
    static constexpr bool kExactWeights = false;
    // The pointer is writable because the typed test uses it both to read the coefficients and to
    // fill a fresh record with them.
    static double* coefficients(Record& line) { return line.plucker; }
    static bool equal(const Record& a, const Record& b) { return LS::areLinesEqual(a, b, p); }
    // A point X = (x, w) of the line (d, m) has x × d − w·m = 0 and m·x = 0.
    static double offset(const Record& line, const double* x)
    {
        const double* d = line.plucker;
        const double* m = line.plucker + 3;
        const double rows[4] = {x[1] * d[2] - x[2] * d[1] - x[3] * m[0], x[2] * d[0] - x[0] * d[2] - x[3] * m[1],
                                x[0] * d[1] - x[1] * d[0] - x[3] * m[2], dot(3, m, x)};
        // For a unit direction and a point of weight 1 this is the ordinary distance to the line.
        // On the x axis, d = (1,0,0) and m = 0, the point (0,1,0,1) leaves a single entry of -1
        // and so the offset 1.
        return norm(4, rows);
    }
};

// Offers the same names as SpannedLine, so the typed test compiles against either one. A member
// added to one adapter for that test has to be added to the other as well.
struct SpannedPlane {
    using Record = Plane3;
    static constexpr int kPoints = 3;
    static constexpr int kCoefficients = 4;
    static constexpr bool kExactWeights = true;
    static double* coefficients(Record& plane) { return plane.coefficients; }
    static bool equal(const Record& a, const Record& b) { return LS::arePlanesEqual(a, b, p); }
    static double offset(const Record& plane, const double* x) { return std::fabs(dot(4, plane.coefficients, x)); }
};

template <class Kind>
class SpannedRecords : public ::testing::Test {};
using SpannedKinds = ::testing::Types<SpannedLine, SpannedPlane>;

} // namespace

// The suite has to be bound to its type list before the first TYPED_TEST; each test body is then
// compiled and run once per adapter.
TYPED_TEST_SUITE(SpannedRecords, SpannedKinds);

TYPED_TEST(SpannedRecords, UpdateFromPointsKeepsTheInvariants)
{
    using Kind = TypeParam;
    using Record = typename Kind::Record;
    constexpr int n = Kind::kPoints;
    RandomPoints random;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        Record record{};
        for (auto& point : record.points)
            random.next(point);
        // Negative weights are turned, so the spanning points may come in either sign.
        if (round % 3 == 0)
            for (double& c : record.points[n - 1])
                c = -c;
        // An ASSERT ends the test here, since none of the checks below mean anything for a record
        // that was not derived. The checks that follow use EXPECT, so one round can report several
        // broken invariants.
        ASSERT_TRUE(record.update(LS::kUpdateFromPoints, p));
        EXPECT_NEAR(norm(Kind::kCoefficients, Kind::coefficients(record)), 1.0, kTolerance);
        for (const auto& point : record.points) {
            EXPECT_GE(point[3], 0.0);
            // The offset grows in proportion to the point's homogeneous scale, so the tolerance is
            // scaled by the point's length.
            EXPECT_NEAR(Kind::offset(record, point), 0.0, kTolerance * norm(4, point));
        }
        EXPECT_TRUE(scaledIdentity(n, &record.yToT[0][0], &record.tToY[0][0]));

        // X = Σ s_i·P_i has the weights s: exactly on a plane, up to scale on a line.
        const double s[3] = {random.scale() - 1.0, random.scale(), random.scale() - 1.5};
        // X is combined from the points as update left them, not as they were drawn, because the
        // chart belongs to the turned points. The second weight is at least 0.25, so s is never
        // the zero vector that proportional refuses.
        double x[4] = {};
        for (int k = 0; k < n; ++k)
            for (int i = 0; i < 4; ++i)
                x[i] += s[k] * record.points[k][i];
        const std::vector<double> y = times(4, n, x, &record.xToY[0][0]);
        if constexpr (Kind::kExactWeights) {
            for (int k = 0; k < n; ++k)
                EXPECT_NEAR(y[k], s[k], kTolerance * 10) << k;
        } else {
            EXPECT_TRUE(proportional(n, y.data(), s));
        }

        // The T parameter of X survives a rescaling of a spanning point, unless the record lies
        // at infinity, where T is Y.
        if (!allAtInfinity(record.points)) {
            const std::vector<double> t = times(n, n, y.data(), &record.yToT[0][0]);
            // Working on a copy keeps the original record for the comparisons further down. Over
            // the rounds round % n takes each spanning point in turn.
            Record scaled = record;
            const double lambda = random.scale();
            for (double& c : scaled.points[round % n])
                c *= lambda;
            ASSERT_TRUE(scaled.update(LS::kUpdateFromPoints, p));
            // The same X gets other weights in the rescaled record: doubling P1 halves its weight
            // relative to P0. yToT has to make up for that, so T is compared after both charts and
            // up to scale.
            const std::vector<double> ys = times(4, n, x, &scaled.xToY[0][0]);
            const std::vector<double> ts = times(n, n, ys.data(), &scaled.yToT[0][0]);
            EXPECT_TRUE(proportional(n, t.data(), ts.data()));
        }

        // Points derived from the coefficients span the same line or plane.
        Record derived{};
        std::copy(Kind::coefficients(record), Kind::coefficients(record) + Kind::kCoefficients,
                  Kind::coefficients(derived));
        ASSERT_TRUE(derived.update(LS::kUpdateFromCoefficients, p));
        // This closes the loop: coefficients to points, then points back to coefficients.
        // Comparing the result with the original record shows that the derived points span the
        // same line or plane, although they differ from the random ones.
        Record respanned = derived;
        ASSERT_TRUE(respanned.update(LS::kCoefficientsFromPoints, p));
        EXPECT_TRUE(Kind::equal(record, respanned));
        EXPECT_TRUE(scaledIdentity(n, &derived.yToT[0][0], &derived.tToY[0][0]));
    }
}

// Equality ignores scale and sign, and lines and planes compare their coefficients only.
TEST(LinearObjectsEquality, CoefficientsUpToScale)
{
    // The two offsets bracket the threshold of equality: 2^-30, about 9e-10, must still count as a
    // difference, while 2^-45, about 3e-14, must be absorbed.
    const double tiny = std::ldexp(1.0, -30);
    EXPECT_TRUE(LS::arePointsEqual(makePoint(1, 2, 3, 1), makePoint(-2, -4, -6, -2), p));
    EXPECT_FALSE(LS::arePointsEqual(makePoint(1, 0, 0, 1), makePoint(1, 0, 0, 1 + tiny), p));
    EXPECT_TRUE(LS::arePointsEqual(makePoint(1, 0, 0, 1), makePoint(1, 0, 0, 1 + std::ldexp(1.0, -45)), p));
    // With weight 0 on both sides the points are directions, and (3,6,0) is three times (1,2,0).
    // Next, equal x and y with weights 1 and 2 are different points.
    EXPECT_TRUE(LS::arePointsEqual(makePoint(1, 2, 0), makePoint(3, 6, 0), p));
    EXPECT_FALSE(LS::arePointsEqual(makePoint(1, 2, 1), makePoint(1, 2, 2), p));
    EXPECT_TRUE(LS::arePointsEqual(makePoint(2, 1), makePoint(-4, -2), p));
    EXPECT_FALSE(LS::arePointsEqual(makePoint(2, 1), makePoint(2, -1), p));

    Line2 a{}, b{};
    const double ca[3] = {1, -1, 2}, cb[3] = {-3, 3, -6};
    std::copy(ca, ca + 3, a.coefficients);
    std::copy(cb, cb + 3, b.coefficients);
    // The points of b are filled with numbers that do not belong to its line; equality must hold
    // all the same.
    std::fill(&b.points[0][0], &b.points[0][0] + 6, 9.0);
    EXPECT_TRUE(LS::areLinesEqual(a, b, p));
    // The second set was -3 times the first, so changing -6 to -5 breaks the proportion in a
    // single coefficient.
    b.coefficients[2] = -5;
    EXPECT_FALSE(LS::areLinesEqual(a, b, p));

    Line3 l{}, m{};
    const double pl[6] = {0.6, 0, 0.8, 0, 0, 0};
    std::copy(pl, pl + 6, l.plucker);
    for (int i = 0; i < 6; ++i)
        m.plucker[i] = -2 * pl[i];
    EXPECT_TRUE(LS::areLinesEqual(l, m, p));
    // The vector has length 2, so this is a relative change of 5e-7, small but well above the
    // tolerance.
    m.plucker[4] = 1e-6;
    EXPECT_FALSE(LS::areLinesEqual(l, m, p));

    Plane3 e{}, f{};
    const double ce[4] = {0, 3, 4, 1};
    std::copy(ce, ce + 4, e.coefficients);
    for (int i = 0; i < 4; ++i)
        f.coefficients[i] = 0.5 * ce[i];
    std::fill(&f.points[0][0], &f.points[0][0] + 12, 9.0);
    EXPECT_TRUE(LS::arePlanesEqual(e, f, p));
    f.coefficients[0] = 1e-6;
    EXPECT_FALSE(LS::arePlanesEqual(e, f, p));
}

TEST_F(LinearObjects, HandlesCopyEveryFieldAndCheckTheirKind)
{
    sMKLine3* source = MKCreateLine3();
    sMKLine3* destination = MKCreateLine3();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(destination, nullptr);
    Line3* line = mk::mk_cast<Line3>(source);
    // The direction (0,1,0) and the moment (0,0,2) are perpendicular, as the coordinates of a line
    // must be. They describe the line x = 2, z = 0.
    const double plucker[6] = {0, 1, 0, 0, 0, 2};
    std::copy(plucker, plucker + 6, line->plucker);
    ASSERT_TRUE(line->update(LS::kUpdateFromCoefficients, p));
    EXPECT_EQ(MKCopyLine3(source, destination), 0);
    const Line3* copy = mk::mk_ccast<Line3>(destination);
    EXPECT_EQ(std::vector<double>(&copy->plucker[0], &copy->plucker[0] + 6),
              std::vector<double>(&line->plucker[0], &line->plucker[0] + 6));
    EXPECT_EQ(std::vector<double>(&copy->points[0][0], &copy->points[0][0] + 8),
              std::vector<double>(&line->points[0][0], &line->points[0][0] + 8));
    EXPECT_EQ(std::vector<double>(&copy->xToY[0][0], &copy->xToY[0][0] + 8),
              std::vector<double>(&line->xToY[0][0], &line->xToY[0][0] + 8));
    EXPECT_EQ(std::vector<double>(&copy->tToY[0][0], &copy->tToY[0][0] + 4),
              std::vector<double>(&line->tToY[0][0], &line->tToY[0][0] + 4));

    // A handle of one kind is refused by every other kind's functions.
    sMKPlane3* plane = MKCreatePlane3();
    sMKPoint3* point = MKCreatePoint3();
    // The casts merely satisfy the compiler; the handle still refers to a record of its real kind,
    // and the -1 shows that the kind is checked at run time.
    EXPECT_EQ(MKCopyPlane3(reinterpret_cast<sMKPlane3*>(source), plane), -1);
    EXPECT_EQ(MKCopyLine3(source, reinterpret_cast<sMKLine3*>(plane)), -1);
    EXPECT_EQ(MKCopyPoint3(reinterpret_cast<sMKPoint3*>(source), point), -1);
    // The refused call must leave the line alive, because the same handle is destroyed under its
    // own kind at the end and has to return 0 there.
    EXPECT_EQ(MKDestroyLine2(reinterpret_cast<sMKLine2*>(source)), -1);
    EXPECT_EQ(MKCopyLine3(nullptr, destination), -1);

    EXPECT_EQ(MKDestroyPoint3(point), 0);
    EXPECT_EQ(MKDestroyPlane3(plane), 0);
    EXPECT_EQ(MKDestroyLine3(destination), 0);
    EXPECT_EQ(MKDestroyLine3(source), 0);
}

TEST_F(LinearObjects, EveryKindIsCreatedCopiedAndDestroyed)
{
    sMKPoint1* p1[2] = {MKCreatePoint1(), MKCreatePoint1()};
    sMKPoint2* p2[2] = {MKCreatePoint2(), MKCreatePoint2()};
    sMKPoint3* p3[2] = {MKCreatePoint3(), MKCreatePoint3()};
    sMKLine2* l2[2] = {MKCreateLine2(), MKCreateLine2()};
    sMKLine3* l3[2] = {MKCreateLine3(), MKCreateLine3()};
    sMKPlane3* pl[2] = {MKCreatePlane3(), MKCreatePlane3()};
    *mk::mk_cast<Point1>(p1[0]) = makePoint(1, 2);
    *mk::mk_cast<Point2>(p2[0]) = makePoint(1, 2, 3);
    *mk::mk_cast<Point3>(p3[0]) = makePoint(1, 2, 3, 4);
    // The markers sit in the last entry of their arrays, so a copy that stops short of the end
    // would be noticed.
    mk::mk_cast<Line2>(l2[0])->coefficients[2] = 5;
    mk::mk_cast<Line2>(l2[0])->points[1][2] = 6;
    mk::mk_cast<Plane3>(pl[0])->tToY[2][2] = 7;

    EXPECT_EQ(MKCopyPoint1(p1[0], p1[1]), 0);
    EXPECT_EQ(MKCopyPoint2(p2[0], p2[1]), 0);
    EXPECT_EQ(MKCopyPoint3(p3[0], p3[1]), 0);
    EXPECT_EQ(MKCopyLine2(l2[0], l2[1]), 0);
    EXPECT_EQ(MKCopyLine3(l3[0], l3[1]), 0);
    EXPECT_EQ(MKCopyPlane3(pl[0], pl[1]), 0);
    EXPECT_EQ(mk::mk_ccast<Point1>(p1[1])->w, 2);
    EXPECT_EQ(mk::mk_ccast<Point2>(p2[1])->w, 3);
    EXPECT_EQ(mk::mk_ccast<Point3>(p3[1])->w, 4);
    EXPECT_EQ(mk::mk_ccast<Line2>(l2[1])->coefficients[2], 5);
    EXPECT_EQ(mk::mk_ccast<Line2>(l2[1])->points[1][2], 6);
    EXPECT_EQ(mk::mk_ccast<Plane3>(pl[1])->tToY[2][2], 7);

    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(MKDestroyPoint1(p1[i]), 0);
        EXPECT_EQ(MKDestroyPoint2(p2[i]), 0);
        EXPECT_EQ(MKDestroyPoint3(p3[i]), 0);
        EXPECT_EQ(MKDestroyLine2(l2[i]), 0);
        EXPECT_EQ(MKDestroyLine3(l3[i]), 0);
        EXPECT_EQ(MKDestroyPlane3(pl[i]), 0);
    }
    EXPECT_EQ(MKDestroyPoint1(nullptr), -1);
    EXPECT_EQ(MKDestroyPoint2(nullptr), -1);
    EXPECT_EQ(MKDestroyPoint3(nullptr), -1);
    EXPECT_EQ(MKDestroyLine2(nullptr), -1);
    EXPECT_EQ(MKDestroyLine3(nullptr), -1);
    EXPECT_EQ(MKDestroyPlane3(nullptr), -1);
}

namespace {

// Creates a handle and writes its record directly through mk_cast. The caller owns the handle and
// must destroy it.
sMKPoint3* point3(double x, double y, double z, double w)
{
    sMKPoint3* handle = MKCreatePoint3();
    *mk::mk_cast<Point3>(handle) = makePoint(x, y, z, w);
    return handle;
}

sMKPoint2* point2(double x, double y, double w)
{
    sMKPoint2* handle = MKCreatePoint2();
    *mk::mk_cast<Point2>(handle) = makePoint(x, y, w);
    return handle;
}

} // namespace

TEST(VectorByTwoPoints, FromTheFirstPointToTheSecond)
{
    struct Case {
        double a[4], b[4];
        int result;
        double vector[3];
    };
    // The first pair is (1,2,3) and (1,0,-1) once divided by the weights, hence (0,-2,-4). Equal
    // points are no failure: they return 1 with a zero vector. A weight of 1e-13 already counts as
    // zero, so the last case returns 0.
    const Case cases[] = {
        {{2, 4, 6, 2}, {-1, 0, 1, -1}, 1, {0, -2, -4}},
        {{1, 1, 1, 1}, {1, 1, 1, 1}, 1, {0, 0, 0}},
        {{0, 0, 0, 4}, {3, 6, 9, 3}, 1, {1, 2, 3}},
        // A point at infinity leaves the vector as it was.
        {{1, 2, 3, 0}, {1, 1, 1, 1}, 0, {7, 7, 7}},
        {{1, 2, 3, 1}, {1, 1, 1, 1e-13}, 0, {7, 7, 7}},
    };
    for (const Case& c : cases) {
        sMKPoint3* a = point3(c.a[0], c.a[1], c.a[2], c.a[3]);
        sMKPoint3* b = point3(c.b[0], c.b[1], c.b[2], c.b[3]);
        sMKVector3* v3 = MKCreateVector3();
        // The vector starts as (7,7,7), so the cases that return 0 can show that it was not
        // written.
        const double sevens[3] = {7, 7, 7};
        MKSetVectorDoubleCoordinates3(sevens, v3);
        EXPECT_EQ(MKGetVectorByTwoPoints3(a, b, v3), c.result);
        double xyz[3];
        MKGetVectorDoubleCoordinates3(v3, xyz);
        for (int i = 0; i < 3; ++i)
            EXPECT_DOUBLE_EQ(xyz[i], c.vector[i]) << i;

        // The plane form on the first two coordinates.
        sMKPoint2* a2 = point2(c.a[0], c.a[1], c.a[3]);
        // The case is reused with z dropped, which is why the weight comes from index 3. The
        // result code and the first two components must agree with the space form.
        sMKPoint2* b2 = point2(c.b[0], c.b[1], c.b[3]);
        sMKVector2* v2 = MKCreateVector2();
        MKSetVectorDoubleCoordinates2(sevens, v2);
        EXPECT_EQ(MKGetVectorByTwoPoints2(a2, b2, v2), c.result);
        double xy[2];
        MKGetVectorDoubleCoordinates2(v2, xy);
        EXPECT_DOUBLE_EQ(xy[0], c.vector[0]);
        EXPECT_DOUBLE_EQ(xy[1], c.vector[1]);

        MKDestroyVector2(v2);
        MKDestroyPoint2(b2);
        MKDestroyPoint2(a2);
        MKDestroyVector3(v3);
        MKDestroyPoint3(b);
        MKDestroyPoint3(a);
    }
}

TEST(VectorByTwoPoints, BadHandles)
{
    sMKPoint3* a = point3(0, 0, 0, 1);
    sMKPoint2* a2 = point2(0, 0, 1);
    sMKVector3* v3 = MKCreateVector3();
    // Each call spoils a single argument: a point of the plane where one of space is expected, a
    // null result, and a space vector where a plane one is expected. All are refused with -1.
    EXPECT_EQ(MKGetVectorByTwoPoints3(a, reinterpret_cast<sMKPoint3*>(a2), v3), -1);
    EXPECT_EQ(MKGetVectorByTwoPoints3(a, a, nullptr), -1);
    EXPECT_EQ(MKGetVectorByTwoPoints2(a2, a2, reinterpret_cast<sMKVector2*>(v3)), -1);
    MKDestroyVector3(v3);
    MKDestroyPoint2(a2);
    MKDestroyPoint3(a);
}
