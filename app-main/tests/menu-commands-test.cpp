#include "application-fixture.h"

#include <cwchar>
#include <random>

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

    DEDocumentValues values() { return valuesOf(document); }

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

// The zoom and page layout commands make no undo step of their own. A step made after one of them,
// undone and redone, brings its object back and takes it away again, and leaves the document
// shown as the command set it; the zoom, which the file holds, keeps the document modified.
class ViewCommandsAndUndoTest : public FigureTest {
protected:
    void SetUp() override
    {
        FigureTest::SetUp();
        // The window lays the workspace out as the rendering area does: a fitted zoom becomes the
        // document's.
        answer(id::document_window, id::update_workspace_layout, [](sDEObject* window, void*) {
            sDEObject* shown = DEGetOwner(window);
            DEDocumentValues values = valuesOf(shown);
            DEDocumentWorkspaceLayout layout{};
            layout.flags = values.layoutMode;
            layout.xResolution = layout.yResolution = 40.0;
            layout.width = 800;
            layout.height = 600;
            layout.zoom = values.displayScale;
            layout.page = values.fitPage;
            layout.view = values.fitView;
            if (DEProcessMessage(shown, id::get_document_workspace_layout, &layout) == 0) {
                values.displayScale = layout.zoom;
                DEProcessMessage(shown, id::set_document_values, &values);
            }
            DEDestroyBoxHierarchy(layout.boxes);
            return 0;
        });
        // The tools and toolbars, which the template's toolbar reference names.
        ASSERT_EQ(parse(L"etc/tools"), 1);
        makeApplicationWindow();
        document = newFromTemplate();
        ASSERT_NE(document, nullptr);
        // The window's first drawing makes the template's page and view the active ones.
        sDEObject* view = nullptr;
        ASSERT_EQ(DEProcessMessage(document, id::get_active_view, &view), 1);
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(DEProcessMessage(document, id::mark_document_recovery_state, nullptr), 1);
    }

    std::size_t points() { return membersOf(document, L"point3").size(); }

    // A new point as the next step, then Edit > Undo and Edit > Redo, each followed by the check.
    // At the saved depth after Undo the document is modified only when the command changed what
    // the file holds.
    void stepUndoneAndRedone(bool modifiedWhenUndone, const std::function<void()>& check)
    {
        const std::size_t made = points();
        freePoint(document, {nextX += 1.0, 0, 0});
        ASSERT_EQ(DEProcessMessage(document, id::mark_document_recovery_state, nullptr), 1);
        for (const auto& [item, count, modified] : {std::tuple{L"edit_undo_menu", made, modifiedWhenUndone},
                                                    std::tuple{L"edit_redo_menu", made + 1, true}}) {
            SCOPED_TRACE(std::string(item, item + std::wcslen(item)));
            EXPECT_EQ(choose(item), 1);
            DEProcessTasks(0);
            EXPECT_EQ(points(), count);
            check();
            EXPECT_EQ(dirty(document), modified);
        }
    }

    sDEObject* document = nullptr;
    double nextX = 0.0;
};

TEST_F(ViewCommandsAndUndoTest, AStepAfterAViewCommandIsUndoneAndRedoneWithoutItsZoomOrLayout)
{
    // Each command changes what the one before it left.
    constexpr double kFitted = -1.0;
    constexpr double kKept = 0.0;
    const struct {
        const wchar_t* key;
        double scale;
        int layout;
        bool modifies;
    } cases[] = {
        {L"document_scale_1_4_menu", 0.25, 0, true},
        {L"document_scale_1_2_menu", 0.5, 0, true},
        {L"document_scale_1_1_menu", 1.0, 0, true},
        {L"document_scale_2_1_menu", 2.0, 0, true},
        {L"document_scale_4_1_menu", 4.0, 0, true},
        {L"document_scale_fit_view_menu", kFitted, 0, true},
        {L"document_scale_fit_page_menu", kFitted, 0, true},
        {L"horizontal_pages_layout_menu", kKept, 0x8, false},
        {L"two_pages_layout_menu", kKept, 0x10, false},
        {L"vertical_pages_layout_menu", kKept, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key, c.key + std::wcslen(c.key)));
        setDirty(document, false);
        const DEDocumentValues before = valuesOf(document);
        choose(c.key);
        const DEDocumentValues shown = valuesOf(document);
        if (c.scale == kKept) {
            EXPECT_EQ(shown.displayScale, before.displayScale);
        } else if (c.scale == kFitted) {
            EXPECT_GT(shown.displayScale, 0.0);
        } else {
            EXPECT_EQ(shown.displayScale, c.scale);
        }
        if (c.scale != kKept) {
            EXPECT_NE(shown.displayScale, before.displayScale);
        }
        EXPECT_EQ(shown.layoutMode, c.layout) << "no zoom mode left, the page layout chosen";
        EXPECT_EQ(shown.fitPage, nullptr);
        EXPECT_EQ(shown.fitView, nullptr);
        EXPECT_EQ(dirty(document), c.modifies);

        stepUndoneAndRedone(c.modifies, [&] {
            const DEDocumentValues now = valuesOf(document);
            EXPECT_EQ(now.displayScale, shown.displayScale);
            EXPECT_EQ(now.layoutMode, shown.layoutMode);
            EXPECT_EQ(now.fitPage, nullptr);
            EXPECT_EQ(now.fitView, nullptr);
        });
    }
}

