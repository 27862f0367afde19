// One cast of the flat layer, compiled by the kind-casts project once per case: KIND names the
// handle kind, READ_ONLY whether the handle is const, CAST the cast (in or out). The value is
// always taken as a plane.
#include "kinds.h"
#include "linear/line3.h"
#include "linear/plane3.h"

#define JOIN(a, b) a##b
#define HANDLE_OF(kind) JOIN(sMK, kind)

#if READ_ONLY
using Handle = const HANDLE_OF(KIND);
#else
using Handle = HANDLE_OF(KIND);
#endif

double firstCoefficient(Handle* handle)
{
    const mk::LinearSystems::Plane3& plane = mk::CAST(handle);
    return plane.coefficients[0];
}
