#include "text-kernel/editing-fixture.h"

#include <QPointer>
#include <QValidator>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace deqt::test {
namespace {

TEST_F(InPlaceEditingTest, TheWholeTextIsEditedOverTheViewInItsZoomedFont)
{
    values[{0, L"x"}] = L"3";
    sTKHandle* h = documentText(L"Value <t3object index=0 facet=x></t3object> cm");
    const DEFontInfo twelve{L"Arial", 12, 0};
    unsigned char red[3] = {255, 0, 0};
    ASSERT_EQ(editText(h, -1, &twelve, red), 1);
    auto* editor = editorOf<Kx3TextEdit>(h);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->parentWidget(), &area);
    EXPECT_EQ(editor->geometry(), QRect(10, 20, 200, 80));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(area.focusProxy(), editor);
    EXPECT_EQ(QApplication::focusWidget(), editor);
    EXPECT_EQ(editor->font().pointSizeF(), 18.0);
    EXPECT_EQ(editor->fontZoom, 1.5);
    EXPECT_EQ(editor->palette().color(QPalette::Base), QColor(255, 0, 0));
    EXPECT_EQ(layoutAskedFor, view);
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("Value 3 cm"));
    EXPECT_EQ(editor->anchorCounter, 1) << "one anchor per live object";
    EXPECT_EQ(editor->editAnchorId, -1);
    EXPECT_EQ(editor->applicationObject, document);
    EXPECT_EQ(editor->documentObject, document);
    EXPECT_EQ(editor->textHandle, nullptr);
    EXPECT_FALSE(editor->tkHasTextChanged());

    // A tool chosen meanwhile takes the editor off the area's focus.
    area.setFocusProxy(nullptr);
    area.setFocus();
    QPointer<Kx3TextEdit> ended = editor;
    EXPECT_EQ(endEdit(h, true), 0);
    EXPECT_TRUE(ended.isNull());
    EXPECT_EQ(QApplication::focusWidget(), &area);

    // A view without a box gets an editor of no size.
    layout = {nullptr, 0, 0, 0, 0, 1, 1};
    ASSERT_EQ(editText(h, -1, &twelve), 1);
    editor = editorOf<Kx3TextEdit>(h);
    EXPECT_EQ(editor->geometry(), QRect(0, 0, 0, 0));
    QPointer<Kx3TextEdit> running = editor;
    EXPECT_EQ(editText(h, -2), -1);
    EXPECT_TRUE(running.isNull()) << "starting an edit ends the running one";
    EXPECT_EQ(of(h).editor, nullptr);
}

// A window whose workspace is not laid out answers a zoom of 0. The editor then shows the text at
// its font's own size rather than ask Qt for a size it refuses with a warning ("point size <= 0").
TEST_F(InPlaceEditingTest, WithoutAZoomTheWholeTextShowsAtItsFontsOwnSize)
{
    sTKHandle* h = documentText(L"Note");
    const DEFontInfo twelve{L"Arial", 12, 0};
    static std::vector<std::string> warnings;
    warnings.clear();
    const QtMessageHandler before = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { warnings.push_back(message.toStdString()); });
    for (double zoom : {0.0, -1.0, std::nan("")}) {
        layout.zoom = zoom;
        ASSERT_EQ(editText(h, -1, &twelve), 1);
        auto* editor = editorOf<Kx3TextEdit>(h);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->font().pointSizeF(), 12.0) << zoom;
        EXPECT_EQ(editor->fontZoom, 1.0) << zoom;
        EXPECT_EQ(endEdit(h, true), 0);
    }
    qInstallMessageHandler(before);
    EXPECT_EQ(warnings, std::vector<std::string>{});
}

