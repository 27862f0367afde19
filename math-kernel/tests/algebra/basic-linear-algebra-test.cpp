// mk::BasicLinearAlgebra: properties over tables of inputs, and the exact edge cases
// the Part fixes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <iterator>
#include <random>
#include <vector>

#include "algebra/basic-linear-algebra.h"

namespace {

using BLA = mk::BasicLinearAlgebra;
// Precision argument the tests hand to the routines, counted in bits: 1e-13 passes for zero at P,
// yet not at the finer 50 that one test uses.
constexpr int P = mk::Epsilon;
// Absolute tolerance for results of order one. Tests whose inputs span wider ranges scale their
// own, and a few pass 0 to demand exact equality.
constexpr double Tol = 1e-12;

// Column-major n × n matrix helpers for the checks.
using Matrix = std::vector<double>;

// Element (i, j) stands at i + j * n throughout these helpers, so the diagonal is reached at i + i
// * n.
Matrix identity(int n)
{
    Matrix I(n * n, 0.0);
    for (int i = 0; i < n; ++i)
        I[i + i * n] = 1.0;
    return I;
}

Matrix product(int n, const Matrix& A, const Matrix& B)
{
    // The zeros matter, since the loops below only add to C. With i innermost, each pass adds a
    // multiple of one column of A to one column of C.
    Matrix C(n * n, 0.0);
    for (int j = 0; j < n; ++j)
        for (int k = 0; k < n; ++k)
            for (int i = 0; i < n; ++i)
                C[i + j * n] += A[i + k * n] * B[k + j * n];
    return C;
}

Matrix transpose(int n, const Matrix& A)
{
    Matrix T(n * n);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            T[j + i * n] = A[i + j * n];
    return T;
}

// Takes contiguous elements only; strided results must be gathered first. For n = 0 the sum is 0.
double dot(int n, const double* a, const double* b)
{
    double s = 0;
    for (int i = 0; i < n; ++i)
        s += a[i] * b[i];
    return s;
}

// Computed apart from the library's own norm, so that a check does not lean on the code it tests.
// The squares are not scaled, so it suits vectors of moderate size.
double norm(int n, const double* a) { return std::sqrt(dot(n, a, a)); }

// LU with partial pivoting, 0-based pivots (row k exchanged with row piv[k]); the determinant
// of A from the result.
struct LU {
    int n;
    // Both factors share one matrix: U on and above the diagonal, the multipliers of L below it,
    // with L's unit diagonal left implicit.
    Matrix lu;
    // piv[k] is at least k, and equals k when step k exchanged nothing.
    std::vector<int> piv;

    // The matrix comes by value, so the caller keeps its original for checking the solution. It
    // has to be regular, because each step divides by its pivot.
    LU(int n, Matrix A) : n(n), lu(std::move(A)), piv(n)
    {
        for (int k = 0; k < n; ++k) {
            // The strict comparison below keeps the first of equal magnitudes, so ties cause no
            // exchange.
            int best = k;
            for (int i = k + 1; i < n; ++i)
                if (std::fabs(lu[i + k * n]) > std::fabs(lu[best + k * n]))
                    best = i;
            piv[k] = best;
            // The exchange runs over all columns from 0, so multipliers already stored move with
            // their rows. A solver can therefore apply every exchange to the right-hand side first
            // and then substitute.
            if (best != k)
                for (int j = 0; j < n; ++j)
                    std::swap(lu[k + j * n], lu[best + j * n]);
            // Stores the multiplier in the place it has just cleared, then takes that multiple of
            // row k from the rest of row i.
            for (int i = k + 1; i < n; ++i) {
                lu[i + k * n] /= lu[k + k * n];
                for (int j = k + 1; j < n; ++j)
                    lu[i + j * n] -= lu[i + k * n] * lu[k + j * n];
            }
        }
    }