// A toolbar's toolsets by the keys of their tools.
using Shape = std::vector<std::vector<std::wstring>>;

// The toolbar dialog's OK writes the edited toolbar into the document, as the dialog does: the
// document's toolbars and toolsets replaced by a toolbar of its own of one toolset, which the
// document's reference names and the document shows.
class ToolbarCommandsAndUndoTest : public ViewCommandsAndUndoTest {
protected:
    void SetUp() override
    {
        ViewCommandsAndUndoTest::SetUp();
        answer(id::toolbar_configuration_dialog, id::run_modal_dialog, [this](sDEObject*, void* data) {
            auto* configured = static_cast<sDEObject*>(data);
            for (const wchar_t* kind : {L"toolbar", L"toolset"})
                for (sDEObject* old : membersOf(configured, kind))
                    DEDestroyObject(old);
            sDEObject* toolset = DECreateObject(id::toolset, configured, nullptr);
            DEAssignID(toolset);
            DESetAttribute(toolset, id::tools, int(edited.size()), edited.data());
            sDEObject* toolbar = DECreateObject(id::toolbar, configured, nullptr);
            DEAssignSpecificID(toolbar, DEGetStringIndex(L"embedded_toolbar", 1));
            DESetAttribute(toolbar, id::toolsets, 1, &toolset);
            sDEObject* reference = DEGetMemberByID(configured, key(L"document_toolbar"));
            DESetAttribute(reference, de::id::reference_target, 1, &toolbar);
            DEProcessMessage(configured, id::reload_document_toolbar, nullptr);
            DEProcessMessage(configured, id::set_window_toolbar, nullptr);
            DEProcessMessage(configured, id::activate_tool, DEGetMemberByID(application, id::arrow_tool));
            setDirty(configured, true);
            return 1;
        });
    }

    sDEObject* tool(const wchar_t* name) { return DEGetMemberByID(application, key(name)); }

    static Shape shape(sDEObject* toolbar)
    {
        Shape sets;
        for (int i = 0, n = DEGetAttributeSize(toolbar, id::toolsets); i < n; ++i) {
            sDEObject* toolset = DEGetAttributeElement(toolbar, id::toolsets, i);
            std::vector<std::wstring>& set = sets.emplace_back();
            for (int j = 0, m = DEGetAttributeSize(toolset, id::tools); j < m; ++j) {
                const wchar_t* name = DEGetString(DEGetID(DEGetAttributeElement(toolset, id::tools, j)));
                set.emplace_back(name ? name : L"?");
            }
        }
        return sets;
    }

    // The toolbar the document names, the one its window is given, the document's own one.
    std::tuple<Shape, Shape, Shape> toolbars(sDEObject* shown)
    {
        DEDocumentToolbarsInfo info{};
        EXPECT_EQ(DEProcessMessage(shown, id::get_toolbars_info, &info), 1);
        forgetReceived();
        DEProcessMessage(shown, id::set_window_toolbar, nullptr);
        const std::vector<Received> given =
            receivedBy(membersOf(shown, L"document_window").at(0), id::set_window_toolbar);
        const Shape window = given.empty() ? Shape{} : shape(static_cast<sDEObject*>(given.back().data));
        return {shape(info.documentToolbar), window, shape(info.embeddedToolbar)};
    }

    // The tools of the toolbar that the dialog's next OK writes.
    std::vector<sDEObject*> edited;
};

