// The about box and the HTML message box, asked as the application asks its message boxes and
// answered with the pointer and the keyboard of the X server.
#include "interface-qt-fixture.h"
#include "dialogs/modal-answer.h"
#include "x-input.h"

#include "application/translator.h"
#include "dialogs/about-dialog-text.h"
#include "dialogs/about-dialog.h"
#include "dialogs/html-msg-box-dialog.h"

#include "platform/platform.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>

namespace deqt::test {
namespace {

class RichBoxTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        window = creationWindow([this] { return &parent; });
        platform::setUrlLauncher([this](const std::string& url) {
            launched.push_back(url);
            return true;
        });
        parent.resize(400, 300);
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    }

    void TearDown() override
    {
        platform::setUrlLauncher({});
        EXPECT_TRUE(console.errors().empty());
        LibraryTest::TearDown();
    }

    // Asks through a new box object, as the application does; answers the message's answer.
    template <class Box>
    int ask(DEMessageBoxData& data, const std::function<void(Box*)>& answer, bool* shown = nullptr)
    {
        sDEObject* box = DECreateObject(id::message_box_dialog, application, window);
        EXPECT_NE(box, nullptr);
        const int status = answerModal<Box>([&] { return DEProcessMessage(box, id::run_modal_dialog, &data); },
                                            answer, shown);
        DEDestroyObject(box);
        return status;
    }

    // Where on the screen the text shows the character at position.
    static QPoint placeOf(AboutDialogText* text, int position)
    {
        QTextCursor cursor(text->document());
        cursor.setPosition(position);
        return text->viewport()->mapToGlobal(text->cursorRect(cursor).center() + QPoint(2, 0));
    }

    // Where the link to href shows.
    static QPoint linkOf(AboutDialogText* text, const QString& href)
    {
        for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next())
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
                if (fragment.fragment().charFormat().anchorHref() == href)
                    return placeOf(text, fragment.fragment().position() + 1);
        ADD_FAILURE() << "no link to " << href.toStdString();
        return {};
    }

    static void click(QWidget* button) { xinput::click(button->mapToGlobal(button->rect().center())); }

    QWidget parent;
    sDEObject* window = nullptr;
    std::vector<std::string> launched;
};

