// What the conic constructions and the surfaces built on a conic share: the output's conic
// record and the type it is stored with, the constructions of five coplanar lines or points that
// use a plane already holding them, and the base conic a cone or a cylinder takes, which must be
// closed (a circular conic, an ellipse or a circle).
#ifndef KX3DE_GEOMETRY3_CONICS_H
#define KX3DE_GEOMETRY3_CONICS_H

#include "constructions/circles.h"
#include "constructions/construction.h"
#include "helpers/geometry3-utils.h"
#include "ids/ids.h"

#include <algorithm>
#include <optional>

namespace g3::construction {

// The kernel's affine kind of the conic, a circle found that way stored as a circular conic so
// that the circle code keeps meaning a conic built as a circle; a negative kind as it came.
int affineType(const DEMathKernel& mk, const sMKConic3* conic);
bool isClosedConicType(int type);

template <class Handle>
using FiveConic = int (*)(const Handle*, const Handle*, const Handle*, const Handle*, const Handle*, sMKConic3*);
template <class Handle>
using FiveConicOnPlane = int (*)(const Handle*, const Handle*, const Handle*, const Handle*, const Handle*,
                                 const sMKPlane3*, sMKConic3*);

// The conic of five inputs (attribute elements 0 to 4, dereferenced, of kind inputKind): built on
// the first plane of the output's owner that holds the output when there is one, else by free and
// then given its own plane. The output's record
// takes the affine type, no kind stored as 0. 1 defined, 0 undefined.
template <class Handle>
int conicOfFive(const DEMathKernel& mk, sDEObject* relation, sDEObject* out, int attribute, int inputKind,
                FiveConic<Handle> free, FiveConicOnPlane<Handle> onPlane)
{
    const Handle* h[5] = {};
    for (int i = 0; i < 5; ++i) {
        sDEObject* in = input(relation, attribute, i, inputKind);
        if (!in || DEProcessMessage(in, de::id::get_kernel_handle, &h[i]) < 0 || !h[i])
            return 0;
    }
    DEConic3Info info{};
    if (!readConic(out, info))
        return 0;
    sMKPlane3* support = nullptr;
    bool onSupport = false;
    if (sDEObject* plane = de::getSupportPlane(out))
        onSupport = DEProcessMessage(plane, de::id::get_kernel_handle, &support) > 0
            && mk.CopyPlane3(support, info.plane) == 0;
    if (onSupport) {
        if (onPlane(h[0], h[1], h[2], h[3], h[4], info.plane, info.conic) <= 0)
            return 0;
    } else if (free(h[0], h[1], h[2], h[3], h[4], info.conic) <= 0 || mk.GetPlaneOfConic3(info.conic, info.plane) <= 0) {
        return 0;
    }
    info.type = std::max(affineType(mk, info.conic), 0);
    DEProcessMessage(out, id::set_conic3_info, &info);
    return 1;
}

// Cones and cylinders on a base conic.
// Hands the base conic (in_conic) and then what lies on it; 0, the conic's negative answer, or
// -1 without a conic.
int streamBaseConic(const Class& c, sDEObject* relation, void* data);
// The translation roots of the base conic's controlling relation: its answer, 0 when the conic
// has none, -1 without a conic.
int baseConicRoots(sDEObject* relation, void* data);
// A base conic's record, when it is closed; nullopt otherwise.
std::optional<DEConic3Info> closedBaseConic(sDEObject* conic);
// The start of a cylinder swept by the base conic: the output's quadric record, which takes the
// base plane, and the closed base conic; nullopt when either is missing or refused.
std::optional<DEConic3Info> productBase(const DEMathKernel& mk, sDEObject* relation, sDEObject* out,
                                        DEQuadric3Info& info);
// The cylinder of the base conic along axis, bounded by subset (the whole line when null): the
// quadric product(conic, quadric) makes, written to the output. 1, or 0 when a step fails.
template <class Product>
int sweepAlong(const DEMathKernel& mk, sDEObject* relation, sDEObject* out, const sMKLine3* axis,
               const sMKLineSubset3* subset, Product&& product)
{
    DEQuadric3Info info{};
    std::optional<DEConic3Info> base = productBase(mk, relation, out, info);
    if (!base || mk.CopyLine3(axis, info.axis) != 0)
        return 0;
    info.type = subset ? DE_QUADRIC_BOUNDED_CYLINDER : DE_QUADRIC_CYLINDER;
    if ((subset ? mk.CopyLineSubset3(subset, info.subset) : mk.SetToFullLineSubset3(info.subset)) != 0
        || product(base->conic, info.quadric) <= 0)
        return 0;
    return DEProcessMessage(out, id::set_quadric3_info, &info) > 0 ? 1 : 0;
}
// The pick step of such a cylinder: a closed conic (answering get_conic3_info with 1) and one
// object of the other kind, in either order; prompts after the first and the second pick.
int productStep(const Class& c, DEProcessConstructorInput* pci, int otherKind, int otherAttribute, const wchar_t* first,
                const wchar_t* second);

// A cylinder swept by a closed base conic (in_conic) along another object: what it is swept
// along, the prompts of its pick step and the sweep, which writes the output's quadric from that
// object (answering 1, or 0 when refused).
struct SweptCylinder {
    Element along;
    const wchar_t* firstPrompt;
    const wchar_t* secondPrompt;
    int (*sweep)(const DEMathKernel& mk, sDEObject* relation, sDEObject* out, sDEObject* along);
};
int sweptOperate(const Class& c, const SweptCylinder& s, DEMessageProc baseProc, sDEObject* relation, void* data);
// Only the cylinder of the same conic and the same object is known to hold this one.
int sweptIsIncidentTo(const Class& c, const SweptCylinder& s, sDEObject* relation, void* data);
int sweptStep(const Class& c, const SweptCylinder& s, sDEObject* prototype, void* data);
// The description names the conic, then the object.
int sweptTextField(const Class& c, const SweptCylinder& s, DEMessageProc baseProc, sDEObject* relation, void* data);
// Only what moves the base conic moves the cylinder.
Answer baseConicRootsOnly(sDEObject* relation, int messageId, void* data);

template <const Class& C, const SweptCylinder& S>
constexpr Behaviour sweptCylinder()
{
    return {.operate = bound<sweptOperate, C, S, objectProc>,
            .isIncidentTo = bound<sweptIsIncidentTo, C, S>,
            .streamIncidentObjects = bound<streamBaseConic, C>,
            .processConstructorInput = bound<sweptStep, C, S>,
            .textField = bound<sweptTextField, C, S, objectProc>,
            .own = baseConicRootsOnly};
}

} // namespace g3::construction

#endif
