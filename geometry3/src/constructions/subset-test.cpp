/*
 * Decides whether a point lies on the drawn part of a line or plane, by having the kernel turn the
 * point into a parameter of the support and asking whether the subset contains it.
 */
#include "constructions/subset-test.h"

#include "helpers/kernel-temporaries.h"

namespace g3::construction {

bool inLineSubset(const DEMathKernel& mk, sMKPoint3* point, const DESubline3Info& info)
{
    if (!info.subset)
        return true;
    TemporaryLineParameter3 parameter(&mk);
    return parameter && mk.GetParameterFromLinePoint3(point, info.line, parameter.get()) >= 1
        && mk.IsParameterInLineSubset3(parameter.get(), info.line, info.subset) >= 1;
}

bool inPlaneSubset(const DEMathKernel& mk, sMKPoint3* point, const DESubplane3Info& info, sMKPlaneParameter3* parameter)
{
    if (!info.subset)
        return true;
    // A null parameter matters only when there is a subset; the answer is then false.
    return parameter && mk.GetParameterFromPlanePoint3(point, info.plane, parameter) >= 1
        && mk.IsParameterInPlaneSubset3(parameter, info.plane, info.subset) >= 1;
}

} // namespace g3::construction