TEST_F(RichBoxTest, TheAboutBoxShowsTheIconAndTextAndAnswersOne)
{
    bitmap(24, 24, {0, 160, 0, 255}, L"app_icon48_bitmap");
    DEMessageBoxData data{0, 1, 4, 0, L"<b>Tivra 3D</b><br>Version 2.1.2"};
    const int status = ask<AboutDialog>(data, [&](AboutDialog* box) {
        EXPECT_EQ(box->parentWidget(), &parent);
        EXPECT_EQ(box->pixmapLabel1->pixmap().size(), QSize(24, 24));
        // No banner: the label stays empty and the box opens all the same.
        EXPECT_TRUE(box->pixmapLabel2->pixmap().isNull());
        EXPECT_EQ(box->textLabel1->toPlainText(), QStringLiteral("Tivra 3D\nVersion 2.1.2"));
        EXPECT_EQ(box->textLabel1->frameShape(), QFrame::NoFrame);
        click(box->buttonOk);
    });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(data.result, 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(RichBoxTest, AboutLinksOpenTheBrowserOrShowAKeysWordingForAWhile)
{
    setString(L"about_credits_string", L"Made by many hands.");
    const QString base = QStringLiteral("Tivra 3D on the web and its credits");
    DEMessageBoxData data{0, 1, 4, 0,
                          L"Tivra 3D on the <a href=\"http://h/d/p.html?x=1\">web</a> and its "
                          L"<a href=\"about_credits_string\">credits</a>"};
    ask<AboutDialog>(data, [&](AboutDialog* box) {
        AboutDialogText* text = box->textLabel1;
        xinput::click(linkOf(text, QStringLiteral("http://h/d/p.html?x=1")));
        EXPECT_EQ(launched, std::vector<std::string>{"http://h/d/p.html?x=1"});
        EXPECT_EQ(text->toPlainText(), base);

        // A key has no "/": nothing is launched, and its wording shows until a press into it.
        xinput::click(linkOf(text, QStringLiteral("about_credits_string")));
        EXPECT_EQ(launched.size(), 1u);
        EXPECT_EQ(text->toPlainText(), QStringLiteral("Made by many hands."));
        QTimer* timer = box->restoreTimer();
        EXPECT_TRUE(timer->isActive());
        EXPECT_TRUE(timer->isSingleShot());
        EXPECT_EQ(timer->interval(), 8000);
        xinput::click(placeOf(text, 2));
        EXPECT_EQ(text->toPlainText(), base);
        EXPECT_FALSE(timer->isActive());
        // Once the base text is back, a press into it changes nothing.
        xinput::click(placeOf(text, 2));
        EXPECT_EQ(text->toPlainText(), base);
        xinput::key("Return");
    });
    EXPECT_EQ(data.result, 1);
}

TEST_F(RichBoxTest, TheRestoreTimerBringsTheBaseTextBack)
{
    setString(L"about_credits_string", L"Made by many hands.");
    auto* box = new AboutDialog(application, QStringLiteral("base"), &parent, QString(), {});
    box->openURL(QStringLiteral("about_credits_string"));
    EXPECT_EQ(box->textLabel1->toPlainText(), QStringLiteral("Made by many hands."));
    // Nothing opens for a key.
    EXPECT_TRUE(launched.empty());
    box->restoreTimer()->setInterval(10);
    EXPECT_TRUE(QTest::qWaitFor([&] { return box->textLabel1->toPlainText() == QStringLiteral("base"); }));
    delete box;
}

TEST_F(RichBoxTest, TheHtmlBoxOffersTwoPlacesAndAnswersThePressedButton)
{
    setString(L"ok_button_string", L"OK");
    setString(L"cancel_button_string", L"Cancel");
    setString(L"yes_button_string", L"&Yes");
    setString(L"no_button_string", L"&No");
    // Installing the translator is a language change, which reaches the first box while it is up.
    KX3Translator::installAppTranslator(application);
    struct Case {
        unsigned buttons;
        QStringList shown;
        QString press;
        int result;
    };
    const Case cases[] = {
        {6, {"No", "Yes"}, "Yes", 2},
        {6, {"No", "Yes"}, "No", 4},
        // Two places: of Cancel, No and Yes the first two.
        {14, {"Cancel", "No"}, "Cancel", 8},
        {1, {"OK"}, "OK", 1},
        // No button at all: only Escape ends the box.
        {0, {}, "", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "buttons " << c.buttons << ", press '" << c.press.toStdString() << "'");
        DEMessageBoxData data{500, c.buttons, 6, 0, L"<p>A <b>rich</b> question</p>"};
        bool shown = false;
        const int status = ask<HtmlMsgBoxDialog>(data, [&](HtmlMsgBoxDialog* box) {
            std::vector<QPushButton*> buttons;
            for (QPushButton* b : {box->button1, box->button2})
                if (b->isVisible())
                    buttons.push_back(b);
            std::sort(buttons.begin(), buttons.end(), [](QPushButton* a, QPushButton* b) {
                return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
            });
            QStringList texts;
            for (QPushButton* b : buttons)
                texts << b->text().remove(QLatin1Char('&'));
            EXPECT_EQ(texts, c.shown);
            EXPECT_EQ(box->textBox->toPlainText(), QStringLiteral("A rich question"));
            if (!buttons.empty()) {
                // The first place is the default and has the focus.
                EXPECT_TRUE(box->button1->isDefault());
                EXPECT_TRUE(box->button1->hasFocus());
            }
            // Longer than the record's timeout, which the HTML box does not keep.
            if (&c == &cases[0])
                QTest::qWait(700);
            const auto pressed = std::find_if(buttons.begin(), buttons.end(), [&](QPushButton* b) {
                return b->text().remove(QLatin1Char('&')) == c.press;
            });
            if (pressed != buttons.end())
                click(*pressed);
            else
                xinput::key("Escape");
        }, &shown);
        EXPECT_TRUE(shown);
        EXPECT_EQ(status, 1);
        // The timeout plays no part: the box waited for its answer.
        EXPECT_EQ(data.result, c.result);
    }
    KX3Translator::removeAppTranslator(application);
}

TEST_F(RichBoxTest, AnHtmlBoxLinkOpensTheBrowserAndTheTextStays)
{
    DEMessageBoxData data{0, 1, 6, 0, L"A new version is <a href=\"https://example.org/get?v=2\">here</a>."};
    ask<HtmlMsgBoxDialog>(data, [&](HtmlMsgBoxDialog* box) {
        const QString before = box->textBox->toPlainText();
        xinput::click(linkOf(box->textBox, QStringLiteral("https://example.org/get?v=2")));
        EXPECT_EQ(launched, std::vector<std::string>{"https://example.org/get?v=2"});
        EXPECT_EQ(box->textBox->toPlainText(), before);
        EXPECT_TRUE(box->isVisible());
        click(box->button1);
    });
    EXPECT_EQ(data.result, 1);
}

} // namespace
} // namespace deqt::test
