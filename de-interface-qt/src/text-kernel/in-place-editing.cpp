#include "ids/ids.h"
#include "text-kernel/kx3-line-edit.h"
#include "text-kernel/kx3-text-edit.h"
#include "text-kernel/rich-text.h"
#include "text-kernel/tag-format.h"
#include "text-kernel/text-kernel.h"
#include "text-kernel/text.h"
#include "text-kernel/tk-editor.h"
#include "utils/events.h"
#include "utils/failure.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

namespace deqt {

namespace {

// The rendering area of the document that owns the text's owner, which the editors are made in;
// null when the document has no window to answer.
QWidget* screenWindow(const Text& text, bool strict)
{
    DEWindowCreationData reply{};
    sDEObject* document = text.owner ? DEGetOwner(text.owner) : nullptr;
    const int status = document ? DEProcessMessage(document, id::get_screen_window, &reply) : -1;
    if (strict ? DQ_FAILS(status == 1, "status == 1") : DQ_FAILS(status >= 0, "status >= 0"))
        return nullptr;
    // An editor without a parent would open as a window of its own.
    if (DQ_FAILS(reply.parent != nullptr, "wcd.parent != 0"))
        return nullptr;
    return static_cast<QWidget*>(reply.parent);
}

// The edited element's tag in the render form of the stored markup, with its anchor name's
// attributes; none when the text numbers no such element or it is malformed.
std::optional<tk::Attributes> renderedElement(const Text& text, int id, QString* content)
{
    int counter = 0;
    const std::optional<QString> rendered = text.makeRenderString(text.sourceText(), &counter, false);
    if (!rendered || counter < id)
        return std::nullopt;
    // The anchor's number is searched with the blank after it, so that element 1 is never taken
    // for element 10.
    const qsizetype at = tk::findKxidAnchor(*rendered, id);
    tk::Attributes attributes;
    if (at < 0 || !tk::resolveTag(*rendered, at, attributes, content, nullptr) ||
        !tk::resolveAttributes(attributes.value(QStringLiteral("name")), attributes))
        return std::nullopt;
    return attributes;
}

void attach(Text& text, TKEditor* editor)
{
    text.editor = editor;
    text.editorKept = false;
}

// Shows the editor's widget where it is, over the rendering area, with the keyboard focus.
void showFocused(TKEditor* editor, QWidget* parent)
{
    QWidget* widget = editor->widget();
    widget->show();
    parent->setFocusProxy(widget);
    widget->setFocus();
}

int editWholeText(Text& text, sDEObject* view, QWidget* parent, const QFont& font, const unsigned char* background)
{
    DEObjectLayoutInfo layout{};
    layout.object = view;
    if (DQ_FAILS(DEProcessMessage(DEGetOwner(text.owner), id::get_object_layout_in_window, &layout) == 1, "status == 1"))
        return -1;
    auto* editor = new Kx3TextEdit(parent, 0);
    attach(text, editor);
    editor->applicationObject = DEGetTopOwner(text.owner);
    editor->documentObject = view ? DEGetOwner(view) : nullptr;
    editor->tkSetFont(font, layout.zoom);
    const std::optional<QString> edit = text.makeRenderString(text.sourceText(), &editor->anchorCounter, true);
    editor->tkSetText(edit.value_or(QString()), -1);
    // The text was read under the first font; the second sets every character's size.
    editor->tkSetFont(font, layout.zoom);
    if (background)
        editor->tkSetBackground(QColor(background[0], background[1], background[2]));
    editor->setGeometry(layout.x, layout.y, layout.width, layout.height);
    showFocused(editor, parent);
    return 1;
}

int editElement(Text& text, sDEObject* view, int mode, QWidget* parent, const QFont& font)
{
    QString content;
    const std::optional<tk::Attributes> element = renderedElement(text, mode, &content);
    int edit = 0;
    if (!element || !tk::toDecimal(element->value(QStringLiteral("edit")), &edit) || (edit != 2 && edit != 3))
        return 0;
    TKEditor* editor = nullptr;
    if (edit == 2)
        editor = new Kx3DoubleEdit(parent, nullptr);
    else
        editor = new Kx3LineEdit(parent, nullptr);
    attach(text, editor);
    const QPoint at = text.richText->anchorPosition(element->value(QStringLiteral("name")));
    DEObjectLayoutInfo layout{};
    layout.object = view;
    if (DQ_FAILS(DEProcessMessage(DEGetOwner(text.owner), id::get_object_layout_in_window, &layout) >= 0, "status >= 0")) {
        // Attached and hidden until the next end.
        editor->widget()->hide();
        return -1;
    }
    editor->editAnchorId = mode;
    editor->tkSetFont(font, layout.zoom);
    editor->tkSetText(content, -1);
    editor->widget()->move(layout.x + at.x(), layout.y + at.y());
    showFocused(editor, parent);
    return 1;
}

} // namespace

int TKIEditText(sTKHandle* handle, sDEObject* view, int mode, const DEFontInfo* font, unsigned char* background)
{
    Text* text = Text::valid(handle);
    if (!text)
        return -1;
    TKIEndEdit(handle, false);
    QWidget* parent = screenWindow(*text, true);
    if (!parent)
        return -1;
    if (mode == -1)
        return editWholeText(*text, view, parent, convertDEFont(font), background);
    if (mode < -1)
        return -1;
    return editElement(*text, view, mode, parent, convertDEFont(font));
}

int TKIEditLabel(sTKHandle* handle, sDEObject* view, int element, int x, int y)
{
    Text* text = Text::valid(handle);
    if (!text)
        return -1;
    TKIEndEdit(handle, false);
    int paragraph = 0;
    int picked = 0;
    if (!text->richText->pickCharIndex(x, y, false, &paragraph, &picked))
        picked = 0;
    QString typed;
    int caret = picked;
    if (element < 0) {
        const QString markup = text->sourceText();
        const qsizetype cut = markup.indexOf(tk::kObjectOpen);
        RichText own;
        own.setText(cut < 0 ? markup : markup.left(cut));
        typed = own.plainText();
        qsizetype blank = 0;
        while (blank < typed.size() && typed.at(blank).isSpace())
            ++blank;
        typed.remove(0, blank);
        element = -2;
    } else {
        int first = 0;
        int edit = 0;
        typed = text->richText->getElementValue(element, nullptr, &first, &edit);
        caret = picked - first;
        // An empty value leaves no character in the document to carry its anchor: the stored
        // markup still says whether it is typed into, with the caret at its start.
        if (typed.isEmpty() && edit == 0) {
            QString content;
            const std::optional<tk::Attributes> rendered = renderedElement(*text, element, &content);
            if (rendered && content.isEmpty() && !tk::toDecimal(rendered->value(QStringLiteral("edit")), &edit))
                edit = 0;
            caret = 0;
        }
        if (edit != 1)
            return 0;
    }
    QWidget* parent = screenWindow(*text, false);
    if (!parent)
        return -1;
    auto* editor = new Kx3LineEdit(parent, nullptr);
    attach(*text, editor);
    editor->editAnchorId = element;
    editor->textHandle = handle;
    editor->applicationObject = DEGetTopOwner(text->owner);
    editor->textOwner = text->owner;
    editor->viewObject = view;
    editor->documentObject = DEGetOwner(text->owner);
    editor->tkSetText(typed, caret);
    TKISetFromEdit(handle, toWide(typed).c_str(), element);
    // The user sees the edit in the label itself.
    editor->move(-50, -50);
    showFocused(editor, parent);
    return 1;
}

int TKIEndEdit(sTKHandle* handle, bool accept)
{
    Text* text = Text::valid(handle);
    if (!text)
        return -1;
    TKEditor* editor = text->editor;
    if (!editor)
        return 0;
    int answer = 0;
    if (accept && editor->tkHasTextChanged()) {
        const QString edited = editor->tkGetText();
        answer = TKISetFromRender(handle, toWide(edited).c_str(), editor->editAnchorId);
        if (answer == 1 && edited.isEmpty())
            answer = 2;
    }
    QWidget* widget = editor->widget();
    text->editor = nullptr;
    // The expression palette's line stays with the palette, which attached it for good.
    if (text->editorKept) {
        text->editorKept = false;
        editor->textHandle = nullptr;
    } else {
        QPointer<QWidget> parent = widget && widget->hasFocus() ? widget->parentWidget() : nullptr;
        if (widget && widget->parentWidget() && widget->parentWidget()->focusProxy() == widget)
            widget->parentWidget()->setFocusProxy(nullptr);
        delete editor;
        if (parent)
            parent->setFocus();
    }
    text->richText->editCursor = QTextCursor();
    text->richText->selection = QTextCursor();
    TKIInvalidateText(handle);
    return answer;
}

} // namespace deqt
