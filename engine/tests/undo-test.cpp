/*
 * Checks undo and redo built on serialised trees of a document. UndoStacks serialises the document
 * at each mark, has DEBuildDeltaTrees make a backward and a forward delta against the previous
 * state, and applies one of them with DEParseObjectElements when a step is undone or redone.
 * Objects reported by that parse are scheduled and the tasks run before the next baseline is
 * taken, so a first mark has to come before the edits that are to be undone. Fixed cases compare
 * values, links and saved text, while UndoModel adds seeded random edits whose whole history is
 * walked back and forth.
 */
#include "document-fixture.h"
#include "de-test/text-interface-double.h"

#include "de/de-streams.h"

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace de::test {
namespace {

using namespace de::testing;

// Undo and redo as a document keeps them: a serialisation after each step, the two deltas
// between consecutive ones, and deltas applied with the objects they reach scheduled, each after
// its controlling relation.
class UndoStacks {
public:
    explicit UndoStacks(sDEObject* document)
        : document_(document)
    {
    }
    // The stacks own the baseline and both deltas of every step. They hold trees and no members of
    // the document, so a test may destroy objects, or the document itself, before the stacks go
    // out of scope.
    ~UndoStacks()
    {
        DEDestroyTreeRep(last_);
        for (auto* stack : {&undo_, &redo_})
            for (auto& [back, forward] : *stack) {
                DEDestroyTreeRep(back);
                DEDestroyTreeRep(forward);
            }
    }

    // 1 recorded, 0 nothing changed, -1 failure.
    int mark()
    {
        sDETreeRep* now = DESerializeObjectForUndo(document_);
        if (!now)
            return -1;
        // The first call has nothing to compare with: it keeps the tree as the baseline and
        // answers 1 without pushing a step. After n recorded marks there are therefore n - 1 steps
        // to undo.
        if (!last_) {
            last_ = now;
            return 1;
        }
        sDETreeRep* forward = nullptr;
        sDETreeRep* back = nullptr;
        // The older state goes in first and the newer second; forward leads from last_ to now,
        // back the other way.
        int answer = DEBuildDeltaTrees(last_, now, &forward, &back);
        if (answer <= 0) {
            EXPECT_EQ(forward, nullptr);
            EXPECT_EQ(back, nullptr);
            // Without a step the old baseline stays, so only the new tree is freed. On a failure
            // too, later marks still compare with the last good state.
            DEDestroyTreeRep(now);
            return answer < 0 ? -1 : 0;
        }
        // A new step cuts off the undone ones, since their deltas start from a state the document
        // has left. The vector holds bare pointers, so the trees are freed before it is cleared.
        for (auto& [b, f] : redo_) {
            DEDestroyTreeRep(b);
            DEDestroyTreeRep(f);
        }
        redo_.clear();
        // Ownership of both deltas passes to the stack. The order in the pair matters: move()
        // takes first to go back and second to go forward.
        undo_.emplace_back(back, forward);
        DEDestroyTreeRep(last_);
        last_ = now;
        return 1;
    }

    // The pair changes stacks unaltered, so undo and redo differ only in the direction of the
    // transfer and in which half is applied.
    bool undo() { return move(undo_, redo_, true); }
    bool redo() { return move(redo_, undo_, false); }

    std::size_t undoSize() const { return undo_.size(); }
    // The objects the last delta applied reported, and its answer.
    std::vector<sDEObject*> reached;
    int status = DE_PARSE_COMPLETE;

private:
    // Takes the newest step of one stack, applies the delta for the direction and renews the
    // baseline. False means an empty stack, a failed parse or a failed serialisation; status tells
    // a partial read from a complete one.
    bool move(std::vector<std::pair<sDETreeRep*, sDETreeRep*>>& from, std::vector<std::pair<sDETreeRep*, sDETreeRep*>>& to,
              bool back)
    {
        if (from.empty())
            return false;
        auto step = from.back();
        from.pop_back();
        // The step is on the other stack before its delta is applied, so it has one owner
        // throughout, and a failed parse leaves it there.
        to.push_back(step);
        reached.clear();
        DEObjectStreamToVector collect(reached);
        sDEObjectStream stream = collect.stream();
        status = DEParseObjectElements(back ? step.first : step.second, document_, &stream);
        if (status < 0)
            return false;
        // The relation goes first so that an output restored by the delta is computed again from
        // its inputs and does not rest on the stored value alone.
        for (sDEObject* o : reached) {
            if (sDEObject* relation = DEGetControllingRelation(o))
                DEScheduleOperate(relation);
            DEScheduleOperate(o);
        }
        DEProcessTasks(0);
        // The baseline is serialised afresh, after the tasks have run, so it includes what they
        // recomputed. Keeping the old tree would make the next mark record the undone change a
        // second time.
        DEDestroyTreeRep(last_);
        last_ = DESerializeObjectForUndo(document_);
        return last_ != nullptr;
    }

    sDEObject* document_;
    // Null until the first mark; afterwards the state that the next mark is compared with.
    sDETreeRep* last_ = nullptr;
    // Pairs of back and forward delta, the newest step at the end, in both stacks.
    std::vector<std::pair<sDETreeRep*, sDETreeRep*>> undo_;
    std::vector<std::pair<sDETreeRep*, sDETreeRep*>> redo_;
};

// Gives each test a fresh document under the application, and the means to compare it in its saved
// form.
class UndoTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        registerTextInterfaceDouble();
        document = make(documentClass, application);
    }

    // The document as it is saved.
    std::wstring text() const
    {
        // Uses DESerializeObject and not the serialisation for undo, so a comparison of texts
        // checks the outcome independently of the trees from which the deltas were made.
        sDETreeRep* tree = DESerializeObject(document);
        std::wstring xml;
        DEOutStreamToString sink(xml);
        sDEOutStream out = sink.stream();
        EXPECT_EQ(DESerializeTreeRep(tree, &out), 1);
        DEDestroyTreeRep(tree);
        return xml;
    }

    static bool contains(const std::vector<sDEObject*>& objects, sDEObject* o)
    {
        return std::find(objects.begin(), objects.end(), o) != objects.end();
    }

    sDEObject* document = nullptr;
};

