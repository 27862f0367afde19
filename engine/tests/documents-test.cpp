/*
 * Objects are turned into trees and XML text and read back, and the copies are compared with their
 * originals in class, id, value, state bits and references. Other tests start from hand-written
 * XML to show what makes a read partial and what stays in spite of it. The caller owns each tree
 * and destroys it after its last use; objects made without an owner are destroyed by the test
 * itself. Many checks find members by their place in the owner, so the order in which a test
 * creates them matters.
 */
#include "document-fixture.h"

#include <string>
#include <vector>

namespace de::test {
namespace {

void appendTo(void* data, const wchar_t* text, int length)
{
    // The length is given with the text, so nothing here depends on a terminator.
    static_cast<std::wstring*>(data)->append(text, static_cast<std::size_t>(length));
}

std::wstring xmlOf(const sDETreeRep* tree)
{
    std::wstring text;
    // The stream only points at the local text, so it must not be used after this function
    // returns.
    sDEOutStream out{appendTo, &text};
    EXPECT_EQ(DESerializeTreeRep(const_cast<sDETreeRep*>(tree), &out), 1);
    return text;
}

// The XML of the object, as a document file holds it, read back into a tree.
sDETreeRep* throughXml(sDEObject* object, std::wstring* xml = nullptr)
{
    sDETreeRep* tree = DESerializeObject(object);
    EXPECT_NE(tree, nullptr);
    std::wstring text = xmlOf(tree);
    // The first tree is gone before the text is parsed, so the tree returned can hold only what
    // the XML says. It belongs to the caller.
    DEDestroyTreeRep(tree);
    if (xml)
        *xml = text;
    // Each wide character is cut to one byte, which is right for ASCII only; objects with other
    // texts need a real conversion to UTF-8 here.
    std::string bytes(text.begin(), text.end());
    return DEParseTreeRepFromString(bytes.data(), bytes.size());
}

std::vector<sDEObject*> membersOf(sDEObject* owner, int classId = 0)
{
    CollectedObjects collected;
    // Class 0 matches members of different classes, and they come in the order in which the owner
    // holds them.
    DEGetMembersMatchingClass(owner, classId, &collected.stream);
    return collected.objects;
}

// A document as the application holds one: two points, a sum of them, a named member, a hint that
// is not written, and the document's reference to its default tool, a member of the application.
class DocumentRoundTrip : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        // The tool sits beside the document in the application, so a path from a member of the
        // document to it must first go up one owner.
        arrowTool = make(id::object, application, key(L"arrow_tool"));
        document = make(documentClass, application);
        // The order of creation decides the ids: a gets -1 and b gets -2, as the expected XML has
        // them.
        a = point(document, 1.5);
        b = point(document, -0.25);
        out = point(document, 0);
        relation = sum(document, {a, b}, out);
        settings = make(id::object, document, key(L"doc_settings"));
        // The hint has an id like the other points, so it is the mark alone that keeps it out of
        // the file.
        hint = point(document, 9);
        DESetObjectStateBits(hint, DE_STATE_LEFT_OUT, DE_STATE_LEFT_OUT);
        toolReference = make(id::reference, document, key(L"default_document_tool"));
        DESetAttribute(toolReference, id::reference_target, 1, &arrowTool);
        DESetObjectStateBits(a, 64 | 256, 64 | 256);
        // The relation is operated once before anything is saved, so out holds 1.5 - 0.25 = 1.25
        // and not its first value 0.
        DEScheduleOperate(relation);
        DEProcessTasks(0);
    }

    // The document written as XML and read back into the application.
    sDEObject* readBack()
    {
        sDETreeRep* tree = throughXml(document);
        // The copy gets the same owner as the original, so both documents live side by side in the
        // application and "../arrow_tool" leads to the same tool from either.
        sDEObject* copy = DEParseObject(tree, application, 0);
        DEDestroyTreeRep(tree);
        return copy;
    }

    sDEObject *arrowTool = nullptr, *document = nullptr, *a = nullptr, *b = nullptr, *out = nullptr;
    sDEObject *relation = nullptr, *settings = nullptr, *hint = nullptr, *toolReference = nullptr;
};