    // Multiplies U's diagonal and flips the sign once for each real exchange. For the quarter turn
    // {0, 1, -1, 0}, step 0 exchanges the rows, U has the diagonal (1, -1), and the result is -1 *
    // -1 = 1.
    double determinant() const
    {
        double det = 1;
        for (int k = 0; k < n; ++k)
            det *= piv[k] != k ? -lu[k + k * n] : lu[k + k * n];
        return det;
    }
};

// Passes for reflections as well as rotations, so tests that need a rotation also check that the
// determinant is 1.
void expectOrthonormal(int n, const Matrix& Q)
{
    Matrix QtQ = product(n, transpose(n, Q), Q);
    Matrix I = identity(n);
    for (int i = 0; i < n * n; ++i)
        EXPECT_NEAR(QtQ[i], I[i], Tol) << "element " << i;
}

// Compares only as many elements as the list holds, so a short list checks just the start of a
// longer array. A tolerance of 0 asks for equal values.
void expectNear(const double* actual, std::initializer_list<double> expected, double tol = Tol)
{
    int i = 0;
    for (double e : expected) {
        EXPECT_NEAR(actual[i], e, tol) << "element " << i;
        ++i;
    }
}

// ----------------------------------------------------------------------------- copy, normalise

TEST(BasicLinearAlgebraCopy, StridedAndEmpty)
{
    const double x[6] = {1, 2, 3, 4, 5, 6};
    double y[6] = {0, 0, 0, 0, 0, 0};
    // Increment 2 on the source picks elements 0, 2 and 4, that is 1, 3 and 5; they land side by
    // side in y.
    BLA::copy(3, x, 2, y, 1);
    EXPECT_EQ(std::vector<double>(y, y + 6), (std::vector<double>{1, 3, 5, 0, 0, 0}));
    // Increment 3 on the target writes y[1] and y[4]; the 5 between them has to survive.
    BLA::copy(2, x, 1, y + 1, 3);
    EXPECT_EQ(std::vector<double>(y, y + 6), (std::vector<double>{1, 1, 5, 0, 2, 0}));
    // Zero and negative counts copy nothing, so y[0] keeps its 1.
    BLA::copy(0, x, 1, y, 1);
    BLA::copy(-1, x, 1, y, 1);
    EXPECT_EQ(y[0], 1);
}

TEST(BasicLinearAlgebraHnormalize, DividesByTheLastElement)
{
    double x[3] = {2, 4, 2};
    EXPECT_TRUE(BLA::hnormalize(3, x, 1, P));
    EXPECT_EQ(std::vector<double>(x, x + 3), (std::vector<double>{1, 2, 1}));

    // The weight is the last strided element, -3 at index 4: 3, 6 and -3 become -1, -2 and 1. The
    // -1 entries at odd indices are gaps and must stay as they are.
    double strided[6] = {3, -1, 6, -1, -3, -1};
    EXPECT_TRUE(BLA::hnormalize(3, strided, 2, P));
    EXPECT_EQ(std::vector<double>(strided, strided + 6), (std::vector<double>{-1, -1, -2, -1, 1, -1}));
}

TEST(BasicLinearAlgebraHnormalize, ZeroWeightAtPrecisionFails)
{
    // The weight 1e-13 counts as zero at P, so the call has to answer false and leave all three
    // elements as they were, not half divided.
    double x[3] = {1, 2, 1e-13};
    EXPECT_FALSE(BLA::hnormalize(3, x, 1, P));
    EXPECT_EQ(std::vector<double>(x, x + 3), (std::vector<double>{1, 2, 1e-13}));
    // 1e-13 is not zero at a finer precision.
    EXPECT_TRUE(BLA::hnormalize(3, x, 1, 50));
    EXPECT_EQ(x[2], 1.0);
}

TEST(BasicLinearAlgebraNormalize, UnitLengthOrFalse)
{
    double x[2] = {3, 4};
    EXPECT_TRUE(BLA::normalize(2, x, 1, P));
    expectNear(x, {0.6, 0.8}, 1e-15);

    // The vector is (0, 0, 2) at indices 0, 2 and 4; the nines are gaps. Its length is exactly 2,
    // which allows the comparison with tolerance 0.
    double strided[5] = {0, 9, 0, 9, 2};
    EXPECT_TRUE(BLA::normalize(3, strided, 2, P));
    expectNear(strided, {0, 9, 0, 9, 1}, 0);

    // The length, about 1.4e-13, is zero at P. Failure must leave the input unscaled.
    double tiny[3] = {1e-13, 0, -1e-13};
    EXPECT_FALSE(BLA::normalize(3, tiny, 1, P));
    EXPECT_EQ(tiny[0], 1e-13);
}

// A vector whose squares overflow is scaled, not turned into zeros, so that a point read from
// (1e200,0,0,1) keeps its direction.
TEST(BasicLinearAlgebraNormalize, HugeVectorsKeepTheirDirection)
{
    struct Case {
        std::vector<double> x;
        std::vector<double> unit;
    };
    // Each component of a unit vector along a diagonal, as two equal entries give after scaling.
    const double r2 = std::sqrt(0.5);
    const Case cases[] = {
        {{1e200, 0, 0, 1}, {1, 0, 0, 1e-200}},
        {{-1e300, 1e300}, {-r2, r2}},
        {{DBL_MAX, DBL_MAX, 0}, {r2, r2, 0}},
        {{0, 3e200, 4e200}, {0, 0.6, 0.8}},
    };
    for (const Case& c : cases) {
        std::vector<double> x = c.x;
        ASSERT_TRUE(BLA::normalize(static_cast<int>(x.size()), x.data(), 1, P));
        for (std::size_t i = 0; i < x.size(); ++i)
            EXPECT_NEAR(x[i], c.unit[i], 1e-15) << i;
    }
    const double huge[2] = {3e200, 4e200};
    double scale = 0;
    // The norm comes back in two parts, a factor and a scale, whose product is the length. Here
    // 9e400 + 16e400 would overflow, while the length 5e200 still fits a double.
    EXPECT_DOUBLE_EQ(BLA::norm(2, huge, 1, scale) * scale, 5e200);
    const double largest[2] = {DBL_MAX, DBL_MAX};
    // The length itself, √2 times DBL_MAX, fits no double, so factor and scale are compared
    // separately; the scale is the largest magnitude.
    EXPECT_EQ(BLA::norm(2, largest, 1, scale), std::sqrt(2.0));
    EXPECT_EQ(scale, DBL_MAX);
}

// Values whose squares stay finite take the plain path: the same bits as the sum of squares.
TEST(BasicLinearAlgebraNormalize, OrdinaryVectorsUnchangedToTheBit)
{
    // The fixed seed repeats the same vectors on every run.
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> mantissa(-1, 1);
    // Magnitudes stay below 2^150, so the sum of four squares stays below 2^302, far from
    // overflow, and no scaling is called for.
    std::uniform_int_distribution<int> exponent(-30, 150);
    for (int round = 0; round < 1000; ++round) {
        double x[4], plain[4];
        for (int i = 0; i < 4; ++i)
            x[i] = plain[i] = std::ldexp(mantissa(random), exponent(random));
        const double sum = plain[0] * plain[0] + plain[1] * plain[1] + plain[2] * plain[2] + plain[3] * plain[3];
        // Multiplying by the reciprocal rounds differently from dividing by the root. The
        // comparison below is exact, so this order of operations is part of what the test fixes.
        const double scale = 1 / std::sqrt(sum);
        ASSERT_TRUE(BLA::normalize(4, x, 1, P));
        for (int i = 0; i < 4; ++i)
            ASSERT_EQ(x[i], plain[i] * scale);
    }
}

TEST(BasicLinearAlgebraCross3, RightHandedWithIncrements)
{
    const double a[6] = {1, 0, 0, 0, 0, 0}; // x with increment 2
    const double b[3] = {0, 1, 0};
    // Room for three components at increment 3, so x × y = z must put its 1 at index 6.
    double out[9] = {};
    BLA::cross3(a, 2, b, 1, out, 3);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[3], 0);
    EXPECT_EQ(out[6], 1);

    const double u[3] = {1, 2, 3}, v[3] = {-2, 0.5, 4};
    double w[3];
    BLA::cross3(u, 1, v, 1, w, 1);
    // The terms give (6.5, -10, 4.5). Every product and difference is exact in binary, so the
    // tolerance can be 0.
    expectNear(w, {2 * 4 - 0.5 * 3, 3 * -2 - 4 * 1, 1 * 0.5 - -2 * 2}, 0);
    EXPECT_NEAR(dot(3, w, u), 0, Tol);
    EXPECT_NEAR(dot(3, w, v), 0, Tol);
}

// ----------------------------------------------------------------------------- obasis, cbasis

struct BasisCase {
    // The vectors lie one after another without padding, so n also serves as the leading
    // dimension.
    int n, m;
    std::vector<double> vectors; // m columns of length n
    // The rank the routine must return. In the table it equals m throughout; dependent and zero
    // inputs have tests of their own.
    int rank;
};

