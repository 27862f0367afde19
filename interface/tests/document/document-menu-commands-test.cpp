// Menu commands carried out by a document over the geometry module's kinds: deleting, cutting and
// copying, locking, and style items sent to the application as one record.
#include "geometry-document-fixture.h"

#include "de-test/scripted-classes.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>

namespace ui::test {
namespace {

// The application of these tests records the style records it is sent.
constexpr int recordingApplication = 7140;
constexpr int recordingWindow = 7141;
// An object of the tests' own that answers for its barycentre.
constexpr int centredObject = 7142;

class MenuCommandsTest : public GeometryDocumentTest {
protected:
    void SetUp() override
    {
        GeometryDocumentTest::SetUp();
        ASSERT_TRUE(registerScripted<recordingApplication>(id::settings));
        DESetOwner(documentObject, nullptr);
        recorder = DECreateObject(recordingApplication, nullptr, nullptr);
        DESetOwner(documentObject, recorder);
        answer(recordingApplication, de::id::engine_message_2136, [this](sDEObject*, void* data) {
            styles.push_back(*static_cast<DEGraphicAttributesInfo*>(data));
            return 1;
        });
        for (const wchar_t* key : {L"default_layer", L"hidden_layer"})
            DEAssignSpecificID(DECreateObject(de::id::layer, page, nullptr), DEGetStringIndex(key, 1));
        for (const wchar_t* key : {L"edit_copy_menu", L"edit_delete_menu", L"edit_cut_menu", L"context_lock_menu",
                                   L"context_unlock_menu"})
            DEAssignSpecificID(DECreateObject(id::menu, documentObject, nullptr), DEGetStringIndex(key, 1));
        clipboard = DECreateObject(id::clipboard, documentObject, nullptr);
        DEAssignSpecificID(clipboard, DEGetStringIndex(L"clipboard", 1));
        // Undo records from the first state on.
        document->markRecoveryState(false);
    }

    void TearDown() override
    {
        DESetOwner(documentObject, application);
        DEDestroyObject(recorder);
        GeometryDocumentTest::TearDown();
    }

    int activate(const wchar_t* key, sDEObject* value = nullptr)
    {
        DEMenuActivated info{DEGetMemberByID(documentObject, DEGetStringIndex(key, 0)), value};
        return DEProcessMessage(documentObject, id::notify_menu_activated, &info);
    }

    sDEObject* lineThrough(sDEObject* a, sDEObject* b)
    {
        sDEObject* relation = DECreateObject(geometry3::line_by_two_points3, documentObject, nullptr);
        sDEObject* line = DECreateObject(geometry3::line3, documentObject, nullptr);
        sDEObject* inputs[] = {a, b};
        DESetAttribute(relation, 5090, 2, inputs);
        DESetAttribute(relation, 5154, 1, &line);
        DEProcessMessage(relation, de::id::link_attributes, nullptr);
        DEAssignID(relation);
        DEAssignID(line);
        DEProcessTasks(0);
        return line;
    }

    bool alive(sDEObject* object) const
    {
        const std::vector<sDEObject*> all = membersOf(0);
        return std::ranges::find(all, object) != all.end();
    }

    bool inPage(sDEObject* v) const
    {
        for (int i = 0; i < DEGetAttributeSize(page, id::views); ++i)
            if (DEGetAttributeElement(page, id::views, i) == v)
                return true;
        return false;
    }

