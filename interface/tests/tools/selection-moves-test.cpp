// Selection moves: the roots of a selection, the constraints their relations combine into, the
// handle and what a drag step translates, over scripted relations; points under a ray over the
// geometry module's own kinds.
#include "geometry-document-fixture.h"

#include "tools/selection-moves.h"
#include "helpers/engine-objects.h"

#include "ids/geometry-ids.h"

#include "de/de-geometry-records.h"

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <optional>

namespace ui::test {
namespace {

// Class numbers the test registers for itself. SetUp scripts answers to query_free_translate and
// translate for rootRelation; midpointRelation gets none and serves just to tie a point to its
// inputs.
constexpr int rootRelation = 7111;
constexpr int midpointRelation = 7112;

using Vector = std::array<double, 3>;

// A relation's answer to query_free_translate.
struct Constraint {
    // 0 leaves the point free, 1 lets it move along first, 2 within the plane that first and
    // second span. The vectors need not have unit length, as a combine case shows with (2, 0, 0).
    int kind;
    Vector first;
    Vector second;
};

// Plays the engine's side of a selection move. Points, lines and planes get real kernel handles,
// kept in maps by object, while the root relations answer from constraints and note what they are
// told in translated, which the tests then read.
class ScriptedMoveTest : public InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        mk = DEGetMathKernelInstance();
        ASSERT_NE(mk, nullptr);
        ASSERT_TRUE(registerScripted<geometry::free_point_in_space3>(de::id::object));
        ASSERT_TRUE(registerScripted<geometry::free_point_on_line3>(de::id::object));
        ASSERT_TRUE(registerScripted<geometry::free_point_on_plane3>(de::id::object));
        ASSERT_TRUE(registerScripted<geometry::line3>(de::id::geometric_object));
        ASSERT_TRUE(registerScripted<geometry::plane3>(de::id::geometric_object));
        ASSERT_TRUE(registerScripted<geometry::arrowhint3>(de::id::geometric_object));
        ASSERT_TRUE(registerScripted<rootRelation>(de::id::object));
        ASSERT_TRUE(registerScripted<midpointRelation>(de::id::object));
        // Coordinates given at creation go into the kernel point before the class's base answer
        // runs. Without them the point stands at the origin, where kernelPoint puts a new handle.
        answer(cls::point3, de::id::create_rep, [this](sDEObject* point, void* data) {
            if (data)
                mk->SetPointDoubleCoordinates3(static_cast<const double*>(data), kernelPoint(point));
            return scripted().bases.at(cls::point3)(point, de::id::create_rep, data);
        });
        answer(cls::point3, de::id::get_kernel_handle, [this](sDEObject* point, void* data) {
            *static_cast<sMKPoint3**>(data) = kernelPoint(point);
            return 1;
        });
        // The map entry starts as null and is filled on the first request, so a later request for
        // the same line gets the same handle. TearDown destroys it.
        answer(geometry::line3, de::id::get_kernel_handle, [this](sDEObject* line, void* data) {
            auto& handle = lines[line];
            if (!handle)
                handle = mk->CreateLine3();
            *static_cast<sMKLine3**>(data) = handle;
            return 1;
        });
        answer(geometry::plane3, de::id::get_kernel_handle, [this](sDEObject* plane, void* data) {
            auto& handle = planes[plane];
            if (!handle)
                handle = mk->CreatePlane3();
            *static_cast<sMKPlane3**>(data) = handle;
            return 1;
        });
        answer(rootRelation, de::id::query_free_translate, [this](sDEObject* relation, void* data) {
            // The lookup enters a zeroed constraint for a relation that has none yet, which makes
            // it free. The two vectors go out as one run of six numbers, first in v[0] to v[2] and
            // second in v[3] to v[5].
            const Constraint& c = constraints[relation];
            auto* q = static_cast<DEQueryFreeTranslate*>(data);
            q->kind = c.kind;
            std::copy(c.first.begin(), c.first.end(), q->v);
            std::copy(c.second.begin(), c.second.end(), q->v + 3);
            return 1;
        });
        answer(rootRelation, de::id::translate, [this](sDEObject* relation, void* data) {
            const auto* d = static_cast<const double*>(data);
            // A second translate of the same relation overwrites the first, so the map's size
            // counts relations and not messages.
            translated[relation] = {d[0], d[1], d[2]};
            return 1;
        });
        // A handle relation drags its point by the step the test sets.
        for (int handleClass : {geometry::free_point_in_space3, geometry::free_point_on_line3,
                                geometry::free_point_on_plane3})
            answer(handleClass, de::id::process_manipulator_input, [this](sDEObject* relation, void* data) {
                auto* input = static_cast<DEProcessManipulatorInput*>(data);
                // Other events are answered with 1 too but leave the point alone, so the start of
                // a drag does not shift the handle.
                if (input->event->kind == dragStepEvent) {
                    sMKPoint3* point = kernelPoint(DEGetAttributeElement(relation, geometry::out_point, 0));
                    double h[4];
                    mk->GetPointDoubleCoordinates3(point, h);
                    // The coordinates are homogeneous, so the step is scaled by the weight: (2, 0,
                    // 0, 2) is the place (1, 0, 0), and a step of 1 along x makes it (4, 0, 0, 2),
                    // which is (2, 0, 0).
                    for (int i = 0; i < 3; ++i)
                        h[i] += step[std::size_t(i)] * h[3];
                    mk->SetPointDoubleCoordinates3(h, point);
                }
                return 1;
            });
        // Handle relations link their line or plane as input and their point as output.
        for (const auto& handle : {std::pair{geometry::free_point_on_line3, geometry::in_line},
                                   std::pair{geometry::free_point_on_plane3, geometry::in_plane}})
            answer(handle.first, de::id::link_attributes, [support = handle.second](sDEObject* relation, void*) {
                // support is captured by value because the answer is called after the loop's
                // handle is gone.
                DELinkInputAttribute(relation, support);
                DELinkOutputAttribute(relation, geometry::out_point);
                return 1;
            });
        answer(geometry::arrowhint3, geometry::set_arrowhint_info, [this](sDEObject*, void* data) {
            arrowHints.push_back(*static_cast<const DEArrowhintInfo*>(data));
            return 1;
        });
    }

