// Picking through OpenGL's selection buffer: a 3D view draws its objects in selection mode, each
// named by its index in the list of objects it drew, and the hits become the ordered pick records
// of a pick vector, with the picking ray through the pick window.
#ifndef KX3DE_INTERFACE_SELECTION_PICKING_H
#define KX3DE_INTERFACE_SELECTION_PICKING_H

#include "de/de.h"

#include <GL/gl.h>

#include <cstdint>

namespace de {

// One selection hit: the window depths as OpenGL stores them and the named object. Hits order by
// near depth, far depth, the objects' ids (signed), then the handles as addresses.
struct DEGLPickInfo {
    std::uint32_t nearDepth;
    std::uint32_t farDepth;
    sDEObject* object;
};

bool operator<(const DEGLPickInfo& a, const DEGLPickInfo& b);

// Fills the pick vector's entries from hitCount hit records of the buffer: each record is a name
// count, the two depths and the names, of which the first indexes objects (objectCount of them;
// a name outside them names nothing). A negative or zero count gives only the empty-space record.
void decodeSelectBuffer(sDEObject* const* objects, int objectCount, int hitCount, const GLuint* buffer,
                        DEPickVector* pickVector);

// Stores in the view's pick vector the ray through the centre of the current projection, from the
// near to the far plane; leaves it unchanged when the matrices are singular.
void setPickVectorFromGLProjection(const DEGLRenderView* renderView);

// Clears the whole pick vector and stores a ray through a random point of the view within d of its
// centre (in units of half the view); hasRay stays false when the view's matrices give none.
void setRandomPickVector3(const DEGView3Info* info, DEPickVector* pickVector, double d);

// A rectangle in pixels, written to the console as (X=x,Y=y,W=width,H=height).
struct DERectRef {
    int x, y, width, height;
};

DE_VISIBLE sDEConsole& operator<<(sDEConsole& console, const DERectRef& rect);

} // namespace de

#endif
