// Create, copy and destroy of the point, line and plane kinds and of the parameters of points
// on them. A copy takes every field, derived ones included, so the destination needs no update.
#include "kx3mk/mk-linear-objects.h"

#include "core/flat.h"
#include "curves/parameters.h"
#include "kinds.h"
#include "linear/line2.h"
#include "linear/line3.h"
#include "linear/linear-parameter-reps.h"
#include "linear/plane3.h"
#include "linear/point-in-polygon-rep.h"
#include "linear/point.h"

// Gives C callers a create, copy and destroy function for point, line, plane and parameter
// handles. Each one is a thin forwarder to a template in mk::flat, and the handle type in the
// signature selects the template instance. A handle comes from a create function, can be filled by
// a copy from another handle of the same kind, and ends with the destroy function of its own kind.
// The reset at the end is the one function here that writes fields itself.
MK_EXPORT sMKPoint1* MKCreatePoint1(void) { return mk::flat::create<sMKPoint1>(); }
MK_EXPORT sMKPoint2* MKCreatePoint2(void) { return mk::flat::create<sMKPoint2>(); }
MK_EXPORT sMKPoint3* MKCreatePoint3(void) { return mk::flat::create<sMKPoint3>(); }
MK_EXPORT sMKLine2* MKCreateLine2(void) { return mk::flat::create<sMKLine2>(); }
MK_EXPORT sMKLine3* MKCreateLine3(void) { return mk::flat::create<sMKLine3>(); }
MK_EXPORT sMKPlane3* MKCreatePlane3(void) { return mk::flat::create<sMKPlane3>(); }
MK_EXPORT sMKLineParameter2* MKCreateLineParameter2(void) { return mk::flat::create<sMKLineParameter2>(); }
MK_EXPORT sMKLineParameter3* MKCreateLineParameter3(void) { return mk::flat::create<sMKLineParameter3>(); }
MK_EXPORT sMKPlaneParameter3* MKCreatePlaneParameter3(void) { return mk::flat::create<sMKPlaneParameter3>(); }
MK_EXPORT sMKPolygonParameter3* MKCreatePolygonParameter3(void) { return mk::flat::create<sMKPolygonParameter3>(); }

// Source and destination share one type, so a point cannot be copied into a line: the compiler
// refuses it. The destination is passed as a plain pointer, not as the address of one, so the
// caller must already have created it; a copy cannot hand back a new handle.
MK_EXPORT int MKCopyPoint1(const sMKPoint1* source, sMKPoint1* destination) { return mk::flat::copy(source, destination); }
MK_EXPORT int MKCopyPoint2(const sMKPoint2* source, sMKPoint2* destination) { return mk::flat::copy(source, destination); }
MK_EXPORT int MKCopyPoint3(const sMKPoint3* source, sMKPoint3* destination) { return mk::flat::copy(source, destination); }
MK_EXPORT int MKCopyLine2(const sMKLine2* source, sMKLine2* destination) { return mk::flat::copy(source, destination); }
MK_EXPORT int MKCopyLine3(const sMKLine3* source, sMKLine3* destination) { return mk::flat::copy(source, destination); }
MK_EXPORT int MKCopyPlane3(const sMKPlane3* source, sMKPlane3* destination) { return mk::flat::copy(source, destination); }
MK_EXPORT int MKCopyLineParameter3(const sMKLineParameter3* source, sMKLineParameter3* destination) { return mk::flat::copy(source, destination); }
MK_EXPORT int MKCopyPlaneParameter3(const sMKPlaneParameter3* source, sMKPlaneParameter3* destination) { return mk::flat::copy(source, destination); }
MK_EXPORT int MKCopyPolygonParameter3(const sMKPolygonParameter3* source, sMKPolygonParameter3* destination) { return mk::flat::copy(source, destination); }

// The argument's static type alone picks the destroy instance, so a handle cast to another kind
// would reach the wrong one. The pointer is passed by value: the caller's variable still holds the
// old address afterwards and must not be used again.
MK_EXPORT int MKDestroyPoint1(sMKPoint1* point) { return mk::flat::destroy(point); }
MK_EXPORT int MKDestroyPoint2(sMKPoint2* point) { return mk::flat::destroy(point); }
MK_EXPORT int MKDestroyPoint3(sMKPoint3* point) { return mk::flat::destroy(point); }
MK_EXPORT int MKDestroyLine2(sMKLine2* line) { return mk::flat::destroy(line); }
MK_EXPORT int MKDestroyLine3(sMKLine3* line) { return mk::flat::destroy(line); }
MK_EXPORT int MKDestroyPlane3(sMKPlane3* plane) { return mk::flat::destroy(plane); }
MK_EXPORT int MKDestroyLineParameter3(sMKLineParameter3* parameter) { return mk::flat::destroy(parameter); }
MK_EXPORT int MKDestroyPlaneParameter3(sMKPlaneParameter3* parameter) { return mk::flat::destroy(parameter); }
MK_EXPORT int MKDestroyPolygonParameter3(sMKPolygonParameter3* parameter) { return mk::flat::destroy(parameter); }

// Puts the parameter in a fixed state with index -1 and both coordinates zero. The body runs
// inside flat::status and answers 1 itself once all three fields are written.
MK_EXPORT int MKResetPolygonParameter3(sMKPolygonParameter3* parameter)
{
    return mk::flat::status([&] {
        // The reference matters: with plain auto the three assignments would change a local copy
        // and leave the caller's parameter as it was.
        auto& rep = mk::out(parameter);
        rep.index = -1;
        rep.u = 0.0;
        rep.v = 0.0;
        return 1;
    });
}
