// The keys that reach a tool while the picks under the pointer have made implicit objects (points
// on a line, a plane, a circle, where two lines or a line and a circle cross, on the line where two
// planes meet, in empty space): whatever the key sets off (a step taken back or dropped, the tool
// left, a paste placed or taken back to the recorded state), the objects no tool took go with the
// event, each once.
#include "geometry-document-fixture.h"

#include "events/event-target.h"

#include <algorithm>
#include <set>
#include <string>

namespace ui::test {
namespace {

enum class Start {
    squareWithCentre,   // the square tool with its plane and its centre, a point on a line, taken
    squareWithoutInput, // the square tool, nothing taken yet
    pasteMoving,        // a pasted point following the pointer
};

struct Row {
    const char* what;
    Start start;
    int key;
    int unicode;
    int answer;
};

std::ostream& operator<<(std::ostream& out, const Row& row)
{
    return out << row.what;
}

class KeyEventsTest : public GeometryDocumentTest, public ::testing::WithParamInterface<Row> {
protected:
    void SetUp() override
    {
        GeometryDocumentTest::SetUp();
        loadApplicationTools();
        letTheWindowActivateTools();
        // On the ground plane z = 0: lines through a along x and y, the circle about a through b,
        // and the wall x = 2 standing on the ground.
        a = freePoint(0, 0, 0);
        b = freePoint(4, 0, 0);
        sDEObject* c = freePoint(0, 4, 0);
        alongX = committed(construct(geometry::line_by_two_points3, geometry::out_line, geometry::line3, {a, b}));
        alongY = committed(construct(geometry::line_by_two_points3, geometry::out_line, geometry::line3, {a, c}));
        ground =
            committed(construct(geometry::plane_by_three_points3, geometry::out_plane, geometry::plane3, {a, b, c}));
        wall = committed(construct(geometry::plane_by_three_points3, geometry::out_plane, geometry::plane3,
                                   {freePoint(2, 0, 0), freePoint(2, 1, 0), freePoint(2, 0, 1)}));
        sDEObject* relation = DECreateObject(geometry::circle_on_plane_by_center_and_point3, documentObject, nullptr);
        circle = DECreateObject(geometry::conic3, documentObject, nullptr);
        DESetAttribute(relation, geometry::in_center, 1, &a);
        DESetAttribute(relation, geometry::in_point, 1, &b);
        DESetAttribute(relation, geometry::in_plane, 1, &ground);
        DESetAttribute(relation, geometry::out_conic, 1, &circle);
        DEProcessMessage(relation, de::id::link_attributes, nullptr);
        DEProcessMessage(relation, de::id::operate, nullptr);
        committed(circle);
        DEProcessTasks(0);
    }

    sDEObject* committed(sDEObject* output)
    {
        DEAssignID(DEGetControllingRelation(output));
        DEAssignID(output);
        return output;
    }

    void start(Start how)
    {
        switch (how) {
        case Start::squareWithCentre:
            activate(applicationTool(L"square_tool"));
            ASSERT_EQ(click(ground), 1);
            {
                Event centre = over(clickEvent, {}, 1, 0);
                centre.entries.push_back(pick(16, {alongX}));
                ASSERT_EQ(send(centre), 1);
            }
            ASSERT_EQ(document->mConstructionInputs.size(), 2u);
            break;
        case Start::squareWithoutInput:
            activate(applicationTool(L"square_tool"));
            break;
        case Start::pasteMoving: {
            ASSERT_EQ(DEProcessMessage(documentObject, id::mark_document_recovery_state, nullptr), 1);
            sDEObject* pasted = freePoint(3, 3, 0);
            DEDocumentSetInfo select{selectionSet, 1, &pasted, nullptr};
            DEProcessMessage(documentObject, id::insert_in_document_set, &select);
            sDEObject* paste = DECreateObject(id::paste_tool, documentObject, nullptr);
            DEAssignSpecificID(paste, id::paste_tool);
            activate(paste);
            Event move = over(pointerMoveEvent, {}, 3, 2);
            ASSERT_EQ(send(move), 1);
            break;
        }
        }
        DEProcessTasks(0);
    }

    static DEPickInfo pick(int kind, std::initializer_list<sDEObject*> objects)
    {
        DEPickInfo info{};
        info.kind = kind;
        std::ranges::copy(objects, info.objects);
        return info;
    }