TEST_F(UndoTest, UndoingAMoveRestoresTheValueAndReportsThePoint)
{
    sDEObject* a = point(document, 1);
    sDEObject* c = point(document, 0);
    // The relation adds up its inputs into c, so with the one input a the output follows it: 1 at
    // first, 5 after the move.
    sDEObject* r = sum(document, {a}, c);
    DEProcessTasks(0);
    UndoStacks stacks(document);
    ASSERT_EQ(stacks.mark(), 1);
    setValue(a, 5);
    DEProcessTasks(0);
    EXPECT_EQ(valueOf(c), 5);
    ASSERT_EQ(stacks.mark(), 1) << "a move is a step";
    // The edit is already in the baseline by now, so the trees are equal and the undo stack still
    // holds a single step.
    EXPECT_EQ(stacks.mark(), 0) << "nothing changed since";

    ASSERT_TRUE(stacks.undo());
    EXPECT_EQ(valueOf(a), 1);
    EXPECT_TRUE(contains(stacks.reached, a));
    EXPECT_FALSE(contains(stacks.reached, r)) << "only what the delta changed is reported";
    EXPECT_EQ(valueOf(c), 1) << "what depends on the point is recomputed";
    ASSERT_TRUE(stacks.redo());
    EXPECT_EQ(valueOf(a), 5);
    EXPECT_EQ(valueOf(c), 5);
}