    void TearDown() override
    {
        // The sets and the kernel handles are given back while the base fixture is still up, so
        // InterfaceTest::TearDown comes last. If SetUp stops early because mk is null, the maps
        // are empty and the loops below do not touch it.
        sets.clear();
        for (auto& [object, handle] : points)
            mk->DestroyPoint3(handle);
        for (auto& [object, handle] : lines)
            mk->DestroyLine3(handle);
        for (auto& [object, handle] : planes)
            mk->DestroyPlane3(handle);
        InterfaceTest::TearDown();
    }

    sMKPoint3* kernelPoint(sDEObject* point)
    {
        auto& handle = points[point];
        if (!handle) {
            handle = mk->CreatePoint3();
            // The weight of 1 makes this a finite place, so a point made without coordinates can
            // still be read and moved.
            const double origin[4] = {0, 0, 0, 1};
            mk->SetPointDoubleCoordinates3(origin, handle);
        }
        return handle;
    }

    // A point driven by a relation of the test's own that answers the constraint.
    sDEObject* root(double x, double y, double z, Constraint c = {0, {}, {}})
    {
        const double h[4] = {x, y, z, 1};
        sDEObject* point = make(cls::point3, nullptr, const_cast<double*>(h));
        sDEObject* relation = make(rootRelation);
        // Tests reach the relation through DEGetControllingRelation(point), so the output is
        // linked and set before the point is handed out. The constraint is stored under the
        // relation, not under the point.
        DELinkOutputAttribute(relation, de::id::out_object);
        DESetAttribute(relation, de::id::out_object, 1, &point);
        constraints[relation] = c;
        return point;
    }

    sDEObject* midpointOf(sDEObject* a, sDEObject* b)
    {
        // Joins a and b to the new point by links alone. No midpoint is computed, so the point
        // stays at the origin; the test that uses it looks at the dependency and not at the place.
        sDEObject* point = make(cls::point3);
        sDEObject* relation = make(midpointRelation);
        sDEObject* inputs[] = {a, b};
        DELinkInputAttribute(relation, de::id::in_objects);
        DESetAttribute(relation, de::id::in_objects, 2, inputs);
        DELinkOutputAttribute(relation, de::id::out_object);
        DESetAttribute(relation, de::id::out_object, 1, &point);
        return point;
    }

