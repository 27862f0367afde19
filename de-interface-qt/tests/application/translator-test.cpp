// The translator as the application window's class messages install and remove it: string keys
// asked from any context, and Qt's own texts in the contexts Qt 6 asks them in.
#include "interface-qt-fixture.h"

#include "application/translator.h"

#include <QDialogButtonBox>
#include <QKeySequence>
#include <QPushButton>

namespace deqt::test {
namespace {

class TranslatorTest : public LibraryTest {
protected:
    void TearDown() override
    {
        DEProcessClassMessage(id::application_window, id::unload_application_constants, application);
        EXPECT_TRUE(console.errors().empty());
        LibraryTest::TearDown();
    }

    void install()
    {
        ASSERT_EQ(DEProcessClassMessage(id::application_window, de::id::engine_message_2091, application), 1);
    }

    static QString tr(const char* context, const char* text) { return QCoreApplication::translate(context, text); }

    static qsizetype translatorsNamed(const QString& name)
    {
        return QCoreApplication::instance()->findChildren<QTranslator*>(name).size();
    }
};

TEST_F(TranslatorTest, KeysAreAnsweredFromAnyContextWithTheMacVariantFirst)
{
    setString(L"file_exit_menu_string", L"Quit");
    setString(L"file_exit_menu_string_mac", L"Quit Tivra");
    setString(L"file_close_menu_string", L"Close");
    install();
    EXPECT_EQ(tr("SomeForm", "file_exit_menu_string"), QStringLiteral("Quit Tivra"));
    EXPECT_EQ(tr("OtherForm", "file_close_menu_string"), QStringLiteral("Close"));
    // A text that is no key, and a key without a string, stay as they are.
    EXPECT_EQ(tr("SomeForm", "Some text"), QStringLiteral("Some text"));
    EXPECT_EQ(tr("SomeForm", "file_open_menu_string"), QStringLiteral("file_open_menu_string"));
}

TEST_F(TranslatorTest, QtsOwnTextsTakeTheApplicationsWordsInTheirContexts)
{
    setString(L"fd_font_string", L"&Schrift");
    setString(L"ok_button_string", L"Gut");
    setString(L"no_button_string", L"&Nein");
    setString(L"key_escape_string", L"Flucht");
    setString(L"system_restore_menu_string", L"&Wiederherstellen");
    setString(L"te_clear_menu_string", L"Leeren");
    setString(L"help_about_menu_mac_string", L"About X...");
    install();
    struct Case {
        const char* context;
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        // The contexts of the table.
        {"QFontDialog", "&Font", "&Schrift"},
        {"QMessageBox", "&No", "&Nein"},
        {"QAccel", "Esc", "Flucht"},
        {"QWorkspace", "&Restore", "&Wiederherstellen"},
        // The contexts Qt 6 asks in.
        {"QPlatformTheme", "OK", "Gut"},
        {"QPlatformTheme", "&No", "&Nein"},
        {"QShortcut", "Esc", "Flucht"},
        {"QMdiSubWindow", "&Restore", "&Wiederherstellen"},
        {"QWidgetTextControl", "Clear", "Leeren"},
        // The full stops at the end of the About item go.
        {"QMenuBar", "About", "About X"},
        // A row whose key has no string, and a text of another context, are Qt's own.
        {"QFontDialog", "Sample", "Sample"},
        {"QPlatformTheme", "Cancel", "Cancel"},
        {"QFileDialog", "OK", "OK"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tr(c.context, c.text), QString::fromUtf8(c.shown)) << c.context << " " << c.text;
    // What Qt shows itself.
    EXPECT_EQ(QKeySequence(Qt::Key_Escape).toString(QKeySequence::NativeText), QStringLiteral("Flucht"));
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::No);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Ok)->text(), QStringLiteral("Gut"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::No)->text(), QStringLiteral("&Nein"));
}

TEST_F(TranslatorTest, AnAboutItemOfFullStopsOnlyAddsNothing)
{
    setString(L"help_about_menu_mac_string", L"...");
    install();
    EXPECT_EQ(tr("QMenuBar", "About"), QStringLiteral("About"));
}

TEST_F(TranslatorTest, OneTranslatorPerApplicationFoundByItsFullAddress)
{
    const QString name = KX3Translator::nameOf(application);
    const auto address = qlonglong(reinterpret_cast<std::intptr_t>(application));
    EXPECT_EQ(name, QStringLiteral("KX3Translator") + QString::number(address));
    // Removing without an install changes nothing.
    const qsizetype before = QCoreApplication::instance()->findChildren<QTranslator*>().size();
    DEProcessClassMessage(id::application_window, id::unload_application_constants, application);
    EXPECT_EQ(QCoreApplication::instance()->findChildren<QTranslator*>().size(), before);

    setString(L"ok_button_string", L"Gut");
    install();
    install();
    EXPECT_EQ(translatorsNamed(name), 2);
    // Another application's removal leaves these alone.
    sDEObject* other = DECreateObject(id::application, nullptr, nullptr);
    KX3Translator::removeAppTranslator(other);
    EXPECT_EQ(translatorsNamed(name), 2);
    DEDestroyObject(other);
    KX3Translator::removeAppTranslator(application);
    EXPECT_EQ(translatorsNamed(name), 1);
    EXPECT_EQ(tr("QPlatformTheme", "OK"), QStringLiteral("Gut"));
    KX3Translator::removeAppTranslator(application);
    EXPECT_EQ(translatorsNamed(name), 0);
    EXPECT_EQ(tr("QPlatformTheme", "OK"), QStringLiteral("OK"));
}

TEST_F(TranslatorTest, ALanguageChangeReadsTheTableAgain)
{
    sDEObject* ok = setString(L"ok_button_string", L"Gut");
    sDEObject* exit = setString(L"file_exit_menu_string", L"Beenden");
    install();
    int creation = 0;
    sDEObject* window = DECreateObject(id::application_window, application, &creation);
    ASSERT_NE(window, nullptr);
    DEProcessMessage(window, de::id::set_owner, application);

    setStringValue(ok, L"Bien");
    setStringValue(exit, L"Quitter");
    // Keys are read afresh at every question; the table only when the language changes.
    EXPECT_EQ(tr("SomeForm", "file_exit_menu_string"), QStringLiteral("Quitter"));
    EXPECT_EQ(QDialogButtonBox(QDialogButtonBox::Ok).button(QDialogButtonBox::Ok)->text(), QStringLiteral("Gut"));
    EXPECT_EQ(DEProcessMessage(window, id::notify_language_changed, nullptr), 1);
    EXPECT_EQ(QDialogButtonBox(QDialogButtonBox::Ok).button(QDialogButtonBox::Ok)->text(), QStringLiteral("Bien"));
    EXPECT_EQ(translatorsNamed(KX3Translator::nameOf(application)), 1);
    DEDestroyObject(window);
}

} // namespace
} // namespace deqt::test
