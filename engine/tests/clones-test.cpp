/*
 * Copies engine objects in two ways, straight from a set with DECloneObjects and by pasting a
 * serialised fragment with DEParseAndCloneObjectElements, and checks where the references of the
 * copies lead. Both follow one rule: a reference to something copied along leads to its copy, a
 * reference to anything else stays as it was. Two small class procedures play special owners, one
 * refusing members and one recording their arrival in a static list that SetUp empties. Copied
 * relations are linked to their outputs by DEProcessTasks, so the tests run it before they look at
 * recomputed values.
 */
#include "document-fixture.h"

#include "de/de-streams.h"

#include <string>
#include <vector>

namespace de::test {
namespace {

// The class numbers are fixed here so that SetUp can tie names and procedures to them; the four
// must stay distinct, since each is registered separately.
constexpr int toolbarClass = 7610;
constexpr int toolsetClass = 7611;
constexpr int refusingClass = 7612;
constexpr int watchingClass = 7613;

// What an owner of the watching class saw of a member when it was told of it.
struct Arrival {
    // The pointers are taken down during the message itself. Reading owner and popupArrow later
    // would show the finished state and prove nothing about the order in which the copy was built.
    sDEObject* member;
    sDEObject* owner;
    sDEObject* popupArrow;
};

// A class procedure is a plain function without access to the fixture, so the record lives in a
// function-local static. It outlives a single test, which is why SetUp has to clear it.
std::vector<Arrival>& arrivals()
{
    static std::vector<Arrival> seen;
    return seen;
}

// An owner that looks its new toolbar's members up as soon as it is told of it.
int watchingProc(sDEObject* object, int message, void* data)
{
    // The lookup has to happen inside the message: a null popupArrow would mean that the owner
    // heard of the member before its keyed members were in place.
    if (message == id::member_added) {
        auto* member = static_cast<sDEObject*>(data);
        arrivals().push_back({member, DEGetOwner(member), DEGetMemberByID(member, DEGetStringIndex(L"popup_arrow_bitmap", 1))});
    }
    // Everything, member_added included, still goes on to the base object procedure, so this class
    // differs from a plain object only in keeping the record.
    return DEGetClassMessageProc(id::object)(object, message, data);
}

int refusingProc(sDEObject* object, int message, void* data)
{
    // Answering 0 without asking the base procedure turns down whatever is offered; the other
    // messages keep their usual answers.
    if (message == id::query_accept_member)
        return 0;
    return DEGetClassMessageProc(id::object)(object, message, data);
}

std::wstring stringValue(sDEObject* s)
{
    // A null object or one without a string value gives "(none)", so a failed lookup shows up as a
    // readable mismatch in EXPECT_EQ.
    std::wstring text;
    if (!s || !appendStringValue(s, text))
        return L"(none)";
    return text;
}

class ClonesTest : public DocumentTest {
protected:
    // The base SetUp goes first because the registrations and make() below work on what it
    // prepares. An ASSERT that fails here also keeps the test body from running on half-registered
    // classes.
    void SetUp() override
    {
        DocumentTest::SetUp();
        arrivals().clear();
        ASSERT_GT(DESetStringIndex(L"test_toolbar", toolbarClass), 0);
        ASSERT_GT(DESetStringIndex(L"test_toolset", toolsetClass), 0);
        ASSERT_GT(DERegisterClass(toolbarClass, id::object, 0, DEGetClassMessageProc(id::object)), 0);
        ASSERT_GT(DERegisterClass(toolsetClass, id::object, 0, DEGetClassMessageProc(id::object)), 0);
        // The refusing and watching classes get their own procedures, which pass on to the one of
        // id::object; the toolbar and toolset classes use that one directly.
        ASSERT_GT(DERegisterClass(refusingClass, id::object, 0, refusingProc), 0);
        ASSERT_GT(DERegisterClass(watchingClass, id::object, 0, watchingProc), 0);
        document = make(documentClass, application);
        DEAssignID(document);
    }

    // The parameter hides the key() helper that the tests call, so the index is fetched with
    // DEGetStringIndex here.
    sDEObject* keyed(int classId, sDEObject* owner, const wchar_t* key)
    {
        return make(classId, owner, DEGetStringIndex(key, 1));
    }

