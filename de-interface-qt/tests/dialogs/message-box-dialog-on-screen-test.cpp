// Message boxes on a virtual display, asked through the engine and answered with the pointer and
// the keyboard of the X server.
#include "interface-qt-fixture.h"
#include "dialogs/modal-answer.h"
#include "x-input.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTest>

#include <algorithm>

namespace deqt::test {
namespace {

class MessageBoxTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        setString(L"application_name", L"Tivra 3D");
        window = creationWindow([this] { return &inner; });
        parent.resize(400, 300);
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    }

    void TearDown() override
    {
        // Neither the box nor the window class beneath it found a fault on the way.
        EXPECT_TRUE(console.errors().empty());
        LibraryTest::TearDown();
    }

    // Asks through a new box object, as the application does, and answers the box with answer;
    // status gets the message's answer.
    void ask(DEMessageBoxData& data, const std::function<void(QMessageBox*)>& answer, int* status = nullptr,
             bool* shown = nullptr)
    {
        sDEObject* box = DECreateObject(id::message_box_dialog, application, window);
        ASSERT_NE(box, nullptr);
        const int answered = answerModal<QMessageBox>(
            [&] { return DEProcessMessage(box, id::run_modal_dialog, &data); }, answer, shown);
        if (status)
            *status = answered;
        DEDestroyObject(box);
    }

    // The buttons' texts from left to right, without their shortcut marks.
    static QStringList shownButtons(QMessageBox* box)
    {
        QList<QAbstractButton*> buttons = box->buttons();
        std::sort(buttons.begin(), buttons.end(), [](QAbstractButton* a, QAbstractButton* b) {
            return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
        });
        QStringList texts;
        for (QAbstractButton* button : buttons)
            if (button->isVisible())
                texts << button->text().remove(QLatin1Char('&'));
        return texts;
    }

    // Clicks the button with the text, or presses Escape for an empty one.
    static void press(QMessageBox* box, const QString& text)
    {
        if (text.isEmpty()) {
            xinput::key("Escape");
            return;
        }
        for (QAbstractButton* button : box->buttons()) {
            if (button->text().remove(QLatin1Char('&')) == text) {
                xinput::click(button->mapToGlobal(button->rect().center()));
                return;
            }
        }
        ADD_FAILURE() << "no button " << text.toStdString();
        box->reject();
    }

    QWidget parent;
    // The widget the window object answers with; the box belongs to its top-level window.
    QWidget inner{&parent};
    sDEObject* window = nullptr;
};

TEST_F(MessageBoxTest, TheButtonsShowInTheirOrderAndThePressedOneIsTheResult)
{
    struct Case {
        int kind;
        unsigned buttons;
        QStringList shown;
        QString press;
        int result;
        QMessageBox::Icon icon;
    };
    const Case cases[] = {
        {0, 0, {"OK"}, "OK", 1, QMessageBox::Information},
        {2, 6, {"No", "Yes"}, "Yes", 2, QMessageBox::Warning},
        {3, 6, {"No", "Yes"}, "No", 4, QMessageBox::Critical},
        {2, 10, {"Cancel", "Yes"}, "Cancel", 8, QMessageBox::Warning},
        {3, 14, {"Cancel", "No", "Yes"}, "No", 4, QMessageBox::Critical},
        {1, 15, {"Cancel", "OK", "No"}, "OK", 1, QMessageBox::Question},
        {9, 1, {"OK"}, "OK", 1, QMessageBox::Information},
        // Escape ends the box unanswered, also when OK is its only button.
        {3, 1, {"OK"}, "", 8, QMessageBox::Critical},
        {3, 14, {"Cancel", "No", "Yes"}, "", 8, QMessageBox::Critical},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", buttons " << c.buttons << ", press '"
                                        << c.press.toStdString() << "'");
        DEMessageBoxData data{0, c.buttons, c.kind, 0, L"The document \"a<b>c</b>.kx3\" could not be opened."};
        int status = 0;
        ask(data, [&](QMessageBox* box) {
            EXPECT_EQ(shownButtons(box), c.shown);
            EXPECT_EQ(box->icon(), c.icon);
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Tivra 3D"));
            EXPECT_EQ(box->parentWidget(), &parent);
            // The name shows as it is: its angle brackets are no markup.
            EXPECT_EQ(box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->textFormat(), Qt::PlainText);
            press(box, c.press);
        }, &status);
        EXPECT_EQ(data.result, c.result);
        EXPECT_EQ(status, 1);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST_F(MessageBoxTest, ABoxNobodyAnswersClosesByItselfAfterItsTimeoutAsCancelled)
{
    DEMessageBoxData data{300, 1, 0, 0, L"Saved."};
    bool shown = false;
    int status = 0;
    ask(data, [](QMessageBox*) {}, &status, &shown);
    EXPECT_TRUE(shown);
    EXPECT_EQ(data.result, 8);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(MessageBoxTest, AQuestionAskedUnderAModalDialogBelongsToThatDialog)
{
    QDialog modal(&parent);
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&modal));
    ASSERT_EQ(QApplication::activeModalWidget(), &modal);
    DEMessageBoxData data{0, 6, 2, 0, L"Replace x.kx3?"};
    ask(data, [&](QMessageBox* box) {
        EXPECT_EQ(box->parentWidget(), &modal);
        // It has the keyboard, so the user can answer it.
        press(box, "Yes");
    });
    EXPECT_EQ(data.result, 2);
    EXPECT_EQ(QApplication::activeModalWidget(), &modal);
}

TEST_F(MessageBoxTest, TheSaveChangesQuestionNamesTheDocumentAndAnswersSaveDontSaveOrCancel)
{
    setString(L"save_changes_question_string", L"Save the changes to \"${0}\"?");
    setString(L"save_button_string", L"&Save");
    setString(L"dont_save_button_string", L"&Don't Save");
    setString(L"cancel_button_string", L"Cancel");
    struct Case {
        QString press;
        int result;
    };
    const Case cases[] = {{"Save", 2}, {"Don't Save", 4}, {"Cancel", 8}, {"", 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press.toStdString());
        // Buttons and timeout are the other boxes' business.
        DEMessageBoxData data{100, 1, 5, 0, L"Untitled 1"};
        int status = -1;
        ask(data, [&](QMessageBox* box) {
            EXPECT_EQ(box->text(), QStringLiteral("Save the changes to \"Untitled 1\"?"));
            EXPECT_EQ(shownButtons(box), QStringList({"Cancel", "Don't Save", "Save"}));
            press(box, c.press);
        }, &status);
        EXPECT_EQ(data.result, c.result);
        EXPECT_EQ(status, 0);
    }
}

} // namespace
} // namespace deqt::test
