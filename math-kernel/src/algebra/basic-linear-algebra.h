// mk::BasicLinearAlgebra: stateless routines on raw arrays of reals in the style of
// BLAS and LAPACK, the base of every geometric kind of the kernel.
//
// Array conventions: a vector is a pointer and an increment, element i at index i·inc; a matrix
// is column-major with a leading dimension ld, element (i, j) at index i + j·ld. Every routine
// that tests for zero takes the precision p last (the kernel's tolerance rule). Work arrays
// come from the caller; nothing allocates, and no size, stride or null pointer is checked except
// where a routine says so.
#pragma once

#include <cmath>

#include "core/real-traits.h"

namespace mk {

template <class R>
struct BasicLinearAlgebraT {
    using Traits = RealTraits<R>;

    // y[i·incy] := x[i·incx] for i < n; nothing for n ≤ 0.
    static void copy(int n, const R* x, int incx, R* y, int incy);

    // Divides the first n−1 elements by the last and sets the last to exactly 1; false, with
    // nothing changed, when the last element is zero at p.
    static bool hnormalize(int n, R* x, int inc, int p);

    // The Euclidean length of x is scale·(the result). scale is 1 unless the sum of squares
    // overflows; then it is the largest magnitude and the result the length of x/scale, so that a
    // huge but finite vector neither measures infinite nor scales to zero.
    static R norm(int n, const R* x, int inc, R& scale);

    // Scales x to unit Euclidean length; false, with nothing changed, when its norm is zero at p.
    static bool normalize(int n, R* x, int inc, int p);

    // out := a × b; out must not overlap a or b.
    static void cross3(const R* a, int inca, const R* b, int incb, R* out, int incout);

    // Q (n × n, ldq) orthonormal with its first m columns a basis of the span of the m ≤ n columns
    // of A, each turned to agree with its input vector, and determinant +1 when m < n and no
    // input is degenerate. work: n·m + m reals. Returns the rank of the inputs.
    static int obasis(int n, int m, const R* A, int lda, R* Q, int ldq, R* work, int p);

    // out (n reals, increment inc) := a unit vector orthogonal to the n−1 columns of A when they
    // have rank n−1 (a generalised cross product, with no orientation fix).
    // work: n·(n−1) + n−1 reals. Returns the rank of the inputs.
    static int cbasis(int n, const R* A, int lda, R* out, int inc, R* work, int p);

    // The plane of n homogeneous points (x, y, z, w, stride ld): 1 when they are coplanar and not
    // collinear, with center (their mean), two in-plane unit axes and every point rewritten in
    // place as (u, v, 1, 1). 0 otherwise; every point before a point at infinity has then been
    // divided by its weight.
    static int pproject3(int n, R* points, int ld, R* center, R* axis1, R* axis2, int p);

    // Eigenvalues (into d, ascending) and eigenvectors (rotations accumulated into the n columns
    // of z, when z is not null) of the symmetric tridiagonal matrix with diagonal d[0..n−1] and
    // off-diagonal e[0..n−2]. work: n reals. Not LAPACK's DSTEQR: absolute deflation at p, every
    // sweep starts at the top of the block, a budget of 10n² − 1 steps, a final Shell sort.
    static bool steqr(int n, R* d, R* e, R* z, int ldz, R* work, int p);

    // LU factors of the n × n matrix A in place, with partial pivoting (row k exchanged with row
    // ipiv[k], the first of equal magnitudes chosen), as getrs reads them. A pivot zero at p skips
    // its column's elimination and the factorisation goes on, so a frame of lower rank still has
    // factors; the answer is false when that happened.
    static bool getrf(int n, R* A, int lda, int* ipiv, int p);

    // B := A⁻¹·B from the LU factors of A with 0-based pivots (row i was exchanged with row
    // ipiv[i]). trans 't' or 'T' does nothing at all.
    static void getrs(char trans, int n, int nrhs, const R* LU, int lda, const int* ipiv, R* B, int ldb);

    // T (4 × 4, column-major) := T·diag(R, 1), R the right-handed rotation by angle degrees about
    // axis. 0, with T unchanged, when T or axis is null or the axis is zero at p; else 1.
    static int concatRotation(R* T, R angle, const R* axis, int p);