// Some values are written only while they are set: Undo takes back such a value that the older
// state lacks, whole and without leaving the read partial, and Redo sets it again.
TEST_F(UndoTest, UndoTakesBackAValueWrittenOnlyWhileSet)
{
    struct Case {
        const char* what;
        int classId;
        int message;
        // Points at one of the locals below, in the form that the message expects; they live until
        // the loop is over.
        void* data;
    };
    DEGraphicAttributesInfo hidden{};
    hidden.state[0] = 2 | 1;
    DEGraphicAttributesInfo font{};
    font.labelFont = DEFontInfo{L"Times", 14, 2};
    int precision[2] = {4, 0};
    int exact[2] = {0, 0};
    double three = 3;
    DEBitmapData pixels{2, 2, 0, 0, nullptr};
    const Case cases[] = {
        {"hidden parts", valuePointClass, id::engine_message_2136, &hidden},
        {"label font", valuePointClass, id::engine_message_2136, &font},
        {"a number's precision", id::real, id::set_numerical_precision, precision},
        {"a number's approximation", id::real, id::set_allow_approx, exact},
        {"a number's value", id::real, id::engine_message_2146, &three},
        {"a picture's pixels", id::bitmap, id::allocate_bitmap_data, &pixels},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sDEObject* object = make(c.classId, document);
        // Given an id before the first mark, so that the step holds nothing but the value set by
        // the message.
        DEAssignID(object);
        UndoStacks stacks(document);
        ASSERT_EQ(stacks.mark(), 1);
        const std::wstring before = text();
        ASSERT_EQ(DEProcessMessage(object, c.message, c.data), 1);
        ASSERT_EQ(stacks.mark(), 1);
        const std::wstring after = text();
        // Guards the comparisons that follow: if the message left the saved text alone, undo and
        // redo would seem right without doing anything.
        ASSERT_NE(after, before);

        ASSERT_TRUE(stacks.undo());
        EXPECT_EQ(stacks.status, DE_PARSE_COMPLETE);
        EXPECT_EQ(text(), before);
        ASSERT_TRUE(stacks.redo());
        EXPECT_EQ(text(), after);
        // Removed so that the next case starts from a document without it. That case has stacks of
        // its own, so this deletion is in no recorded step.
        DEDestroyObject(object);
    }
}

TEST_F(UndoTest, SelectingAndLeftOutMembersAreNoStep)
{
    sDEObject* a = point(document, 1);
    sDEObject* transient = point(document, 2);
    // Set before the baseline is taken; the value given to this point further down must then not
    // show up as a change.
    DESetObjectStateBits(transient, DE_STATE_LEFT_OUT, DE_STATE_LEFT_OUT);
    UndoStacks stacks(document);
    stacks.mark();
    for (int bit : {4, 8, 1024}) {
        // The arguments are a mask and the new values under it. Nothing resets the bits between
        // rounds, so after the loop a carries all three.
        DESetObjectStateBits(a, bit, bit);
        EXPECT_EQ(stacks.mark(), 0) << bit;
    }
    setValue(transient, 7);
    EXPECT_EQ(stacks.mark(), 0);
    DESetObjectStateBits(a, 64, 64);
    EXPECT_EQ(stacks.mark(), 1) << "a lock is kept with the document";
    ASSERT_TRUE(stacks.undo());
    // The mask asks for 64 as well, so the expected 1036 also shows that the lock is gone: with it
    // the answer would be 1100.
    EXPECT_EQ(DEGetObjectStateBits(a, 64 | 4 | 8 | 1024), 4 | 8 | 1024) << "undo keeps the transient bits";
}

TEST_F(UndoTest, UndoingACreationDestroysItAndRedoMakesItAgainWithItsIdsAndLinks)
{
    sDEObject* a = point(document, 1);
    DEProcessTasks(0);
    UndoStacks stacks(document);
    stacks.mark();
    sDEObject* c = point(document, 0);
    sDEObject* r = sum(document, {a}, c);
    DEProcessTasks(0);
    // The numbers are noted while the objects live. Undo destroys c and r, after which their
    // pointers must not be used and the ids are the way to find their successors.
    const int cId = DEGetID(c);
    const int rId = DEGetID(r);
    ASSERT_EQ(stacks.mark(), 1);

    ASSERT_TRUE(stacks.undo());
    EXPECT_EQ(DEGetMemberByID(document, cId), nullptr);
    EXPECT_EQ(DEGetMemberByID(document, rId), nullptr);
    // The point a existed before the step and the document is its root, so nothing else from this
    // step may be reported once c and r are gone; a caller would otherwise schedule a dead object.
    for (sDEObject* o : stacks.reached)
        EXPECT_TRUE(o == a || o == document) << "only live objects are reported";

    ASSERT_TRUE(stacks.redo());
    // Redo makes new objects, so the old pointers are replaced before use; only the ids are
    // expected to be the same.
    c = DEGetMemberByID(document, cId);
    r = DEGetMemberByID(document, rId);
    ASSERT_NE(c, nullptr);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(DEGetClass(r), sumClass);
    EXPECT_EQ(DEGetAttributeElement(r, id::in_objects, 0), a);
    EXPECT_EQ(DEGetControllingRelation(c), r) << "linked before the parse returned";
    // Moving the input tests the link from the other end: c can reach 4 only if a leads to the
    // recreated relation.
    setValue(a, 4);
    DEProcessTasks(0);
    EXPECT_EQ(valueOf(c), 4) << "the relation operates again when its input moves";
}

