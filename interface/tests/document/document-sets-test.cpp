/*
 * Exercises the document's five object sets: inserting, toggling, clearing, listing and sizing
 * them by message, and removing members. Each set may mirror membership in state bits of its
 * objects, so tests check the set and the bits together. Changes to the selection are announced to
 * the owning application and changes to the layout selection to the document itself, and the tests
 * count these notices. The last tests cover what else follows when a member leaves: the document's
 * own pointers to it, the layout and the hints.
 */
#include "interface-fixture.h"

#include <algorithm>

namespace ui::test {
namespace {

// The helpers wrap the set messages so that a test reads as a list of operations with their
// answers.
class DocumentSetsTest : public InterfaceTest {
protected:
    // The count is passed apart from the vector, so that a test can send 0 or a negative count
    // along with real objects.
    int send(int message, int set, std::vector<sDEObject*> objects, int count)
    {
        DEDocumentSetInfo info{set, count, objects.data(), nullptr};
        return DEProcessMessage(documentObject, message, &info);
    }

    int insert(int set, std::vector<sDEObject*> objects)
    {
        return send(id::insert_in_document_set, set, objects, int(objects.size()));
    }

    int toggle(int set, std::vector<sDEObject*> objects)
    {
        return send(id::remove_or_insert_in_document_set, set, objects, int(objects.size()));
    }

    int clear(int set)
    {
        DEDocumentSetInfo info{set, 0, nullptr, nullptr};
        return DEProcessMessage(documentObject, id::clear_document_set, &info);
    }

    std::vector<sDEObject*> listed(int set)
    {
        // The document writes the members to a stream, and the adapter appends each of them to the
        // vector.
        std::vector<sDEObject*> found;
        DEObjectStreamToVector toFound(found);
        sDEObjectStream stream = toFound.stream();
        DEDocumentSetInfo info{set, 0, nullptr, &stream};
        EXPECT_EQ(DEProcessMessage(documentObject, id::get_document_set, &info), 1);
        return found;
    }

    int size(int set)
    {
        DEDocumentSetInfo info{set, 0, nullptr, nullptr};
        return DEProcessMessage(documentObject, id::get_document_set_size, &info);
    }

    // Notifications of a change: the selection to the owner, the layout selection to the document.
    std::pair<std::size_t, std::size_t> notifications()
    {
        // Both numbers add up since the last forgetReceived, so later expectations in a test
        // include the earlier notices.
        return {receivedBy(application, id::notify_selection_changed).size(),
                receivedBy(documentObject, id::update_workspace_layout).size()};
    }