TEST_F(DocumentRoundTrip, ClassesIdsValuesAndReferencesComeBackAndLeftOutMembersStayOut)
{
    std::wstring xml;
    sDETreeRep* tree = throughXml(document, &xml);
    ASSERT_NE(tree, nullptr);
    // The inputs are written as ids within the relation's owner, without a path, since they are
    // members of the same document.
    EXPECT_NE(xml.find(L"<in_objects>-1 -2</in_objects>"), std::wstring::npos) << std::string(xml.begin(), xml.end());
    EXPECT_NE(xml.find(L"<reference_target>../arrow_tool</reference_target>"), std::wstring::npos);
    EXPECT_NE(xml.find(L"<object_id>doc_settings</object_id>"), std::wstring::npos);
    EXPECT_EQ(xml.find(L"<value>9</value>"), std::wstring::npos) << "the hint is left out";

    // A start value of -1 shows whether the call has set the status.
    int status = -1;
    sDEObject* copy = DEParseObjectChecked(tree, application, 0, &status);
    DEDestroyTreeRep(tree);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(status, DE_PARSE_COMPLETE);
    EXPECT_EQ(DEGetOwner(copy), application);
    EXPECT_EQ(DEGetClass(copy), documentClass);

    std::vector<sDEObject*> members = membersOf(copy);
    // The expected members in order of creation, without the hint.
    const sDEObject* written[] = {a, b, out, relation, settings, toolReference};
    ASSERT_EQ(members.size(), std::size(written));
    for (std::size_t i = 0; i < members.size(); ++i) {
        EXPECT_EQ(DEGetClass(members[i]), DEGetClass(const_cast<sDEObject*>(written[i]))) << i;
        EXPECT_EQ(DEGetID(members[i]), DEGetID(const_cast<sDEObject*>(written[i]))) << i;
    }
    sDEObject* a2 = DEGetMemberByID(copy, DEGetID(a));
    sDEObject* b2 = DEGetMemberByID(copy, DEGetID(b));
    sDEObject* out2 = DEGetMemberByID(copy, DEGetID(out));
    sDEObject* relation2 = DEGetMemberByID(copy, DEGetID(relation));
    EXPECT_EQ(valueOf(a2), 1.5);
    EXPECT_EQ(valueOf(b2), -0.25);
    // This comes from the written value of the point; no relation has been operated in the copy
    // yet.
    EXPECT_EQ(valueOf(out2), 1.25);
    ASSERT_EQ(DEGetAttributeSize(relation2, id::in_objects), 2);
    // The ids are resolved inside the copy, so the inputs are its own points and not those of the
    // original.
    EXPECT_EQ(DEGetAttributeElement(relation2, id::in_objects, 0), a2);
    EXPECT_EQ(DEGetAttributeElement(relation2, id::in_objects, 1), b2);
    EXPECT_EQ(DEGetAttributeElement(relation2, id::out_object, 0), out2);
    EXPECT_NE(DEGetMemberByID(copy, key(L"doc_settings")), nullptr);
    sDEObject* reference2 = DEGetMemberByID(copy, key(L"default_document_tool"));
    EXPECT_EQ(DEDereference(reference2), arrowTool);

    // Kept state bits come back; being defined is for recomputation to say.
    EXPECT_EQ(DEGetObjectStateBits(a2, ~0), 64 | 256);
    EXPECT_EQ(DEGetObjectStateBits(out2, ~0), 0);
    EXPECT_EQ(DEGetObjectStateBits(copy, DE_STATE_LEFT_OUT), 0);
}

// The parsed relation is linked in the next task step and follows its parsed input from then on.
TEST_F(DocumentRoundTrip, AParsedRelationRecomputesWhenItsInputMoves)
{
    sDEObject* copy = readBack();
    ASSERT_NE(copy, nullptr);
    sDEObject* a2 = DEGetMemberByID(copy, DEGetID(a));
    sDEObject* out2 = DEGetMemberByID(copy, DEGetID(out));
    sDEObject* relation2 = DEGetMemberByID(copy, DEGetID(relation));
    EXPECT_EQ(DEGetControllingRelation(out2), nullptr) << "not linked before the task step";
    // Links are asked for member by member, and the task step below then carries them out.
    for (sDEObject* m : membersOf(copy))
        DEScheduleUpdateLinks(m);
    EXPECT_EQ(DEProcessTasks(0), 0);
    EXPECT_EQ(DEGetControllingRelation(out2), relation2);

    // The log is emptied after linking, so the single entry expected below comes from moving the
    // input alone.
    sumsOperated().clear();
    setValue(a2, 10);
    EXPECT_EQ(DEProcessTasks(0), 0);
    EXPECT_EQ(sumsOperated(), std::vector<sDEObject*>{relation2});
    // The new input gives 10 - 0.25 = 9.75.
    EXPECT_EQ(valueOf(out2), 9.75);
    EXPECT_EQ(valueOf(out), 1.25) << "the original is untouched";
}

// A template's reference to a member of its owner reaches the same member of another application.
TEST_F(DocumentRoundTrip, OwnerLevelReferencesReachTheSameMemberOfAnotherOwner)
{
    // The same tree serves two reads and one comparison, so it is kept until the end of the test.
    sDETreeRep* tree = throughXml(document);
    sDEObject* otherApplication = DECreateObject(applicationClass, nullptr, nullptr);
    sDEObject* otherTool = make(id::object, otherApplication, key(L"arrow_tool"));
    sDEObject* copy = DEParseObject(tree, otherApplication, 0);
    ASSERT_NE(copy, nullptr);
    // The path is resolved by key from the new owner, and so it finds the other application's tool
    // although both tools exist.
    EXPECT_EQ(DEDereference(DEGetMemberByID(copy, key(L"default_document_tool"))), otherTool);

    // Written again from there, the reference reads the same.
    sDETreeRep* again = DESerializeObject(copy);
    EXPECT_EQ(xmlOf(again), xmlOf(tree));
    DEDestroyTreeRep(again);

    // Without such a member in the owner the reference leads nowhere: read, but in part.
    sDEObject* bare = DECreateObject(applicationClass, nullptr, nullptr);
    int status = 0;
    sDEObject* orphan = DEParseObjectChecked(tree, bare, 0, &status);
    ASSERT_NE(orphan, nullptr);
    EXPECT_EQ(status, DE_PARSE_PARTIAL);
    sDEObject* dangling = DEGetMemberByID(orphan, key(L"default_document_tool"));
    // The unresolved place is kept as an empty element, so the attribute still has size 1.
    EXPECT_EQ(DEGetAttributeSize(dangling, id::reference_target), 1);
    EXPECT_EQ(DEGetAttributeElement(dangling, id::reference_target, 0), nullptr);
    DEDestroyTreeRep(tree);
    DEDestroyObject(bare);
    DEDestroyObject(otherApplication);
}

