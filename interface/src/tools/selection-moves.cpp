/*
 * Moves a selection by translating its roots together, all by the displacement of one dragged
 * point. beginMoveSelection collects the roots and constraining relations, folds their constraints
 * into one and chooses the handle: an object that a constraint names, or else a temporary point.
 * moveSelection passes a drag event to that handle's relation, measures how far the point went and
 * sends the displacement to the other roots' relations. endMoveSelection ends the handle's drag
 * and destroys what was created for it. The three calls share one SelectionMoveManipulatorData,
 * which the first fills and the last clears of its handle, so they must run in that order.
 */
#include "tools/selection-moves.h"

#include "helpers/engine-objects.h"
#include "helpers/failure.h"
#include "ids/geometry-ids.h"
#include "rendering/gl-math.h"

#include "de/de-geometry-records.h"
#include "de/de-kernel-temporaries.h"
#include "de/de-streams.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace ui {

namespace {

constexpr int lockedBit = 64;
constexpr int handleRelationBits = 0x700;
constexpr int handlePointBits = 0x610;
constexpr int planeHandlePointBits = 0x710;
constexpr int handleSupportBits = 0x701;
// All eleven low bits are written, not just those set in a pattern: a point marked 0x610 has bit
// 0x100 cleared, and none of the patterns leaves the locked bit 0x40 set. Higher bits keep the
// state that creation gave them.
constexpr int handleBitsMask = 0x7ff;
// Weights count as zero from the kernel's precision on; constraint directions are compared at
// the drag constraints' coarser one.
constexpr int weightPrecision = 40;
constexpr int constraintPrecision = 20;

using Vector3 = std::array<double, 3>;

bool isZeroWeight(double w)
{
    return de::glmath::isZero(w, weightPrecision);
}

// The set starts with the relation itself, so callers must skip it or count it on purpose. If no
// set can be made the result is empty, which the dependence tests read as having no inputs.
std::set<sDEObject*> inputsOf(sDEObject* relation, int recursive, sDEObject* owner)
{
    OwnedObjectSet set = newObjectSet();
    if (!set)
        return {};
    DEInsertObjectInSet(set.get(), relation);
    DEExtendSetToInputs(set.get(), recursive, owner);
    return objectsIn(set.get());
}

// A drawn object moves with its selected inputs when they are all of its construction's objects
// but its relation: the relation and the drawn objects among its inputs count, the controlling
// relations that the extension adds on the way do not.
bool movesWithItsInputs(sDEObject* relation, const std::set<sDEObject*>& drawn)
{
    // For a relation with two drawn points as inputs, counted reaches 3. With both points
    // selected, 2 + 1 equals 3 and the object is left to its inputs; with one selected, 1 + 1 does
    // not, and the object needs a root of its own.
    std::size_t counted = 0;
    std::size_t selected = 0;
    for (sDEObject* input : inputsOf(relation, 1, nullptr)) {
        if (input != relation && !isA(input, de::id::geometric_object))
            continue;
        ++counted;
        if (drawn.contains(input))
            ++selected;
    }
    // Without the first test a relation that has no drawn inputs would pass, as 0 + 1 equals its
    // count of 1, and a free point would never become a root.
    return selected > 0 && selected + 1 == counted;
}

// Roots whose relation is of engine class 2095 stand for that relation's first in_object.
void replaceIndirectRoots(std::set<sDEObject*>& roots)
{
    // Changing the set invalidates the iteration over it, so each replacement leaves the inner
    // loop and starts a new pass. The repeated passes also resolve a target that is itself
    // controlled by such a relation; the loop ends after a pass that replaces nothing.
    for (bool replaced = true; replaced;) {
        replaced = false;
        for (sDEObject* root : roots) {
            sDEObject* relation = DEGetControllingRelation(root);
            if (isA(relation, de::id::engine_class_2095)) {
                roots.erase(root);
                // A root whose relation has no in_object is dropped without a substitute.
                if (sDEObject* target = DEGetAttributeElement(relation, de::id::in_object, 0))
                    roots.insert(target);
                replaced = true;
                break;
            }
        }
    }
}

// A root that depends on another root moves with it.
void removeDependentRoots(std::set<sDEObject*>& roots)
{
    for (auto it = roots.begin(); it != roots.end();) {
        sDEObject* relation = DEGetControllingRelation(*it);
        bool dependent = false;
        if (relation)
            for (sDEObject* input : inputsOf(relation, 1, nullptr))
                if (input != *it && roots.contains(input)) {
                    // Keeping such a root could move it twice, once through its input and once by
                    // its own translate message.
                    dependent = true;
                    break;
                }
        // Erasing takes effect at once, so a root already removed no longer counts as an input of
        // those examined later.
        it = dependent ? roots.erase(it) : std::next(it);
    }
}

// Whether the vectors span at most a plane, at the constraints' precision.
bool spanAPlane(std::vector<Vector3> rows)
{
    // Pivots are measured against the largest component of all rows, which makes the tolerance
    // relative to the size of the vectors. If every component is zero there is nothing to divide
    // by, and the rows trivially lie in a plane.
    double scale = 0.0;
    for (const Vector3& row : rows)
        for (double x : row)
            scale = std::max(scale, std::fabs(x));
    if (scale == 0.0)
        return true;
    // Gaussian elimination counts the independent rows. For (1,0,0), (0,1,0), (1,1,0) the first
    // two columns each give a pivot and reduce the third row to zero, so the rank is 2 and the
    // answer true; with (0,0,1) as third row the rank is 3 and the answer false.
    int rank = 0;
    for (int column = 0; column < 3 && rank < int(rows.size()); ++column) {
        auto pivot = std::max_element(rows.begin() + rank, rows.end(), [column](const Vector3& a, const Vector3& b) {
            return std::fabs(a[std::size_t(column)]) < std::fabs(b[std::size_t(column)]);
        });
        const double p = (*pivot)[std::size_t(column)];
        // A column without a usable pivot is passed over and rank stays, so the next column is
        // tried on the same rows.
        if (de::glmath::isZero(p / scale, constraintPrecision))
            continue;
        std::swap(*pivot, rows[std::size_t(rank)]);
        for (std::size_t r = std::size_t(rank) + 1; r < rows.size(); ++r) {
            const double f = rows[r][std::size_t(column)] / p;
            for (std::size_t c = 0; c < 3; ++c)
                rows[r][c] -= f * rows[std::size_t(rank)][c];
        }
        ++rank;
    }
    return rank <= 2;
}

Vector3 firstOf(const DEQueryFreeTranslate& q)
{
    return {q.v[0], q.v[1], q.v[2]};
}

Vector3 secondOf(const DEQueryFreeTranslate& q)
{
    return {q.v[3], q.v[4], q.v[5]};
}

// Takes the mean absolute component of the cross product, so opposite directions count as
// parallel: (1,0,0) with (-1,0,0) gives 0, with (0,1,0) it gives 1/3. The lengths are not divided
// out, so the tolerance applies to the product as it is.
bool parallel(const Vector3& q, const Vector3& k)
{
    const double s = (std::fabs(q[0] * k[1] - q[1] * k[0]) + std::fabs(q[0] * k[2] - q[2] * k[0])
                      + std::fabs(q[1] * k[2] - q[2] * k[1]))
        / 3.0;
    return de::glmath::isZero(s, constraintPrecision);
}

// Folds one root's constraint q into the accumulated k; false when the two cannot hold at once.
bool combine(DEQueryFreeTranslate& k, const DEQueryFreeTranslate& q)
{
    // A move has a single handle, so two constraints that both name an object are refused, even if
    // they name the same one.
    if (q.object && k.object)
        return false;
    const sDEObject* named = q.object;
    // A candidate that is free in space restricts nothing, but an object it names is still taken
    // over at the end.
    if (q.kind == 0) {
    } else if (k.kind == 0) {
        k = q;
    } else if (k.kind == 1 && q.kind == 1) {
        // Two lines agree if they are parallel; k keeps its own vector.
        if (!parallel(firstOf(q), firstOf(k)))
            return false;
    } else if (k.kind == 1 && q.kind == 2) {
        // The line has to lie in the plane's directions, and k stays the line, being the narrower
        // of the two. An object named by the plane constraint is refused, since as the handle it
        // could leave the line.
        if (q.object || !spanAPlane({firstOf(q), secondOf(q), firstOf(k)}))
            return false;
    } else if (k.kind == 2 && q.kind == 2) {
        // Two planes must have the same directions. Planes that merely share a line are refused,
        // not narrowed to that line: the xy and xz directions together have rank 3.
        if (!spanAPlane({firstOf(q), secondOf(q), firstOf(k), secondOf(k)}))
            return false;
    } else if (k.kind == 2 && q.kind == 1) {
        if (k.object || !spanAPlane({firstOf(k), secondOf(k), firstOf(q)}))
            return false;
        // The line is the narrower constraint and replaces the plane.
        k = q;
    }
    if (named)
        k.object = const_cast<sDEObject*>(named);
    return true;
}

// A constraining relation is asked about its own constraint, any other candidate through its
// controlling relation and with a different message. An answer other than 1 gives no constraint at
// all, which is not the same as a free one: beginMoveSelection then gives up the move.
std::optional<DEQueryFreeTranslate> constraintOf(sDEObject* candidate, const std::set<sDEObject*>& relations)
{
    DEQueryFreeTranslate q{};
    if (relations.contains(candidate))
        return DEProcessMessage(candidate, de::id::query_translation_constraint, &q) == 1 ? std::optional(q)
                                                                                             : std::nullopt;
    sDEObject* relation = DEGetControllingRelation(candidate);
    if (!relation || DEProcessMessage(relation, de::id::query_free_translate, &q) != 1)
        return std::nullopt;
    return q;
}

// The mean of the finite point roots; nothing when a point cannot be read or none is finite.
std::optional<std::array<double, 4>> meanOfPointRoots(const DEMathKernel* mk, const std::set<sDEObject*>& roots)
{
    // The weight is preset to 1 and left out of the summing, so the result is already a normalised
    // point.
    std::array<double, 4> sum{0.0, 0.0, 0.0, 1.0};
    int count = 0;
    for (sDEObject* root : roots) {
        if (!isA(root, geometry::point3))
            continue;
        double h[4] = {0.0, 0.0, 0.0, 0.0};
        if (!pointCoordinates(mk, root, h))
            return std::nullopt;
        // A point at infinity has no position to average. It is passed over here but still moves
        // as a root.
        if (isZeroWeight(h[3]))
            continue;
        // Coordinates are divided by their weight before summing: (2,0,0,2) and (3,0,0,1) stand
        // for x = 1 and x = 3, so the mean has x = 2.
        for (int i = 0; i < 3; ++i)
            sum[std::size_t(i)] += h[i] / h[3];
        ++count;
    }
    if (count == 0)
        return std::nullopt;
    for (int i = 0; i < 3; ++i)
        sum[std::size_t(i)] /= count;
    return sum;
}

sDEObject* createMarked(int classId, sDEObject* owner, void* data, int bits)
{
    sDEObject* object = DECreateObject(classId, owner, data);
    if (object)
        DESetObjectStateBits(object, handleBitsMask, bits);
    return object;
}

// The line or plane that a constrained handle runs on: through the anchor and the points at
// infinity of the constraint's vectors.
bool setSupport(const DEMathKernel* mk, sDEObject* support, const double anchor[4], const SelectionMoveManipulatorData& md)
{
    de::TemporaryPoint3 a(mk), u(mk), v(mk);
    if (!a || !u || !v)
        return false;
    // Weight 0 turns a vector into the point at infinity in its direction, so joining it to the
    // anchor gives a line along that vector. For a line constraint the second point goes unused.
    const double first[4] = {md.first[0], md.first[1], md.first[2], 0.0};
    const double second[4] = {md.second[0], md.second[1], md.second[2], 0.0};
    mk->SetPointDoubleCoordinates3(anchor, a.get());
    mk->SetPointDoubleCoordinates3(first, u.get());
    mk->SetPointDoubleCoordinates3(second, v.get());
    // The object hands out its kernel line or plane, and the kernel writes the result straight
    // into it; no further message sets the geometry.
    if (md.constraintKind == 1) {
        sMKLine3* line = nullptr;
        return DEProcessMessage(support, de::id::get_kernel_handle, &line) >= 0 && line
            && mk->GetLineByTwoPoints3(a.get(), u.get(), line) > 0;
    }
    sMKPlane3* plane = nullptr;
    return DEProcessMessage(support, de::id::get_kernel_handle, &plane) >= 0 && plane
        && mk->GetPlaneByThreePoints3(a.get(), u.get(), v.get(), plane) > 0;
}

// The temporary handle of a move at the anchor: a free point, on a line or in a plane.
bool createHandle(const DEMathKernel* mk, SelectionMoveManipulatorData& md, sDEObject* owner, double anchor[4])
{
    // Indexed by constraintKind, so the order must stay space, line, plane.
    static constexpr int relationClass[] = {geometry::free_point_in_space3, geometry::free_point_on_line3,
                                            geometry::free_point_on_plane3};
    const int kind = md.constraintKind;
    const bool inSpace = kind == 0;
    sDEObject* relation = createMarked(relationClass[kind], owner, inSpace ? anchor : nullptr, handleRelationBits);
    sDEObject* point =
        createMarked(geometry::point3, owner, inSpace ? anchor : nullptr, kind == 2 ? planeHandlePointBits : handlePointBits);
    sDEObject* support = inSpace ? nullptr : createMarked(kind == 1 ? geometry::line3 : geometry::plane3, owner, nullptr, handleSupportBits);
    // Both are stored before the check, so that after a failure destroyHandle finds whichever was
    // created. The support is destroyed here instead, because it may not yet be linked to the
    // relation and destroyHandle reaches it through the relation's inputs.
    md.handleRelation = relation;
    md.handlePoint = point;
    if (!relation || !point || (!inSpace && (!support || !setSupport(mk, support, anchor, md)))) {
        if (support)
            DEDestroyObject(support);
        return false;
    }
    DESetAttribute(relation, geometry::out_point, 1, &point);
    if (!inSpace)
        DESetAttribute(relation, kind == 1 ? geometry::in_line : geometry::in_plane, 1, &support);
    DEProcessMessage(relation, de::id::link_attributes, nullptr);
    // A constrained handle is not evaluated yet: beginMoveSelection sends operate once the
    // relation has had its first drag event.
    if (inSpace)
        DEProcessMessage(relation, de::id::operate, nullptr);
    return true;
}

void destroyHandle(SelectionMoveManipulatorData& md)
{
    if (md.handlePoint)
        DEDestroyObject(md.handlePoint);
    if (md.handleRelation) {
        // The temporary line or plane goes with the relation that runs on it.
        for (sDEObject* object : inputsOf(md.handleRelation, 0, DEGetOwner(md.handleRelation)))
            DEDestroyObject(object);
    }
    // Cleared so that a second call destroys nothing.
    md.handlePoint = nullptr;
    md.handleRelation = nullptr;
}

// The drag event passed to the handle's relation with the handle's own drag state.
int passToHandle(SelectionMoveManipulatorData& md, DEProcessManipulatorInput& input)
{
    // The state field belongs to the caller's own drag, while the handle's relation expects the
    // state it left there last time. The two are swapped around the message, and the handle's is
    // read back afterwards because the relation may have replaced or released it.
    void* callerState = input.state;
    input.state = md.handleState;
    const int answer = DEProcessMessage(md.handleRelation, de::id::process_manipulator_input, &input);
    md.handleState = input.state;
    input.state = callerState;
    return answer;
}

void showArrowHints(DEProcessManipulatorInput& input, const double at[4], const SelectionMoveManipulatorData& md)
{
    if (!input.hints || !input.hints->process)
        return;
    const double* vectors[] = {md.first, md.second};
    // The constraint kind is also the number of vectors in use: no arrow for a free move, one for
    // a line, two for a plane.
    for (int i = 0; i < md.constraintKind; ++i) {
        sDEObject* hint = DECreateObject(geometry::arrowhint3, input.owner, nullptr);
        if (!hint)
            continue;
        DEArrowhintInfo info{{at[0], at[1], at[2]}, {vectors[i][0], vectors[i][1], vectors[i][2]}};
        DEProcessMessage(hint, geometry::set_arrowhint_info, &info);
        input.hints->process(input.hints->data, hint);
    }
}

double dot(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Picking gives a parameter on the line, which a second call turns into a point. The conic and
// plane versions below take the same two steps, and either step failing means no point.
bool pointOnLine(const DEMathKernel* mk, const sMKLine3* line, sMKPickingRay* ray, sMKPoint3* out)
{
    de::TemporaryLineParameter3 t(mk);
    return t && line && mk->PickPointOnLine3(line, ray, t.get()) > 0 && mk->GetPointFromLineParameter3(t.get(), line, out) > 0;
}

bool pointOnConic(const DEMathKernel* mk, const sMKConic3* conic, sMKPickingRay* ray, sMKPoint3* out)
{
    de::TemporaryConicParameter3 t(mk);
    return t && conic && mk->PickPointOnConic3(conic, ray, t.get()) > 0
        && mk->GetPointFromConicParameter3(t.get(), conic, out) > 0;
}

bool pointOnPlane(const DEMathKernel* mk, const sMKPlane3* plane, sMKPickingRay* ray, sMKPoint3* out)
{
    de::TemporaryPlaneParameter3 t(mk);
    return t && plane && mk->PickPointOnPlane3(plane, ray, t.get()) > 0
        && mk->GetPointFromPlaneParameter3(t.get(), plane, out) > 0;
}

bool pointOnNet(const DEMathKernel* mk, const sMKNet3* net, sMKPickingRay* ray, sMKPoint3* out)
{
    constexpr int facePick = 3;
    // The kernel first finds the face that the ray meets, then the point is picked on that face's
    // plane. The kind and symbol are output arguments whose values are not used.
    sMKNetElement element{};
    de::TemporaryPlane3 plane(mk);
    de::TemporaryPlaneSubset3 subset(mk);
    int kind = 0;
    MKRegularPolygonSymbol symbol{};
    return net && plane && subset && mk->PickNetElement3(net, facePick, ray, &element) > 0
        && mk->GetNetFace3(net, element.face, plane.get(), subset.get(), &kind, &symbol) > 0
        && pointOnPlane(mk, plane.get(), ray, out);
}

// The object's point under the ray into out, by the kind of object.
bool pickPoint(const DEMathKernel* mk, sDEObject* object, sMKPickingRay* ray, sMKPoint3* out)
{
    // A point answers with its own position, whatever the ray. The coordinates are copied into
    // out, so the object's kernel point is not changed.
    if (isA(object, geometry::point3)) {
        sMKPoint3* handle = nullptr;
        double h[4];
        return DEProcessMessage(object, de::id::get_kernel_handle, &handle) >= 0 && handle
            && mk->GetPointDoubleCoordinates3(handle, h) >= 0 && mk->SetPointDoubleCoordinates3(h, out) >= 0;
    }
    // Only the underlying line is picked, so the ends of a bounded object play no part; bounded
    // conics and planes are treated alike below.
    if (isA(object, geometry::line3) || isA(object, geometry::subline3) || isA(object, geometry::vector3)) {
        DESubline3Info info{};
        return DEProcessMessage(object, geometry::get_subline3_info, &info) == 1 && pointOnLine(mk, info.line, ray, out);
    }
    if (isA(object, geometry::conic3) || isA(object, geometry::subconic3)) {
        DESubconic3Info info{};
        return DEProcessMessage(object, geometry::get_subconic3_info, &info) == 1 && pointOnConic(mk, info.conic, ray, out);
    }
    if (isA(object, geometry::plane3) || isA(object, geometry::subplane3)) {
        DESubplane3Info info{};
        return DEProcessMessage(object, geometry::get_subplane3_info, &info) == 1 && pointOnPlane(mk, info.plane, ray, out);
    }
    if (isA(object, geometry::polynet3)) {
        DEPolynet3Info info{};
        return DEProcessMessage(object, geometry::get_polynet3_info, &info) == 1 && pointOnNet(mk, info.handle, ray, out);
    }
    return false;
}

} // namespace

namespace {

// The roots and the constraining relations of the set.
std::pair<std::set<sDEObject*>, std::set<sDEObject*>> translationRootsOf(sDEObjectSet* objects)
{
    std::pair<std::set<sDEObject*>, std::set<sDEObject*>> found;
    getTranslationRoots(objects, found.first, found.second);
    return found;
}

} // namespace

void getTranslationRoots(sDEObjectSet* selection, std::set<sDEObject*>& roots, std::set<sDEObject*>& relations)
{
    std::set<sDEObject*> drawn;
    for (sDEObject* object : objectsIn(selection))
        if (isA(object, de::id::geometric_object) && DEGetControllingRelation(object))
            drawn.insert(object);
    // The streams write into the caller's sets, so a relation that answers get_translation_roots
    // adds its roots and constraining relations there directly. Nothing is cleared first.
    DEObjectStreamToSet toRoots(roots);
    DEObjectStreamToSet toRelations(relations);
    sDEObjectStream rootStream = toRoots.stream();
    sDEObjectStream relationStream = toRelations.stream();
    for (sDEObject* object : drawn) {
        sDEObject* relation = DEGetControllingRelation(object);
        if (movesWithItsInputs(relation, drawn))
            continue;
        DEFreeTranslateRoots request{&rootStream, &relationStream};
        // An answer of 1 means the relation has named the roots itself; otherwise the drawn object
        // is its own root.
        if (DEProcessMessage(relation, de::id::get_translation_roots, &request) != 1)
            roots.insert(object);
    }
    // Replacement comes first because a target it brings in may depend on another root, or be the
    // input of one, and must take part in the dependence test.
    replaceIndirectRoots(roots);
    removeDependentRoots(roots);
}

bool getPointFromPickingRay(sDEObject* object, sMKPickingRay* ray, double xyzw[4])
{
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (UI_FAILS(mk != nullptr, "mk != 0") || !object || !ray)
        return false;
    de::TemporaryPoint3 point(mk);
    double h[4] = {0.0, 0.0, 0.0, 0.0};
    // xyzw is written only on success. beginMoveSelection relies on this: it passes its anchor,
    // which keeps the mean when the grabbed object gives no point.
    if (!point || !pickPoint(mk, object, ray, point.get()) || mk->GetPointDoubleCoordinates3(point.get(), h) < 0
        || isZeroWeight(h[3]))
        return false;
    for (int i = 0; i < 3; ++i)
        xyzw[i] = h[i] / h[3];
    xyzw[3] = 1.0;
    return true;
}

bool beginMoveSelection(sDEObjectSet* objects, sDEObject* grabbed, SelectionMoveManipulatorData* move,
                        DEProcessManipulatorInput* input, bool project, bool refuseLocked)
{
    if (!move || !input || !input->event || !input->event->pickVector || !input->event->pickVector->hasRay)
        return false;
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (UI_FAILS(mk != nullptr, "mk != 0"))
        return false;
    *move = SelectionMoveManipulatorData{};
    const auto [roots, relations] = translationRootsOf(objects);
    // Constraining relations take part in the constraint and the lock test, but moveSelection
    // translates only the roots.
    std::set<sDEObject*> candidates = roots;
    candidates.insert(relations.begin(), relations.end());
    // Zeroed, this is the free constraint, which each candidate can then narrow.
    DEQueryFreeTranslate k{};
    for (sDEObject* candidate : candidates) {
        if (UI_FAILS(candidate != nullptr, "object!=0"))
            continue;
        if (refuseLocked && DEGetObjectStateBits(candidate, lockedBit))
            return false;
        const std::optional<DEQueryFreeTranslate> q = constraintOf(candidate, relations);
        // Nothing has been created up to this point, so refusing the move needs no cleanup.
        if (!q || !combine(k, *q))
            return false;
    }
    if (candidates.empty())
        return false;
    std::copy(k.v, k.v + 3, move->first);
    std::copy(k.v + 3, k.v + 6, move->second);
    move->constraintKind = k.kind;
    move->constrainingObject = k.object;
    const DEPickVector& pv = *input->event->pickVector;
    // A named object is dragged through its own relation and no temporary handle is made. A
    // non-null constrainingObject later tells endMoveSelection not to destroy it.
    if (k.object) {
        move->handlePoint = k.object;
        move->handleRelation = DEGetControllingRelation(k.object);
    } else {
        // Needed even when an object was grabbed, so a selection whose roots include no finite
        // point cannot be moved this way.
        std::optional<std::array<double, 4>> mean = meanOfPointRoots(mk, roots);
        if (!mean)
            return false;
        std::array<double, 4> anchor = *mean;
        sMKPickingRay ray{pv.origin, pv.direction, DE_PICKING_DISTANCE3, DE_PICKING_LAMBDA3};
        const bool onGrabbed = grabbed && getPointFromPickingRay(grabbed, &ray, anchor.data());
        // The anchor moves to the foot of its perpendicular on the pick ray, which takes a
        // direction of unit length. With origin (0,0,0), direction (0,0,1) and anchor (3,4,5), t
        // is 5 and the anchor becomes (0,0,5). A grabbed point in a free move stays where it was
        // found.
        if (!(onGrabbed && k.kind == 0) && project) {
            double offset[3] = {anchor[0] - pv.origin[0], anchor[1] - pv.origin[1], anchor[2] - pv.origin[2]};
            const double t = dot(offset, pv.direction);
            for (std::size_t i = 0; i < 3; ++i)
                anchor[i] = pv.origin[i] + t * pv.direction[i];
        }
        anchor[3] = 1.0;
        if (!createHandle(mk, *move, input->owner, anchor.data())) {
            destroyHandle(*move);
            return false;
        }
    }
    // The handle's relation starts with no drag state of its own. What it leaves in the field
    // becomes handleState, and the caller gets its own state back.
    void* callerState = input->state;
    input->state = nullptr;
    bool ok = DEProcessMessage(move->handleRelation, de::id::process_manipulator_input, input) >= 0;
    DEProcessMessage(move->handleRelation, de::id::operate, nullptr);
    // A projected temporary handle receives the same event a second time as kind 5, continuing
    // with the state from the first. The caller's event is left with kind 4.
    if (project && !k.object) {
        input->event->kind = 5;
        // The message stands before ok in the condition, so it is sent even if the first event
        // failed.
        ok = DEProcessMessage(move->handleRelation, de::id::process_manipulator_input, input) >= 0 && ok;
        input->event->kind = 4;
        DEProcessMessage(move->handleRelation, de::id::operate, nullptr);
    }
    move->handleState = input->state;
    input->state = callerState;
    // Ending without an event lets the relation release its drag state before the temporary handle
    // is destroyed.
    if (!ok && !k.object)
        endMoveSelection(move, nullptr);
    return ok;
}

bool moveSelection(sDEObjectSet* objects, SelectionMoveManipulatorData* move, DEProcessManipulatorInput* input)
{
    if (UI_FAILS(move != nullptr, "md!=0") || UI_FAILS(input != nullptr, "pmi!=0"))
        return false;
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (UI_FAILS(mk != nullptr, "mk != 0"))
        return false;
    const std::set<sDEObject*> roots = translationRootsOf(objects).first;
    // Read before the event is passed on, so the displacement covers this one event and not the
    // whole drag.
    double before[4];
    if (!pointCoordinates(mk, move->handlePoint, before))
        return false;
    sDEObjectStream* callerHints = input->hints;
    // Under a constraint the handle's relation gets no hint stream, as showArrowHints draws the
    // arrows for the constraint's vectors instead. In a free move the relation's own hints pass
    // through.
    if (move->constraintKind != 0)
        input->hints = nullptr;
    bool ok = passToHandle(*move, *input) >= 0;
    // The relation must recompute the point before its new position is read.
    DEProcessMessage(move->handleRelation, de::id::operate, nullptr);
    input->hints = callerHints;
    double after[4];
    if (!pointCoordinates(mk, move->handlePoint, after))
        return false;
    input->object = move->handlePoint;
    // No difference can be formed with a point at infinity, so the roots stay put and the handle's
    // answer decides.
    if (isZeroWeight(before[3]) || isZeroWeight(after[3]))
        return ok;
    for (int i = 0; i < 3; ++i) {
        before[i] /= before[3];
        after[i] /= after[3];
    }
    showArrowHints(*input, after, *move);
    double delta[3] = {after[0] - before[0], after[1] - before[1], after[2] - before[2]};
    double displacement[3] = {delta[0], delta[1], delta[2]};
    // The displacement is rebuilt from its components along the constraint's vectors, which is a
    // projection if they are perpendicular and of unit length. With (1,0,0) and (0,1,0), a delta
    // of (2,3,4) becomes (2,3,0).
    if (move->constraintKind != 0) {
        const double* vectors[] = {move->first, move->second};
        std::fill(displacement, displacement + 3, 0.0);
        for (int v = 0; v < move->constraintKind; ++v) {
            const double along = dot(delta, vectors[v]);
            for (int i = 0; i < 3; ++i)
                displacement[i] += along * vectors[v][i];
        }
    }
    for (sDEObject* root : roots) {
        sDEObject* relation = DEGetControllingRelation(root);
        // A root that is itself the handle has already moved with the drag event, and translating
        // it again would double its step. One root accepting the translation is enough for
        // success.
        if (relation && relation != move->handleRelation && DEProcessMessage(relation, de::id::translate, displacement) == 1)
            ok = true;
    }
    return ok;
}

bool endMoveSelection(SelectionMoveManipulatorData* move, DEProcessManipulatorInput* input)
{
    if (UI_FAILS(move != nullptr, "md!=0"))
        return false;
    if (input && move->handleRelation) {
        passToHandle(*move, *input);
    } else if (move->handleRelation && move->handleState) {
        // Without the caller's event the handle still gets a drag end, so that its relation frees
        // the drag state it keeps.
        DEInputEvent end{};
        end.kind = 6;
        DEProcessManipulatorInput ending{};
        ending.event = &end;
        passToHandle(*move, ending);
    }
    // The handle is an object of the document here, so it is let go and not destroyed.
    if (move->constrainingObject) {
        move->handlePoint = nullptr;
        move->handleRelation = nullptr;
        return true;
    }
    destroyHandle(*move);
    return true;
}

bool isObjectHidden(sDEObject* object)
{
    // A real is judged by the first label that contains it.
    sDEObject* shown = isA(object, de::id::real) ? de::getFirstContainingLabel(object) : object;
    sDEObject* layer = shown ? DEGetAttributeElement(shown, de::id::engine_attribute_2064, 0) : nullptr;
    if (!layer)
        return true;
    int value = 0;
    // A value of 3 means shown and 2 hidden; a layer that does not answer counts as hidden, like
    // an object without a layer.
    return !(DEProcessMessage(layer, de::id::get_int_value, &value) == 1 && (value & 1) != 0);
}

} // namespace ui
