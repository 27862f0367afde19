/*
 * Checks how the document merges the attributes of its selected objects into one record and sends
 * a changed record back to them. Tests fill a document set, send a message to the document or call
 * it directly, and compare both the merged answer and what the members received. Some members are
 * scripted classes whose answers the fixture controls, others are real points and a text.
 * Precision, lock counts and graphic attributes each have their own rule for members that disagree
 * or do not answer.
 */
#include "interface-fixture.h"

#include "de-test/text-interface-double.h"
#include "events/event-target.h"
#include "ids/geometry-ids.h"

#include <map>

namespace ui::test {
namespace {

// Objects of this class answer the precision messages from the fixture's map. The two relation
// classes after it differ only in whether they accept the locked bit.
constexpr int numbered = 7130;
constexpr int lockableRelation = 7131;
constexpr int refusingRelation = 7132;

// The scripted answers capture this fixture, so members are controlled by changing its map, and
// every attempt to write a precision is recorded in it.
class SelectionAttributesTest : public InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        ASSERT_TRUE(registerScripted<numbered>(de::id::object));
        ASSERT_TRUE(registerScripted<lockableRelation>(de::id::object));
        ASSERT_TRUE(registerScripted<refusingRelation>(de::id::object));
        // A member answers with its precision, or refuses without one.
        answer(numbered, de::id::get_numerical_precision, [this](sDEObject* o, void* data) {
            auto found = precision.find(o);
            if (found == precision.end())
                return 0;
            static_cast<int*>(data)[0] = found->second;
            return 1;
        });
        answer(numbered, de::id::set_numerical_precision, [this](sDEObject* o, void* data) {
            const int* record = static_cast<int*>(data);
            // Recorded before the refusal below, so a test can see that a refusing member was
            // asked as well.
            written.push_back({record[0], record[1]});
            if (!precision.count(o))
                return 0;
            precision[o] = record[0];
            return 1;
        });
        answer(numbered, de::id::get_allow_approx, [](sDEObject*, void* data) {
            static_cast<int*>(data)[0] = 1;
            return 1;
        });
        answer(lockableRelation, geometry::query_accept_locked_bit, [](sDEObject*, void*) { return 1; });
        answer(refusingRelation, geometry::query_accept_locked_bit, [](sDEObject*, void*) { return 0; });
    }

    // Without a value the object gets no map entry, and it then refuses both reading and writing
    // of its precision.
    sDEObject* member(std::optional<int> value)
    {
        sDEObject* o = make(numbered);
        if (value)
            precision[o] = *value;
        return o;
    }

    // Replaces the whole selection. The set is emptied first, so an empty list leaves nothing
    // selected.
    void select(std::vector<sDEObject*> objects)
    {
        document->clearDocumentSet(selectionSet);
        for (sDEObject* o : objects)
            document->insertInDocumentSet(selectionSet, o);
    }

    // Makes a point that is the linked output of a relation of the given class. The link matters
    // because whether the point can be locked is decided by its relation, not by the point.
    sDEObject* pointOf(int relationClass)
    {
        sDEObject* relation = make(relationClass);
        sDEObject* point = make(cls::point3);
        DESetAttribute(relation, geometry::out_point, 1, &point);
        DELinkOutputAttribute(relation, geometry::out_point);
        return point;
    }

    // Current precision of each scripted member. A missing entry means the member refuses.
    std::map<sDEObject*, int> precision;
    // Every pair of integers sent to a scripted member, in order, refused ones included.
    std::vector<std::pair<int, int>> written;
};

