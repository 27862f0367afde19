/*
 * Checks the behaviour that palettes have in common by looping over a table of class ids, widget
 * names and expected values. It covers creation as a dock or as a free tool window, creation that
 * fails, the refresh at show, and docks that are deleted or do not fit their main window. Tests
 * that loop over allPalettes() include the expression palette, while the others use kPalettes or
 * entries picked from it. The palette's name is added to most checks, because a failure inside a
 * loop would not tell which palette it concerns.
 */
#include "palette-window-fixture.h"

#include "platform/platform.h"

#include <QPushButton>

namespace deqt::test {
namespace {

// One row of expectations: name and dock are object names to search for, x is the left edge of the
// free window, and repText is the condition reported once the palette widget is gone.
struct Palette {
    int classId;
    const char* name;
    const char* dock;
    int x;
    const wchar_t* repText;
};

// The palettes whose rep holds the palette and its top widget.
const Palette kPalettes[] = {
    {id::view_palette, "ViewPalette", "ViewPaletteDock", 400, L"rep->viewPalette!=0"},
    {id::animation_palette, "AnimationPalette", "AnimationPaletteDock", 450, L"rep->animationPalette!=0"},
    {id::replay_construction_palette, "ReplayConstructionPalette", "ReplayConstructionPaletteDock", 480,
     L"rep->replayPalette!=0"},
    {id::coordinates_palette, "CoordinatesPalette", "CoordinatesPaletteDock", 450, L"rep->coordinatesPalette!=0"},
};
// repText is null because the one test that reads it loops over kPalettes only.
const Palette kExpressionPalette{id::expression_palette, "ExpressionPalette", "ExpressionPaletteDock", 450, nullptr};

// Every palette: the four and the expression palette, which is made the same way.
std::vector<Palette> allPalettes()
{
    std::vector<Palette> all(std::begin(kPalettes), std::end(kPalettes));
    all.push_back(kExpressionPalette);
    return all;
}

using PaletteFrameTest = PaletteWindowTest;

TEST_F(PaletteFrameTest, UnderAMainWindowAPaletteIsAHiddenDockInTheRightAreaWithItsCaption)
{
    for (const Palette& p : allPalettes()) {
        // makePalette() creates the main window just once, so the docks of all rounds gather in
        // the same one and are told apart by object name.
        ASSERT_NE(makePalette(p.classId, true), nullptr) << p.name;
        auto* dock = mainWindow->findChild<QDockWidget*>(QLatin1String(p.dock));
        ASSERT_NE(dock, nullptr) << p.name;
        EXPECT_FALSE(dock->isVisible()) << p.name;
        EXPECT_EQ(mainWindow->dockWidgetArea(dock), Qt::RightDockWidgetArea) << p.name;
        EXPECT_FALSE(dock->allowedAreas() & Qt::TopDockWidgetArea) << p.name;
        ASSERT_NE(dock->widget(), nullptr);
        EXPECT_EQ(dock->widget()->objectName(), QLatin1String(p.name));
        EXPECT_EQ(dock->windowTitle(), dock->widget()->windowTitle()) << p.name;
        EXPECT_FALSE(dock->windowTitle().isEmpty()) << p.name;
    }
}

TEST_F(PaletteFrameTest, WithoutAMainWindowAPaletteIsAHiddenToolWindowBelowTheMenuBar)
{
    for (const Palette& p : allPalettes()) {
        ASSERT_NE(makePalette(p.classId, false), nullptr) << p.name;
        auto* palette = widgetNamed<QWidget>(p.name);
        ASSERT_NE(palette, nullptr) << p.name;
        EXPECT_TRUE(palette->isWindow()) << p.name;
        EXPECT_EQ(palette->windowType(), Qt::Tool) << p.name;
        EXPECT_FALSE(palette->isVisible()) << p.name;
        // The top edge lies 5 below the menu bar: with a bar of 20, the view palette would stand
        // at (400, 25).
        EXPECT_EQ(palette->pos(), QPoint(p.x, platform::GetMBarHeight() + 5)) << p.name;
    }
}

TEST_F(PaletteFrameTest, CreationNeedsAParentWindowThatAnswers)
{
    for (const Palette& p : allPalettes()) {
        EXPECT_EQ(DECreateObject(p.classId, application, nullptr), nullptr) << p.name;
        EXPECT_TRUE(console.reported(L"parentWindow != 0")) << p.name;
        // A failed creation must not leave a widget behind.
        EXPECT_EQ(widgetNamed<QWidget>(p.name), nullptr) << p.name;
    }
    // Replaces the fixture's answer, so the parent window now exists but fails the query. Creation
    // has to stop at the negative status.
    answer(kTestWindowClass, id::get_child_window_creation_data, [](sDEObject*, void*) { return -1; });
    for (const Palette& p : allPalettes()) {
        EXPECT_EQ(DECreateObject(p.classId, application, window), nullptr) << p.name;
        EXPECT_TRUE(console.reported(L"status >= 0")) << p.name;
    }
}

TEST_F(PaletteFrameTest, RefreshAnswersOneAndShowRefreshesBeforeTheWindowShows)
{
    // The palettes that need no more than a document to be enabled.
    for (const Palette& p : {kPalettes[1], kPalettes[3]}) {
        // The indices above pick the animation and coordinates rows, so reordering kPalettes
        // changes what this loop tests.
        sDEObject* object = makePalette(p.classId, false);
        auto* palette = widgetNamed<QWidget>(p.name);
        ASSERT_NE(palette, nullptr);
        activeDocument = nullptr;
        EXPECT_EQ(DEProcessMessage(object, id::refresh_window, nullptr), 1) << p.name;
        EXPECT_FALSE(palette->isEnabled()) << p.name;

        // The refresh at show finds the document while the window is still hidden.
        activeDocument = document;
        // Starts as true, so the check below also fails if the show never asks for the active
        // document.
        bool shownAtRefresh = true;
        answer(id::application, id::get_active_document, [&](sDEObject*, void* data) {
            shownAtRefresh = palette->isVisible();
            *static_cast<sDEObject**>(data) = activeDocument;
            return 1;
        });
        EXPECT_EQ(DEProcessMessage(object, id::show_window, nullptr), 1) << p.name;
        // Puts the fixture's handler back, because the lambda refers to locals of this round that
        // are about to end.
        answerActiveDocument();
        EXPECT_FALSE(shownAtRefresh) << p.name;
        EXPECT_TRUE(palette->isVisible()) << p.name;
        EXPECT_TRUE(palette->isEnabled()) << p.name;
        EXPECT_EQ(DEProcessMessage(object, id::is_window_shown, nullptr), 1) << p.name;
        DEProcessMessage(object, id::hide_window, nullptr);
        EXPECT_FALSE(palette->isVisible()) << p.name;
    }
}

TEST_F(PaletteFrameTest, ADeletedDockLeavesNoPaletteToRefresh)
{
    for (const Palette& p : kPalettes) {
        sDEObject* object = makePalette(p.classId, true);
        // The palette widget is a child of the dock and dies with it, while the library object
        // lives on. A later refresh has to notice this and answer -1.
        delete mainWindow->findChild<QDockWidget*>(QLatin1String(p.dock));
        EXPECT_EQ(DEProcessMessage(object, id::refresh_window, nullptr), -1) << p.name;
        EXPECT_TRUE(console.reported(p.repText)) << p.name;
    }
}

TEST_F(PaletteFrameTest, AShownDockThatItsMainWindowCannotHoldFloatsBesideIt)
{
    std::vector<sDEObject*> objects;
    for (const Palette& p : kPalettes)
        objects.push_back(makePalette(p.classId, true));
    mainWindow->show();
    // A height of 40 is too little for any of these palettes, so each show has to float the dock,
    // and the floating dock must still be as high as its content needs.
    mainWindow->resize(800, 40);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        auto* dock = mainWindow->findChild<QDockWidget*>(QLatin1String(kPalettes[i].dock));
        DEProcessMessage(objects[i], id::show_window, nullptr);
        EXPECT_TRUE(dock->isVisible()) << kPalettes[i].name;
        EXPECT_TRUE(dock->isFloating()) << kPalettes[i].name;
        EXPECT_GE(dock->height(), dock->widget()->minimumSizeHint().height()) << kPalettes[i].name;
    }
}

TEST_F(PaletteFrameTest, ADockInAMainWindowTallEnoughStaysDocked)
{
    // The counterpart of the test above: makePalette() gives the main window 800 by 600, which
    // leaves room for the dock.
    sDEObject* object = makePalette(id::coordinates_palette, true);
    mainWindow->show();
    DEProcessMessage(object, id::show_window, nullptr);
    auto* dock = mainWindow->findChild<QDockWidget*>(QStringLiteral("CoordinatesPaletteDock"));
    EXPECT_TRUE(dock->isVisible());
    EXPECT_FALSE(dock->isFloating());
}

} // namespace
} // namespace deqt::test
