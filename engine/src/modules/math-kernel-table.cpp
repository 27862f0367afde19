#include "modules/math-kernel-table.h"

#include <array>

namespace de {

namespace {

// Equal when every coordinate is, by the kernel's own test of two reals.
int areVectorsEqual3(const sMKVector3* a, const sMKVector3* b)
{
    std::array<sMKReal*, 6> c{};
    int answer = 1;
    for (auto& real : c)
        if (!(real = MKCreateReal()))
            answer = -1;
    if (answer > 0 && (MKGetVectorCoordinates3(a, c[0], c[1], c[2]) < 0 || MKGetVectorCoordinates3(b, c[3], c[4], c[5]) < 0))
        answer = -1;
    for (int i = 0; answer > 0 && i < 3; ++i)
        answer = MKAreRealsEqual(c[i], c[i + 3]);
    for (auto* real : c)
        if (real)
            MKDestroyReal(real);
    return answer;
}

// Subsets hold parameter intervals only, so two of them are compared through the points they give
// on one reference line. The kernel hands out the ends of a subset of one stretch only: subsets
// of several stretches, or none, cannot be told apart and answer -1.
int areLineSubsetsEqual3(const sMKLineSubset3* a, const sMKLineSubset3* b)
{
    if (!a || !b)
        return -1;
    const double xAxis[6] = {1, 0, 0, 0, 0, 0};
    sMKLine3* line = MKCreateLine3();
    std::array<sMKPoint3*, 4> ends{};
    int answer = line && MKSetLineDoubleCoordinates3(xAxis, line) >= 0 ? 1 : -1;
    for (auto& end : ends)
        if (!(end = MKCreatePoint3()))
            answer = -1;
    if (answer > 0) {
        int stretchA = MKGetEndpointsOfSubline3(line, a, ends[0], ends[1]);
        int stretchB = MKGetEndpointsOfSubline3(line, b, ends[2], ends[3]);
        if (stretchA < 0 || stretchB < 0 || (stretchA != 1 && stretchB != 1))
            answer = -1;
        else if (stretchA != stretchB)
            answer = 0;
        for (int i = 0; answer > 0 && i < 2; ++i)
            answer = MKArePointsEqual3(ends[i], ends[i + 2]);
    }
    for (auto* end : ends)
        if (end)
            MKDestroyPoint3(end);
    if (line)
        MKDestroyLine3(line);
    return answer;
}

DEMathKernel filledTable()
{
    DEMathKernel table{};
#define DE_KERNEL_ENTRY(name) table.name = &MK##name;
#include "math-kernel-entries.inc"
#undef DE_KERNEL_ENTRY
    table.AreVectorsEqual3 = &areVectorsEqual3;
    table.AreLineSubsetsEqual3 = &areLineSubsetsEqual3;
    return table;
}

} // namespace

const DEMathKernel& mathKernelTable()
{
    static const DEMathKernel table = filledTable();
    return table;
}

} // namespace de
