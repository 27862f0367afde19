// The help pane: docked on the right of a main window or floating, and showing the help of the
// active document's tool, its pictures included.
#include "interface-qt-fixture.h"

#include "application/help-window.h"
#include "application/translator.h"
#include "interface-qt/picture-resolver.h"
#include "utils/picture-text-browser.h"
#include "window/window.h"

#include "platform/platform.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QPointer>

#include <cstdlib>
#include <memory>

namespace deqt::test {
namespace {

class HelpWindowTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        ASSERT_TRUE(registerScripted<id::document>(de::id::object));
        answer(id::application, id::get_active_document, [this](sDEObject*, void* data) {
            *static_cast<sDEObject**>(data) = document;
            return document ? 1 : 0;
        });
        answer(id::document, id::get_tool_help, [this](sDEObject*, void* data) {
            ++helpAsked;
            if (help.empty())
                return 0;
            sDEOutStream* out = static_cast<DEToolHelp*>(data)->out;
            out->putString(out->data, help.c_str(), int(help.size()));
            return 1;
        });
        window = creationWindow([this] { return parentWidget; });
        document = DECreateObject(id::document, application, nullptr);
        PictureResolver::installAppMimeSourceFactory(application);
    }

    void TearDown() override
    {
        if (object)
            DEDestroyObject(object);
        PictureResolver::removeAppMimeSourceFactory(application);
        EXPECT_TRUE(console.errors().empty());
        LibraryTest::TearDown();
    }

    // The help window made under parent; its pane and the widget that stands for it.
    void create(QWidget* parent)
    {
        parentWidget = parent;
        object = DECreateObject(id::help_window, application, window);
        ASSERT_NE(object, nullptr);
        top = static_cast<WindowRep*>(DEGetRep(object, id::window))->w;
        ASSERT_NE(top, nullptr);
        pane = qobject_cast<HelpWindow*>(top);
        if (!pane)
            pane = top->findChild<HelpWindow*>();
        ASSERT_NE(pane, nullptr);
    }

    int send(int message) { return DEProcessMessage(object, message, nullptr); }
    QString shown() const { return pane->textBrowser1->toPlainText(); }

    QWidget* parentWidget = nullptr;
    sDEObject* window = nullptr;
    sDEObject* document = nullptr;
    sDEObject* object = nullptr;
    QWidget* top = nullptr;
    HelpWindow* pane = nullptr;
    std::wstring help = L"Click to place a point.";
    int helpAsked = 0;
};

TEST_F(HelpWindowTest, InAMainWindowThePaneIsAHiddenDockOnTheRight)
{
    QMainWindow mainWindow;
    auto* inner = new QWidget;
    mainWindow.setCentralWidget(inner);
    mainWindow.show();
    create(inner);
    auto* dock = qobject_cast<QDockWidget*>(top);
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->objectName(), QStringLiteral("HelpDock"));
    EXPECT_EQ(pane->objectName(), QStringLiteral("help"));
    EXPECT_EQ(dock->widget(), pane);
    EXPECT_EQ(mainWindow.dockWidgetArea(dock), Qt::RightDockWidgetArea);
    EXPECT_TRUE(dock->isHidden());
    EXPECT_LE(dock->maximumWidth(), 450);
    EXPECT_EQ(dock->windowTitle(), pane->windowTitle());
    EXPECT_EQ(helpAsked, 0);

    EXPECT_EQ(send(id::show_window), 1);
    EXPECT_TRUE(dock->isVisible());
    EXPECT_EQ(shown(), QStringLiteral("Click to place a point."));
    EXPECT_LE(dock->width(), 450);
}

TEST_F(HelpWindowTest, WithoutAMainWindowThePaneIsAHiddenToolWindowBelowTheMenuBar)
{
    QWidget plain;
    create(&plain);
    EXPECT_EQ(top, pane);
    EXPECT_EQ(pane->objectName(), QStringLiteral("Help"));
    EXPECT_TRUE(pane->isWindow());
    EXPECT_EQ(pane->windowType(), Qt::Tool);
    EXPECT_TRUE(pane->isHidden());
    EXPECT_EQ(pane->pos(), QPoint(600, platform::GetMBarHeight() + 5));
    // No creation window at all is a broken precondition.
    EXPECT_EQ(DECreateObject(id::help_window, application, nullptr), nullptr);
    EXPECT_TRUE(console.reported(L"src/help-window", L"parentWindow != 0"));
    console.messages.clear();
}