// The toolbar commands make no undo step of their own either: Customize Toolbar, Full Toolbar and
// Custom Toolbar. A step made after one, undone and redone, leaves the document's toolbar and its
// reference to it as the command set them; the file saved then names that toolbar and opens with
// it. The toolbar, which the file holds, keeps the document modified at the saved depth.
TEST_F(ToolbarCommandsAndUndoTest, AStepAfterAToolbarCommandIsUndoneAndRedoneWithoutTheToolbar)
{
    const Shape full = shape(DEDereference(tool(L"default_document_toolbar")));
    ASSERT_GT(full.size(), 2u);

    const struct {
        const wchar_t* key;
        std::vector<const wchar_t*> tools;
        bool own;
        bool modifies;
    } cases[] = {
        {L"toolbar_customize_menu", {L"arrow_tool", L"point_tool"}, true, true},
        {L"toolbar_full_menu", {}, false, true},
        {L"toolbar_full_menu", {}, false, false},
        {L"toolbar_custom_menu", {}, true, true},
        {L"edit_toolbar_menu", {L"arrow_tool", L"line_tool", L"plane_tool"}, true, true},
        {L"toolbar_custom_menu", {}, true, false},
    };
    chosenPaths = {(home / "toolbar.kx3").wstring()};
    ASSERT_EQ(controller().saveDocumentWithCheck(document, false), 1);
    Shape own;
    int saved = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key, c.key + std::wcslen(c.key)));
        edited.clear();
        for (const wchar_t* name : c.tools)
            edited.push_back(tool(name));
        if (!edited.empty())
            own = {{c.tools.begin(), c.tools.end()}};
        EXPECT_EQ(choose(c.key), 1);
        const auto chosen = std::tuple{c.own ? own : full, c.own ? own : full, own};
        EXPECT_EQ(toolbars(document), chosen);
        EXPECT_EQ(dirty(document), c.modifies);

        stepUndoneAndRedone(c.modifies, [&] { EXPECT_EQ(toolbars(document), chosen); });

        // Saved, and opened again from a copy of the file: the same toolbar, the same own one.
        ASSERT_EQ(controller().saveDocumentWithCheck(document, false), 1);
        const std::filesystem::path copy = home / ("reopened-" + std::to_string(++saved) + ".kx3");
        std::filesystem::copy_file(home / "toolbar.kx3", copy);
        ASSERT_TRUE(controller().loadDocument(copy.wstring().c_str(), false));
        sDEObject* reopened = activeDocument();
        ASSERT_NE(reopened, document);
        EXPECT_EQ(toolbars(reopened), chosen);
        EXPECT_FALSE(dirty(reopened));
        EXPECT_EQ(choose(L"file_close_menu"), 0);
        EXPECT_EQ(documents(), std::vector{document});
        send(id::notify_document_activated, document);
        ASSERT_EQ(activeDocument(), document);
    }
}

// The layout commands with their Undo and Redo: every view of a figure that a page lists shows a
// layer after each step, since a view without one draws nothing.
class LayoutCommandsAndUndoTest : public ViewCommandsAndUndoTest {
protected:
    void SetUp() override
    {
        ViewCommandsAndUndoTest::SetUp();
        answer(id::template_selection_dialog, id::run_modal_dialog, [this](sDEObject*, void* data) {
            auto* request = static_cast<DETemplateSelectionData*>(data);
            std::wcsncpy(request->buffer, templatePath().c_str(), std::size_t(request->size) - 1);
            return 1;
        });
        withFoldedNet();
    }

    // A folded net, which Insert Net Page unfolds, made in the document as its first step.
    void withFoldedNet()
    {
        sDEObject* corners = relation(document, L"box_by_two_points3", L"in_points",
                                      {freePoint(document, {0, 0, 0}), freePoint(document, {2, 2, 2})}, L"polynet3",
                                      L"out_polynet");
        relation(document, L"polynet_free_folding_from_polynet3", L"in_polynet",
                 {DEGetAttributeElement(corners, key(L"out_polynet"), 0)}, L"polynet3", L"out_polynet");
        DEProcessTasks(0);
        ASSERT_EQ(DEProcessMessage(document, id::mark_document_recovery_state, nullptr), 1);
    }

    std::vector<sDEObject*> pages() { return membersOf(document, L"page"); }

    static std::vector<sDEObject*> viewsOf(sDEObject* page)
    {
        std::vector<sDEObject*> views;
        for (int i = 0, n = DEGetAttributeSize(page, id::views); i < n; ++i)
            if (sDEObject* view = DEGetAttributeElement(page, id::views, i))
                views.push_back(view);
        return views;
    }

    // The views of a figure that a page lists and that show no layer, by their pages' numbers.
    std::vector<int> pagesOfViewsWithoutLayers()
    {
        std::vector<int> found;
        for (sDEObject* page : pages())
            for (sDEObject* view : viewsOf(page)) {
                DEViewInfo info{};
                DEPageInfo where{};
                if (DEIsA(view, id::gview3) > 0
                    && (DEProcessMessage(view, id::get_view_info, &info) != 1 || info.attrValues.nLayers < 1)) {
                    DEProcessMessage(page, id::get_page_info, &where);
                    found.push_back(where.number);
                }
            }
        return found;
    }