TEST_F(InPlaceEditingTest, AnElementGetsTheEditorItsEditAttributeNames)
{
    values[{0, L"a"}] = L"<t3anchor index=0 facet=a edit=2>1.5</t3anchor>";
    values[{1, L"b"}] = L"<t3anchor index=1 facet=b edit=3>P</t3anchor>";
    values[{2, L"c"}] = L"<t3anchor index=2 facet=c edit=1>Q</t3anchor>";
    sTKHandle* h = documentText(L"<t3object index=0 facet=a></t3object> and <t3object index=1 facet=b></t3object> "
                                L"<t3object index=2 facet=c></t3object>");
    ASSERT_EQ(editText(h, 1), 1);
    auto* number = editorOf<Kx3DoubleEdit>(h);
    ASSERT_NE(number, nullptr);
    EXPECT_NE(number->validator(), nullptr);
    EXPECT_EQ(number->text(), QStringLiteral("1.5"));
    EXPECT_EQ(number->editAnchorId, 1);
    EXPECT_EQ(number->textHandle, nullptr) << "an element of a text view is edited as a plain line";
    EXPECT_EQ(number->pos(), QPoint(10, 20) + of(h).richText->anchorPosition(QStringLiteral("kxid=1 index=0 facet=a edit=2")));
    EXPECT_EQ(QApplication::focusWidget(), number);
    const int numberX = number->pos().x();

    ASSERT_EQ(editText(h, 2), 1);
    auto* line = editorOf<Kx3LineEdit>(h);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(editorOf<Kx3DoubleEdit>(h), nullptr);
    EXPECT_EQ(line->text(), QStringLiteral("P"));
    EXPECT_GT(line->pos().x(), numberX + 10) << "over its own element";

    for (int mode : {3, 4, 0}) {
        EXPECT_EQ(editText(h, mode), 0) << mode;
        EXPECT_EQ(of(h).editor, nullptr);
    }
    EXPECT_TRUE(area.findChildren<Kx3LineEdit*>().isEmpty());

    // A document that was never drawn has no element to put the editor over.
    sTKHandle* undrawn = TKICreateText(textOwner);
    handles.push_back(undrawn);
    TKITextParse(undrawn, L"<t3object index=1 facet=b></t3object>");
    ASSERT_EQ(editText(undrawn, 1), 1);
    EXPECT_EQ(editorOf<Kx3LineEdit>(undrawn)->pos(), QPoint(9, 19));
}

TEST_F(InPlaceEditingTest, ElementOneIsNeverTakenForElementTen)
{
    // The text's own anchor is numbered after the values' nine, so anchor 10 is written first.
    std::wstring markup = L"<t3anchor index=50 facet=own edit=3>T</t3anchor>";
    for (int i = 1; i <= 9; ++i) {
        const std::wstring facet = L"f" + std::to_wstring(i);
        values[{i, facet}] = L"<t3anchor index=" + std::to_wstring(i) + L" facet=" + facet + L" edit=3>v" + std::to_wstring(i) +
                             L"</t3anchor>";
        markup += L" <t3object index=" + std::to_wstring(i) + L" facet=" + facet + L"></t3object>";
    }
    sTKHandle* h = documentText(markup.c_str());
    ASSERT_LT(rendered(h)->indexOf(QStringLiteral("kxid=10 ")), rendered(h)->indexOf(QStringLiteral("kxid=1 ")));
    ASSERT_EQ(editText(h, 1), 1);
    EXPECT_EQ(editorOf<Kx3LineEdit>(h)->text(), QStringLiteral("v1"));
}

