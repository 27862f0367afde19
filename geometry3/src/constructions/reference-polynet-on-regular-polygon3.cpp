// reference_polynet_on_regular_polygon3: one of the kernel's reference solids put with a face of
// the support's symbol on a regular polygon, or on a face of another polynet, on the side the view
// and Alt chose at the pick.
#include "constructions/construction.h"
#include "constructions/reference-solids.h"
#include "helpers/geometry3-utils.h"
#include "helpers/kernel-temporaries.h"
#include "helpers/zero.h"
#include "ids/ids.h"
#include "kinds/kinds.h"

#include <string>

namespace g3 {

namespace {

using namespace construction;

// Places a reference solid on a regular polygon or on one face of another polynet. The tool step
// turns a single pick into a relation and stores the solid's symbol, the side and the picked face
// in its Rep; parsing and serializing carry the same three values through a document. Each time
// the relation is operated, operate reads the support's symbol and first three vertices anew,
// builds the solid in temporaries and has placeSolid put it into the output. The solid thus
// follows its support, while side, face and symbol stay as stored.
constexpr Class kClass = classRecord(id::reference_polynet_on_regular_polygon3, G3_SOURCE,
                                     {id::out_polynet, id::polynet3}, {{id::in_support, 1, 0}},
                                     L"rporp_description_string");

// The choices that cannot be recovered from the input. face is an index into the support polynet
// and stays -1 for a polygon support; symbol selects the solid that buildSolid makes; invert is
// the side handed to placeSolid.
struct Rep {
    bool invert;
    int face;
    int symbol;
};

Rep* repOf(sDEObject* relation)
{
    return static_cast<Rep*>(DEGetRep(relation, kClass.id));
}

// Gives each field a usable value before parsing or the tool step sets it. The face of -1 also
// matters for reading, since serializeElements writes no face for a polygon support.
Step createRep(sDEObject* relation)
{
    Rep* rep = repOf(relation);
    if (CONSTRUCTION_FAILS(kClass, rep != nullptr, "rep != 0"))
        return kind::failed;
    *rep = Rep{false, -1, 1};
    return kind::toBase;
}

// The symbol of the support and its first three vertices; false when it has none.
bool readSupport(const DEMathKernel& mk, sDEObject* support, int face, MKRegularPolygonSymbol& symbol,
                 sMKPoint3* const vertices[3])
{
    // A polynet support is read through the stored face: its symbol and its vertices 0, 1 and 2.
    // Any failure gives false, though symbol or some vertices may already have been written, so
    // callers must not use them then.
    if (DEIsA(support, id::polynet3) > 0) {
        DEPolynet3Info info{};
        if (DEProcessMessage(support, id::get_polynet3_info, &info) < 1 || !info.handle
            || mk.GetNetFaceSymbol(info.handle, face, &symbol) < 1)
            return false;
        for (int k = 0; k < 3; ++k)
            if (mk.GetNetVertex3(info.handle, face, k, vertices[k]) != 1)
                return false;
        return true;
    }
    DESubplane3Info info{};
    if (DEIsA(support, id::subplane3) <= 0 || DEProcessMessage(support, id::get_subplane3_info, &info) < 1)
        return false;
    symbol = info.symbol;
    // The copy only drops the const of the handle array. Both arrays hold the same kernel points,
    // so the coordinates still land in the caller's vertices.
    sMKPoint3* three[3] = {vertices[0], vertices[1], vertices[2]};
    return mk.GetCoordinatesOfSubplaneVertices3(3, info.plane, info.subset, three) >= 1;
}

// A missing rep is an error (-1); a support that cannot be read, or a solid that cannot be built,
// gives 0 and leaves the output undefined.
int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, objectProc, [&](const DEMathKernel& mk, sDEObject* out) {
        Rep* rep = repOf(relation);
        if (CONSTRUCTION_FAILS(kClass, rep != nullptr, "rep != 0"))
            return -1;
        TemporaryPoint3 a(&mk);
        TemporaryPoint3 b(&mk);
        TemporaryPoint3 c(&mk);
        // These handles are borrowed from a, b and c, which must stay alive until placeSolid has
        // returned.
        sMKPoint3* const support[3] = {a.get(), b.get(), c.get()};
        MKRegularPolygonSymbol symbol{0, 0};
        // The info itself is not used; the request only checks that the output answers before a
        // solid is built. A symbol with p below 1 describes no regular polygon, so no face could
        // match it.
        DEPolynet3Info info{};
        if (!a || !b || !c || !readSupport(mk, input(relation, id::in_support), rep->face, symbol, support)
            || symbol.p < 1 || DEProcessMessage(out, id::get_polynet3_info, &info) < 0)
            return 0;
        TemporaryNet3 solid(&mk);
        const int type = buildSolid(mk, rep->symbol, solid.get());
        if (type < 1)
            return 0;
        // The face put on the support is the one faceWithSymbol finds for the support's symbol, so
        // the solid lands with a face of the same shape.
        return placeSolid(mk, solid.get(), type, rep->symbol, faceWithSymbol(mk, solid.get(), symbol), rep->invert,
                          support, out);
    });
}