// Serves both routines: obasis runs over all rows, cbasis over those with m = n - 1.
const std::vector<BasisCase> basisCases = {
    {2, 1, {3, 4}, 1},
    {2, 1, {-1, 0}, 1},
    {2, 1, {0, -2}, 1},
    {3, 1, {0, 0, 5}, 1},
    {3, 1, {0, 0, -5}, 1},
    {3, 1, {1, 2, 3}, 1},
    {3, 1, {-1, 0, 0}, 1},
    {3, 2, {1, 0, 0, 0, 1, 0}, 2},
    {3, 2, {1, 1, 0, 1, -1, 0}, 2},
    {3, 2, {-2, 1, 0.5, 0.3, -4, 2}, 2},
    {3, 2, {0, 0, 1, 1, 0, 0}, 2},
    {3, 2, {0, -1, 0, 0, 0, -1}, 2},
    {4, 1, {1, -1, 2, 0.5}, 1},
    {4, 2, {1, 0, 0, 0, 1, 1, 0, 0}, 2},
    {4, 3, {1, 2, 0, -1, 0, 1, 3, 1, -2, 0, 1, 4}, 3},
    {4, 3, {0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0}, 3},
    {5, 4, {1, 0, 0, 0, 0, 2, 3, 0, 0, 0, -1, 1, 1, 0, 0, 0, 0, 0, 1, 1}, 4},
};

class BasicLinearAlgebraObasis : public ::testing::TestWithParam<BasisCase> {};

TEST_P(BasicLinearAlgebraObasis, OrthonormalRotationAlongTheInputs)
{
    const BasisCase& c = GetParam();
    const int n = c.n, m = c.m;
    // The workspace is n * m + m doubles, which is why the fixed arrays in later tests have 4
    // elements for n = 3, m = 1 and 8 for n = 3, m = 2.
    std::vector<double> work(n * m + m);
    // The filler -7 cannot occur in an orthonormal matrix, so an element left unwritten fails the
    // checks.
    Matrix Q(n * n, -7);
    EXPECT_EQ(BLA::obasis(n, m, c.vectors.data(), n, Q.data(), n, work.data(), P), c.rank);

    expectOrthonormal(n, Q);
    // Orthonormal columns allow a determinant of 1 or -1; with full rank the result must be a
    // rotation.
    EXPECT_NEAR(LU(n, Q).determinant(), 1.0, Tol);
    for (int j = 0; j < m; ++j) {
        const double* a = c.vectors.data() + j * n;
        // Column j points along the part of input j that the earlier columns do not cover.
        EXPECT_GT(dot(n, Q.data() + j * n, a), 0) << "column " << j;
        // Every input lies in the span of the first m columns.
        for (int k = m; k < n; ++k)
            EXPECT_NEAR(dot(n, Q.data() + k * n, a), 0, Tol) << "input " << j << " column " << k;
    }
    // No earlier column takes anything from the first input, so column 0 is that input at unit
    // length: (3, 4) gives (0.6, 0.8).
    const double* a0 = c.vectors.data();
    for (int i = 0; i < n; ++i)
        EXPECT_NEAR(Q[i], a0[i] / norm(n, a0), Tol);
}

INSTANTIATE_TEST_SUITE_P(BasicLinearAlgebraTable, BasicLinearAlgebraObasis, ::testing::ValuesIn(basisCases));

TEST(BasicLinearAlgebraObasisEdge, OneVectorAlongZ)
{
    const double a[3] = {0, 0, 5};
    double Q[9], work[4];
    EXPECT_EQ(BLA::obasis(3, 1, a, 3, Q, 3, work, P), 1);
    // Only the first column is fixed by the input; the other two are free within the plane, so
    // they are checked through orthonormality and determinant.
    expectNear(Q, {0, 0, 1});
    Matrix M(Q, Q + 9);
    expectOrthonormal(3, M);
    EXPECT_NEAR(LU(3, M).determinant(), 1.0, Tol);
}

TEST(BasicLinearAlgebraObasisEdge, LeadingDimensionsAndDegenerateInputs)
{
    // Inputs and Q with leading dimensions larger than n.
    const double A[8] = {1, 1, 0, 99, 0, 0, 2, 99};
    // Three columns of three elements at leading dimension 4, so they start at Q, Q + 4 and Q + 8.
    double Q[12], work[8];
    EXPECT_EQ(BLA::obasis(3, 2, A, 4, Q, 4, work, P), 2);
    const double s = std::sqrt(0.5);
    expectNear(Q, {s, s, 0});
    expectNear(Q + 4, {0, 0, 1});
    // With two columns given, the determinant of 1 settles the third: it is their cross product,
    // (s, s, 0) × (0, 0, 1) = (s, -s, 0).
    expectNear(Q + 8, {s, -s, 0});

    // Two parallel vectors have rank 1.
    const double parallel[6] = {1, 2, 2, 2, 4, 4};
    // The second input is twice the first and adds no direction, so the rank drops to 1, yet Q
    // must still be a complete orthonormal basis.
    EXPECT_EQ(BLA::obasis(3, 2, parallel, 3, Q, 3, work, P), 1);
    Matrix M(Q, Q + 9);
    expectOrthonormal(3, M);

    // A zero vector has rank 0 and no reflection, but the orientation counter still starts at
    // m = 1, so the last column is turned: Q = diag(1, 1, −1), determinant −1.
    const double zero[3] = {0, 0, 1e-13};
    EXPECT_EQ(BLA::obasis(3, 1, zero, 3, Q, 3, work, P), 0);
    EXPECT_EQ(Matrix(Q, Q + 9), (Matrix{1, 0, 0, 0, 1, 0, 0, 0, -1}));
}

class BasicLinearAlgebraCbasis : public ::testing::TestWithParam<BasisCase> {};

TEST_P(BasicLinearAlgebraCbasis, UnitNormalToTheInputs)
{
    const BasisCase& c = GetParam();
    const int n = c.n;
    // The same workspace formula as for obasis with m = n - 1.
    std::vector<double> work(n * (n - 1) + n - 1);
    // Every second element is a gap filled with -7, since the normal is written with increment 2.
    std::vector<double> out(2 * n, -7);
    EXPECT_EQ(BLA::cbasis(n, c.vectors.data(), n, out.data(), 2, work.data(), P), c.rank);
    std::vector<double> normal(n);
    for (int i = 0; i < n; ++i) {
        normal[i] = out[2 * i];
        EXPECT_EQ(out[2 * i + 1], -7) << "the increment leaves the gaps alone";
    }
    EXPECT_NEAR(norm(n, normal.data()), 1.0, Tol);
    for (int j = 0; j < n - 1; ++j)
        EXPECT_NEAR(dot(n, normal.data(), c.vectors.data() + j * n), 0, Tol);

    // It is the last column of Q before the orientation fix: the same line as obasis gives.
    Matrix Q(n * n);
    std::vector<double> qwork(n * (n - 1) + n - 1);
    BLA::obasis(n, n - 1, c.vectors.data(), n, Q.data(), n, qwork.data(), P);
    // The absolute value is needed because obasis may turn its last column to fix the orientation,
    // while cbasis does not; the two then differ in sign.
    EXPECT_NEAR(std::fabs(dot(n, normal.data(), Q.data() + (n - 1) * n)), 1.0, Tol);
}