TEST_F(InPlaceEditingTest, FailedStartsReportTheirCondition)
{
    values[{0, L"a"}] = L"<t3anchor index=0 facet=a edit=3>P</t3anchor>";
    sTKHandle* h = documentText(L"Own <t3object index=0 facet=a></t3object>");
    layoutAnswer = -1;
    EXPECT_EQ(editText(h, -1), -1);
    EXPECT_TRUE(console.reported(L"src/text-kernel", L"status == 1"));
    EXPECT_EQ(of(h).editor, nullptr);
    EXPECT_EQ(editText(h, 1), -1);
    EXPECT_TRUE(console.reported(L"src/text-kernel", L"status >= 0"));
    ASSERT_NE(of(h).editor, nullptr) << "attached until the next end";
    EXPECT_FALSE(of(h).editor->widget()->isVisible());
    EXPECT_EQ(endEdit(h, true), 0);
    EXPECT_EQ(of(h).editor, nullptr);

    // No window: the document answers -1.
    layoutAnswer = 1;
    windowAnswer = -1;
    console.messages.clear();
    EXPECT_EQ(editText(h, -1), -1);
    EXPECT_TRUE(console.reported(L"src/text-kernel", L"status == 1"));
    EXPECT_EQ(editLabel(h, -1), -1);
    EXPECT_TRUE(console.reported(L"src/text-kernel", L"status >= 0"));
    EXPECT_EQ(of(h).editor, nullptr);
    EXPECT_TRUE(area.findChildren<QWidget*>().isEmpty());

    EXPECT_EQ(editText(nullptr, -1), -1);
    EXPECT_EQ(editLabel(nullptr, -1), -1);
    EXPECT_EQ(endEdit(nullptr, true), -1);
    EXPECT_EQ(endEdit(h, true), 0) << "no editor";
}

TEST_F(InPlaceEditingTest, ALabelIsEditedInTheLabelItself)
{
    values[{0, L"x"}] = L"<t3anchor index=0 facet=x edit=1>7</t3anchor>";
    sTKHandle* h = documentText(L"  P<t3object index=0 facet=x></t3object>");
    ASSERT_EQ(editLabel(h, -1), 1);
    auto* editor = editorOf<Kx3LineEdit>(h);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->pos(), QPoint(-50, -50));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(area.focusProxy(), editor);
    EXPECT_EQ(editor->text(), QStringLiteral("P")) << "white space in front is dropped";
    EXPECT_EQ(editor->editAnchorId, -2);
    EXPECT_EQ(editor->textHandle, h);
    EXPECT_EQ(editor->viewObject, view);
    EXPECT_EQ(editor->textOwner, textOwner);
    EXPECT_EQ(editor->documentObject, document);
    EXPECT_EQ(editor->applicationObject, document);
    EXPECT_EQ(of(h).richText->plainText(), QStringLiteral("P7")) << "shown at once";
    EXPECT_EQ(editor->cursorPosition(), 0) << "the caret where the label was picked";
    editor->end(false);
    QTest::keyClicks(editor, "12");
    EXPECT_EQ(of(h).richText->plainText(), QStringLiteral("P127"));

    // An element of the label: the caret is counted within it.
    of(h).richText->layout(nullptr, 1000);
    const QRect seven = of(h).richText->caretRect(of(h).richText->textDocument->begin(), 3);
    ASSERT_EQ(editLabel(h, 1, seven.x() + 1, seven.y() + 1), 1);
    editor = editorOf<Kx3LineEdit>(h);
    EXPECT_EQ(editor->text(), QStringLiteral("7"));
    EXPECT_EQ(editor->editAnchorId, 1);
    EXPECT_EQ(of(h).source, L"  P<t3object index=0 facet=x></t3object>") << "the label edit before was not kept";

    values[{0, L"x"}] = L"<t3anchor index=0 facet=x edit=2>7</t3anchor>";
    TKIInvalidateText(h);
    of(h).update();
    EXPECT_EQ(editLabel(h, 1), 0);
    EXPECT_EQ(of(h).editor, nullptr);

    // An empty element has no character to pick, yet it is typed into from its start; one that
    // takes no typing stays refused.
    for (const auto& [edit, answer] : {std::pair{L"1", 1}, {L"2", 0}}) {
        values[{0, L"x"}] = std::wstring(L"<t3anchor index=0 facet=x edit=") + edit + L"></t3anchor>";
        TKIInvalidateText(h);
        of(h).update();
        EXPECT_EQ(editLabel(h, 1, 30, 5), answer) << edit;
    }
    editor = editorOf<Kx3LineEdit>(h);
    ASSERT_EQ(editor, nullptr) << "the refused edit ended the one before";
    values[{0, L"x"}] = L"<t3anchor index=0 facet=x edit=1></t3anchor>";
    TKIInvalidateText(h);
    of(h).update();
    ASSERT_EQ(editLabel(h, 1, 30, 5), 1);
    editor = editorOf<Kx3LineEdit>(h);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->cursorPosition(), 0);
    QTest::keyClicks(editor, "42");
    EXPECT_EQ(of(h).richText->plainText(), QStringLiteral("P42"));
}

