/*
 * Chooses one entry of a support's point array, keeps its index in the relation's rep and turns
 * that entry into the output point. A pick or coordinates read the array through v.read, narrow it
 * to the candidates, let the kernel choose one and translate the choice back to an array index.
 * Computing and the incidence test read the array again, so an index stored earlier is checked
 * against the array as it is now.
 */
#include "sub-objects/array-vertex.h"

#include "constructions/construction.h"
#include "helpers/kernel-temporaries.h"
#include "ids/ids.h"

#include <vector>

namespace g3::sub_object {

namespace {

// The rep holds -1 while nothing is chosen, and a parsed position can hold another integer outside
// the array, so both bounds are tested before the entry is read.
bool names(const PointArray& array, int index)
{
    return index >= 0 && index < array.n && array.points;
}

// The candidates a pick or coordinates choose among and the index each stands for: with endsOnly
// the first and the third entry, none when the array is shorter.
struct Candidates {
    const sMKPoint3* points[2];
    int n;
    // Null with endsOnly, which makes the callers pass points to the kernel instead.
    const sMKPoint3* const* all;
};

Candidates candidatesOf(const ArrayVertex& v, const PointArray& array)
{
    if (!v.endsOnly)
        return {{}, array.points ? array.n : 0, array.points};
    if (array.n < 3 || !array.points)
        return {{}, 0, nullptr};
    Candidates ends{{array.points[0], array.points[2]}, 2, nullptr};
    return ends;
}

int indexOf(const ArrayVertex& v, int chosen)
{
    // With endsOnly candidate 1 is entry 2 and every other value becomes 0, even the -1 of a pick
    // without a hit. keepPick does not store that 0, since it takes found only for a status above
    // 0.
    return v.endsOnly ? (chosen == 1 ? 2 : 0) : chosen;
}

} // namespace

bool computeArrayVertex(const ArrayVertex& v, const DEMathKernel& mk, sDEObject* support, const Rep& rep,
                        sDEObject* output)
{
    sMKPoint3* point = pointOf(output);
    PointArray array{};
    if (!point || v.read(support, array) < 0 || !names(array, rep.words[0]))
        return false;
    return mk.CopyPoint3(array.points[rep.words[0]], point) >= 0;
}

int arrayVertexFromPick(const ArrayVertex& v, sDEObject* relation, const DEPickVector* pv)
{
    PickStart start = startPick(v.c, relation, pv);
    if (!start.picking)
        return start.answer;
    Picking& p = *start.picking;
    PointArray array{};
    if (SUB_OBJECT_FAILS(v.c, v.read(p.support, array) >= 0, "status >= 0"))
        return -1;
    Candidates candidates = candidatesOf(v, array);
    // Status 0 makes keepPick forget the earlier choice, whereas the coordinates setter leaves the
    // rep as it was when there are no candidates.
    if (candidates.n == 0)
        return keepPick(v.c, *p.rep, 0, p.ray, true, {});
    int chosen = -1;
    int status = p.mk->PickPointInArray3(candidates.n, candidates.all ? candidates.all : candidates.points, &p.ray, &chosen);
    return keepPick(v.c, *p.rep, status, p.ray, true, {{indexOf(v, chosen), -1}});
}

int arrayVertexFromCoordinates(const ArrayVertex& v, sDEObject* relation, const double* xyzw)
{
    auto [mk, support, answer] = startCoordinates(v.c, relation, xyzw != nullptr && relation != nullptr);
    if (!support)
        return answer;
    PointArray array{};
    Rep* rep = repOf(v.c, relation);
    if (SUB_OBJECT_FAILS(v.c, v.read(support, array) >= 0, "status >= 0")
        || SUB_OBJECT_FAILS(v.c, rep != nullptr, "rep != 0"))
        return -1;
    TemporaryPoint3 point(mk);
    if (!placePoint(v.c, *mk, xyzw, point.get(), "status>=0"))
        return -1;
    Candidates candidates = candidatesOf(v, array);
    if (candidates.n == 0)
        return 0;
    int chosen = -1;
    int status = mk->GetNearestPointInArray3(candidates.n, candidates.all ? candidates.all : candidates.points,
                                             point.get(), &chosen);
    // A status of 0 fails here too, so chosen is used only after an answer of exactly 1.
    if (SUB_OBJECT_FAILS(v.c, status == 1, "status >= 0"))
        return -1;
    rep->words[0] = indexOf(v, chosen);
    return 1;
}

int arrayVertexIsIncidentTo(const ArrayVertex& v, sDEObject* relation, sDEObject* other)
{
    if (std::optional<int> answer =
            incidence(v.c, relation, other, false, vertexSupportAnswer, true))
        return *answer;
    if (DEIsA(other, id::point3) <= 0)
        return 0;
    sDEObject* support = supportOf(v.c, relation);
    std::vector<sDEObject*> incident;
    if (!construction::incidentObjects(support, incident))
        return -1;
    // Equal position is not enough: a point the support does not list as incident answers 0 before
    // any comparison.
    if (!construction::contains(incident, other))
        return 0;
    Rep* rep = repOf(v.c, relation);
    PointArray array{};
    sMKPoint3* point = pointOf(other);
    const DEMathKernel* mk = kernel(v.c);
    if (!rep || !mk || !point || v.read(support, array) < 0 || !names(array, rep->words[0]))
        return 0;
    int equal = mk->ArePointsEqual3(point, array.points[rep->words[0]]);
    return equal < 0 ? -1 : equal == 1 ? 1 : 0;
}

} // namespace g3::sub_object