TEST_F(HelpWindowTest, ShowingLoadsTheToolsHelpWithItsPicture)
{
    bitmap(12, 12, {255, 0, 0, 255}, L"point_tool_bitmap");
    help = L"<table><tr><td><img src=\"point_tool_bitmap\"></td><td>Point</td></tr></table>Click to place a point.";
    QWidget plain;
    create(&plain);
    EXPECT_EQ(send(id::show_window), 1);
    EXPECT_TRUE(shown().contains(QStringLiteral("Click to place a point.")));
    const QImage picture = pane->textBrowser1->viewport()->grab().toImage();
    int red = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            red += picture.pixelColor(x, y) == QColor(255, 0, 0) ? 1 : 0;
    EXPECT_EQ(red, 12 * 12);
}

TEST_F(HelpWindowTest, ARefreshReloadsOnlyAShownPane)
{
    QWidget plain;
    create(&plain);
    // Hidden: nothing is loaded.
    EXPECT_EQ(send(id::refresh_window), 0);
    EXPECT_EQ(helpAsked, 0);
    EXPECT_EQ(send(id::show_window), 1);
    EXPECT_EQ(helpAsked, 1);
    // Another tool became active.
    help = L"Click two points.";
    EXPECT_EQ(send(id::refresh_window), 1);
    EXPECT_EQ(shown(), QStringLiteral("Click two points."));
    EXPECT_EQ(send(id::hide_window), 1);
    help = L"Click three points.";
    EXPECT_EQ(send(id::refresh_window), 0);
    EXPECT_EQ(shown(), QStringLiteral("Click two points."));
    // Without a document, or a tool without help, the pane goes blank.
    EXPECT_EQ(send(id::show_window), 1);
    EXPECT_EQ(shown(), QStringLiteral("Click three points."));
    document = nullptr;
    EXPECT_EQ(send(id::refresh_window), 1);
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(HelpWindowTest, ItsPlaceGoesIntoTheSettingsAndComesBack)
{
    // The interface module names the class, and its settings after it.
    ASSERT_GT(DESetStringIndex(L"help_window", id::help_window), 0);
    QWidget plain;
    create(&plain);
    // Nothing stored: the help window shows at the right edge of the screen, beside a document
    // that opens at the top left rather than over its tool bar.
    EXPECT_EQ(DEProcessMessage(object, id::load_window_info, application), 1);
    EXPECT_TRUE(pane->isVisible());
    // The frame a window gets when it first shows is not known before: the place is flush with
    // the edge but for it.
    const QRect area = platform::availableWindowArea(pane->screen());
    const QRect frame = pane->frameGeometry();
    EXPECT_GT(frame.left(), area.center().x());
    EXPECT_LE(std::abs(frame.right() - area.right()), frame.width() - pane->width());
    pane->move(300, 200);
    EXPECT_EQ(DEProcessMessage(object, id::save_window_info, application), 1);
    EXPECT_EQ(settings[L"app_settings/help_window/x"], pane->frameGeometry().x());
    EXPECT_EQ(settings[L"app_settings/help_window/hidden"], 0);
}

TEST_F(HelpWindowTest, AMainWindowDeletedFirstTakesThePaneWithIt)
{
    auto mainWindow = std::make_unique<QMainWindow>();
    create(mainWindow.get());
    QPointer<HelpWindow> watched = pane;
    mainWindow.reset();
    EXPECT_TRUE(watched.isNull());
    // The object knows nothing is left: it shows nothing and deletes nothing.
    EXPECT_EQ(send(id::refresh_window), 0);
    EXPECT_EQ(send(id::is_window_shown), -1);
    EXPECT_TRUE(console.reported(L"src/window", L"rep->w!=0"));
    console.messages.clear();
    DEDestroyObject(object);
    object = nullptr;
}

TEST_F(HelpWindowTest, ALanguageChangeRetitlesThePaneAndItsDock)
{
    setString(L"help_window_title_string", L"Hilfe");
    QMainWindow mainWindow;
    create(&mainWindow);
    KX3Translator::installAppTranslator(application);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    EXPECT_EQ(pane->windowTitle(), QStringLiteral("Hilfe"));
    EXPECT_EQ(top->windowTitle(), QStringLiteral("Hilfe"));
    KX3Translator::removeAppTranslator(application);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    EXPECT_EQ(top->windowTitle(), QStringLiteral("help_window_title_string"));
}

} // namespace
} // namespace deqt::test
