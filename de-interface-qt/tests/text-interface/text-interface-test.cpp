/*
 * Drives the text kernel along two routes: as class messages to the text interface, through
 * send(), and as direct calls of the TKI functions those messages stand for. Results are read from
 * the answer codes, from the engine console's reported assertions, and from the text's own state
 * through of(). Through most of the tests runs one distinction: a text is up to date after it has
 * been rendered, and outdated again when its markup or its editor changes.
 */
#include "text-kernel/text-fixture.h"

#include <array>
#include <cstdint>
#include <functional>

namespace deqt::test {
namespace {

using TextInterfaceTest = TextTest;

// Sends to the class and not to an object, which is the form the text interface answers.
int send(int message, void* data)
{
    return DEProcessClassMessage(id::text_interface, message, data);
}

TEST_F(TextInterfaceTest, OnlyClassMessagesOfTheTextKernelAreAnswered)
{
    DETKCreateText create{nullptr, owner};
    EXPECT_EQ(DEProcessMessage(owner, de::id::tk_create_text, &create), 0) << "the owner's class is no text interface";
    // Called directly, past the engine's dispatch, to show that the procedure itself turns away a
    // message that comes with an object.
    EXPECT_EQ(textInterfaceMessageProc(owner, de::id::tk_create_text, &create), 0) << "a message with an object";
    EXPECT_EQ(create.handle, nullptr);
    // Ids it does not handle answer 0, report nothing and leave the record as it was.
    EXPECT_EQ(send(2184, &create), 0);
    EXPECT_EQ(send(2164, &create), 0);
    EXPECT_EQ(send(2188, &create), 0);
    EXPECT_EQ(create.handle, nullptr);
    EXPECT_TRUE(console.errors().empty());

    // A missing record is different from an unknown message: it answers -1 and reports the failed
    // assertion.
    EXPECT_EQ(send(de::id::tk_create_text, nullptr), -1);
    EXPECT_TRUE(console.reported(L"src/text-interface", L"ct != 0"));
    EXPECT_EQ(send(de::id::tk_create_text, &create), 1);
    ASSERT_NE(create.handle, nullptr);
    EXPECT_EQ(of(create.handle).owner, owner);
    // Destroying takes the handle itself as the data, not a record around it.
    EXPECT_EQ(send(de::id::tk_destroy_text, create.handle), 1);

    // Every message with a record reports its own precondition.
    const std::pair<int, const wchar_t*> records[] = {
        {de::id::tk_create_bitmap_device, L"cbd != 0"}, {de::id::tk_destroy_device, L"device != 0"},
        {de::id::tk_destroy_text, L"h != 0"},           {de::id::tk_edit_label, L"el != 0"},
        {de::id::tk_edit_text, L"et != 0"},             {de::id::tk_end_edit, L"ee != 0"},
        {de::id::tk_get_bitmap, L"gb != 0"},            {de::id::tk_get_facet_attribute, L"sfa != 0"},
        {de::id::tk_get_label_text, L"glt != 0"},       {de::id::tk_get_text_bounding_rect, L"gtbr != 0"},
        {de::id::tk_insert_html, L"it != 0"},           {de::id::tk_insert_text, L"it != 0"},
        {de::id::tk_invalidate_text, L"h != 0"},        {de::id::tk_modify_anchor_style, L"mas != 0"},
        {de::id::tk_text_parse, L"pt != 0"},            {de::id::tk_pick_text_element, L"pte != 0"},
        {de::id::tk_render_text, L"rt != 0"},           {de::id::tk_text_serialize, L"st != 0"},
        {de::id::tk_set_facet_attribute, L"sfa != 0"},  {de::id::tk_set_font, L"sf != 0"},
        {de::id::tk_set_label_text, L"slt != 0"},
    };
    for (auto [message, assertion] : records) {
        // Several messages share an assertion text, such as h != 0 or it != 0, so reports from the
        // message before must be cleared or they could satisfy this check.
        console.messages.clear();
        EXPECT_EQ(send(message, nullptr), -1) << message;
        EXPECT_TRUE(console.reported(L"src/text-interface", assertion)) << message;
    }
}

TEST_F(TextInterfaceTest, StoredMarkupIsCheckedReplacedAndWrittenBackWhole)
{
    sTKHandle* h = text();
    DETKTextParse parse{h, L"a<t3object index=0 facet=x></t3object>"};
    EXPECT_EQ(send(de::id::tk_text_parse, &parse), 1);
    EXPECT_EQ(send(de::id::tk_text_parse, &parse), 1) << "still not rendered";
    sTKRenderDevice* device = TKICreateBitmapDevice(32, 32, nullptr);
    DETKRenderText render{h, device, 0, 0, 0, 0, 0, 0, false};
    EXPECT_EQ(send(de::id::tk_render_text, &render), 1);
    EXPECT_EQ(TKICheckUptodate(h), 1);
    // The same markup counts as a change, answer 1, while the text has not been rendered. After
    // rendering it answers 0 and the text stays up to date, so nothing has to be laid out again.
    EXPECT_EQ(send(de::id::tk_text_parse, &parse), 0);
    EXPECT_EQ(TKICheckUptodate(h), 1);
    EXPECT_EQ(send(de::id::tk_destroy_device, device), 1);

    DETKTextParse unclosed{h, L"b<t3object index=0 facet=x>"};
    // The object element is never closed, so the markup is refused before the stored source is
    // touched.
    EXPECT_EQ(send(de::id::tk_text_parse, &unclosed), -1);
    EXPECT_EQ(of(h).source, L"a<t3object index=0 facet=x></t3object>");
    EXPECT_EQ(TKICheckUptodate(h), 1) << "a refused markup changes nothing";
    // Only live objects are checked.
    DETKTextParse other{h, L"<b>c &unknown; <t3anchor index=>"};
    // An open b tag, an unknown entity and an anchor without an index value pass, and are stored
    // letter for letter.
    EXPECT_EQ(send(de::id::tk_text_parse, &other), 1);
    EXPECT_EQ(of(h).source, L"<b>c &unknown; <t3anchor index=>");

    DETKTextParse none{h, nullptr};
    // Null markup is accepted and empties the text.
    EXPECT_EQ(send(de::id::tk_text_parse, &none), 1);
    EXPECT_TRUE(of(h).source.empty());

    sTKHandle* fresh = text();
    // Starts at a value that neither expected answer has, so the 0 checked below must really have
    // been written by the call.
    int answer = -2;
    auto serialized = [&] {
        return written(
            [&](sDEOutStream* out) {
                DETKTextSerialize serialize{fresh, out};
                return send(de::id::tk_text_serialize, &serialize);
            },
            &answer);
    };
    // A text without markup writes nothing and answers 0, which is not an error.
    EXPECT_EQ(serialized(), std::make_pair(std::wstring(), 0));
    EXPECT_EQ(answer, 0);
    TKITextParse(fresh, L"abc");
    EXPECT_EQ(serialized(), std::make_pair(std::wstring(L"abc"), 1));
    EXPECT_EQ(answer, 1);
    // Characters above U+FFFF stay whole.
    TKITextParse(fresh, L"P\U0001F600<t3object index=0></t3object>");
    EXPECT_EQ(written([&](sDEOutStream* out) { return TKITextSerialize(fresh, out); }).first, L"P\U0001F600<t3object index=0></t3object>");
}

TEST(TextConversionTest, WideTextConvertsAsTheLibrarysRulesSay)
{
    // After the ordinary strings come a character above U+FFFF, half of a surrogate pair followed
    // by a letter, a negative value, and 0x110000, one past the last Unicode character.
    const std::wstring cases[] = {L"", L"plain", L"\u00E9\u25CF", L"P\U0001F600", std::wstring(1, wchar_t(0xD800)) + L"x",
                                  std::wstring(1, wchar_t(-5)), std::wstring(1, wchar_t(0x110000))};
    for (const std::wstring& c : cases) {
        QString expected;
        // The expected text comes from setTo() and is not spelled out, so this checks that both
        // ways of converting agree, also on invalid characters.
        setTo(expected, c.c_str());
        EXPECT_EQ(toQString(c.c_str()), expected);
        std::wstring back;
        setTo(back, expected);
        EXPECT_EQ(toWide(expected), back);
    }
    // A null pointer is allowed and gives an empty string.
    EXPECT_EQ(toQString(nullptr), QString());
}

TEST_F(TextInterfaceTest, EveryOperationRefusesABadHandle)
{
    // A record that is no text: its first word is not the magic word.
    std::array<std::uint32_t, 64> notAText{};
    // The block is large and zeroed so that looking at its first word is a valid read; one more
    // than the magic word is enough to make it no text.
    notAText[0] = Text::kMagic + 1;
    auto* fake = reinterpret_cast<sTKHandle*>(notAText.data());
    // The device, the stream and the other arguments are usable, so each -1 below can be put down
    // to the handle.
    sTKRenderDevice* device = TKICreateBitmapDevice(8, 8, nullptr);
    sDEOutStream out{[](void*, const wchar_t*, int) {}, nullptr};
    int a = 0, b = 0, c = 0;
    const std::function<int(sTKHandle*)> operations[] = {
        [](sTKHandle* h) { return TKIDestroyText(h); },
        [](sTKHandle* h) { return TKIInvalidateText(h); },
        [](sTKHandle* h) { return TKICheckUptodate(h); },
        [](sTKHandle* h) {
            // Lives just for this call, which is enough because a refused attach must not keep the
            // editor.
            TestEditor editor;
            return TKIAttachEditor(h, &editor);
        },
        [](sTKHandle* h) { return TKITextParse(h, L"x"); },
        [&](sTKHandle* h) { return TKITextSerialize(h, &out); },
        [](sTKHandle* h) { return TKISetLabelText(h, L"x"); },
        [&](sTKHandle* h) { return TKIGetLabelText(h, &out); },
        [](sTKHandle* h) { return TKISetFacetAttribute(h, 0, nullptr, L"precision", L"2"); },
        [&](sTKHandle* h) { return TKIGetFacetAttribute(h, 0, nullptr, L"precision", &out); },
        [](sTKHandle* h) { return TKIInsertText(h, L"x"); },
        [](sTKHandle* h) { return TKIInsertHTML(h, L"x"); },
        [&](sTKHandle* h) { return TKIGetHtmlString(h, &out); },
        [&](sTKHandle* h) { return TKIGetTextBoundingRect(h, device, &a, &b); },
        [&](sTKHandle* h) { return TKIRenderText(h, device, 0, 0, 0, 0, 0, 0, false); },
        [&](sTKHandle* h) { return TKIPickTextElement(h, 0, 0, &a, &b, &c); },
        [](sTKHandle* h) { return TKIModifyAnchorStyle(h, 1, 3, 1); },
        [](sTKHandle* h) { return TKIEndEdit(h, true); },
    };
    for (std::size_t i = 0; i < std::size(operations); ++i) {
        // The index in the message is the position in the list above, since the lambdas have no
        // names.
        EXPECT_EQ(operations[i](nullptr), -1) << i;
        EXPECT_EQ(operations[i](fake), -1) << i;
    }
    TKIDestroyDevice(device);
}

TEST_F(TextInterfaceTest, AnAttachedEditorOutdatesTheTextAndIsDetachedWhenTheEditEnds)
{
    sTKHandle* h = text(L"abc");
    sTKRenderDevice* device = TKICreateBitmapDevice(32, 32, nullptr);
    // Rendered first, so that the 0 after attaching is the editor's doing and not the state of a
    // new text.
    ASSERT_EQ(TKIRenderText(h, device, 0, 0, 0, 0, 0, 0, false), 1);
    ASSERT_EQ(TKICheckUptodate(h), 1);
    TestEditor editor;
    EXPECT_EQ(TKIAttachEditor(h, &editor), 1);
    EXPECT_EQ(editor.textHandle, h);
    EXPECT_EQ(TKICheckUptodate(h), 0);
    // Null is refused here; an editor is detached by ending the edit.
    EXPECT_EQ(TKIAttachEditor(h, nullptr), -1);
    // Brings the text up to date again, so that the check after the end shows that ending outdates
    // it too.
    ASSERT_EQ(TKIRenderText(h, device, 0, 0, 0, 0, 0, 0, false), 1);
    // Its owner attached it for good: the end commits its text and leaves it to the owner.
    editor.text = QStringLiteral("abc!");
    DETKEndEdit end{h, true};
    // With true the editor's text becomes the source, abc! in place of abc, and both links are
    // cleared: the text's to its editor and the editor's to its text.
    EXPECT_EQ(send(de::id::tk_end_edit, &end), 1);
    EXPECT_EQ(of(h).editor, nullptr);
    EXPECT_EQ(editor.textHandle, nullptr);
    EXPECT_EQ(TKICheckUptodate(h), 0);
    EXPECT_EQ(of(h).source, L"abc!");
    EXPECT_EQ(send(de::id::tk_end_edit, &end), 0) << "no editor";
    // The owner's text belongs to no document with a window: no edit starts.
    DETKEditText edit{h, nullptr, -1, nullptr, nullptr};
    EXPECT_EQ(send(de::id::tk_edit_text, &edit), -1);
    DETKEditLabel label{h, nullptr, -2, 0, 0};
    EXPECT_EQ(send(de::id::tk_edit_label, &label), -1);
    EXPECT_EQ(of(h).editor, nullptr);
    sTKHandle* other = TKICreateText(owner);
    TKIAttachEditor(other, &editor);
    // Destroying a text that still has its editor must clear the editor's handle, or the editor,
    // which lives on here, would point to a text that is gone.
    EXPECT_EQ(TKIDestroyText(other), 1);
    EXPECT_EQ(editor.textHandle, nullptr);
    TKIDestroyDevice(device);
}

} // namespace
} // namespace deqt::test