    sDEObject* recorder = nullptr;
    sDEObject* clipboard = nullptr;
    std::vector<DEGraphicAttributesInfo> styles;
};

TEST_F(MenuCommandsTest, DeleteRemovesTheLayoutSelectionFirstAndElseTheSelectionWithWhatDependsOnIt)
{
    if (!engineRecordsUndo(documentObject))
        GTEST_SKIP() << "the engine records no undo yet";
    sDEObject* p = freePoint(0, 0, 0);
    sDEObject* q = freePoint(1, 0, 0);
    sDEObject* line = lineThrough(p, q);
    sDEObject* second = DECreateObject(id::view, documentObject, nullptr);
    sDEObject* views[] = {view, second};
    DESetAttribute(page, id::views, 2, views);
    const int steps = document->getUndoStackSize();

    document->insertInDocumentSet(3, second);
    document->insertInDocumentSet(1, p);
    EXPECT_EQ(activate(L"edit_delete_menu"), 1);
    EXPECT_FALSE(inPage(second)) << "the selected view is removed";
    EXPECT_TRUE(alive(p)) << "the selected point stays while a view is selected";
    EXPECT_EQ(document->getUndoStackSize(), steps + 1);

    document->clearDocumentSet(1);
    document->insertInDocumentSet(1, p);
    EXPECT_EQ(activate(L"edit_delete_menu"), 1);
    EXPECT_FALSE(alive(p));
    EXPECT_FALSE(alive(line)) << "the line through the point goes with it";
    EXPECT_TRUE(alive(q));
    EXPECT_EQ(document->getUndoStackSize(), steps + 2);
}

TEST_F(MenuCommandsTest, CutCopiesThenDeletesAndCopyNeedsASelection)
{
    sDEObject* p = freePoint(0, 0, 0);
    DEClipboardData construction{DE_CLIPBOARD_CONSTRUCTION, nullptr};
    EXPECT_EQ(activate(L"edit_copy_menu"), 0) << "nothing selected";
    EXPECT_EQ(activate(L"edit_cut_menu"), 1) << "the delete runs all the same";
    EXPECT_TRUE(alive(p));

    document->insertInDocumentSet(1, p);
    EXPECT_EQ(activate(L"edit_copy_menu"), 1);
    EXPECT_EQ(DEProcessMessage(clipboard, id::get_clipboard_data, &construction), 1);
    ASSERT_NE(construction.mData, nullptr);
    EXPECT_NE(std::string(construction.mData).find("point3"), std::string::npos);
    EXPECT_EQ(activate(L"edit_cut_menu"), 1);
    EXPECT_FALSE(alive(p));

    DEMenuActivated none{nullptr, nullptr};
    EXPECT_EQ(DEProcessMessage(documentObject, id::notify_menu_activated, &none), 0);
    EXPECT_EQ(activate(L"no_such_command_menu"), 0);
}

TEST_F(MenuCommandsTest, LockingChangesOnlyWhatDiffersAndThenRefreshesTheStyle)
{
    if (!engineRecordsUndo(documentObject))
        GTEST_SKIP() << "the engine records no undo yet";
    sDEObject* locked = freePoint(0, 0, 0);
    sDEObject* free = freePoint(1, 0, 0);
    DESetObjectStateBits(locked, 64, 64);
    const int steps = document->getUndoStackSize();

    document->insertInDocumentSet(1, locked);
    EXPECT_EQ(activate(L"context_lock_menu"), 1);
    EXPECT_EQ(document->getUndoStackSize(), steps) << "all locked already: no step";
    EXPECT_TRUE(styles.empty()) << "and no refresh";

    document->insertInDocumentSet(1, free);
    EXPECT_EQ(activate(L"context_lock_menu"), 1);
    EXPECT_TRUE(DECheckObjectStateBits(free, 64, 64));
    EXPECT_EQ(document->getUndoStackSize(), steps + 1);
    ASSERT_EQ(styles.size(), 1u);
    EXPECT_EQ(styles[0].pointColor, nullptr);
    EXPECT_EQ(styles[0].layer, nullptr);

    EXPECT_EQ(activate(L"context_unlock_menu"), 1);
    EXPECT_FALSE(DECheckObjectStateBits(free, 64, 64));
    EXPECT_FALSE(DECheckObjectStateBits(locked, 64, 64));
}

TEST_F(MenuCommandsTest, StyleItemsSendOneFieldToTheApplication)
{
    const struct {
        const wchar_t* item;
        const wchar_t* choice;
        sDEObject* DEGraphicAttributesInfo::* field;
    } choices[] = {{L"large_point_style_menu", L"large_point_style", &DEGraphicAttributesInfo::pointStyle},
                   {L"dotted_border_style_menu", L"dotted_border_style", &DEGraphicAttributesInfo::curveStyle},
                   {L"thick_surface_thickness_menu", L"thick_surface_thickness",
                    &DEGraphicAttributesInfo::surfaceThickness}};
    for (const auto& c : choices) {
        sDEObject* item = DECreateObject(id::menu, documentObject, nullptr);
        DEAssignSpecificID(item, DEGetStringIndex(c.item, 1));
        // The item holds a reference to its choice, as menus of the application data do.
        sDEObject* value = DECreateObject(de::id::real, documentObject, nullptr);
        sDEObject* reference = DECreateObject(de::id::reference, item, nullptr);
        DEAssignSpecificID(reference, DEGetStringIndex(c.choice, 1));
        DESetAttribute(reference, de::id::reference_target, 1, &value);
        styles.clear();
        EXPECT_EQ(activate(c.item), 1) << c.item;
        ASSERT_EQ(styles.size(), 1u) << c.item;
        DEGraphicAttributesInfo expected{};
        expected.*c.field = value;
        EXPECT_EQ(std::memcmp(&styles[0], &expected, sizeof expected), 0) << c.item;
    }

    sDEObject* colourItem = DECreateObject(id::menu, documentObject, nullptr);
    DEAssignSpecificID(colourItem, DEGetStringIndex(L"style_point_color_menu", 1));
    styles.clear();
    EXPECT_EQ(activate(L"style_point_color_menu"), 0) << "no colour picked";
    sDEObject* red = DECreateObject(de::id::color, documentObject, nullptr);
    EXPECT_EQ(activate(L"style_point_color_menu", red), 1);
    ASSERT_EQ(styles.size(), 1u);
    EXPECT_EQ(styles[0].pointColor, red);
}

TEST_F(MenuCommandsTest, PastedObjectsFollowThePointerInTheirWindowWithThePasteTool)
{
    ASSERT_TRUE(registerScripted<recordingWindow>(de::id::object));
    sDEObject* window = DECreateObject(recordingWindow, nullptr, nullptr);
    document->mDocumentWindow = window;
    sDEObject* pasteTool = DECreateObject(id::paste_tool, documentObject, nullptr);
    DEAssignSpecificID(pasteTool, id::paste_tool);
    DEAssignSpecificID(DECreateObject(id::menu, documentObject, nullptr), DEGetStringIndex(L"edit_paste_menu", 1));
    sDEObject* p = freePoint(1, 2, 3);
    document->insertInDocumentSet(1, p);
    ASSERT_EQ(activate(L"edit_copy_menu"), 1);
    const int steps = document->getUndoStackSize();
    forgetReceived();

    EXPECT_EQ(activate(L"edit_paste_menu"), 1);
    const std::vector<sDEObject*> pasted = set(1);
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_NE(pasted[0], p);
    EXPECT_EQ(document->mActiveTool, pasteTool);
    std::vector<int> requests;
    for (const auto& r : scripted().received)
        if (r.object == window && (r.message == id::activate_document || r.message == id::request_mouse_move_event))
            requests.push_back(r.message);
    EXPECT_EQ(requests, (std::vector<int>{id::activate_document, id::request_mouse_move_event}))
        << "the window is made active before it is asked for the pointer";
    EXPECT_EQ(document->getUndoStackSize(), steps) << "the click that places the copy records the step";

    document->mActiveTool = nullptr;
    document->mDocumentWindow = nullptr;
    DEDestroyObject(window);
}

TEST_F(MenuCommandsTest, TheFontDialogsChoiceGoesToTheApplicationAndCancellingChangesNothing)
{
    ASSERT_TRUE(registerScripted<id::font_dialog>(de::id::object));
    DEAssignSpecificID(DECreateObject(id::menu, documentObject, nullptr), DEGetStringIndex(L"style_label_font_menu", 1));
    int dialogAnswer = 0;
    int capacity = 0;
    answer(id::font_dialog, id::run_modal_dialog, [&](sDEObject*, void* data) {
        auto* font = static_cast<DEFontDialogData*>(data);
        capacity = font->familySize;
        if (dialogAnswer == 1) {
            std::wcscpy(font->family, L"Serif");
            font->pointSize = 14;
            font->style = 1;
        }
        return dialogAnswer;
    });
    EXPECT_EQ(activate(L"style_label_font_menu"), 1) << "cancelled";
    EXPECT_EQ(capacity, 1024);
    EXPECT_TRUE(styles.empty());
    dialogAnswer = 1;
    EXPECT_EQ(activate(L"style_label_font_menu"), 1);
    ASSERT_EQ(styles.size(), 1u);
    ASSERT_NE(styles[0].labelFont.family, nullptr);
    EXPECT_EQ(styles[0].labelFont.point, 14);
    EXPECT_EQ(styles[0].labelFont.style, 1);
    dialogAnswer = -1;
    EXPECT_EQ(activate(L"style_label_font_menu"), -1) << "a failing dialog";
    EXPECT_EQ(styles.size(), 1u);
}

TEST_F(MenuCommandsTest, ShowHiddenListsTheHiddenLayerUntilTheViewShowsItAndTogglesTheItem)
{
    std::vector<DEViewAttributes> sent;
    answer(recordingApplication, id::set_view_attributes, [&](sDEObject*, void* data) {
        sent.push_back(*static_cast<DEViewAttributes*>(data));
        return 1;
    });
    sDEObject* item = DECreateObject(id::menu, documentObject, nullptr);
    DEAssignSpecificID(item, DEGetStringIndex(L"context_show_hidden_menu", 1));
    sDEObject* visible = document->getVisibleLayer();
    sDEObject* hidden = document->getHiddenLayer();
    ASSERT_NE(hidden, nullptr);
    const auto checked = [&] {
        DEMenuValue value{item, nullptr, 0};
        DEProcessMessage(item, id::get_menu_value, &value);
        return (value.state & 2) != 0;
    };

    EXPECT_EQ(activate(L"context_show_hidden_menu"), 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].nLayers, 2);
    EXPECT_EQ(sent[0].layers[0], visible);
    EXPECT_EQ(sent[0].layers[1], hidden);
    EXPECT_TRUE(checked());

