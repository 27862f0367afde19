// The exported recogniser of exact values.
#include "core/flat.h"
#include "core/real-approximation.h"

MK_EXPORT int MKGetRealApproximation(double value, MKRealApproximation* approximation)
{
    return mk::flat::status([&] {
        if (!approximation)
            return -1;
        // Without the table the answer is 0, as for a value not recognised, and the output stays
        // untouched.
        if (!mk::gApproxTable)
            return 0;
        return mk::getRealApprox(value, *approximation) ? 1 : 0;
    });
}