TEST_F(InPlaceEditingTest, EndingCommitsOnlyWhatWasChanged)
{
    values[{0, L"x"}] = L"3";
    const wchar_t* markup = L"Value <t3object index=0 facet=x></t3object> cm";
    sTKHandle* h = documentText(markup);
    ASSERT_EQ(editText(h, -1), 1);
    EXPECT_EQ(endEdit(h, true), 0);
    EXPECT_EQ(of(h).source, markup);
    EXPECT_EQ(area.focusProxy(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), &area) << "the editor had the focus";

    ASSERT_EQ(editText(h, -1), 1);
    auto* editor = editorOf<Kx3TextEdit>(h);
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, "!");
    EXPECT_EQ(endEdit(h, true), 1);
    EXPECT_EQ(redrawn(h), QStringLiteral("Value 3 cm!"));
    values[{0, L"x"}] = L"4";
    TKIInvalidateText(h);
    EXPECT_EQ(redrawn(h), QStringLiteral("Value 4 cm!")) << "the value stays live";

    // Typed right after a live value, the text is no part of the value.
    sTKHandle* last = documentText(L"Value <t3object index=0 facet=x></t3object>");
    ASSERT_EQ(editText(last, -1), 1);
    editorOf<Kx3TextEdit>(last)->moveCursor(QTextCursor::End);
    QTest::keyClicks(editorOf<Kx3TextEdit>(last), "!");
    EXPECT_EQ(endEdit(last, true), 1);
    EXPECT_EQ(redrawn(last), QStringLiteral("Value 4!"));

    // Typed and deleted again: the empty own text is committed.
    sTKHandle* label = documentText(L"<t3object index=0 facet=x></t3object>");
    ASSERT_EQ(editLabel(label, -1), 1);
    EXPECT_EQ(editorOf<Kx3LineEdit>(label)->text(), QString());
    QTest::keyClicks(editorOf<Kx3LineEdit>(label), "a");
    QTest::keyClick(editorOf<Kx3LineEdit>(label), Qt::Key_Backspace);
    EXPECT_EQ(endEdit(label, true), 2);
    EXPECT_EQ(of(label).source, L"<t3object index=0 facet=x></t3object>");

    // Without the focus the editor gives none back.
    QWidget other(&area);
    other.setFocusPolicy(Qt::StrongFocus);
    other.show();
    ASSERT_EQ(editText(h, -1), 1);
    other.setFocus();
    EXPECT_EQ(endEdit(h, false), 0);
    EXPECT_EQ(QApplication::focusWidget(), &other);
}

TEST_F(InPlaceEditingTest, AnEditorItsOwnerAttachedOutlivesTheEdit)
{
    sTKHandle* h = documentText(L"x");
    Kx3LineEdit line(&area, "expression");
    ASSERT_EQ(TKIAttachEditor(h, &line), 1);
    line.editAnchorId = -3;
    QTest::keyClicks(&line, "y");
    EXPECT_EQ(endEdit(h, false), 0);
    EXPECT_EQ(of(h).editor, nullptr);
    EXPECT_EQ(line.textHandle, nullptr) << "detached";
    EXPECT_EQ(line.parentWidget(), &area);

    sTKHandle* other = TKICreateText(textOwner);
    ASSERT_EQ(TKIAttachEditor(other, &line), 1);
    EXPECT_EQ(TKIDestroyText(other), 1);
    EXPECT_EQ(line.textHandle, nullptr);
}

} // namespace
} // namespace deqt::test
