/*
 * Carries out the steps shared by the polar constructions, each described by a Polar record of
 * attributes, kinds, prompts and a kernel call. Picks are sorted by kind in polarStep, and
 * polarOperate later fetches the kernel values through polarInputs and has the record's call fill
 * the output.
 */
#include "constructions/polars.h"

#include "ids/ids.h"

namespace g3::construction {

// Both pointers must be null on entry, because the closing test relies on that to notice a value
// that was never set.
bool polarInputs(sDEObject* relation, const Polar& p, void** flat, void** curved)
{
    sDEObject* f = input(relation, p.flatAttribute, 0, p.flatKind);
    sDEObject* c = input(relation, p.curvedAttribute, 0, p.curvedKind);
    if (!f || !c || DEProcessMessage(f, de::id::get_kernel_handle, flat) < 0)
        return false;
    if (p.curvedKind == id::conic3) {
        DEConic3Info info{};
        if (DEProcessMessage(c, id::get_conic3_info, &info) < 0)
            return false;
        *curved = info.conic;
    } else {
        DEQuadric3Info info{};
        if (DEProcessMessage(c, id::get_quadric3_info, &info) < 0)
            return false;
        *curved = info.quadric;
    }
    return *flat && *curved;
}

int polarStep(const Class& c, const Polar& p, sDEObject*, void* data)
{
    auto* pci = static_cast<DEProcessConstructorInput*>(data);
    if (std::optional<int> early = opening(c, pci, 2))
        return *early;
    int flat = -1, curved = -1;
    for (int i = 0; i < pci->nInput; ++i) {
        sDEObject* pick = pickAt(pci, i);
        // Each role is filled once, so a second pick of a kind already taken is refused unless it
        // fits the other role.
        if (flat < 0 && DEIsA(pick, p.flatKind) > 0)
            flat = i;
        else if (curved < 0 && DEIsA(pick, p.curvedKind) > 0)
            curved = i;
        else
            return 0;
    }
    // Picks may come in either order. For a conic and then a point, flat is 1 and curved is 0, so
    // the last pick is the flat one and prompt 2 is shown.
    const bool lastFlat = flat == pci->nInput - 1;
    if (pci->nInput == 1) {
        pci->prompt = promptOf(p.prompts[lastFlat ? 0 : 1]);
        return 1;
    }
    pci->prompt = promptOf(p.prompts[lastFlat ? 2 : 3]);
    return complete(c, pci, {{p.flatAttribute, {pickAt(pci, flat)}}, {p.curvedAttribute, {pickAt(pci, curved)}}});
}

int streamPointOnCurve(const Class& c, const Polar& p, sDEObject* relation, void* data)
{
    auto* os = static_cast<sDEObjectStream*>(data);
    if (CONSTRUCTION_FAILS(c, os != nullptr, "os != 0"))
        return -1;
    sDEObject* point = input(relation, p.flatAttribute, 0, p.flatKind);
    sDEObject* curve = input(relation, p.curvedAttribute, 0, p.curvedKind);
    if (!point || !curve)
        return -1;
    int on = DEProcessMessage(point, de::id::is_incident_to, curve);
    if (on < 0)
        return -1;
    if (on > 0)
        handTo(os, point);
    return 0;
}

int polarOperate(const Class& c, const Polar& p, DEMessageProc baseProc, sDEObject* relation, void* data)
{
    return operate(c, relation, data, baseProc, [&](const DEMathKernel& mk, sDEObject* out) {
        void* flat = nullptr;
        void* curved = nullptr;
        void* made = nullptr;
        // The output's own handle is where the result is written, so it must exist before the
        // kernel call.
        if (DEProcessMessage(out, de::id::get_kernel_handle, &made) < 0 || !made || !polarInputs(relation, p, &flat, &curved))
            return 0;
        return p.place(mk, flat, curved, made) > 0 ? 1 : 0;
    });
}

Answer textFieldsOfBase(sDEObject* relation, int messageId, void* data)
{
    if (messageId != de::id::get_text_field)
        return {false, 0};
    // The base procedure is called directly, bypassing the description this code would otherwise
    // give.
    return {true, objectProc(relation, messageId, data)};
}

} // namespace g3::construction