    std::array<double, 4> coordinates(sDEObject* point)
    {
        std::array<double, 4> h{};
        mk->GetPointDoubleCoordinates3(kernelPoint(point), h.data());
        return h;
    }

    // The selection as an engine set, kept until the test ends.
    sDEObjectSet* selectionOf(std::initializer_list<sDEObject*> objects)
    {
        // The caller gets a plain pointer while sets keeps the ownership, so the result can be
        // passed straight into a call without being stored.
        sets.push_back(newObjectSet());
        for (sDEObject* object : objects)
            DEInsertObjectInSet(sets.back().get(), object);
        return sets.back().get();
    }

    // A drag event under a ray straight down onto (x, y).
    struct Drag {
        DEInputEvent event{};
        DEPickVector pv{};
        DEProcessManipulatorInput input{};
        std::vector<sDEObject*> hints;
        // Built from hints, so it has to be declared after it: members are initialised in the
        // order of their declaration.
        DEObjectStreamToVector toHints{hints};
        sDEObjectStream hintStream{};
    };

    // The event points at pv, and the input at the event and the hint stream, which lie in the
    // same Drag. It is made on the heap so that handing it back leaves those addresses unchanged.
    std::unique_ptr<Drag> drag(sDEObject* owner, int kind)
    {
        auto d = std::make_unique<Drag>();
        d->pv.hasRay = true;
        // The x and y of the origin stay zero, so the ray runs down the z axis from a height of
        // 10.
        d->pv.origin[2] = 10;
        d->pv.direction[2] = -1;
        d->event.kind = kind;
        d->event.pickVector = &d->pv;
        d->hintStream = d->toHints.stream();
        d->input.event = &d->event;
        d->input.owner = owner;
        d->input.hints = &d->hintStream;
        return d;
    }

    const DEMathKernel* mk = nullptr;
    // Displacement the scripted handles add on a drag step; a test sets it before it calls
    // moveSelection.
    Vector step{0, 0, 0};
    std::map<sDEObject*, sMKPoint3*> points;
    std::map<sDEObject*, sMKLine3*> lines;
    std::map<sDEObject*, sMKPlane3*> planes;
    std::map<sDEObject*, Constraint> constraints;
    std::map<sDEObject*, Vector> translated;
    std::vector<DEArrowhintInfo> arrowHints;
    std::vector<OwnedObjectSet> sets;
};

// m is driven by a and b. With both of them selected their movement already carries it along, so
// naming it as a root would move it a second time.
TEST_F(ScriptedMoveTest, APointThatMovesWithItsSelectedInputsIsNoRoot)
{
    sDEObject* a = root(0, 0, 0);
    sDEObject* b = root(2, 0, 0);
    sDEObject* m = midpointOf(a, b);
    std::set<sDEObject*> roots, relations;
    getTranslationRoots(selectionOf({a, b, m}), roots, relations);
    EXPECT_EQ(roots, (std::set<sDEObject*>{a, b}));
    EXPECT_TRUE(relations.empty());

    // Without one of its inputs the midpoint is a root of its own, which the remaining input then
    // drives.
    roots.clear();
    getTranslationRoots(selectionOf({b, m}), roots, relations);
    EXPECT_EQ(roots, (std::set<sDEObject*>{b}));
}

constexpr Vector ex{1, 0, 0}, ey{0, 1, 0}, ez{0, 0, 1};

// kind and direction matter just when begins is true, because the test leaves a refused case
// before it reads them. The direction is compared without a tolerance.
struct CombineCase {
    const char* name;
    Constraint first;
    Constraint second;
    bool begins;
    int kind;
    Vector direction;
};

