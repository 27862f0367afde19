// What the lens classes share: the zoom factor every lens carries in the rep of `lens`, and the
// form a lens writes its numbers in.
#ifndef KX3DE_GEOMETRY3_LENS_H
#define KX3DE_GEOMETRY3_LENS_H

#include "de/de.h"

namespace g3::lens {

struct LensRep {
    double scale;
};

// A projection matrix, column-major as OpenGL takes it: M[4 * column + row].
using Matrix = double[16];

} // namespace g3::lens

#endif
