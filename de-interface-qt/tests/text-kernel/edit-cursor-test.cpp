/*
 * Checks how positions are translated between an editor, which counts in the text it edits, and
 * the rich text on screen, which counts document characters. One direction goes from the editor
 * through updateCursor() to the shown cursor and selection, the other from a point through
 * TKIGetEditCursor() back to an editor position. The anchor id selects the rule: an element's own
 * id counts from that element's start, -1 leaves indices as they are, and -3 allows for hidden
 * underscores.
 */
#include "text-kernel/text-fixture.h"

#include <QTextBlock>
#include <QTextDocument>

namespace deqt::test {
namespace {

// An editor whose cursor and selection the test sets; -1 for none.
class CursorEditor : public TestEditor {
public:
    int tkGetCursorPosition(int* position) override
    {
        // Answering 0 leaves the caller's variable untouched.
        if (cursor < 0)
            return 0;
        *position = cursor;
        return 1;
    }
    int tkGetSelection(int* start, int* end) override
    {
        // The start alone decides whether there is a selection; the end may keep an old value.
        if (selectionStart < 0)
            return 0;
        *start = selectionStart;
        *end = selectionEnd;
        return 1;
    }

    int cursor = -1;
    int selectionStart = -1;
    int selectionEnd = -1;
};

class EditCursorTest : public TextTest {
protected:
    // A text showing the render markup, laid out, with the test's editor attached.
    sTKHandle* shown(const QString& markup, int anchorId)
    {
        sTKHandle* h = text();
        EXPECT_EQ(TKIAttachEditor(h, &editor), 1);
        editor.editAnchorId = anchorId;
        of(h).richText->setText(markup);
        // Set after attaching, which outdates the text. The markup is put straight into the rich
        // text, so the text has to be marked current by hand.
        of(h).uptodate = 1;
        of(h).richText->layout(nullptr, 1000);
        return h;
    }

    // A point inside the character at index of the first paragraph.
    static QPoint at(sTKHandle* h, int index)
    {
        const RichText& rt = *of(h).richText;
        // The caret stands at the character's left edge, so one pixel right and down falls inside
        // it.
        const QRect caret = rt.caretRect(rt.textDocument->begin(), index);
        return caret.topLeft() + QPoint(1, 1);
    }

    CursorEditor editor;
};

TEST_F(EditCursorTest, AnElementsPositionsAreCountedFromItsFirstCharacter)
{
    sTKHandle* h = shown(QStringLiteral("Length <a name=\"kxid=5 index=0 facet=x edit=1\">abcd</a> cm"), 5);
    editor.cursor = 2;
    of(h).updateCursor();
    // The element starts after the 7 characters of "Length ", so editor position 2 is document
    // position 7 + 2 = 9.
    EXPECT_EQ(of(h).richText->editCursor.position(), 9);

    int x = 0, y = 0, width = 0, height = 0;
    EXPECT_EQ(TKIGetCursorRect(h, &x, &y, &width, &height), 1);
    EXPECT_EQ(QRect(x, y, width, height), of(h).richText->caretRect(of(h).richText->textDocument->begin(), 9));
    EXPECT_EQ(width, 1);
    EXPECT_GT(height, 0);

    struct Case {
        int index;
        bool strict;
        int answer;
    };
    // Element 7 to 10; just right of its last character still counts, two further does not.
    const Case cases[] = {{9, true, 2}, {7, true, 0}, {11, true, 4}, {13, true, -1}, {2, true, -1}, {2, false, -5}};
    for (const Case& c : cases)
        EXPECT_EQ(TKIGetEditCursor(h, at(h, c.index).x(), at(h, c.index).y(), 5, c.strict), c.answer) << c.index;
    EXPECT_EQ(TKIGetEditCursor(h, 5000, 5000, 5, true), -1) << "a point off the text";

    // A selection follows the editor's, and goes when the editor has none.
    editor.selectionStart = 1;
    editor.selectionEnd = 3;
    of(h).updateCursor();
    EXPECT_EQ(of(h).richText->selection.anchor(), 8);
    EXPECT_EQ(of(h).richText->selection.position(), 10);
    editor.selectionStart = -1;
    of(h).updateCursor();
    EXPECT_FALSE(of(h).richText->selection.hasSelection());

    editor.cursor = -1;
    // updateCursor() is not called after the change, so the query itself must refresh the cursor
    // and find that the editor has none.
    EXPECT_EQ(TKIGetCursorRect(h, &x, &y, &width, &height), 0);
    EXPECT_TRUE(of(h).richText->editCursor.isNull());
    EXPECT_EQ(TKIGetCursorRect(nullptr, &x, &y, &width, &height), -1);
    EXPECT_EQ(TKIGetEditCursor(nullptr, 0, 0, 5, true), -1);
}

TEST_F(EditCursorTest, TheWholeTextCountsDocumentIndices)
{
    sTKHandle* h = shown(QStringLiteral("Length <a name=\"kxid=5 index=0 facet=x edit=1\">abcd</a> cm"), -1);
    editor.cursor = 3;
    of(h).updateCursor();
    EXPECT_EQ(of(h).richText->editCursor.position(), 3);
    for (int index : {2, 9, 12})
        EXPECT_EQ(TKIGetEditCursor(h, at(h, index).x(), at(h, index).y(), -1, true), index);
}

TEST_F(EditCursorTest, TheExpressionLineHidesTypedUnderscores)
{
    sTKHandle* h = shown(QString(), -3);
    editor.text = QStringLiteral("x_AB+y_C");
    ASSERT_EQ(TKISetFromEdit(h, L"x_AB+y_C", -3), 1);
    // Setting the text from the edit replaced what was laid out, and points can be looked up only
    // after a new layout.
    of(h).richText->layout(nullptr, 1000);
    ASSERT_EQ(of(h).richText->plainText(), QStringLiteral("xAB+yC"));
    // Typed position 8 has two underscores before it, so it is shown at 6; typed 2 has one and is
    // shown at 1.
    editor.cursor = 8;
    editor.selectionStart = 2;
    editor.selectionEnd = 8;
    of(h).updateCursor();
    EXPECT_EQ(of(h).richText->editCursor.position(), 6);
    EXPECT_EQ(of(h).richText->selection.anchor(), 1);
    EXPECT_EQ(of(h).richText->selection.position(), 6);
    // Back the other way, the C is shown at 5 and typed at 7, and the A is shown at 1 and typed at
    // 2.
    EXPECT_EQ(TKIGetEditCursor(h, at(h, 5).x(), at(h, 5).y(), -3, true), 7);
    EXPECT_EQ(TKIGetEditCursor(h, at(h, 1).x(), at(h, 1).y(), -3, true), 2);
}

} // namespace
} // namespace deqt::test