TEST_F(SelectionAttributesTest, PrecisionIsMergedOverTheMembersThatAnswer)
{
    // Members that refuse are left out of the merge: 3 with a refusal gives 3, while 3 with 5
    // gives -1 for mixed. If nobody answers, the result is 0 and the out value keeps its initial
    // 7.
    const struct {
        std::vector<std::optional<int>> values;
        int answer;
        int out;
    } cases[] = {
        {{3, 5}, 1, -1},
        {{3, 3}, 1, 3},
        {{3, std::nullopt}, 1, 3},
        {{std::nullopt, 4}, 1, 4},
        {{std::nullopt, std::nullopt}, 0, 7},
        {{}, 0, 7},
    };
    for (const auto& c : cases) {
        std::vector<sDEObject*> objects;
        for (auto v : c.values)
            objects.push_back(member(v));
        select(objects);
        int out = 7;
        EXPECT_EQ(DEProcessMessage(documentObject, id::get_selection_numerical_precision, &out), c.answer);
        EXPECT_EQ(out, c.out);
    }
    EXPECT_EQ(DEProcessMessage(documentObject, id::get_selection_numerical_precision, nullptr), -1);
}

TEST_F(SelectionAttributesTest, PrecisionGoesToEveryMember)
{
    sDEObject* taking = member(3);
    sDEObject* refusing = member(std::nullopt);
    int five = 5;
    select({});
    // With nothing selected there is nobody to take the value, so the answer is 0.
    EXPECT_EQ(DEProcessMessage(documentObject, id::set_selection_numerical_precision, &five), 0);
    select({taking, refusing});
    EXPECT_EQ(DEProcessMessage(documentObject, id::set_selection_numerical_precision, &five), 1);
    // Both members were asked, and each got two integers, the precision and a 0, although the
    // request carries only the precision. One taker is enough for the answer 1; a refusing member
    // alone gives 0.
    EXPECT_EQ(written, (std::vector<std::pair<int, int>>{{5, 0}, {5, 0}}));
    EXPECT_EQ(precision[taking], 5);
    select({refusing});
    EXPECT_EQ(DEProcessMessage(documentObject, id::set_selection_numerical_precision, &five), 0);
    EXPECT_EQ(DEProcessMessage(documentObject, id::set_selection_numerical_precision, nullptr), -1);
}

TEST_F(SelectionAttributesTest, AllowApproxMayBeAskedWithoutAnOut)
{
    select({member(3)});
    int out = 0;
    EXPECT_TRUE(document->getSelectionAllowApprox(selectionSet, &out));
    EXPECT_EQ(out, 1);
    // The out pointer is optional: the answer alone tells whether a member replied. The hints set
    // is empty here, so it answers false.
    EXPECT_TRUE(document->getSelectionAllowApprox(selectionSet, nullptr));
    EXPECT_FALSE(document->getSelectionAllowApprox(hintsSet, &out));
}

TEST_F(SelectionAttributesTest, LockCountsTakeOnlyLockableSelectedObjects)
{
    sDEObject* unlocked = pointOf(lockableRelation);
    sDEObject* locked = pointOf(lockableRelation);
    // Bit 64 is the locked state. The selection now holds one point of each kind: lockable,
    // locked, without a relation, and with a relation that refuses.
    DESetObjectStateBits(locked, 64, 64);
    sDEObject* free = make(cls::point3);
    sDEObject* refused = pointOf(refusingRelation);
    select({unlocked, locked, free, refused});
    // Neither start value is a possible count, so the test sees that both are written. The free
    // point and the refused one are counted in neither, which leaves one and one.
    int lockable = -5, lockedCount = -5;
    EXPECT_EQ(document->getSelectionLockUnlockInfo(&lockable, &lockedCount), 1);
    EXPECT_EQ(lockable, 1);
    EXPECT_EQ(lockedCount, 1);
    EXPECT_EQ(document->getSelectionLockUnlockInfo(nullptr, nullptr), 1);

    // Set 0 holds other objects; the lock counts are still the selection's.
    document->insertInDocumentSet(hiliteSet, free);
    DEGraphicAttributesInfo info{};
    // Preset to a wrong count to show that it is overwritten. The free point alone would give 0
    // and 0, so the two ones below can come only from the selection.
    info.lockedCount = 9;
    document->getSelectionAttributes(&info, hiliteSet);
    EXPECT_EQ(info.unlockedCount, 1);
    EXPECT_EQ(info.lockedCount, 1);
}