// Whether the pick ray looks along the polygon's normal, taken from its first three vertices with
// their weights; false whenever that cannot be told.
bool rayAlongNormal(const DEMathKernel& mk, sDEObject* polygon, const DEPickVector* pv)
{
    DESubplane3Info info{};
    int count = 0;
    if (!pv || !pv->hasRay || !de::getSubplane3Info(polygon, &info)
        || mk.GetNumberOfSubplaneVertices3(info.plane, info.subset, &count) != 1 || count < 3)
        return false;
    TemporaryPoint3 p0(&mk);
    TemporaryPoint3 p1(&mk);
    TemporaryPoint3 p2(&mk);
    sMKPoint3* three[3] = {p0.get(), p1.get(), p2.get()};
    if (!p0 || !p1 || !p2 || mk.GetCoordinatesOfSubplaneVertices3(3, info.plane, info.subset, three) < 1)
        return false;
    double h[3][4] = {};
    for (int k = 0; k < 3; ++k)
        if (mk.GetPointDoubleCoordinates3(three[k], h[k]) < 0)
            return false;
    double e[2][3] = {};
    for (int k = 1; k <= 2; ++k) {
        // Subtracts homogeneous points without dividing each one first: (hk * w0 - h0 * wk) / (w0
        // * wk). For h0 = (2,0,0,2) and hk = (3,0,0,1) the x part is (3*2 - 2*1) / 2 = 2, which is
        // 3 - 1. A zero weight is a point at infinity, where no difference exists.
        const double weights = h[0][3] * h[k][3];
        if (isZero(weights))
            return false;
        for (int i = 0; i < 3; ++i)
            e[k - 1][i] = (h[k][i] * h[0][3] - h[0][i] * h[k][3]) / weights;
    }
    // The cross product of the two edges. Only the sign of its product with the ray counts, so it
    // is not normalized. For vertices (0,0,0), (1,0,0), (1,1,0) it is (0,0,1), and a ray along
    // (0,0,-1) gives -1, hence false.
    const double m[3] = {e[0][1] * e[1][2] - e[0][2] * e[1][1], e[0][2] * e[1][0] - e[0][0] * e[1][2],
                         e[0][0] * e[1][1] - e[0][1] * e[1][0]};
    return pv->direction[0] * m[0] + pv->direction[1] * m[1] + pv->direction[2] * m[2] > 0;
}

// One pick completes the construction: with none it prompts and answers 1, with one it answers 2
// once the relation exists. A pick of the wrong class, or a polynet the ray does not hit, is
// refused with 0, and -1 reports a failure.
int processConstructorInput(sDEObject* member, void* data)
{
    auto [pci, tool, mk] = openSolidStepOf<kClass, Rep>(member, data);
    if (!mk)
        return -1;
    if (pci->nInput == 0) {
        pci->prompt = kClass.id;
        return 1;
    }
    if (pci->nInput != 1)
        return 0;
    sDEObject* pick = pickAt(pci, 0);
    const DEPickVector* pv = pci->event ? pci->event->pickVector : nullptr;
    // These defaults hold for whichever branch does not set them: a polygon keeps face -1, and a
    // polynet keeps viewSide false, so its side comes from sideOf without a view test.
    int face = -1;
    bool viewSide = false;
    if (DEIsA(pick, id::subplane3) > 0) {
        pci->prompt = promptOf(L"rporp_reference_polyhedron_on_x_string");
        viewSide = rayAlongNormal(*mk, pick, pv);
    } else if (DEIsA(pick, id::polynet3) > 0) {
        DEPolynet3Info info{};
        int status = DEProcessMessage(pick, id::get_polynet3_info, &info);
        if (CONSTRUCTION_FAILS(kClass, status >= 0, "status >= 0"))
            return -1;
        // Which face was meant is known only from the ray, so a polynet picked without one is
        // refused.
        if (status == 0 || !info.handle || !pv || !pv->hasRay)
            return 0;
        sMKPickingRay ray{pv->origin, pv->direction, 0.3, 200.0};
        sMKNetElement picked{-1, -1};
        status = mk->PickNetElement3(info.handle, 3, &ray, &picked);
        if (CONSTRUCTION_FAILS(kClass, status >= 0, "status >= 0"))
            return -1;
        if (status == 0)
            return 0;
        face = picked.face;
        pci->prompt = promptOf(L"rporp_reference_polyhedron_on_a_face_of_x_string");
    } else {
        return 0;
    }
    kind::Made made = kind::makeRelation(pci->owner, kClass.id, {{id::in_support, {pci->input[0]}}}, kClass.outputKind,
                                         kClass.outputAttribute);
    // The symbol comes from the tool's own rep, the side and face from this pick. They are stored
    // before the relation and its output are handed on as created.
    if (!made.relation)
        return -1;
    *repOf(made.relation) = Rep{sideOf(pci, viewSide), face, tool->symbol};
    handTo(pci->created, made.relation);
    handTo(pci->created, made.output);
    return 2;
}

