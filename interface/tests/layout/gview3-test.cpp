// The 3D view: the record of its matrices, where points fall in its picture, its attributes, and
// the pointer shared between the crystal ball and the lens.
#include "ids/geometry-ids.h"
#include "interface-fixture.h"

#include <array>
#include <cstring>
#include <map>

namespace ui::test {
namespace {

constexpr int kTransfo3 = geometry::transfo3;
constexpr int kLens = geometry::lens;
constexpr int kFreeLens = geometry::free_lens;
constexpr int kRelation = 7130;
constexpr int kOutput = 7131;

using Matrix = std::array<double, 16>;
constexpr Matrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// What a manipulating relation saw and answers.
struct Manipulator {
    // Returned for each drag (kind 5); 0 refuses it, so the view can offer it to the other
    // relation.
    int dragAnswer = 0;
    std::vector<int> kinds;
    std::vector<int> seenOwners;
};

// Gives each test a view whose three transformations and lens are scripted objects. They answer
// from the maps below at the moment they are asked, so a test changes a matrix in the map and the
// view meets it on its next message.
class GView3ClassTest : public InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        ASSERT_TRUE(registerScripted<kTransfo3>(de::id::object));
        ASSERT_TRUE(registerScripted<kLens>(de::id::object));
        ASSERT_TRUE(registerScripted<kFreeLens>(de::id::object));
        ASSERT_TRUE(registerScripted<kRelation>(de::id::object));
        // An object without an entry in matrices would hand out sixteen zeros, since the map makes
        // a zero matrix on first access; setElement therefore stores one. Without an entry in
        // answers the reply is 0, which the view takes as success.
        answer(kTransfo3, geometry::get_transfo3_double_value, [this](sDEObject* o, void* data) {
            std::memcpy(data, matrices[o].data(), sizeof(Matrix));
            return answers.contains(o) ? answers[o] : 0;
        });
        answer(kLens, geometry::get_lens_matrix, [this](sDEObject* o, void* data) {
            std::memcpy(data, matrices[o].data(), sizeof(Matrix));
            return 1;
        });
        // Each relation expects a state of its own through a gesture: kind 4 allocates it, kind 5
        // reads it and kind 6 frees it. A drag without an earlier kind 4 would read through a null
        // pointer.
        answer(kRelation, de::id::process_manipulator_input, [this](sDEObject* o, void* data) {
            auto* input = static_cast<DEProcessManipulatorInput*>(data);
            Manipulator& m = manipulators[o];
            m.kinds.push_back(input->event->kind);
            switch (input->event->kind) {
            case 4:
                // Zeroed, so a first int of -1 found at a drag must have been written from outside
                // the relation.
                input->state = new int[2]{};
                return 1;
            case 5:
                m.seenOwners.push_back(*static_cast<int*>(input->state));
                return m.dragAnswer;
            case 6:
                delete[] static_cast<int*>(input->state);
                input->state = nullptr;
                return 2;
            default:
                return 0;
            }
        });
        answer(kRelation, de::id::get_manipulation_flags, [](sDEObject*, void*) { return 16; });
        view = make(id::gview3);
        DEViewValues values{10, 8, 0, 0, false};
        DEProcessMessage(view, id::set_view_values, &values);
        for (int attribute : {id::projection, id::clipping, id::surface_clipping})
            transformations[attribute] = setElement(attribute, make(kTransfo3), kIdentity);
        lens = setElement(id::optics, make(kLens), kIdentity);
    }

    sDEObject* setElement(int attribute, sDEObject* object, const Matrix& m)
    {
        // Stored first, so that a matrix asked for while the attribute is being set is the right
        // one and not zeros.
        matrices[object] = m;
        DESetAttribute(view, attribute, 1, &object);
        return object;
    }

    // A relation that controls the object.
    sDEObject* control(sDEObject* object, int classId = kRelation)
    {
        // Linking the output is what lets the view find the relation from the object it controls.
        sDEObject* relation = make(classId);
        DESetAttribute(relation, kOutput, 1, &object);
        DELinkOutputAttribute(relation, kOutput);
        return relation;
    }

    // The caller keeps one input for a whole gesture, because input.state carries the view's own
    // state from kind 4 to kind 6.
    int manipulate(int kind, DEProcessManipulatorInput& input, DEInputEvent& event)
    {
        event.kind = kind;
        input.event = &event;
        return DEProcessMessage(view, de::id::process_manipulator_input, &input);
    }

    sDEObject* view = nullptr;
    sDEObject* lens = nullptr;
    std::map<int, sDEObject*> transformations;
    std::map<sDEObject*, Matrix> matrices;
    std::map<sDEObject*, int> answers;
    std::map<sDEObject*, Manipulator> manipulators;
};