// Objects left out on purpose and without an id are working state, such as the sizes a pulse lends
// to what it highlights. A file or an undo state writes a reference to one as a missing element,
// leaves out an attribute that holds nothing else, and says nothing of it on the console. (An undo
// state still finds a member of a left-out owner by its place, as the live document holds it.)
TEST_F(DocumentRoundTrip, ReferencesToLeftOutWorkingStateAreLeftOutQuietly)
{
    sDEObject* size = make(id::object, document);
    DESetObjectStateBits(size, DE_STATE_LEFT_OUT, DE_STATE_LEFT_OUT);
    // This object is not marked itself; it is out of reach because its owner, the hint, is left
    // out.
    sDEObject* withinLeftOut = make(id::object, hint);
    DESetAttribute(a, id::engine_attribute_2005, 1, &size);
    DESetAttribute(a, id::engine_attribute_2004, 1, &withinLeftOut);
    // One target that is written and one that is not: the attribute must stay, with the second
    // place empty.
    sDEObject* mixed[] = {a, size};
    DESetAttribute(b, id::engine_attribute_2006, 2, mixed);
    // The tag is left open at its end, so a check can look for the name alone or add the rest, as
    // in ">-1 0<".
    auto tag = [](int attribute) {
        const wchar_t* name = DEGetString(attribute);
        return std::wstring(L"<") + (name ? name : L"?");
    };

    struct Case {
        const char* what;
        sDETreeRep* (*serialize)(sDEObject*);
    };
    for (const Case& c : {Case{"a file", DESerializeObject}, Case{"an undo state", DESerializeObjectForUndo}}) {
        console.messages.clear();
        sDETreeRep* tree = c.serialize(document);
        ASSERT_NE(tree, nullptr) << c.what;
        const std::wstring xml = xmlOf(tree);
        DEDestroyTreeRep(tree);
        // Attribute 2004 is not checked in this loop, since an undo state can still name its
        // target by place. The read of a file below covers it.
        EXPECT_EQ(xml.find(tag(id::engine_attribute_2005)), std::wstring::npos) << c.what;
        EXPECT_NE(xml.find(tag(id::engine_attribute_2006) + L">-1 0<"), std::wstring::npos)
            << c.what << ": " << std::string(xml.begin(), xml.end());
        EXPECT_TRUE(console.messages.empty()) << c.what;
    }

    sDEObject* copy = readBack();
    ASSERT_NE(copy, nullptr);
    sDEObject* a2 = DEGetMemberByID(copy, DEGetID(a));
    sDEObject* b2 = DEGetMemberByID(copy, DEGetID(b));
    EXPECT_EQ(DEGetAttributeSize(a2, id::engine_attribute_2005), 0);
    EXPECT_EQ(DEGetAttributeSize(a2, id::engine_attribute_2004), 0);
    // The size stays 2 and the second element is null, so elements keep their positions when a
    // target is left out.
    EXPECT_EQ(DEGetAttributeSize(b2, id::engine_attribute_2006), 2);
    EXPECT_EQ(DEGetAttributeElement(b2, id::engine_attribute_2006, 0), a2);
    EXPECT_EQ(DEGetAttributeElement(b2, id::engine_attribute_2006, 1), nullptr);

    // An object that no id reaches and that is not left out is still reported.
    console.messages.clear();
    // This object has no owner, so no path from the document leads to it, and it carries no mark
    // that would excuse it.
    sDEObject* elsewhere = DECreateObject(id::object, nullptr, nullptr);
    DESetAttribute(a, id::engine_attribute_2005, 1, &elsewhere);
    DEDestroyTreeRep(DESerializeObject(document));
    EXPECT_EQ(console.messages.size(), 1u);
    // The reference is taken out before its target is destroyed, so the document is not left
    // pointing at a dead object.
    DEClearAttribute(a, id::engine_attribute_2005);
    DEDestroyObject(elsewhere);
}