TEST_F(UndoTest, UndoingADeletionMakesTheObjectsAgainForTheirUsers)
{
    sDEObject* a = point(document, 2);
    sDEObject* b = point(document, 0);
    sDEObject* r1 = sum(document, {a}, b);
    sDEObject* c = point(document, 0);
    // A chain with a short cut: b is the sum of a, and c the sum of b and a. With a at 2, b is 2
    // and c is 4; with a at 3 they become 3 and 6.
    sDEObject* r2 = sum(document, {b, a}, c);
    DEScheduleOperate(a);
    DEProcessTasks(0);
    ASSERT_EQ(valueOf(c), 4);
    const int bId = DEGetID(b);
    const int r1Id = DEGetID(r1);
    UndoStacks stacks(document);
    stacks.mark();
    const std::wstring before = text();
    // Both deletions fall into one step. The relation r2 and its output c are left alive, so r2 is
    // still a valid pointer after the undo, while b and r1 have to be looked up by id.
    DEDestroyObject(r1);
    DEDestroyObject(b);
    DEProcessTasks(0);
    ASSERT_EQ(stacks.mark(), 1);

    ASSERT_TRUE(stacks.undo());
    b = DEGetMemberByID(document, bId);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(DEGetMemberByID(document, r1Id), nullptr);
    // Undo made a new b, so the slot of the surviving r2 has to be filled with its address; a link
    // restored just in the deleted objects would miss this.
    EXPECT_EQ(DEGetAttributeElement(r2, id::in_objects, 0), b) << "the user's slot leads to the object again";
    EXPECT_TRUE(contains(stacks.reached, r2));
    EXPECT_EQ(text(), before) << "members are back in their places";
    setValue(a, 3);
    DEProcessTasks(0);
    EXPECT_EQ(valueOf(c), 6);
}

TEST_F(UndoTest, ADeltasRootChildrenAreTheElementsOfChangedMembers)
{
    sDEObject* a = point(document, 1);
    sDEObject* ball = point(document, 10);
    UndoStacks stacks(document);
    // The trees are taken by hand here, since the test looks into the delta and changes it before
    // it is applied.
    sDETreeRep* older = DESerializeObjectForUndo(document);
    setValue(a, 2);
    setValue(ball, 20);
    sDETreeRep* newer = DESerializeObjectForUndo(document);
    sDETreeRep* forward = nullptr;
    sDETreeRep* back = nullptr;
    ASSERT_EQ(DEBuildDeltaTrees(older, newer, &forward, &back), 1);
    EXPECT_NE(older->child, nullptr) << "the inputs stay whole";
    int members = 0;
    // The root may have children that are no members. An element counts as one when its id is
    // known as a class.
    for (sDETreeRep* e = back->child; e; e = e->next)
        if (DEIsClassA(e->id, e->id) > 0)
            ++members;
    EXPECT_EQ(members, 2);

    // A member's element unlinked from the delta leaves that member as it is, as undo does to
    // keep a view's orientation.
    sDETreeRep** slot = &back->child;
    for (; *slot; slot = &(*slot)->next) {
        // The first child of a member's element carries the id as decimal text, which is compared
        // with the id of ball. Text that is no number would make stoi throw.
        sDETreeRep* identity = (*slot)->child;
        if (identity && identity->text && DEGetID(ball) == std::stoi(identity->text))
            break;
    }
    ASSERT_NE(*slot, nullptr);
    sDETreeRep* unlinked = *slot;
    *slot = unlinked->next;
    // Without this, destroying the element would go on to the siblings that are still part of
    // back.
    unlinked->next = nullptr;
    DEDestroyTreeRep(unlinked);
    // The null stream says that no report of the reached objects is wanted.
    EXPECT_GE(DEParseObjectElements(back, document, nullptr), 0);
    // The older state had 1 and 10. Only a goes back; ball stays at 20 because its element is no
    // longer in the delta.
    EXPECT_EQ(valueOf(a), 1);
    EXPECT_EQ(valueOf(ball), 20);
    // The deltas share nothing with the trees they were made from, so all four are destroyed
    // separately.
    for (sDETreeRep* t : {older, newer, forward, back})
        DEDestroyTreeRep(t);
}

