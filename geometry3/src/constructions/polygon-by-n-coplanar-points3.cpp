// polygon_by_n_coplanar_points3: the polygon through three or more coplanar points, in pick order.
// Its tool step stays open: every pick from the third on shows the polygon so far, and the step
// ends when an earlier point is picked again or with the finish event.
#include "constructions/construction.h"
#include "helpers/geometry3-utils.h"
#include "helpers/intersection-utils.h"
#include "ids/ids.h"

#include <cwchar>
#include <string>
#include <vector>

namespace g3 {

namespace {

using namespace construction;

// Builds a polygon from an ordered list of point3 inputs of variable length and answers queries
// about it. The tool step checks the picks for class, closure and, from the fourth pick on,
// coplanarity before it makes the polygon. Later, operate reads the stored points afresh and has
// the kernel compute the polygon into the output's own handles. Incidence, roots and description
// work from the same in_points list, whose order is the order of the vertices. The messages that
// need an answer of this class's own go through own, and kBehaviour carries the other handlers.
constexpr Class kClass = classRecord(id::polygon_by_n_coplanar_points3, G3_SOURCE, {id::out_subplane, id::subplane3},
                                     {{id::in_points, 3, id::point3}}, L"pbncp3_description_string");

// Flags of a construction whose tool step also receives the finish event.
constexpr int takesFinishEvent = 0x2000;

// The count can be negative on failure: sameCycle turns that into -1, storedPoints into false, and
// operate leaves the output undefined for anything below 1.
int pointCount(sDEObject* relation)
{
    return DEGetAttributeSize(relation, id::in_points);
}

// The points, dereferenced, of class point3; false when one is missing.
bool storedPoints(sDEObject* relation, std::vector<sDEObject*>& points)
{
    int n = pointCount(relation);
    return n >= 0 && inputObjects(relation, id::in_points, n, id::point3, points);
}

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, objectProc, [&](const DEMathKernel& mk, sDEObject* out) {
        // The plane and subset handles belong to the output. The kernel call below is given them
        // as its targets, so the output must answer this message first.
        DESubplane3Info info{};
        if (DEProcessMessage(out, id::get_subplane3_info, &info) < 0)
            return 0;
        int n = pointCount(relation);
        if (n < 1)
            return 0;
        std::vector<sMKPoint3*> points(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            // One input without a kernel point ends the attempt with 0, so the kernel is not
            // called with a gap in the array.
            points[static_cast<size_t>(i)] = de::getMKPoint3(input(relation, id::in_points, i));
            if (!points[static_cast<size_t>(i)])
                return 0;
        }
        MKRegularPolygonSymbol symbol{0, 0};
        int kind = mk.GetPolygonByNPoints3(n, points.data(), info.plane, info.subset, &symbol);
        if (kind <= 0)
            return 0;
        // The geometry went into the output's handles in the kernel call, so the record leaves
        // both null and carries only the kind the kernel returned and the symbol.
        DESubplane3Info record{nullptr, nullptr, kind, 0, symbol};
        DEProcessMessage(out, id::set_subplane3_info, &record);
        return 1;
    });
}

// The index of object among points, or -1.
int indexOf(const std::vector<sDEObject*>& points, sDEObject* object)
{
    for (size_t i = 0; i < points.size(); ++i)
        if (points[i] == object)
            return static_cast<int>(i);
    return -1;
}

// Another polygon of this class through the same points in the same cyclic order, in either
// direction and from any start, is the same polygon.
int sameCycle(sDEObject* relation, sDEObject* other)
{
    // Finds the other polygon's first point in this one, fixes the direction from its second
    // point, then compares the rest. With A B C D here and C B A D there, k is 2; D at 3 is not B
    // but B at 1 is, so step is -1, and positions 0 and -1 (wrapped to 3) give A and D: the same
    // polygon.
    int n = pointCount(relation);
    int m = pointCount(other);
    if (n < 0 || m < 0)
        return -1;
    // Besides ruling out different vertex counts, this keeps theirs[0] below from being read out
    // of an empty list.
    if (n != m || n == 0)
        return 0;
    std::vector<sDEObject*> mine;
    std::vector<sDEObject*> theirs;
    for (int i = 0; i < n; ++i) {
        mine.push_back(input(relation, id::in_points, i));
        theirs.push_back(input(other, id::in_points, i));
    }
    int k = indexOf(mine, theirs[0]);
    if (k < 0 || !theirs[0])
        return 0;
    // The remainder of a negative number is negative in C++, so n is added before the second
    // remainder: for n = 4, index -1 becomes 3.
    auto at = [&](int i) { return mine[static_cast<size_t>(((i % n) + n) % n)]; };
    int step = 0;
    if (at(k + 1) == theirs[1])
        step = 1;
    else if (at(k - 1) == theirs[1])
        step = -1;
    else
        return 0;
    for (int i = 2; i < n; ++i)
        if (at(k + step * i) != theirs[static_cast<size_t>(i)])
            return 0;
    return 1;
}

