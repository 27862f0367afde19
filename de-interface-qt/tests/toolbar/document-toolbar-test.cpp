/*
 * Checks how DocumentToolBar turns a toolbar's toolsets into buttons with popups, and how the
 * current tool then moves between them. Each test makes tools and toolsets, has populate build a
 * bar from them, and reads the buttons, popup entries, icons or emitted signals. Populate has to
 * succeed before the navigation calls mean anything, and a choice has to be made before they move.
 * Icons are told apart by their corner pixel: red where the arrow is drawn, blue where the tool's
 * plain picture shows.
 */
#include "toolbar/toolbar-fixture.h"

#include <QMenu>
#include <QSignalSpy>

namespace deqt::test {
namespace {

TEST_F(ToolbarTest, SeparatorToolsetsCountOnceAndNeverAtTheEnds)
{
    sDEObject* a = tool(L"&Point", L"point_tool");
    sDEObject* b = tool(L"Line", L"line_tool");
    // Six toolsets, of which four are separators: the first and last vanish and the middle pair
    // merges into one, leaving a single bar between the two buttons.
    setToolsets({separatorToolset, toolset({a}), separatorToolset, separatorToolset, toolset({b}), separatorToolset});
    DocumentToolBar bar(nullptr, nullptr);
    QSignalSpy highlighted(&bar, &DocumentToolBar::toolHighlighted);
    ASSERT_EQ(bar.populate(toolbar), 1);
    EXPECT_EQ(items(bar), (QStringList{QStringLiteral("Point"), QStringLiteral("|"), QStringLiteral("Line")}));
    // Each first entry is highlighted before its tool is mapped.
    ASSERT_EQ(highlighted.size(), 2);
    EXPECT_EQ(highlighted[0][0].value<void*>(), nullptr);
}

TEST_F(ToolbarTest, AToolbarWithoutSeparatorsOfItsOwnTakesThoseOfItsOwners)
{
    // As the toolbar dialog writes it into a document: the application's separator toolset, and no
    // member of its own.
    sDEObject* document = keyed(de::id::object, L"a_document");
    sDEObject* written = keyed(id::toolbar, L"embedded_toolbar", document);
    // Both separators are made without the document or its toolbar as owner, so populate has to
    // look beyond the toolbar to recognise them. If it did not, the separator toolset would count
    // as a button and the entry between B and C as a tool.
    sDEObject* appSeparators = keyed(id::toolset, L"separator_toolset");
    sDEObject* appSeparator = keyed(id::tool, L"separator_tool");
    sDEObject* a = tool(L"A", L"a_tool");
    sDEObject* b = tool(L"B", L"b_tool");
    sDEObject* c = tool(L"C", L"c_tool");
    std::vector<sDEObject*> sets{toolset({a}), appSeparators, toolset({b, appSeparator, c})};
    DESetAttribute(written, id::toolsets, int(sets.size()), sets.data());
    DocumentToolBar bar(nullptr, nullptr);
    ASSERT_EQ(bar.populate(written), 1);
    // A button is listed by its first tool alone, so C shows up only in the popup.
    EXPECT_EQ(items(bar), (QStringList{QStringLiteral("A"), QStringLiteral("|"), QStringLiteral("B")}));
    const auto groups = bar.groups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[1]->popup()->actions().size(), 3) << "B, a separator and C";
    EXPECT_EQ(QColor(groups[1]->icon().pixmap(4, 4).toImage().pixel(0, 0)), QColor(255, 0, 0))
        << "the application's arrow";
}

TEST_F(ToolbarTest, OnlyAToolsetOfSeveralToolsGetsTheArrow)
{
    sDEObject* single = tool(L"Single", L"single_tool");
    sDEObject* pairFirst = tool(L"First", L"first_tool");
    sDEObject* withSeparator = tool(L"Lonely", L"lonely_tool");
    // The third toolset holds one tool and a separator tool. Its button gets the arrow although
    // its popup ends with a single entry, so the arrow follows the toolset's two members and not
    // the entries that remain.
    setToolsets({toolset({single}), toolset({pairFirst, tool(L"Second", L"second_tool")}), toolset({withSeparator, separatorTool})});
    DocumentToolBar bar(nullptr, nullptr);
    ASSERT_EQ(bar.populate(toolbar), 1);
    const auto groups = bar.groups();
    ASSERT_EQ(groups.size(), 3u);
    auto corner = [](ToolGroup* g) { return QColor(g->icon().pixmap(4, 4).toImage().pixel(0, 0)); };
    EXPECT_EQ(corner(groups[0]), QColor(0, 0, 255));
    EXPECT_EQ(corner(groups[1]), QColor(255, 0, 0));
    EXPECT_EQ(corner(groups[2]), QColor(255, 0, 0));
    // A separator tool at the end of a popup is dropped.
    EXPECT_EQ(groups[2]->popup()->actions().size(), 1);
}

// Follows one bar through a chain of moves, where each step starts from the tool that the step
// before made current; inserting or reordering a step changes the expectations after it, including
// the final signal count.
TEST_F(ToolbarTest, ArrowKeysMoveBetweenButtonsAndEntriesWrappingAround)
{
    sDEObject* a = tool(L"A", L"a_tool");
    sDEObject* b1 = tool(L"B1", L"b1_tool");
    sDEObject* b2 = tool(L"B2", L"b2_tool");
    sDEObject* b3 = tool(L"B3", L"b3_tool");
    sDEObject* c = tool(L"C", L"c_tool");
    setToolsets({toolset({a}), toolset({b1, separatorTool, b2, b3}), toolset({c})});
    DocumentToolBar bar(nullptr, nullptr);
    ASSERT_EQ(bar.populate(toolbar), 1);
    QSignalSpy activated(&bar, &DocumentToolBar::toolActivated);
    const auto groups = bar.groups();

    // Nothing is on before the first choice.
    bar.navigateRight();
    EXPECT_EQ(activated.size(), 0);

    // Choosing a tool from code emits toolActivated too, which the count below includes.
    bar.setCurrent(c);
    EXPECT_TRUE(groups[2]->isChecked());
    EXPECT_EQ(bar.current(), c);
    // Right on the last button turns on the first.
    bar.navigateRight();
    EXPECT_TRUE(groups[0]->isChecked());
    EXPECT_FALSE(groups[2]->isChecked());
    EXPECT_EQ(bar.current(), a);
    bar.navigateLeft();
    EXPECT_EQ(bar.current(), c);
    bar.navigateRight();
    bar.navigateRight();
    EXPECT_EQ(bar.current(), b1);

    // Down skips the separator and disabled entries, and wraps.
    QList<QAction*> entries = groups[1]->popup()->actions();
    // The entries are B1, the separator, B2 and B3, so index 3 disables B3. Down from B2 therefore
    // wraps to B1, and up from B1 passes B3 to reach B2.
    entries[3]->setEnabled(false);
    bar.navigateDown();
    EXPECT_EQ(bar.current(), b2);
    bar.navigateDown();
    EXPECT_EQ(bar.current(), b1);
    bar.navigateUp();
    EXPECT_EQ(bar.current(), b2);
    // One signal for setCurrent and one for each of the seven moves after it; the navigateRight
    // before any choice adds none.
    ASSERT_EQ(activated.size(), 8);
    EXPECT_EQ(activated.back()[0].value<void*>(), b2);

    // A tool on no button changes nothing.
    bar.setCurrent(toolbar);
    EXPECT_EQ(bar.current(), b2);
}

TEST_F(ToolbarTest, ToolsWithoutAPictureTakeTheirDefaultOrAreLeftOut)
{
    sDEObject* plain = keyed(id::tool, L"plain_tool", toolbar);
    // Neither tool has a picture of its own. Plain has a default_tool_bitmap member to fall back
    // on and keeps its popup entry; bare has none and loses its entry, yet its toolset still gets
    // a button, with an empty popup.
    tools[plain] = {string(L"Plain"), nullptr};
    bitmap(4, 4, {0, 255, 0, 255}, L"unused");
    sDEObject* fallback = keyed(kTestBitmapClass, L"default_tool_bitmap", plain);
    bitmaps[fallback] = bitmaps.begin()->second;
    sDEObject* bare = keyed(id::tool, L"bare_tool", toolbar);
    tools[bare] = {string(L"Bare"), nullptr};
    setToolsets({toolset({plain}), toolset({bare})});
    DocumentToolBar bar(nullptr, nullptr);
    ASSERT_EQ(bar.populate(toolbar), 1);
    const auto groups = bar.groups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0]->popup()->actions().size(), 1);
    EXPECT_TRUE(groups[1]->popup()->actions().isEmpty());
    bool debugLine = false;
    // The message may stand anywhere among those reported, so all are searched.
    for (const auto& m : console.messages)
        debugLine = debugLine || m == L"<1>DocumentWindow::setToolbar() : ASSIGN DEFAULT BITMAP";
    EXPECT_TRUE(debugLine);

    // Populating again starts from an empty bar.
    ASSERT_EQ(bar.populate(toolbar), 1);
    // Two buttons and not four: the earlier ones are gone, and no tool is current.
    EXPECT_EQ(bar.groups().size(), 2u);
    EXPECT_EQ(bar.current(), nullptr);
}

