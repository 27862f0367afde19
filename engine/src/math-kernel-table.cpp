/*
 * Fills the table of kernel functions from the list in math-kernel-entries.inc, then puts its own
 * vector comparison in. The table is built on the first call of mathKernelTable and shared from
 * then on.
 */
#include "math-kernel-table.h"

#include <array>

namespace de {

namespace {

// Equal when every coordinate is, by the kernel's own test of two reals.
int areVectorsEqual3(const sMKVector3* a, const sMKVector3* b)
{
    // Starts as nulls, so the cleanup can skip reals that were not created.
    std::array<sMKReal*, 6> c{};
    int answer = 1;
    for (auto& real : c)
        if (!(real = MKCreateReal()))
            answer = -1;
    if (answer > 0 && (MKGetVectorCoordinates3(a, c[0], c[1], c[2]) < 0 || MKGetVectorCoordinates3(b, c[3], c[4], c[5]) < 0))
        answer = -1;
    // Stops at the first answer that is not positive.
    for (int i = 0; answer > 0 && i < 3; ++i)
        answer = MKAreRealsEqual(c[i], c[i + 3]);
    for (auto* real : c)
        if (real)
            MKDestroyReal(real);
    return answer;
}

DEMathKernel filledTable()
{
    DEMathKernel table{};
#define DE_KERNEL_ENTRY(name) table.name = &MK##name;
#include "math-kernel-entries.inc"
#undef DE_KERNEL_ENTRY
    table.AreVectorsEqual3 = &areVectorsEqual3;
    return table;
}

} // namespace

const DEMathKernel& mathKernelTable()
{
    static const DEMathKernel table = filledTable();
    return table;
}

} // namespace de