// A plane holds the polygon when it shares all the stored points with the output. Anything else
// must be a polygon made by this class, compared by sameCycle. The answer is 1 or 0, and -1 when
// the points, the output or the common objects cannot be read.
int isIncidentTo(sDEObject* relation, void* data)
{
    auto* x = static_cast<sDEObject*>(data);
    if (DEIsA(x, id::plane3) > 0) {
        std::vector<sDEObject*> points;
        sDEObject* out = output(kClass, relation);
        if (!storedPoints(relation, points) || !out)
            return -1;
        std::vector<sDEObject*> common;
        if (de::getCommonObjects(out, x, common) < 0)
            return -1;
        // A shorter common list cannot contain all the points, which saves the search below.
        if (common.size() < points.size())
            return 0;
        for (sDEObject* p : points)
            if (!contains(common, p))
                return 0;
        return 1;
    }
    sDEObject* other = controllingRelationOf(x, id::subplane3, kClass.id);
    return other ? sameCycle(relation, other) : 0;
}

// Shared by the roots and the incidence stream. The points are collected before the first is
// handed over, so a missing one gives -1 with nothing streamed.
int streamPoints(sDEObject* relation, sDEObjectStream* stream)
{
    std::vector<sDEObject*> points;
    if (!storedPoints(relation, points))
        return -1;
    for (sDEObject* p : points)
        handTo(stream, p);
    return 0;
}

int getTranslationRoots(sDEObject* relation, void* data)
{
    auto* gtr = static_cast<DEFreeTranslateRoots*>(data);
    if (CONSTRUCTION_FAILS(kClass, gtr != nullptr, "gtr != 0"))
        return -1;
    // Success is 1 here, whereas streamPoints and the incidence stream report it as 0.
    return streamPoints(relation, gtr->roots) < 0 ? -1 : 1;
}

int streamIncidentObjects(sDEObject* relation, void* data)
{
    auto* stream = static_cast<sDEObjectStream*>(data);
    if (CONSTRUCTION_FAILS(kClass, stream != nullptr, "stream != 0"))
        return -1;
    return streamPoints(relation, stream);
}

// The text depends on the vertex count: a triangle's description names its three points, other
// counts go through countedInputsField, and a field that one leaves empty falls to the shared text
// fields. A request without a name is passed to the base.
Step describe(sDEObject* relation, void* data)
{
    auto* gtf = static_cast<DEGetTextField*>(data);
    if (CONSTRUCTION_FAILS(kClass, gtf != nullptr && gtf->out != nullptr, "gtf != 0"))
        return kind::failed;
    if (!gtf->name)
        return kind::toBase;
    int n = pointCount(relation);
    if (n == 3 && std::wcscmp(gtf->name, L"desc") == 0)
        return construction::describe(kClass, relation, data, L"tbtp3_description_string",
                                      {{id::in_points, 0, id::point3},
                                       {id::in_points, 1, id::point3},
                                       {id::in_points, 2, id::point3}});
    if (std::optional<Step> field = countedInputsField(kClass, relation, *gtf, id::in_points, n))
        return *field;
    return construction::getTextField(kClass, relation, data);
}

// Whether the last pick repeats an earlier one, which closes the polygon.
bool closes(const DEProcessConstructorInput* pci)
{
    // The last pick is compared only with those before it, so a single pick cannot close anything.
    // An earlier point counts as repeated when it is the same output or the same numerically.
    int last = pci->nInput - 1;
    sDEObject* pick = pickAt(pci, last);
    for (int earlier = 0; earlier < last; ++earlier) {
        sDEObject* other = pickAt(pci, earlier);
        if (de::areOutputsEqual(pick, other) > 0 || de::sameNumericalObjects(pick, other) == 1)
            return true;
    }
    return false;
}

