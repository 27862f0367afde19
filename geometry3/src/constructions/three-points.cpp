/*
 * Runs plane constructions on three points, with the kernel call and the pick tables supplied by
 * the caller's ThreePoints.
 */
#include "constructions/three-points.h"

namespace g3::construction {

int threePointsOperate(const Class& c, const ThreePoints& t, DEMessageProc baseProc, sDEObject* relation, void* data)
{
    return construction::operate(c, relation, data, baseProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sMKPoint3* p[3] = {};
        for (int i = 0; i < 3; ++i)
            if (!(p[i] = kernelHandle<sMKPoint3>(input(relation, id::in_points, i, id::point3))))
                return 0;
        // The kernel writes straight into the output's own plane, so no record is sent back
        // afterwards.
        auto* plane = kernelHandle<sMKPlane3>(out);
        return plane && t.plane(mk, p, plane) > 0 ? 1 : 0;
    });
}

int lineThroughFirstTwo(DEProcessConstructorInput* pci, const int*)
{
    if (pci->nInput != 2 || !pci->hover || !pci->hints)
        return 0;
    // The line goes to the hints and not to the step's result; only a failure to make it is
    // reported.
    return make(pci->owner, id::line_by_two_points3, {{id::in_points, {pci->input[0], pci->input[1]}}}, id::line3,
                id::out_line, pci->hints)
        < 0 ? -1 : 0;
}

int threePointsStep(const Class& c, const ThreePoints& t, sDEObject* prototype, void* data)
{
    return rolePicks(c, t.picks, prototype, data);
}

} // namespace g3::construction
