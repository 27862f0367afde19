#include "application-fixture.h"

namespace app::test {
namespace {

class MenuStatesTest : public ApplicationTest {
protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        window = makeApplicationWindow();
    }

    void openDocument()
    {
        document = DECreateObject(kRecordedDocument, application, nullptr);
        DECreateObject(id::document_window, document, nullptr);
        DEProcessMessage(document, de::id::set_file_name, const_cast<wchar_t*>(L"/d/figure.kx3"));
        send(id::notify_document_activated, document);
    }

    sDEObject* item(const wchar_t* key) { return menuItem(key); }

    // The answer and the state of the item.
    std::pair<int, unsigned> state(sDEObject* menuItem)
    {
        DEMenuValue value{menuItem, nullptr, 0xff};
        const int answer = send(id::get_menu_value, &value);
        return {answer, value.state};
    }
    std::pair<int, unsigned> state(const wchar_t* key) { return state(item(key)); }

    void setZoom(double zoom, int layout = 0)
    {
        DEDocumentValues values{};
        DEProcessMessage(document, id::get_document_values, &values);
        values.displayScale = zoom;
        values.layoutMode = layout;
        DEProcessMessage(document, id::set_document_values, &values);
    }

    sDEObject* window = nullptr;
    sDEObject* document = nullptr;
};

using State = std::pair<int, unsigned>;

TEST_F(MenuStatesTest, WithoutDocumentItemsAreGreyedOrHidden)
{
    const struct {
        const wchar_t* key;
        State expected;
    } cases[] = {{L"file_save_menu", {1, 1}},          {L"context_unlock_menu", {1, 8}},
                 {L"context_trace_size_menu", {1, 9}}, {L"edit_clear_trace_menu", {1, 9}},
                 {L"document_scale_1_1_menu", {1, 1}}, {L"edit_copy_bitmap_menu", {1, 1}},
                 {L"edit_undo_menu", {1, 1}},          {L"view_view_palette_menu", {1, 1}},
                 {L"context_lock_menu", {1, 1}},       {L"some_other_menu", {0, 0}}};
    for (const auto& c : cases)
        EXPECT_EQ(state(c.key), c.expected) << std::string(c.key, c.key + std::wcslen(c.key));
}

TEST_F(MenuStatesTest, RecentFilesItemIsGreyedWhenNoneAreListed)
{
    item(L"application_menu");
    sDEObject* recent = item(L"file_open_recent_menu");
    ASSERT_EQ(setSetting(L"app_settings/recent_files", L"/d/a.kx3;/d/b.kx3"), 1);
    ASSERT_EQ(setSetting(L"app_settings/max_recent_files", 0), 1);
    send(id::set_window_menu);
    EXPECT_EQ(DEGetAttributeSize(recent, id::submenus), 0);
    EXPECT_EQ(state(recent), State(1, 1));
    ASSERT_EQ(setSetting(L"app_settings/max_recent_files", 1), 1);
    send(id::set_window_menu);
    EXPECT_EQ(state(recent), State(1, 0));
}

TEST_F(MenuStatesTest, ZoomAndPageLayoutItemsFollowTheDocumentValues)
{
    openDocument();
    DECreateObject(id::page, document, nullptr);
    setZoom(1.0, 0x8);
    for (const wchar_t* layout : {L"vertical_pages_layout_menu", L"horizontal_pages_layout_menu", L"two_pages_layout_menu"})
        EXPECT_EQ(state(layout), State(1, 1)) << "one page";
    DECreateObject(id::page, document, nullptr);
    EXPECT_EQ(state(L"vertical_pages_layout_menu"), State(1, 0));
    EXPECT_EQ(state(L"horizontal_pages_layout_menu"), State(1, 2));

    EXPECT_EQ(state(L"document_scale_1_1_menu"), State(1, 2));
    EXPECT_EQ(state(L"document_scale_2_1_menu"), State(1, 0));
    setZoom(1.0000001);
    EXPECT_EQ(state(L"document_scale_1_1_menu"), State(1, 0));
}

TEST_F(MenuStatesTest, PalettesAndUndecidedItems)
{
    openDocument();
    EXPECT_EQ(state(L"view_style_palette_menu"), State(1, 1)) << "no style box";
    sDEObject* palette = DECreateObject(id::view_palette, application, nullptr);
    int shown = 0;
    answer(id::view_palette, id::is_window_shown, [&](sDEObject*, void*) { return shown; });
    EXPECT_EQ(state(L"view_view_palette_menu"), State(1, 0));
    shown = 1;
    EXPECT_EQ(state(L"view_view_palette_menu"), State(1, 2));
    DEDestroyObject(palette);

    answer(kRecordedDocument, id::get_menu_value, [](sDEObject*, void* data) {
        static_cast<DEMenuValue*>(data)->state = 4;
        return 7;
    });
    forgetReceived();
    EXPECT_EQ(state(L"edit_copy_bitmap_menu"), State(7, 4)) << "the document decides";
    EXPECT_EQ(state(L"some_other_menu"), State(7, 4));
    EXPECT_EQ(receivedBy(document, id::get_menu_value).size(), 2u);
    EXPECT_EQ(state(L"file_save_menu"), State(1, 0));
}

// Copied construction objects stay in the document's own clipboard: Paste is offered from there as
// well as from the application's clipboard, and document data only from the application's.
TEST_F(MenuStatesTest, PasteIsOfferedForWhatEitherClipboardHolds)
{
    openDocument();
    const auto clipboardOf = [](sDEObject* owner) {
        sDEObject* clipboard = DECreateObject(id::clipboard, owner, nullptr);
        DEAssignSpecificID(clipboard, DEGetStringIndex(L"clipboard", 1));
        return clipboard;
    };
    EXPECT_EQ(state(L"edit_paste_menu"), State(1, 1)) << "no application clipboard";
    sDEObject* shared = clipboardOf(application);
    sDEObject* own = clipboardOf(document);
    EXPECT_EQ(state(L"edit_paste_menu"), State(1, 1)) << "both empty";
    const struct {
        sDEObject* clipboard;
        DEClipboardDataType kind;
        unsigned expected;
    } cases[] = {{own, DE_CLIPBOARD_CONSTRUCTION, 0}, {own, DE_CLIPBOARD_LAYOUT, 0},
                 {shared, DE_CLIPBOARD_CONSTRUCTION, 0}, {shared, DE_CLIPBOARD_DOCUMENT, 0},
                 {own, DE_CLIPBOARD_DOCUMENT, 1}, {own, DE_CLIPBOARD_TEXT, 1}};
    for (const auto& c : cases) {
        DEClipboardData none{};
        DEProcessMessage(shared, id::clear_clipboard, &none);
        DEProcessMessage(own, id::clear_clipboard, &none);
        char text[] = "<data/>";
        DEClipboardData data{c.kind, text};
        ASSERT_EQ(DEProcessMessage(c.clipboard, id::set_clipboard_data, &data), 1);
        EXPECT_EQ(state(L"edit_paste_menu"), State(1, c.expected))
            << (c.clipboard == own ? "document's" : "application's") << " kind " << c.kind;
    }
}

// The document writes the net it would unfold where the query points; a query without a place
// is refused, as the document refuses it.
TEST_F(MenuStatesTest, InsertNetPageIsOfferedWhenTheDocumentNamesATargetNet)
{
    openDocument();
    sDEObject* net = nullptr;
    answer(kRecordedDocument, id::get_target_net, [&](sDEObject*, void* data) {
        if (!data)
            return -1;
        *static_cast<sDEObject**>(data) = net;
        return net ? 1 : 0;
    });
    sDEObject* page = DECreateObject(id::page, document, nullptr);
    DESetAttribute(document, id::active_page, 1, &page);
    EXPECT_EQ(state(L"document_insert_net_page_menu"), State(1, 1)) << "no net";
    net = DECreateObject(id::page, document, nullptr);
    EXPECT_EQ(state(L"document_insert_net_page_menu"), State(1, 0));
}

} // namespace
} // namespace app::test