    // M (3 × 3, ld) := the rotation matrix of q = (w, x, y, z), scaled by |q|².
    static void qmatrix(const R* q, R* M, int ld);

    // q := the quaternion of the rotation matrix M (3 × 3, ld), its largest component positive.
    static void rotq(const R* M, int ld, R* q);

private:
    // Makes the Householder reflector H = I − τ·v·vᵀ with H·x = (β, 0, …) from x (length n,
    // stride 1): x[0] := β and x[1..] := v[1..] (v[0] = 1 is implicit). Returns τ, which is 0,
    // with x unchanged, when n < 2 or ‖x‖ is zero at p.
    static R makeReflector(int n, R* x, int p);

    // y := (I − τ·v·vᵀ)·y for y of length n with stride incy, v as makeReflector leaves it.
    static void applyReflector(int n, const R* v, R tau, R* y, int incy);

    // Steps 1 and 2 of obasis: the m columns of A into work (leading dimension n), reduced to
    // R with the reflectors below the diagonal and the factors τ at work[n·m + k].
    static void factor(int n, int m, const R* A, int lda, R* work, int p);

    static R dot(int n, const R* x, int incx, const R* y, int incy);
};

template <class R>
void BasicLinearAlgebraT<R>::copy(int n, const R* x, int incx, R* y, int incy)
{
    for (int i = 0; i < n; ++i)
        y[i * incy] = x[i * incx];
}

template <class R>
bool BasicLinearAlgebraT<R>::hnormalize(int n, R* x, int inc, int p)
{
    R& weight = x[(n - 1) * inc];
    if (Traits::isZero(weight, p))
        return false;
    for (int i = 0; i + 1 < n; ++i)
        x[i * inc] /= weight;
    weight = R(1);
    return true;
}

template <class R>
R BasicLinearAlgebraT<R>::norm(int n, const R* x, int inc, R& scale)
{
    scale = R(1);
    const R sum = dot(n, x, inc, x, inc);
    if (!std::isinf(sum))
        return std::sqrt(sum);
    scale = R(0);
    for (int i = 0; i < n; ++i)
        scale = std::fmax(scale, std::fabs(x[i * inc]));
    R scaled = R(0);
    for (int i = 0; i < n; ++i) {
        const R y = x[i * inc] / scale;
        scaled += y * y;
    }
    return std::sqrt(scaled);
}

// x / 1 is x, so ordinary vectors get the bits of x·(1/‖x‖).
template <class R>
bool BasicLinearAlgebraT<R>::normalize(int n, R* x, int inc, int p)
{
    R scale;
    const R length = norm(n, x, inc, scale);
    if (Traits::isZero(length, p))
        return false;
    const R inverse = R(1) / length;
    for (int i = 0; i < n; ++i)
        x[i * inc] = x[i * inc] / scale * inverse;
    return true;
}

template <class R>
void BasicLinearAlgebraT<R>::cross3(const R* a, int inca, const R* b, int incb, R* out, int incout)
{
    const R ax = a[0], ay = a[inca], az = a[2 * inca];
    const R bx = b[0], by = b[incb], bz = b[2 * incb];
    out[0] = ay * bz - by * az;
    out[incout] = az * bx - bz * ax;
    out[2 * incout] = ax * by - bx * ay;
}

template <class R>
R BasicLinearAlgebraT<R>::dot(int n, const R* x, int incx, const R* y, int incy)
{
    R sum = R(0);
    for (int i = 0; i < n; ++i)
        sum += x[i * incx] * y[i * incy];
    return sum;
}

template <class R>
R BasicLinearAlgebraT<R>::makeReflector(int n, R* x, int p)
{
    if (n < 2)
        return R(0);
    R norm = std::sqrt(dot(n, x, 1, x, 1));
    if (Traits::isZero(norm, p))
        return R(0);
    // β takes the sign opposite to x_0 so that x_0 − β does not cancel; x_0 = 0 counts as positive.
    R beta = x[0] >= R(0) ? -norm : norm;
    R tau = R(1) - x[0] / beta;
    R scale = R(1) / (x[0] - beta);
    for (int i = 1; i < n; ++i)
        x[i] *= scale;
    x[0] = beta;
    return tau;
}

template <class R>
void BasicLinearAlgebraT<R>::applyReflector(int n, const R* v, R tau, R* y, int incy)
{
    R w = y[0] + dot(n - 1, v + 1, 1, y + incy, incy);
    y[0] -= tau * w;
    for (int i = 1; i < n; ++i)
        y[i * incy] -= tau * w * v[i];
}

template <class R>
void BasicLinearAlgebraT<R>::factor(int n, int m, const R* A, int lda, R* work, int p)
{
    R* tau = work + n * m;
    for (int j = 0; j < m; ++j)
        copy(n, A + j * lda, 1, work + j * n, 1);
    for (int k = 0; k < m && k < n; ++k) {
        R* v = work + k + k * n;
        tau[k] = makeReflector(n - k, v, p);
        if (tau[k] == R(0))
            continue;
        for (int j = k + 1; j < m; ++j)
            applyReflector(n - k, v, tau[k], work + k + j * n, 1);
    }
}

template <class R>
int BasicLinearAlgebraT<R>::obasis(int n, int m, const R* A, int lda, R* Q, int ldq, R* work, int p)
{
    factor(n, m, A, lda, work, p);
    const R* tau = work + n * m;

    int rank = 0;
    for (int k = 0; k < m; ++k)
        if (!Traits::isZero(work[k + k * n], p))
            ++rank;

    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            Q[i + j * ldq] = i == j ? R(1) : R(0);
    // Q := Q·H_k, one row of Q at a time (a row is a vector of stride ldq).
    for (int k = 0; k < m; ++k) {
        if (tau[k] == R(0))
            continue;
        for (int i = 0; i < n; ++i)
            applyReflector(n - k, work + k + k * n, tau[k], Q + i + k * ldq, ldq);
    }

    // Each of the m reflections turns the orientation over; so does each column turned back
    // towards its input vector. An odd count is corrected on the last column, which m < n
    // leaves outside the span.
    int flips = m;
    for (int j = 0; j < m; ++j) {
        R* column = Q + j * ldq;
        if (dot(n, column, 1, A + j * lda, 1) < R(0)) {
            for (int i = 0; i < n; ++i)
                column[i] = -column[i];
            ++flips;
        }
    }
    if (flips % 2 != 0) {
        R* last = Q + (n - 1) * ldq;
        for (int i = 0; i < n; ++i)
            last[i] = -last[i];
    }
    return rank;
}

template <class R>
int BasicLinearAlgebraT<R>::cbasis(int n, const R* A, int lda, R* out, int inc, R* work, int p)
{
    const int m = n - 1;
    factor(n, m, A, lda, work, p);
    const R* tau = work + n * m;

    for (int i = 0; i < n; ++i)
        out[i * inc] = i == n - 1 ? R(1) : R(0);
    // out := H_0·…·H_(n−2)·e_(n−1), the last column of Q.
    int rank = 0;
    for (int k = m - 1; k >= 0; --k) {
        if (!Traits::isZero(work[k + k * n], p))
            ++rank;
        if (tau[k] != R(0))
            applyReflector(n - k, work + k + k * n, tau[k], out + k * inc, inc);
    }
    return rank;
}

template <class R>
int BasicLinearAlgebraT<R>::pproject3(int n, R* points, int ld, R* center, R* axis1, R* axis2, int p)
{
    for (int k = 0; k < n; ++k)
        if (!hnormalize(4, points + k * ld, 1, p))
            return 0;

    // Mean c and covariance S = (1/n)·Σ p·pᵀ − c·cᵀ, S column-major 3 × 3.
    R c[3] = {R(0), R(0), R(0)};
    R S[9] = {};
    for (int k = 0; k < n; ++k) {
        const R* point = points + k * ld;
        for (int j = 0; j < 3; ++j) {
            c[j] += point[j];
            for (int i = j; i < 3; ++i)
                S[i + 3 * j] += point[i] * point[j];
        }
    }
    const R scale = R(1) / R(n);
    for (int i = 0; i < 3; ++i)
        c[i] *= scale;
    for (int j = 0; j < 3; ++j)
        for (int i = j; i < 3; ++i)
            S[i + 3 * j] = S[i + 3 * j] * scale - c[i] * c[j];

    // Tridiagonal form by one reflection H = I − τ·v·vᵀ on rows and columns 1 and 2 (the
    // symmetric two-sided update of LAPACK DSYTD2); z starts as H.
    R x[2] = {S[1], S[2]};
    const R tau = makeReflector(2, x, p);
    R d[3], e[2];
    R z[9] = {R(1), R(0), R(0), R(0), R(1), R(0), R(0), R(0), R(1)};
    d[0] = S[0];
    if (tau == R(0)) {
        d[1] = S[4];
        d[2] = S[8];
        e[0] = S[1];
        e[1] = S[5];
    } else {
        const R v[2] = {R(1), x[1]};
        const R B[4] = {S[4], S[5], S[5], S[8]};
        R w[2];
        for (int i = 0; i < 2; ++i)
            w[i] = tau * (B[i] * v[0] + B[i + 2] * v[1]);
        const R alpha = -R(0.5) * tau * (w[0] * v[0] + w[1] * v[1]);
        for (int i = 0; i < 2; ++i)
            w[i] += alpha * v[i];
        d[1] = B[0] - R(2) * v[0] * w[0];
        d[2] = B[3] - R(2) * v[1] * w[1];
        e[0] = x[0];
        e[1] = B[1] - v[1] * w[0] - w[1] * v[0];
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i)
                z[(i + 1) + 3 * (j + 1)] = (i == j ? R(1) : R(0)) - tau * v[i] * v[j];
    }
    R work[3];
    steqr(3, d, e, z, 3, work, p);

