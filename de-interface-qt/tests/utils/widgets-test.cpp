/*
 * Runs the widget helpers on live Qt widgets and the menu choice lookup on engine objects, then
 * checks the properties left behind. The plain tests build their widgets on the stack, call a
 * helper and read back fonts, heights, layout order or dock features. The menu tests use the
 * library fixture, since the choices are found through keyed objects in the application.
 */
#include "interface-qt-fixture.h"

#include "utils/widgets.h"

#include <QDialog>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace deqt::test {
namespace {

TEST(WidgetsTest, MenuStringsLoseTheirAmpersands)
{
    // A doubled ampersand stands for one literal ampersand and a lone one is dropped: in "&&&" the
    // first two give "&" and the third vanishes.
    const std::pair<const char*, const char*> cases[] = {
        {"&&&", "&"}, {"&&", "&"}, {"a&b", "ab"}, {"&File", "File"}, {"Save && Quit", "Save & Quit"}, {"", ""}, {"&", ""},
    };
    for (const auto& [text, clean] : cases)
        EXPECT_EQ(cleanMenuString(QString::fromLatin1(text)), QString::fromLatin1(clean)) << text;
}

TEST(WidgetsTest, ItemIdsAreNegativeAndNeverRepeat)
{
    const int a = nextItemId();
    const int b = nextItemId();
    EXPECT_LT(a, 0);
    // Only sign and order are checked, not exact values, because the ids come from a sequence that
    // outlives each call.
    EXPECT_LT(b, a);
}

TEST(WidgetsTest, PalettesUseTenPointFontsAndBlackLabels)
{
    QWidget palette;
    auto* label = new QLabel(QStringLiteral("x"), &palette);
    auto* button = new QPushButton(QStringLiteral("y"), &palette);
    prepareWidgetForPalette(&palette);
    // A null palette must be accepted; a dereference here would crash the test.
    prepareWidgetForPalette(nullptr);
    EXPECT_EQ(palette.font().pointSize(), 10);
    EXPECT_EQ(label->font().pointSize(), 10);
    EXPECT_EQ(button->font().pointSize(), 10);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::black));
}

TEST(WidgetsTest, DialogButtonsAndDocks)
{
    QDialog dialog;
    auto* layout = new QHBoxLayout(&dialog);
    layout->setObjectName(QStringLiteral("layoutDialogButtons"));
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("buttonOk"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("buttonCancel"));
    auto* help = new QPushButton(QStringLiteral("Help"));
    // The buttons were made without a parent; adding them to the dialog's layout hands them to the
    // dialog, which deletes them.
    layout->addWidget(ok);
    layout->addWidget(cancel);
    layout->addWidget(help);
    setupDialogButtonsHeight(&dialog);
    EXPECT_EQ(ok->maximumHeight(), 32);
    // Help has no object name, so the height must reach buttons whatever they are called.
    EXPECT_EQ(help->minimumHeight(), 32);

    setupModalDialogMenubar(&dialog);
    ASSERT_EQ(layout->count(), 3);
    // OK, Cancel, Help becomes Help, Cancel, OK.
    EXPECT_EQ(layout->itemAt(0)->widget(), help);
    EXPECT_EQ(layout->itemAt(1)->widget(), cancel);
    EXPECT_EQ(layout->itemAt(2)->widget(), ok);

    // Without the named row nothing moves.
    QDialog bare;
    auto* row = new QHBoxLayout(&bare);
    auto* first = new QPushButton(QStringLiteral("OK"));
    first->setObjectName(QStringLiteral("buttonOk"));
    row->addWidget(first);
    setupModalDialogMenubar(&bare);
    EXPECT_EQ(row->itemAt(0)->widget(), first);

    QDockWidget dock;
    // This replaces the default features, so the dock starts without a close button and the helper
    // has to add it while keeping the dock movable.
    dock.setFeatures(QDockWidget::DockWidgetMovable);
    setupDockWindow(&dock);
    EXPECT_TRUE(dock.features().testFlag(QDockWidget::DockWidgetClosable));
    EXPECT_TRUE(dock.features().testFlag(QDockWidget::DockWidgetMovable));
    // Equal minimum and maximum fix the width.
    EXPECT_EQ(dock.minimumWidth(), 220);
    EXPECT_EQ(dock.maximumWidth(), 220);
}

using MenuChoicesTest = LibraryTest;

TEST_F(MenuChoicesTest, ChoicesOfANamedMenuInOrderWithTheirTextsAndAClassFilter)
{
    sDEObject* on = menu(L"unused", {}, 0, nullptr, L"antialias_on_menu");
    sDEObject* off = menu(L"unused", {}, 0, nullptr, L"antialias_off_menu");
    menu(nullptr, {on, off}, 0, nullptr, L"antialias_menu");
    sDEObject* text = keyed(de::id::string, L"antialias_on_menu_string");
    DEProcessMessage(text, de::id::set_string_value, const_cast<wchar_t*>(L"Smooth"));

    // Class 0 means no filter. The value is the choice's key without its "_menu" ending, so
    // antialias_on_menu gives antialias_on.
    const QList<ChoiceItem> all = getMenuChoiceItems(application, L"antialias_menu", 0);
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0].mValue, QStringLiteral("antialias_on"));
    EXPECT_EQ(all[0].mText, QStringLiteral("Smooth"));
    EXPECT_EQ(all[1].mValue, QStringLiteral("antialias_off"));
    // No antialias_off_menu_string object exists, so the text stays empty.
    EXPECT_EQ(all[1].mText, QString());

    // With a class, only choices whose key names a member of that class.
    sDEObject* offValue = keyed(de::id::real, L"antialias_off");
    const QList<ChoiceItem> reals = getMenuChoiceItems(application, L"antialias_menu", de::id::real);
    // antialias_on drops out because no real object carries that key.
    ASSERT_EQ(reals.size(), 1);
    EXPECT_EQ(reals[0].mValue, QStringLiteral("antialias_off"));
    EXPECT_EQ(reals[0].mObject, offValue);

    EXPECT_TRUE(getMenuChoiceItems(application, L"no_such_menu", 0).isEmpty());
    EXPECT_TRUE(getMenuChoiceItems(nullptr, L"antialias_menu", 0).isEmpty());
}

} // namespace
} // namespace deqt::test