// cbasis takes n − 1 vectors.
std::vector<BasisCase> cbasisCases()
{
    std::vector<BasisCase> cases;
    std::copy_if(basisCases.begin(), basisCases.end(), std::back_inserter(cases),
                 [](const BasisCase& c) { return c.m == c.n - 1; });
    return cases;
}

INSTANTIATE_TEST_SUITE_P(BasicLinearAlgebraTable, BasicLinearAlgebraCbasis, ::testing::ValuesIn(cbasisCases()));

TEST(BasicLinearAlgebraCbasisEdge, CrossProductOfXAndY)
{
    const double A[6] = {1, 0, 0, 0, 1, 0};
    double out[3], work[8];
    EXPECT_EQ(BLA::cbasis(3, A, 3, out, 1, work, P), 2);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0);
    // Either direction is a valid unit normal to x and y, so only the magnitude is checked.
    EXPECT_EQ(std::fabs(out[2]), 1);
}

TEST(BasicLinearAlgebraCbasisEdge, DegenerateInputsGiveALowerRank)
{
    // The second vector is -2 times the first. Many normals are then possible, so the test asks
    // for unit length and the lower rank.
    const double parallel[6] = {1, 2, 3, -2, -4, -6};
    double out[3], work[8];
    EXPECT_EQ(BLA::cbasis(3, parallel, 3, out, 1, work, P), 1);
    EXPECT_NEAR(norm(3, out), 1.0, Tol);
    const double zero[6] = {};
    EXPECT_EQ(BLA::cbasis(3, zero, 3, out, 1, work, P), 0);
    // Without any input direction the answer is exactly the last coordinate axis.
    expectNear(out, {0, 0, 1}, 0);
}

// ----------------------------------------------------------------------------- steqr

struct Tridiagonal {
    // The diagonal d has n values and the off-diagonal e has n - 1, where e[i] couples rows i and
    // i + 1.
    std::vector<double> d, e;
};

// Checks the decomposition by its properties: ascending values, orthonormal vectors, and T·z equal
// to z with column j multiplied by d[j]. This also suits repeated eigenvalues, whose vectors are
// not unique.
void expectEigenDecomposition(const Tridiagonal& t)
{
    const int n = static_cast<int>(t.d.size());
    std::vector<double> d = t.d, e = t.e, work(n);
    // A 1 × 1 case has no off-diagonal; one element is kept so that data() still points at
    // storage.
    e.resize(std::max(n - 1, 1));
    // steqr multiplies its rotations into the z it is given, so starting from the identity leaves
    // the eigenvectors of T itself.
    Matrix z = identity(n);
    EXPECT_TRUE(BLA::steqr(n, d.data(), e.data(), z.data(), n, work.data(), P));

    EXPECT_TRUE(std::is_sorted(d.begin(), d.end()));
    expectOrthonormal(n, z);
    Matrix T(n * n, 0.0);
    // The largest entry of T, but at least 1. The tolerance grows with it, as rounding errors do
    // for entries such as 1e6.
    double scale = 1;
    for (int i = 0; i < n; ++i) {
        T[i + i * n] = t.d[i];
        scale = std::max(scale, std::fabs(t.d[i]));
        if (i + 1 < n) {
            // steqr has overwritten d and e, so the full symmetric matrix is rebuilt from the
            // untouched case.
            T[i + 1 + i * n] = T[i + (i + 1) * n] = t.e[i];
            scale = std::max(scale, std::fabs(t.e[i]));
        }
    }
    Matrix Tz = product(n, T, z);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            EXPECT_NEAR(Tz[i + j * n], z[i + j * n] * d[j], 1e-10 * scale) << "(" << i << ", " << j << ")";

    // The same values without vectors.
    std::vector<double> d2 = t.d, e2 = t.e;
    e2.resize(std::max(n - 1, 1));
    // A null z asks for the eigenvalues alone, which must agree with those of the run with
    // vectors.
    BLA::steqr(n, d2.data(), e2.data(), nullptr, n, work.data(), P);
    for (int i = 0; i < n; ++i)
        EXPECT_NEAR(d2[i], d[i], 1e-10 * scale);
}

// The fixed cases cover a single row, zero and tiny couplings, repeated values and a wide range of
// scales; three random matrices for each size from 2 to 12 add 33 more.
std::vector<Tridiagonal> tridiagonalCases()
{
    std::vector<Tridiagonal> cases = {
        {{5}, {}},
        {{1, 2}, {0}},
        {{2, 2}, {1}},
        {{0, 0}, {1}},
        {{1, 1}, {-1}},
        {{3, 1, 2}, {1e-14, 1e-14}},
        {{1, 1, 1}, {1, 1}},
        {{2, -1, 2}, {0, 3}},
        {{4, 4, 4, 4}, {1, 0, 1}},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {{0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}},
        {{1e6, 1, 1e-6, 0}, {1e3, 1, 1e-3}},
    };
    std::mt19937 random(103);
    std::uniform_real_distribution<double> uniform(-10, 10);
    for (int n = 2; n <= 12; ++n)
        for (int k = 0; k < 3; ++k) {
            Tridiagonal t;
            for (int i = 0; i < n; ++i)
                t.d.push_back(uniform(random));
            for (int i = 0; i + 1 < n; ++i)
                t.e.push_back(uniform(random));
            cases.push_back(t);
        }
    return cases;
}

class BasicLinearAlgebraSteqr : public ::testing::TestWithParam<Tridiagonal> {};

TEST_P(BasicLinearAlgebraSteqr, EigenvectorsAndAscendingValues) { expectEigenDecomposition(GetParam()); }

INSTANTIATE_TEST_SUITE_P(BasicLinearAlgebraTable, BasicLinearAlgebraSteqr, ::testing::ValuesIn(tridiagonalCases()));

TEST(BasicLinearAlgebraSteqrEdge, DiagonalIsOnlySorted)
{
    double d[5] = {3, -1, 2, 0.5, -4};
    double e[4] = {0, 0, 0, 0};
    Matrix z = identity(5);
    double work[5];
    EXPECT_TRUE(BLA::steqr(5, d, e, z.data(), 5, work, P));
    EXPECT_EQ(std::vector<double>(d, d + 5), (std::vector<double>{-4, -1, 0.5, 2, 3}));
    // The columns moved with their values: exactly the permuted identity.
    const int from[5] = {4, 1, 3, 2, 0};
    // from[j] is the place where the j-th smallest value stood: -4 was at index 4, so column 0 is
    // the unit vector with its 1 in row 4.
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(z[i + j * 5], i == from[j] ? 1.0 : 0.0);
}

