// The library with an application whose active document is a scripted object that answers what
// each test says, and palettes made under a main window (docked) or without one (free).
#ifndef KX3DE_INTERFACE_QT_TESTS_PALETTE_WINDOW_FIXTURE_H
#define KX3DE_INTERFACE_QT_TESTS_PALETTE_WINDOW_FIXTURE_H

#include "interface-qt-fixture.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QWidget>

#include <memory>

namespace deqt::test {

constexpr int kTestDocumentClass = 9103;

class PaletteWindowTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        ASSERT_TRUE(registerScripted<kTestDocumentClass>(de::id::object));
        document = DECreateObject(kTestDocumentClass, application, nullptr);
        answerActiveDocument();
        activeDocument = document;
        window = creationWindow([this] { return creationParent; });
    }

    void answerActiveDocument()
    {
        answer(id::application, id::get_active_document, [this](sDEObject*, void* data) {
            *static_cast<sDEObject**>(data) = activeDocument;
            return activeDocument ? 1 : 0;
        });
    }

    void TearDown() override
    {
        for (sDEObject* palette : palettes)
            DEDestroyObject(palette);
        mainWindow.reset();
        LibraryTest::TearDown();
    }

    // A palette of the class, docked in a main window or free.
    sDEObject* makePalette(int classId, bool docked)
    {
        if (docked && !mainWindow) {
            mainWindow = std::make_unique<QMainWindow>();
            mainWindow->setCentralWidget(new QWidget);
            mainWindow->resize(800, 600);
        }
        creationParent = docked ? mainWindow->centralWidget() : nullptr;
        sDEObject* palette = DECreateObject(classId, application, window);
        if (palette)
            palettes.push_back(palette);
        return palette;
    }

    // The palette widget by its object name, where it lies now.
    template <class Widget>
    Widget* widgetNamed(const char* name)
    {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == QLatin1String(name))
                return qobject_cast<Widget*>(top);
            if (auto* found = top->findChild<Widget*>(QLatin1String(name)))
                return found;
        }
        return nullptr;
    }

    // The messages of that id the document received since the last forgetReceived().
    std::size_t documentReceived(int message) const { return receivedBy(document, message).size(); }

    // Every message the document received that is not one of the queries.
    std::vector<int> documentCommands(std::initializer_list<int> queries) const
    {
        std::vector<int> commands;
        for (const auto& r : scripted().received)
            if (r.object == document && std::find(queries.begin(), queries.end(), r.message) == queries.end())
                commands.push_back(r.message);
        return commands;
    }

    sDEObject* document = nullptr;
    sDEObject* activeDocument = nullptr;
    // The window the palettes are made under, and the widget it answers for its children.
    sDEObject* window = nullptr;
    QWidget* creationParent = nullptr;
    std::unique_ptr<QMainWindow> mainWindow;
    std::vector<sDEObject*> palettes;
};

} // namespace deqt::test

#endif
