// What the reference solids share: their symbol (one of the kernel's named solids, 1 to 24) and
// side in the rep, read and written as the elements `symbol` and `invert`, named in the kind of the
// tool's output, and the placement of the solid's face on three vertices of a support.
#ifndef KX3DE_GEOMETRY3_REFERENCE_SOLIDS_H
#define KX3DE_GEOMETRY3_REFERENCE_SOLIDS_H

#include "constructions/construction.h"
#include "de/de-kernel-temporaries.h"

namespace g3::construction {

using TemporaryNet3 = de::Temporary<sMKNet3, &DEMathKernel::CreateNet3, &DEMathKernel::DestroyNet3>;
using TemporaryTransfo3 = de::Temporary<sMKTransfo3, &DEMathKernel::CreateTransfo3, &DEMathKernel::DestroyTransfo3>;

// parse_element of `symbol` into the symbol and of `invert` into the side: 1 read, 0 unreadable;
// any other element to the base.
Step parseSolidElement(const Class& c, int& symbol, bool& invert, void* data);
// Append the element `symbol` and `invert` to the tree of serialize_elements; false after a failure.
bool appendSymbol(const Class& c, int symbol, void* data);
bool appendSide(const Class& c, bool invert, void* data);
// The prompt word naming the output of a tool member's solid, "out_<name>_rnet3_string".
int solidOutputNameOf(int symbol);
// The opening of a solid's pick step, before its picks are read: the record and the tool's
// symbol asserted, the prompt cleared and prompt2 naming the tool's solid. The kernel, or null
// after a report.
const DEMathKernel* openSolidStep(const Class& c, DEProcessConstructorInput* pci, const int* toolSymbol);
// The same for the pick step of a class whose rep holds the symbol as `symbol`: the record, the
// tool member's rep (null when it has none, which the opening reports) and the kernel or null.
template <class Rep>
struct SolidStep {
    DEProcessConstructorInput* pci;
    Rep* tool;
    const DEMathKernel* mk;
};
template <const Class& C, class Rep>
SolidStep<Rep> openSolidStepOf(sDEObject* member, void* data)
{
    auto* pci = static_cast<DEProcessConstructorInput*>(data);
    auto* tool = static_cast<Rep*>(DEGetRep(member, C.id));
    return {pci, tool, openSolidStep(C, pci, tool ? &tool->symbol : nullptr)};
}
// The side a new solid takes: Alt at the pick puts it on the other side of the one the view gives.
bool sideOf(const DEProcessConstructorInput* pci, bool viewSide);

// The solid of the symbol built into the net: its kernel type (1 or more), or 0 when it has none.
int buildSolid(const DEMathKernel& mk, int symbol, sMKNet3* net);
// The first face of the solid with the regular-polygon symbol, or -1.
int faceWithSymbol(const DEMathKernel& mk, const sMKNet3* solid, const MKRegularPolygonSymbol& symbol);
// Puts the face of the solid on the three support points (on the other side unless invert) and
// publishes the image as the output polynet's net, with the type and the symbol. 1 defined, 0 not.
int placeSolid(const DEMathKernel& mk, const sMKNet3* solid, int type, int symbol, int face, bool invert,
               sMKPoint3* const support[3], sDEObject* output);

} // namespace g3::construction

#endif
