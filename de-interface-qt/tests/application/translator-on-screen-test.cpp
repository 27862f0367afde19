// Qt's own font dialog in the application's language, run as the document's font command runs it.
#include "interface-qt-fixture.h"
#include "dialogs/modal-answer.h"
#include "x-input.h"

#include <QDialogButtonBox>
#include <QFontDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <array>

namespace deqt::test {
namespace {

// The fixture gives the application a few German strings, installs the translator through the
// class message and shows a parent widget. The test then runs the font dialog modally, copies its
// labels and button texts while it is open and compares them after it has closed. Teardown removes
// the translator and expects an empty error log.
class TranslatedFontDialogTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        // The strings must exist before the class message below, because the translator reads its
        // table of Qt texts when it is installed and not at each question.
        setString(L"fd_font_string", L"&Schrift");
        setString(L"ok_button_string", L"Gut");
        setString(L"cancel_button_string", L"Abbrechen");
        ASSERT_EQ(DEProcessClassMessage(id::application_window, de::id::engine_message_2091, application), 1);
        window = creationWindow([this] { return &parent; });
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    }

    void TearDown() override
    {
        ASSERT_EQ(DEProcessClassMessage(id::application_window, id::unload_application_constants, application), 1);
        EXPECT_TRUE(console.errors().empty());
        LibraryTest::TearDown();
    }

    QWidget parent;
    sDEObject* window = nullptr;
};

TEST_F(TranslatedFontDialogTest, TheFontDialogShowsTheApplicationsWords)
{
    sDEObject* dialog = DECreateObject(id::font_dialog, application, window);
    ASSERT_NE(dialog, nullptr);
    std::array<wchar_t, 64> family{L"Sans"};
    // The record points at the local buffer and carries its length of 64 characters, so the array
    // has to outlive the modal run.
    DEFontDialogData data{family.data(), 12, 0, int(family.size())};
    QStringList labels;
    QString ok;
    QString cancel;
    // The first function blocks in the dialog's own loop while the second looks at the open
    // dialog. The texts are copied into locals because the dialog may be gone once the run
    // returns.
    answerModal<QFontDialog>([&] { return DEProcessMessage(dialog, id::run_modal_dialog, &data); },
                             [&](QFontDialog* shown) {
                                 for (QLabel* label : shown->findChildren<QLabel*>())
                                     labels << label->text();
                                 auto* buttons = shown->findChild<QDialogButtonBox*>();
                                 ASSERT_NE(buttons, nullptr);
                                 ok = buttons->button(QDialogButtonBox::Ok)->text();
                                 cancel = buttons->button(QDialogButtonBox::Cancel)->text();
                                 // Escape cancels the dialog, which ends the modal loop and lets
                                 // the blocked call return.
                                 xinput::key("Escape");
                             });
    DEDestroyObject(dialog);
    EXPECT_TRUE(labels.contains(QStringLiteral("&Schrift"))) << labels.join(QLatin1Char('|')).toStdString();
    // A row without a string keeps Qt's own words.
    EXPECT_TRUE(labels.contains(QStringLiteral("Font st&yle")));
    EXPECT_EQ(ok, QStringLiteral("Gut"));
    EXPECT_EQ(cancel, QStringLiteral("Abbrechen"));
}

} // namespace
} // namespace deqt::test