TEST(BasicLinearAlgebraSteqrEdge, EqualValuesKeepTheirOrderWithinAnInsertion)
{
    // n ≤ 3 sorts by gap 1 alone: a stable insertion sort.
    double d[3] = {2, 1, 2};
    double e[2] = {0, 0};
    Matrix z = identity(3);
    double work[3];
    BLA::steqr(3, d, e, z.data(), 3, work, P);
    EXPECT_EQ(std::vector<double>(d, d + 3), (std::vector<double>{1, 2, 2}));
    // The 1 came from index 1, so column 0 has its 1 in row 1. The equal twos follow in their old
    // order, from rows 0 and 2.
    EXPECT_EQ(z, (Matrix{0, 1, 0, 1, 0, 0, 0, 0, 1}));

    // From n = 4 the gap-3 pass can carry a value past its equals (Shell sort is not stable):
    // (1, 0, 0, 0) ends with the zeros of rows 3, 1, 2.
    double d4[4] = {1, 0, 0, 0};
    double e4[3] = {0, 0, 0};
    Matrix z4 = identity(4);
    double work4[4];
    BLA::steqr(4, d4, e4, z4.data(), 4, work4, P);
    EXPECT_EQ(std::vector<double>(d4, d4 + 4), (std::vector<double>{0, 0, 0, 1}));
    // The gap-3 pass compares entries 0 and 3 and exchanges them, which brings the zero of row 3
    // to the front. The gap-1 pass then finds everything in order.
    const int from[4] = {3, 1, 2, 0};
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(z4[from[j] + j * 4], 1.0) << "column " << j;
}

TEST(BasicLinearAlgebraSteqrEdge, InnerZeroIsNoSplitAndTheBudgetStops)
{
    // Only the top and bottom of the block deflate: with e_1 = 0 the sweeps from the top never
    // reach rows 2 and 3, whose shift converges the top block only linearly (ratio 3/5 per
    // sweep). The 10·4² − 1 = 159 steps run out first, leaving rows 2 and 3 as they were:
    // eigenvalues ±√5 are reported as −2 and 2. Still an orthogonal similarity.
    double d[4] = {-2, -2, -2, 2}, e[3] = {1, 0, 1};
    Matrix z = identity(4);
    double work[4];
    EXPECT_TRUE(BLA::steqr(4, d, e, z.data(), 4, work, P));
    // The top block {-2, 1; 1, -2} has the eigenvalues -3 and -1, and these do converge.
    EXPECT_NEAR(d[0], -3, 1e-9);
    EXPECT_NEAR(d[1], -2, 1e-9);
    EXPECT_NEAR(d[2], -1, 1e-9);
    EXPECT_NEAR(d[3], 2, 1e-9);
    // An orthogonal similarity keeps the trace, converged or not: -2 - 2 - 2 + 2 = -4. This bound
    // is therefore far tighter than that of the single values.
    EXPECT_NEAR(d[0] + d[1] + d[2] + d[3], -4, 1e-14);
    expectOrthonormal(4, z);
}

TEST(BasicLinearAlgebraSteqrEdge, OneByOneReturnsAtOnce)
{
    // The values 5 and 3 are markers: a lone row has no coupling to read, and z has to keep its 3
    // instead of being reset to the identity.
    double d[1] = {7}, e[1] = {5}, z[1] = {3}, work[1];
    EXPECT_TRUE(BLA::steqr(1, d, e, z, 1, work, P));
    EXPECT_EQ(d[0], 7);
    EXPECT_EQ(z[0], 3);
}

TEST(BasicLinearAlgebraSteqrEdge, AccumulatesIntoTheGivenZ)
{
    // z = Q makes the columns eigenvectors of Q·T·Qᵀ (how pproject3 uses it).
    const double c = std::cos(0.3), s = std::sin(0.3);
    // Stored by columns: a rotation by 0.3 radians about z.
    Matrix Q = {c, s, 0, -s, c, 0, 0, 0, 1};
    double d[3] = {2, 1, 3}, e[2] = {0.5, -0.25};
    // The same matrix as d and e describe, written out in full because steqr overwrites both.
    Matrix T = {2, 0.5, 0, 0.5, 1, -0.25, 0, -0.25, 3};
    Matrix A = product(3, product(3, Q, T), transpose(3, Q));
    Matrix z = Q;
    double work[3];
    BLA::steqr(3, d, e, z.data(), 3, work, P);
    Matrix Az = product(3, A, z);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(Az[i + 3 * j], z[i + 3 * j] * d[j], 1e-12);
}

// ----------------------------------------------------------------------------- getrs

TEST(BasicLinearAlgebraGetrs, SolvesRandomWellConditionedSystems)
{
    std::mt19937 random(1103);
    std::uniform_real_distribution<double> uniform(-1, 1);
    for (int n = 1; n <= 7; ++n)
        for (int nrhs = 1; nrhs <= 3; ++nrhs) {
            // Diagonally dominant after a random row permutation, so pivoting matters.
            Matrix A(n * n);
            for (double& a : A)
                a = uniform(random);
            std::vector<int> rows(n);
            for (int i = 0; i < n; ++i)
                rows[i] = i;
            std::shuffle(rows.begin(), rows.end(), random);
            // Adding n + 1 makes one entry of column i at least n in magnitude, while the others
            // stay within 1. For n = 3 that is at least 3 against at most 2 for the other two
            // together, so elimination stays well conditioned.
            for (int i = 0; i < n; ++i)
                A[rows[i] + i * n] += n + 1;
            LU factors(n, A);

            // Two extra rows below each right-hand side hold 99 and reveal a solver that writes
            // past row n.
            const int ldb = n + 2;
            std::vector<double> X(ldb * nrhs, 0.0), B(ldb * nrhs, 99.0);
            // Clears only the n real rows, because the product A·X is added into them below.
            for (int j = 0; j < nrhs; ++j)
                std::fill_n(B.begin() + j * ldb, n, 0.0);
            for (int j = 0; j < nrhs; ++j)
                for (int i = 0; i < n; ++i)
                    X[i + j * ldb] = uniform(random);
            for (int j = 0; j < nrhs; ++j)
                for (int i = 0; i < n; ++i)
                    for (int k = 0; k < n; ++k)
                        B[i + j * ldb] += A[i + k * n] * X[k + j * ldb];
            // The solution replaces B. The factors come from the test's own LU, so getrs is
            // checked here without relying on getrf.
            BLA::getrs('N', n, nrhs, factors.lu.data(), n, factors.piv.data(), B.data(), ldb);
            for (int j = 0; j < nrhs; ++j) {
                for (int i = 0; i < n; ++i)
                    EXPECT_NEAR(B[i + j * ldb], X[i + j * ldb], 1e-12) << n << "x" << n;
                for (int i = n; i < ldb; ++i)
                    EXPECT_EQ(B[i + j * ldb], 99.0) << "rows past n stay";
            }
        }
}

