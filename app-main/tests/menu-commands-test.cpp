#include "application-fixture.h"

namespace app::test {
namespace {

class MenuCommandsTest : public ApplicationTest {
protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        window = makeApplicationWindow();
        document = DECreateObject(kRecordedDocument, application, nullptr);
        DECreateObject(id::document_window, document, nullptr);
        DEProcessMessage(document, de::id::set_file_name, const_cast<wchar_t*>(L"/d/figure.kx3"));
        send(id::notify_document_activated, document);
        scripted().received.clear();
    }

    sDEObject* item(const wchar_t* key) { return menuItem(key); }

    int choose(sDEObject* menuItem)
    {
        DEMenuActivated activated{menuItem, nullptr};
        return send(id::notify_menu_activated, &activated);
    }

    int choose(const wchar_t* key) { return choose(item(key)); }

    DEDocumentValues values()
    {
        DEDocumentValues v{};
        DEProcessMessage(document, id::get_document_values, &v);
        return v;
    }

    sDEObject* window = nullptr;
    sDEObject* document = nullptr;
};

TEST_F(MenuCommandsTest, UndoAndRedoOperateTheDocumentsStackAndRecompute)
{
    const struct {
        const wchar_t* key;
        int which;
    } cases[] = {{L"edit_undo_menu", 1}, {L"edit_redo_menu", 2}};
    for (const auto& c : cases) {
        int which = 0;
        int steps = 0;
        const ScopedAnswer operating(kRecordedDocument, id::operate_document_stack, [&](sDEObject*, void* data) {
            which = static_cast<DEUndoRedoData*>(data)->which;
            steps = static_cast<DEUndoRedoData*>(data)->count;
            return 1;
        });
        scripted().received.clear();
        EXPECT_EQ(choose(c.key), 1);
        EXPECT_EQ(which, c.which);
        EXPECT_EQ(steps, 1);
        EXPECT_EQ(count(document, id::queue_document_tasks), 1);
    }
}

TEST_F(MenuCommandsTest, ZoomsSetTheDocumentValuesAndPageLayoutsLeaveTheDocumentClean)
{
    EXPECT_EQ(choose(L"document_scale_2_1_menu"), 0);
    EXPECT_EQ(values().displayScale, 2.0);
    EXPECT_EQ(values().layoutMode & 7, 0);
    EXPECT_TRUE(dirty(document));

    setDirty(document, false);
    EXPECT_EQ(choose(L"two_pages_layout_menu"), 0);
    EXPECT_EQ(values().layoutMode & 0x18, 0x10);
    EXPECT_FALSE(dirty(document));
    EXPECT_EQ(choose(L"document_scale_fit_page_menu"), 0) << "no page";
    EXPECT_FALSE(dirty(document));
}

TEST_F(MenuCommandsTest, TheToolbarItemsSwitchToAToolbarThatIsNotCurrentOnly)
{
    // As the data files have it: the application's full toolbar behind a reference, the document's
    // own toolbar named by its reference.
    auto keyed = [](int classId, sDEObject* owner, const wchar_t* key) {
        sDEObject* object = DECreateObject(classId, owner, nullptr);
        if (key)
            DEAssignSpecificID(object, DEGetStringIndex(key, 1));
        return object;
    };
    sDEObject* full = keyed(DE_C_TOOLBAR, application, nullptr);
    DESetAttribute(keyed(DE_C_REF, application, L"default_document_toolbar"), de::id::reference_target, 1, &full);
    sDEObject* embedded = keyed(DE_C_TOOLBAR, document, L"embedded_toolbar");
    sDEObject* current = keyed(DE_C_REF, document, L"document_toolbar");
    DESetAttribute(current, de::id::reference_target, 1, &embedded);
    const struct {
        const wchar_t* key;
        sDEObject* shown;
        bool changes;
    } steps[] = {{L"toolbar_custom_menu", embedded, false}, {L"toolbar_full_menu", full, true},
                 {L"toolbar_full_menu", full, false}, {L"toolbar_custom_menu", embedded, true}};
    for (const auto& step : steps) {
        setDirty(document, false);
        scripted().received.clear();
        EXPECT_EQ(choose(step.key), 1);
        EXPECT_EQ(DEDereference(current), step.shown);
        EXPECT_EQ(dirty(document), step.changes);
        EXPECT_EQ(count(document, id::reload_document_toolbar), step.changes ? 1 : 0);
    }
}

TEST_F(MenuCommandsTest, WithAModalDialogOpenEveryCommandIsIgnored)
{
    answer(id::application_window, id::has_modal_dialog, [](sDEObject*, void*) { return 1; });
    EXPECT_EQ(choose(L"file_exit_menu"), 0);
    EXPECT_EQ(choose(L"file_close_menu"), 0);
    EXPECT_EQ(documents().size(), 1u);
    DEMenuValue value{item(L"file_save_menu"), nullptr, 0};
    EXPECT_EQ(send(id::get_menu_value, &value), 1);
    EXPECT_EQ(value.state, 1u);
}

TEST_F(MenuCommandsTest, HelpOpensTheManualAndTheUpdateAddressInTheBrowser)
{
    std::vector<std::wstring> opened;
    answer(id::application_window, id::open_url_in_default_browser, [&](sDEObject*, void* data) {
        opened.push_back(static_cast<const wchar_t*>(data));
        return 1;
    });
    ASSERT_EQ(setSetting(L"app_settings/language", L"fr"), 1);
    EXPECT_EQ(choose(L"help_update_menu"), 1);
    EXPECT_EQ(choose(L"help_quick_start_menu"), 1);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_TRUE(opened[0].ends_with(L"/cgi-local/tivra3D-update.pl?version=2.1.2 (318)&lang=fr")) << opened[0];
    EXPECT_EQ(opened[1], L"file://" + std::filesystem::path(TIVRA_APPLICATION_FOLDER).wstring() + L"/docs/user_manual.pdf");
    EXPECT_EQ(count(window, id::close_splash_screen), 2);
}

TEST_F(MenuCommandsTest, RecentFilesAndOpenDocumentsBecomeMenuItems)
{
    sDEObject* recent = item(L"file_open_recent_menu");
    sDEObject* windows = item(L"window_list_menu");
    item(L"application_menu");
    ASSERT_EQ(setSetting(L"app_settings/recent_files", L"/d/a&b.kx3;/e/c.kx3;/d/x.kx3"), 1);
    ASSERT_EQ(setSetting(L"app_settings/max_recent_files", 2), 1);
    ASSERT_EQ(setSetting(L"app_settings/recent_directory", L"/d"), 1);
    EXPECT_EQ(send(id::set_window_menu), 1);
    ASSERT_EQ(DEGetAttributeSize(recent, id::submenus), 2);
    auto text = [](sDEObject* menuItem) {
        std::wstring shown;
        de::appendStringValue(DEGetAttributeElement(menuItem, id::menu_string, 0), shown);
        return shown;
    };
    EXPECT_EQ(text(DEGetAttributeElement(recent, id::submenus, 0)), L"a&&b.kx3");
    EXPECT_EQ(text(DEGetAttributeElement(recent, id::submenus, 1)), L"/e/c.kx3");
    ASSERT_EQ(DEGetAttributeSize(windows, id::submenus), 1);
    EXPECT_EQ(text(DEGetAttributeElement(windows, id::submenus, 0)), L"figure.kx3");

    // Choosing a recent file opens it; this one cannot be read, which the user is told.
    boxAnswers = {1};
    EXPECT_EQ(choose(DEGetAttributeElement(recent, id::submenus, 1)), 0);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].kind, 3);
    EXPECT_EQ(choose(DEGetAttributeElement(windows, id::submenus, 0)), 1);
    EXPECT_EQ(count(document, id::activate_document), 1);
}

TEST_F(MenuCommandsTest, QuitAsksNothingForACleanDocument)
{
    EXPECT_EQ(choose(L"file_exit_menu"), 0);
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(documents().empty());
    EXPECT_TRUE(std::filesystem::exists(home / ".Tivra3D-2.1" / "settings.kx3"));
}

TEST_F(MenuCommandsTest, OtherItemsGoToTheActiveDocument)
{
    sDEObject* other = item(L"edit_select_all_menu");
    EXPECT_EQ(choose(other), 0);
    ASSERT_EQ(receivedBy(document, id::notify_menu_activated).size(), 1u);
}

} // namespace
} // namespace app::test
