// The exported image of a space conic by a transformation.
#include "conics/conic3.h"
#include "core/flat.h"
#include "kinds.h"
#include "kx3mk/mk-conics.h"
#include "transformations/projective-transformation.h"

// The transformation is cast first, then the source, then the destination, so a bad handle stops
// the call before anything is written.
MK_EXPORT int MKGetConicImage3(const sMKTransfo3* transformation, const sMKConic3* source, sMKConic3* destination)
{
    return mk::flat::truth([&] {
        const auto& t = mk::in(transformation);
        const auto& from = mk::in(source);
        auto& to = mk::out(destination);
        return mk::QuadraticSystems::apply(from, t.matrix, mk::ClassOf<sMKTransfo3>::dimension, to, mk::Epsilon);
    });
}
