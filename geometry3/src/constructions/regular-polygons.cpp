/*
 * Gives regular-polygon constructions one treatment of their symbol p/q: default, reading,
 * writing, publishing and naming. The functions find the symbol at the start of the relation's
 * rep, so a class using them must store it there. Text from a document passes through the kernel's
 * parser and then a bounds check before it replaces the stored symbol. A symbol given at creation
 * is copied as it is.
 */
#include "constructions/regular-polygons.h"

#include "de/de-streams.h"
#include "ids/ids.h"

#include <string>

namespace g3::construction {

namespace {

// The most vertices a document may ask for: more would only be a slow circle.
constexpr int maxVertices = 1000;

// The last test keeps q below half of p: 5/2 passes since 4 < 5, while 4/2 fails since 4 is not
// below 4. For p = 1000 the largest q is 499.
bool withinBounds(const MKRegularPolygonSymbol& s)
{
    return s.p >= 3 && s.p <= maxVertices && s.q >= 1 && 2 * s.q < s.p;
}

} // namespace

// The cast holds only for reps that are, or begin with, a symbol; the result is null when the
// relation has no rep for this class.
MKRegularPolygonSymbol* symbolOf(const Class& c, sDEObject* relation)
{
    return static_cast<MKRegularPolygonSymbol*>(DEGetRep(relation, c.id));
}

Step createSymbol(const Class& c, sDEObject* relation, void* data)
{
    MKRegularPolygonSymbol* rep = symbolOf(c, relation);
    if (CONSTRUCTION_FAILS(c, rep != nullptr, "rep != 0"))
        return kind::failed;
    *rep = data ? *static_cast<const MKRegularPolygonSymbol*>(data) : MKRegularPolygonSymbol{3, 1};
    return kind::toBase;
}

Step parseSymbol(const Class& c, sDEObject* relation, void* data)
{
    auto* element = static_cast<DEElement*>(data);
    if (CONSTRUCTION_FAILS(c, element != nullptr, "element != 0"))
        return kind::failed;
    if (element->id != id::symbol || !element->text)
        return kind::toBase;
    const DEMathKernel* mk = kernel(c);
    MKRegularPolygonSymbol* rep = symbolOf(c, relation);
    if (!mk || CONSTRUCTION_FAILS(c, rep != nullptr, "rep != 0"))
        return kind::failed;
    // Parsing into a local keeps the stored symbol intact when the text is unreadable or out of
    // bounds.
    MKRegularPolygonSymbol read{0, 0};
    const wchar_t* end = nullptr;
    if (mk->ParseRegularPolygonSymbol(&read, element->text, &end) < 0 || !withinBounds(read))
        return {0, false};
    *rep = read;
    return {1, false};
}

bool serializeSymbol(const Class& c, sDEObject* relation, void* data)
{
    auto* parent = static_cast<sDETreeRep*>(data);
    const DEMathKernel* mk = kernel(c);
    MKRegularPolygonSymbol* rep = symbolOf(c, relation);
    if (!mk || CONSTRUCTION_FAILS(c, parent != nullptr, "parent != 0") || CONSTRUCTION_FAILS(c, rep != nullptr, "rep != 0"))
        return false;
    std::wstring text;
    MKOutStreamToString toText(text);
    sMKOutStream stream = toText.stream();
    // The text is complete before a tree element is created, so a kernel failure leaves the parent
    // unchanged.
    if (mk->SerializeRegularPolygonSymbol(rep, &stream) < 0)
        return false;
    sDETreeRep* element = DECreateTreeRep(id::symbol, text.c_str());
    if (CONSTRUCTION_FAILS(c, element != nullptr, "ve != 0"))
        return false;
    DEInsertTreeRepChild(parent, element);
    return true;
}

void publish(sDEObject* output, int kind, const MKRegularPolygonSymbol& symbol)
{
    // The two null pointers stand where callers have nothing to send: the kernel has already
    // filled the output's own plane and subset.
    DESubplane3Info record{nullptr, nullptr, kind, 0, symbol};
    DEProcessMessage(output, id::set_subplane3_info, &record);
}

int outputNameOf(const MKRegularPolygonSymbol& symbol)
{
    // The symbol 5/2 gives the key "out_5/2_rgon3_string"; a q of 1 is written too, so a triangle
    // gives "out_3/1_rgon3_string".
    const std::wstring key = L"out_" + std::to_wstring(symbol.p) + L"/" + std::to_wstring(symbol.q) + L"_rgon3_string";
    return promptOf(key.c_str());
}

bool openPolygonStep(const Class& c, DEProcessConstructorInput* pci, const MKRegularPolygonSymbol* toolSymbol)
{
    if (CONSTRUCTION_FAILS(c, pci != nullptr, "pci != 0"))
        return false;
    // Cleared before the tool's symbol is tested, so a failed step leaves no prompt from an
    // earlier one.
    pci->prompt = 0;
    if (CONSTRUCTION_FAILS(c, toolSymbol != nullptr, "rep != 0"))
        return false;
    pci->prompt2 = outputNameOf(*toolSymbol);
    return true;
}

} // namespace g3::construction