    // The eigenvalues are compared relative to their size.
    if (!normalize(3, d, 1, p))
        return 0;
    int s = 0;
    for (int i = 1; i < 3; ++i)
        if (d[i] < d[s])
            s = i;
    const int first = (s + 1) % 3, second = (s + 2) % 3;
    if (!Traits::isZero(d[s], 2 * p / 3))
        return 0;
    if (Traits::isZero(d[first], p) || Traits::isZero(d[second], p))
        return 0;

    copy(3, z + 3 * first, 1, axis1, 1);
    copy(3, z + 3 * second, 1, axis2, 1);
    copy(3, c, 1, center, 1);
    for (int k = 0; k < n; ++k) {
        R* point = points + k * ld;
        R offset[3];
        for (int i = 0; i < 3; ++i)
            offset[i] = point[i] - c[i];
        point[0] = dot(3, offset, 1, axis1, 1);
        point[1] = dot(3, offset, 1, axis2, 1);
        point[2] = R(1);
        point[3] = R(1);
    }
    return 1;
}

template <class R>
bool BasicLinearAlgebraT<R>::steqr(int n, R* d, R* e, R* z, int ldz, R* work, int p)
{
    if (n < 2)
        return true;

    // The active block is rows l to m + 1; e_l .. e_m are its off-diagonal elements.
    int l = 0, m = n - 2;
    long budget = 10L * n * n - 1;
    bool done = false;
    while (!done && budget > 0) {
        // Deflation at the top of the block.
        while (Traits::isZero(e[l], p)) {
            ++l;
            --budget;
            if (m < l || budget <= 0) {
                done = true;
                break;
            }
        }
        if (done)
            break;

        // Wilkinson shift from the trailing 2 × 2 block.
        const R delta = (d[m] - d[m + 1]) / R(2);
        const R r = std::hypot(delta, e[m]);
        R mu;
        if (delta > R(0))
            mu = d[m + 1] - e[m] * e[m] / (delta + r);
        else if (delta < R(0))
            mu = d[m + 1] - e[m] * e[m] / (delta - r);
        else {
            int signs = Traits::sign(d[m + 1], p) * Traits::sign(e[m], p);
            mu = d[m + 1] - (signs == 0 ? R(1) : R(signs)) * e[m];
        }

        // One sweep of Givens rotations from the top of the block, chasing the bulge down.
        R f = d[l] - mu, g = e[l];
        for (int i = l;; ++i) {
            const R rho = std::hypot(f, g);
            R bulge = R(0);
            const bool inner = l <= i - 1 && i - 1 <= m;
            if (Traits::isZero(rho, p)) {
                if (inner)
                    e[i - 1] = R(0);
            } else {
                const R c = f / rho, s = g / rho;
                const R a = d[i], b = e[i], q = d[i + 1];
                const R mid = (a + q) / R(2), h = (q - a) / R(2);
                const R cc = c * c - s * s, cs2 = R(2) * c * s;
                const R t = cc * h - cs2 * b;
                d[i] = mid - t;
                d[i + 1] = mid + t;
                e[i] = cc * b + cs2 * h;
                if (l <= i + 1 && i + 1 <= m) {
                    bulge = s * e[i + 1];
                    e[i + 1] = c * e[i + 1];
                }
                if (inner)
                    e[i - 1] = rho;
                if (z) {
                    R* zi = z + i * ldz;
                    R* zj = z + (i + 1) * ldz;
                    for (int k = 0; k < n; ++k) {
                        const R u = zi[k], w = zj[k];
                        zi[k] = c * u + s * w;
                        zj[k] = c * w - s * u;
                    }
                }
            }
            if (--budget <= 0) {
                done = true;
                break;
            }
            if (i + 1 > m) {
                // Deflation at the bottom of the block, at most one row per sweep.
                if (Traits::isZero(e[m], p))
                    --m;
                if (m < l)
                    done = true;
                break;
            }
            f = e[i];
            g = bulge;
        }
    }

    // Shell sort with gaps 7, 3, 1; an element moves only past strictly greater ones.
    constexpr int gaps[] = {7, 3, 1};
    for (int gap : gaps) {
        for (int i = gap; i < n; ++i) {
            const R value = d[i];
            if (!(d[i - gap] > value))
                continue;
            if (z)
                copy(n, z + i * ldz, 1, work, 1);
            int j = i;
            for (; j >= gap && d[j - gap] > value; j -= gap) {
                d[j] = d[j - gap];
                if (z)
                    copy(n, z + (j - gap) * ldz, 1, z + j * ldz, 1);
            }
            d[j] = value;
            if (z)
                copy(n, work, 1, z + j * ldz, 1);
        }
    }
    return true;
}

