// The tool base (title, picture and help of a tool named by its id), toolbars with their active
// toolset and tools, and toolsets.
#include "interface-fixture.h"

#include <string>

namespace ui::test {
namespace {

using ToolTest = InterfaceTest;

// Passing 1 to DEGetStringIndex registers a key that is not known yet, so this gives the owner a
// string member and also makes its name known to later lookups.
sDEObject* stringMember(sDEObject* owner, const wchar_t* key, const wchar_t* text)
{
    sDEObject* s = DECreateObject(de::id::string, owner, nullptr);
    DEProcessMessage(s, de::id::set_string_value, const_cast<wchar_t*>(text));
    DEAssignSpecificID(s, DEGetStringIndex(key, 1));
    return s;
}

// Each call collects into a new string, so text from an earlier request never shows up in a later
// comparison. The request holds only the address of the stream, which must therefore outlive the
// message. The message's own answer is passed out only when asked for.
std::wstring help(sDEObject* tool, int* answer = nullptr)
{
    std::wstring text;
    DEOutStreamToString toText(text);
    sDEOutStream out = toText.stream();
    DEToolHelp request{&out};
    int a = DEProcessMessage(tool, id::get_tool_help, &request);
    if (answer)
        *answer = a;
    return text;
}

TEST_F(ToolTest, AToolIsDefinedAndNamedByItsId)
{
    sDEObject* tool = make(id::tool, application);
    EXPECT_NE(DEGetObjectStateBits(tool, DE_STATE_DEFINED), 0);

    DEToolInfo info{tool, tool};
    // A tool without an id still answers 1 here and leaves both pointers null, while the help
    // request below answers -1. A caller has to test the pointers, not just the answer.
    EXPECT_EQ(DEProcessMessage(tool, id::get_tool_info, &info), 1);
    EXPECT_EQ(info.text, nullptr) << "no id: no title";
    EXPECT_EQ(info.picture, nullptr);
    int answer = 0;
    help(tool, &answer);
    EXPECT_EQ(answer, -1);
    EXPECT_EQ(DEProcessMessage(tool, id::get_tool_info, nullptr), -1);
    EXPECT_TRUE(console.reported(L"src/tool", L"result != 0"));

    // The id's name is the stem of the other keys: sample_tool leads to sample_tool_string for the
    // title, sample_tool_bitmap for the picture and sample_tool_help_string for the help.
    DEAssignSpecificID(tool, DEGetStringIndex(L"sample_tool", 1));
    sDEObject* title = stringMember(tool, L"sample_tool_string", L"&Line && plane");
    EXPECT_EQ(DEProcessMessage(tool, id::get_tool_info, &info), 1);
    EXPECT_EQ(info.text, title);
    EXPECT_EQ(info.picture, nullptr) << "the picture key is not registered";

    // Without a registered picture key the title still stands in a balanced table; a single
    // ampersand goes, a doubled one stays single. Without help members only the header is written.
    EXPECT_EQ(help(tool, &answer), L"<table cellpadding=\"0\" cellspacing=\"0\"><tr>"
                                   L"<td valign=\"middle\"><font color=\"#000080\"><b>Line & plane"
                                   L"</b></font></td></tr></table>");
    EXPECT_EQ(answer, 1);

    // Registering the key is enough for the help to show a picture. No bitmap member is made, and
    // the img source is the key itself.
    DEGetStringIndex(L"sample_tool_bitmap", 1);
    stringMember(tool, L"sample_tool_help_string", L"<p>plain</p>");
    std::wstring text = help(tool, &answer);
    EXPECT_EQ(answer, 1);
    EXPECT_NE(text.find(L"<td><img src=\"sample_tool_bitmap\"></td>"), std::wstring::npos) << std::string(text.begin(), text.end());
    // The help member follows the header table with its markup unescaped.
    EXPECT_TRUE(text.ends_with(L"</table><p>plain</p>"));

    stringMember(tool, L"sample_tool_help_string_mac", L"<p>mac</p>");
    EXPECT_TRUE(help(tool).ends_with(L"</table><p>mac</p>")) << "the _mac help is preferred";
}

class ToolbarTest : public InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        toolbar = make(id::toolbar, application);
    }

    // The vector is taken by value so that data() gives the non-const pointers DESetAttribute is
    // handed, and so that callers can pass a braced list.
    sDEObject* toolset(std::vector<sDEObject*> tools)
    {
        sDEObject* set = make(id::toolset, application);
        DESetAttribute(set, id::tools, int(tools.size()), tools.data());
        return set;
    }

    // Replaces the whole list, so toolsets that should stay must be passed again.
    void setToolsets(std::vector<sDEObject*> sets) { DESetAttribute(toolbar, id::toolsets, int(sets.size()), sets.data()); }

    // The info is both request and answer, so tests that reuse one reset it before asking again.
    int get(DEToolbarInfo& info) { return DEProcessMessage(toolbar, id::get_toolbar_info, &info); }
    int set(int toolset, int tool)
    {
        DEToolbarInfo info{0, toolset, tool, nullptr, nullptr};
        return DEProcessMessage(toolbar, id::set_toolbar_info, &info);
    }