    void setOwnerless()
    {
        // A document that has no application.
        DEProcessMessage(documentObject, de::id::set_owner, nullptr);
        // Drops what was recorded while the owner was taken away, so the counts start at zero.
        forgetReceived();
    }
};

TEST_F(DocumentSetsTest, MembershipIsMirroredInStateBits)
{
    // The bits each set puts on its members. The hints set uses three at once, 0x400, 0x200 and
    // 0x10, and the created set uses none.
    const std::pair<int, int> bits[] = {
        {hiliteSet, 0x8}, {selectionSet, 0x4}, {hintsSet, 0x610}, {layoutSelectionSet, 0x4}, {createdSet, 0},
    };
    for (const auto& [set, mask] : bits) {
        // A new object for each row keeps the bits of one set out of the check of the next.
        sDEObject* o = make(cls::recorded_object);
        ASSERT_EQ(insert(set, {o}), 1) << set;
        EXPECT_EQ(stateBits(o, 0x7FFFFFFF), mask) << set;
        EXPECT_EQ(size(set), 1) << set;
        ASSERT_EQ(clear(set), 1) << set;
        EXPECT_EQ(stateBits(o, 0x7FFFFFFF), 0) << set;
        EXPECT_EQ(size(set), 0) << set;
    }
}

TEST_F(DocumentSetsTest, SelectionAndLayoutSelectionShareTheSelectedBit)
{
    sDEObject* o = make(cls::recorded_object);
    ASSERT_EQ(insert(selectionSet, {o}), 1);
    ASSERT_EQ(insert(layoutSelectionSet, {o}), 1);
    // The bit is shared and not counted: leaving the layout selection clears it although the
    // object is still in the selection. Membership must therefore be asked of the set, not read
    // from the bit.
    ASSERT_TRUE(document->removeFromDocumentSet(layoutSelectionSet, o));
    EXPECT_TRUE(document->isInDocumentSet(selectionSet, o));
    EXPECT_EQ(stateBits(o, selectedBit), 0);
}

TEST_F(DocumentSetsTest, ChangesAreAnnouncedForTheSelectionAndTheLayoutSelection)
{
    sDEObject* a = make(cls::recorded_object);
    sDEObject* b = make(cls::recorded_object);
    // Two objects inserted by one message give one notice, not two.
    EXPECT_EQ(insert(selectionSet, {a, b}), 1);
    EXPECT_EQ(notifications(), std::make_pair(std::size_t(1), std::size_t(0)));
    // Nothing new: no notification.
    EXPECT_EQ(insert(selectionSet, {b, a}), 1);
    EXPECT_EQ(notifications(), std::make_pair(std::size_t(1), std::size_t(0)));
    EXPECT_EQ(insert(layoutSelectionSet, {a}), 1);
    EXPECT_EQ(notifications(), std::make_pair(std::size_t(1), std::size_t(1)));
    EXPECT_EQ(insert(hiliteSet, {a}), 1);
    EXPECT_EQ(notifications(), std::make_pair(std::size_t(1), std::size_t(1)));
    // No objects at all answers 0.
    EXPECT_EQ(send(id::insert_in_document_set, selectionSet, {a}, 0), 0);
    EXPECT_EQ(clear(selectionSet), 1);
    EXPECT_EQ(notifications(), std::make_pair(std::size_t(2), std::size_t(1)));
    // Clearing an empty set changes nothing and tells nobody.
    EXPECT_EQ(clear(selectionSet), 1);
    EXPECT_EQ(notifications(), std::make_pair(std::size_t(2), std::size_t(1)));
}

TEST_F(DocumentSetsTest, TogglingAnnouncesEvenWhenNothingChanged)
{
    sDEObject* a = make(cls::recorded_object);
    sDEObject* b = make(cls::recorded_object);
    ASSERT_EQ(insert(selectionSet, {a}), 1);
    forgetReceived();
    // The first object was selected and leaves, the second was not and enters. Both changes are
    // covered by one notice.
    EXPECT_EQ(toggle(selectionSet, {a, b}), 1);
    EXPECT_FALSE(document->isInDocumentSet(selectionSet, a));
    EXPECT_TRUE(document->isInDocumentSet(selectionSet, b));
    EXPECT_EQ(stateBits(a, selectedBit), 0);
    EXPECT_EQ(stateBits(b, selectedBit), selectedBit);
    EXPECT_EQ(notifications(), std::make_pair(std::size_t(1), std::size_t(0)));
    std::vector<sDEObject*> none{a};
    // With a count of -1 no object is processed, yet the message answers 1 and announces. Only a
    // count of exactly 0 is answered 0 and stays silent.
    EXPECT_EQ(send(id::remove_or_insert_in_document_set, selectionSet, none, -1), 1);
    EXPECT_EQ(send(id::remove_or_insert_in_document_set, layoutSelectionSet, none, -1), 1);
    EXPECT_EQ(notifications(), std::make_pair(std::size_t(2), std::size_t(1)));
    EXPECT_EQ(send(id::remove_or_insert_in_document_set, selectionSet, none, 0), 0);
}

TEST_F(DocumentSetsTest, SetsAreHandedOutInAddressOrder)
{
    std::vector<sDEObject*> objects;
    for (int i = 0; i < 5; ++i)
        objects.push_back(make(cls::recorded_object));
    // The insertion order differs from the creation order, and the expected list is sorted by
    // pointer, so the order of insertion must have no influence.
    std::vector<sDEObject*> shuffled{objects[3], objects[0], objects[4], objects[1], objects[2]};
    ASSERT_EQ(insert(hintsSet, shuffled), 1);
    std::sort(objects.begin(), objects.end());
    EXPECT_EQ(listed(hintsSet), objects);
}

// Indices outside 0 to 4 are refused, negative ones included.
TEST_F(DocumentSetsTest, BadSetIndicesAreRefused)
{
    sDEObject* o = make(cls::recorded_object);
    for (int set : {-1, 5, 1000}) {
        // The message answers 1 even for a bad index, so the answer does not prove an insertion;
        // the bits and the size show that nothing was stored. Listing answers 0, and the direct
        // calls return false.
        EXPECT_EQ(insert(set, {o}), 1) << set;
        EXPECT_EQ(stateBits(o, 0x7FFFFFFF), 0) << set;
        EXPECT_EQ(size(set), 0) << set;
        std::vector<sDEObject*> found;
        DEObjectStreamToVector toFound(found);
        sDEObjectStream stream = toFound.stream();
        DEDocumentSetInfo info{set, 0, nullptr, &stream};
        EXPECT_EQ(DEProcessMessage(documentObject, id::get_document_set, &info), 0) << set;
        EXPECT_TRUE(found.empty());
        EXPECT_EQ(toggle(set, {o}), 1);
        EXPECT_EQ(clear(set), 1);
        EXPECT_FALSE(document->insertInDocumentSet(set, o));
        EXPECT_FALSE(document->isInDocumentSet(set, o));
    }
    EXPECT_TRUE(console.reported(L"src/document", L"dsi->set >= 0 && dsi->set < 5"));
    // Here the index is good but the record is incomplete. A missing stream, or a count of 1
    // without objects, is answered -1.
    DEDocumentSetInfo noStream{selectionSet, 0, nullptr, nullptr};
    EXPECT_EQ(DEProcessMessage(documentObject, id::get_document_set, &noStream), -1);
    DEDocumentSetInfo noObjects{selectionSet, 1, nullptr, nullptr};
    EXPECT_EQ(DEProcessMessage(documentObject, id::insert_in_document_set, &noObjects), -1);
    EXPECT_TRUE(console.reported(L"src/document", L"dsi->objects != 0"));
}

// A member leaves every set with its state bits as they are; the document's own references to it
// go.
TEST_F(DocumentSetsTest, ARemovedMemberLeavesTheSetsWithItsBits)
{
    sDEObject* o = make(cls::recorded_object);
    ASSERT_EQ(insert(selectionSet, {o}), 1);
    ASSERT_EQ(insert(hiliteSet, {o}), 1);
    document->mLabelTarget = o;
    document->mManipulationTarget = o;
    forgetReceived();
    // The message is sent by hand, so the object itself lives on and its bits can still be read.
    // They stay 0xC, which is 0x8 of the highlight plus 0x4 of the selection.
    DEProcessMessage(documentObject, de::id::member_removed, o);
    EXPECT_EQ(size(selectionSet), 0);
    EXPECT_EQ(size(hiliteSet), 0);
    EXPECT_EQ(stateBits(o, 0xC), 0xC);
    EXPECT_EQ(document->mLabelTarget, nullptr);
    EXPECT_EQ(document->mManipulationTarget, nullptr);
    EXPECT_EQ(notifications(), std::make_pair(std::size_t(1), std::size_t(0)));
}

TEST_F(DocumentSetsTest, WithoutAnOwnerARemovedSelectionHasTheLayoutRedone)
{
    setOwnerless();
    EXPECT_EQ(document->mArrowTool, nullptr);
    sDEObject* o = make(cls::recorded_object);
    ASSERT_EQ(insert(selectionSet, {o}), 1);
    // Without an owner there is nobody to tell about the new selection. Only the removal below
    // falls back to redoing the layout.
    EXPECT_EQ(notifications(), std::make_pair(std::size_t(0), std::size_t(0)));
    DEDestroyObject(o);
    EXPECT_EQ(notifications(), std::make_pair(std::size_t(0), std::size_t(1)));
    // Pages and views leaving redo the layout too.
    DEDestroyObject(make(id::view));
    DEDestroyObject(make(id::page));
    // One redo each for the selected object, the view and the page.
    EXPECT_EQ(notifications(), std::make_pair(std::size_t(0), std::size_t(3)));
}

TEST_F(DocumentSetsTest, TheLabelTargetGoesWhenItLeavesTheSelection)
{
    sDEObject* o = make(cls::recorded_object);
    ASSERT_EQ(insert(selectionSet, {o}), 1);
    document->mLabelTarget = o;
    // The target is checked when this message arrives, not when the set changes. The first time
    // the object is still selected and is kept; after the clearing it is dropped.
    DEProcessMessage(documentObject, id::notify_selection_changed, nullptr);
    EXPECT_EQ(document->mLabelTarget, o);
    ASSERT_EQ(clear(selectionSet), 1);
    DEProcessMessage(documentObject, id::notify_selection_changed, nullptr);
    EXPECT_EQ(document->mLabelTarget, nullptr);
    // Both notices relink the coordinates window, whether or not the target changed.
    EXPECT_EQ(receivedBy(documentObject, id::link_coordinates_window).size(), 2u);
}

TEST_F(DocumentSetsTest, HintsAreDestroyed)
{
    sDEObject* hint = make(cls::recorded_object);
    ASSERT_EQ(insert(hintsSet, {hint}), 1);
    document->mHints.push_back(hint);
    // Destroying the hints empties the list, deletes the objects as members of the document and
    // thereby takes them out of the hints set too.
    document->destroyHints();
    EXPECT_TRUE(document->mHints.empty());
    EXPECT_TRUE(members(documentObject).empty());
    EXPECT_EQ(size(hintsSet), 0);
}

} // namespace
} // namespace ui::test