template <class R>
bool BasicLinearAlgebraT<R>::getrf(int n, R* A, int lda, int* ipiv, int p)
{
    bool regular = true;
    for (int k = 0; k < n; ++k) {
        int pivot = k;
        for (int i = k + 1; i < n; ++i)
            if (std::fabs(A[i + k * lda]) > std::fabs(A[pivot + k * lda]))
                pivot = i;
        ipiv[k] = pivot;
        if (pivot != k)
            for (int j = 0; j < n; ++j) {
                const R t = A[k + j * lda];
                A[k + j * lda] = A[pivot + j * lda];
                A[pivot + j * lda] = t;
            }
        if (Traits::isZero(A[k + k * lda], p)) {
            regular = false;
            continue;
        }
        const R inverse = R(1) / A[k + k * lda];
        for (int i = k + 1; i < n; ++i)
            A[i + k * lda] *= inverse;
        for (int j = k + 1; j < n; ++j)
            for (int i = k + 1; i < n; ++i)
                A[i + j * lda] -= A[i + k * lda] * A[k + j * lda];
    }
    return regular;
}

template <class R>
void BasicLinearAlgebraT<R>::getrs(char trans, int n, int nrhs, const R* LU, int lda, const int* ipiv, R* B, int ldb)
{
    if (trans == 't' || trans == 'T')
        return;
    for (int j = 0; j < nrhs; ++j) {
        R* b = B + j * ldb;
        for (int i = 0; i < n; ++i)
            if (ipiv[i] != i) {
                const R t = b[i];
                b[i] = b[ipiv[i]];
                b[ipiv[i]] = t;
            }
        // L·y = b with unit L; the leading zeros of b stay zeros of y.
        int first = 0;
        while (first < n && b[first] == R(0))
            ++first;
        for (int k = first; k < n; ++k)
            for (int i = k + 1; i < n; ++i)
                b[i] -= b[k] * LU[i + k * lda];
        // U·x = y.
        for (int k = n - 1; k >= 0; --k) {
            b[k] /= LU[k + k * lda];
            for (int i = 0; i < k; ++i)
                b[i] -= b[k] * LU[i + k * lda];
        }
    }
}

