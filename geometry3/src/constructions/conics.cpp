/*
 * Gives cones and cylinders the base conic they stand on: it tells closed conics from open ones,
 * reads the base and its plane, and runs the messages of cylinders swept by such a base along
 * another object. productStep sorts the picks and makes the relation. Later sweptOperate fetches
 * the object swept along and calls the sweep of its SweptCylinder, which can build on productBase
 * to start the output's quadric record. The base is read back from element 0 of in_conic, so a
 * relation has to keep its conic there.
 */
#include "constructions/conics.h"

#include "constructions/spheres.h"

namespace g3::construction {

int affineType(const DEMathKernel& mk, const sMKConic3* conic)
{
    const int kind = mk.GetAffineKindOfConic3(conic);
    return kind == DE_CONIC_CIRCLE ? DE_CONIC_CIRCULAR : kind;
}

bool isClosedConicType(int type)
{
    // Both circle codes have to be listed: affineType turns a computed circle into
    // DE_CONIC_CIRCULAR, while the conic of a circle arc is stored as DE_CONIC_CIRCLE.
    return type == DE_CONIC_CIRCULAR || type == DE_CONIC_ELLIPSE || type == DE_CONIC_CIRCLE;
}

int streamBaseConic(const Class& c, sDEObject* relation, void* data)
{
    auto* os = static_cast<sDEObjectStream*>(data);
    if (CONSTRUCTION_FAILS(c, os != nullptr, "os != 0"))
        return -1;
    sDEObject* conic = input(relation, id::in_conic, 0, id::conic3);
    if (!conic)
        return -1;
    handTo(os, conic);
    // Only a negative answer is passed on. A positive one becomes 0, so callers see one success
    // value whatever the conic replied.
    const int onIt = DEProcessMessage(conic, de::id::stream_incident_objects, os);
    return onIt < 0 ? onIt : 0;
}

int baseConicRoots(sDEObject* relation, void* data)
{
    sDEObject* conic = input(relation, id::in_conic, 0, id::conic3);
    if (!conic)
        return -1;
    sDEObject* made = DEGetControllingRelation(conic);
    return made ? DEProcessMessage(made, de::id::get_translation_roots, data) : 0;
}

std::optional<DEConic3Info> closedBaseConic(sDEObject* conic)
{
    DEConic3Info info{};
    if (!conic || !readConic(conic, info) || !isClosedConicType(info.type))
        return std::nullopt;
    return info;
}

std::optional<DEConic3Info> productBase(const DEMathKernel& mk, sDEObject* relation, sDEObject* out,
                                        DEQuadric3Info& info)
{
    sDEObject* conic = input(relation, id::in_conic, 0, id::conic3);
    if (!conic || !readQuadric(out, 0, info))
        return std::nullopt;
    // info is already filled from the output at this point, so it may hold data even when nullopt
    // is returned. Use it only together with a base.
    std::optional<DEConic3Info> base = closedBaseConic(conic);
    if (!base || mk.CopyPlane3(base->plane, info.plane) < 0)
        return std::nullopt;
    return base;
}

int productStep(const Class& c, DEProcessConstructorInput* pci, int otherKind, int otherAttribute, const wchar_t* first,
                const wchar_t* second)
{
    if (std::optional<int> early = opening(c, pci, 2))
        return *early;
    int conic = -1;
    int other = -1;
    for (int i = 0; i < pci->nInput; ++i) {
        sDEObject* pick = pickAt(pci, i);
        DEConic3Info info{};
        // Each slot is filled once. With the picks {other, conic}, other becomes 0 and conic
        // becomes 1; a second conic skips this branch and is refused unless it also passes as
        // otherKind.
        if (conic < 0 && DEIsA(pick, id::conic3) > 0) {
            if (DEProcessMessage(pick, id::get_conic3_info, &info) != 1 || !isClosedConicType(info.type))
                return 0;
            conic = i;
        } else if (other < 0 && DEIsA(pick, otherKind) > 0) {
            other = i;
        } else {
            return 0;
        }
    }
    pci->prompt = promptOf(pci->nInput == 1 ? first : second);
    if (pci->nInput == 1)
        return 1;
    // Both indices are set here, because two picks were accepted and each filled a different slot.
    return complete(c, pci, {{otherAttribute, {pci->input[other]}}, {id::in_conic, {pci->input[conic]}}});
}

int sweptOperate(const Class& c, const SweptCylinder& s, DEMessageProc baseProc, sDEObject* relation, void* data)
{
    return operate(c, relation, data, baseProc, [&](const DEMathKernel& mk, sDEObject* out) {
        // A missing object answers 0 and the sweep is not called, so a sweep can count on along
        // being non-null.
        sDEObject* along = input(relation, s.along.attribute, 0, s.along.classId);
        return along ? s.sweep(mk, relation, out, along) : 0;
    });
}

int sweptIsIncidentTo(const Class& c, const SweptCylinder& s, sDEObject* relation, void* data)
{
    const Element same[] = {{id::in_conic, 0, id::conic3}, s.along};
    return sameConstruction(c, same, relation, data);
}

int sweptStep(const Class& c, const SweptCylinder& s, sDEObject*, void* data)
{
    return productStep(c, static_cast<DEProcessConstructorInput*>(data), s.along.classId, s.along.attribute,
                       s.firstPrompt, s.secondPrompt);
}

int sweptTextField(const Class& c, const SweptCylinder& s, DEMessageProc baseProc, sDEObject* relation, void* data)
{
    return kind::answer(describe(c, relation, data, c.descriptionKey, {{id::in_conic, 0, 0}, {s.along.attribute, 0, 0}}),
                        baseProc, relation, de::id::get_text_field, data);
}

Answer baseConicRootsOnly(sDEObject* relation, int messageId, void* data)
{
    if (messageId != de::id::get_translation_roots)
        return {false, 0};
    return {true, baseConicRoots(relation, data)};
}

} // namespace g3::construction