    // A key over every kind of pick the figure gives about (2, 0): what the picks make stands
    // there, on the line along x, on the circle, or where the lines or the line and the circle
    // cross.
    Event keyOverTheFigure(int keyType, int unicode = 0)
    {
        Event e = over(keyEvent, {}, 2, 0);
        e.event.key.type = keyType;
        e.event.key.unicode = unicode;
        e.entries = {pick(1, {a}),          pick(16, {alongX}),       pick(7, {alongX, alongY}),
                     pick(16, {circle}),    pick(7, {alongX, circle}), pick(25, {ground}),
                     pick(19, {ground, wall}), pick(30, {})};
        return e;
    }

    // What the document holds that is neither part of the figure nor of the tool's step.
    std::vector<sDEObject*> leftOver(const std::set<sDEObject*>& before)
    {
        std::vector<sDEObject*> found;
        for (sDEObject* member : membersOf(0))
            if (!before.contains(member) && DEGetID(member) == 0
                && std::ranges::find(document->mTemporaryObjects, member) == document->mTemporaryObjects.end()
                && std::ranges::find(document->mHints, member) == document->mHints.end())
                found.push_back(member);
        return found;
    }

    sDEObject* a = nullptr;
    sDEObject* b = nullptr;
    sDEObject* alongX = nullptr;
    sDEObject* alongY = nullptr;
    sDEObject* ground = nullptr;
    sDEObject* wall = nullptr;
    sDEObject* circle = nullptr;
};

// What the picks of the key make, each defined: one object with its relation, two points with
// theirs where the line crosses the circle, and a point with the line it lies on where the planes
// meet.
TEST_F(KeyEventsTest, ThePicksMakeImplicitObjectsWithTheirCompanions)
{
    activate(applicationTool(L"square_tool"));
    Event key = keyOverTheFigure(escapeKey);
    key.pv.n = key.pv.nMax = int(key.entries.size());
    key.pv.entries = key.entries.data();
    std::vector<int> made;
    for (int i = 0; i < key.pv.n; ++i) {
        DEPickInfo& entry = key.entries[std::size_t(i)];
        if (entry.kind == 1)
            continue;
        EXPECT_TRUE(document->createImplicitObjects(&key.pv, i));
        ASSERT_NE(entry.implicit[0], nullptr) << "pick " << i;
        EXPECT_GT(DECheckObjectStateBits(entry.implicit[0], DE_STATE_DEFINED, DE_STATE_DEFINED), 0) << "pick " << i;
        made.push_back(int(std::ranges::count_if(entry.implicit, [](sDEObject* o) { return o != nullptr; })));
        for (sDEObject* object : entry.implicit)
            if (object)
                DEDestroyObject(object);
    }
    EXPECT_EQ(made, (std::vector<int>{2, 2, 2, 3, 2, 4, 2}));
}

TEST_P(KeyEventsTest, TheImplicitObjectsOfTheKeyGoOnceWithIt)
{
    const Row& row = GetParam();
    start(row.start);
    const std::vector<sDEObject*> members = membersOf(0);
    const std::set<sDEObject*> before(members.begin(), members.end());
    Event key = keyOverTheFigure(row.key, row.unicode);
    EXPECT_EQ(send(key), row.answer);
    DEProcessTasks(0);
    EXPECT_EQ(leftOver(before), std::vector<sDEObject*>{}) << "implicit objects outlive the key";
    for (const DEPickInfo& entry : key.entries)
        for (sDEObject* slot : entry.implicit)
            EXPECT_TRUE(!slot || slot == entry.objects[0]) << "a pick keeps an object of its own";
    EXPECT_EQ(console.errors(), std::vector<std::wstring>{});
}

// Letters name no label here: the document has no 3D view to place one in.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyEventsTest,
    ::testing::Values(Row{"Escape drops the square's step", Start::squareWithCentre, escapeKey, 0, 1},
                      Row{"Backspace takes the centre back", Start::squareWithCentre, backspaceKey, 0, 1},
                      Row{"Return does not finish a square", Start::squareWithCentre, returnKey, 0, 0},
                      Row{"a letter during the square", Start::squareWithCentre, textKey, 'P', 0},
                      Row{"Delete during the square", Start::squareWithCentre, deleteKey, 0, 0},
                      Row{"Escape leaves the square tool", Start::squareWithoutInput, escapeKey, 0, 1},
                      Row{"Backspace with nothing taken", Start::squareWithoutInput, backspaceKey, 0, 1},
                      Row{"Escape takes the paste back", Start::pasteMoving, escapeKey, 0, 1},
                      Row{"Return places the paste", Start::pasteMoving, returnKey, 0, 2}));

} // namespace
} // namespace ui::test