TEST_F(SelectionAttributesTest, AnEmptySetHasNoAttributes)
{
    DEGraphicAttributesInfo info{};
    // The record must be cleared even when the answer is 0, or a caller would read stale values. A
    // null record is answered 0 here, not -1.
    info.flags = 3;
    EXPECT_EQ(DEProcessMessage(documentObject, de::id::engine_message_2038, &info), 0);
    EXPECT_EQ(info.flags, 0) << "zeroed";
    EXPECT_EQ(DEProcessMessage(documentObject, de::id::engine_message_2038, nullptr), 0);
}

TEST_F(SelectionAttributesTest, AttributesAreMergedAndSentToEveryMember)
{
    sDEObject* layerA = make(cls::recorded_object);
    sDEObject* layerB = make(cls::recorded_object);
    sDEObject* a = make(cls::point3);
    sDEObject* b = make(cls::point3);
    sDEObject* c = make(cls::point3);
    DESetAttribute(a, de::id::engine_attribute_2064, 1, &layerA);
    DESetAttribute(b, de::id::engine_attribute_2064, 1, &layerA);
    DESetAttribute(c, de::id::engine_attribute_2064, 1, &layerB);
    select({a, b});
    DEGraphicAttributesInfo info{};
    EXPECT_EQ(DEProcessMessage(documentObject, de::id::engine_message_2038, &info), 1);
    EXPECT_EQ(info.layer, layerA);
    select({a, b, c});
    // The same record is used again and still holds layerA, so the merge must reset the layer when
    // the members disagree.
    EXPECT_EQ(DEProcessMessage(documentObject, de::id::engine_message_2038, &info), 1);
    EXPECT_EQ(info.layer, nullptr) << "mixed";

    // Only the layer is filled in. The message is passed on to each member once, and each member
    // then sets its own layer attribute.
    DEGraphicAttributesInfo change{};
    change.layer = layerB;
    forgetReceived();
    EXPECT_EQ(DEProcessMessage(documentObject, de::id::engine_message_2136, &change), 1);
    for (sDEObject* o : {a, b, c}) {
        EXPECT_EQ(receivedBy(o, de::id::engine_message_2136).size(), 1u);
        EXPECT_EQ(DEGetAttributeElement(o, de::id::engine_attribute_2064, 0), layerB);
    }
    // The views draw the new style; with nothing selected there is nothing to draw again.
    EXPECT_EQ(receivedBy(documentObject, id::refresh_window).size(), 1u);
    select({});
    forgetReceived();
    EXPECT_EQ(DEProcessMessage(documentObject, de::id::engine_message_2136, &change), 1);
    EXPECT_TRUE(receivedBy(documentObject, id::refresh_window).empty());
}

