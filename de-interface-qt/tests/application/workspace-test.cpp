// The multiple-document workspace: what it manages, and its window menus in the application's
// language.
#include "interface-qt-fixture.h"

#include "application/workspace.h"

#include <QDialog>
#include <QDockWidget>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>

namespace deqt::test {
namespace {

using WorkspaceTest = LibraryTest;

// The toolkit posts the language change to every window.
void deliverLanguageChange()
{
    // A null receiver covers all objects in this thread, and the event type limits delivery to
    // language changes, so other posted events stay queued. Without this call the menus would be
    // read before the change had reached them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

QStringList menuTexts(QMdiSubWindow* window)
{
    QStringList texts;
    // Separators carry no words. Leaving them out keeps the restore entry first and the close
    // entry last, which the tests rely on.
    for (QAction* action : window->systemMenu()->actions())
        if (!action->isSeparator())
            texts << action->text();
    return texts;
}

TEST_F(WorkspaceTest, DialogsAndDocksMadeInsideStayOrdinaryWindows)
{
    Kx3Workspace workspace(nullptr);
    auto* dialog = new QDialog(&workspace);
    auto* dock = new QDockWidget(&workspace);
    QMdiSubWindow* document = workspace.addSubWindow(new QLabel(QStringLiteral("document")));
    workspace.show();
    dialog->show();
    dock->show();
    QCoreApplication::processEvents();
    // The document went in through addSubWindow and must be the sole entry, although the dialog
    // and the dock are children of the workspace too.
    EXPECT_EQ(workspace.subWindowList(), QList<QMdiSubWindow*>{document});
    EXPECT_TRUE(dialog->isWindow());
    EXPECT_EQ(dock->parentWidget(), &workspace);
    EXPECT_EQ(qobject_cast<QMdiSubWindow*>(dialog->parentWidget()), nullptr);
}

TEST_F(WorkspaceTest, TheWindowMenusFollowTheLanguage)
{
    sDEObject* restore = setString(L"system_restore_menu_string", L"&Wiederherstellen");
    setString(L"system_close_menu_string", L"&Schliessen");
    Kx3Workspace workspace(nullptr);
    QMdiSubWindow* window = workspace.addSubWindow(new QLabel(QStringLiteral("document")));
    // These texts are read before a translator is installed, so they are Qt's own words and serve
    // as the reference to the end of the test.
    const QStringList qtTexts = menuTexts(window);
    ASSERT_EQ(qtTexts.size(), 7);
    EXPECT_EQ(qtTexts.front(), QStringLiteral("&Restore"));

    // Installing the translator is a language change.
    ASSERT_EQ(DEProcessClassMessage(id::application_window, de::id::engine_message_2091, application), 1);
    deliverLanguageChange();
    // Two of the seven entries have a string. Starting from Qt's list also checks that the five
    // between them stay untouched.
    QStringList expected = qtTexts;
    expected.front() = QStringLiteral("&Wiederherstellen");
    expected.back() = QStringLiteral("&Schliessen");
    EXPECT_EQ(menuTexts(window), expected);

    int creation = 0;
    sDEObject* applicationWindow = DECreateObject(id::application_window, application, &creation);
    DEProcessMessage(applicationWindow, de::id::set_owner, application);
    // The new value has to be in place before the notification, which makes the translator read
    // its table again.
    setStringValue(restore, L"&Restaurer");
    DEProcessMessage(applicationWindow, id::notify_language_changed, nullptr);
    deliverLanguageChange();
    expected.front() = QStringLiteral("&Restaurer");
    EXPECT_EQ(menuTexts(window), expected);
    DEDestroyObject(applicationWindow);

    ASSERT_EQ(DEProcessClassMessage(id::application_window, id::unload_application_constants, application), 1);
    deliverLanguageChange();
    // With the translator gone the whole menu must match the first reading, including the two
    // entries that had been replaced twice.
    EXPECT_EQ(menuTexts(window), qtTexts);
}

} // namespace
} // namespace deqt::test