// The model matrix comes from the projection attribute: its scale of 2 and shift of (1, 2, 3) must
// reach the record byte for byte. An empty attribute makes the answer 0, while a transformation
// that fails makes it -1 and is reported.
TEST_F(GView3ClassTest, TheInfoGathersEveryMatrixOrTellsWhatIsMissing)
{
    const Matrix model = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1};
    matrices[transformations[id::projection]] = model;
    DEGView3Info info{};
    ASSERT_EQ(DEProcessMessage(view, id::get_gview3_info, &info), 1);
    EXPECT_EQ(info.view.values.width, 10);
    EXPECT_EQ(info.optics, lens);
    EXPECT_EQ(std::memcmp(info.modelMatrix, model.data(), sizeof model), 0);
    for (int attribute : {id::surface_clipping, id::optics}) {
        // The element is kept and put back, so the second round misses the lens alone.
        sDEObject* kept = DEGetAttributeElement(view, attribute, 0);
        DEClearAttribute(view, attribute);
        EXPECT_EQ(DEProcessMessage(view, id::get_gview3_info, &info), 0) << attribute;
        DESetAttribute(view, attribute, 1, &kept);
    }
    answers[transformations[id::clipping]] = -1;
    EXPECT_EQ(DEProcessMessage(view, id::get_gview3_info, &info), -1);
    EXPECT_TRUE(console.reported(L"src/gview3", L"s >= 0"));
}

// The first three doubles are the point and the last two receive its place. Lens scales of 2 and 3
// do not show in that place: (1.5, -2) comes back as (1.5, -2), and the depth of 7 has no effect
// under these matrices.
TEST_F(GView3ClassTest, APointFallsFromTheCentreByTheLensScale)
{
    matrices[lens] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double request[6] = {1.5, -2, 7, 1, 0, 0};
    ASSERT_EQ(DEProcessMessage(view, de::id::engine_message_2009, request), 1);
    EXPECT_DOUBLE_EQ(request[4], 1.5);
    EXPECT_DOUBLE_EQ(request[5], -2);
    // A singular model leaves the answer unwritten.
    matrices[transformations[id::projection]] = Matrix{};
    // The nines mark the slots: the answer is still 1, so only values left as they were tell the
    // caller that no place was found.
    double untouched[6] = {1, 1, 1, 1, 9, 9};
    EXPECT_EQ(DEProcessMessage(view, de::id::engine_message_2009, untouched), 1);
    EXPECT_EQ(untouched[4], 9);
    DEClearAttribute(view, id::optics);
    EXPECT_EQ(DEProcessMessage(view, de::id::engine_message_2009, request), -1);
}

// Expected x is the lens shift over the lens scale, plus the offset: 0.4 / 2 + 0.5 = 0.7. Nothing
// shifts y, so its offset of -0.25 remains. The model's own shift of (5, 5, -10) must not show.
TEST_F(GView3ClassTest, ATextFindsItsPlaceThroughTheViewsMatrices)
{
    // A lens that shifts the picture to the right: a text without anchor stands at the picture's
    // centre, moved by its offset, as the view draws it.
    matrices[lens] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0, 0.4, 0, 0, 1};
    matrices[transformations[id::projection]] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 5, -10, 1};
    sDEObject* text = make(de::id::text);
    double offset[2] = {0.5, -0.25};
    ASSERT_EQ(DEProcessMessage(text, de::id::set_text_position, offset), 1);
    DELabelPositionInfo position{view, 0, 0};
    ASSERT_EQ(DEProcessMessage(text, de::id::engine_message_2046, &position), 1);
    EXPECT_DOUBLE_EQ(position.x, 0.2 + 0.5);
    EXPECT_DOUBLE_EQ(position.y, -0.25);
    DEClearAttribute(view, id::optics);
    EXPECT_EQ(DEProcessMessage(text, de::id::engine_message_2046, &position), 0);
}

TEST_F(GView3ClassTest, EachOfItsAttributesHoldsOneObject)
{
    sDEObject* plainView = make(id::view);
    for (int attribute : {id::projection, id::clipping, id::surface_clipping, id::optics, id::auto_rotate}) {
        for (int count : {1, 2}) {
            DEQueryAttributeArity query{count, attribute};
            // For two objects the view must answer as a plain view does, so the expected value is
            // asked from one. The query is copied first, as handling a message may change its
            // record.
            DEQueryAttributeArity asPlain = query;
            const int expected = count == 1 ? 1 : DEProcessMessage(plainView, de::id::query_attribute_arity, &asPlain);
            EXPECT_EQ(DEProcessMessage(view, de::id::query_attribute_arity, &query), expected) << attribute;
        }
    }
}

// Without a relation the answer is 0x8. With one, its 16 joins 0x1008. State bit 4 then drops the
// 16 and adds 3: 0x1008 + 3 = 0x100B.
TEST_F(GView3ClassTest, TheCrystalBallGivesTheViewItsManipulationFlags)
{
    EXPECT_EQ(DEProcessMessage(view, de::id::get_manipulation_flags, nullptr), 0x8);
    control(transformations[id::projection]);
    EXPECT_EQ(DEProcessMessage(view, de::id::get_manipulation_flags, nullptr), 16 | 0x1008);
    DESetObjectStateBits(view, 4, 4);
    EXPECT_EQ(DEProcessMessage(view, de::id::get_manipulation_flags, nullptr), 0x100B);
}

