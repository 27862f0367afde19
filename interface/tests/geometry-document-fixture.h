// A document of the library with the geometry module loaded as the engine loads it: an
// application with its arrow tool, a document with one page and one view, free points in space
// placed by pick rays, and input events with their pick vectors, sent as the rendering area
// sends them.
#ifndef KX3DE_INTERFACE_TESTS_GEOMETRY_DOCUMENT_FIXTURE_H
#define KX3DE_INTERFACE_TESTS_GEOMETRY_DOCUMENT_FIXTURE_H

#include "interface-fixture.h"

#include "events/event-target.h"

#include "ids/geometry-ids.h"

#include "de/de-geometry-records.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace ui::test {

class GeometryDocumentTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_EQ(DELoadModule(L"geometry3", nullptr, KX3DE_GEOMETRY3_FOLDER), 0);
        ASSERT_EQ(InitModule(), 0);
        mk = DEGetMathKernelInstance();
        ASSERT_NE(mk, nullptr);
        ASSERT_TRUE(registerScripted<id::application>(id::settings));
        application = DECreateObject(id::application, nullptr, nullptr);
        arrowTool = DECreateObject(id::arrow_tool, application, nullptr);
        DEAssignSpecificID(arrowTool, id::arrow_tool);
        documentObject = DECreateObject(id::document, application, nullptr);
        ASSERT_NE(documentObject, nullptr);
        document = documentOf(documentObject);
        ASSERT_NE(document, nullptr);
        ASSERT_EQ(document->mArrowTool, arrowTool);
        page = DECreateObject(id::page, documentObject, nullptr);
        view = DECreateObject(id::view, documentObject, nullptr);
        DESetAttribute(page, id::views, 1, &view);
        ASSERT_EQ(document->getActiveView(), view);
        box = DEBoxHierarchy{0, 0, 400, 300, view, nullptr, nullptr, nullptr};
    }

    void TearDown() override
    {
        // The document keeps its active tool by pointer; tools outlive documents in use.
        if (document)
            document->mActiveTool = nullptr;
        DEDestroyObject(application);
        EngineTest::TearDown();
    }

    // The application's tools as its data defines them, read from the generated tools file.
    void loadApplicationTools()
    {
        const std::wstring path = (std::filesystem::path(TIVRA_APPLICATION_FOLDER) / "etc" / "tools.kx3").wstring();
        sDETreeRep* tree = DEParseTreeRepFromLocalFile(path.c_str());
        ASSERT_NE(tree, nullptr);
        // The file also names the toolkit's clipboard, whose class this test does not load.
        EXPECT_GE(DEParseObjectElements(tree, application, nullptr), 0);
        DEDestroyTreeRep(tree);
    }

    sDEObject* applicationTool(const wchar_t* key) { return DEGetMemberByID(application, DEGetStringIndex(key, 0)); }

    // A document window that closes the circle of a tool's activation, with the arrow tool as the
    // document's default tool.
    void letTheWindowActivateTools()
    {
        ASSERT_TRUE(registerScripted<id::window>(de::id::object));
        ASSERT_TRUE(registerScripted<id::document_window>(id::window));
        answer(id::document_window, id::activate_tool, [this](sDEObject*, void* data) {
            DEProcessMessage(documentObject, id::notify_tool_activated, data);
            return 1;
        });
        ASSERT_NE(DECreateObject(id::document_window, documentObject, nullptr), nullptr);
        sDEObject* reference = DECreateObject(de::id::reference, documentObject, nullptr);
        DEAssignSpecificID(reference, DEGetStringIndex(L"default_document_tool", 1));
        DESetAttribute(reference, de::id::reference_target, 1, &arrowTool);
    }

    // A free point in space at (x, y, z), placed by a ray straight down, with an engine id; its
    // class may be one of the test's own derived from point3.
    sDEObject* freePoint(double x, double y, double z, int pointClass = geometry::point3)
    {
        sDEObject* relation = DECreateObject(geometry::free_point_in_space3, documentObject, nullptr);
        sDEObject* point = DECreateObject(pointClass, documentObject, nullptr);
        DESetAttribute(relation, geometry::out_point, 1, &point);
        DEProcessMessage(relation, de::id::link_attributes, nullptr);
        DEPointInSpaceInfo creation{0, 0, z, false, false};
        DEProcessMessage(relation, geometry::set_fpis_creation_info, &creation);
        DEPickVector pv = rayDown(x, y);
        EXPECT_EQ(DEProcessMessage(relation, de::id::set_position_from_pick_vector, &pv), 1);
        EXPECT_EQ(DEProcessMessage(relation, de::id::operate, nullptr), 1);
        DEAssignID(relation);
        DEAssignID(point);
        return point;
    }

    // The output of a new relation of the class on the points, linked and operated once.
    sDEObject* construct(int relationClass, int outAttribute, int outClass, std::vector<sDEObject*> points)
    {
        sDEObject* relation = DECreateObject(relationClass, documentObject, nullptr);
        sDEObject* out = DECreateObject(outClass, documentObject, nullptr);
        DESetAttribute(relation, geometry::in_points, int(points.size()), points.data());
        DESetAttribute(relation, outAttribute, 1, &out);
        DEProcessMessage(relation, de::id::link_attributes, nullptr);
        DEProcessMessage(relation, de::id::operate, nullptr);
        return out;
    }

    // Members read into owner from the text of their elements, one after the other: a member
    // refers only to those before it.
    static void read(sDEObject* owner, const std::string& text)
    {
        const std::string wrapped = "<object>" + text + "</object>";
        sDETreeRep* tree = DEParseTreeRepFromString(wrapped.data(), wrapped.size());
        ASSERT_NE(tree, nullptr);
        for (sDETreeRep* member = tree->child; member; member = member->next)
            EXPECT_NE(DEParseObject(member, owner, 0), nullptr) << text;
        DEDestroyTreeRep(tree);
    }

    static DEPickVector rayDown(double x, double y)
    {
        DEPickVector pv{};
        pv.hasRay = true;
        pv.origin[0] = x;
        pv.origin[1] = y;
        pv.origin[2] = 30;
        pv.direction[2] = -1;
        return pv;
    }

    std::array<double, 3> position(sDEObject* point)
    {
        sMKPoint3* handle = nullptr;
        EXPECT_EQ(DEProcessMessage(point, de::id::get_kernel_handle, &handle), 1);
        double h[4] = {0, 0, 0, 0};
        mk->GetPointDoubleCoordinates3(handle, h);
        return {h[0] / h[3], h[1] / h[3], h[2] / h[3]};
    }

    // Whether the point stands at the place, up to rounding.
    ::testing::AssertionResult isAt(sDEObject* point, std::array<double, 3> expected)
    {
        const std::array<double, 3> at = position(point);
        for (std::size_t i = 0; i < 3; ++i)
            if (std::fabs(at[i] - expected[i]) > 1e-9)
                return ::testing::AssertionFailure()
                    << "(" << at[0] << ", " << at[1] << ", " << at[2] << ") is not (" << expected[0] << ", "
                    << expected[1] << ", " << expected[2] << ")";
        return ::testing::AssertionSuccess();
    }

    // An event over the view whose picks are the given objects, each a direct pick, under a ray
    // straight down onto (x, y).
    struct Event {
        DEInputEvent event{};
        DEPickVector pv{};
        std::vector<DEPickInfo> entries;
    };

    Event over(int kind, std::vector<sDEObject*> picked, double x = 0, double y = 0, int modifiers = 0)
    {
        Event e;
        e.pv = rayDown(x, y);
        for (sDEObject* object : picked) {
            DEPickInfo pick{};
            pick.kind = 1;
            pick.objects[0] = object;
            e.entries.push_back(pick);
        }
        e.event.kind = kind;
        e.event.viewBox = &box;
        e.event.modifiers = modifiers;
        e.event.scale = 0.05;
        return e;
    }

    int send(Event& e)
    {
        e.pv.n = e.pv.nMax = int(e.entries.size());
        e.pv.entries = e.entries.data();
        e.event.pickVector = &e.pv;
        return DEProcessMessage(documentObject, id::process_input_event, &e.event);
    }

    // A click on the object, as the only pick under the pointer.
    int click(sDEObject* picked)
    {
        Event e = over(clickEvent, {picked});
        return send(e);
    }

    // Tool activation runs through the window; without one the test closes the circle.
    void activate(sDEObject* tool)
    {
        DEProcessMessage(documentObject, id::notify_tool_activated, tool);
        ASSERT_EQ(document->mActiveTool, tool);
    }

    // The document's members of a class (0: all), in the engine's order.
    std::vector<sDEObject*> membersOf(int classId) const
    {
        std::vector<sDEObject*> found;
        DEObjectStreamToVector to(found);
        sDEObjectStream stream = to.stream();
        DEGetMembersMatchingClass(documentObject, classId, &stream);
        return found;
    }

    std::vector<sDEObject*> set(int index) const
    {
        return {document->mDocumentSets[std::size_t(index)].begin(), document->mDocumentSets[std::size_t(index)].end()};
    }

    const DEMathKernel* mk = nullptr;
    sDEObject* application = nullptr;
    sDEObject* arrowTool = nullptr;
    sDEObject* documentObject = nullptr;
    Document* document = nullptr;
    sDEObject* page = nullptr;
    sDEObject* view = nullptr;
    DEBoxHierarchy box{};
};

} // namespace ui::test

#endif