template <class R>
int BasicLinearAlgebraT<R>::concatRotation(R* T, R angle, const R* axis, int p)
{
    if (!T || !axis)
        return 0;
    R u[3] = {axis[0], axis[1], axis[2]};
    if (!normalize(3, u, 1, p))
        return 0;
    const R theta = angle * Traits::DEG_TO_RAD;
    const R s = std::sin(theta), c = std::cos(theta), t = R(1) - c;
    R Rot[9]; // column-major
    Rot[0] = u[0] * u[0] * t + c;
    Rot[4] = u[1] * u[1] * t + c;
    Rot[8] = u[2] * u[2] * t + c;
    Rot[1] = u[0] * u[1] * t + s * u[2];
    Rot[3] = u[0] * u[1] * t - s * u[2];
    Rot[2] = u[0] * u[2] * t - s * u[1];
    Rot[6] = u[0] * u[2] * t + s * u[1];
    Rot[5] = u[1] * u[2] * t + s * u[0];
    Rot[7] = u[1] * u[2] * t - s * u[0];
    for (int r = 0; r < 4; ++r) {
        const R row[3] = {T[r], T[r + 4], T[r + 8]};
        for (int j = 0; j < 3; ++j)
            T[r + 4 * j] = dot(3, row, 1, Rot + 3 * j, 1);
    }
    return 1;
}

