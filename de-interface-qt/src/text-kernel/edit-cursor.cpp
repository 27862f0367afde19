/*
 * Converts positions between an in-place editor and the rendered text it edits. updateCursor takes
 * the editor's caret and selection and sets them as cursors in the rich text; TKIGetCursorRect
 * calls it first and then measures the caret. TKIGetEditCursor goes the other way, from a point in
 * the text to a position in the editor.
 */
#include "text-kernel/rich-text.h"
#include "text-kernel/tag-format.h"
#include "text-kernel/text-kernel.h"
#include "text-kernel/text.h"
#include "text-kernel/tk-editor.h"

#include <QTextBlock>
#include <QTextDocument>

namespace deqt {

namespace {

// Where the first character of the element with the kxid stands; 0 when there is none.
int elementStart(const RichText& rt, int anchorId)
{
    int index = 0;
    rt.getElementValue(anchorId, nullptr, &index, nullptr);
    return index;
}

// The expression palette types subscripts as "x_max" and sees them without the underscore.
int toDisplayed(const QString& typed, int position)
{
    return position < 0 ? position : position - tk::getCursorOffset(typed, position, false);
}

} // namespace

void Text::updateCursor()
{
    if (!editor)
        return;
    // An element's editor counts from the element's own first character: with the element starting
    // at 12, editor position 3 becomes 15. Other modes need no shift.
    const int offset = editor->editAnchorId > 0 ? elementStart(*richText, editor->editAnchorId) : 0;
    int p = -1;
    if (editor->tkGetCursorPosition(&p))
        p += offset;
    else
        p = -1;
    int s = -1;
    int e = -1;
    if (editor->tkGetSelection(&s, &e)) {
        s += offset;
        e += offset;
    } else {
        s = e = -1;
    }
    // The underscores are missing from the displayed line, so all three positions are corrected; a
    // -1 for "none" passes through unchanged.
    if (editor->editAnchorId == -3) {
        const QString typed = editor->tkGetText();
        p = toDisplayed(typed, p);
        s = toDisplayed(typed, s);
        e = toDisplayed(typed, e);
    }
    // A null cursor stands for no caret, which TKIGetCursorRect answers with 0.
    richText->editCursor = p < 0 ? QTextCursor() : richText->cursorInFirstParagraph(p);
    if (s < 0 || e < 0) {
        richText->selection = QTextCursor();
    } else {
        QTextCursor selection = richText->cursorInFirstParagraph(s);
        // The anchor stays at s while the position moves to e, which is what makes the range
        // selected.
        selection.setPosition(richText->cursorInFirstParagraph(e).position(), QTextCursor::KeepAnchor);
        richText->selection = selection;
    }
}

int TKIGetCursorRect(sTKHandle* handle, int* x, int* y, int* width, int* height)
{
    Text* text = Text::valid(handle);
    if (!text || !x || !y || !width || !height)
        return -1;
    text->updateCursor();
    const QTextCursor& cursor = text->richText->editCursor;
    if (cursor.isNull())
        return 0;
    const QRect caret = text->richText->caretRect(cursor.block(), cursor.positionInBlock());
    *x = caret.x();
    *y = caret.y();
    *width = caret.width();
    *height = caret.height();
    return 1;
}

int TKIGetEditCursor(sTKHandle* handle, int x, int y, int id, bool strict)
{
    Text* text = Text::valid(handle);
    if (!text)
        return -1;
    const RichText& rt = *text->richText;
    int paragraph = 0;
    int index = 0;
    if (!rt.pickCharIndex(x, y, strict, &paragraph, &index))
        return -1;
    // The expression line is treated as whole text: it skips the element test below and starts at
    // offset 0.
    const int element = id == -3 ? -2 : id;
    // A point just right of the element's last character still counts as inside.
    if (strict && element != -1 && element != -2 && rt.anchorIdAt(paragraph, index) != element &&
        (index <= 0 || rt.anchorIdAt(paragraph, index - 1) != element))
        return -1;
    int offset = element >= 0 ? elementStart(rt, element) : 0;
    // The offset goes below zero here so that the subtraction at the end adds the hidden
    // characters back: if getCursorOffset counts 1 at index 2, the answer is 2 - (-1) = 3.
    if (id == -3 && text->editor)
        offset -= tk::getCursorOffset(text->editor->tkGetText(), index, true);
    return index - offset;
}

} // namespace deqt