Step parseElement(sDEObject* relation, void* data)
{
    Rep* rep = repOf(relation);
    auto* element = static_cast<DEElement*>(data);
    if (CONSTRUCTION_FAILS(kClass, rep != nullptr, "rep != 0")
        || CONSTRUCTION_FAILS(kClass, element != nullptr, "element != 0"))
        return kind::failed;
    // Only the face is read here; every other element goes to parseSolidElement, which is given
    // the symbol and the side to fill.
    if (element->id != id::face)
        return parseSolidElement(kClass, rep->symbol, rep->invert, data);
    int face = -1;
    // The number is parsed into a local, so missing or malformed text answers 0 and leaves the
    // stored face as it was.
    if (!element->text || DEParseInt(element->text, nullptr, &face) < 0)
        return {0, false};
    rep->face = face;
    return {1, false};
}

// Writes the side, the face if there is one, and the symbol, then lets objectProc continue with
// the same message. The first element that cannot be written ends it with -1.
int serializeElements(sDEObject* relation, int messageId, void* data)
{
    Rep* rep = repOf(relation);
    if (!rep || !appendSide(kClass, rep->invert, data))
        return -1;
    // The face has a meaning only on a polynet, so for a polygon support it is left out and
    // createRep's -1 stands after reading.
    if (rep->face >= 0 && DEIsA(input(relation, id::in_support), id::polynet3) > 0) {
        if (!kind::isWritten(kind::appendTextElement(static_cast<sDETreeRep*>(data), id::face, std::to_wstring(rep->face))))
            return -1;
    }
    if (!appendSymbol(kClass, rep->symbol, data))
        return -1;
    return objectProc(relation, messageId, data);
}

// A solid on a polygon moves as the polygon's own construction does.
int getTranslationRoots(sDEObject* relation, void* data)
{
    sDEObject* support = input(relation, id::in_support, 0, id::subplane3);
    if (!support)
        return -1;
    // The request is forwarded with the same data, so the polygon's controlling relation fills in
    // the roots itself. A polygon without one contributes no roots and the answer is 0.
    sDEObject* controlling = DEGetControllingRelation(support);
    return controlling ? DEProcessMessage(controlling, de::id::get_translation_roots, data) : 0;
}

// Creating and parsing may pass the message on to objectProc through kind::answer, while
// serializeElements calls objectProc itself. An answer of false leaves the message to the shared
// handling.
Answer own(sDEObject* relation, int messageId, void* data)
{
    switch (messageId) {
    case de::id::create_rep:
        return {true, kind::answer(createRep(relation), objectProc, relation, messageId, data)};
    case de::id::parse_element:
        return {true, kind::answer(parseElement(relation, data), objectProc, relation, messageId, data)};
    case de::id::serialize_elements:
        return {true, serializeElements(relation, messageId, data)};
    case de::id::get_translation_roots:
        return {true, getTranslationRoots(relation, data)};
    default:
        return {false, 0};
    }
}

constexpr Behaviour kBehaviour{.operate = operate,
                               .processConstructorInput = processConstructorInput,
                               .own = own};

} // namespace

bool registerReferencePolynetOnRegularPolygon3Class()
{
    // The size reserves the storage that repOf casts to Rep, so it has to stay the size of that
    // struct.
    return construction::registerClass<kClass, kBehaviour>(sizeof(Rep));
}

} // namespace g3
