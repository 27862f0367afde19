// polynet_convex_by_n_points3: the convex hull of picked points, segments, polygons and polynets.
// Its tool step stays open like the polygon's: every pick from the third counted point on shows
// the hull so far, and the step ends when an earlier point is picked again or with the finish
// event.
#include "constructions/construction.h"
#include "helpers/geometry3-utils.h"
#include "helpers/intersection-utils.h"
#include "ids/ids.h"
#include "kinds/temporary-points.h"
#include "polynets/polynets.h"

#include <cwchar>
#include <string>
#include <vector>

namespace g3 {

namespace {

using namespace construction;

constexpr Class kClass =
    polynet::solidClass(id::polynet_convex_by_n_points3, G3_SOURCE,
                        {{id::in_objects, 1, 0}},
                        L"pcbnp3_description_string");

// Flags of a construction whose tool step also receives the finish event.
constexpr int takesFinishEvent = 0x2000;

int inputCount(sDEObject* relation)
{
    return DEGetAttributeSize(relation, id::in_objects);
}

// The kernel points one input stands for: its own point or segment ends (kept by the input), or
// how many vertices of a polygon or net are to be made.
struct Source {
    std::vector<sMKPoint3*> own;
    DESubplane3Info polygon{};
    sMKNet3* net = nullptr;
    int made = 0;
};

bool readSource(const DEMathKernel& mk, sDEObject* object, Source& source)
{
    if (DEIsA(object, id::point3) > 0) {
        auto* p = kernelHandle<sMKPoint3>(object);
        source.own.push_back(p);
        return p != nullptr;
    }
    if (DEIsA(object, id::subline3) > 0) {
        DESubline3Info info{};
        if (DEProcessMessage(object, id::get_subline3_info, &info) < 0 || info.type != DE_SUBLINE_SEGMENT
            || !info.vertices || info.nVertices != 2)
            return false;
        source.own = {info.vertices[0], info.vertices[1]};
        return true;
    }
    if (DEIsA(object, id::subplane3) > 0) {
        if (DEProcessMessage(object, id::get_subplane3_info, &source.polygon) < 0)
            return false;
        source.made = polynet::polygonVertexCount(mk, source.polygon);
        return source.made >= 3;
    }
    if (DEIsA(object, id::polynet3) > 0) {
        DEPolynet3Info info{};
        if (DEProcessMessage(object, id::get_polynet3_info, &info) < 0 || !info.handle || info.type < DE_POLYNET_FLAT
            || info.type > 5)
            return false;
        source.net = info.handle;
        source.made = mk.GetNetUniqueVertices(info.handle, 0, nullptr);
        return source.made >= 3;
    }
    return false;
}

// The hull's points in one array: the points and segment ends, then the polygon vertices, then
// the net vertices, each group in input order. Only the vertices are made here.
bool hullPoints(const DEMathKernel& mk, const std::vector<Source>& sources, kind::TemporaryPoints& made,
                std::vector<sMKPoint3*>& points)
{
    for (const Source& s : sources)
        points.insert(points.end(), s.own.begin(), s.own.end());
    std::size_t next = 0;
    for (bool nets : {false, true})
        for (const Source& s : sources) {
            if (s.made == 0 || (s.net != nullptr) != nets)
                continue;
            sMKPoint3** at = made.points.data() + next;
            const int n = s.made;
            const int answer = nets ? mk.GetNetUniqueVertices(s.net, n, at)
                                    : mk.GetCoordinatesOfSubplaneVertices3(n, s.polygon.plane, s.polygon.subset, at);
            if (nets ? answer < n : answer <= 0)
                return false;
            points.insert(points.end(), at, at + n);
            next += static_cast<std::size_t>(n);
        }
    return true;
}

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, objectProc, [&](const DEMathKernel& mk, sDEObject* out) {
        DEPolynet3Info info{};
        const int n = inputCount(relation);
        if (DEProcessMessage(out, id::get_polynet3_info, &info) < 0 || !info.handle || n < 1)
            return 0;
        std::vector<Source> sources(static_cast<std::size_t>(n));
        int toMake = 0;
        for (int i = 0; i < n; ++i) {
            sDEObject* object = input(relation, id::in_objects, i);
            if (!object || !readSource(mk, object, sources[static_cast<std::size_t>(i)]))
                return 0;
            toMake += sources[static_cast<std::size_t>(i)].made;
        }
        kind::TemporaryPoints made(mk, toMake);
        std::vector<sMKPoint3*> points;
        if (!made.made() || !hullPoints(mk, sources, made, points))
            return 0;
        const int r = mk.GetConvexHullByNPoints3(static_cast<int>(points.size()), points.data(), info.handle);
        if (r != DE_POLYNET_FLAT && r != DE_POLYNET_TETRAHEDRON && r != DE_POLYNET_CONVEX)
            return 0;
        polynet::publish(out, r);
        return 1;
    });
}

// Another hull of the same points, in any order, is the same hull.
int isIncidentTo(sDEObject* relation, void* data)
{
    sDEObject* other = controllingRelationOf(static_cast<sDEObject*>(data), id::polynet3, kClass.id);
    if (!other)
        return 0;
    const int n = inputCount(relation);
    const int m = inputCount(other);
    if (n < 0 || m < 0)
        return -1;
    if (n != m)
        return 0;
    std::vector<sDEObject*> mine;
    std::vector<sDEObject*> theirs;
    // The objects of each, as points; a missing one or one that is no point fails.
    if (!inputObjects(relation, id::in_objects, n, id::point3, mine)
        || !inputObjects(other, id::in_objects, m, id::point3, theirs))
        return -1;
    for (sDEObject* p : mine)
        if (!contains(theirs, p))
            return 0;
    return 1;
}

