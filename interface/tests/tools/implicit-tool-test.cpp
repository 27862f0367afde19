// The implicit and redefinition tools, each step offered directly and then whole redefinitions
// through the document with the geometry module.
#include "geometry-document-fixture.h"

#include "tools/implicit-tool.h"

#include "de/de-streams.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace ui::test {
namespace {

// Kinds that offer sets on the picks. Neither is among the direct kinds listed in the test of
// isImplicitPickType, so both count as implicit.
constexpr int pointOnLinePick = 16;
constexpr int crossingPick = 7;

// Tests call offer to hand a tool one prepared step and look at its answer and output lists, or
// use the document's own click and send, where the document also carries the redefinition out.
class ImplicitToolsTest : public GeometryDocumentTest {
protected:
    // Builds the line through two points and gives ids to its relation and to the line. The
    // relation matters because a redefinition exchanges its input points.
    sDEObject* line(sDEObject* a, sDEObject* b)
    {
        sDEObject* out = construct(geometry::line_by_two_points3, geometry::out_line, geometry::line3, {a, b});
        DEAssignID(DEGetControllingRelation(out));
        DEAssignID(out);
        return out;
    }

    // One step offered to the tool, the pick under the pointer of the given kind.
    struct Step {
        Event e;
        std::vector<sDEObject*> inputs;
        std::vector<sDEObject*> created, redefined, existing;
        // Filled by offer and kept after the call, so that a test can read the prompt the tool
        // wrote.
        DEProcessConstructorInput pci{};
    };

    // Sends a prepared step and returns the tool's answer: 2 for complete, 1 for more input
    // wanted, 0 for refused, -1 for an error. The created, redefined and existing objects are
    // appended to the step's lists, so a step is meant to be offered once.
    int offer(sDEObject* tool, Step& s, int pickKind = 1)
    {
        // Sets one kind on every pick, whatever the event was built with. A test that needs
        // implicit[0] sets it beforehand, and it is left alone here.
        for (DEPickInfo& pick : s.e.entries)
            pick.kind = pickKind;
        // The pointers are set here and not in step, because a Step may be moved on its way to the
        // caller and the address of its pick vector would then be stale.
        s.e.pv.n = s.e.pv.nMax = int(s.e.entries.size());
        s.e.pv.entries = s.e.entries.data();
        s.e.event.pickVector = &s.e.pv;
        DEObjectStreamToVector toCreated(s.created), toRedefined(s.redefined), toExisting(s.existing);
        sDEObjectStream created = toCreated.stream(), redefined = toRedefined.stream(), existing = toExisting.stream();
        // The fields are filled by position, so a change to the order of the record's members has
        // to be followed here.
        s.pci = DEProcessConstructorInput{int(s.inputs.size()), s.inputs.data(), &s.e.event, 0, documentObject, 0,
                                          &created, nullptr, &redefined, &existing, -7, 0, 0};
        return DEProcessMessage(tool, de::id::process_constructor_input, &s.pci);
    }

    Step step(std::vector<sDEObject*> inputs, std::vector<sDEObject*> picked)
    {
        Step s;
        s.e = over(clickEvent, picked);
        s.inputs = std::move(inputs);
        return s;
    }