TEST(BasicLinearAlgebraGetrs, LeadingZerosOfTheRightHandSide)
{
    Matrix A = {2, 1, 0, 4, 3, 1, 0, 5, 6};
    LU factors(3, A);
    // Unit vectors give right-hand sides with 0, 1 and 2 leading zeros. Elimination of this A
    // exchanges no rows (the tie in column 1 keeps its first entry), so these zeros still lead
    // when substitution starts.
    for (int unit = 0; unit < 3; ++unit) {
        double b[3] = {0, 0, 0};
        b[unit] = 1;
        BLA::getrs('n', 3, 1, factors.lu.data(), 3, factors.piv.data(), b, 3);
        for (int i = 0; i < 3; ++i) {
            double row = 0;
            for (int k = 0; k < 3; ++k)
                row += A[i + 3 * k] * b[k];
            EXPECT_NEAR(row, i == unit ? 1 : 0, 1e-14);
        }
    }
    // With nothing but zeros there is no first non-zero element to start from; the result must be
    // exactly zero.
    double zero[3] = {0, 0, 0};
    BLA::getrs('N', 3, 1, factors.lu.data(), 3, factors.piv.data(), zero, 3);
    EXPECT_EQ(std::vector<double>(zero, zero + 3), (std::vector<double>{0, 0, 0}));
}

TEST(BasicLinearAlgebraGetrs, TransposedDoesNothing)
{
    Matrix A = {2, 1, 0, 4, 3, 1, 0, 5, 6};
    LU factors(3, A);
    // Both spellings of the transposed request must leave the right-hand side as it is.
    for (char trans : {'T', 't'}) {
        double b[3] = {1, 2, 3};
        BLA::getrs(trans, 3, 1, factors.lu.data(), 3, factors.piv.data(), b, 3);
        EXPECT_EQ(std::vector<double>(b, b + 3), (std::vector<double>{1, 2, 3}));
    }
}

// ----------------------------------------------------------------------------- getrf

TEST(BasicLinearAlgebraGetrf, FactorsThatGetrsSolvesWith)
{
    std::mt19937 random(2207);
    std::uniform_real_distribution<double> uniform(-1, 1);
    for (int n = 1; n <= 5; ++n) {
        // One padding row of 42 under each column shows whether getrf keeps to the leading
        // dimension.
        const int lda = n + 1;
        Matrix A(lda * n, 42.0);
        // The heavy entry of column j stands one row below the diagonal, and in row 0 for the last
        // column. From n = 2 on, good pivots therefore need row exchanges.
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
                A[i + j * lda] = uniform(random) + (i == (j + 1) % n ? n : 0);
        // getrf factors in place, so A is kept for building the right-hand side.
        Matrix lu = A;
        std::vector<int> piv(n, -1);
        EXPECT_TRUE(BLA::getrf(n, lu.data(), lda, piv.data(), 39));
        for (int j = 0; j < n; ++j)
            EXPECT_EQ(lu[n + j * lda], 42.0) << "rows past n stay";
        double b[5], x[5];
        for (int i = 0; i < n; ++i) {
            x[i] = uniform(random);
            b[i] = 0;
        }
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < n; ++k)
                b[i] += A[i + k * lda] * x[k];
        // Passes the pivots on unchanged, which ties the two routines to one convention for
        // numbering and order of exchanges.
        BLA::getrs('N', n, 1, lu.data(), lda, piv.data(), b, n);
        for (int i = 0; i < n; ++i)
            EXPECT_NEAR(b[i], x[i], 1e-12) << n << "x" << n;
    }
}

// A frame of lower rank still gets factors: the zero column is passed over and the rest is
// eliminated; the first of equal magnitudes is the pivot.
TEST(BasicLinearAlgebraGetrf, ZeroPivotSkipsItsColumn)
{
    Matrix A = {0, 0, 0, 1, -3, 3, 2, 4, 7};
    int piv[3];
    EXPECT_FALSE(BLA::getrf(3, A.data(), 3, piv, 39));
    EXPECT_EQ(std::vector<int>(piv, piv + 3), (std::vector<int>{0, 1, 2}));
    // Column 0 is zero and stays. In column 1, -3 and 3 tie, so row 1 remains the pivot row; the
    // multiplier is 3 / -3 = -1, and the last element becomes 7 - (-1 * 4) = 11.
    expectNear(A.data(), {0, 0, 0, 1, -3, -1, 2, 4, 11});
}

// ----------------------------------------------------------------------------- concatRotation

TEST(BasicLinearAlgebraConcatRotation, QuarterTurnAboutZOnTheIdentity)
{
    Matrix T = identity(4);
    // The length 2 shows that the axis need not be a unit vector; the angle is in degrees.
    const double axis[3] = {0, 0, 2};
    EXPECT_EQ(BLA::concatRotation(T.data(), 90, axis, P), 1);
    // Stored by columns, so the first one, (0, 1, 0, 0), says that x turns into y.
    const Matrix expected = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(T[i], expected[i], 1e-15) << "element " << i;
}

TEST(BasicLinearAlgebraConcatRotation, MultipliesOnTheRight)
{
    // T·diag(R, 1) keeps the translation column of T; diag(R, 1)·T would turn it.
    Matrix T = identity(4);
    // Elements 12 to 14 are the translation part of the last column.
    T[12] = 1, T[13] = 2, T[14] = 3;
    const double axis[3] = {0, 0, 2};
    EXPECT_EQ(BLA::concatRotation(T.data(), 90, axis, P), 1);
    const Matrix expected = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(T[i], expected[i], 1e-15) << "element " << i;

    // A non-trivial T: the result is T times the rotation alone.
    Matrix S = {1, 2, 0, 0, 0, 1, 3, 0, 2, 0, 1, 0, 4, 5, 6, 1};
    Matrix rotation = identity(4);
    const double tilted[3] = {1, -2, 0.5};
    BLA::concatRotation(rotation.data(), 37, tilted, P);
    // The rotation alone comes from applying the call to the identity; multiplying it on the right
    // of S gives the reference.
    Matrix expectedS = product(4, S, rotation);
    EXPECT_EQ(BLA::concatRotation(S.data(), 37, tilted, P), 1);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(S[i], expectedS[i], 1e-14) << "element " << i;
}