// Points are roots; any other input is moved through its own relation's roots.
int getTranslationRoots(sDEObject* relation, void* data)
{
    auto* ftr = static_cast<DEFreeTranslateRoots*>(data);
    if (CONSTRUCTION_FAILS(kClass, ftr != nullptr, "ftr != 0"))
        return -1;
    const int n = inputCount(relation);
    for (int i = 0; i < n; ++i) {
        sDEObject* object = input(relation, id::in_objects, i);
        if (!object)
            return -1;
        if (DEIsA(object, id::point3) > 0) {
            handTo(ftr->roots, object);
            continue;
        }
        sDEObject* r = DEGetControllingRelation(object);
        if (!r)
            return -1;
        DEProcessMessage(r, de::id::get_translation_roots, data);
    }
    return 1;
}

Step describe(sDEObject* relation, void* data)
{
    auto* gtf = static_cast<DEGetTextField*>(data);
    if (CONSTRUCTION_FAILS(kClass, gtf != nullptr && gtf->out != nullptr, "gtf != 0"))
        return kind::failed;
    const int n = inputCount(relation);
    if (std::optional<Step> field = countedInputsField(kClass, relation, *gtf, id::in_objects, n))
        return *field;
    return construction::getTextField(kClass, relation, data);
}

int textField(sDEObject* relation, void* data)
{
    return kind::answer(describe(relation, data), objectProc, relation, de::id::get_text_field, data);
}

// How many points a pick counts for in the step's thresholds: a polynet by its type, not by its
// vertices. -1 for a pick that stands for no points.
int countedPoints(const DEMathKernel& mk, sDEObject* pick)
{
    if (DEIsA(pick, id::point3) > 0)
        return 1;
    if (DEIsA(pick, id::subline3) > 0) {
        DESubline3Info info{};
        return DEProcessMessage(pick, id::get_subline3_info, &info) >= 0 && info.type == DE_SUBLINE_SEGMENT
                && info.vertices && info.nVertices == 2
            ? 2
            : -1;
    }
    if (DEIsA(pick, id::subplane3) > 0) {
        DESubplane3Info info{};
        return DEProcessMessage(pick, id::get_subplane3_info, &info) >= 0 ? polynet::polygonVertexCount(mk, info) : -1;
    }
    const int type = polynet::typeOf(pick);
    if (type == DE_POLYNET_FLAT)
        return 3;
    return type >= DE_POLYNET_TETRAHEDRON && type <= 5 ? 4 : -1;
}

// Whether the last pick repeats an earlier one, which closes the hull.
bool closes(const DEProcessConstructorInput* pci)
{
    const int last = pci->nInput - 1;
    sDEObject* pick = pickAt(pci, last);
    for (int earlier = 0; earlier < last; ++earlier) {
        sDEObject* other = pickAt(pci, earlier);
        if (pick == other || de::areOutputsEqual(pick, other) > 0 || de::sameNumericalObjects(pick, other) == 1)
            return true;
    }
    return false;
}

int processConstructorInput(sDEObject*, void* data)
{
    auto* pci = static_cast<DEProcessConstructorInput*>(data);
    if (std::optional<int> early = opening(kClass, pci))
        return *early;
    const DEMathKernel* mk = kernel(kClass);
    if (!mk)
        return -1;
    int counted = 0;
    for (int i = 0; i < pci->nInput; ++i) {
        const int n = countedPoints(*mk, pickAt(pci, i));
        if (n < 0)
            return 0;
        counted += n;
    }
    pci->prompt = promptOf(pci->nInput == 1 ? L"pcbnp3_convex_by_x_string" : L"pcbnp3_convex_and_by_x_string");
    if (counted < 3) {
        if (pci->nInput >= 2 && isPoint(pickAt(pci, 0)) && isPoint(pickAt(pci, 1))
            && make(pci->owner, id::segment_by_two_points3, {{id::in_points, {pci->input[0], pci->input[1]}}},
                    id::subline3, id::out_subline, pci->hints)
                < 0)
            return -1;
        return 1;
    }
    const bool closed = counted > 3 && pci->nInput >= 2 && closes(pci);
    return makeOpenEnded(kClass, pci, id::in_objects, closed, L"pcbnp3_polynet_end_string");
}

// The hull takes any number of objects, and its step the finish event as well.
construction::Answer own(sDEObject* relation, int messageId, void* data)
{
    switch (messageId) {
    case de::id::query_attribute_arity:
        if (auto* qaa = static_cast<DEQueryAttributeArity*>(data); qaa && qaa->attribute == id::in_objects)
            return {true, qaa->count >= 1 ? 1 : objectProc(relation, messageId, data)};
        return {true, kind::answer(construction::queryAttributeArity(kClass, data), objectProc, relation, messageId, data)};
    case de::id::get_constructor_flags:
        return {true, constructionFlags | takesFinishEvent};
    default:
        return {false, 0};
    }
}

constexpr polynet::Behaviour kBehaviour{.construction = {.operate = operate,
                                                        .isIncidentTo = isIncidentTo,
                                                        .streamIncidentObjects = answersNothing,
                                                        .processConstructorInput = processConstructorInput,
                                                        .textField = textField,
                                                        .own = own},
                                        .translationRoots = getTranslationRoots};

} // namespace

bool registerPolynetConvexByNPoints3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