// Both relations are sent every event of the gesture, even after one has taken the drag; what
// changes is the first int of their states.
TEST_F(GView3ClassTest, TheFirstRelationToTakeADragKeepsIt)
{
    sDEObject* ball = control(transformations[id::projection]);
    sDEObject* lensRelation = control(lens);
    DEInputEvent event{};
    DEProcessManipulatorInput input{};
    ASSERT_EQ(manipulate(4, input, event), 1);
    ASSERT_NE(input.state, nullptr);
    // The crystal ball refuses the first drag: the lens takes it and keeps it.
    manipulators[lensRelation].dragAnswer = 1;
    EXPECT_EQ(manipulate(5, input, event), 1);
    EXPECT_EQ(manipulate(5, input, event), 1);
    // At the first drag both find -1, as neither has taken it yet. At the second both find 0,
    // though only the lens relation took it.
    EXPECT_EQ(manipulators[ball].seenOwners, (std::vector<int>{-1, 0}));
    EXPECT_EQ(manipulators[lensRelation].seenOwners, (std::vector<int>{-1, 0}));
    EXPECT_EQ(manipulate(6, input, event), 2);
    EXPECT_EQ(input.state, nullptr);
    EXPECT_EQ(manipulators[ball].kinds, (std::vector<int>{4, 5, 5, 6}));
    EXPECT_EQ(manipulators[lensRelation].kinds, (std::vector<int>{4, 5, 5, 6}));
}

// Kind 4 answers 0 here, yet the view has made its own state, so the drag after it is no error.
// Kind 6 drops that state, and a further drag has none to work on and is reported.
TEST_F(GView3ClassTest, WithoutRelationsADragGoesNowhere)
{
    DEInputEvent event{};
    DEProcessManipulatorInput input{};
    EXPECT_EQ(manipulate(4, input, event), 0);
    EXPECT_EQ(manipulate(5, input, event), 0);
    EXPECT_EQ(manipulate(6, input, event), 2);
    EXPECT_EQ(input.state, nullptr);
    EXPECT_EQ(manipulate(5, input, event), -1);
    EXPECT_TRUE(console.reported(L"src/gview3", L"view_md != 0"));
}

// The view finds the ball through its projection attribute and hands it the object held in
// auto_rotate as the message's data. With no ball, or once projection is cleared, the step answers
// 0.
TEST_F(GView3ClassTest, AutoRotationGoesToTheCrystalBallWithItsSpeed)
{
    EXPECT_EQ(DEProcessMessage(view, de::id::auto_rotation_step, nullptr), 0);
    sDEObject* ball = control(transformations[id::projection]);
    sDEObject* speed = make(de::id::real);
    DESetAttribute(view, id::auto_rotate, 1, &speed);
    answer(kRelation, de::id::auto_rotation_step, [](sDEObject*, void*) { return 1; });
    forgetReceived();
    EXPECT_EQ(DEProcessMessage(view, de::id::auto_rotation_step, nullptr), 1);
    const auto steps = receivedBy(ball, de::id::auto_rotation_step);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].data, speed);
    DEClearAttribute(view, id::projection);
    EXPECT_EQ(DEProcessMessage(view, de::id::auto_rotation_step, nullptr), 0);
}

// Ownership decides: a lens owned by the document stays, and one owned by the application gives
// way to a new lens that the document owns.
TEST_F(GView3ClassTest, AViewGetsALensOfItsOwnOnce)
{
    // The lens is the document's already: it stays.
    EXPECT_EQ(DEProcessMessage(view, id::make_lens_scalable, nullptr), 1);
    EXPECT_EQ(DEGetAttributeElement(view, id::optics, 0), lens);
    // A lens from elsewhere is replaced by a new one, given to a free lens relation.
    sDEObject* foreign = DECreateObject(kLens, application, nullptr);
    DESetAttribute(view, id::optics, 1, &foreign);
    EXPECT_EQ(DEProcessMessage(view, id::make_lens_scalable, nullptr), 1);
    sDEObject* own = DEGetAttributeElement(view, id::optics, 0);
    ASSERT_NE(own, foreign);
    EXPECT_EQ(DEGetOwner(own), documentObject);
    ASSERT_EQ(members(documentObject, kFreeLens).size(), 1u);
    sDEObject* relation = members(documentObject, kFreeLens)[0];
    EXPECT_EQ(DEGetAttributeElement(relation, geometry::out_lens, 0), own);
    // Under a free lens relation already: nothing more is made.
    DELinkOutputAttribute(relation, geometry::out_lens);
    // The link lets the view find the relation from its lens, so the count stays at 1 when the
    // message is repeated.
    EXPECT_EQ(DEProcessMessage(view, id::make_lens_scalable, nullptr), 1);
    EXPECT_EQ(members(documentObject, kFreeLens).size(), 1u);
    DEDestroyObject(foreign);
}

TEST_F(GView3ClassTest, RenderingWithoutARequestFails)
{
    EXPECT_EQ(DEProcessMessage(view, id::glrender_view, nullptr), -1);
    EXPECT_TRUE(console.reported(L"src/gview3", L"rv != 0"));
}

} // namespace
} // namespace ui::test