    DESetAttribute(view, id::layers, 1, &hidden);
    EXPECT_EQ(activate(L"context_show_hidden_menu"), 1);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].nLayers, 1) << "the view shows the hidden layer: only the visible one stays";
    EXPECT_FALSE(checked());

    DEClearAttribute(page, id::views);
    DEClearAttribute(documentObject, id::active_view);
    EXPECT_EQ(activate(L"context_show_hidden_menu"), 0) << "no active view";
}

TEST_F(MenuCommandsTest, CentringNeedsOneSelectedObjectAndAViewAndLeavesNoPointBehind)
{
    ASSERT_TRUE(registerScripted<centredObject>(de::id::geometric_object));
    answer(centredObject, 5052, [](sDEObject*, void*) { return 1; });
    DEAssignSpecificID(DECreateObject(id::menu, documentObject, nullptr),
                       DEGetStringIndex(L"context_center_current_view_on_selection_menu", 1));
    sDEObject* target = DECreateObject(centredObject, documentObject, nullptr);
    const std::size_t points = membersOf(geometry::point3).size();

    document->insertInDocumentSet(1, target);
    document->insertInDocumentSet(1, freePoint(0, 0, 0));
    EXPECT_EQ(activate(L"context_center_current_view_on_selection_menu"), 0) << "two objects";
    document->clearDocumentSet(1);
    EXPECT_EQ(activate(L"context_center_current_view_on_selection_menu"), 0) << "none";

    document->insertInDocumentSet(1, target);
    EXPECT_EQ(activate(L"context_center_current_view_on_selection_menu"), 0) << "the view is no 3D view";
    DEClearAttribute(page, id::views);
    DEClearAttribute(documentObject, id::active_view);
    EXPECT_EQ(activate(L"context_center_current_view_on_selection_menu"), -1) << "no active view";
    EXPECT_EQ(membersOf(geometry::point3).size(), points + 1) << "only the free point made above";
}

} // namespace
} // namespace ui::test

