/*
 * Holds the shared work of constructions that stand a named solid on a support. The symbol is an
 * integer checked by isSolid before it reaches the kernel, and the kernel alone translates between
 * it and its text. To place a solid, a caller fills a net with buildSolid, may look up a face with
 * faceWithSymbol, and passes both with the returned type to placeSolid. The pick-step helpers
 * write only the prompts and the side, and nothing here keeps state between calls.
 */
#include "constructions/reference-solids.h"

#include "de/de-streams.h"
#include "helpers/kernel-temporaries.h"
#include "ids/ids.h"

#include <string>

namespace g3::construction {

namespace {

constexpr int lastSolid = 24;
constexpr int altModifier = 8;

bool isSolid(int symbol)
{
    return symbol >= 1 && symbol <= lastSolid;
}

// The kernel's name of the solid, empty when it has none.
std::wstring nameOf(const DEMathKernel& mk, int symbol)
{
    std::wstring text;
    if (!isSolid(symbol))
        return text;
    MKOutStreamToString toText(text);
    sMKOutStream stream = toText.stream();
    const MKReferencePolyhedronSymbol s{symbol};
    if (mk.SerializeReferencePolyhedronSymbol(&s, &stream) < 0)
        text.clear();
    return text;
}

} // namespace

// Both outputs change only after their text has been read and accepted, so an unreadable element
// leaves the caller's earlier symbol or side in place.
Step parseSolidElement(const Class& c, int& symbol, bool& invert, void* data)
{
    auto* element = static_cast<DEElement*>(data);
    if (CONSTRUCTION_FAILS(c, element != nullptr, "element != 0"))
        return kind::failed;
    if (element->id == id::invert) {
        int value = 0;
        if (!element->text || DEParseBool(element->text, nullptr, &value) < 0)
            return {0, false};
        invert = value != 0;
        return {1, false};
    }
    if (element->id != id::symbol || !element->text)
        return kind::toBase;
    const DEMathKernel* mk = kernel(c);
    if (!mk)
        return kind::failed;
    MKReferencePolyhedronSymbol read{0};
    const wchar_t* end = nullptr;
    // Readable text is not enough: the id must also lie in 1 to 24, so a parsed 25 is answered as
    // unreadable.
    if (mk->ParseReferencePolyhedronSymbol(&read, element->text, &end) < 0 || !isSolid(read.id))
        return {0, false};
    symbol = read.id;
    return {1, false};
}

bool appendSymbol(const Class& c, int symbol, void* data)
{
    auto* parent = static_cast<sDETreeRep*>(data);
    const DEMathKernel* mk = kernel(c);
    if (!mk || CONSTRUCTION_FAILS(c, parent != nullptr, "parent != 0"))
        return false;
    const std::wstring name = nameOf(*mk, symbol);
    // An empty name means an out-of-range symbol or a failed kernel call; the test keeps an empty
    // symbol element out of the tree.
    return !name.empty() && kind::isWritten(kind::appendTextElement(parent, id::symbol, name));
}

bool appendSide(const Class& c, bool invert, void* data)
{
    auto* parent = static_cast<sDETreeRep*>(data);
    if (CONSTRUCTION_FAILS(c, parent != nullptr, "parent != 0"))
        return false;
    return kind::isWritten(kind::appendTextElement(parent, id::invert, invert ? L"true" : L"false"));
}

int solidOutputNameOf(int symbol)
{
    const DEMathKernel* mk = DEGetMathKernelInstance();
    const std::wstring name = mk ? nameOf(*mk, symbol) : std::wstring();
    // Without a kernel or a name the key is still looked up, as "out__rnet3_string"; this function
    // reports no failure.
    return promptOf((L"out_" + name + L"_rnet3_string").c_str());
}

const DEMathKernel* openSolidStep(const Class& c, DEProcessConstructorInput* pci, const int* toolSymbol)
{
    if (CONSTRUCTION_FAILS(c, pci != nullptr, "pci != 0"))
        return nullptr;
    pci->prompt = 0;
    const DEMathKernel* mk = kernel(c);
    if (!mk || CONSTRUCTION_FAILS(c, toolSymbol != nullptr, "rep != 0"))
        return nullptr;
    pci->prompt2 = solidOutputNameOf(*toolSymbol);
    return mk;
}

bool sideOf(const DEProcessConstructorInput* pci, bool viewSide)
{
    const bool alt = pci->event && (pci->event->modifiers & altModifier) != 0;
    // The inequality works as an exclusive or: viewSide true gives true without Alt and false with
    // it, and viewSide false gives the reverse. A missing event counts as Alt not held.
    return alt != viewSide;
}

int buildSolid(const DEMathKernel& mk, int symbol, sMKNet3* net)
{
    const MKReferencePolyhedronSymbol s{symbol};
    if (!isSolid(symbol) || !net)
        return 0;
    int type = mk.GetReferencePolyhedron3(&s, net);
    // A positive type with an empty net also becomes 0, so a non-zero result promises at least one
    // face.
    return type >= 1 && mk.GetNetNFaces(net) > 0 ? type : 0;
}

int faceWithSymbol(const DEMathKernel& mk, const sMKNet3* solid, const MKRegularPolygonSymbol& symbol)
{
    const int n = mk.GetNetNFaces(solid);
    for (int i = 0; i < n; ++i) {
        MKRegularPolygonSymbol s{0, 0};
        // Both p and q must agree, so a 5/2 face does not match a request for 5/1.
        if (mk.GetNetFaceSymbol(solid, i, &s) >= 1 && s.p == symbol.p && s.q == symbol.q)
            return i;
    }
    return -1;
}

int placeSolid(const DEMathKernel& mk, const sMKNet3* solid, int type, int symbol, int face, bool invert,
               sMKPoint3* const support[3], sDEObject* output)
{
    TemporaryPoint3 a(&mk);
    TemporaryPoint3 b(&mk);
    TemporaryPoint3 c(&mk);
    TemporaryTransfo3 similitude(&mk);
    // The negative-face test lets a caller pass on the -1 of faceWithSymbol unchecked.
    if (!a || !b || !c || !similitude || face < 0)
        return 0;
    sMKPoint3* from[3] = {a.get(), b.get(), c.get()};
    // The first three vertices fix the face's place, size and turn; from[k] is the point that will
    // land on support[k].
    for (int k = 0; k < 3; ++k)
        if (mk.GetNetVertex3(solid, face, k, from[k]) != 1)
            return 0;
    // The face's own turn puts the solid on the side the support's normal points to; exchanging
    // two of its vertices turns it over.
    if (!invert)
        std::swap(from[0], from[2]);
    // This fetches the output's own net, so the image below is written straight into it and needs
    // no later copy.
    DEPolynet3Info info{};
    if (DEProcessMessage(output, id::get_polynet3_info, &info) < 0 || !info.handle)
        return 0;
    if (mk.GetSimilitudeByTwoTriangles3(from, support, similitude.get()) <= 0
        || mk.GetNetImage3(similitude.get(), solid, info.handle) <= 0)
        return 0;
    // The net is already filled by now, so this record carries a null pointer with the type and
    // symbol.
    DEPolynet3Info published{type, nullptr, symbol};
    return DEProcessMessage(output, id::set_polynet3_info, &published) > 0 ? 1 : 0;
}

} // namespace g3::construction
