// The 3 × 3 array routines of mk::BasicLinearAlgebra, as the geometric kinds call
// them. steqr and getrs are compared in the same run with Debian's reference LAPACK (DSTEQR,
// DGETRS), loaded at run time from liblapack.so.3 so the build needs nothing more; when the
// library is missing those comparisons report an error and the rest still runs.
#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstddef>

#include "algebra/basic-linear-algebra.h"

namespace {

using BLA = mk::BasicLinearAlgebra;
// Passed last to the kernel routines here that take a tolerance argument; getrs, cross3, qmatrix
// and rotq are called without it.
constexpr int P = mk::Epsilon;

// Fortran entry points (hidden string lengths last).
using Dsteqr = void(const char* compz, const int* n, double* d, double* e, double* z, const int* ldz,
                    double* work, int* info, std::size_t compzLength);
using Dgetrs = void(const char* trans, const int* n, const int* nrhs, const double* a, const int* lda,
                    const int* ipiv, double* b, const int* ldb, int* info, std::size_t transLength);

// Both pointers stay null when the library cannot be opened, and one alone is null when only its
// symbol is missing, so each LAPACK benchmark tests its own pointer before the loop.
struct Lapack {
    Dsteqr* dsteqr = nullptr;
    Dgetrs* dgetrs = nullptr;