    // Prompts are stored as string indices, so a test compares them with the index of the expected
    // name.
    static int key(const wchar_t* name) { return DEGetStringIndex(name, 1); }
};

TEST(ImplicitPickKinds, DirectPicksAndExistingDoublesAreNotImplicit)
{
    // The range begins below zero and runs past 29, the highest direct kind, so that unlisted
    // kinds are shown to count as implicit too.
    for (int kind = -1; kind < 40; ++kind) {
        const bool direct = kind == 1 || kind == 2 || kind == 12 || kind == 20 || kind == 21 || kind == 28 || kind == 29;
        EXPECT_EQ(isImplicitPickType(kind), !direct) << kind;
    }
}

TEST_F(ImplicitToolsTest, TheRedefinitionToolTakesAConstructedPointThenANewReplacement)
{
    sDEObject* tool = DECreateObject(id::redefinition_tool, application, nullptr);
    // From here on the tool is called directly, without being activated in the document.
    EXPECT_EQ(DEProcessMessage(tool, de::id::get_constructor_flags, nullptr), 0x7c1);
    // Its title and picture, never a prototype.
    for (const auto& [classId, accepted] : std::initializer_list<std::pair<int, int>>{
             {geometry::point3, 0}, {id::construction_tool, 0}, {de::id::string, 1}, {de::id::bitmap, 1}}) {
        DEQueryAcceptMember member{classId};
        EXPECT_EQ(DEProcessMessage(tool, de::id::query_accept_member, &member), accepted) << classId;
    }

    // Two parallel lines: ab on y = 0, which depends on a, and cd on y = 2, which does not. The
    // refusals and the accepted replacement below rest on this difference.
    sDEObject* a = freePoint(0, 0, 0);
    sDEObject* b = freePoint(2, 0, 0);
    sDEObject* ab = line(a, b);
    sDEObject* c = freePoint(0, 2, 0);
    sDEObject* d = freePoint(2, 2, 0);
    sDEObject* cd = line(c, d);
    sDEObject* bare = DECreateObject(geometry::point3, documentObject, nullptr);

    // The first input must have a controlling relation, since that is what gets redefined. A
    // refused step leaves the prompt at 0.
    Step noRelation = step({bare}, {bare});
    EXPECT_EQ(offer(tool, noRelation), 0);
    EXPECT_EQ(noRelation.pci.prompt, 0);
    Step implicitFirst = step({a}, {ab});
    EXPECT_EQ(offer(tool, implicitFirst, pointOnLinePick), 0) << "the point is picked as it is";
    // The same input as before is accepted once it is picked directly; the answer 1 asks for the
    // replacement.
    Step first = step({a}, {a});
    EXPECT_EQ(offer(tool, first), 1);
    EXPECT_EQ(first.pci.prompt, key(L"redef_x_string"));

    // A point on the line through a depends on a.
    sDEObject* onAb = DECreateObject(geometry::point3, documentObject, nullptr);
    sDEObject* onAbRelation = DECreateObject(geometry::free_point_on_line3, documentObject, nullptr);
    DESetAttribute(onAbRelation, geometry::in_line, 1, &ab);
    DESetAttribute(onAbRelation, geometry::out_point, 1, &onAb);
    // Setting the attributes does not finish the relation; this message links it to the line and
    // the point, so that the dependency can be followed.
    DEProcessMessage(onAbRelation, de::id::link_attributes, nullptr);
    // a determines ab and ab determines onAb, so putting onAb in the place of a would make a
    // depend on itself.
    Step dependant = step({a, onAb}, {ab});
    EXPECT_EQ(offer(tool, dependant, pointOnLinePick), 0);
    Step same = step({a, a}, {a});
    EXPECT_EQ(offer(tool, same), 0);
    Step freeReplacement = step({a, bare}, {bare});
    EXPECT_EQ(offer(tool, freeReplacement), 0) << "an existing point without relation picked directly";
    // A line cannot replace a point.
    Step otherClass = step({a, cd}, {cd});
    EXPECT_EQ(offer(tool, otherClass), 0);
    EXPECT_TRUE(freeReplacement.created.empty());

    // A new point on cd, as the document offers an implicit pick.
    Step replacement = step({a, bare}, {cd});
    ASSERT_EQ(offer(tool, replacement, pointOnLinePick), 2);
    EXPECT_EQ(replacement.pci.prompt, key(L"redef_to_x_string"));
    // While the redefinition is open, the old relation is found through this call and
    // DEGetControllingRelation gives the created one.
    sDEObject* relation = DEGetRedefinedControllingRelation(a);
    ASSERT_NE(relation, nullptr);
    EXPECT_NE(DEGetObjectStateBits(relation, DE_STATE_REDEFINING), 0);
    EXPECT_EQ(replacement.redefined, std::vector<sDEObject*>{relation});
    ASSERT_EQ(replacement.created.size(), 1u);
    EXPECT_EQ(DEGetClass(replacement.created[0]), de::id::engine_class_2095);
    EXPECT_EQ(DEGetControllingRelation(a), replacement.created[0]) << "a follows its replacement meanwhile";
    // The step did not go through the document, so the test itself takes back the created relation
    // and the redefining bit before it goes on using a.
    DEProcessMessage(replacement.created[0], de::id::engine_message_2140, nullptr);
    DESetObjectStateBits(relation, DE_STATE_REDEFINING, 0);
    DEDestroyObject(replacement.created[0]);

    sDEObject* nothing[2] = {a, nullptr};
    Step nullInput = step({}, {a});
    // A null among the inputs is an error and gives -1, not the 0 of a refusal.
    nullInput.inputs.assign(nothing, nothing + 2);
    EXPECT_EQ(offer(tool, nullInput), -1);
    EXPECT_EQ(DEProcessMessage(tool, de::id::process_constructor_input, nullptr), -1);
}

TEST_F(ImplicitToolsTest, ARedefinitionThroughTheDocumentMovesTheLineOntoTheNewPoint)
{
    sDEObject* tool = DECreateObject(id::redefinition_tool, application, nullptr);
    sDEObject* a = freePoint(0, 0, 0);
    sDEObject* b = freePoint(2, 0, 0);
    sDEObject* ab = line(a, b);
    sDEObject* c = freePoint(0, 2, 0);
    sDEObject* d = freePoint(2, 2, 0);
    sDEObject* cd = line(c, d);
    DEProcessTasks(0);
    activate(tool);
    // The state before the redefinition is recorded first, so that the undo stack counted at the
    // end holds the redefinition alone.
    ASSERT_EQ(document->markRecoveryState(true), 1) << "the baseline";

    ASSERT_EQ(click(a), 1);
    // The pointer is at (1, 2), which lies on cd, so the new point is expected at (1, 2, 0).
    Event onCd = over(clickEvent, {cd}, 1, 2);
    onCd.entries[0].kind = pointOnLinePick;
    ASSERT_EQ(send(onCd), 2);
    DEProcessTasks(0);

    const std::vector<sDEObject*> points = membersOf(geometry::point3);
    EXPECT_EQ(std::ranges::count(points, a), 0) << "a is gone";
    // Four points before, four after: b, c and d stay, and the new point takes the place of a. It
    // is the last one because it was added last.
    ASSERT_EQ(points.size(), 4u);
    sDEObject* replacement = points.back();
    EXPECT_TRUE(isAt(replacement, {1, 2, 0}));
    // The line ab itself survives; its relation now has the new point as first input and still b
    // as second.
    sDEObject* abRelation = DEGetControllingRelation(ab);
    ASSERT_NE(abRelation, nullptr);
    EXPECT_EQ(DEGetAttributeElement(abRelation, geometry::in_points, 0), replacement);
    EXPECT_EQ(DEGetAttributeElement(abRelation, geometry::in_points, 1), b);
    // The relation that linked a to its replacement is temporary and must not outlive the
    // redefinition.
    EXPECT_EQ(membersOf(de::id::engine_class_2095).size(), 0u);
    EXPECT_EQ(document->getUndoStackSize(), 1);
}

TEST_F(ImplicitToolsTest, TheImplicitToolAcceptsWhatItsMembersAccept)
{
    sDEObject* tool = DECreateObject(id::implicit_tool, application, nullptr);
    EXPECT_EQ(DEProcessMessage(tool, de::id::get_constructor_flags, nullptr), 897);
    DEQueryAcceptMember member{geometry::point3};
    EXPECT_EQ(DEProcessMessage(tool, de::id::query_accept_member, &member), 1);

    // Without input the tool answers 1 and prompts for an object; with two inputs it refuses, as
    // it takes exactly one.
    Step none = step({}, {});
    EXPECT_EQ(offer(tool, none), 1);
    EXPECT_EQ(none.pci.prompt, key(L"implicit_object_string"));
    sDEObject* p = freePoint(0, 0, 0);
    sDEObject* q = freePoint(1, 0, 0);
    Step two = step({p, q}, {p});
    EXPECT_EQ(offer(tool, two), 0);

    // A new crossing point made by a relation of the members' class, or of another class.
    sDEObject* crossing = DECreateObject(geometry::point3, documentObject, nullptr);
    // No line is set on this relation. The tool goes by the class of the relation that controls
    // the point, so the out point is enough.
    sDEObject* maker = DECreateObject(geometry::free_point_on_line3, documentObject, nullptr);
    DESetAttribute(maker, geometry::out_point, 1, &crossing);
    DEProcessMessage(maker, de::id::link_attributes, nullptr);
    Step refused = step({crossing}, {});
    EXPECT_EQ(offer(tool, refused, crossingPick), 0) << "no member";
    // An object created with the tool as owner becomes one of its members. This one has a class
    // other than maker's, so the same point is still refused.
    sDEObject* other = DECreateObject(geometry::points_by_two_circles3, tool, nullptr);
    ASSERT_NE(other, nullptr);
    Step stillRefused = step({crossing}, {});
    EXPECT_EQ(offer(tool, stillRefused, crossingPick), 0) << "a member of another class";
    // With a member of maker's class the third offer of the same point succeeds.
    ASSERT_NE(DECreateObject(geometry::free_point_on_line3, tool, nullptr), nullptr);
    Step accepted = step({crossing}, {});
    EXPECT_EQ(offer(tool, accepted, crossingPick), 2);
    EXPECT_TRUE(accepted.existing.empty());

    // An existing point counts only where the pick was replaced by it as an existing double.
    Step existingDirect = step({q}, {q});
    EXPECT_EQ(offer(tool, existingDirect), 0);
    Step existing = step({q}, {q});
    // Kind 29 together with implicit[0] presents q as an existing double. It is still refused,
    // because the relation of a free point has the class of neither member.
    existing.e.entries[0].implicit[0] = q;
    EXPECT_EQ(offer(tool, existing, 29), 0) << "a free point in space is no member's";
    sDEObject* onLine = DECreateObject(geometry::point3, documentObject, nullptr);
    // Unlike crossing, this point has an id, as an object already in the document would.
    DEAssignID(onLine);
    sDEObject* onLineRelation = DECreateObject(geometry::free_point_on_line3, documentObject, nullptr);
    DESetAttribute(onLineRelation, geometry::out_point, 1, &onLine);
    DEProcessMessage(onLineRelation, de::id::link_attributes, nullptr);
    Step existingDouble = step({onLine}, {onLine});
    existingDouble.e.entries[0].implicit[0] = onLine;
    // Accepted through the same member as crossing, but reported in the existing list and with a
    // prompt of its own.
    EXPECT_EQ(offer(tool, existingDouble, 29), 2);
    EXPECT_EQ(existingDouble.pci.prompt, key(L"existing_implicit_object_string"));
    EXPECT_EQ(existingDouble.existing, std::vector<sDEObject*>{onLine});
}

} // namespace
} // namespace ui::test