TEST(BasicLinearAlgebraConcatRotation, RightHandedRotationAboutTheAxis)
{
    const double axes[][3] = {{1, 0, 0}, {0, 1, 0}, {1, 1, 1}, {-3, 0.5, 2}};
    for (const auto& axis : axes)
        for (double angle : {-150.0, -30.0, 0.0, 45.0, 90.0, 200.0}) {
            Matrix T = identity(4);
            ASSERT_EQ(BLA::concatRotation(T.data(), angle, axis, P), 1);
            // Picks the upper left 3 × 3 part out of the 4 × 4 columns, skipping the bottom row at
            // indices 3, 7 and 11.
            Matrix R3 = {T[0], T[1], T[2], T[4], T[5], T[6], T[8], T[9], T[10]};
            expectOrthonormal(3, R3);
            EXPECT_NEAR(LU(3, R3).determinant(), 1, Tol);
            // The axis is fixed; the trace gives the angle; a vector turns counter-clockwise
            // seen from the tip of the axis.
            double u[3] = {axis[0], axis[1], axis[2]};
            // The checks below use the unit axis, whereas the call was given the axis at its
            // original length.
            BLA::normalize(3, u, 1, P);
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(R3[i] * u[0] + R3[i + 3] * u[1] + R3[i + 6] * u[2], u[i], Tol);
            // The call takes degrees, the cosine and sine take radians.
            const double theta = angle * M_PI / 180;
            EXPECT_NEAR(R3[0] + R3[4] + R3[8], 1 + 2 * std::cos(theta), Tol);
            // (R − Rᵀ)/2 is sin θ times the cross-product matrix of u.
            EXPECT_NEAR((R3[5] - R3[7]) / 2, std::sin(theta) * u[0], Tol);
            EXPECT_NEAR((R3[6] - R3[2]) / 2, std::sin(theta) * u[1], Tol);
            // For a quarter turn about z, R3[1] = 1 and R3[3] = -1, so the left side is 1 = sin
            // 90°. A turn the other way would give -1, which the trace could not tell apart.
            EXPECT_NEAR((R3[1] - R3[3]) / 2, std::sin(theta) * u[2], Tol);
            EXPECT_EQ(T[3], 0);
            EXPECT_EQ(T[15], 1);
        }
}

TEST(BasicLinearAlgebraConcatRotation, RefusesNullPointersAndAZeroAxis)
{
    Matrix T = identity(4);
    const double axis[3] = {0, 0, 1};
    // Not exactly zero, but zero at P, so it has no usable direction.
    const double zero[3] = {1e-13, 0, 0};
    EXPECT_EQ(BLA::concatRotation(nullptr, 90, axis, P), 0);
    EXPECT_EQ(BLA::concatRotation(T.data(), 90, nullptr, P), 0);
    EXPECT_EQ(BLA::concatRotation(T.data(), 90, zero, P), 0);
    // A refusal must leave the matrix equal to the identity it started as.
    EXPECT_EQ(T, identity(4));
}

// ----------------------------------------------------------------------------- qmatrix, rotq

TEST(BasicLinearAlgebraQuaternion, QmatrixAndRotqAreInverse)
{
    // Components run scalar first: (1, 0, 0, 0) is the identity, and (0, 0, 0, 1) the half turn
    // about z.
    std::vector<std::array<double, 4>> quaternions = {
        {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}, {-1, 0, 0, 0},
        {0.5, 0.5, 0.5, 0.5}, {0.5, -0.5, 0.5, -0.5}, {std::sqrt(0.5), 0, 0, -std::sqrt(0.5)},
    };
    std::mt19937 random(4);
    std::normal_distribution<double> normal;
    for (int k = 0; k < 40; ++k) {
        std::array<double, 4> q = {normal(random), normal(random), normal(random), normal(random)};
        BLA::normalize(4, q.data(), 1, P);
        quaternions.push_back(q);
    }
    for (const auto& q : quaternions) {
        double M[12];
        // With leading dimension 4 these elements are the gaps below the three columns.
        M[3] = M[7] = M[11] = 99;
        BLA::qmatrix(q.data(), M, 4);
        EXPECT_EQ(M[3], 99);
        Matrix R3 = {M[0], M[1], M[2], M[4], M[5], M[6], M[8], M[9], M[10]};
        expectOrthonormal(3, R3);
        EXPECT_NEAR(LU(3, R3).determinant(), 1, Tol);

        double back[4] = {-7, -7, -7, -7};
        BLA::rotq(M, 4, back);
        // rotq answers the sign whose largest component is positive: q or −q.
        int largest = 0;
        for (int i = 1; i < 4; ++i)
            if (std::fabs(back[i]) > std::fabs(back[largest]))
                largest = i;
        EXPECT_GT(back[largest], 0);
        // q and -q describe the same rotation, so the expected sign is taken from q at the
        // component rotq made positive. For q = (-1, 0, 0, 0) the answer is (1, 0, 0, 0) and the
        // sign is -1.
        const double sign = q[largest] < 0 ? -1 : 1;
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(back[i], sign * q[i], 1e-14);
    }
}

TEST(BasicLinearAlgebraQuaternion, KnownRotations)
{
    double q[4];
    const double I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    BLA::rotq(I, 3, q);
    EXPECT_EQ(std::vector<double>(q, q + 4), (std::vector<double>{1, 0, 0, 0}));

    // A half turn has the trace -1, hence the scalar part 0, so the axis has to be found without
    // dividing by it.
    const double halfTurnZ[9] = {-1, 0, 0, 0, -1, 0, 0, 0, 1};
    BLA::rotq(halfTurnZ, 3, q);
    EXPECT_EQ(std::vector<double>(q, q + 4), (std::vector<double>{0, 0, 0, 1}));

    const double halfTurnX[9] = {1, 0, 0, 0, -1, 0, 0, 0, -1};
    BLA::rotq(halfTurnX, 3, q);
    EXPECT_EQ(std::vector<double>(q, q + 4), (std::vector<double>{0, 1, 0, 0}));

    // qmatrix is homogeneous: q scaled by 2 gives the rotation scaled by 4.
    const double scaled[4] = {2, 0, 0, 0};
    double M[9];
    BLA::qmatrix(scaled, M, 3);
    EXPECT_EQ(std::vector<double>(M, M + 9), (std::vector<double>{4, 0, 0, 0, 4, 0, 0, 0, 4}));

    // A quarter turn about z maps x to y.
    const double quarterZ[4] = {std::sqrt(0.5), 0, 0, std::sqrt(0.5)};
    BLA::qmatrix(quarterZ, M, 3);
    expectNear(M, {0, 1, 0, -1, 0, 0, 0, 0, 1});
}

// ----------------------------------------------------------------------------- pproject3

