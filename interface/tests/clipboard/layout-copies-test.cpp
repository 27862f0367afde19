// Pages and views copied from one document and pasted into another, and views moved between
// pages.
#include "interface-fixture.h"

#include "clipboard/clipboard-copies.h"
#include "helpers/engine-objects.h"

#include <memory>

namespace ui::test {
namespace {

// A view that does not answer its record; what it is given is kept by the test.
constexpr int mute_view = 7140;

class LayoutCopiesTest : public InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        ASSERT_TRUE(registerScripted<mute_view>(id::view));
        answer(mute_view, id::get_view_values, [](sDEObject*, void*) { return 0; });
        answer(mute_view, id::set_view_values, [this](sDEObject*, void* data) {
            muteValues = *static_cast<DEViewValues*>(data);
            return 1;
        });
        answer(cls::recorded_document, id::update_workspace_layout, [this](sDEObject*, void* data) {
            updates.push_back(static_cast<DEWorkspaceUpdate*>(data)->repaintArea);
            return 1;
        });
        answer(cls::application, id::get_settings_double_value, [this](sDEObject*, void* data) {
            auto* setting = static_cast<DESettingsDoubleData*>(data);
            if (std::wstring(setting->key) != L"app_settings/layout_grid_size" || grid < 0)
                return 0;
            setting->value = grid;
            return 1;
        });
        source = DECreateObject(cls::recorded_document, application, nullptr);
        clipboard = DECreateObject(id::clipboard, nullptr, nullptr);
    }

    void TearDown() override
    {
        DEDestroyObject(clipboard);
        InterfaceTest::TearDown();
    }

    sDEObject* pageIn(sDEObject* owner, int number, std::vector<sDEObject*> views = {})
    {
        sDEObject* page = make(id::page, owner);
        DEPageInfo info{};
        DEProcessMessage(page, id::get_page_info, &info);
        info.number = number;
        DEProcessMessage(page, id::set_page_info, &info);
        if (!views.empty())
            DESetAttribute(page, id::views, int(views.size()), views.data());
        DEAssignID(page);
        return page;
    }

    sDEObject* viewIn(sDEObject* owner, double width, double height, int classId = id::view)
    {
        sDEObject* view = make(classId, owner);
        DEViewValues values{width, height, 0, 0, false};
        DEProcessMessage(view, id::set_view_values, &values);
        DEAssignID(view);
        return view;
    }

    bool copyFromSource(std::initializer_list<sDEObject*> objects)
    {
        OwnedObjectSet set = newObjectSet();
        for (sDEObject* object : objects)
            DEInsertObjectInSet(set.get(), object);
        return copyLayoutObjectsToClipboard(source, set.get(), clipboard);
    }

    static int numberOf(sDEObject* page)
    {
        DEPageInfo info{};
        DEProcessMessage(page, id::get_page_info, &info);
        return info.number;
    }

    static DEViewValues valuesOf(sDEObject* view)
    {
        DEViewValues values{};
        DEProcessMessage(view, id::get_view_values, &values);
        return values;
    }

    std::vector<sDEObject*> newMembers(const std::vector<sDEObject*>& before, int classId)
    {
        std::vector<sDEObject*> found;
        for (sDEObject* member : members(documentObject, classId))
            if (std::find(before.begin(), before.end(), member) == before.end())
                found.push_back(member);
        return found;
    }

    sDEObject* source = nullptr;
    sDEObject* clipboard = nullptr;
    DEViewValues muteValues{};
    std::vector<bool> updates;
    double grid = -1;
};

TEST_F(LayoutCopiesTest, APastedPageComesRightAfterTheTargetAndBecomesActive)
{
    sDEObject* shown = viewIn(documentObject, 5, 5);
    std::vector<sDEObject*> pages = {pageIn(documentObject, 1), pageIn(documentObject, 2, {shown}),
                                     pageIn(documentObject, 3), pageIn(documentObject, 4)};
    sDEObject* sourceView = viewIn(source, 8, 6);
    ASSERT_TRUE(copyFromSource({pageIn(source, 1, {sourceView}), sourceView}));
    const std::vector<sDEObject*> before = members(documentObject, id::page);
    ASSERT_TRUE(pasteLayoutFromClipboard(documentObject, pages[1], clipboard, -1, -1));
    const std::vector<sDEObject*> added = newMembers(before, id::page);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(numberOf(added.front()), 3);
    EXPECT_EQ((std::vector<int>{numberOf(pages[0]), numberOf(pages[1]), numberOf(pages[2]), numberOf(pages[3])}),
              (std::vector<int>{1, 2, 4, 5}));
    EXPECT_EQ(DEGetAttributeElement(documentObject, id::active_page, 0), added.front());
    EXPECT_EQ(updates, std::vector<bool>{true});
    EXPECT_EQ(DEGetAttributeSize(pages[1], id::views), 1) << "the pasted view stays on its own page";
}

