// A new document as the application makes one: the Empty template the build writes, read into the
// document and readied as an opened file is, with the application's view templates, the menu items
// the tests choose, the clipboard and its first state recorded.
#ifndef KX3DE_INTERFACE_TESTS_NEW_DOCUMENT_FIXTURE_H
#define KX3DE_INTERFACE_TESTS_NEW_DOCUMENT_FIXTURE_H

#include "geometry-document-fixture.h"

#include "helpers/engine-objects.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace ui::test {

class NewDocumentTest : public GeometryDocumentTest {
protected:
    void SetUp() override
    {
        GeometryDocumentTest::SetUp();
        DEDestroyObject(view);
        DEDestroyObject(page);
        const std::wstring path = (std::filesystem::path(TIVRA_APPLICATION_FOLDER) / "templates" / "Empty.kx3").wstring();
        sDETreeRep* tree = DEParseTreeRepFromLocalFile(path.c_str());
        ASSERT_NE(tree, nullptr);
        ASSERT_GE(DEParseObjectElements(tree, documentObject, nullptr), 0);
        DEDestroyTreeRep(tree);
        page = membersOf(id::page).at(0);
        view = membersOf(id::gview3).at(0);
        DESetAttribute(documentObject, id::active_page, 1, &page);
        DESetAttribute(documentObject, id::active_view, 1, &view);
        // The template holds some of the items and the clipboard; the application's menus the rest.
        for (const wchar_t* key : {L"edit_copy_menu", L"edit_delete_menu", L"edit_cut_menu", L"select_all_menu",
                                   L"document_remove_page_menu", L"context_center_current_view_on_selection_menu"})
            if (!DEGetMemberByID(documentObject, DEGetStringIndex(key, 1)))
                DEAssignSpecificID(DECreateObject(id::menu, documentObject, nullptr), DEGetStringIndex(key, 1));
        clipboard = DEGetMemberByID(documentObject, DEGetStringIndex(L"clipboard", 1));
        ASSERT_NE(clipboard, nullptr);
        // The application's templates of a 3D view and of the construction history's text view.
        sDEObject* templates = DECreateObject(de::id::object, application, nullptr);
        read(templates,
             "<transfo3><object_id>template_projection</object_id></transfo3>"
             "<gview3><object_id>template_view</object_id><width>9</width><height>6</height>"
             "<object_attributes><projection>template_projection</projection></object_attributes></gview3>"
             "<free_crystal_ball3><point3><object_id>#1</object_id><value>(0,0,0,1)</value></point3>"
             "<object_attributes><out_transfo>template_projection</out_transfo><in_center>#1</in_center>"
             "</object_attributes></free_crystal_ball3>"
             "<history><object_id>construction_history</object_id></history>"
             "<tview><object_id>normal_text_view</object_id><width>19</width><height>11</height>"
             "<object_attributes><in_text>construction_history</in_text></object_attributes></tview>");
        viewTemplate = DEGetMemberByID(templates, DEGetStringIndex(L"template_view", 0));
        historyTemplate = DEGetMemberByID(templates, DEGetStringIndex(L"normal_text_view", 0));
        ASSERT_NE(viewTemplate, nullptr);
        ASSERT_NE(historyTemplate, nullptr);
        DEProcessMessage(documentObject, id::queue_document_tasks, nullptr);
        DEProcessTasks(0);
        ASSERT_EQ(document->markRecoveryState(false), 1) << "the baseline";
    }

    int activate(const wchar_t* key)
    {
        DEMenuActivated info{DEGetMemberByID(documentObject, DEGetStringIndex(key, 0)), nullptr};
        const int answer = DEProcessMessage(documentObject, id::notify_menu_activated, &info);
        DEProcessTasks(0);
        return answer;
    }

    int stack(int which, int count)
    {
        DEUndoRedoData data{which, count};
        const int answer = DEProcessMessage(documentObject, id::operate_document_stack, &data);
        DEProcessTasks(0);
        return answer;
    }

    // A view made from the template onto the active page, as Insert View makes it.
    sDEObject* insertedView(sDEObject* fromTemplate)
    {
        const std::vector<sDEObject*> before = membersOf(id::view);
        EXPECT_EQ(document->insertView(fromTemplate), 1);
        DEProcessTasks(0);
        for (sDEObject* made : membersOf(id::view))
            if (std::ranges::find(before, made) == before.end())
                return made;
        ADD_FAILURE() << "no view inserted";
        return nullptr;
    }

    // The selection of one object, then Center View on Selection for the active view.
    void centreOn(sDEObject* object)
    {
        document->clearDocumentSet(1);
        document->insertInDocumentSet(1, object);
        ASSERT_EQ(activate(L"context_center_current_view_on_selection_menu"), 1);
    }

    void selectView(sDEObject* shown)
    {
        document->clearDocumentSet(1);
        document->clearDocumentSet(3);
        document->insertInDocumentSet(3, shown);
    }

    static sDEObject* ballOf(sDEObject* shown)
    {
        sDEObject* projection = DEGetAttributeElement(shown, id::projection, 0);
        sDEObject* ball = projection ? DEGetControllingRelation(projection) : nullptr;
        return isA(ball, geometry::free_crystal_ball3) ? ball : nullptr;
    }

    static sDEObject* centreOf(sDEObject* shown)
    {
        sDEObject* ball = ballOf(shown);
        return ball ? DEGetAttributeElement(ball, geometry::in_center, 0) : nullptr;
    }

    static std::vector<sDEObject*> layersOf(sDEObject* shown)
    {
        std::vector<sDEObject*> layers;
        for (int i = 0; i < DEGetAttributeSize(shown, id::layers); ++i)
            if (sDEObject* layer = DELookupAttributeElement(shown, id::layers, i, 1, de::id::layer))
                layers.push_back(layer);
        return layers;
    }

    sDEObject* defaultLayer(sDEObject* of) const { return DEGetMemberByID(of, DEGetStringIndex(L"default_layer", 0)); }

    // What no command a user reaches may break: every member's id names it alone, every 3D view
    // turns by a ball about a centre and shows a layer of the document, and no point is left that
    // no relation makes and nothing shows or uses.
    ::testing::AssertionResult isWhole()
    {
        std::set<int> ids;
        for (sDEObject* member : membersOf(0))
            if (const int memberId = DEGetID(member); memberId != 0 && !ids.insert(memberId).second)
                return ::testing::AssertionFailure() << "the id " << memberId << " names two members";
        for (sDEObject* shown : membersOf(id::gview3)) {
            sDEObject* ball = ballOf(shown);
            if (!ball)
                return ::testing::AssertionFailure() << "a 3D view without its crystal ball";
            if (!centreOf(shown))
                return ::testing::AssertionFailure() << "a crystal ball without its centre";
            if (layersOf(shown).empty())
                return ::testing::AssertionFailure() << "a 3D view that shows no layer";
        }
        for (sDEObject* point : membersOf(geometry::point3)) {
            const bool used = DEGetControllingRelation(point) || DEGetFirstMatchingObserver(point, DE_LINK_INPUT, 0)
                           || DEGetAttributeSize(point, de::id::engine_attribute_2064) > 0;
            if (!used)
                return ::testing::AssertionFailure() << "a point that no relation makes and nothing shows or uses";
        }
        return ::testing::AssertionSuccess();
    }

    sDEObject* clipboard = nullptr;
    sDEObject* viewTemplate = nullptr;
    sDEObject* historyTemplate = nullptr;
};

} // namespace ui::test

#endif