// Whether the picks lie in one plane: 1, 0, or -1 when a pick has no kernel point.
int coplanar(const DEProcessConstructorInput* pci)
{
    const DEMathKernel* mk = kernel(kClass);
    if (!mk)
        return -1;
    std::vector<sMKPoint3*> points;
    for (int i = 0; i < pci->nInput; ++i) {
        auto* p = kernelHandle<sMKPoint3>(pickAt(pci, i));
        if (!p)
            return -1;
        points.push_back(p);
    }
    // The rank is that of homogeneous coordinates: 1 for a single point, 2 for a line, 3 for a
    // plane, so 4 means that the points span space.
    return mk->GetPointSystemRank3(pci->nInput, points.data()) < 4 ? 1 : 0;
}

// Called again with the whole list of picks after each one, so every check runs on all of them. It
// answers 0 to refuse, 1 to ask for more, and -1 on failure; from three picks on, makeOpenEnded
// gives the answer.
int processConstructorInput(sDEObject*, void* data)
{
    auto* pci = static_cast<DEProcessConstructorInput*>(data);
    if (std::optional<int> early = opening(kClass, pci))
        return *early;
    for (int i = 0; i < pci->nInput; ++i)
        if (!isPoint(pickAt(pci, i)))
            return 0;
    pci->prompt = promptOf(pci->nInput == 1 ? L"pbncp3_polygon_by_x_string" : L"pbncp3_and_by_x_string");
    bool closed = pci->nInput >= 2 && closes(pci);
    // Two points do not make a polygon yet, so a segment between them is put among the hints
    // instead.
    if (pci->nInput == 2
        && make(pci->owner, id::segment_by_two_points3, {{id::in_points, {pci->input[0], pci->input[1]}}},
                id::subline3, id::out_subline, pci->hints)
            < 0)
        return -1;
    // The closing pick is itself counted, so a triangle needs four: A B C A closes, while A B A is
    // refused.
    if (closed && pci->nInput < 4)
        return 0;
    if (!closed && pci->nInput < 3)
        return 1;
    // Three points always share a plane, so the test starts with the fourth. Its 0 (not coplanar)
    // and -1 (no kernel point) are returned unchanged as refusal and failure.
    if (pci->nInput > 3)
        if (int flat = coplanar(pci); flat < 1)
            return flat;
    return makeOpenEnded(kClass, pci, id::in_points, closed, L"pbncp3_polygon_end_string");
}

// The class record declares three points, so larger counts have to be accepted here: 5 answers 1,
// while 2 is left to objectProc. Other attributes get the shared arity answer.
int queryAttributeArity(sDEObject* relation, int messageId, void* data)
{
    auto* qaa = static_cast<DEQueryAttributeArity*>(data);
    if (qaa && qaa->attribute == id::in_points)
        return qaa->count >= 3 ? 1 : objectProc(relation, messageId, data);
    return kind::answer(construction::queryAttributeArity(kClass, data), objectProc, relation, messageId, data);
}

// Any number of vertices: their arity, their description and their roots are the polygon's own,
// and the tool takes the finishing event.
Answer own(sDEObject* relation, int messageId, void* data)
{
    switch (messageId) {
    case de::id::query_attribute_arity:
        return {true, queryAttributeArity(relation, messageId, data)};
    case de::id::get_text_field:
        return {true, kind::answer(describe(relation, data), objectProc, relation, messageId, data)};
    case de::id::get_translation_roots:
        return {true, getTranslationRoots(relation, data)};
    // Without the added flag the step would not receive the finish event, and only repeating an
    // earlier point could end the polygon.
    case de::id::get_constructor_flags:
        return {true, constructionFlags | takesFinishEvent};
    default:
        return {false, 0};
    }
}

constexpr Behaviour kBehaviour{.operate = operate,
                               .isIncidentTo = isIncidentTo,
                               .streamIncidentObjects = streamIncidentObjects,
                               .processConstructorInput = processConstructorInput,
                               .own = own};

} // namespace

bool registerPolygonByNCoplanarPoints3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
