/*
 * Answers messages for polyhedron classes and does the work they share: reading and publishing net
 * types, building solids over polygons, cutting convex nets and handling picks. dispatch tries a
 * class's own handlers first and hands the rest to construction::dispatch. The builders read
 * polygon or source data, let the kernel fill the output's own net, then publish its type to the
 * output object. They answer 1 for a defined solid and 0 for an undefined one, whereas the
 * streaming helpers use -1 for failure.
 */
#include "polynets/polynets.h"

#include "helpers/intersection-utils.h"
#include "ids/ids.h"
#include "kinds/temporary-points.h"

#include <algorithm>

namespace g3::polynet {

int dispatch(const construction::Class& c, const Behaviour& b, DEMessageProc baseProc, sDEObject* relation,
             int messageId, void* data)
{
    const bool number = b.number.read != nullptr;
    // A null handler means the class adds nothing for that message, so the general construction
    // dispatch answers it.
    auto answer = [&](int (*own)(sDEObject*, void*)) {
        return own ? own(relation, data) : construction::dispatch(c, b.construction, baseProc, relation, messageId, data);
    };
    switch (messageId) {
    case de::id::get_translation_roots:
        return answer(b.translationRoots);
    case de::id::create_rep:
        // A number rep takes precedence over createRep, and likewise over the parse and serialize
        // handlers below. Destroying and copying have no such branch.
        if (number)
            return construction::createNumber(c, baseProc, relation, data);
        return answer(b.createRep);
    case de::id::destroy_rep:
        return answer(b.destroyRep);
    case de::id::copy_from:
        return answer(b.copyFrom);
    case de::id::parse_element:
        if (number)
            return construction::parseNumber(c, b.number, baseProc, relation, data);
        if (b.parseElement) {
            auto* element = static_cast<DEElement*>(data);
            if (CONSTRUCTION_FAILS(c, element != nullptr, "element != 0"))
                return -1;
            // An element with another id goes straight to the base proc and does not pass through
            // construction::dispatch.
            return element->id == b.element ? b.parseElement(relation, *element) : baseProc(relation, messageId, data);
        }
        break;
    case de::id::serialize_elements:
        if (number)
            return construction::serializeNumber(c, b.number, baseProc, relation, data);
        if (b.serializeElements) {
            auto* parent = static_cast<sDETreeRep*>(data);
            if (CONSTRUCTION_FAILS(c, parent != nullptr, "value != 0"))
                return -1;
            return b.serializeElements(relation, *parent);
        }
        break;
    default:
        break;
    }
    return construction::dispatch(c, b.construction, baseProc, relation, messageId, data);
}

bool infoOf(sDEObject* polynet, DEPolynet3Info& info)
{
    // Clearing first keeps old values from surviving a failed query. The answer must be above 0,
    // so 0 counts as failure as well.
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

bool isPolygonKind(int type)
{
    // The range test depends on the polygon kinds having consecutive values, from triangle to
    // general polygon.
    return type >= DE_SUBPLANE_TRIANGLE && type <= DE_SUBPLANE_POLYGON;
}

int polygonVertexCount(const DEMathKernel& mk, const DESubplane3Info& info)
{
    int n = 0;
    // The kind is tested before the kernel is asked, and n is looked at only after the kernel
    // answered 1.
    if (!isPolygonKind(info.type) || mk.GetNumberOfSubplaneVertices3(info.plane, info.subset, &n) != 1 || n < 3)
        return -1;
    return n;
}

int solidOverPolygon(const DEMathKernel& mk, sDEObject* output, const Base& base,
                     const std::function<int(int n, const sMKPoint3* const* vertices, bool convex, sMKNet3* net)>& build)
{
    DEPolynet3Info info{};
    const int n = polygonVertexCount(mk, base.polygon);
    // A base that is no polygon arrives here as n = -1 and stops before the output is asked for
    // its net.
    if (n < 3 || DEProcessMessage(output, id::get_polynet3_info, &info) < 0 || !info.handle)
        return 0;
    kind::TemporaryPoints vertices(mk, n);
    if (!vertices.made()
        || mk.GetCoordinatesOfSubplaneVertices3(n, base.polygon.plane, base.polygon.subset, vertices.points.data()) <= 0)
        return 0;
    // The remaining polygon kind is passed as not convex, leaving build to choose its treatment.
    const bool convex = base.polygon.type == DE_SUBPLANE_TRIANGLE || base.polygon.type == DE_SUBPLANE_CONVEX_POLYGON;
    const int type = build(n, vertices.points.data(), convex, info.handle);
    // Publishing comes before the test against definedTypes, so the output learns the type even
    // when it makes the solid undefined. With flat and convex listed, for example, any third type
    // is published and then answered with 0.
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
    // The cut works in place on the net it is given, so the source is copied first and only the
    // copy is cut. Passing from.handle instead would change the source polynet.
    if (mk.CopyNet3(from.handle, to.handle) < 0 || mk.IntersectNetWithHalfSpace3(to.handle, plane, side) < 0)
        return 0;
    // A cut tetrahedron or box need not keep its shape, so the result is published as the general
    // convex type whatever the source's type was.
    publish(output, DE_POLYNET_CONVEX);
    return 1;
}

int streamCutIncidentObjects(const construction::Class& c, sDEObject* relation, void* data)
{
    auto* stream = static_cast<sDEObjectStream*>(data);
    if (CONSTRUCTION_FAILS(c, stream != nullptr, "os != 0"))
        return -1;
    sDEObject* source = construction::input(relation, id::in_polynet, 0, id::polynet3);
    sDEObject* plane = construction::input(relation, id::in_plane);
    std::vector<sDEObject*> common;
    if (!source || !plane || de::getCommonObjects(source, plane, common) < 0)
        return -1;
    for (sDEObject* object : common)
        construction::handTo(stream, object);
    return 0;
}

int rootsOfBase(sDEObject* base, void* data)
{
    if (!base)
        return -1;
    sDEObject* r = DEGetControllingRelation(base);
    // A base without a controlling relation is free and adds no roots, which is no failure.
    return r ? DEProcessMessage(r, de::id::get_translation_roots, data) : 0;
}

int streamBaseAndItsObjects(const construction::Class& c, sDEObject* relation, void* data, bool baseFirst)
{
    auto* stream = static_cast<sDEObjectStream*>(data);
    if (CONSTRUCTION_FAILS(c, stream != nullptr, "os != 0"))
        return -1;
    sDEObject* polygon = construction::input(relation, id::in_subplane, 0, id::subplane3);
    if (!polygon)
        return -1;
    if (baseFirst)
        construction::handTo(stream, polygon);
    // If the polygon fails to stream its objects the whole answer is -1, although with baseFirst
    // the polygon has already been handed over.
    if (DEProcessMessage(polygon, de::id::stream_incident_objects, stream) < 0)
        return -1;
    if (!baseFirst)
        construction::handTo(stream, polygon);
    return 0;
}

int holdsPolynets(sDEObject* x)
{
    return DEIsA(x, id::polynet3) > 0 ? 1 : 0;
}

int baseAndOtherStep(const construction::Class& c, const BaseAndOther& b, sDEObject*, void* data)
{
    auto* pci = static_cast<DEProcessConstructorInput*>(data);
    if (std::optional<int> early = construction::opening(c, pci))
        return *early;
    if (pci->nInput == 1) {
        sDEObject* pick = construction::pickAt(pci, 0);
        // isOther is asked first and also selects the prompt: 0 after the other object, 1 after a
        // polygon.
        const bool other = b.isOther(pick);
        if (!other && !b.isPolygon(pick))
            return 0;
        pci->prompt = construction::promptOf(b.prompts[other ? 0 : 1]);
        return 1;
    }
    int base = -1;
    int other = -1;
    // oneOfEach sets base and other to the pick indices, so the calls below do not depend on the
    // order of picking.
    if (pci->nInput != 2 || !construction::oneOfEach(pci, b.isBase, b.isOther, base, other))
        return 0;
    // Picking a vector and then a polygon gives other = 0 and base = 1, so prompt 3 is shown and
    // input[1] goes to in_subplane.
    pci->prompt = construction::promptOf(b.prompts[base == 0 ? 2 : 3]);
    return construction::complete(c, pci, {{id::in_subplane, {pci->input[base]}}, {b.otherAttribute, {pci->input[other]}}});
}

} // namespace g3::polynet