// The records go through the engine's own style of each point: a shared point style reads as
// common, two colours as none, a mixed hidden-parts state as mixed; a record holding one colour
// changes only that colour on every member.
TEST_F(SelectionAttributesTest, StyleRecordsOfTheMembersAreMergedAndChangedFieldByField)
{
    sDEObject* pointStyle = make(de::id::real);
    // Makes a colour object from its text of red, green and blue, and requires that the text could
    // be parsed.
    auto colour = [&](const wchar_t* rgb) {
        sDEObject* c = make(de::id::color);
        EXPECT_EQ(parseElement(c, de::id::value, rgb), 1);
        return c;
    };
    sDEObject* red = colour(L"255 0 0");
    sDEObject* blue = colour(L"0 0 255");
    sDEObject* green = colour(L"0 255 0");
    sDEObject* a = make(cls::point3);
    sDEObject* b = make(cls::point3);
    for (auto [object, c] : {std::pair{a, red}, std::pair{b, blue}}) {
        DEGraphicAttributesInfo style{};
        style.pointStyle = pointStyle;
        style.pointColor = c;
        ASSERT_EQ(DEProcessMessage(object, de::id::engine_message_2136, &style), 1);
    }
    DEGraphicAttributesInfo hidden{};
    // The state is written as 2 | 1 but reads back as 1. Only a receives it, which is what makes
    // the pair mixed later.
    hidden.state[0] = 2 | 1;
    ASSERT_EQ(DEProcessMessage(a, de::id::engine_message_2136, &hidden), 1);
    DEGraphicAttributesInfo info{};
    select({a});
    EXPECT_EQ(DEProcessMessage(documentObject, de::id::engine_message_2038, &info), 1);
    EXPECT_EQ(info.state[0], 1);
    EXPECT_EQ(info.state[1], 1) << "one member is no mixed state";
    select({a, b});
    EXPECT_EQ(DEProcessMessage(documentObject, de::id::engine_message_2038, &info), 1);
    EXPECT_EQ(info.pointStyle, pointStyle);
    EXPECT_EQ(info.pointColor, nullptr) << "red and blue have no common colour";
    // The two state fields are equal when the members agree, as with a alone, and differ when the
    // state is mixed.
    EXPECT_NE(info.state[0], info.state[1]) << "one hides its hidden parts, the other does not";

    // The point style stays null and the state 0 in this record. Such empty fields mean leave as
    // it is, not clear.
    DEGraphicAttributesInfo onlyGreen{};
    onlyGreen.pointColor = green;
    EXPECT_EQ(DEProcessMessage(documentObject, de::id::engine_message_2136, &onlyGreen), 1);
    for (sDEObject* o : {a, b}) {
        DEGraphicAttributesInfo kept{};
        ASSERT_EQ(DEProcessMessage(o, de::id::engine_message_2038, &kept), 1);
        EXPECT_EQ(kept.pointStyle, pointStyle);
        EXPECT_EQ(kept.pointColor, green);
        // Asks for what is really drawn, not only the stored record: green must arrive as 0, 255,
        // 0 with bit 4 of the mask set. Bit 1 of the flags is still set for a alone.
        DEGraphicAttributes drawn{};
        ASSERT_EQ(DEProcessMessage(o, de::id::get_graphic_attributes, &drawn), 1);
        EXPECT_EQ(drawn.mask & 4, 4);
        EXPECT_EQ(drawn.pointColor.r, 0);
        EXPECT_EQ(drawn.pointColor.g, 255);
        EXPECT_EQ(drawn.pointColor.b, 0);
        EXPECT_EQ(drawn.flags & 1, o == a ? 1 : 0) << "the hidden-parts state is each member's own";
    }
}

// A measure's text selected alone: the arrow tool's "+" reaches the text's live value through the
// document's precision messages.
TEST_F(SelectionAttributesTest, PlusOnASelectedMeasureTextRaisesThePrecisionInItsTag)
{
    // The double stands in for the text engine and keeps the markup of each handle, which lets the
    // test read the tag back after the key press.
    registerTextInterfaceDouble();
    sDEObject* text = make(de::id::text);
    sTKHandle* handle = de::getTextHandle(text);
    ASSERT_NE(handle, nullptr);
    TKTextParse(handle, L"d = <t3object index=0 facet=value precision=2 approx=1></t3object>");
    select({text});
    sDEObject* tool = make(id::arrow_tool, application);
    DEInputEvent event{};
    event.kind = keyEvent;
    event.key = DEKeyEvent{textKey, L'+', nullptr};
    DEProcessManipulatorInput input{};
    input.event = &event;
    // The input names the document as owner, and it is the document's selection that the plus key
    // acts on.
    input.owner = documentObject;
    EXPECT_EQ(DEProcessMessage(tool, de::id::process_manipulator_input, &input), 2);
    EXPECT_EQ(textInterface().text(handle)->markup,
              L"d = <t3object index=0 facet=value precision=3 approx=1></t3object>");
    int precision = 0;
    EXPECT_EQ(DEProcessMessage(documentObject, id::get_selection_numerical_precision, &precision), 1);
    EXPECT_EQ(precision, 3);
}

} // namespace
} // namespace ui::test
