// Folding contexts: create, copy and destroy, building one from a net, its openings and mapping,
// and operating it on a net.
#include "kx3mk/mk-nets.h"

#include "core/flat.h"
#include "kinds.h"
#include "nets/folding.h"

MK_EXPORT sMKNetFoldingContext3* MKCreateNetFoldingContext3(void) { return mk::flat::create<sMKNetFoldingContext3>(); }
MK_EXPORT int MKCopyNetFoldingContext3(const sMKNetFoldingContext3* source, sMKNetFoldingContext3* destination) { return mk::flat::copy(source, destination); }
MK_EXPORT int MKDestroyNetFoldingContext3(sMKNetFoldingContext3* context) { return mk::flat::destroy(context); }

// A face index that is not a face of the net leaves the links as they were; they all get the
// opening either way.
MK_EXPORT int MKGetNetFoldingContextFromFace3(const sMKNet3* net, int face, double opening, sMKNetFoldingContext3* context)
{
    return mk::flat::status([&] {
        const auto& n = mk::in(net);
        auto& c = mk::out(context);
        n.createFoldingContext(n.faceOrReference(face), c, mk::Epsilon);
        c.setAllOpenings(n, opening);
        return 1;
    });
}

MK_EXPORT int MKUpdateNetFoldingContextGlobal3(const sMKNet3* net, double opening, sMKNetFoldingContext3* context)
{
    return mk::flat::status([&] {
        const auto& n = mk::in(net);
        mk::out(context).setAllOpenings(n, opening);
        return 1;
    });
}

// 1 whether or not the record names a hinge of the context.
MK_EXPORT int MKUpdateNetFoldingContextEdge3(const sMKNet3* net, const sMKNetFoldingEdge* edge, sMKNetFoldingContext3* context)
{
    return mk::flat::status([&] {
        const auto& n = mk::in(net);
        auto& c = mk::out(context);
        if (!edge)
            return -1;
        c.setEdgeOpening(n, edge, mk::Epsilon);
        return 1;
    });
}

// Operating never glues: the closing edges of an opened solid stay apart once folded back.
MK_EXPORT int MKOperateNetFoldingContext3(const sMKNetFoldingContext3* context, sMKNet3* net)
{
    return mk::flat::status([&] {
        const auto& c = mk::in(context);
        auto& n = mk::out(net);
        if (!c.canOperate(n))
            return 0;
        c.operate(n, mk::Epsilon);
        n.updateEdgeConnections(false, mk::Epsilon);
        return 6;
    });
}

MK_EXPORT int MKGetNetFoldingContextFirstFixedFace3(const sMKNetFoldingContext3* context, double* opening)
{
    return mk::flat::status([&] {
        const auto& c = mk::in(context);
        if (opening)
            *opening = c.getFirstOpening();
        return c.getFirstFixedFace();
    });
}

MK_EXPORT int MKSetNetFoldingContextMappingToIdentity3(sMKNetFoldingContext3* context)
{
    return mk::flat::status([&] {
        mk::out(context).mapping.setIdentity();
        return 1;
    });
}

MK_EXPORT int MKSetNetFoldingContextMappingFromFaceMapping3(const sMKNet3* net, int face, sMKNetFoldingContext3* context)
{
    return mk::flat::status([&] {
        const auto& n = mk::in(net);
        auto& c = mk::out(context);
        const auto* f = n.faceOrReference(face);
        if (!f)
            return 0;
        c.mapping = f->mapping;
        return 1;
    });
}

MK_EXPORT int MKSetNetFoldingContextDoubleTranslation3(const double translation[3], sMKNetFoldingContext3* context)
{
    return mk::flat::status([&] {
        auto& c = mk::out(context);
        if (!translation)
            return -1;
        for (int k = 0; k < 3; ++k)
            c.mapping.translation[k] = translation[k];
        return 1;
    });
}

MK_EXPORT int MKGetNetFoldingContextDoubleTranslation3(const sMKNetFoldingContext3* context, double translation[3])
{
    return mk::flat::status([&] {
        const auto& c = mk::in(context);
        if (!translation)
            return -1;
        for (int k = 0; k < 3; ++k)
            translation[k] = c.mapping.translation[k];
        return 1;
    });
}
