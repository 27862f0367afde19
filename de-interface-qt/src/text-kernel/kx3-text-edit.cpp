/*
 * Edits formatted text in a QTextEdit and exchanges it with its owner as tagged rich text, read by
 * readRichText() with the style sheet and written by writeRichText(). Character formatting goes
 * through formatSelection(), which hands a command the format to change; the command alters both
 * the visible format and the list of inline tags kept with it, and the two must stay in step. The
 * first change after tkSetText() reaches the owner through slotModificationChanged(). Key presses
 * pass event() first, which rewrites Return, and then keyPressEvent().
 */
#include "text-kernel/kx3-text-edit.h"

#include "colors/color-picker.h"
#include "ids/ids.h"
#include "text-kernel/kx3-style-sheet.h"
#include "text-kernel/rich-text-reader.h"
#include "utils/events.h"

#include <QContextMenuEvent>
#include <QFontDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QSignalBlocker>
#include <QTextDocumentFragment>

#include <cmath>
#include <cstdint>

namespace deqt {

namespace {

bool isReturn(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The tags of a format without those named in names.
QStringList without(const QStringList& tags, std::initializer_list<const char*> names)
{
    QStringList kept;
    for (const QString& tag : tags) {
        // A tag is known by its first word in lower case, so "FONT color=#ff0000" counts as
        // "font"; the names passed in must be lower case too.
        const QString name = tag.section(u' ', 0, 0).toLower();
        bool dropped = false;
        for (const char* n : names)
            dropped = dropped || name == QLatin1String(n);
        if (!dropped)
            kept.append(tag);
    }
    return kept;
}

} // namespace

Kx3TextEdit::Kx3TextEdit(QWidget* parent, int flags)
    : QTextEdit(parent)
    , editorFlags(flags)
    , styleSheet(new KX3StyleSheet)
{
    setLineWidth(1);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setAcceptRichText(true);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setAutoFormatting(QTextEdit::AutoNone);
    // The connection is to the document of this moment; tkSetText() refills that document instead
    // of replacing it, so the signal keeps arriving.
    connect(document(), &QTextDocument::modificationChanged, this, &Kx3TextEdit::slotModificationChanged);
}

Kx3TextEdit::~Kx3TextEdit()
{
    delete styleSheet;
}

void Kx3TextEdit::tkSetBackground(const QColor& color)
{
    QPalette paper = palette();
    paper.setBrush(QPalette::Base, QBrush(color, Qt::SolidPattern));
    setPalette(paper);
}

void Kx3TextEdit::tkSetFont(const QFont& font, double zoom)
{
    QFont zoomed = font;
    // Without a zoom Qt can take the text shows at its own size.
    fontZoom = setPointSizeWhereValid(zoomed, font.pointSize() * zoom) ? zoom : 1.0;
    setFont(zoomed);
    // The sheet multiplies by the zoom itself, so it gets the unzoomed font. It also gets the zoom
    // really in use, which is 1 when the one asked for could not be applied, so margins and text
    // stay in proportion.
    styleSheet->fixStyleSheetMargins(fontZoom, font);
}

// The text replaces the document without counting as a change by the user.
void Kx3TextEdit::tkSetText(const QString& text, int)
{
    {
        // Unblocked, modificationChanged would reach slotModificationChanged(), and merely loading
        // a text would mark the owner's document dirty.
        const QSignalBlocker quiet(document());
        readRichText(text, *document(), *styleSheet);
        document()->setModified(false);
    }
    // Undo must not bring back the text shown before. The blocker is gone by now, so the
    // document's undo and redo signals get through.
    document()->clearUndoRedoStacks();
}

QString Kx3TextEdit::tkGetText()
{
    return writeRichText(*document());
}

// The fragment is read by our own translator and inserted at the cursor; the system clipboard is
// never used for it, so what the user copied stays there.
int Kx3TextEdit::tkInsertText(const QString& html)
{
    QTextDocument fragment;
    // A new QTextDocument starts with the application's font, not the editor's, so this comes
    // before reading.
    fragment.setDefaultFont(document()->defaultFont());
    readRichText(html, fragment, *styleSheet);
    textCursor().insertFragment(QTextDocumentFragment(&fragment));
    return 1;
}

bool Kx3TextEdit::tkHasTextChanged()
{
    return document()->isModified();
}

// The caller owns the menu and has to delete it, as contextMenuEvent() does once exec() returns.
// The colour entry needs the application's default palette and is left out when that is not found.
QMenu* Kx3TextEdit::createPopupMenu(const QPoint& position)
{
    QMenu* menu = createStandardContextMenu(position);
    const int paletteKey = DEGetStringIndex(L"default_palette", 0);
    sDEObject* palette = paletteKey != 0 && applicationObject ? DEGetMemberByID(applicationObject, paletteKey) : nullptr;
    if (!(editorFlags & NoColorEntry) && palette) {
        // A child of the editor: it lives until the editor goes.
        auto* picker = new ColorPicker(palette, nullptr, this);
        picker->setTitle(tr("te_color_menu_string"));
        connect(picker, &ColorPicker::picked, this, &Kx3TextEdit::slotColor);
        menu->addMenu(picker);
    }
    if (!(editorFlags & NoFontEntry))
        menu->addAction(tr("te_font_menu_string"), this, &Kx3TextEdit::slotFont);
    QMenu* vertical = menu->addMenu(tr("te_valign_menu_string"));
    vertical->addAction(tr("te_valign_normal_menu_string"), this, &Kx3TextEdit::slotAlignNormal);
    vertical->addAction(tr("te_valign_subscript_menu_string"), this, &Kx3TextEdit::slotAlignSubScript);
    vertical->addAction(tr("te_valign_superscript_menu_string"), this, &Kx3TextEdit::slotAlignSuperScript);
    if (editorFlags & SingleParagraph)
        return menu;
    QMenu* paragraph = menu->addMenu(tr("te_align_menu_string"));
    paragraph->addAction(tr("te_align_left_menu_string"), this, &Kx3TextEdit::slotAlignLeft);
    paragraph->addAction(tr("te_align_rigth_menu_string"), this, &Kx3TextEdit::slotAlignRight);
    paragraph->addAction(tr("te_align_center_menu_string"), this, &Kx3TextEdit::slotAlignCenter);
    paragraph->addAction(tr("te_align_justify_menu_string"), this, &Kx3TextEdit::slotAlignJustify);
    return menu;
}

void Kx3TextEdit::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu* menu = createPopupMenu(e->pos());
    menu->exec(e->globalPos());
    delete menu;
}

void Kx3TextEdit::insertFromMimeData(const QMimeData* source)
{
    // For a single paragraph just the plain text of pasted or dropped data is taken: its
    // formatting does not come in, and data without text, such as a picture, is ignored.
    if (editorFlags & SingleParagraph) {
        if (source->hasText())
            insertPlainText(source->text());
        return;
    }
    QTextEdit::insertFromMimeData(source);
}

void Kx3TextEdit::formatSelection(const std::function<void(QTextCharFormat&)>& change)
{
    QTextCursor cursor = textCursor();
    // Without a selection the change goes to the format of the text typed next, and the document
    // stays as it is.
    if (!cursor.hasSelection()) {
        QTextCharFormat format = currentCharFormat();
        change(format);
        setCurrentCharFormat(format);
        return;
    }
    rewriteCharFormats(*document(), cursor.selectionStart(), cursor.selectionEnd(), change);
}

void Kx3TextEdit::slotColor(unsigned int rgb)
{
    const QColor color = QColor::fromRgb(rgb & 0xFFFFFFu);
    formatSelection([&color](QTextCharFormat& format) {
        format.setForeground(color);
        setInlineTags(format, inlineTags(format) << QStringLiteral("font color=") + color.name());
    });
}

void Kx3TextEdit::slotFont()
{
    QFont current = currentCharFormat().font();
    // The dialog works in unzoomed sizes: at zoom 1.5 a text shown at 18 points is offered as 12,
    // and a choice of 16 is turned back into 24.
    setPointSizeWhereValid(current, current.pointSize() / fontZoom);
    bool ok = false;
    QFont chosen = QFontDialog::getFont(&ok, current, this);
    if (!ok)
        return;
    setPointSizeWhereValid(chosen, chosen.pointSize() * fontZoom);
    // The tag format knows Qt 3's logical sizes: the size written back is the nearest of them.
    const double base = document()->defaultFont().pointSizeF();
    // Both sizes compared include the zoom. With a base of 18 and a choice of 24 points the
    // nearest candidates are 21.6 (size 4) and 27 (size 5), so 4 wins; in a tie the strict
    // comparison keeps the smaller size.
    int logical = 1;
    for (int n = 2; n <= 7; ++n)
        if (std::abs(KX3StyleSheet::scaledPointSize(base, n) - chosen.pointSizeF()) <
            std::abs(KX3StyleSheet::scaledPointSize(base, logical) - chosen.pointSizeF()))
            logical = n;
    formatSelection([&chosen, logical](QTextCharFormat& format) {
        format.setFont(chosen, QTextCharFormat::FontPropertiesSpecifiedOnly);
        // These four tags are taken out and put back according to the chosen font, so a style
        // switched off in the dialog leaves no such tag behind.
        QStringList tags = without(inlineTags(format), {"b", "i", "u", "s"});
        tags << QStringLiteral("font face=\"%1\" size=%2").arg(chosen.family()).arg(logical);
        if (chosen.bold())
            tags << QStringLiteral("b");
        if (chosen.italic())
            tags << QStringLiteral("i");
        if (chosen.underline())
            tags << QStringLiteral("u");
        if (chosen.strikeOut())
            tags << QStringLiteral("s");
        setInlineTags(format, tags);
    });
}

void Kx3TextEdit::setVerticalAlignment(QTextCharFormat::VerticalAlignment alignment)
{
    formatSelection([alignment](QTextCharFormat& format) {
        format.setVerticalAlignment(alignment);
        // Subscript and superscript exclude each other, so both go first; normal alignment puts
        // neither back.
        QStringList tags = without(inlineTags(format), {"sub", "sup"});
        if (alignment == QTextCharFormat::AlignSubScript)
            tags << QStringLiteral("sub");
        else if (alignment == QTextCharFormat::AlignSuperScript)
            tags << QStringLiteral("sup");
        setInlineTags(format, tags);
    });
}

void Kx3TextEdit::slotAlignSubScript()
{
    setVerticalAlignment(QTextCharFormat::AlignSubScript);
}

void Kx3TextEdit::slotAlignSuperScript()
{
    setVerticalAlignment(QTextCharFormat::AlignSuperScript);
}

void Kx3TextEdit::slotAlignNormal()
{
    setVerticalAlignment(QTextCharFormat::AlignNormal);
}

void Kx3TextEdit::setParagraphAlignment(Qt::Alignment alignment, const QString& value)
{
    // Without a selection both ends are the cursor's position, so the paragraph it stands in is
    // aligned.
    const QTextCursor cursor = textCursor();
    alignParagraphs(*document(), cursor.selectionStart(), cursor.selectionEnd(), alignment, value);
}

void Kx3TextEdit::slotAlignLeft()
{
    setParagraphAlignment(Qt::AlignLeft, QStringLiteral("left"));
}

void Kx3TextEdit::slotAlignRight()
{
    setParagraphAlignment(Qt::AlignRight, QStringLiteral("right"));
}

void Kx3TextEdit::slotAlignJustify()
{
    setParagraphAlignment(Qt::AlignJustify, QStringLiteral("justify"));
}

void Kx3TextEdit::slotAlignCenter()
{
    setParagraphAlignment(Qt::AlignHCenter, QStringLiteral("center"));
}

void Kx3TextEdit::slotModificationChanged(bool modified)
{
    // The signal comes when the flag flips, so further typing sends nothing until the flag has
    // been cleared again, as tkSetText() does. A return to unmodified is not reported. The 1
    // travels as the pointer's own value and is not an address.
    if (modified && documentObject)
        DEProcessMessage(documentObject, id::set_document_dirty, reinterpret_cast<void*>(std::intptr_t(1)));
}

void Kx3TextEdit::keyPressEvent(QKeyEvent* e)
{
    // A single paragraph: Return, which starts a new one, does nothing.
    if ((editorFlags & SingleParagraph) && isReturn(e->key()) && !(e->modifiers() & Qt::ShiftModifier)) {
        e->accept();
        return;
    }
    // Keys without text, such as the arrows, insert nothing and need no change of format.
    if (!e->text().isEmpty())
        leaveLiveValue();
    QTextEdit::keyPressEvent(e);
}

// A live value is written back as its object, whatever its text holds: what is typed right after
// one must not join it.
void Kx3TextEdit::leaveLiveValue()
{
    const QTextCursor cursor = textCursor();
    QTextCharFormat format = cursor.charFormat();
    if (cursor.hasSelection() || !format.isAnchor() || cursor.atBlockStart())
        return;
    // The cursor is still inside the value when the next character carries the same anchor names.
    // In a value "12", typing between the digits therefore stays in it, while typing after the 2
    // goes on to drop the anchor.
    QTextCursor next = cursor;
    if (next.movePosition(QTextCursor::NextCharacter) && !next.atBlockStart() &&
        next.charFormat().anchorNames() == format.anchorNames())
        return;
    format.setAnchor(false);
    format.setAnchorNames({});
    // The "a" tag has to go along with the anchor, or the tag list would still count the typed
    // text as part of the value.
    setInlineTags(format, without(inlineTags(format), {"a"}));
    setCurrentCharFormat(format);
}

bool Kx3TextEdit::event(QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() == Qt::Key_Escape) {
            e->ignore();
            return false;
        }
        if (isReturn(key->key())) {
            // Qt starts a paragraph on Return and breaks the line on Shift+Return.
            Qt::KeyboardModifiers modifiers = key->modifiers();
            // Plain Return gains Shift and breaks the line. Ctrl+Return loses Ctrl and starts a
            // paragraph, which keyPressEvent() swallows under SingleParagraph. Ctrl+Shift+Return
            // keeps its Shift and breaks the line.
            if (modifiers & Qt::ControlModifier)
                modifiers &= ~Qt::ControlModifier;
            else
                modifiers |= Qt::ShiftModifier;
            QKeyEvent copy(key->type(), key->key(), modifiers, key->text(), key->isAutoRepeat(), key->count());
            const bool handled = QTextEdit::event(&copy);
            // QTextEdit saw just the copy, so the original is accepted here to keep it from the
            // parent.
            e->accept();
            return handled;
        }
    }
    // QTextEdit decides first, so that the choices below override its own. Accepting a
    // ShortcutOverride makes Qt deliver the key as an ordinary key press instead of firing a
    // shortcut.
    const bool handled = QTextEdit::event(e);
    if (e->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(e);
        const Qt::KeyboardModifiers modifiers = key->modifiers();
        const bool plain = modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier;
        if (plain || modifiers == Qt::KeypadModifier) {
            // An ordinary character key belongs to the text, whatever menu uses it.
            if (key->key() < Qt::Key_Escape)
                e->accept();
            else if (plain && key->key() == Qt::Key_Escape)
                e->ignore();
        } else if ((modifiers & Qt::ControlModifier) && key->key() == Qt::Key_A) {
            e->accept();
        }
    }
    return handled;
}

} // namespace deqt