// In the plane spanned twice, ex and ey have the normal (0, 0, 1), and (1, 1, 0) and (1, -1, 0)
// have (0, 0, -2): it is the same plane, so kind 2 stays. ex and ey share no direction, and ez
// leaves the plane of ex and ey, so those two pairs leave nothing to move along and the start is
// refused.
const CombineCase kCombineCases[] = {
    {"parallel lines", {1, ex, {}}, {1, {2, 0, 0}, {}}, true, 1, ex},
    {"crossing lines", {1, ex, {}}, {1, ey, {}}, false, 0, {}},
    {"a line then a plane through it", {1, ex, {}}, {2, ex, ey}, true, 1, ex},
    {"a plane then a line in it", {2, ex, ey}, {1, ex, {}}, true, 1, ex},
    {"one plane spanned twice", {2, ex, ey}, {2, {1, 1, 0}, {1, -1, 0}}, true, 2, ex},
    {"a line across a plane", {1, ez, {}}, {2, ex, ey}, false, 0, {}},
    {"free and along a line", {0, {}, {}}, {1, ey, {}}, true, 1, ey},
};

TEST_F(ScriptedMoveTest, TheRootsConstraintsCombineOrTheMoveDoesNotStart)
{
    for (const CombineCase& c : kCombineCases) {
        sDEObject* p = root(0, 0, 0);
        sDEObject* q = root(2, 0, 0);
        // The constraints apply in handle order.
        if (q < p)
            std::swap(p, q);
        // p is now the lower address, which comes first in a std::set of pointers, so the case's
        // first constraint goes to it whichever point was created first. This overwrites the free
        // constraints that root stored.
        constraints[DEGetControllingRelation(p)] = c.first;
        constraints[DEGetControllingRelation(q)] = c.second;
        // Counted after the roots are made, so that a refused start and a finished move both have
        // to bring the document back to this number.
        const std::size_t before = members(documentObject).size();
        auto start = drag(documentObject, dragBeginEvent);
        SelectionMoveManipulatorData md{};
        EXPECT_EQ(beginMoveSelection(selectionOf({p, q}), nullptr, &md, &start->input, false, true), c.begins) << c.name;
        if (!c.begins) {
            EXPECT_EQ(members(documentObject).size(), before) << c.name;
            continue;
        }
        EXPECT_EQ(md.constraintKind, c.kind) << c.name;
        EXPECT_EQ((Vector{md.first[0], md.first[1], md.first[2]}), c.direction) << c.name;
        // Free: a point and its relation; constrained: also the line or plane.
        EXPECT_EQ(members(documentObject).size(), before + (c.kind == 0 ? 2 : 3)) << c.name;
        // A free handle starts at the roots' mean; one on a line or plane where its relation puts
        // it.
        if (c.kind == 0) {
            EXPECT_EQ(coordinates(md.handlePoint), (std::array<double, 4>{1, 0, 0, 1})) << c.name;
        }
        // The mask limits the comparison to bits 4 to 10. The relation's bits are the same for the
        // kinds tried, while a point in a plane has 0x100 on top of what the others have.
        EXPECT_EQ(stateBits(md.handleRelation, 0x7f0), 0x700) << c.name;
        EXPECT_EQ(stateBits(md.handlePoint, 0x7f0), c.kind == 2 ? 0x710 : 0x610) << c.name;
        EXPECT_TRUE(endMoveSelection(&md, nullptr));
        EXPECT_EQ(members(documentObject).size(), before) << c.name;
    }
}

