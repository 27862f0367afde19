// The evaluation that binds a locus sampler to a locus sub-graph: the driver's copy is moved to
// the parameter, the copies are recomputed in order and the tracer's copy is read.
#include "helpers/failure.h"
#include "helpers/geometry3-utils.h"
#include "helpers/kernel-temporaries.h"
#include "ids/ids.h"
#include "locus/locus1d.h"

#include <cmath>

namespace g3::locus {

namespace {

// Below this binary exponent the weight counts as 0: a point at infinity.
constexpr int infinityExponent = -39;

} // namespace

int LocusOfPoint3_function(double t, double out[4], void* data)
{
    auto* graph = static_cast<DELocusGraph*>(data);
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (G3_FAILS(mk != nullptr, "mk != 0") || !graph || !graph->driver())
        return 0;
    {
        TemporaryReal parameter(mk);
        if (!parameter || mk->SetRealDoubleValue(t, parameter.get()) < 0)
            return 0;
        sDEObject* relation = DEGetControllingRelation(graph->driver());
        if (!relation || DEProcessMessage(relation, id::move_locus_driver, parameter.get()) != 1)
            return 0;
    }
    graph->operate();
    sMKPoint3* p = de::getMKPoint3(graph->tracer());
    if (!p || mk->GetPointDoubleCoordinates3(p, out) < 0)
        return 0;
    int exponent = 0;
    std::frexp(out[3], &exponent);
    if (out[3] == 0 || exponent < infinityExponent)
        return 0;
    for (int i = 0; i < 3; ++i)
        out[i] /= out[3];
    out[3] = 1;
    return 1;
}

void getLocus1DFromDELocus(MKLocus1D& sampler, DELocusGraph& graph)
{
    sampler.setFunction(LocusOfPoint3_function, &graph);
}

} // namespace g3::locus