// A button is as large as its pictures, whatever their size: the preferences offer 32 and 48.
TEST_F(ToolbarTest, AButtonIsAsLargeAsItsPictures)
{
    for (int side : {32, 48}) {
        SCOPED_TRACE(side);
        // The side is part of both keys, so the second pass makes a tool and a bitmap of its own
        // instead of meeting those of the first.
        const std::wstring key = L"sized_" + std::to_wstring(side);
        sDEObject* sized = keyed(id::tool, (key + L"_tool").c_str(), toolbar);
        tools[sized] = {string(L"Sized"), bitmap(side, side, {0, 0, 255, 255}, (key + L"_bitmap").c_str())};
        setToolsets({toolset({sized})});
        DocumentToolBar bar(nullptr, nullptr);
        ASSERT_EQ(bar.populate(toolbar), 1);
        ASSERT_EQ(bar.groups().size(), 1u);
        // Hint and icon size both equal the picture, so the button adds no margin around it.
        EXPECT_EQ(bar.groups()[0]->sizeHint(), QSize(side, side));
        EXPECT_EQ(bar.groups()[0]->iconSize(), QSize(side, side));
    }
}

TEST_F(ToolbarTest, AToolThatAnswersAFailureStopsTheBuilding)
{
    sDEObject* good = tool(L"Good", L"good_tool");
    sDEObject* broken = keyed(id::tool, L"broken_tool", toolbar);
    // Replaces the answer for every tool: the broken one returns a negative status, the others
    // copy their recorded info and return 1.
    answer(id::tool, id::get_tool_info, [broken, this](sDEObject* t, void* data) {
        if (t == broken)
            return -1;
        *static_cast<DEToolInfo*>(data) = tools[t];
        return 1;
    });
    setToolsets({toolset({good}), toolset({broken}), toolset({tool(L"Never", L"never_tool")})});
    DocumentToolBar bar(nullptr, nullptr);
    EXPECT_EQ(bar.populate(toolbar), 0);
    EXPECT_TRUE(console.reported(L"src/document-toolbar", L"status >= 0"));
    // The button for the broken tool's toolset already exists when the failure comes, so it counts
    // beside the good one; the third toolset is not reached. A failed populate thus leaves a
    // partly built bar.
    EXPECT_EQ(bar.groups().size(), 2u);
}

} // namespace
} // namespace deqt::test