// The scripted handle moves by the whole step (1, 2, 0) even when it belongs to a line, so the cut
// to (1, 0, 0) has to come from moveSelection: 1 lies along ex and the 2 along ey is dropped. The
// plane of ex and ey holds the entire step, and free roots take it as it is.
TEST_F(ScriptedMoveTest, ADragStepTranslatesEveryRootByTheDisplacementAlongTheConstraint)
{
    struct Case {
        Constraint constraint;
        Vector moved;
        // One arrow hint for each direction of the constraint: two in a plane, one on a line, none
        // when free.
        std::size_t hints;
    } cases[] = {
        {{2, ex, ey}, {1, 2, 0}, 2},
        {{1, ex, {}}, {1, 0, 0}, 1},
        {{0, {}, {}}, {1, 2, 0}, 0},
    };
    for (const Case& c : cases) {
        sDEObject* p = root(0, 0, 0, c.constraint);
        sDEObject* q = root(2, 0, 0, c.constraint);
        sDEObjectSet* selection = selectionOf({p, q});
        auto start = drag(documentObject, dragBeginEvent);
        SelectionMoveManipulatorData md{};
        ASSERT_TRUE(beginMoveSelection(selection, nullptr, &md, &start->input, false, true));
        // Relations of the previous case would still be in the map and break the count of two
        // below. Clearing after the start also leaves just the hints of the step itself to be
        // counted.
        translated.clear();
        arrowHints.clear();
        step = {1, 2, 0};
        auto move = drag(documentObject, dragStepEvent);
        EXPECT_TRUE(moveSelection(selection, &md, &move->input));
        EXPECT_EQ(move->input.object, md.handlePoint);
        for (sDEObject* point : {p, q})
            EXPECT_EQ(translated[DEGetControllingRelation(point)], c.moved) << c.constraint.kind;
        EXPECT_EQ(translated.size(), 2u) << "the handle relation is not translated";
        EXPECT_EQ(move->hints.size(), c.hints);
        ASSERT_EQ(arrowHints.size(), c.hints);
        // Read after the step, so the hints have to stand at the handle's new place and not where
        // the drag began.
        const std::array<double, 4> h = coordinates(md.handlePoint);
        for (const DEArrowhintInfo& hint : arrowHints)
            for (std::size_t i = 0; i < 3; ++i)
                EXPECT_NEAR(hint.position[i], h[i] / h[3], 1e-12) << "the hints stand at the handle";
        // The step hands its hint objects over through the stream. The test is the receiver here
        // and destroys them, so they do not pile up in the document from case to case.
        for (sDEObject* hint : move->hints)
            DEDestroyObject(hint);
        step = {0, 0, 0};
        EXPECT_TRUE(endMoveSelection(&md, nullptr));
    }
}

// The first three starts each lack one thing: a ray, a place for the move's data, and a selected
// object.
TEST_F(ScriptedMoveTest, AMoveNeedsARayUnlockedRootsAndAFinitePoint)
{
    sDEObject* p = root(0, 0, 0);
    SelectionMoveManipulatorData md{};
    auto start = drag(documentObject, dragBeginEvent);
    start->pv.hasRay = false;
    EXPECT_FALSE(beginMoveSelection(selectionOf({p}), nullptr, &md, &start->input, false, true));
    start->pv.hasRay = true;
    EXPECT_FALSE(beginMoveSelection(selectionOf({p}), nullptr, nullptr, &start->input, false, true));
    EXPECT_FALSE(beginMoveSelection(selectionOf({}), nullptr, &md, &start->input, false, true));

    // The last argument decides whether state bit 64 counts: with true the root refuses the move,
    // with false the move starts although the bit is still set.
    DESetObjectStateBits(p, 64, 64);
    EXPECT_FALSE(beginMoveSelection(selectionOf({p}), nullptr, &md, &start->input, false, true));
    EXPECT_TRUE(beginMoveSelection(selectionOf({p}), nullptr, &md, &start->input, false, false));
    EXPECT_TRUE(endMoveSelection(&md, nullptr));

    // A weight of 0 puts the point at infinity along x, so there is no place to start from. The
    // last argument is false in the next start, which rules out bit 64 as the cause of the
    // refusal.
    const double infinity[4] = {1, 0, 0, 0};
    mk->SetPointDoubleCoordinates3(infinity, kernelPoint(p));
    EXPECT_FALSE(beginMoveSelection(selectionOf({p}), nullptr, &md, &start->input, false, false));
    EXPECT_FALSE(moveSelection(selectionOf({p}), nullptr, &start->input));
    EXPECT_FALSE(endMoveSelection(nullptr, nullptr));
}

TEST_F(ScriptedMoveTest, AnObjectIsShownOnlyOnALayerWhoseValueHasBitZero)
{
    sDEObject* layer = make(cls::recorded_object);
    int value = 3;
    // value is captured by reference, so assigning to it below changes what the layer answers. 3
    // is binary 11 and has bit zero set; 2 is binary 10 and hides the point although another bit
    // is still set.
    answer(cls::recorded_object, de::id::get_int_value, [&value](sDEObject*, void* data) {
        *static_cast<int*>(data) = value;
        return 1;
    });
    sDEObject* point = make(cls::point3);
    EXPECT_TRUE(isObjectHidden(point)) << "no layer";
    DESetAttribute(point, de::id::engine_attribute_2064, 1, &layer);
    EXPECT_FALSE(isObjectHidden(point));
    value = 2;
    EXPECT_TRUE(isObjectHidden(point));
    EXPECT_TRUE(isObjectHidden(make(de::id::real))) << "a real in no label";
}