TEST_F(LayoutCopiesTest, ALoneViewIsPlacedOnThePageWithinItsSize)
{
    struct Case {
        double width, height, x, y;
        DEViewValues placed;
    } cases[] = {
        {16, 12, -1, -1, {16, 12, 2.5, 8.85, false}},
        {10, 40, -1, -1, {10, 29.7, 5.5, 0, false}},
        {10, 10, 15, 25, {10, 10, 11, 19.7, false}},
    };
    for (const Case& c : cases) {
        sDEObject* target = pageIn(documentObject, 1);
        ASSERT_TRUE(copyFromSource({viewIn(source, c.width, c.height)}));
        const std::vector<sDEObject*> before = members(documentObject, id::view);
        ASSERT_TRUE(pasteLayoutFromClipboard(documentObject, target, clipboard, c.x, c.y));
        const std::vector<sDEObject*> added = newMembers(before, id::view);
        ASSERT_EQ(added.size(), 1u);
        const DEViewValues v = valuesOf(added.front());
        EXPECT_DOUBLE_EQ(v.width, c.placed.width);
        EXPECT_DOUBLE_EQ(v.height, c.placed.height);
        EXPECT_NEAR(v.x, c.placed.x, 1e-12);
        EXPECT_NEAR(v.y, c.placed.y, 1e-12);
        EXPECT_EQ(DEGetAttributeElement(target, id::views, 0), added.front());
        EXPECT_EQ(DEGetAttributeElement(documentObject, id::active_view, 0), added.front());
    }
    sDEObject* target = pageIn(documentObject, 1);
    ASSERT_TRUE(copyFromSource({viewIn(source, 4, 4, mute_view)}));
    ASSERT_TRUE(pasteLayoutFromClipboard(documentObject, target, clipboard, -1, -1));
    EXPECT_DOUBLE_EQ(muteValues.width, 10.5);
    EXPECT_DOUBLE_EQ(muteValues.height, 10.5);
    EXPECT_DOUBLE_EQ(muteValues.x, 5.25);
    EXPECT_DOUBLE_EQ(muteValues.y, 5.25);
}

TEST_F(LayoutCopiesTest, APageThatCannotBeLaidOutTakesThePasteBack)
{
    sDEObject* empty = pageIn(documentObject, 1);
    ASSERT_TRUE(copyFromSource({pageIn(source, 1)}));
    const std::vector<sDEObject*> before = members(documentObject);
    EXPECT_FALSE(pasteLayoutFromClipboard(documentObject, empty, clipboard, -1, -1));
    EXPECT_EQ(members(documentObject), before);
    EXPECT_FALSE(copyLayoutObjectsToClipboard(documentObject, nullptr, clipboard));
}

TEST_F(LayoutCopiesTest, AMovedViewLeavesItsOldPageAndSnapsAfterClamping)
{
    sDEObject* a = viewIn(documentObject, 5, 5);
    sDEObject* b = viewIn(documentObject, 5, 5);
    sDEObject* first = pageIn(documentObject, 1, {a, b});
    sDEObject* second = pageIn(documentObject, 2, {});

    grid = 0.5;
    ASSERT_TRUE(moveViewInPage(documentObject, a, first, 3.3, 2.74, true));
    EXPECT_DOUBLE_EQ(valuesOf(a).x, 3.0);
    EXPECT_DOUBLE_EQ(valuesOf(a).y, 2.5);
    EXPECT_EQ(DEGetAttributeElement(first, id::views, 1), a) << "within its page the view goes last";
    EXPECT_TRUE(updates.empty());

    ASSERT_TRUE(moveViewInPage(documentObject, a, first, 30, -2, true));
    EXPECT_DOUBLE_EQ(valuesOf(a).x, 16.0) << "clamped to 21 - 5, then snapped";
    EXPECT_DOUBLE_EQ(valuesOf(a).y, 0.0);

    grid = 0;
    ASSERT_TRUE(moveViewInPage(documentObject, a, second, 3.3, 2.74, true));
    EXPECT_DOUBLE_EQ(valuesOf(a).x, 3.3);
    EXPECT_EQ(DEGetAttributeSize(second, id::views), 1);
    EXPECT_EQ(DEGetAttributeSize(first, id::views), 1);
    EXPECT_EQ(updates, std::vector<bool>{false});

    ASSERT_TRUE(moveViewInPage(documentObject, b, second, 1, 1, false));
    EXPECT_EQ(DEGetAttributeSize(first, id::views), 0) << "an empty page loses its views";
    ASSERT_TRUE(moveViewInPage(documentObject, b, nullptr, 1, 1, false));
    EXPECT_EQ(updates, (std::vector<bool>{false, false, true}));
}

} // namespace
} // namespace ui::test