// Members without an id are named by what the owner gave them when first named, not by their
// place: one that goes leaves the names of the others alone, so a step that takes the first away
// and its undo leave every other member the object it was, with the links to it.
TEST_F(UndoTest, MembersWithoutAnIdKeepTheirNamesWhenAnotherGoes)
{
    std::vector<sDEObject*> anonymous;
    for (double value : {1.0, 2.0, 3.0}) {
        anonymous.push_back(make(valuePointClass, document));
        setValue(anonymous.back(), value);
    }
    sDEObject* user = point(document, 0);
    // The relation uses the second and third member, so a mix-up of names after the first is
    // deleted would show in its slots as well as in the values.
    sDEObject* r = sum(document, {anonymous[1], anonymous[2]}, user);
    DEProcessTasks(0);
    UndoStacks stacks(document);
    ASSERT_EQ(stacks.mark(), 1);
    const std::wstring before = text();
    // The pointer anonymous[0] is dead from here on. Undo makes a new object in its place, and the
    // test does not touch that entry again.
    DEDestroyObject(anonymous[0]);
    ASSERT_EQ(stacks.mark(), 1);
    const std::wstring after = text();

    // The second round works on a first member that undo has made, and so checks that its name
    // holds for another deletion and another return.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(stacks.undo());
        EXPECT_EQ(text(), before);
        EXPECT_EQ(valueOf(anonymous[1]), 2) << "the second keeps its value";
        EXPECT_EQ(valueOf(anonymous[2]), 3);
        // Were members named by place, the second would take over the first one's name on
        // deletion, and undo would have to change it back from 2 to 1.
        EXPECT_FALSE(contains(stacks.reached, anonymous[1])) << "and nothing of it changed";
        EXPECT_EQ(DEGetAttributeElement(r, id::in_objects, 0), anonymous[1]);
        ASSERT_TRUE(stacks.redo());
        EXPECT_EQ(text(), after);
        EXPECT_EQ(valueOf(anonymous[1]), 2);
        EXPECT_EQ(DEGetAttributeElement(r, id::in_objects, 1), anonymous[2]);
    }
}

TEST_F(UndoTest, TreesThatAreNoSerialisationsOfOneObjectMakeNoDelta)
{
    // A pointer that is not null to begin with, so that finding null afterwards proves the failing
    // call has written it.
    sDETreeRep* forward = reinterpret_cast<sDETreeRep*>(1);
    sDETreeRep* back = reinterpret_cast<sDETreeRep*>(1);
    sDETreeRep* doc = DESerializeObjectForUndo(document);
    sDETreeRep* other = DECreateTreeRep(applicationClass, nullptr);
    EXPECT_LT(DEBuildDeltaTrees(doc, other, &forward, &back), 0);
    EXPECT_EQ(forward, nullptr);
    EXPECT_EQ(back, nullptr);
    // A missing tree and a missing place for a result are refused like a mismatch, with a negative
    // answer; 0 is kept for equal trees.
    EXPECT_LT(DEBuildDeltaTrees(doc, nullptr, &forward, &back), 0);
    EXPECT_LT(DEBuildDeltaTrees(doc, doc, nullptr, &back), 0);
    // A member that no id names cannot be matched.
    sDETreeRep* anonymous = DECreateTreeRep(documentClass, nullptr);
    DEInsertTreeRepChild(anonymous, DECreateTreeRep(valuePointClass, nullptr));
    EXPECT_LT(DEBuildDeltaTrees(doc, anonymous, &forward, &back), 0);
    // The same tree may stand on both sides. It makes no deltas, so just the three input trees
    // remain to be destroyed.
    EXPECT_EQ(DEBuildDeltaTrees(doc, doc, &forward, &back), 0);
    for (sDETreeRep* t : {doc, other, anonymous})
        DEDestroyTreeRep(t);
    EXPECT_EQ(DESerializeObjectForUndo(nullptr), nullptr);
}