// Points under a ray on the geometry module's kinds.
class PickingRayTest : public GeometryDocumentTest {
protected:
    // The point under the ray, rounded to 1e-9 so that places compare exactly.
    std::optional<std::array<double, 4>> under(sDEObject* object, Vector origin, Vector direction)
    {
        sMKPickingRay ray{origin.data(), direction.data(), DE_PICKING_DISTANCE3, DE_PICKING_LAMBDA3};
        std::array<double, 4> h{};
        if (!getPointFromPickingRay(object, &ray, h.data()))
            return std::nullopt;
        // Computed places can be off in the last digits: 2.0000000000004 becomes 2. Adding 0.0
        // turns a negative zero into a positive one, which compares the same but prints without
        // the sign.
        for (double& x : h)
            x = std::round(x * 1e9) / 1e9 + 0.0;
        return h;
    }
};

TEST_F(PickingRayTest, APointUnderTheRayOnEachKind)
{
    sDEObject* a = freePoint(0, 0, 0);
    sDEObject* b = freePoint(1, 0, 0);
    sDEObject* c = freePoint(0, 1, 0);
    sDEObject* line = construct(geometry::line_by_two_points3, geometry::out_line, geometry::line3, {a, b});
    sDEObject* plane = construct(geometry::plane_by_three_points3, geometry::out_plane, geometry::plane3, {a, b, c});
    // This point has no relation to place it, so its position at infinity is written straight into
    // the kernel handle.
    sDEObject* far = DECreateObject(geometry::point3, documentObject, nullptr);
    sMKPoint3* handle = nullptr;
    ASSERT_EQ(DEProcessMessage(far, de::id::get_kernel_handle, &handle), 1);
    const double infinity[4] = {1, 0, 0, 0};
    mk->SetPointDoubleCoordinates3(infinity, handle);

    // A point answers with its own place, although this ray passes through (0, 0) and not through
    // (1, 2). The line below is hit at x = 2, beyond b at x = 1, so it is not cut to the stretch
    // between its two points.
    EXPECT_EQ(under(freePoint(1, 2, 3), {0, 0, 10}, {0, 0, -1}), (std::array<double, 4>{1, 2, 3, 1}));
    EXPECT_EQ(under(line, {2, 0, 10}, {0, 0, -1}), (std::array<double, 4>{2, 0, 0, 1}));
    EXPECT_EQ(under(plane, {3, 4, 10}, {0, 0, -1}), (std::array<double, 4>{3, 4, 0, 1}));
    EXPECT_EQ(under(plane, {3, 4, 10}, {1, 0, 0}), std::nullopt) << "a ray along the plane";
    EXPECT_EQ(under(far, {0, 0, 10}, {0, 0, -1}), std::nullopt) << "a point at infinity";
    EXPECT_EQ(under(DECreateObject(geometry::transfo3, documentObject, nullptr), {0, 0, 10}, {0, 0, -1}), std::nullopt);
}

