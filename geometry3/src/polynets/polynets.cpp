#include "polynets/polynets.h"

#include "ids/ids.h"
#include "kinds/temporary-points.h"

#include <algorithm>

namespace g3::polynet {

bool infoOf(sDEObject* polynet, DEPolynet3Info& info)
{
    info = {};
    return polynet && DEIsA(polynet, id::polynet3) > 0 && DEProcessMessage(polynet, id::get_polynet3_info, &info) > 0;
}

int typeOf(sDEObject* polynet)
{
    DEPolynet3Info info{};
    return infoOf(polynet, info) ? info.type : -1;
}

int publish(sDEObject* output, int type)
{
    DEPolynet3Info record{type, nullptr, 0};
    return DEProcessMessage(output, id::set_polynet3_info, &record);
}

int makeSolid(sDEObject* owner, int relationClass, std::initializer_list<kind::Input> inputs, sDEObjectStream* to)
{
    return construction::make(owner, relationClass, inputs, id::polynet3, id::out_polynet, to);
}

bool isPolygonKind(int type)
{
    return type >= DE_SUBPLANE_TRIANGLE && type <= DE_SUBPLANE_POLYGON;
}

int polygonVertexCount(const DEMathKernel& mk, const DESubplane3Info& info)
{
    int n = 0;
    if (!isPolygonKind(info.type) || mk.GetNumberOfSubplaneVertices3(info.plane, info.subset, &n) != 1 || n < 3)
        return -1;
    return n;
}

int solidOverPolygon(const DEMathKernel& mk, sDEObject* output, const Base& base,
                     const std::function<int(int n, const sMKPoint3* const* vertices, bool convex, sMKNet3* net)>& build)
{
    DEPolynet3Info info{};
    const int n = polygonVertexCount(mk, base.polygon);
    if (n < 3 || DEProcessMessage(output, id::get_polynet3_info, &info) < 0 || !info.handle)
        return 0;
    kind::TemporaryPoints vertices(mk, n);
    if (!vertices.made()
        || mk.GetCoordinatesOfSubplaneVertices3(n, base.polygon.plane, base.polygon.subset, vertices.points.data()) <= 0)
        return 0;
    const bool convex = base.polygon.type == DE_SUBPLANE_TRIANGLE || base.polygon.type == DE_SUBPLANE_CONVEX_POLYGON;
    const int type = build(n, vertices.points.data(), convex, info.handle);
    const bool published = publish(output, type) > 0;
    return published && std::ranges::find(base.definedTypes, type) != base.definedTypes.end() ? 1 : 0;
}

int cutByHalfSpace(const DEMathKernel& mk, sDEObject* output, sDEObject* source, const sMKPlane3* plane,
                   const sMKPoint3* side)
{
    DEPolynet3Info to{};
    DEPolynet3Info from{};
    if (!plane || !side || !infoOf(output, to) || !infoOf(source, from) || !isClosedConvex(from.type))
        return 0;
    if (mk.CopyNet3(from.handle, to.handle) < 0 || mk.IntersectNetWithHalfSpace3(to.handle, plane, side) < 0)
        return 0;
    publish(output, DE_POLYNET_CONVEX);
    return 1;
}

} // namespace g3::polynet