    sDEObject* activeView()
    {
        sDEObject* view = nullptr;
        DEProcessMessage(document, id::get_active_view, &view);
        return view;
    }

    // The item of the document, or else of its active view (a view's own menu), of the key.
    sDEObject* documentItem(const wchar_t* name)
    {
        if (sDEObject* found = DEGetMemberByID(document, key(name)))
            return found;
        sDEObject* view = activeView();
        return view ? DEGetMemberByID(view, key(name)) : nullptr;
    }

    // A click in a view, or on a page beside its views, as the window sends it: the page becomes
    // the active one, and with a view that view.
    void click(std::mt19937& random)
    {
        const std::vector<sDEObject*> all = pages();
        if (all.empty())
            return;
        sDEObject* page = all[random() % all.size()];
        DESetAttribute(document, id::active_page, 1, &page);
        const std::vector<sDEObject*> views = viewsOf(page);
        if (!views.empty() && random() % 2 == 0) {
            sDEObject* view = views[random() % views.size()];
            DESetAttribute(document, id::active_view, 1, &view);
        }
    }

    // One step at random; what it was.
    std::string step(std::mt19937& random)
    {
        static const wchar_t* const kItems[] = {
            L"document_copy_page_menu", L"edit_paste_menu", L"document_remove_page_menu", L"document_insert_page_menu",
            L"document_insert_net_page_menu", L"horizontal_pages_layout_menu", L"two_pages_layout_menu",
            L"vertical_pages_layout_menu", L"edit_undo_menu", L"edit_redo_menu", L"parallel_front_view_menu",
            L"normal_text_view_menu", L"context_show_hidden_menu", L"edit_delete_menu"};
        const std::size_t pick = random() % (std::size(kItems) + 1);
        if (pick == std::size(kItems)) {
            click(random);
            return "a click";
        }
        if (sDEObject* item = documentItem(kItems[pick]))
            choose(item);
        else
            choose(kItems[pick]);
        return std::string(kItems[pick], kItems[pick] + std::wcslen(kItems[pick]));
    }
};

// A pasted page becomes the active page while the active view stays on the first one: Show Hidden
// Objects gives that view its own page's layers, and removing the pasted page leaves them.
TEST_F(LayoutCommandsAndUndoTest, AViewKeepsItsPagesLayersWhileAPastedPageIsActiveAndRemoved)
{
    sDEObject* view = activeView();
    ASSERT_NE(view, nullptr);
    const auto shown = [&] {
        DEViewInfo info{};
        DEProcessMessage(view, id::get_view_info, &info);
        return std::vector<int>(info.attrValues.layers, info.attrValues.layers + info.attrValues.nLayers);
    };
    ASSERT_EQ(shown(), std::vector<int>{1});
    EXPECT_EQ(choose(L"document_copy_page_menu"), 1);
    EXPECT_EQ(choose(L"edit_paste_menu"), 1);
    ASSERT_EQ(pages().size(), 2u);
    ASSERT_EQ(activeView(), view);

    EXPECT_EQ(choose(documentItem(L"context_show_hidden_menu")), 1);
    EXPECT_EQ(shown(), (std::vector<int>{1, 2}));
    EXPECT_EQ(choose(L"document_remove_page_menu"), 1);
    ASSERT_EQ(pages().size(), 1u);
    EXPECT_EQ(shown(), (std::vector<int>{1, 2}));
    for (const wchar_t* item : {L"edit_undo_menu", L"edit_undo_menu", L"edit_redo_menu", L"edit_redo_menu"}) {
        EXPECT_EQ(choose(item), 1);
        DEProcessTasks(0);
        EXPECT_EQ(pagesOfViewsWithoutLayers(), std::vector<int>{});
    }
}

// Pages copied, pasted, inserted from the template and as net pages, removed, laid out; views
// inserted and deleted; the hidden layer shown; clicks on pages and views; Undo and Redo: in a
// seeded random order from a new document for each seed.
TEST_F(LayoutCommandsAndUndoTest, EveryViewOfAFigureShowsALayerAfterEachCommandUndoAndRedo)
{
    for (unsigned seed = 1; seed <= 3; ++seed) {
        if (seed > 1) {
            document = newFromTemplate();
            activeView();
            withFoldedNet();
        }
        std::mt19937 random(seed);
        std::string done;
        for (int i = 0; i < 60; ++i) {
            done += " " + step(random);
            DEProcessTasks(0);
            ASSERT_EQ(pagesOfViewsWithoutLayers(), std::vector<int>{}) << "a view without a layer on these pages, seed "
                                                                        << seed << " after:" << done;
        }
    }
}

} // namespace
} // namespace app::test