// Objects without an id are referred to by a label of the serialisation and come back without id.
TEST_F(DocumentTest, ObjectsWithoutIdsAreReferredToByLabel)
{
    sDEObject* document = make(documentClass, application);
    sDEObject* page = make(id::object, document);
    sDEObject* view = make(id::object, page);
    // Two members share the id -7, so the id cannot tell them apart and both need labels.
    sDEObject* same[] = {make(id::object, document, -7), make(id::object, document, -7)};
    sDEObject* held[] = {page, view, nullptr, document, same[1], same[0], view};
    DESetAttribute(document, id::in_objects, 7, held);
    DESetAttribute(view, id::in_object, 1, &page);

    std::wstring xml;
    sDETreeRep* tree = throughXml(document, &xml);
    // The document has no id in its owner, so every path to its members starts at a label.
    EXPECT_NE(xml.find(L"<in_objects>#1 #2 0 #3 #4 #5 #2</in_objects>"), std::wstring::npos)
        << std::string(xml.begin(), xml.end());
    sDEObject* copy = DEParseObject(tree, nullptr, 0);
    DEDestroyTreeRep(tree);
    ASSERT_NE(copy, nullptr);
    std::vector<sDEObject*> members = membersOf(copy);
    ASSERT_EQ(members.size(), 3u);
    sDEObject* page2 = members[0];
    sDEObject* view2 = membersOf(page2).at(0);
    // In the owner same[0] comes before same[1], so members[2] stands for same[1], which was
    // listed first.
    const sDEObject* expected[] = {page2, view2, nullptr, copy, members[2], members[1], view2};
    ASSERT_EQ(DEGetAttributeSize(copy, id::in_objects), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(DEGetAttributeElement(copy, id::in_objects, i), expected[i]) << i;
    EXPECT_EQ(DEGetAttributeElement(view2, id::in_object, 0), page2);
    // A label serves the text only; it does not become an id of the object read.
    EXPECT_EQ(DEGetID(page2), 0);
    EXPECT_EQ(DEGetID(view2), 0);
    DEDestroyObject(copy);
}

TEST_F(DocumentTest, KeysWithBlanksAndOddStartsAreWrittenAsSingleTokens)
{
    sDEObject* document = make(documentClass, application);
    // These keys look like other parts of a reference: a blank separates elements, -3 reads as an
    // id, #1 as a label, a slash divides a path, ".." is the owner and 0 a missing element. Each
    // must still come back as a key.
    const wchar_t* names[] = {L"two words", L"-3", L"#1", L"a/b", L"50%", L"..", L".", L"0"};
    std::vector<sDEObject*> targets;
    for (const wchar_t* name : names)
        targets.push_back(make(id::object, document, key(name)));
    sDEObject* unnamed = make(id::object, document, 7777);
    targets.push_back(unnamed);
    // The holder has a known id so that it can be found in the copy without counting members.
    sDEObject* holder = make(id::object, document, -1);
    DESetAttribute(holder, id::in_objects, static_cast<int>(targets.size()), targets.data());

    sDETreeRep* tree = throughXml(document);
    sDEObject* copy = DEParseObject(tree, application, 0);
    DEDestroyTreeRep(tree);
    ASSERT_NE(copy, nullptr);
    sDEObject* holder2 = DEGetMemberByID(copy, -1);
    ASSERT_EQ(DEGetAttributeSize(holder2, id::in_objects), static_cast<int>(targets.size()));
    for (std::size_t i = 0; i < targets.size(); ++i) {
        sDEObject* target = DEGetAttributeElement(holder2, id::in_objects, static_cast<int>(i));
        ASSERT_NE(target, nullptr) << i;
        // Both documents belong to one engine, so a key read correctly has the same index as the
        // original.
        EXPECT_EQ(DEGetID(target), DEGetID(targets[i])) << i;
        EXPECT_EQ(DEGetOwner(target), copy);
    }
}

// Written as settings write themselves: the elements stay although the class answers -1.
int answersBelowZero(sDEObject* object, int message, void* data)
{
    if (message == id::serialize_elements) {
        DEInsertTreeRepChild(static_cast<sDETreeRep*>(data), DECreateTreeRep(id::x, L"1"));
        // Returning here skips the base class, so the tree holds only what the engine and this
        // procedure put in.
        return -1;
    }
    return DEGetClassMessageProc(id::object)(object, message, data);
}

TEST_F(DocumentTest, ElementsAClassAppendedStayWhateverItAnswers)
{
    constexpr int settingsLike = 7611;
    ASSERT_GT(DERegisterClass(settingsLike, id::object, 0, answersBelowZero), 0);
    sDEObject* group = make(settingsLike, application, key(L"app_settings"));
    sDETreeRep* tree = DESerializeObject(group);
    ASSERT_NE(tree, nullptr);
    std::vector<int> ids;
    for (const sDETreeRep* c = tree->child; c; c = c->next)
        ids.push_back(c->id);
    // The engine's own object_id comes first, then the element the class appended.
    EXPECT_EQ(ids, (std::vector<int>{id::object_id, id::x}));
    DEDestroyTreeRep(tree);
}

// Members are made as DECreateObject makes them: asked, created, added, told their owner.
TEST_F(DocumentTest, ParsingMakesMembersAsCreationDoes)
{
    constexpr int member = 7612;
    ASSERT_GT(registerRecordingClass<member>(id::object), 0);
    sDEObject* document = make(documentClass, application);
    make(member, document, -1);
    sDETreeRep* tree = DESerializeObject(document);

    // Cleared after the original document is made and saved, so the log shows the read alone.
    recorder().log.clear();
    sDEObject* copy = DEParseObject(tree, application, 0);
    DEDestroyTreeRep(tree);
    ASSERT_NE(copy, nullptr);
    sDEObject* parsed = DEGetMemberByID(copy, -1);
    ASSERT_NE(parsed, nullptr);
    std::vector<std::pair<sDEObject*, int>> seen;
    for (const auto& r : recorder().log)
        if (r.message == id::query_accept_member || r.message == id::create_rep || r.message == id::member_added
            || r.message == id::set_owner)
            seen.emplace_back(r.object, r.message);
    // The owner is asked first, then the rep is made, the owner is told of the member and the
    // member of its owner. The document goes through the four steps before its member starts,
    // because the copy must exist to be asked.
    const std::vector<std::pair<sDEObject*, int>> expected = {
        {application, id::query_accept_member}, {copy, id::create_rep},   {application, id::member_added},
        {copy, id::set_owner},                  {copy, id::query_accept_member}, {parsed, id::create_rep},
        {copy, id::member_added},               {parsed, id::set_owner},
    };
    EXPECT_EQ(seen, expected);
    for (const auto& r : recorder().sent(id::create_rep))
        EXPECT_EQ(r.data, nullptr);
}

TEST_F(DocumentTest, ARefusedMemberIsSkippedAndTheReadGoesOn)
{
    sDEObject* document = make(documentClass, application);
    sDEObject* picture = make(id::bitmap, document, -1);
    // The refused bitmap has a member of its own, so the read has to step over a whole branch and
    // still go on to the next member.
    make(id::object, picture, -1);
    point(document, 4);
    sDETreeRep* tree = DESerializeObject(document);

    // The answer is set only after the tree is made, so it acts on reading and not on the creation
    // above.
    recorder().answers[{documentClass, id::query_accept_member}] = 0;
    int status = -1;
    // The refusal applies to every member; the document itself is accepted by its owner.
    sDEObject* copy = DEParseObjectChecked(tree, application, 0, &status);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(status, DE_PARSE_COMPLETE);
    EXPECT_TRUE(membersOf(copy).empty());

    // Now the root itself is refused: there is no object to return and the status is partial,
    // whereas refused members left it complete.
    recorder().answers[{applicationClass, id::query_accept_member}] = 0;
    EXPECT_EQ(DEParseObjectChecked(tree, application, 0, &status), nullptr);
    EXPECT_EQ(status, DE_PARSE_PARTIAL);
    DEDestroyTreeRep(tree);
}

TEST_F(DocumentTest, WhatIsNotTakenMakesTheReadPartialAndTheRestStays)
{
    constexpr int failing = 7613;
    ASSERT_GT(registerRecordingClass<failing>(id::object), 0);
    // The class accepts being asked for but fails when its rep is made, which is a failure and not
    // a refusal.
    recorder().answers[{failing, id::create_rep}] = -1;
    struct Case {
        const char* what;
        std::string xml;
        int status;
    };
    // The cases after the first carry one fault each, beside a value point that must survive it.
    // `_7613` names a class by its number, as no name is bound to it.
    const Case cases[] = {
        {"complete", "<test_document><value_point><value>2</value></value_point></test_document>", DE_PARSE_COMPLETE},
        {"unknown value element",
         "<test_document><value_point><value>2</value><unknown_element>1</unknown_element></value_point></test_document>",
         DE_PARSE_PARTIAL},
        {"unreadable value", "<test_document><value_point><value>two</value></value_point></test_document>", DE_PARSE_PARTIAL},
        {"member that cannot be made", "<test_document><value_point/><_7613/></test_document>", DE_PARSE_PARTIAL},
        {"path to nowhere",
         "<test_document><value_point><object_attributes><in_object>../no_such_member</in_object></object_attributes>"
         "</value_point></test_document>",
         DE_PARSE_PARTIAL},
        {"label of nothing",
         "<test_document><value_point><object_attributes><in_object>#4</in_object></object_attributes>"
         "</value_point></test_document>",
         DE_PARSE_PARTIAL},
        {"bad state", "<test_document><value_point><object_state>-1</object_state></value_point></test_document>",
         DE_PARSE_PARTIAL},
    };
    for (const auto& c : cases) {
        sDETreeRep* tree = DEParseTreeRepFromString(c.xml.data(), c.xml.size());
        ASSERT_NE(tree, nullptr) << c.what;
        int status = -1;
        sDEObject* document = DEParseObjectChecked(tree, application, 0, &status);
        DEDestroyTreeRep(tree);
        ASSERT_NE(document, nullptr) << c.what;
        EXPECT_EQ(status, c.status) << c.what;
        // The value point comes first in each text, so it is found at place 0 whether or not what
        // follows was taken.
        EXPECT_EQ(DEGetClass(membersOf(document).at(0)), valuePointClass) << c.what;
        DEDestroyObject(document);
    }

    const std::string unknownRoot = "<no_such_class_here/>";
    sDETreeRep* tree = DEParseTreeRepFromString(unknownRoot.data(), unknownRoot.size());
    // Emptied after the text is parsed, so the one message counted below comes from reading the
    // unknown root.
    console.messages.clear();
    int status = -1;
    EXPECT_EQ(DEParseObjectChecked(tree, application, 0, &status), nullptr);
    EXPECT_EQ(status, DE_PARSE_PARTIAL);
    EXPECT_EQ(console.messages.size(), 1u);
    DEDestroyTreeRep(tree);
    // Null input gives null back, for a tree as well as for an object.
    EXPECT_EQ(DEParseObject(nullptr, application, 0), nullptr);
    EXPECT_EQ(DESerializeObject(nullptr), nullptr);
}

// Only the bits that describe the object are read: a parsed object is never left out or defined.
TEST_F(DocumentTest, ParsedObjectsStartWithTheTransientBitsClear)
{
    // 1543 is 1024 + 512 + 4 + 2 + 1. Of these, 1024 and 4 are among the bits dropped below; 8 is
    // dropped as well but was not set.
    const std::string xml = "<test_document><object_state>1543</object_state><value_point/></test_document>";
    sDETreeRep* tree = DEParseTreeRepFromString(xml.data(), xml.size());
    sDEObject* document = DEParseObject(tree, application, 0);
    DEDestroyTreeRep(tree);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(DEGetObjectStateBits(document, ~0), 1543 & ~(DE_STATE_DEFINED | 4 | 8 | DE_STATE_LEFT_OUT | 1024));
    // The member has no object_state of its own and does not take over that of its owner.
    EXPECT_EQ(DEGetObjectStateBits(membersOf(document).at(0), ~0), 0);
}

// Applying a tree to an object updates members found by id and class and makes the others.
TEST_F(DocumentTest, ATreeAppliedToAnObjectFindsOrMakesItsMembers)
{
    sDEObject* document = make(documentClass, application);
    // The point gets the id -1, and the next object is given -2, so the tree below meets one
    // matching class and one that differs.
    sDEObject* kept = point(document, 1);
    sDEObject* other = make(id::object, document, -2);
    // The first point matches in id and class and is updated. The second matches only in id, so a
    // new one is made. The third has no id to be found by, so it is new as well.
    const std::string xml = "<test_document><object_state>64</object_state>"
                            "<value_point><object_id>-1</object_id><value>5</value></value_point>"
                            "<value_point><object_id>-2</object_id><value>6</value></value_point>"
                            "<value_point><value>7</value></value_point></test_document>";
    sDETreeRep* tree = DEParseTreeRepFromString(xml.data(), xml.size());
    CollectedObjects changed;
    EXPECT_EQ(DEParseObjectElements(tree, document, &changed.stream), DE_PARSE_COMPLETE);
    std::vector<sDEObject*> members = membersOf(document);
    ASSERT_EQ(members.size(), 4u);
    EXPECT_EQ(members[0], kept);
    EXPECT_EQ(valueOf(kept), 5);
    EXPECT_EQ(members[1], other);
    // Two members now share the id -2, told apart by class only.
    EXPECT_EQ(DEGetID(members[2]), -2) << "another class: a new member";
    EXPECT_EQ(valueOf(members[2]), 6);
    EXPECT_EQ(DEGetID(members[3]), 0);
    EXPECT_EQ(valueOf(members[3]), 7);
    EXPECT_EQ(DEGetObjectStateBits(document, 64), 64);
    // The stream gets the object itself first, then its members as the tree names them, whether
    // updated or made. The untouched member `other` is not in it.
    EXPECT_EQ(changed.objects, (std::vector<sDEObject*>{document, kept, members[2], members[3]}));

    // A tree of another class does not apply.
    sDEObject* stranger = make(applicationClass, nullptr);
    // Emptied here so that the message counted below belongs to the refused tree. The null calls
    // after it are checked by their answers only.
    console.messages.clear();
    EXPECT_LT(DEParseObjectElements(tree, stranger, nullptr), 0);
    EXPECT_EQ(console.messages.size(), 1u);
    EXPECT_LT(DEParseObjectElements(nullptr, document, nullptr), 0);
    EXPECT_LT(DEParseObjectElements(tree, nullptr, nullptr), 0);
    DEDestroyObject(stranger);
    DEDestroyTreeRep(tree);
}

// Owner trees are as deep as documents make them: both directions walk them without recursion.
TEST_F(DocumentTest, DeepOwnerTreesAreWrittenAndRead)
{
    // One stack frame per level would make this depth costly enough to end the program, so a
    // recursive step added to writing, reading or destroying shows up here.
    constexpr int depth = 100000;
    sDEObject* root = make(documentClass, nullptr);
    sDEObject* last = root;
    for (int i = 0; i < depth; ++i)
        last = make(id::object, last, -1);
    // The deepest object refers to the root, so the reference has to hold across the full depth.
    DESetAttribute(last, id::in_object, 1, &root);
    sDETreeRep* tree = DESerializeObject(root);
    ASSERT_NE(tree, nullptr);
    // The original is destroyed before the read, so the tree must stand on its own.
    DEDestroyObject(root);

    sDEObject* copy = DEParseObject(tree, nullptr, 0);
    DEDestroyTreeRep(tree);
    ASSERT_NE(copy, nullptr);
    int levels = 0;
    sDEObject* deepest = copy;
    // Each level has one member with the id -1, so following that id walks down to the end and
    // counts the levels.
    while (sDEObject* m = DEGetMemberByID(deepest, -1)) {
        deepest = m;
        ++levels;
    }
    EXPECT_EQ(levels, depth);
    EXPECT_EQ(DEGetAttributeElement(deepest, id::in_object, 0), copy);
    DEDestroyObject(copy);
}

// Keys a document introduces stay bound for the engine's life: one read binds a bounded number.
TEST_F(DocumentTest, AReadBindsABoundedNumberOfNewKeys)
{
    // One more than the 65536 keys that a read binds, so just the last member goes without.
    constexpr int count = 65537;
    sDETreeRep* tree = DECreateTreeRep(documentClass, nullptr);
    // Pointing at the last empty link lets each member be appended in order without walking the
    // list again.
    sDETreeRep** tail = &tree->child;
    for (int i = 0; i < count; ++i) {
        sDETreeRep* member = DECreateTreeRep(id::object, nullptr);
        member->child = DECreateTreeRep(id::object_id, (L"fresh_key_" + std::to_wstring(i)).c_str());
        *tail = member;
        tail = &member->next;
    }
    int status = -1;
    sDEObject* document = DEParseObjectChecked(tree, application, 0, &status);
    DEDestroyTreeRep(tree);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(status, DE_PARSE_PARTIAL);
    std::vector<sDEObject*> members = membersOf(document);
    // The members past the limit are still made; only the id is missing, and the status says
    // partial.
    ASSERT_EQ(members.size(), std::size_t{count});
    // The number in the key is the member's place: place 65535 holds the last key that was bound,
    // place 65536 the first that was not.
    EXPECT_EQ(DEGetID(members[count - 2]), DEGetStringIndex(L"fresh_key_65535", 0));
    EXPECT_EQ(DEGetID(members[count - 1]), 0);
    EXPECT_EQ(DEGetStringIndex(L"fresh_key_65536", 0), 0);
    DEDestroyObject(document);
}

// An object_id holds a label and an id, each at most once; other text names nothing, a member's
// place among it, which only deltas name members by.
TEST_F(DocumentTest, IdentityTextsThatAreNotOneLabelAndOneIdAreRefused)
{
    struct Case {
        const char* identity;
        bool taken;
    };
    // A label may stand before or after an id, and the id may be a number or a key. Refused are
    // two labels, two ids, the label #0, numbers such as +x and -0, and a place such as ~0.7603,
    // even beside a valid label.
    const Case cases[] = {
        {"#1", true},          {"#1 given_key", true}, {"given_key #1", true}, {"-3 #1", true},
        {"+7 #1", true},       {"~0.7603 #1", false},  {"#1 #2", false},       {"#2 #1", false},
        {"#1 #1", false},      {"#1 a b", false},      {"#1 #0", false},       {"#1 +x", false},
        {"#1 -0", false},      {"#1 ~1", false},       {"#1 .", false},        {"#1 ~0.7603 a", false},
    };
    for (const auto& c : cases) {
        // The second object refers to #1, so whether the label was taken shows in the reference as
        // well as in the status.
        const std::string xml = std::string("<test_document><value_point><object_id>") + c.identity
                                + "</object_id></value_point><object><object_attributes><in_object>#1</in_object>"
                                  "</object_attributes></object></test_document>";
        sDETreeRep* tree = DEParseTreeRepFromString(xml.data(), xml.size());
        int status = -1;
        sDEObject* document = DEParseObjectChecked(tree, application, 0, &status);
        DEDestroyTreeRep(tree);
        ASSERT_NE(document, nullptr) << c.identity;
        std::vector<sDEObject*> members = membersOf(document);
        ASSERT_EQ(members.size(), 2u) << c.identity;
        EXPECT_EQ(status, c.taken ? DE_PARSE_COMPLETE : DE_PARSE_PARTIAL) << c.identity;
        EXPECT_EQ(DEGetAttributeElement(members[1], id::in_object, 0), c.taken ? members[0] : nullptr) << c.identity;
        // A refused text is dropped as a whole: "#1 a b" gives the member neither the label nor
        // the id a. The member itself is still made.
        if (!c.taken) {
            EXPECT_EQ(DEGetID(members[0]), 0) << c.identity;
        }
        DEDestroyObject(document);
    }
}

// A label or id given to two objects leads to the first of them on every read, whichever object
// a reference comes before, and the document saves again as it was saved.
TEST_F(DocumentTest, ReferencesToAnIdentityGivenTwiceLeadToTheFirstObject)
{
    struct Case {
        const char* what;
        const char* second;
        const char* reference;
        int status;
    };
    // A label given twice makes the read partial, while an id given twice does not, since an owner
    // may hold two members with one id.
    const Case cases[] = {
        {"label given twice", "#1", "#1", DE_PARSE_PARTIAL},
        {"label under a second label", "#2 #1", "#1", DE_PARSE_PARTIAL},
        {"id given twice", "twin", "twin", DE_PARSE_COMPLETE},
    };
    for (const auto& c : cases) {
        // The comparison needs a std::string on one side; two character pointers would be compared
        // by address.
        const std::string first = c.reference == std::string("#1") ? "#1" : "twin";
        // One holder stands before both points and one after them, so the result must not depend
        // on which identity has been read when the reference is met.
        const std::string xml = "<test_document><object><object_attributes><in_objects>" + std::string(c.reference)
                                + "</in_objects></object_attributes></object>"
                                  "<value_point><object_id>" + first + "</object_id><value>1</value></value_point>"
                                  "<value_point><object_id>" + c.second + "</object_id><value>2</value></value_point>"
                                  "<object><object_attributes><in_objects>" + c.reference
                                + "</in_objects></object_attributes></object></test_document>";
        sDETreeRep* tree = DEParseTreeRepFromString(xml.data(), xml.size());
        int status = -1;
        sDEObject* document = DEParseObjectChecked(tree, application, 0, &status);
        DEDestroyTreeRep(tree);
        ASSERT_NE(document, nullptr) << c.what;
        EXPECT_EQ(status, c.status) << c.what;
        std::vector<sDEObject*> members = membersOf(document);
        ASSERT_EQ(members.size(), 4u) << c.what;
        for (sDEObject* holder : {members[0], members[3]})
            EXPECT_EQ(DEGetAttributeElement(holder, id::in_objects, 0), members[1]) << c.what;

        std::wstring saved, savedAgain;
        sDETreeRep* written = throughXml(document, &saved);
        sDEObject* reread = DEParseObjectChecked(written, application, 0, &status);
        DEDestroyTreeRep(written);
        ASSERT_NE(reread, nullptr) << c.what;
        // Saving has settled the doubled label, so the second read is complete even where the
        // first was partial.
        EXPECT_EQ(status, DE_PARSE_COMPLETE) << c.what;
        DEDestroyTreeRep(throughXml(reread, &savedAgain));
        // Saving what was read gives the same text, so repeated saves do not drift.
        EXPECT_EQ(savedAgain, saved) << c.what;
        std::vector<sDEObject*> again = membersOf(reread);
        ASSERT_EQ(again.size(), 4u) << c.what;
        // The value 1 marks the first point; the second one holds 2.
        EXPECT_EQ(valueOf(DEGetAttributeElement(again[3], id::in_objects, 0)), 1) << c.what;
        DEDestroyObject(reread);
        DEDestroyObject(document);
    }
}

TEST_F(DocumentTest, TheEngineHoldsEachObjectsFileNameAndReplayId)
{
    sDEObject* document = make(documentClass, application);
    // The text is not empty at first, so the check below shows that a document without a file name
    // appends nothing and still answers 1.
    std::wstring name = L"kept";
    sDEOutStream out{appendTo, &name};
    EXPECT_EQ(DEProcessMessage(document, id::get_file_name, &out), 1);
    EXPECT_EQ(name, L"kept") << "none yet";
    // The name is stored as it is given; a text that looks like a placeholder is not filled in.
    EXPECT_EQ(DEProcessMessage(document, id::set_file_name, const_cast<wchar_t*>(L"${0}1")), 1);
    name.clear();
    EXPECT_EQ(DEProcessMessage(document, id::get_file_name, &out), 1);
    EXPECT_EQ(name, L"${0}1");
    // The escape ends at the dot, which is no hexadecimal digit. The character lies beyond 16 bits
    // and has to come back whole.
    EXPECT_EQ(DEProcessMessage(document, id::set_file_name, const_cast<wchar_t*>(L"/home/u/\x1F600.kx3")), 1);
    name.clear();
    DEProcessMessage(document, id::get_file_name, &out);
    EXPECT_EQ(name, L"/home/u/\x1F600.kx3");
    // Without a stream to write to, the answer is -1.
    EXPECT_EQ(DEProcessMessage(document, id::get_file_name, nullptr), -1);

    // 0 means no replay id, which is also the answer for a null object; setting 0 takes an id away
    // again.
    EXPECT_EQ(DEGetReplayID(document), 0);
    DESetReplayID(document, 12);
    EXPECT_EQ(DEGetReplayID(document), 12);
    DESetReplayID(document, 0);
    EXPECT_EQ(DEGetReplayID(document), 0);
    EXPECT_EQ(DEGetReplayID(nullptr), 0);
}

} // namespace
} // namespace de::test
