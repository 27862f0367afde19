/*
 * Answers distance and length-ratio questions by handing carrier lines and their subsets to the
 * math kernel. For a distance, the class test guards the other object, then both objects are
 * reduced to subline records that go to the kernel together. For a ratio, the two pieces go to a
 * shared template that measures them through a local length function. The kernel is fetched anew
 * on each call, and its absence is reported and answered with -1.
 */
#include "kinds/line-like.h"

#include "helpers/failure.h"
#include "helpers/geometry3-utils.h"
#include "ids/ids.h"
#include "kinds/kind-protocol.h"

namespace g3::kind {

namespace {

// Borrows both pointers; nothing here frees them.
struct Piece {
    const sMKLine3* line;
    const sMKLineSubset3* subset;
};

// The length of a piece of a line: 1, 0 when zero, -1 when the kernel fails.
int lengthOf(const DEMathKernel& mk, const Piece& piece, sMKReal* scratch, double& value)
{
    if (mk.GetLengthOfSubline3(piece.line, piece.subset, scratch) != 1)
        return -1;
    // Zero is tested on the kernel's real, before the conversion to double, so rounding plays no
    // part in the answer.
    if (mk.IsRealZero(scratch) == 1)
        return 0;
    // Success is 0 for this call, whereas the two calls above signal it with 1.
    return mk.GetRealDoubleValue(scratch, &value) == 0 ? 1 : -1;
}

} // namespace

bool isLineLike(sDEObject* object)
{
    return DEIsA(object, id::line3) > 0 || DEIsA(object, id::subline3) > 0 || DEIsA(object, id::vector3) > 0;
}

int lineDistance(sDEObject* object, const DEComputeDistance3& acd)
{
    if (!acd.other || !acd.point || !acd.otherPoint || !acd.distance || !isLineLike(acd.other))
        return -1;
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (G3_FAILS(mk != nullptr, "mk != 0"))
        return -1;
    DESubline3Info self{};
    DESubline3Info other{};
    // The object itself is not class-tested above, so a failed read of its record is what turns it
    // away.
    if (!de::getSubline3Info(object, &self) || !de::getSubline3Info(acd.other, &other))
        return -1;
    return mk->GetDistanceBetweenTwoLines3(self.line, self.subset, other.line, other.subset, acd.point, acd.otherPoint,
                                           acd.distance);
}

int writeLengthRatio(const sMKLine3* lineA, const sMKLineSubset3* subsetA, const sMKLine3* lineB,
                     const sMKLineSubset3* subsetB, sMKReal* factor)
{
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (G3_FAILS(mk != nullptr, "mk != 0"))
        return -1;
    return writeFirstLengthRatio<lengthOf>(*mk, Piece{lineA, subsetA}, Piece{lineB, subsetB}, factor);
}

} // namespace g3::kind