    sDEObject* text(sDEObject* owner, const wchar_t* key, const wchar_t* value)
    {
        sDEObject* s = keyed(id::string, owner, key);
        // The message takes an untyped, non-const pointer, hence the const_cast on the caller's
        // text.
        DEProcessMessage(s, id::set_string_value, const_cast<wchar_t*>(value));
        return s;
    }

    // Returns the answer of DECloneObjects unchanged: the number of objects copied from the set,
    // or a negative value on refusal. A table passed in stays the caller's to destroy; without
    // one, a table is made for this call alone and destroyed before returning.
    static int copy(std::vector<sDEObject*> objects, sDEObject* owner, sDECloneTable* table = nullptr)
    {
        sDEObjectSet* set = DECreateObjectSet();
        for (sDEObject* o : objects)
            DEInsertObjectInSet(set, o);
        sDECloneTable* own = table ? nullptr : DECreateCloneTable();
        int answer = DECloneObjects(set, table ? table : own, owner, 0);
        DEDestroyObjectSet(set);
        if (own)
            DEDestroyCloneTable(own);
        return answer;
    }

    // Class 0 sets no limit on the class, so the vector receives the members of whatever class, in
    // the order the engine lists them. Several tests rely on that order to tell the copies apart.
    static std::vector<sDEObject*> membersOf(sDEObject* owner)
    {
        std::vector<sDEObject*> found;
        DEObjectStreamToVector collect(found);
        sDEObjectStream stream = collect.stream();
        DEGetMembersMatchingClass(owner, 0, &stream);
        return found;
    }

