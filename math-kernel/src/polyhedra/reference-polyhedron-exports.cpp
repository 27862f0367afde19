// The nets of the reference solids.
#include "core/flat.h"
#include "core/real-traits.h"
#include "kinds.h"
#include "kx3mk/mk-nets.h"
#include "nets/net.h"
#include "polyhedra/reference-polyhedra.h"

namespace {

// Every reference solid is built with this edge length.
constexpr double kEdgeLength = 5.0;

} // namespace

// 4 convex, 5 star, 0 for a solid without a net (the net then empty); -1 for an id that names no
// solid, with the net untouched.
MK_EXPORT int MKGetReferencePolyhedron3(const MKReferencePolyhedronSymbol* symbol, sMKNet3* net)
{
    return mk::flat::status([&] {
        if (!symbol || symbol->id < 1 || symbol->id > mk::ReferencePolyhedra::kLastId)
            return -1;
        return mk::out(net).setToReferencePolyhedron(symbol, kEdgeLength, mk::Epsilon);
    });
}