// Random edits of a document, each recorded as a step: undoing them all gives the document
// text of the start, and redoing them all that of the end, step by step.
class UndoModel {
public:
    // The seed decides the whole sequence of edits, so a failing run can be repeated from the
    // number in the trace.
    UndoModel(sDEObject* document, unsigned seed)
        : document_(document)
        , random_(seed)
    {
    }

    // Makes one random change and runs the tasks. It may well change nothing that is saved, for
    // instance by setting a value already there, which is how the caller also gets marks that
    // record no step.
    void edit()
    {
        std::vector<sDEObject*> points = members(valuePointClass);
        std::vector<sDEObject*> all = members(0);
        // Only free points are moved: an output set by hand would be recomputed by undo.
        std::vector<sDEObject*> free;
        std::copy_if(points.begin(), points.end(), std::back_inserter(free), [](sDEObject* p) { return !DEGetControllingRelation(p); });
        // Without points only the cases 0 and 1 can come up, since the others draw from the list
        // of points and any() needs a filled one. Otherwise the choice is 0 to 9, with 9 going to
        // default.
        switch (pick(points.empty() ? 2 : 10)) {
        case 0:
            point(true);
            break;
        case 1:
            point(false);
            break;
        case 2:
            if (free.empty())
                break;
        {
            sDEObject* p = any(free);
            setValue(p, double(pick(100)));
            DEScheduleOperate(p);
            break;
        }
        case 3: {
            std::vector<sDEObject*> inputs;
            // One to three inputs, drawn independently, so the same point can be in the list
            // twice.
            for (int n = 1 + pick(3); n > 0; --n)
                inputs.push_back(any(points));
            sDEObject* r = DECreateObject(sumClass, document_, nullptr);
            // One relation in four stays without an id, and one output in three, so undo also
            // meets members that it has to tell apart by other names.
            if (pick(4) > 0)
                DEAssignID(r);
            // The output is a new point, while the inputs come from the list taken before it was
            // made. Relations therefore never form a loop.
            sDEObject* out = point(pick(3) > 0);
            DESetAttribute(r, id::in_objects, static_cast<int>(inputs.size()), inputs.data());
            DESetAttribute(r, id::out_object, 1, &out);
            // Sent once both attributes are filled, so that the links cover inputs and output
            // alike.
            DEProcessMessage(r, id::link_attributes, nullptr);
            DEScheduleOperate(r);
            break;
        }
        case 4:
            // What goes may still be in use by others, so undoing this step has to restore links
            // in the survivors too.
            DEDestroyObject(any(all));
            break;
        case 5:
            // The lock in bit 64 is kept with the document, the bits 4 and 8 are not. Changing
            // both kinds in one edit checks that the transient ones do not leak into a step.
            DESetObjectStateBits(any(points), 64, pick(2) ? 64 : 0);
            DESetObjectStateBits(any(points), 4 | 8, 4);
            break;
        case 6: {
            // A member of a member, holding text.
            sDEObject* p = any(points);
            // A point has at most one note, found under a fixed key, so later edits change its
            // text where the first one creates it.
            sDEObject* note = DEGetMemberByID(p, noteKey_);
            if (!note) {
                note = DECreateObject(id::string, p, nullptr);
                DEAssignSpecificID(note, noteKey_);
            }
            // A named, writable string, because the message takes its data by a plain void
            // pointer. With five texts to choose from, an edit often repeats the present one.
            std::wstring text = L"note " + std::to_wstring(pick(5));
            DEProcessMessage(note, id::set_string_value, text.data());
            break;
        }
        case 7: {
            sDEObject* t = DECreateObject(id::text, document_, nullptr);
            if (pick(2))
                DEAssignID(t);
            TKTextParse(de::getTextHandle(t), (L"text " + std::to_wstring(pick(5))).c_str());
            break;
        }
        case 8: {
            // Hidden parts and a label font are written only while set.
            DEGraphicAttributesInfo style{};
            // Sets either the hidden parts or the font; the other half of the structure stays as
            // initialised.
            if (pick(2))
                style.state[0] = 2 | pick(2);
            else
                style.labelFont = DEFontInfo{pick(2) ? L"Times" : L"Courier", 10, 0};
            DEProcessMessage(any(points), id::engine_message_2136, &style);
            break;
        }
        default: {
            // A point takes another as its layer, which undo must keep as a reference.
            sDEObject* p = any(points);
            sDEObject* layer = any(points);
            // A count of 1 sets the reference and 0 takes it away, which happens one time in
            // three. Both points are drawn freely, so a point may be given itself.
            DESetAttribute(p, id::engine_attribute_2064, pick(3) ? 1 : 0, &layer);
            break;
        }
        }
        // Run before returning, so that a mark made next sees relations already computed.
        // Otherwise their results would turn up as a change of the following step.
        DEProcessTasks(0);
    }

private:
    // Gives 0 to n - 1, as the bounds of the distribution are inclusive; n must be at least 1.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    template <class T>
    T any(const std::vector<T>& v)
    {
        // The list must not be empty, or pick() would be asked for a number between 0 and -1.
        return v[static_cast<std::size_t>(pick(static_cast<int>(v.size())))];
    }

