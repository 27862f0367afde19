// Edits started as the tools start them, through the engine's text kernel, in a real document
// window: the editors land over the view and take what the keyboard types through the X server.
#include "document/document-fixture.h"
#include "text-kernel/kx3-line-edit.h"
#include "text-kernel/kx3-text-edit.h"
#include "text-kernel/rich-text.h"
#include "text-kernel/text-kernel.h"
#include "text-kernel/text.h"

#include <algorithm>

namespace deqt::test {
namespace {

constexpr int kTextOwnerClass = 9131;

class InPlaceEditingOnScreenTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        ASSERT_TRUE(registerScripted<kTextOwnerClass>(de::id::object));
        // The document passes its window's requests on, as the interface library's does.
        for (int message : {id::get_screen_window, id::get_object_layout_in_window})
            answer(id::document, message, [this, message](sDEObject*, void* data) { return DEProcessMessage(windowObject, message, data); });
        answer(kTextOwnerClass, de::id::get_text_field, [](sDEObject*, void* data) {
            auto* info = static_cast<DETextFieldInfo*>(data);
            info->out->putString(info->out->data, L"3", 1);
            return 1;
        });
        textOwner = DECreateObject(kTextOwnerClass, document, nullptr);
    }

    void TearDown() override
    {
        for (sTKHandle* h : handles)
            TKIDestroyText(h);
        DocumentTest::TearDown();
    }

    sTKHandle* text(const wchar_t* markup)
    {
        sTKHandle* h = TKICreateText(textOwner);
        handles.push_back(h);
        TKITextParse(h, markup);
        static_cast<Text*>(h)->update();
        return h;
    }

    static void type(const char* keys)
    {
        for (const char* k = keys; *k; ++k) {
            const char name[2] = {*k, 0};
            xinput::key(name);
        }
    }

    bool keyReachedTheDocument() const
    {
        const std::vector<int> received = kinds();
        return std::find(received.begin(), received.end(), 9) != received.end();
    }

    static std::wstring source(sTKHandle* h) { return static_cast<Text*>(h)->source; }

    sDEObject* textOwner = nullptr;
    std::vector<sTKHandle*> handles;
};

TEST_F(InPlaceEditingOnScreenTest, TheWholeTextEditorCoversTheViewAndTakesTheKeyboard)
{
    showActive();
    sTKHandle* h = text(L"Value <t3object index=0 facet=x></t3object> cm");
    const DEFontInfo font{L"Helvetica", 12, 0};
    ASSERT_EQ(TKEditText(h, view, -1, &font, nullptr), 1);
    auto* editor = dynamic_cast<Kx3TextEdit*>(static_cast<Text*>(h)->editor);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->parentWidget(), area);
    EXPECT_EQ(editor->geometry(), area->getObjectLayout(view));
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("Value 3 cm"));
    ASSERT_TRUE(xinput::waitForKeyboardFocus(window));
    EXPECT_TRUE(editor->hasFocus());

    xinput::key("End");
    type("abc");
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("Value 3 cmabc"));

    // Escape is the rendering area's: it reaches the document as a key event.
    events.clear();
    xinput::key("Escape");
    EXPECT_TRUE(keyReachedTheDocument());

    // A scroll moves the editor with its text and leaves it the keyboard.
    const QPoint before = editor->pos();
    area->setYOffset(area->yOffset() + 20);
    EXPECT_EQ(editor->pos(), before - QPoint(0, 20));
    type("d");
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("Value 3 cmabcd"));

    EXPECT_EQ(TKEndEdit(h, true), 1);
    EXPECT_EQ(source(h), L"Value <t3object  facet=x index=0></t3object> cmabcd") << "the value is live again";
    EXPECT_TRUE(area->hasFocus());
}

TEST_F(InPlaceEditingOnScreenTest, ALabelShowsWhatIsTypedAndLeavesReturnToTheTools)
{
    showActive();
    sTKHandle* h = text(L"<t3object index=0 facet=x></t3object>");
    ASSERT_EQ(TKEditLabel(h, view, -2, 0, 0), 1);
    auto* editor = dynamic_cast<Kx3LineEdit*>(static_cast<Text*>(h)->editor);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->pos(), QPoint(-50, -50));
    ASSERT_TRUE(xinput::waitForKeyboardFocus(window));
    EXPECT_TRUE(editor->hasFocus());
    type("p12");
    EXPECT_EQ(static_cast<Text*>(h)->richText->plainText(), QStringLiteral("p123"));
    events.clear();
    xinput::key("Return");
    EXPECT_TRUE(keyReachedTheDocument());
    EXPECT_EQ(TKEndEdit(h, true), 1);
    EXPECT_EQ(source(h), L"p<ts3ind>12</ts3ind><t3object index=0 facet=x></t3object>");
    EXPECT_TRUE(area->hasFocus());
}

} // namespace
} // namespace deqt::test
