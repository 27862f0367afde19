// Menu commands carried out by a document over the geometry module's kinds: deleting, cutting and
// copying, locking, and style items sent to the application as one record.
#include "geometry-document-fixture.h"

#include "de-test/scripted-classes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <map>
#include <set>
#include <string>
#include <tuple>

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
        // The page's layers as new documents have them.
        read(page, "<layer><object_id>default_layer</object_id><value>1</value></layer>"
                   "<layer><object_id>hidden_layer</object_id><value>2</value></layer>");
        for (const wchar_t* key : {L"edit_copy_menu", L"edit_delete_menu", L"edit_cut_menu", L"context_lock_menu",
                                   L"context_unlock_menu"})
            DEAssignSpecificID(DECreateObject(id::menu, documentObject, nullptr), DEGetStringIndex(key, 1));
        clipboard = DECreateObject(id::clipboard, documentObject, nullptr);
        DEAssignSpecificID(clipboard, DEGetStringIndex(L"clipboard", 1));
        // Undo records from the first state on.
        ASSERT_EQ(document->markRecoveryState(false), 1) << "the baseline";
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
        sDEObject* relation = DECreateObject(geometry::line_by_two_points3, documentObject, nullptr);
        sDEObject* line = DECreateObject(geometry::line3, documentObject, nullptr);
        sDEObject* inputs[] = {a, b};
        DESetAttribute(relation, geometry::in_points, 2, inputs);
        DESetAttribute(relation, geometry::out_line, 1, &line);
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

    // A second page, numbered 2, whose layers are valued 3 and 4, or without layers as a net page.
    sDEObject* secondPage(bool withLayers = true)
    {
        sDEObject* other = DECreateObject(id::page, documentObject, nullptr);
        if (withLayers)
            read(other, "<layer><object_id>default_layer</object_id><value>3</value></layer>"
                        "<layer><object_id>hidden_layer</object_id><value>4</value></layer>");
        DEPageInfo size{21.0, 29.7, 2, nullptr, nullptr};
        DEProcessMessage(other, id::set_page_info, &size);
        return other;
    }

    sDEObject* recorder = nullptr;
    sDEObject* clipboard = nullptr;
    std::vector<DEGraphicAttributesInfo> styles;
};

