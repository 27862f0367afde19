// Create, copy and destroy of nets, their faces and reference face, their image by a
// transformation and their drawing.
#include "kx3mk/mk-nets.h"

#include "core/flat.h"
#include "kinds.h"
#include "nets/net-drawing.h"
#include "nets/net.h"
#include "nets/placement.h"
#include "transformations/projective-transformation.h"

MK_EXPORT sMKNet3* MKCreateNet3(void) { return mk::flat::create<sMKNet3>(); }
MK_EXPORT int MKCopyNet3(const sMKNet3* source, sMKNet3* destination) { return mk::flat::copy(source, destination); }
MK_EXPORT int MKDestroyNet3(sMKNet3* net) { return mk::flat::destroy(net); }

MK_EXPORT int MKGetNetNFaces(const sMKNet3* net)
{
    return mk::flat::status([&] { return mk::in(net).faceCount(); });
}

MK_EXPORT int MKGetNetReferenceFace3(const sMKNet3* net)
{
    return mk::flat::status([&] { return mk::in(net).referenceFace; });
}

MK_EXPORT int MKSetNetReferenceFace3(sMKNet3* net, int face)
{
    return mk::flat::truth([&] { return mk::out(net).setReferenceFaceIndex(face); });
}

MK_EXPORT int MKGetNetFaceSymbol(const sMKNet3* net, int face, MKRegularPolygonSymbol* symbol)
{
    return mk::flat::status([&] {
        const auto& n = mk::in(net);
        if (!symbol)
            return -1;
        const auto* f = n.faceOrReference(face);
        return f && f->getSymbol(*symbol) ? 1 : 0;
    });
}

// The destination becomes a copy of the source unless it is the source, then moves in place; a
// map that is not a similarity leaves the copy unmoved and answers 0.
MK_EXPORT int MKGetNetImage3(const sMKTransfo3* transformation, const sMKNet3* source, sMKNet3* destination)
{
    return mk::flat::truth([&] {
        const auto& t = mk::in(transformation);
        const auto& from = mk::in(source);
        auto& to = mk::out(destination);
        to.setTo(from);
        return to.apply(t.matrix, 4, mk::Epsilon);
    });
}

MK_EXPORT int MKDiscretizeGraphicNet3(const sMKNet3* net, const MKGraphicDevice* device)
{
    return mk::flat::status([&] {
        if (!device)
            return -1;
        mk::in(net).discretizeGraphic(device);
        return 0;
    });
}