TEST(BasicLinearAlgebraPproject3, CoplanarPointsInTheirPlaneFrame)
{
    // Points of the plane through o spanned by a and b, with assorted weights; stride 5.
    const double o[3] = {1, -2, 3}, a[3] = {1, 2, -1}, b[3] = {0.5, -1, 2};
    // Coordinates of each point along a and b, which are neither of unit length nor perpendicular.
    const double uv[][2] = {{0, 0}, {1, 0}, {0, 1}, {2, 3}, {-1, 0.5}};
    // Homogeneous weights; a negative one is included because dividing by it must give the same
    // point.
    const double weights[] = {1, 2, -0.5, 4, 1};
    const int n = 5, ld = 5;
    double points[n * ld];
    // The plain positions, kept because pproject3 replaces the points with their plane
    // coordinates.
    double original[n][3];
    for (int k = 0; k < n; ++k) {
        for (int i = 0; i < 3; ++i) {
            original[k][i] = o[i] + uv[k][0] * a[i] + uv[k][1] * b[i];
            points[k * ld + i] = original[k][i] * weights[k];
        }
        points[k * ld + 3] = weights[k];
        points[k * ld + 4] = 99;
    }
    double center[3], axis1[3], axis2[3];
    ASSERT_EQ(BLA::pproject3(n, points, ld, center, axis1, axis2, P), 1);

    for (int i = 0; i < 3; ++i) {
        double mean = 0;
        // The centre is the mean of the points after division by their weights, so a heavy weight
        // does not pull it.
        for (int k = 0; k < n; ++k)
            mean += original[k][i] / n;
        EXPECT_NEAR(center[i], mean, Tol);
    }
    EXPECT_NEAR(norm(3, axis1), 1, Tol);
    EXPECT_NEAR(norm(3, axis2), 1, Tol);
    EXPECT_NEAR(dot(3, axis1, axis2), 0, Tol);
    double normal[3];
    // Its length does not matter, as it only serves to show that both axes are perpendicular to
    // it.
    BLA::cross3(a, 1, b, 1, normal, 1);
    EXPECT_NEAR(dot(3, axis1, normal), 0, Tol);
    EXPECT_NEAR(dot(3, axis2, normal), 0, Tol);
    for (int k = 0; k < n; ++k) {
        const double* point = points + k * ld;
        // Each point now holds its two plane coordinates followed by 1 and 1, while the fifth
        // element of the stride stays 99.
        EXPECT_EQ(point[2], 1);
        EXPECT_EQ(point[3], 1);
        EXPECT_EQ(point[4], 99);
        // Going back from the plane to space must give the original position, whichever signs and
        // order the axes have.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(center[i] + point[0] * axis1[i] + point[1] * axis2[i], original[k][i], 1e-12);
    }
}

TEST(BasicLinearAlgebraPproject3, FourCoplanarPoints)
{
    // A 2 × 1 rectangle in the plane z = 1. About its centre the squares sum to 4 along x and 1
    // along y.
    double points[16] = {0, 0, 1, 1, 2, 0, 1, 1, 2, 1, 1, 1, 0, 1, 1, 1};
    double center[3], axis1[3], axis2[3];
    ASSERT_EQ(BLA::pproject3(4, points, 4, center, axis1, axis2, P), 1);
    expectNear(center, {1, 0.5, 1});
    // The larger spread (along x) is the second axis: eigenvalues ascend.
    EXPECT_NEAR(std::fabs(axis2[0]), 1, Tol);
    EXPECT_NEAR(std::fabs(axis1[1]), 1, Tol);
    // The axes may point either way, so only magnitudes are compared: half the short side comes
    // first, half the long side second.
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(std::fabs(points[4 * k]), 0.5, Tol);
        EXPECT_NEAR(std::fabs(points[4 * k + 1]), 1, Tol);
        EXPECT_EQ(points[4 * k + 2], 1);
        EXPECT_EQ(points[4 * k + 3], 1);
    }
}

TEST(BasicLinearAlgebraPproject3, DegenerateSetsGiveZero)
{
    // The sevens show whether a failed call writes the centre.
    double center[3] = {7, 7, 7}, axis1[3], axis2[3];
    struct Case {
        const char* name;
        std::vector<double> points;
    };
    // Points on one line, or all in one place, fix no plane; the tetrahedron fits into none. The
    // weights of 2 hide the repetition: (2, 4, 6, 2) is again (1, 2, 3).
    const Case cases[] = {
        {"collinear", {0, 0, 0, 1, 2, 4, 6, 2, 3, 6, 9, 1}},
        {"one point repeated", {1, 2, 3, 1, 2, 4, 6, 2, 1, 2, 3, 1}},
        {"tetrahedron", {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        std::vector<double> points = c.points;
        const int n = static_cast<int>(points.size()) / 4;
        EXPECT_EQ(BLA::pproject3(n, points.data(), 4, center, axis1, axis2, P), 0) << c.name;
        // The points stay normalised, nothing else written.
        for (int k = 0; k < n; ++k)
            EXPECT_EQ(points[4 * k + 3], 1) << c.name;
        expectNear(center, {7, 7, 7}, 0);
    }
}

TEST(BasicLinearAlgebraPproject3, PointAtInfinityGivesZero)
{
    // The third point has weight 0. The first two become (1, 0, 0, 1) and (0, 2, 0, 1) before the
    // call reaches it and gives up.
    double points[16] = {2, 0, 0, 2, 0, 4, 0, 2, 1, 1, 0, 0, 0, 0, 3, 3};
    double center[3], axis1[3], axis2[3];
    EXPECT_EQ(BLA::pproject3(4, points, 4, center, axis1, axis2, P), 0);
    // Points before the one at infinity were normalised; the rest are untouched.
    EXPECT_EQ(std::vector<double>(points, points + 16),
              (std::vector<double>{1, 0, 0, 1, 0, 2, 0, 1, 1, 1, 0, 0, 0, 0, 3, 3}));
}

TEST(BasicLinearAlgebraPproject3, NearlyCoplanarAtTheRelativePrecision)
{
    // A bump of 1e-9 on a unit square is zero relative to the spread at ⌊2p/3⌋ = 26 bits
    // (normalised smallest eigenvalue ≈ 1e-18), a bump of 1e-3 is not.
    for (double bump : {1e-9, 1e-3}) {
        // The bump lifts one corner. The smallest eigenvalue goes with its square, so 1e-3 leaves
        // something of the order of 1e-7, above the limit 2^-26 ≈ 1.5e-8, and 1e-9 falls far below
        // it.
        double points[16] = {0, 0, 0, 1, 1, 0, 0, 1, 1, 1, bump, 1, 0, 1, 0, 1};
        double center[3], axis1[3], axis2[3];
        EXPECT_EQ(BLA::pproject3(4, points, 4, center, axis1, axis2, P), bump < 1e-6 ? 1 : 0) << bump;
    }
}

} // namespace
