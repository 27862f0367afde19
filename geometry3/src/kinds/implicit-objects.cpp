/*
 * Turns a pick into new objects: a relation is made with its inputs and output set, placed at the
 * pick where it needs a position, then operated, and the results are left in the pick's implicit
 * slots. Those slots are the shared state: an output sits in one slot with its relation in the
 * next, while a relation with two points takes three. What the first slots already hold must
 * therefore move to later ones before another relation is operated. Answers are 1 for a defined
 * result, 0 for none and -1 for a failure.
 */
#include "kinds/implicit-objects.h"

#include "helpers/failure.h"
#include "helpers/geometry3-utils.h"
#include "ids/ids.h"

#include <cmath>
#include <limits>
#include <vector>

namespace g3::kind {

// The result points into the record's own entries, so slots written through it are seen by whoever
// holds the record; the caller must not free it.
DEPickInfo* pickOf(DECreateImplicitObjects* cio)
{
    if (G3_FAILS(cio != nullptr, "cio != 0"))
        return nullptr;
    DEPickVector* pv = cio->pv;
    if (G3_FAILS(pv != nullptr && pv->entries != nullptr, "pv != 0"))
        return nullptr;
    // With nMax 3, indexes 0 to 2 pass and 3 is refused.
    if (G3_FAILS((cio->index >= 0) && (cio->index < pv->nMax), "(cio->index>=0) && (cio->index<pv->nMax)"))
        return nullptr;
    return &pv->entries[cio->index];
}

Made makeRelation(sDEObject* owner, int relationClass, std::initializer_list<Input> inputs, int outputClass,
                  int outputAttribute)
{
    // The output is tried only once the relation exists, so a failure leaves at most one object
    // for destroy to remove.
    Made made{DECreateObject(relationClass, owner, nullptr), nullptr};
    if (made.relation)
        made.output = DECreateObject(outputClass, owner, nullptr);
    if (!made.relation || !made.output) {
        destroy(made);
        return {};
    }
    for (const Input& input : inputs) {
        // The elements of an initializer_list are const, so they are copied into an array of plain
        // pointers for the call.
        std::vector<sDEObject*> objects(input.objects);
        DESetAttribute(made.relation, input.attribute, static_cast<int>(objects.size()), objects.data());
    }
    DESetAttribute(made.relation, outputAttribute, 1, &made.output);
    return made;
}

// Either member may be null. The output goes before the relation that refers to it.
void destroy(Made made)
{
    if (made.output)
        DEDestroyObject(made.output);
    if (made.relation)
        DEDestroyObject(made.relation);
}

namespace {

// The distance from a point to the picking ray's line; infinite for a point at infinity.
double distanceToRay(const DEMathKernel& mk, sDEObject* point, const DEPickVector& pv)
{
    sMKPoint3* handle = nullptr;
    double h[4] = {};
    // The coordinates are homogeneous: a fourth one of 0 means a point at infinity, and testing it
    // here also guards the divisions below.
    if (DEProcessMessage(point, de::id::get_kernel_handle, &handle) < 0 || !handle
        || mk.GetPointDoubleCoordinates3(handle, h) < 0 || h[3] == 0)
        return std::numeric_limits<double>::infinity();
    const double v[3] = {h[0] / h[3] - pv.origin[0], h[1] / h[3] - pv.origin[1], h[2] / h[3] - pv.origin[2]};
    const double* d = pv.direction;
    // The cross product's length is the distance times the direction's length, so the direction
    // need not be a unit vector. With the origin at 0, direction (0,0,2) and point (3,4,5), c is
    // (8,-6,0), dd is 4, and the distance is sqrt(100 / 4) = 5.
    const double c[3] = {v[1] * d[2] - v[2] * d[1], v[2] * d[0] - v[0] * d[2], v[0] * d[1] - v[1] * d[0]};
    const double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    return dd > 0 ? std::sqrt((c[0] * c[0] + c[1] * c[1] + c[2] * c[2]) / dd) : std::numeric_limits<double>::infinity();
}

// The pick stands for the point the user clicked: of the two, the one nearer the picking ray
// comes first, so that it is the one the tools take and the one whose visibility is checked; the
// other stays its companion. Without a ray the kernel's order stands.
void takeNearerFirst(DECreateImplicitObjects* cio, sDEObject* const (&points)[2])
{
    const DEMathKernel* mk = DEGetMathKernelInstance();
    DEPickInfo& pick = cio->pv->entries[cio->index];
    // The swap is made only if the first slot really holds the first of these points.
    if (!mk || !cio->pv->hasRay || pick.implicit[0] != points[0])
        return;
    // The comparison is strict, so equal distances, or two infinite ones, keep the order. The
    // relation in the third slot stays where it is.
    if (distanceToRay(*mk, points[1], *cio->pv) < distanceToRay(*mk, points[0], *cio->pv)) {
        pick.implicit[0] = points[1];
        pick.implicit[1] = points[0];
    }
}

} // namespace

int pointPair(DECreateImplicitObjects* cio, int relationClass, std::initializer_list<Input> inputs)
{
    sDEObject* relation = DECreateObject(relationClass, cio->owner, nullptr);
    // Without a relation neither point is attempted, and the cleanup below skips the nulls.
    sDEObject* points[2] = {relation ? DECreateObject(id::point3, cio->owner, nullptr) : nullptr,
                            relation ? DECreateObject(id::point3, cio->owner, nullptr) : nullptr};
    if (!relation || !points[0] || !points[1]) {
        for (sDEObject* made : {points[0], points[1], relation})
            if (made)
                DEDestroyObject(made);
        return -1;
    }
    for (const Input& input : inputs) {
        std::vector<sDEObject*> objects(input.objects);
        DESetAttribute(relation, input.attribute, static_cast<int>(objects.size()), objects.data());
    }
    DESetAttribute(relation, id::out_points, 2, points);
    const int answer = de::operateAndCheckImplicitPointSequence(2, points, relation, cio);
    // Only a defined pair is put in order; after any other answer the slots are left as the call
    // above left them.
    if (answer == 1)
        takeNearerFirst(cio, points);
    return answer;
}

int placeAtPick(Made made, DEPickVector* pv)
{
    // Any positive answer becomes 1 and any negative one -1, so callers can compare with exact
    // values.
    int placed = DEProcessMessage(made.relation, de::id::set_position_from_pick_vector, pv);
    if (placed > 0)
        return 1;
    // From here the caller's copy of made dangles: after any answer but 1 it must neither use nor
    // destroy it.
    destroy(made);
    return placed < 0 ? -1 : 0;
}

int implicitOutput(DECreateImplicitObjects* cio, DEPickInfo* pick, int relationClass, Input input, int outputClass,
                   int outputAttribute, bool placed)
{
    Made made = makeRelation(cio->owner, relationClass, {input}, outputClass, outputAttribute);
    if (!made.relation)
        return -1;
    if (placed) {
        int answer = placeAtPick(made, cio->pv);
        // No cleanup is needed here, since placeAtPick has already destroyed the pair.
        if (answer != 1)
            return answer;
    }
    return de::operateAndCheckImplicit(made.output, made.relation, pick);
}

std::optional<int> oneInputPick(std::span<const OneInputPick> rows, sDEObject* object, DECreateImplicitObjects* cio,
                                DEPickInfo* pick)
{
    // The first row of the pick's kind wins, so a later row of the same kind is never reached.
    for (const OneInputPick& row : rows)
        if (row.pickKind == pick->kind)
            return implicitOutput(cio, pick, row.relationClass, {row.inputAttribute, {object}}, row.outputClass,
                                  row.outputAttribute, row.placed);
    // Nothing is different from 0: byPickTable goes on to its other handlers after nothing, but
    // returns a 0 as the final answer.
    return std::nullopt;
}

int pointOnImplicitCurve(DECreateImplicitObjects* cio, DEPickInfo* pick, int freePointClass, int inputAttribute,
                         std::array<sDEObject*, 2> saved)
{
    // The curve must still be in the first slot here, as it is the point's input.
    Made point = makeRelation(cio->owner, freePointClass, {{inputAttribute, {pick->implicit[0]}}}, id::point3, id::out_point);
    int placed = point.relation ? placeAtPick(point, cio->pv) : -1;
    if (placed != 1) {
        // The point is already gone by now, so the curve it referred to can follow.
        destroy({pick->implicit[1], pick->implicit[0]});
        pick->implicit[0] = saved[0];
        pick->implicit[1] = saved[1];
        return placed;
    }
    // The curve's pair is moved out before the point is operated, because operating it fills the
    // first two slots.
    pick->implicit[2] = pick->implicit[0];
    pick->implicit[3] = pick->implicit[1];
    pick->implicit[0] = pick->implicit[1] = nullptr;
    int answer = de::operateAndCheckImplicit(point.output, point.relation, pick);
    if (answer != 1) {
        destroy({pick->implicit[3], pick->implicit[2]});
        pick->implicit[2] = pick->implicit[3] = nullptr;
    }
    return answer;
}

namespace {

// The state bit of an edge or face made only on the way to what the pick stands for.
constexpr int kPickedPart = 256;

// The pair that a pick's slot and the next hold, moved to later slots or destroyed.
void movePair(DEPickInfo* pick, int from, int to)
{
    // The source slots are cleared last, so the target must lie at least two slots away: 0 to 2 or
    // 0 to 3 works, 0 to 1 would overwrite the relation before it is copied. Whatever the target
    // slots held is overwritten, not destroyed.
    pick->implicit[to] = pick->implicit[from];
    pick->implicit[to + 1] = pick->implicit[from + 1];
    pick->implicit[from] = pick->implicit[from + 1] = nullptr;
}

void dropPair(DEPickInfo* pick, int slot)
{
    destroy({pick->implicit[slot + 1], pick->implicit[slot]});
    // Clearing the slots keeps the pick from handing out destroyed objects.
    pick->implicit[slot] = pick->implicit[slot + 1] = nullptr;
}

// What follows a part for a pick on it and other: the class of the relation made next, or 0 when
// the part and other make nothing.
int followerClass(int pickKind, sDEObject* other)
{
    // For 9, 10 and 11 the result depends on what other is, and the first matching test wins; the
    // remaining kinds need the part alone and never look at other.
    switch (pickKind) {
    case 9:
        if (de::getMKLine3(other))
            return id::point_by_two_coplanar_lines3;
        return de::getMKConic3(other) ? id::points_by_line_and_conic3 : 0;
    case 10:
        if (de::getMKPlane3(other))
            return id::point_by_line_and_plane3;
        return DEIsA(other, id::quadric3) > 0 ? id::points_by_line_and_quadric3 : 0;
    case 11:
        // This is the same relation class as for kind 10 with the roles exchanged: here the part
        // is the plane and other the line.
        if (de::getMKLine3(other))
            return id::point_by_line_and_plane3;
        return de::getMKConic3(other) ? id::points_by_plane_and_conic3 : 0;
    case 15:
        return id::line_of_subline3;
    case 17:
        return id::free_point_on_line3;
    case 24:
        return id::plane_of_subplane3;
    case 26:
        return id::free_point_on_plane3;
    default:
        return 0;
    }
}

// The relation that follows the part and its output.
Made makeFollower(sDEObject* owner, int follower, sDEObject* part, sDEObject* other, bool face)
{
    switch (follower) {
    case id::line_of_subline3:
        return makeRelation(owner, follower, {{id::in_subline, {part}}}, id::line3, id::out_line);
    case id::free_point_on_line3:
        return makeRelation(owner, follower, {{id::in_line, {part}}}, id::point3, id::out_point);
    case id::plane_of_subplane3:
        return makeRelation(owner, follower, {{id::in_subplane, {part}}}, id::plane3, id::out_plane);
    case id::free_point_on_plane3:
        return makeRelation(owner, follower, {{id::in_plane, {part}}}, id::point3, id::out_point);
    case id::point_by_two_coplanar_lines3:
        return makeRelation(owner, follower, {{id::in_lines, {part, other}}}, id::point3, id::out_point);
    default:
        // Only point_by_line_and_plane3 arrives here, as follow deals with the two-point classes
        // itself. An edge (kind 10) goes in as the line and other as the plane; a face (kind 11)
        // goes in as the plane and other as the line.
        return makeRelation(owner, follower, {{id::in_line, {face ? other : part}}, {id::in_plane, {face ? part : other}}},
                            id::point3, id::out_point);
    }
}

// The part's pair, in the first two slots, moves to the slot where the follower leaves it, and
// goes when the follower's output is not defined.
int follow(DECreateImplicitObjects* cio, DEPickInfo* pick, int follower, sDEObject* other, bool face)
{
    // Read before the pair moves, since movePair clears this slot.
    sDEObject* part = pick->implicit[0];
    if (follower == id::points_by_line_and_conic3 || follower == id::points_by_line_and_quadric3
        || follower == id::points_by_plane_and_conic3) {
        // The two points and their relation fill the first three slots.
        const int partInput = follower == id::points_by_plane_and_conic3 ? id::in_plane : id::in_line;
        const int otherInput = follower == id::points_by_line_and_quadric3 ? id::in_quadric : id::in_conic;
        // The part goes to slots 3 and 4 because the two points and their relation will take 0, 1
        // and 2.
        movePair(pick, 0, 3);
        int answer = pointPair(cio, follower, {{partInput, {part}}, {otherInput, {other}}});
        if (answer != 1)
            dropPair(pick, 3);
        return answer;
    }
    Made made = makeFollower(cio->owner, follower, part, other, face);
    if (!made.relation) {
        dropPair(pick, 0);
        return -1;
    }
    if (follower == id::free_point_on_line3 || follower == id::free_point_on_plane3) {
        // A point that finds no place goes alone; the part stays in the pick.
        int placed = placeAtPick(made, cio->pv);
        if (placed != 1)
            return placed;
    }
    // One output and its relation need only slots 0 and 1, so the part's pair fits in 2 and 3. It
    // moves after the placing, which is why an unplaced point leaves it untouched.
    movePair(pick, 0, 2);
    int answer = de::operateAndCheckImplicit(made.output, made.relation, pick);
    if (answer != 1)
        dropPair(pick, 2);
    return answer;
}

} // namespace

int partPick(sDEObject* whole, Part part, DECreateImplicitObjects* cio, DEPickInfo* pick, sDEObject* other)
{
    // These two kinds ask for the edge or face itself, so nothing follows and other is not
    // examined.
    const bool alone = pick->kind == 13 || pick->kind == 22;
    const int follower = alone ? 0 : followerClass(pick->kind, other);
    Made made = part.face
        ? makeRelation(cio->owner, part.relationClass, {{part.wholeAttribute, {whole}}}, id::subplane3, id::out_subplane)
        : makeRelation(cio->owner, part.relationClass, {{part.wholeAttribute, {whole}}}, id::subline3, id::out_subline);
    if (!made.relation)
        return -1;
    int placed = placeAtPick(made, cio->pv);
    if (placed != 1)
        return placed;
    int answer = de::operateAndCheckImplicit(made.output, made.relation, pick);
    if (answer != 1 || alone)
        return answer;
    // The mask and the value are the same bit, so the output's other state bits keep their values.
    if (pick->kind != 24)
        DESetObjectStateBits(made.output, kPickedPart, kPickedPart);
    // This is tested only after the part was made, placed and operated, so a failure in those
    // steps is answered before this 0.
    if (follower == 0) {
        dropPair(pick, 0);
        return 0;
    }
    return follow(cio, pick, follower, other, part.face);
}

bool areBothLines(const DEPickInfo* pick)
{
    return de::getMKLine3(pick->objects[0]) && de::getMKLine3(pick->objects[1]);
}

// Does not check its inputs: linesCrossing calls areBothLines first.
int crossingOfTwoLines(DECreateImplicitObjects* cio, DEPickInfo* pick)
{
    Made made = makeRelation(cio->owner, id::point_by_two_coplanar_lines3,
                             {{id::in_lines, {pick->objects[0], pick->objects[1]}}}, id::point3, id::out_point);
    return made.relation ? de::operateAndCheckImplicit(made.output, made.relation, pick) : -1;
}

// The unnamed object parameter is there to match OtherPicks, so that byPickTable can take this
// function as its Others.
std::optional<int> linesCrossing(sDEObject*, DECreateImplicitObjects* cio, DEPickInfo* pick)
{
    // The kind is tested first, so the two picked objects are not read for other picks.
    if (pick->kind == 7 && areBothLines(pick))
        return crossingOfTwoLines(cio, pick);
    return std::nullopt;
}

} // namespace g3::kind
