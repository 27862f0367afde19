// A document window on a recording document: the document lays its workspace out as one page
// holding one 3D view, and keeps every input event and render request it receives.
#ifndef KX3DE_INTERFACE_QT_TESTS_DOCUMENT_FIXTURE_H
#define KX3DE_INTERFACE_QT_TESTS_DOCUMENT_FIXTURE_H

#include "interface-qt-fixture.h"

#include "document/document-window.h"
#include "interface-qt/document-rendering-area.h"
#include "x-input.h"

#include <QTest>

namespace deqt::test {

// Puts a real document window on scripted document, page and view objects, so that tests see what
// the window sends. SetUp registers classes and answers first, then creates the objects and takes
// the widget and its rendering area from the window object. Input events and render requests are
// appended to two vectors in order of arrival. showActive empties both once the window is up and
// the pointer placed, so a test then reads what it caused itself. Destroying the document in
// TearDown takes the window with it.
struct ReceivedEvent {
    int kind;
    int x, y;
    int modifiers;
    // Whether the event came with a pick vector; the vector itself is not kept.
    bool picked;
    // The object of the box the event was sent for: the page or view.
    sDEObject* box;
    double speedX;
};

// The clip rectangle is in workspace coordinates, so it does not shift with scrolling.
struct ReceivedRender {
    bool pick;
    int clipX, clipY, clipWidth, clipHeight;
};

class DocumentTest : public LibraryTest {
protected:
    // Workspace geometry: the page fills the workspace, the view sits inside it.
    static constexpr QRect kPage{0, 0, 900, 1200};
    static constexpr QRect kView{40, 40, 300, 200};

    void SetUp() override
    {
        LibraryTest::SetUp();
        ASSERT_TRUE(registerScripted<id::document>(de::id::object));
        ASSERT_TRUE(registerScripted<id::view>(de::id::object));
        // This class is based on id::view, which is therefore registered before it.
        ASSERT_TRUE(registerScripted<id::gview3>(id::view));
        ASSERT_TRUE(registerScripted<kPageClass>(de::id::object));
        answer(id::document, id::process_input_event, [this](sDEObject*, void* data) {
            auto* event = static_cast<DEInputEvent*>(data);
            // Events of kind 0 are answered like the others but not recorded, so the tests' lists
            // of kinds leave them out.
            if (event->kind != 0)
                events.push_back({event->kind, event->x, event->y, event->modifiers, event->pickVector != nullptr,
                                  event->viewBox ? event->viewBox->object : nullptr, event->speedX});
            return 1;
        });
        answer(id::document, id::get_document_values, [](sDEObject*, void* data) {
            // At scale 1 a workspace unit is a pixel, which lets viewPoint convert by adding and
            // subtracting alone.
            static_cast<DEDocumentValues*>(data)->displayScale = 1.0;
            return 1;
        });
        answer(id::document, id::set_document_values, [](sDEObject*, void*) { return 1; });
        answer(id::document, id::get_document_workspace_layout, [this](sDEObject*, void* data) {
            auto* layout = static_cast<DEDocumentWorkspaceLayout*>(data);
            layout->width = kPage.width();
            layout->height = kPage.height();
            // Page and view are read when the layout is asked for, not when the answer is
            // registered, so SetUp can create them later. Each request gets new boxes.
            layout->boxes = DECreateBoxHierarchy(kPage.x(), kPage.y(), kPage.width(), kPage.height(), page, nullptr);
            if (layout->boxes)
                layout->boxes->child = DECreateBoxHierarchy(kView.x(), kView.y(), kView.width(), kView.height(),
                                                            view, layout->boxes);
            return 1;
        });
        answer(id::document, id::glrender_document_workspace, [this](sDEObject*, void* data) {
            auto* request = static_cast<DERenderDocumentWorkspace*>(data);
            renders.push_back({request->pickVector != nullptr, request->clipX, request->clipY, request->clipWidth,
                               request->clipHeight});
            return 1;
        });
        document = DECreateObject(id::document, application, nullptr);
        page = DECreateObject(kPageClass, document, nullptr);
        view = DECreateObject(id::gview3, document, nullptr);
        windowObject = DECreateObject(id::document_window, document, nullptr);
        ASSERT_NE(windowObject, nullptr);
        // The rep is the address of a slot that holds the widget's pointer, hence the extra
        // dereference.
        window = static_cast<DocumentWindow*>(*static_cast<void**>(DEGetRep(windowObject, id::document_window)));
        ASSERT_NE(window, nullptr);
        area = window->renderingArea();
    }

    void TearDown() override
    {
        // A test that has its document destroyed earlier sets the member to null, so that it is
        // not destroyed a second time here.
        DEDestroyObject(document);
        LibraryTest::TearDown();
    }

    // The window shown, active, laid out and drawn once, with the pointer resting in the view.
    void showActive()
    {
        window->resize(700, 600);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        ASSERT_TRUE(area->hasLayout()) << "the workspace laid out in boxes";
        QTest::qWait(50);
        xinput::moveTo(area->mapToGlobal(viewPoint(60, 60)));
        // Showing the window and moving the pointer produce events and renders of their own, so
        // the clearing comes last.
        events.clear();
        renders.clear();
    }

    // The widget point at (x, y) inside the view.
    QPoint viewPoint(int x, int y) const
    {
        // Adds the view's origin and takes off the scroll offset: (100, 80) is the widget point
        // (140, 120) unscrolled, and (140, 90) when scrolled down by 30.
        return QPoint(kView.x() + x - area->xOffset(), kView.y() + y - area->yOffset());
    }

    std::vector<int> kinds() const
    {
        std::vector<int> found;
        for (const ReceivedEvent& e : events)
            found.push_back(e.kind);
        return found;
    }

    static constexpr int kPageClass = 9110;

    sDEObject* document = nullptr;
    sDEObject* page = nullptr;
    sDEObject* view = nullptr;
    sDEObject* windowObject = nullptr;
    DocumentWindow* window = nullptr;
    DocumentRenderingArea* area = nullptr;
    std::vector<ReceivedEvent> events;
    std::vector<ReceivedRender> renders;
};

} // namespace deqt::test

#endif