template <class R>
void BasicLinearAlgebraT<R>::qmatrix(const R* q, R* M, int ld)
{
    const R w = q[0], x = q[1], y = q[2], z = q[3];
    M[0] = w * w + x * x - y * y - z * z;
    M[1 + ld] = w * w - x * x + y * y - z * z;
    M[2 + 2 * ld] = w * w - x * x - y * y + z * z;
    M[1] = R(2) * (w * z + x * y);
    M[ld] = R(2) * (x * y - w * z);
    M[2] = R(2) * (x * z - w * y);
    M[2 * ld] = R(2) * (w * y + x * z);
    M[2 + ld] = R(2) * (w * x + y * z);
    M[1 + 2 * ld] = R(2) * (y * z - w * x);
}

template <class R>
void BasicLinearAlgebraT<R>::rotq(const R* M, int ld, R* q)
{
    auto m = [M, ld](int i, int j) { return M[i + j * ld]; };
    const R t[4] = {
        R(1) + m(0, 0) + m(1, 1) + m(2, 2),
        R(1) + m(0, 0) - m(1, 1) - m(2, 2),
        R(1) - m(0, 0) + m(1, 1) - m(2, 2),
        R(1) - m(0, 0) - m(1, 1) + m(2, 2),
    };
    int k = 0;
    for (int i = 1; i < 4; ++i)
        if (std::fabs(t[i]) > std::fabs(t[k]))
            k = i;
    if (t[k] == R(0))
        return;
    q[k] = std::sqrt(t[k]) / R(2);
    const R f = R(1) / (R(4) * q[k]);
    switch (k) {
    case 0:
        q[1] = (m(2, 1) - m(1, 2)) * f;
        q[2] = (m(0, 2) - m(2, 0)) * f;
        q[3] = (m(1, 0) - m(0, 1)) * f;
        break;
    case 1:
        q[0] = (m(2, 1) - m(1, 2)) * f;
        q[2] = (m(1, 0) + m(0, 1)) * f;
        q[3] = (m(0, 2) + m(2, 0)) * f;
        break;
    case 2:
        q[0] = (m(0, 2) - m(2, 0)) * f;
        q[1] = (m(1, 0) + m(0, 1)) * f;
        q[3] = (m(2, 1) + m(1, 2)) * f;
        break;
    default:
        q[0] = (m(1, 0) - m(0, 1)) * f;
        q[1] = (m(0, 2) + m(2, 0)) * f;
        q[2] = (m(2, 1) + m(1, 2)) * f;
        break;
    }
}

extern template struct BasicLinearAlgebraT<double>;

using BasicLinearAlgebra = BasicLinearAlgebraT<double>;

} // namespace mk