    std::vector<sDEObject*> members(int classId) const
    {
        std::vector<sDEObject*> found;
        DEObjectStreamToVector collect(found);
        sDEObjectStream stream = collect.stream();
        DEGetMembersMatchingClass(document_, classId, &stream);
        return found;
    }

    sDEObject* point(bool withId)
    {
        sDEObject* p = DECreateObject(valuePointClass, document_, nullptr);
        if (withId)
            DEAssignID(p);
        setValue(p, double(pick(100)));
        return p;
    }

    sDEObject* document_;
    std::mt19937 random_;
    // The 1 asks for the key to be bound if it is new, so that every model finds notes under the
    // same id.
    const int noteKey_ = DEGetStringIndex(L"test_note", 1);
};

TEST_F(UndoTest, UndoingEveryStepGivesTheStartAndRedoingThemTheEnd)
{
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        sDEObject* doc = make(documentClass, application);
        UndoModel model(doc, seed);
        UndoStacks stacks(doc);
        // The helper text() reads the member document, so the fixture is pointed at this seed's
        // document for the loop and set back before that one is destroyed.
        sDEObject* previous = document;
        document = doc;
        // Some edits come before the baseline, so that the start to which undo returns is a
        // document with content.
        for (int i = 0; i < 4; ++i)
            model.edit();
        ASSERT_EQ(stacks.mark(), 1);
        // Entry s is the text after step s, and entry 0 that of the baseline.
        std::vector<std::wstring> states{text()};
        for (int step = 0; step < 30; ++step) {
            model.edit();
            if (stacks.mark() == 1)
                states.push_back(text());
            else
                ASSERT_EQ(text(), states.back()) << "no step when the text did not change";
        }
        // The baseline has a text but no step: if all 30 edits were recorded there would be 31
        // texts and 30 steps.
        ASSERT_EQ(stacks.undoSize() + 1, states.size());
        // Goes down to 1, since undoing step s must give text s - 1. The redo loop then climbs
        // through the same indices.
        for (std::size_t s = states.size() - 1; s > 0; --s) {
            ASSERT_TRUE(stacks.undo());
            ASSERT_EQ(text(), states[s - 1]) << "undoing step " << s;
        }
        for (std::size_t s = 1; s < states.size(); ++s) {
            ASSERT_TRUE(stacks.redo());
            ASSERT_EQ(text(), states[s]) << "redoing step " << s;
        }
        document = previous;
        DEDestroyObject(doc);
    }
}

} // namespace
} // namespace de::test