// The handle starts at the mean (1, 0, 0) and the step takes it to (1.5, 1, 0). That displacement
// of (0.5, 1, 0) brings a from (0, 0) to (0.5, 1) and b from (2, 0) to (2.5, 1).
TEST_F(PickingRayTest, TwoSelectedFreePointsFollowTheHandleFromTheirMidpoint)
{
    sDEObject* a = freePoint(0, 0, 0);
    sDEObject* b = freePoint(2, 0, 0);
    DEProcessTasks(0);
    OwnedObjectSet selection = newObjectSet();
    DEInsertObjectInSet(selection.get(), a);
    DEInsertObjectInSet(selection.get(), b);
    Event start = over(dragBeginEvent, {}, 1, 0);
    // The pointer leads into start itself, so it is set once start is in its final place.
    start.event.pickVector = &start.pv;
    DEProcessManipulatorInput input{&start.event, nullptr, documentObject, nullptr, 0, nullptr, 0, 0};
    SelectionMoveManipulatorData md{};
    ASSERT_TRUE(beginMoveSelection(selection.get(), nullptr, &md, &input, false, true));
    EXPECT_TRUE(isAt(md.handlePoint, {1, 0, 0}));
    Event step = over(dragStepEvent, {}, 1.5, 1);
    step.event.pickVector = &step.pv;
    input.event = &step.event;
    EXPECT_TRUE(moveSelection(selection.get(), &md, &input));
    DEProcessTasks(0);
    EXPECT_TRUE(isAt(a, {0.5, 1, 0}));
    EXPECT_TRUE(isAt(b, {2.5, 1, 0}));
    // Counted while the handle exists. Ending the move takes away the handle point and its
    // relation, hence the 2 below, and clears the pointer in md.
    const std::size_t withHandle = membersOf(0).size();
    EXPECT_TRUE(endMoveSelection(&md, nullptr));
    EXPECT_EQ(membersOf(0).size(), withHandle - 2);
    EXPECT_EQ(md.handlePoint, nullptr);
}

TEST_F(PickingRayTest, TwoSelectedPointsOnAPlaneFollowTheHandleWithinThePlane)
{
    sDEObject* ground = DECreateObject(geometry::plane3, documentObject, nullptr);
    sMKPlane3* handle = nullptr;
    ASSERT_EQ(DEProcessMessage(ground, de::id::get_kernel_handle, &handle), 1);
    // Coefficients of 0x + 0y + 1z + 0 = 0, the plane z = 0. No relation computes ground, so the
    // test also sets its defined state by hand.
    const double z0[4] = {0, 0, 1, 0};
    mk->SetPlaneDoubleCoordinates3(z0, handle);
    DESetObjectStateBits(ground, DE_STATE_DEFINED, DE_STATE_DEFINED);
    auto onGround = [&](double x, double y) {
        sDEObject* relation = DECreateObject(geometry::free_point_on_plane3, documentObject, nullptr);
        sDEObject* point = DECreateObject(geometry::point3, documentObject, nullptr);
        DESetAttribute(relation, geometry::in_plane, 1, &ground);
        DESetAttribute(relation, geometry::out_point, 1, &point);
        DEProcessMessage(relation, de::id::link_attributes, nullptr);
        // The ray down at (x, y) meets the ground at (x, y, 0). The relation takes its position
        // from that before operate is sent to it.
        DEPickVector pv = rayDown(x, y);
        EXPECT_EQ(DEProcessMessage(relation, de::id::set_position_from_pick_vector, &pv), 1);
        EXPECT_EQ(DEProcessMessage(relation, de::id::operate, nullptr), 1);
        DEAssignID(relation);
        DEAssignID(point);
        return point;
    };
    sDEObject* a = onGround(0, 0);
    sDEObject* b = onGround(2, 0);
    OwnedObjectSet selection = newObjectSet();
    DEInsertObjectInSet(selection.get(), a);
    DEInsertObjectInSet(selection.get(), b);
    Event start = over(dragBeginEvent, {}, 0, 0);
    start.event.pickVector = &start.pv;
    DEProcessManipulatorInput input{&start.event, nullptr, documentObject, nullptr, 0, nullptr, 0, 0};
    SelectionMoveManipulatorData md{};
    // Unlike the free case, this start names a and passes true as the fifth argument. The drag
    // goes from a at (0, 0) to (0.5, 1), so both points shift by (0.5, 1, 0); measured from the
    // roots' mean at (1, 0) it would have been (-0.5, 1, 0).
    ASSERT_TRUE(beginMoveSelection(selection.get(), a, &md, &input, true, true));
    Event step = over(dragStepEvent, {}, 0.5, 1);
    step.event.pickVector = &step.pv;
    input.event = &step.event;
    EXPECT_TRUE(moveSelection(selection.get(), &md, &input));
    DEProcessTasks(0);
    EXPECT_TRUE(isAt(a, {0.5, 1, 0}));
    EXPECT_TRUE(isAt(b, {2.5, 1, 0}));
    EXPECT_TRUE(endMoveSelection(&md, nullptr));
}

} // namespace
} // namespace ui::test