    Lapack()
    {
        // RTLD_NOW binds the library's symbols here, so no lazy binding falls inside a timed loop.
        // The handle is never closed, which keeps the two function pointers valid until the
        // process ends.
        void* library = dlopen("liblapack.so.3", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return;
        dsteqr = reinterpret_cast<Dsteqr*>(dlsym(library, "dsteqr_"));
        dgetrs = reinterpret_cast<Dgetrs*>(dlsym(library, "dgetrs_"));
    }
};

const Lapack& lapack()
{
    // Built on the first call, which in both LAPACK benchmarks is the null test before the loop,
    // so loading the library is not timed.
    static const Lapack instance;
    return instance;
}

constexpr double identity3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

void obasisOneVector(benchmark::State& state)
{
    const double a[3] = {0.3, -1.2, 2.5};
    double Q[9], work[4];
    for (auto _ : state) {
        // DoNotOptimize keeps only the returned value alive; ClobberMemory makes the compiler
        // treat the writes to Q as observed.
        benchmark::DoNotOptimize(BLA::obasis(3, 1, a, 3, Q, 3, work, P));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(obasisOneVector);

void obasisTwoVectors(benchmark::State& state)
{
    // Two vectors stored one after the other, 3 doubles apart. cbasisTwoVectors and
    // crossAndNormalize use the same pair, so their times are for the same input.
    const double A[6] = {0.3, -1.2, 2.5, 1, 0.5, -0.25};
    double Q[9], work[8];
    for (auto _ : state) {
        benchmark::DoNotOptimize(BLA::obasis(3, 2, A, 3, Q, 3, work, P));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(obasisTwoVectors);

void cbasisTwoVectors(benchmark::State& state)
{
    const double A[6] = {0.3, -1.2, 2.5, 1, 0.5, -0.25};
    double out[3], work[8];
    for (auto _ : state) {
        benchmark::DoNotOptimize(BLA::cbasis(3, A, 3, out, 1, work, P));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(cbasisTwoVectors);

// What cbasis generalises: the plain cross product and a normalisation.
void crossAndNormalize(benchmark::State& state)
{
    const double a[3] = {0.3, -1.2, 2.5}, b[3] = {1, 0.5, -0.25};
    double out[3];
    for (auto _ : state) {
        BLA::cross3(a, 1, b, 1, out, 1);
        benchmark::DoNotOptimize(BLA::normalize(3, out, 1, P));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(crossAndNormalize);

constexpr double steqrD[3] = {2, -1, 0.5};
constexpr double steqrE[2] = {0.75, -1.5};

void steqr3(benchmark::State& state)
{
    double d[3], e[2], z[9], work[3];
    for (auto _ : state) {
        // The inputs are restored in every iteration, because the routine works in place on d, e
        // and z. The copies are timed, but lapackDsteqr3 makes the same ones.
        std::copy_n(steqrD, 3, d);
        std::copy_n(steqrE, 2, e);
        std::copy_n(identity3, 9, z);
        benchmark::DoNotOptimize(BLA::steqr(3, d, e, z, 3, work, P));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(steqr3);

void lapackDsteqr3(benchmark::State& state)
{
    if (!lapack().dsteqr) {
        state.SkipWithError("liblapack.so.3 not found");
        return;
    }
    const int n = 3;
    int info = 0;
    // DSTEQR needs 2n - 2 doubles of workspace when it computes vectors, which is 4 for n = 3.
    double d[3], e[2], z[9], work[4];
    for (auto _ : state) {
        std::copy_n(steqrD, 3, d);
        std::copy_n(steqrE, 2, e);
        std::copy_n(identity3, 9, z);
        // "V" multiplies the rotations into the z it is given; as z starts as the identity, the
        // result is the eigenvectors of the tridiagonal matrix itself. The final 1 is the hidden
        // length of "V".
        lapack().dsteqr("V", &n, d, e, z, &n, work, &info, 1);
        benchmark::DoNotOptimize(info);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(lapackDsteqr3);

// LU factors of {{2, 4, 0}, {1, 3, 5}, {0, 1, 6}} with partial pivoting (no exchange needed).
constexpr double lu3[9] = {2, 0.5, 0, 4, 1, 1, 0, 5, 1};
// Both arrays say that no rows are exchanged: the kernel's getrs counts rows from 0, LAPACK from
// 1.
constexpr int pivots0[3] = {0, 1, 2};
constexpr int pivots1[3] = {1, 2, 3};
// Forward substitution with lu3 gives (1, -2.5, 3), and back substitution then gives the solution
// (35.5, -17.5, 3).
constexpr double rhs3[3] = {1, -2, 0.5};

void getrs3(benchmark::State& state)
{
    double b[3];
    for (auto _ : state) {
        // The solve overwrites b with the solution, so the right-hand side is restored each time.
        std::copy_n(rhs3, 3, b);
        BLA::getrs('N', 3, 1, lu3, 3, pivots0, b, 3);
        benchmark::DoNotOptimize(b);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(getrs3);

void lapackDgetrs3(benchmark::State& state)
{
    if (!lapack().dgetrs) {
        state.SkipWithError("liblapack.so.3 not found");
        return;
    }
    const int n = 3, nrhs = 1;
    int info = 0;
    double b[3];
    for (auto _ : state) {
        std::copy_n(rhs3, 3, b);
        lapack().dgetrs("N", &n, &nrhs, lu3, &n, pivots1, b, &n, &info, 1);
        benchmark::DoNotOptimize(b);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(lapackDgetrs3);

// pproject3 rewrites its points, so every iteration starts from a fresh copy.
void pproject3(benchmark::State& state)
{
    // The arrays hold 16 points of 4 doubles each, so an Arg above 16 would overrun them.
    const int n = static_cast<int>(state.range(0));
    double source[4 * 16];
    for (int k = 0; k < n; ++k) {
        // k / 4 is an integer division. For k = 5, u = 1 and v = 1 + 0.5 * 2 = 2, which gives the
        // point (3, -2, 6, 2).
        const double u = k % 4, v = k / 4 + 0.5 * (k % 3);
        source[4 * k] = 1 + u + 0.5 * v;
        source[4 * k + 1] = -2 + 2 * u - v;
        source[4 * k + 2] = 3 - u + 2 * v;
        source[4 * k + 3] = 1 + (k % 2);
    }
    double points[4 * 16], center[3], axis1[3], axis2[3];
    for (auto _ : state) {
        std::copy_n(source, 4 * n, points);
        benchmark::DoNotOptimize(BLA::pproject3(n, points, 4, center, axis1, axis2, P));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(pproject3)->Arg(4)->Arg(16);

void concatRotation(benchmark::State& state)
{
    double T[16] = {1, 2, 0, 0, 0, 1, 3, 0, 2, 0, 1, 0, 4, 5, 6, 1};
    const double axis[3] = {1, -2, 0.5};
    for (auto _ : state) {
        // A full turn in steps keeps T bounded over any number of iterations.
        benchmark::DoNotOptimize(BLA::concatRotation(T, 36, axis, P));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(concatRotation);

void qmatrixThenRotq(benchmark::State& state)
{
    // q is both input and output: rotq writes it back from M, so each iteration starts from the
    // result of the one before.
    double q[4] = {0.5, -0.5, 0.5, 0.5}, M[9];
    for (auto _ : state) {
        BLA::qmatrix(q, M, 3);
        BLA::rotq(M, 3, q);
        benchmark::DoNotOptimize(q);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(qmatrixThenRotq);

} // namespace