    sDEObject* document = nullptr;
};

// A toolbar as the application keeps it: its own marks as keyed members, toolsets that list
// tools of the toolbar and of the application alike.
TEST_F(ClonesTest, AToolbarCopyBringsItsKeyedMembersAndKeepsOutsideTools)
{
    sDEObject* outsideTool = keyed(id::object, application, L"shared_tool");
    sDEObject* toolbar = keyed(toolbarClass, application, L"default_toolbar");
    sDEObject* arrow = text(toolbar, L"popup_arrow_bitmap", L"arrow");
    sDEObject* separator = text(toolbar, L"separator_tool", L"-");
    sDEObject* ownTool = keyed(id::object, toolbar, L"own_tool");
    // The toolset has no key, so its copy can't be looked up by name and is reached through the
    // toolsets attribute further down.
    sDEObject* toolset = make(toolsetClass, toolbar);
    sDEObject* tools[] = {ownTool, separator, outsideTool};
    DESetAttribute(toolset, key(L"tools"), 3, tools);
    // One entry is a member of the toolbar and one belongs to the application, so a single
    // attribute covers both a redirected and a kept reference.
    sDEObject* toolsets[] = {toolset, outsideTool};
    DESetAttribute(toolbar, key(L"toolsets"), 2, toolsets);
    sDEObject* owner = make(watchingClass, document);

    // The answer counts the objects of the set, not what they bring along: the toolbar has four
    // members of its own, yet the result is 1.
    ASSERT_EQ(copy({toolbar}, owner), 1);
    // One arrival, although members were copied too: those are added to the new toolbar, not to
    // the watching owner.
    ASSERT_EQ(arrivals().size(), 1u) << "the owner is told of the copy before the call returns";
    sDEObject* clone = arrivals()[0].member;
    EXPECT_NE(clone, toolbar);
    EXPECT_EQ(DEGetClass(clone), toolbarClass);
    EXPECT_EQ(arrivals()[0].owner, owner);
    EXPECT_NE(arrivals()[0].popupArrow, nullptr) << "the copy is whole when its owner hears of it";
    // The owner is new and holds nothing yet, so the copy can keep the id of its original.
    EXPECT_EQ(DEGetID(clone), DEGetID(toolbar));

    sDEObject* arrowCopy = DEGetMemberByID(clone, key(L"popup_arrow_bitmap"));
    sDEObject* separatorCopy = DEGetMemberByID(clone, key(L"separator_tool"));
    sDEObject* ownToolCopy = DEGetMemberByID(clone, key(L"own_tool"));
    ASSERT_NE(arrowCopy, nullptr);
    ASSERT_NE(separatorCopy, nullptr);
    ASSERT_NE(ownToolCopy, nullptr);
    EXPECT_NE(arrowCopy, arrow);
    EXPECT_EQ(stringValue(arrowCopy), L"arrow");
    EXPECT_EQ(stringValue(separatorCopy), L"-");
    EXPECT_EQ(membersOf(clone).size(), membersOf(toolbar).size());

    ASSERT_EQ(DEGetAttributeSize(clone, key(L"toolsets")), 2);
    sDEObject* toolsetCopy = DEGetAttributeElement(clone, key(L"toolsets"), 0);
    EXPECT_NE(toolsetCopy, toolset);
    EXPECT_EQ(DEGetOwner(toolsetCopy), clone) << "a reference to a member leads to its copy";
    EXPECT_EQ(DEGetAttributeElement(clone, key(L"toolsets"), 1), outsideTool) << "an outside object is kept";
    EXPECT_EQ(DEGetAttributeElement(toolsetCopy, key(L"tools"), 0), ownToolCopy);
    EXPECT_EQ(DEGetAttributeElement(toolsetCopy, key(L"tools"), 1), separatorCopy);
    EXPECT_EQ(DEGetAttributeElement(toolsetCopy, key(L"tools"), 2), outsideTool);
    EXPECT_EQ(DEGetAttributeElement(toolbar, key(L"toolsets"), 0), toolset) << "the original is untouched";
    EXPECT_EQ(DEGetAttributeElement(toolset, key(L"tools"), 0), ownTool);
}

TEST_F(ClonesTest, ACopiedConstructionComputesFromItsCopiesAndFromWhatStayedOutside)
{
    // The relation adds a and b into c: 2 + 3 gives 5 once the tasks have run. b is left out of
    // the set later, so the copied relation has one input inside and one outside.
    sDEObject* a = point(document, 2);
    sDEObject* b = point(document, 3);
    sDEObject* c = point(document, 0);
    sDEObject* r = sum(document, {a, b}, c);
    // Bits 4 and 8 are set on the original to show that they are dropped, bit 64 to show that it
    // is carried over.
    DESetObjectStateBits(a, 64 | 4 | 8, 64 | 4 | 8);
    // The tasks must run before copying, or c would still hold 0 and the check that its copy
    // arrives with 5 would mean nothing.
    DEScheduleOperate(a);
    DEProcessTasks(0);
    sDEObject* locus = make(documentClass, document);
    sDECloneTable* table = DECreateCloneTable();
    ASSERT_NE(table, nullptr);

    // The set lists an output before its relation: copies follow the order the originals were made.
    ASSERT_EQ(copy({c, r, a}, locus, table), 3);
    std::vector<sDEObject*> copies = membersOf(locus);
    // The set was given as c, r, a, but the originals were made as a, b, c, r, so the copies stand
    // as a, c, r.
    ASSERT_EQ(copies.size(), 3u);
    sDEObject* a2 = copies[0];
    sDEObject* c2 = copies[1];
    sDEObject* r2 = copies[2];
    EXPECT_EQ(DEGetClass(a2), valuePointClass);
    EXPECT_EQ(DEGetClass(r2), sumClass);
    EXPECT_EQ(valueOf(a2), 2) << "values come along";
    EXPECT_EQ(valueOf(c2), 5);
    EXPECT_EQ(DEGetID(a2), DEGetID(a)) << "ids are free in a new owner";
    EXPECT_EQ(DEGetObjectStateBits(a2, 64 | 4 | 8 | DE_STATE_DEFINED), 64 | DE_STATE_DEFINED)
        << "the selection marks belong to the original";
    EXPECT_EQ(DEGetAttributeElement(r2, id::in_objects, 0), a2);
    // b was not in the set, so the copied relation goes on reading the original b in the other
    // owner.
    EXPECT_EQ(DEGetAttributeElement(r2, id::in_objects, 1), b);
    EXPECT_EQ(DEGetAttributeElement(r2, id::out_object, 0), c2);
    DEDestroyCloneTable(table);

    DEProcessTasks(0);
    EXPECT_EQ(DEGetControllingRelation(c2), r2) << "copies are linked in the next task step";
    EXPECT_EQ(DEGetControllingRelation(c), r);
    // With a2 at 10 and the shared b at 3 the copy computes 13, while the original c stays at 2 +
    // 3 = 5.
    setValue(a2, 10);
    DEScheduleOperate(a2);
    DEProcessTasks(0);
    EXPECT_EQ(valueOf(c2), 13);
    EXPECT_EQ(valueOf(c), 5) << "the original construction does not follow its copy";
}

TEST_F(ClonesTest, CopiesIntoTheSameOwnerTakeNewIds)
{
    // The document already holds an object with this id, so the copy needs another; looking up the
    // old id must still find the original.
    sDEObject* a = point(document, 1);
    ASSERT_EQ(copy({a}, document), 1);
    std::vector<sDEObject*> members = membersOf(document);
    ASSERT_EQ(members.size(), 2u);
    EXPECT_NE(DEGetID(members[1]), DEGetID(a));
    EXPECT_NE(DEGetID(members[1]), 0);
    EXPECT_EQ(DEGetMemberByID(document, DEGetID(a)), a);
}

TEST_F(ClonesTest, ARefusedCopyLeavesNoCopyBehind)
{
    sDEObject* a = point(document, 1);
    sDEObject* b = point(document, 2);
    sDEObject* refusing = make(refusingClass, document);
    // The set holds two objects, so this also covers a refusal with more work pending. The
    // document keeps its three members: a, b and the refusing owner.
    EXPECT_LT(copy({a, b}, refusing), 0);
    EXPECT_TRUE(membersOf(refusing).empty());
    EXPECT_EQ(membersOf(document).size(), 3u);

    sDEObjectSet* set = DECreateObjectSet();
    sDECloneTable* table = DECreateCloneTable();
    EXPECT_LT(DECloneObjects(nullptr, table, document, 0), 0);
    EXPECT_LT(DECloneObjects(set, nullptr, document, 0), 0);
    EXPECT_LT(DECloneObjects(set, table, nullptr, 0), 0);
    // The set is a live pointer of the wrong kind, so a check for null alone would let it through.
    EXPECT_LT(DECloneObjects(set, reinterpret_cast<sDECloneTable*>(set), document, 0), 0) << "no table of the engine";
    EXPECT_EQ(DECloneObjects(set, table, document, 0), 0) << "an empty set copies nothing";
    DEDestroyCloneTable(table);
    DEDestroyCloneTable(nullptr);
    DEDestroyObjectSet(set);
}

// A fragment as copying writes one: a root named by the document's class, then each copied
// member written on its own.
sDETreeRep* fragmentOf(sDEObject* document, const std::vector<sDEObject*>& members)
{
    // The caller owns the returned root and destroys it once; the serialised children go with it.
    sDETreeRep* root = DECreateTreeRep(DEGetClass(document), nullptr);
    for (sDEObject* m : members)
        DEInsertTreeRepChild(root, DESerializeObject(m));
    return root;
}

TEST_F(ClonesTest, APastedFragmentMakesNewMembersThatReferToEachOther)
{
    sDEObject* a = point(document, 2);
    sDEObject* b = point(document, 3);
    sDEObject* c = point(document, 0);
    sDEObject* r = sum(document, {a, b}, c);
    DEScheduleOperate(a);
    DEProcessTasks(0);
    // b is left out on purpose: the pasted relation has to find it in the document by its id.
    sDETreeRep* fragment = fragmentOf(document, {a, r, c});
    const std::vector<sDEObject*> before = membersOf(document);

    std::vector<sDEObject*> created;
    DEObjectStreamToVector collect(created);
    sDEObjectStream stream = collect.stream();
    ASSERT_EQ(DEParseAndCloneObjectElements(fragment, document, &stream), DE_PARSE_COMPLETE);
    std::vector<sDEObject*> after = membersOf(document);
    ASSERT_EQ(after.size(), before.size() + 3);
    // New members are listed after the old ones, so whatever lies past the old count was added by
    // the paste.
    const std::vector<sDEObject*> added(after.begin() + static_cast<std::ptrdiff_t>(before.size()), after.end());
    EXPECT_EQ(created, added) << "the stream receives each new member";
    sDEObject* a2 = added[0];
    sDEObject* r2 = added[1];
    sDEObject* c2 = added[2];
    for (sDEObject* o : added)
        for (sDEObject* old : before)
            EXPECT_NE(DEGetID(o), DEGetID(old)) << "every new member has an id of its own";
    EXPECT_EQ(valueOf(a2), 2);
    EXPECT_EQ(DEGetAttributeElement(r2, id::in_objects, 0), a2) << "the fragment's own references lead to its copies";
    EXPECT_EQ(DEGetAttributeElement(r2, id::in_objects, 1), b) << "others lead where they led";
    EXPECT_EQ(DEGetAttributeElement(r2, id::out_object, 0), c2);

    // Pasting leaves the fragment usable, so it is destroyed only after this second call. The
    // stream is optional, and null is passed here.
    ASSERT_EQ(DEParseAndCloneObjectElements(fragment, document, nullptr), DE_PARSE_COMPLETE);
    EXPECT_EQ(membersOf(document).size(), before.size() + 6) << "a second paste makes a second copy";
    DEDestroyTreeRep(fragment);

    DEProcessTasks(0);
    EXPECT_EQ(DEGetControllingRelation(c2), r2);
    // The pasted sum reads its own a2 and the shared b: 7 + 3 = 10.
    setValue(a2, 7);
    DEScheduleOperate(a2);
    DEProcessTasks(0);
    EXPECT_EQ(valueOf(c2), 10);
    EXPECT_EQ(valueOf(c), 5);
}

// Members written one by one number the objects only labels reach each from 1: the labels of
// one member must not lead into another.
TEST_F(ClonesTest, EachMemberOfAFragmentKeepsItsOwnLabels)
{
    const int noteAttribute = key(L"test_note_attribute");
    std::vector<sDEObject*> points;
    for (int i = 0; i < 2; ++i) {
        sDEObject* p = point(document, i);
        // The note is created without an id, so in serialised form a label is what ties the
        // attribute to it. Both points are serialised separately, and their labels may therefore
        // be the same.
        sDEObject* note = DECreateObject(id::string, p, nullptr);
        std::wstring value = L"note " + std::to_wstring(i);
        DEProcessMessage(note, id::set_string_value, value.data());
        DESetAttribute(p, noteAttribute, 1, &note);
        points.push_back(p);
    }
    sDETreeRep* fragment = fragmentOf(document, points);
    std::vector<sDEObject*> created;
    DEObjectStreamToVector collect(created);
    sDEObjectStream stream = collect.stream();
    ASSERT_EQ(DEParseAndCloneObjectElements(fragment, document, &stream), DE_PARSE_COMPLETE);
    DEDestroyTreeRep(fragment);
    ASSERT_EQ(created.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        sDEObject* note = DEGetAttributeElement(created[i], noteAttribute, 0);
        // Owner and text are both checked: if the labels ran together, the second point could end
        // up with "note 0" or with a note owned by the first.
        EXPECT_EQ(DEGetOwner(note), created[i]) << i;
        EXPECT_EQ(stringValue(note), L"note " + std::to_wstring(i));
    }
}

TEST_F(ClonesTest, FragmentsOfAnotherClassOrWithoutOwnerAreRefused)
{
    // The root names the application's class while the target is a document. The child would be a
    // valid member, so the refusal comes from the root alone and must leave the document empty.
    sDETreeRep* fragment = DECreateTreeRep(applicationClass, nullptr);
    DEInsertTreeRepChild(fragment, DECreateTreeRep(valuePointClass, nullptr));
    EXPECT_LT(DEParseAndCloneObjectElements(fragment, document, nullptr), 0);
    EXPECT_TRUE(membersOf(document).empty());
    EXPECT_LT(DEParseAndCloneObjectElements(fragment, nullptr, nullptr), 0);
    EXPECT_LT(DEParseAndCloneObjectElements(nullptr, document, nullptr), 0);
    DEDestroyTreeRep(fragment);
}

} // namespace
} // namespace de::test
