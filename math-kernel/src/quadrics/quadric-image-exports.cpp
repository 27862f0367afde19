// The exported image of a quadric by a projective transformation.
#include "core/flat.h"
#include "kinds.h"
#include "kx3mk/mk-quadrics.h"
#include "linear/point.h"
#include "quadrics/quadric3.h"
#include "transformations/projective-transformation.h"

using QS = mk::QuadraticSystems;

MK_EXPORT int MKGetQuadricImage3(const sMKTransfo3* transformation, const sMKQuadric3* source, sMKQuadric3* destination)
{
    return mk::flat::truth([&] {
        const auto& t = mk::in(transformation);
        const auto& from = mk::in(source);
        auto& to = mk::out(destination);
        // The 4 is the leading dimension: row r, column c is read at r + 4c. Except for spheres,
        // the destination is overwritten even when the answer is false.
        return QS::apply(from, t.matrix, 4, to, mk::Epsilon);
    });
}