TEST_F(MenuCommandsTest, DeleteRemovesTheLayoutSelectionFirstAndElseTheSelectionWithWhatDependsOnIt)
{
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

TEST_F(MenuCommandsTest, DeletingASelectedViewLaysItsWindowOutAgain)
{
    ASSERT_TRUE(registerScripted<recordingWindow>(de::id::object));
    sDEObject* window = DECreateObject(recordingWindow, nullptr, nullptr);
    document->mDocumentWindow = window;
    // The window stays the document's to the end of the fixture, whose destruction lays it out again.
    std::vector<DEWorkspaceUpdate> updates;
    const ScopedAnswer recording(recordingWindow, id::update_workspace_layout, [&](sDEObject*, void* data) {
        updates.push_back(*static_cast<DEWorkspaceUpdate*>(data));
        return 1;
    });
    sDEObject* second = DECreateObject(id::view, documentObject, nullptr);
    sDEObject* views[] = {view, second};
    DESetAttribute(page, id::views, 2, views);

    document->insertInDocumentSet(3, second);
    EXPECT_EQ(activate(L"edit_delete_menu"), 1);
    ASSERT_FALSE(updates.empty()) << "the window would draw the view it no longer has";
    EXPECT_TRUE(updates.back().repaintArea);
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

    // Another page active, a page just pasted or one clicked beside its views, with layers of its
    // own or none (a net page): the view still takes the layers of the page that lists it.
    for (bool withLayers : {true, false}) {
        sDEObject* other = secondPage(withLayers);
        DESetAttribute(documentObject, id::active_page, 1, &other);
        DESetAttribute(view, id::layers, 1, &visible);
        EXPECT_EQ(activate(L"context_show_hidden_menu"), 1);
        ASSERT_EQ(sent.back().nLayers, 2) << withLayers;
        EXPECT_EQ(sent.back().layers[0], visible);
        EXPECT_EQ(sent.back().layers[1], hidden);
    }

    DEClearAttribute(page, id::views);
    DEClearAttribute(documentObject, id::active_view);
    EXPECT_EQ(activate(L"context_show_hidden_menu"), 0) << "no active view";
}

TEST_F(MenuCommandsTest, CentringNeedsOneSelectedObjectAndAViewAndLeavesNoPointBehind)
{
    ASSERT_TRUE(registerScripted<centredObject>(de::id::geometric_object));
    answer(centredObject, geometry::get_barycenter, [](sDEObject*, void*) { return 1; });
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

// The 3D view of a new document turns about a point its crystal ball holds as a member; centring
// moves that centre into the document. Undo keeps the view's turn, as after a drag, and its centre.
TEST_F(MenuCommandsTest, CentringTurnsTheViewAboutTheSelectedPointWhichUndoKeeps)
{
    DEAssignSpecificID(DECreateObject(id::menu, documentObject, nullptr),
                       DEGetStringIndex(L"context_center_current_view_on_selection_menu", 1));
    read(documentObject,
         "<transfo3><object_id>centring_projection</object_id></transfo3>"
         "<gview3><object_id>centring_view</object_id><width>19</width><height>15</height>"
         "<object_attributes><projection>centring_projection</projection></object_attributes></gview3>"
         "<free_crystal_ball3><azimuth>30</azimuth><elevation>20</elevation>"
         "<point3><object_id>#1</object_id><value>(0,0,0,1)</value></point3>"
         "<object_attributes><out_transfo>centring_projection</out_transfo><in_center>#1</in_center></object_attributes>"
         "</free_crystal_ball3>");
    DEProcessTasks(0);
    sDEObject* view3 = DEGetMemberByID(documentObject, DEGetStringIndex(L"centring_view", 0));
    const std::vector<sDEObject*> balls = membersOf(geometry::free_crystal_ball3);
    ASSERT_TRUE(view3 && balls.size() == 1u);
    sDEObject* ball = balls[0];
    ASSERT_NE(DEGetAttributeElement(ball, geometry::in_center, 0), nullptr);
    DESetAttribute(page, id::views, 1, &view3);
    DESetAttribute(documentObject, id::active_view, 1, &view3);
    ASSERT_EQ(document->markRecoveryState(true), 1) << "the view comes with its ball as a step";
    sDEObject* p = freePoint(1, 2, 3);
    document->insertInDocumentSet(1, p);
    document->markRecoveryState(true);
    const int steps = document->getUndoStackSize();

    ASSERT_EQ(activate(L"context_center_current_view_on_selection_menu"), 1);
    sDEObject* centre = DEGetAttributeElement(ball, geometry::in_center, 0);
    ASSERT_NE(centre, nullptr);
    EXPECT_TRUE(DECheckObjectStateBits(centre, DE_STATE_DEFINED, DE_STATE_DEFINED))
        << "the centre the ball turns about keeps its value in the file";
    sDETreeRep* written = DESerializeObject(centre);
    ASSERT_NE(written, nullptr);
    bool valueWritten = false;
    for (sDETreeRep* element = written->child; element; element = element->next)
        valueWritten = valueWritten || element->id == de::id::value;
    DEDestroyTreeRep(written);
    EXPECT_TRUE(valueWritten);

    EXPECT_EQ(document->getUndoStackSize(), steps) << "the view's turn is no step";
    ASSERT_EQ(document->undo(1), 1);
    EXPECT_EQ(DEGetAttributeElement(ball, geometry::in_center, 0), centre) << "the view keeps its centre";
    EXPECT_TRUE(DECheckObjectStateBits(centre, DE_STATE_DEFINED, DE_STATE_DEFINED));
}

TEST_F(MenuCommandsTest, HideShowSwapsTheLayersAndSelectAllTakesWhatTheActiveViewShows)
{
    for (const wchar_t* key : {L"edit_hide_show_menu", L"select_all_menu", L"select_none_menu",
                               L"context_show_locked_menu"})
        DEAssignSpecificID(DECreateObject(id::menu, documentObject, nullptr), DEGetStringIndex(key, 1));
    sDEObject* visible = document->getVisibleLayer();
    sDEObject* hidden = document->getHiddenLayer();
    ASSERT_TRUE(visible && hidden);
    const auto layerOf = [](sDEObject* object) {
        DEGraphicAttributesInfo style{};
        DEProcessMessage(object, de::id::engine_message_2038, &style);
        return style.layer;
    };
    sDEObject* shown = freePoint(0, 0, 0);
    sDEObject* put = freePoint(1, 0, 0);
    sDEObject* layerless = freePoint(2, 0, 0);
    for (sDEObject* object : {shown, put}) {
        DEGraphicAttributesInfo onLayer{};
        onLayer.layer = visible;
        DEProcessMessage(object, de::id::engine_message_2136, &onLayer);
    }

    document->insertInDocumentSet(1, put);
    EXPECT_EQ(activate(L"edit_hide_show_menu"), 1);
    EXPECT_EQ(layerOf(put), hidden);
    EXPECT_TRUE(set(1).empty());
    document->insertInDocumentSet(1, put);
    EXPECT_EQ(activate(L"edit_hide_show_menu"), 1);
    EXPECT_EQ(layerOf(put), visible) << "a hidden object shows again";
    EXPECT_EQ(activate(L"edit_hide_show_menu"), 1) << "with nothing selected";

    document->insertInDocumentSet(1, put);
    activate(L"edit_hide_show_menu");
    DESetAttribute(view, id::layers, 1, &visible);
    EXPECT_EQ(activate(L"select_all_menu"), 1);
    const std::vector<sDEObject*> all = set(1);
    EXPECT_EQ(std::set<sDEObject*>(all.begin(), all.end()), (std::set<sDEObject*>{shown, layerless}))
        << "the hidden point is left out; a point without a layer is drawn in the view's first";
    document->insertInDocumentSet(3, view);
    EXPECT_EQ(activate(L"select_none_menu"), 1);
    EXPECT_TRUE(set(1).empty());
    EXPECT_TRUE(set(3).empty());

    const auto showsLocked = [&] {
        DEViewValues values{};
        DEProcessMessage(view, id::get_view_values, &values);
        return values.showLocked;
    };
    const bool before = showsLocked();
    EXPECT_EQ(activate(L"context_show_locked_menu"), 1);
    EXPECT_NE(showsLocked(), before);
    EXPECT_EQ(activate(L"context_show_locked_menu"), 1);
    EXPECT_EQ(showsLocked(), before);

    DEClearAttribute(page, id::views);
    DEClearAttribute(documentObject, id::active_view);
    EXPECT_EQ(activate(L"select_all_menu"), 0) << "no active view";
    EXPECT_EQ(activate(L"context_show_locked_menu"), 0);
}

// A window of the tests that draws pictures of views: it records what it is asked to draw.
class ClipboardCommandsTest : public MenuCommandsTest {
protected:
    void SetUp() override
    {
        MenuCommandsTest::SetUp();
        ASSERT_TRUE(registerScripted<recordingWindow>(de::id::object));
        window = DECreateObject(recordingWindow, nullptr, nullptr);
        document->mDocumentWindow = window;
        answer(recordingWindow, id::print_to_bitmap, [this](sDEObject*, void* data) {
            pictures.push_back(*static_cast<DEPrintToBitmap*>(data));
            return 1;
        });
        answer(recordingApplication, id::get_settings_int_value, [this](sDEObject*, void* data) {
            auto* setting = static_cast<DESettingsIntData*>(data);
            const auto found = settings.find(setting->key);
            if (found == settings.end())
                return 0;
            setting->value = found->second;
            return 1;
        });
        DEPageInfo size{21.0, 29.7, 1, nullptr, nullptr};
        DEProcessMessage(page, id::set_page_info, &size);
        for (const wchar_t* key : {L"edit_copy_bitmap_high_menu", L"edit_paste_menu", L"edit_clear_trace_menu",
                                   L"trace_size_small_menu", L"trace_size_normal_menu"})
            DEAssignSpecificID(DECreateObject(id::menu, documentObject, nullptr), DEGetStringIndex(key, 1));
    }

    void TearDown() override
    {
        document->mDocumentWindow = nullptr;
        DEDestroyObject(window);
        MenuCommandsTest::TearDown();
    }

    bool holds(DEClipboardDataType kind)
    {
        DEClipboardData data{kind, nullptr};
        return DEProcessMessage(clipboard, id::has_clipboard_data, &data) == 1;
    }

    // A trace of the object, drawn by a trace relation.
    sDEObject* traceOf(sDEObject* object)
    {
        sDEObject* relation = DECreateObject(geometry::trace_of_object3, documentObject, nullptr);
        sDEObject* trace = DECreateObject(geometry::trace3, documentObject, nullptr);
        DESetAttribute(relation, de::id::in_object, 1, &object);
        DESetAttribute(relation, geometry::out_trace, 1, &trace);
        DEProcessMessage(relation, de::id::link_attributes, nullptr);
        DEAssignID(relation);
        DEAssignID(trace);
        return trace;
    }

    int stateOf(const wchar_t* key)
    {
        DEMenuValue value{DEGetMemberByID(documentObject, DEGetStringIndex(key, 0)), nullptr, 0};
        EXPECT_EQ(DEProcessMessage(documentObject, id::get_menu_value, &value), 1) << key;
        return int(value.state);
    }

    sDEObject* window = nullptr;
    std::vector<DEPrintToBitmap> pictures;
    std::map<std::wstring, int> settings;
};

TEST_F(ClipboardCommandsTest, ASelectedViewIsCopiedAsLayoutDocumentAndPictureAndAViewAsAPicture)
{
    document->insertInDocumentSet(3, view);
    EXPECT_EQ(activate(L"edit_copy_menu"), 1);
    EXPECT_TRUE(holds(DE_CLIPBOARD_LAYOUT));
    EXPECT_TRUE(holds(DE_CLIPBOARD_DOCUMENT));
    ASSERT_EQ(pictures.size(), 1u);
    const DEPrintToBitmap& small = pictures[0];
    EXPECT_EQ(small.document, documentObject);
    EXPECT_EQ(small.firstObject, nullptr);
    EXPECT_EQ(small.secondObject, view);
    EXPECT_EQ(std::tuple(small.width, small.height, small.resolution, small.scale, small.progressive),
              std::tuple(0, 0, 10, 1, false));
    EXPECT_NE(small.bitmap, nullptr);

    const struct {
        int setting;
        int quality;
    } qualities[] = {{0, 100}, {300, 300}};
    for (const auto& q : qualities) {
        settings.clear();
        if (q.setting)
            settings[L"app_settings/high_bitmap_quality"] = q.setting;
        pictures.clear();
        EXPECT_EQ(activate(L"edit_copy_bitmap_high_menu"), 1);
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_EQ(pictures[0].secondObject, view);
        EXPECT_EQ(std::tuple(pictures[0].resolution, pictures[0].scale, pictures[0].progressive),
                  std::tuple(q.quality, 2, true));
    }

    DEDestroyObject(clipboard);
    EXPECT_EQ(activate(L"edit_copy_bitmap_high_menu"), 0) << "no clipboard";
    EXPECT_EQ(activate(L"edit_copy_menu"), 0);
}

// The window makes a view's picture as the print context does, after a reset of the document's
// state: the default tool it activates empties the selection, and the window's answer the layout
// selection. Cut still takes away the view that was selected when it was chosen, in one step.
TEST_F(ClipboardCommandsTest, CutTakesTheSelectedViewAwayInOneStepAndLeavesItOnTheClipboard)
{
    sDEObject* defaultTool = DECreateObject(de::id::reference, documentObject, nullptr);
    DEAssignSpecificID(defaultTool, DEGetStringIndex(L"default_document_tool", 1));
    DESetAttribute(defaultTool, de::id::reference_target, 1, &arrowTool);
    answer(recordingWindow, id::activate_tool, [this](sDEObject*, void* tool) {
        DEProcessMessage(documentObject, id::notify_tool_activated, tool);
        return 1;
    });
    answer(recordingWindow, id::print_to_bitmap, [this](sDEObject*, void* data) {
        DEProcessMessage(documentObject, id::reset_document_state, nullptr);
        pictures.push_back(*static_cast<DEPrintToBitmap*>(data));
        return 1;
    });
    sDEObject* kept = DECreateObject(id::view, documentObject, nullptr);
    sDEObject* views[] = {view, kept};
    DESetAttribute(page, id::views, 2, views);
    sDEObject* other = secondPage();
    DESetAttribute(other, id::views, 1, &view);
    ASSERT_EQ(document->markRecoveryState(false), 1);
    const int steps = document->getUndoStackSize();

    document->insertInDocumentSet(3, view);
    EXPECT_EQ(activate(L"edit_cut_menu"), 1);
    ASSERT_EQ(pictures.size(), 1u) << "the view's picture was made";
    EXPECT_FALSE(inPage(view));
    EXPECT_EQ(DEGetAttributeSize(other, id::views), 0) << "the view leaves every page";
    EXPECT_TRUE(inPage(kept));
    EXPECT_TRUE(holds(DE_CLIPBOARD_LAYOUT));
    EXPECT_TRUE(holds(DE_CLIPBOARD_DOCUMENT));
    EXPECT_EQ(document->getUndoStackSize(), steps + 1) << "one step";

    EXPECT_EQ(document->undo(1), 1);
    EXPECT_EQ(DEGetAttributeSize(page, id::views), 2) << "Undo brings the view back";
}

TEST_F(ClipboardCommandsTest, PasteTakesLayoutFirstAndNeedsAPageAndForObjectsAView)
{
    document->insertInDocumentSet(3, view);
    ASSERT_EQ(activate(L"edit_copy_menu"), 1);
    const int steps = document->getUndoStackSize();
    EXPECT_EQ(activate(L"edit_paste_menu"), 1);
    EXPECT_EQ(DEGetAttributeSize(page, id::views), 2) << "the copied view pasted onto the page";
    EXPECT_EQ(document->getUndoStackSize(), steps + 1);

    document->clearDocumentSet(3);
    sDEObject* p = freePoint(0, 0, 0);
    document->insertInDocumentSet(1, p);
    ASSERT_EQ(activate(L"edit_copy_menu"), 1);
    DEClearAttribute(page, id::views);
    DEClearAttribute(documentObject, id::active_view);
    const std::size_t points = membersOf(geometry::point3).size();
    EXPECT_EQ(activate(L"edit_paste_menu"), 1) << "objects without a view to follow the pointer in";
    EXPECT_EQ(membersOf(geometry::point3).size(), points);

    DEClearAttribute(documentObject, id::active_page);
    DEDestroyObject(page);
    page = nullptr;
    EXPECT_EQ(activate(L"edit_paste_menu"), 0) << "no page";
}

// The layers a view shows belong to its page, which a copy of the view alone does not hold: the
// pasted view would show no layer, and drawing it would fail for every object.
TEST_F(ClipboardCommandsTest, APastedViewShowsTheDefaultLayerOfThePageItIsPastedOn)
{
    sDEObject* other = secondPage();
    DEPageInfo shown{};
    ASSERT_EQ(DEProcessMessage(page, id::get_page_info, &shown), 1);
    ASSERT_NE(shown.defaultLayer, nullptr);
    sDEObject* both[] = {shown.defaultLayer, shown.hiddenLayer};
    DESetAttribute(view, id::layers, 2, both);
    document->insertInDocumentSet(3, view);
    ASSERT_EQ(activate(L"edit_copy_menu"), 1);

    const struct {
        sDEObject* target;
        int layer;
    } pastes[] = {{page, 1}, {other, 3}};
    for (const auto& paste : pastes) {
        sDEObject* target = paste.target;
        DESetAttribute(documentObject, id::active_page, 1, &target);
        ASSERT_EQ(activate(L"edit_paste_menu"), 1);
        const int count = DEGetAttributeSize(target, id::views);
        ASSERT_GT(count, 0);
        DEViewInfo info{};
        ASSERT_EQ(DEProcessMessage(DEGetAttributeElement(target, id::views, count - 1), id::get_view_info, &info), 1);
        ASSERT_EQ(info.attrValues.nLayers, 1) << paste.layer;
        EXPECT_EQ(info.attrValues.layers[0], paste.layer);
    }
}

TEST_F(ClipboardCommandsTest, TraceSizesComeFromTheSettingsAndTheirItemsShowTheCommonSize)
{
    EXPECT_EQ(stateOf(L"trace_size_small_menu"), 9) << "no traces";
    sDEObject* first = traceOf(freePoint(0, 0, 0));
    sDEObject* second = traceOf(freePoint(1, 0, 0));
    document->insertInDocumentSet(1, first);
    document->insertInDocumentSet(1, second);
    const auto size = [](sDEObject* trace) { return DEProcessMessage(trace, geometry::get_size_trace3, nullptr); };
    const int steps = document->getUndoStackSize();

    settings[L"app_settings/trace_size_small"] = 1;
    console.messages.clear();
    EXPECT_EQ(activate(L"trace_size_small_menu"), 0);
    ASSERT_EQ(console.errors().size(), 1u);
    EXPECT_NE(console.errors()[0].find(L"size>1"), std::wstring::npos);
    EXPECT_EQ(document->getUndoStackSize(), steps);

    settings[L"app_settings/trace_size_small"] = 50;
    settings[L"app_settings/trace_size_normal"] = 100;
    EXPECT_EQ(activate(L"trace_size_normal_menu"), 1);
    EXPECT_EQ(size(first), 100);
    EXPECT_EQ(size(second), 100);
    EXPECT_EQ(document->getUndoStackSize(), steps + 1);
    EXPECT_EQ(stateOf(L"trace_size_normal_menu"), 2) << "the common size's item is checked";
    EXPECT_EQ(stateOf(L"trace_size_small_menu"), 0);

    document->removeFromDocumentSet(1, second);
    EXPECT_EQ(activate(L"trace_size_small_menu"), 1);
    document->insertInDocumentSet(1, second);
    EXPECT_EQ(stateOf(L"trace_size_normal_menu"), 0) << "sizes 50 and 100";
    EXPECT_EQ(stateOf(L"trace_size_small_menu"), 0);
    EXPECT_EQ(activate(L"edit_clear_trace_menu"), 1);
}

// Layout the menus add: views, pages from templates and the net page.
class LayoutCommandsTest : public MenuCommandsTest {
protected:
    void SetUp() override
    {
        MenuCommandsTest::SetUp();
        ASSERT_TRUE(registerScripted<recordingWindow>(de::id::object));
        window = DECreateObject(recordingWindow, nullptr, nullptr);
        document->mDocumentWindow = window;
    }

    void TearDown() override
    {
        document->mDocumentWindow = nullptr;
        DEDestroyObject(window);
        MenuCommandsTest::TearDown();
    }

    sDEObject* item(const wchar_t* key)
    {
        sDEObject* menu = DECreateObject(id::menu, documentObject, nullptr);
        DEAssignSpecificID(menu, DEGetStringIndex(key, 1));
        return menu;
    }

    static DEPageInfo pageInfo(sDEObject* p)
    {
        DEPageInfo info{};
        DEProcessMessage(p, id::get_page_info, &info);
        return info;
    }

    sDEObject* window = nullptr;
};

constexpr int foldedNet = 7143;
constexpr int unreadablePage = 7144;

TEST_F(LayoutCommandsTest, ANetPageComesRightAfterTheActivePageAndShowsTheTargetNet)
{
    ASSERT_TRUE(registerScripted<foldedNet>(geometry::polynet3));
    answer(foldedNet, geometry::get_polynet3_info, [](sDEObject*, void* data) {
        static_cast<DEPolynet3Info*>(data)->type = DE_POLYNET_FOLDED;
        return 1;
    });
    std::vector<DEWorkspaceUpdate> updates;
    const ScopedAnswer recording(recordingWindow, id::update_workspace_layout, [&](sDEObject*, void* data) {
        updates.push_back(*static_cast<DEWorkspaceUpdate*>(data));
        return 1;
    });
    item(L"document_insert_net_page_menu");
    item(L"context_insert_net_page_menu");
    EXPECT_EQ(activate(L"document_insert_net_page_menu"), 0) << "no target net";

    sDEObject* pages[] = {page, DECreateObject(id::page, documentObject, nullptr),
                          DECreateObject(id::page, documentObject, nullptr)};
    for (int i = 0; i < 3; ++i) {
        DEPageInfo info{21.0, 29.7, i + 1, nullptr, nullptr};
        DEProcessMessage(pages[i], id::set_page_info, &info);
    }
    DESetAttribute(documentObject, id::active_page, 1, &pages[1]);
    sDEObject* net = DECreateObject(foldedNet, documentObject, nullptr);
    const int steps = document->getUndoStackSize();

    EXPECT_EQ(activate(L"context_insert_net_page_menu"), 1);
    sDEObject* netPage = document->getActivePage();
    ASSERT_NE(netPage, nullptr);
    EXPECT_TRUE(std::ranges::find(pages, netPage) == std::end(pages)) << "a new page is active";
    EXPECT_EQ(pageInfo(netPage).number, 3);
    EXPECT_EQ(pageInfo(netPage).width, 21.0);
    EXPECT_EQ((std::vector<int>{pageInfo(pages[0]).number, pageInfo(pages[1]).number, pageInfo(pages[2]).number}),
              (std::vector<int>{1, 2, 4}));
    sDEObject* netView = document->getActiveView();
    ASSERT_TRUE(netView && DEIsA(netView, id::gnetview3) > 0);
    EXPECT_EQ(DEGetAttributeSize(netPage, id::views), 1);
    EXPECT_EQ(DEGetAttributeElement(netPage, id::views, 0), netView);
    EXPECT_EQ(DEGetAttributeElement(netView, id::target_polynet, 0), net);
    DEViewValues values{};
    ASSERT_EQ(DEProcessMessage(netView, id::get_view_values, &values), 1);
    EXPECT_DOUBLE_EQ(values.width, 18.0);
    EXPECT_DOUBLE_EQ(values.height, 26.7);
    EXPECT_DOUBLE_EQ(values.x, 1.5);
    EXPECT_DOUBLE_EQ(values.y, 1.5);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_TRUE(updates[0].repaintArea);
    EXPECT_FALSE(updates[0].setOffsets);
    EXPECT_EQ(receivedBy(window, id::scroll_to_layout_object).size(), 1u);
    EXPECT_EQ(document->getUndoStackSize(), steps + 1);

    // A page that cannot be read stops the command, which takes back what it made.
    ASSERT_TRUE(registerScripted<unreadablePage>(id::page));
    answer(unreadablePage, id::get_page_info, [](sDEObject*, void*) { return -1; });
    DECreateObject(unreadablePage, documentObject, nullptr);
    const std::size_t madePages = membersOf(id::page).size();
    const std::size_t madeViews = membersOf(id::gnetview3).size();
    EXPECT_EQ(activate(L"document_insert_net_page_menu"), -1);
    EXPECT_EQ(membersOf(id::page).size(), madePages);
    EXPECT_EQ(membersOf(id::gnetview3).size(), madeViews);
    EXPECT_EQ(pageInfo(pages[2]).number, 4) << "no page renumbered";
    EXPECT_EQ(document->getUndoStackSize(), steps + 1);
}

TEST_F(LayoutCommandsTest, TheActivePageIsCopiedAsLayoutAndRemovedWithItsViews)
{
    item(L"document_copy_page_menu");
    item(L"document_remove_page_menu");
    ASSERT_EQ(document->getActivePage(), page);
    DEClipboardData layout{DE_CLIPBOARD_LAYOUT, nullptr};
    EXPECT_EQ(activate(L"document_copy_page_menu"), 1);
    EXPECT_EQ(DEProcessMessage(clipboard, id::has_clipboard_data, &layout), 1);
    const int steps = document->getUndoStackSize();
    std::vector<DEWorkspaceUpdate> updates;
    const ScopedAnswer recording(recordingWindow, id::update_workspace_layout, [&](sDEObject*, void* data) {
        updates.push_back(*static_cast<DEWorkspaceUpdate*>(data));
        return 1;
    });

    EXPECT_EQ(activate(L"document_remove_page_menu"), 1);
    ASSERT_FALSE(updates.empty()) << "the window would draw the page it no longer has";
    EXPECT_TRUE(updates.back().repaintArea);
    EXPECT_TRUE(membersOf(id::page).empty());
    EXPECT_TRUE(membersOf(id::view).empty()) << "its view goes with it";
    EXPECT_EQ(document->getUndoStackSize(), steps + 1);
    EXPECT_EQ(activate(L"document_copy_page_menu"), 0) << "no active page";
    EXPECT_EQ(activate(L"document_remove_page_menu"), 0);
    page = nullptr;
    view = nullptr;
}

// A view dragged over from another page still shows that page's layers. When that page goes they
// leave the view's list, and a view left with none shows its own page's default layer rather than
// draw nothing; Undo gives both views their layers back.
TEST_F(LayoutCommandsTest, ViewsShowingTheLayersOfARemovedPageKeepALayerOfTheirOwn)
{
    sDEObject* other = secondPage();
    const DEPageInfo first = pageInfo(page);
    const DEPageInfo second = pageInfo(other);
    sDEObject* dragged = DECreateObject(id::view, documentObject, nullptr);
    sDEObject* both = DECreateObject(id::view, documentObject, nullptr);
    sDEObject* views[] = {dragged, both};
    DESetAttribute(other, id::views, 2, views);
    sDEObject* firstLayers[] = {first.defaultLayer, first.hiddenLayer};
    sDEObject* mixed[] = {second.hiddenLayer, first.defaultLayer};
    sDEObject* shownByView = first.defaultLayer;
    DESetAttribute(view, id::layers, 1, &shownByView);
    DESetAttribute(dragged, id::layers, 2, firstLayers);
    DESetAttribute(both, id::layers, 2, mixed);
    ASSERT_EQ(document->markRecoveryState(false), 1);
    const auto shown = [](sDEObject* v) {
        DEViewInfo info{};
        DEProcessMessage(v, id::get_view_info, &info);
        return std::vector<int>(info.attrValues.layers, info.attrValues.layers + info.attrValues.nLayers);
    };

    item(L"document_remove_page_menu");
    ASSERT_EQ(document->getActivePage(), page);
    EXPECT_EQ(activate(L"document_remove_page_menu"), 1);
    EXPECT_EQ(shown(dragged), std::vector<int>{3});
    EXPECT_EQ(shown(both), std::vector<int>{4});

    // Undo makes the members without an id again by their places: the views are told by what
    // they show.
    ASSERT_EQ(document->undo(1), 1);
    std::vector<std::vector<int>> listed;
    for (sDEObject* p : membersOf(id::page))
        for (int i = 0; i < DEGetAttributeSize(p, id::views); ++i)
            listed.push_back(shown(DEGetAttributeElement(p, id::views, i)));
    std::ranges::sort(listed);
    EXPECT_EQ(listed, (std::vector<std::vector<int>>{{1}, {1, 2}, {4, 1}}));
    page = nullptr;
    view = nullptr;
}

TEST_F(LayoutCommandsTest, AViewItemCopiesItsTemplateOntoTheActivePageAndTheDialogChoosesTheItem)
{
    ASSERT_TRUE(registerScripted<id::view_selection_dialog>(de::id::object));
    int chosen = 0;
    answer(id::view_selection_dialog, id::run_modal_dialog, [&](sDEObject*, void* data) {
        EXPECT_EQ(data, nullptr);
        return chosen;
    });
    // View templates are members of a plain object of the application, whose copies documents take.
    sDEObject* templates = DECreateObject(de::id::object, recorder, nullptr);
    DEAssignSpecificID(templates, DEGetStringIndex(L"view_templates", 1));
    read(templates, "<view><object_id>plain_view</object_id><width>4</width><height>3</height></view>"
                    "<real><object_id>no_view</object_id><value>1</value></real>"
                    "<history><object_id>history_text</object_id></history><tview><object_id>history_view</object_id>"
                    "<width>4</width><height>3</height><object_attributes><in_text>history_text</in_text>"
                    "</object_attributes></tview>");
    // Read alone, the text view has not yet declared its text an input.
    DEProcessMessage(DEGetMemberByID(templates, DEGetStringIndex(L"history_view", 0)), de::id::link_attributes, nullptr);
    for (const char* kind : {"plain_view", "no_view", "history_view"})
        read(documentObject, std::string("<menu><object_id>") + kind + "_menu</object_id><reference><object_id>" + kind
                                 + "</object_id><object_attributes><reference_target>../../view_templates/" + kind
                                 + "</reference_target></object_attributes></reference></menu>");
    item(L"document_insert_view_menu");
    const int steps = document->getUndoStackSize();

    DEPageInfo size{21.0, 29.7, 1, nullptr, nullptr};
    DEProcessMessage(page, id::set_page_info, &size);
    sDEObject* layer = pageInfo(page).defaultLayer;
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(activate(L"plain_view_menu"), 1);
    ASSERT_EQ(DEGetAttributeSize(page, id::views), 2);
    sDEObject* inserted = DEGetAttributeElement(page, id::views, 1);
    EXPECT_EQ(DEGetOwner(inserted), documentObject) << "a copy, not the template";
    EXPECT_EQ(DEGetAttributeElement(inserted, id::layers, 0), layer)
        << "a template cannot name the document's layers: the copy shows the page's default layer";
    EXPECT_EQ(document->getUndoStackSize(), steps + 1);
    EXPECT_EQ(activate(L"no_view_menu"), 0) << "an item whose choice is no view is no view item";

    // The history as a text view is shown like any view: on the active page, with its own text.
    EXPECT_EQ(activate(L"history_view_menu"), 1);
    ASSERT_EQ(DEGetAttributeSize(page, id::views), 3);
    sDEObject* history = DEGetAttributeElement(page, id::views, 2);
    EXPECT_GT(DEIsA(history, id::tview), 0);
    sDEObject* text = DELookupAttributeElement(history, id::in_text, 0, 1, 0);
    EXPECT_GT(DEIsA(text, id::history), 0);
    EXPECT_EQ(DEGetOwner(text), documentObject);
    EXPECT_EQ(document->getUndoStackSize(), steps + 2);

    EXPECT_EQ(activate(L"document_insert_view_menu"), 0) << "cancelled";
    chosen = -1;
    EXPECT_EQ(activate(L"document_insert_view_menu"), -1);
    chosen = DEGetStringIndex(L"plain_view_menu", 0);
    EXPECT_EQ(activate(L"document_insert_view_menu"), 1);
    EXPECT_EQ(DEGetAttributeSize(page, id::views), 4);
    EXPECT_EQ(document->getUndoStackSize(), steps + 3);
}

TEST_F(LayoutCommandsTest, APageFromTheChosenTemplateIsAddedUnderTheDialogsPageTitle)
{
    ASSERT_TRUE(registerScripted<id::template_selection_dialog>(de::id::object));
    read(recorder, "<string><object_id>tsd_page_caption_string</object_id><value>Pick a page</value></string>");
    const std::string path = ::testing::TempDir() + "page-template.kx3";
    {
        std::FILE* file = std::fopen(path.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs("<document><page><object_id>#1</object_id><object_attributes><views>#2</views></object_attributes>"
                   "</page><view><object_id>#2</object_id><width>4</width><height>3</height></view></document>",
                   file);
        std::fclose(file);
    }
    int status = 0;
    std::wstring chosenPath = L"/no/such/template.kx3";
    std::wstring title;
    answer(id::template_selection_dialog, id::set_window_title, [&](sDEObject*, void* data) {
        title = static_cast<const wchar_t*>(data);
        return 0;
    });
    answer(id::template_selection_dialog, id::run_modal_dialog, [&](sDEObject*, void* data) {
        auto* request = static_cast<DETemplateSelectionData*>(data);
        EXPECT_EQ(request->size, 1024);
        std::wcsncpy(request->buffer, chosenPath.c_str(), std::size_t(request->size));
        return status;
    });
    item(L"document_insert_page_menu");
    const std::size_t pages = membersOf(id::page).size();
    const int steps = document->getUndoStackSize();

    EXPECT_EQ(activate(L"document_insert_page_menu"), 0) << "cancelled";
    EXPECT_EQ(title, L"Pick a page");
    status = -1;
    EXPECT_EQ(activate(L"document_insert_page_menu"), -1);
    status = 1;
    EXPECT_EQ(activate(L"document_insert_page_menu"), 0) << "a template that cannot be read";
    EXPECT_EQ(membersOf(id::page).size(), pages);
    chosenPath.assign(path.begin(), path.end());
    EXPECT_EQ(activate(L"document_insert_page_menu"), 1);
    EXPECT_EQ(membersOf(id::page).size(), pages + 1);
    EXPECT_EQ(document->getUndoStackSize(), steps + 1);
    std::remove(path.c_str());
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

TEST_F(MenuStatesTest, ViewItemsFollowTheActiveViewAndOtherItemsKeepTheirOwnState)
{
    read(documentObject, "<menu><object_id>context_show_hidden_menu</object_id></menu>"
                         "<menu><object_id>document_history_window_menu</object_id></menu>"
                         "<menu><object_id>some_item_menu</object_id><menu_state>checked</menu_state></menu>");
    const auto state = [&](const wchar_t* key) {
        DEMenuValue value{DEGetMemberByID(documentObject, DEGetStringIndex(key, 0)), nullptr, 0};
        DEProcessMessage(documentObject, id::get_menu_value, &value);
        return value.state;
    };
    sDEObject* hidden = document->getHiddenLayer();
    EXPECT_EQ(state(L"context_show_hidden_menu"), 0u);
    DESetAttribute(view, id::layers, 1, &hidden);
    EXPECT_EQ(state(L"context_show_hidden_menu"), 2u) << "the view shows the hidden layer";
    EXPECT_EQ(state(L"some_item_menu"), 2u) << "the item's own state";
    EXPECT_EQ(state(L"document_history_window_menu"), 1u) << "no 3D view";

    DEClearAttribute(page, id::views);
    DEClearAttribute(documentObject, id::active_view);
    EXPECT_EQ(state(L"context_show_hidden_menu"), 1u) << "no active view";
}

TEST_F(MenuStatesTest, TheContextMenuOffersTheStylesOfTheSelectionsKindAndItsPrecision)
{
    EXPECT_EQ(document->setupContextualMenu(1), nullptr) << "no contextual menu";
    read(documentObject,
         "<menu><object_id>document_context_menu</object_id></menu>"
         "<menu><object_id>style_curve_color_menu</object_id></menu><menu><object_id>style_border_color_menu</object_id></menu>"
         "<menu><object_id>style_curve_style_menu</object_id></menu><menu><object_id>style_border_style_menu</object_id></menu>"
         "<real><object_id>%32_numerical_precision</object_id><value>2</value></real>"
         "<real><object_id>%33_numerical_precision</object_id><value>3</value></real>"
         "<menu><object_id>%32_numerical_precision_menu</object_id><reference><object_id>%32_numerical_precision</object_id>"
         "<object_attributes><reference_target>../%32_numerical_precision</reference_target></object_attributes></reference></menu>"
         "<menu><object_id>%33_numerical_precision_menu</object_id><reference><object_id>%33_numerical_precision</object_id>"
         "<object_attributes><reference_target>../%33_numerical_precision</reference_target></object_attributes></reference></menu>"
         "<menu><object_id>numerical_precision_menu</object_id><object_attributes><submenus>"
         "%32_numerical_precision_menu %33_numerical_precision_menu</submenus></object_attributes></menu>");
    const auto state = [&](const wchar_t* key) {
        DEMenuValue value{DEGetMemberByID(documentObject, DEGetStringIndex(key, 0)), nullptr, 0};
        EXPECT_NE(value.menu, nullptr) << key;
        DEProcessMessage(value.menu, id::get_menu_value, &value);
        return value.state;
    };

    // Lines are curves: their items show and the border items hide; a plane's lines are borders.
    const struct {
        int kind;
        unsigned curve;
        unsigned border;
    } kinds[] = {{geometry::line3, 0, 8}, {geometry::plane3, 8, 0}};
    for (const auto& k : kinds) {
        document->clearDocumentSet(1);
        document->insertInDocumentSet(1, DECreateObject(k.kind, documentObject, nullptr));
        ASSERT_NE(document->setupContextualMenu(1), nullptr);
        for (const wchar_t* item : {L"style_curve_color_menu", L"style_curve_style_menu"})
            EXPECT_EQ(state(item), k.curve) << k.kind;
        for (const wchar_t* item : {L"style_border_color_menu", L"style_border_style_menu"})
            EXPECT_EQ(state(item), k.border) << k.kind;
        EXPECT_EQ(state(L"numerical_precision_menu"), 8u) << "no number selected";
    }

    // A number shown with 3 decimals checks the item of 3; choosing 2 shows it with 2.
    sDEObject* number = DECreateObject(de::id::real, documentObject, nullptr);
    int precision[2] = {3, 0};
    DEProcessMessage(number, de::id::set_numerical_precision, precision);
    document->clearDocumentSet(1);
    document->insertInDocumentSet(1, number);
    ASSERT_NE(document->setupContextualMenu(1), nullptr);
    EXPECT_EQ(state(L"numerical_precision_menu"), 0u);
    EXPECT_EQ(state(L"3_numerical_precision_menu"), 2u);
    EXPECT_EQ(state(L"2_numerical_precision_menu"), 0u);
    EXPECT_EQ(activate(L"2_numerical_precision_menu"), 1);
    DEProcessMessage(number, de::id::get_numerical_precision, precision);
    EXPECT_EQ(precision[0], 2);
}

TEST_F(MenuStatesTest, APointsHiddenPartsItemIsCheckedWhileItDrawsThemAndItsCommandInvertsTheFlag)
{
    read(documentObject, "<menu><object_id>document_context_menu</object_id></menu>"
                         "<menu><object_id>style_render_hidden_parts_menu</object_id></menu>");
    const auto state = [&] {
        DEMenuValue value{DEGetMemberByID(documentObject, DEGetStringIndex(L"style_render_hidden_parts_menu", 0)), nullptr, 0};
        DEProcessMessage(value.menu, id::get_menu_value, &value);
        return value.state;
    };
    sDEObject* p = freePoint(0, 0, 0);
    document->clearDocumentSet(1);
    ASSERT_NE(document->setupContextualMenu(1), nullptr);
    EXPECT_EQ(state(), 8u) << "nothing selected has hidden parts";
    document->insertInDocumentSet(1, p);
    ASSERT_NE(document->setupContextualMenu(1), nullptr);
    EXPECT_EQ(state(), 2u) << "a point draws its hidden parts";

    styles.clear();
    EXPECT_EQ(activate(L"style_render_hidden_parts_menu"), 1);
    ASSERT_EQ(styles.size(), 1u);
    EXPECT_EQ(styles[0].state[0] & 1, 1) << "the flag inverted, sent to the application";
    // Applied as the application applies it: the point leaves its hidden parts out.
    DEProcessMessage(p, de::id::engine_message_2136, &styles[0]);
    ASSERT_NE(document->setupContextualMenu(1), nullptr);
    EXPECT_EQ(state(), 0u);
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