namespace ui::test {
namespace {

class MenuStatesTest : public MenuCommandsTest {};

TEST_F(MenuStatesTest, LockAndUnlockItemsFollowTheSelectionsLocks)
{
    const struct {
        int unlocked;
        int locked;
        unsigned lock;
        unsigned unlock;
    } cases[] = {{0, 2, 8, 0}, {1, 1, 0, 8}, {0, 0, 1, 8}};
    for (const auto& c : cases) {
        document->clearDocumentSet(1);
        for (int i = 0; i < c.unlocked + c.locked; ++i) {
            sDEObject* p = freePoint(i, 1, 0);
            if (i >= c.unlocked)
                DESetObjectStateBits(p, 64, 64);
            document->insertInDocumentSet(1, p);
        }
        for (auto [key, state] : {std::pair{L"context_lock_menu", c.lock}, std::pair{L"context_unlock_menu", c.unlock}}) {
            DEMenuValue value{DEGetMemberByID(documentObject, DEGetStringIndex(key, 0)), nullptr, 0};
            EXPECT_EQ(DEProcessMessage(documentObject, id::get_menu_value, &value), 1);
            EXPECT_EQ(value.state, state) << key << " " << c.unlocked << " " << c.locked;
        }
    }
}

TEST_F(MenuStatesTest, AContextClickSelectsAnUnselectedObjectForThePopupOnly)
{
    ASSERT_TRUE(registerScripted<recordingWindow>(de::id::object));
    sDEObject* window = DECreateObject(recordingWindow, nullptr, nullptr);
    document->mDocumentWindow = window;
    std::vector<std::vector<sDEObject*>> selectedDuringPopup;
    answer(recordingWindow, id::popup_context_menu, [&](sDEObject*, void*) {
        selectedDuringPopup.push_back(set(1));
        return 1;
    });
    DEAssignSpecificID(DECreateObject(id::menu, documentObject, nullptr), DEGetStringIndex(L"document_context_menu", 1));
    sDEObject* p = freePoint(0, 0, 0);
    sDEObject* q = freePoint(1, 0, 0);

    auto contextClick = [&](int kind, sDEObject* object) {
        Event e = over(clickEvent, {object});
        e.event.modifiers = 0x2;
        e.entries[0].kind = kind;
        e.pv.n = e.pv.nMax = 1;
        e.pv.entries = e.entries.data();
        e.event.pickVector = &e.pv;
        document->tryLaunchPopupMenu(&e.event);
    };
    contextClick(1, p);
    ASSERT_EQ(selectedDuringPopup.size(), 1u);
    EXPECT_EQ(selectedDuringPopup[0], std::vector<sDEObject*>{p});
    EXPECT_TRUE(set(1).empty()) << "deselected after the popup";

    document->insertInDocumentSet(1, q);
    contextClick(1, q);
    EXPECT_EQ(set(1), std::vector<sDEObject*>{q}) << "an already selected object stays selected";

    contextClick(5, p);
    contextClick(30, p);
    EXPECT_EQ(selectedDuringPopup.size(), 2u) << "other pick kinds open nothing";
    document->mDocumentWindow = nullptr;
    DEDestroyObject(window);
}

TEST_F(MenuStatesTest, HighlightingAColourPreviewsItAndLeavingRestoresTheLastState)
{
    if (!engineRecordsUndo(documentObject))
        GTEST_SKIP() << "the engine records no undo yet";
    sDEObject* p = freePoint(0, 0, 0);
    document->markRecoveryState(true);
    document->insertInDocumentSet(1, p);
    sDEObject* item = DECreateObject(id::menu, documentObject, nullptr);
    DEAssignSpecificID(item, DEGetStringIndex(L"style_point_color_menu", 1));
    sDEObject* red = DECreateObject(de::id::color, documentObject, nullptr);
    DEAssignID(red);
    const int undo = document->getUndoStackSize();
    const int redo = document->getRedoStackSize();

    DEMenuActivated info{item, red};
    EXPECT_EQ(DEProcessMessage(documentObject, id::notify_menu_highlighted, &info), 1);
    DEGraphicAttributesInfo style{};
    DEProcessMessage(p, de::id::engine_message_2038, &style);
    EXPECT_EQ(style.pointColor, red) << "previewed at once";
    EXPECT_EQ(DEProcessMessage(documentObject, id::notify_menu_dehighlighted, &info), 1);
    DEGraphicAttributesInfo after{};
    DEProcessMessage(p, de::id::engine_message_2038, &after);
    EXPECT_EQ(after.pointColor, nullptr) << "the last recorded state is back";
    EXPECT_EQ(document->getUndoStackSize(), undo);
    EXPECT_EQ(document->getRedoStackSize(), redo);

    DEMenuActivated other{DEGetMemberByID(documentObject, DEGetStringIndex(L"edit_copy_menu", 0)), nullptr};
    EXPECT_EQ(DEProcessMessage(documentObject, id::notify_menu_highlighted, &other), 0);
}

} // namespace
} // namespace ui::test