    sDEObject* toolbar = nullptr;
};

TEST_F(ToolbarTest, AnEmptyToolbarRefusesEveryRequest)
{
    DEToolbarInfo info{1, 0, 0, nullptr, nullptr};
    // With no toolsets the table has size 0, and even index 0 fails the check 0 < 0.
    EXPECT_EQ(get(info), -1);
    EXPECT_TRUE(console.reported(L"src/toolbar", L"x >= 0 && x < (int)mActiveTool.size()"));
    EXPECT_EQ(set(0, 0), -1);
    EXPECT_EQ(DEProcessMessage(toolbar, id::get_toolbar_info, nullptr), -1);
    EXPECT_EQ(DEProcessMessage(toolbar, id::set_toolbar_info, nullptr), -1);
    EXPECT_TRUE(console.reported(L"src/toolbar", L"tbi != 0"));
}

TEST_F(ToolbarTest, TheActiveToolsetAndEachToolsetsActiveToolAreKept)
{
    sDEObject* a = make(id::tool, application);
    sDEObject* b = make(id::tool, application);
    sDEObject* c = make(id::tool, application);
    sDEObject* first = toolset({a});
    setToolsets({first});

    DEToolbarInfo info{1, 0, 0, nullptr, nullptr};
    // Toolbar and toolset requests answer 0 on success, whereas get_tool_info answers 1.
    EXPECT_EQ(get(info), 0) << "answers 0 when filled";
    EXPECT_EQ(info.activeToolset, first);
    // Listing the toolset was enough to make its first tool active; nothing has been set yet.
    EXPECT_EQ(info.activeTool, a);

    sDEObject* second = toolset({b, c});
    setToolsets({first, second});
    EXPECT_EQ(set(1, 1), 0);
    info = DEToolbarInfo{};
    EXPECT_EQ(get(info), 0);
    EXPECT_EQ(info.activeToolsetIndex, 1);
    EXPECT_EQ(info.activeToolIndex, 1);
    EXPECT_EQ(info.activeToolset, nullptr) << "objects only with flag 1";

    // A negative tool index only switches the toolset.
    EXPECT_EQ(set(0, -1), 0);
    info = DEToolbarInfo{2 | 1, 1, 0, nullptr, nullptr};
    EXPECT_EQ(get(info), 0);
    EXPECT_EQ(info.activeTool, c) << "flag 2 asks about toolset 1, whose active tool stayed";
    info = DEToolbarInfo{1, 0, 0, nullptr, nullptr};
    EXPECT_EQ(get(info), 0);
    EXPECT_EQ(info.activeToolsetIndex, 0);

    // Removing a toolset shrinks the table from the end; the others keep their tools.
    EXPECT_EQ(set(1, 0), 0);
    setToolsets({first});
    // The table now has one entry, so index 1 fails the check 1 < 1.
    EXPECT_EQ(set(1, 0), -1);
    setToolsets({first, second});
    info = DEToolbarInfo{3, 1, 0, nullptr, nullptr};
    EXPECT_EQ(get(info), 0);
    EXPECT_EQ(info.activeToolIndex, 0) << "a toolset seen anew starts at its first tool";
}

TEST_F(ToolbarTest, AToolsetAnswersItsTextAndPicture)
{
    sDEObject* set = make(id::toolset, application);
    EXPECT_NE(DEGetObjectStateBits(set, DE_STATE_DEFINED), 0);
    DEToolsetInfo info{set, set};
    // A missing text or picture is no failure: the answer is 0 and the pointers stay null.
    EXPECT_EQ(DEProcessMessage(set, id::get_toolset_info, &info), 0);
    EXPECT_EQ(info.text, nullptr);
    EXPECT_EQ(info.picture, nullptr);
    sDEObject* text = make(de::id::string, application);
    DESetAttribute(set, id::toolset_string, 1, &text);
    EXPECT_EQ(DEProcessMessage(set, id::get_toolset_info, &info), 0);
    EXPECT_EQ(info.text, text);
    EXPECT_EQ(DEProcessMessage(set, id::get_toolset_info, nullptr), -1);

    struct Arity {
        int attribute;
        int count;
        int answer;
    };
    for (const Arity& a : {Arity{id::tools, 7, 1}, Arity{id::toolset_string, 1, 1}, Arity{id::toolset_bitmap, 1, 1}}) {
        // The query takes the count first and the attribute second, the reverse of Arity.
        DEQueryAttributeArity q{a.count, a.attribute};
        EXPECT_EQ(DEProcessMessage(set, de::id::query_attribute_arity, &q), a.answer) << a.attribute;
    }
    // This query goes to the toolbar, because the toolsets attribute belongs to it and not to a
    // toolset.
    DEQueryAttributeArity toolsets{9, id::toolsets};
    EXPECT_EQ(DEProcessMessage(toolbar, de::id::query_attribute_arity, &toolsets), 1);
}

} // namespace
} // namespace ui::test
