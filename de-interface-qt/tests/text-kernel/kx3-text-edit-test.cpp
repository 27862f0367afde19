/*
 * Drives the in-place editor with synthetic keys, slot calls and menu actions, then checks both
 * its QTextDocument and the markup that tkGetText writes from it. Usually a test opens the editor
 * on a text handle through editing(), while the tests that need mode flags build a Kx3TextEdit
 * straight on the fixture's area. Two views are compared because the document shows what an edit
 * did and the markup shows whether it survives being written back. Messages to the document object
 * and keys passed on to the area are read from the fixture's records.
 */
#include "colors/color-picker.h"
#include "text-kernel/editing-fixture.h"
#include "text-kernel/rich-text-reader.h"

#include <QAction>
#include <QClipboard>
#include <QFontDialog>
#include <QMenu>
#include <QTimer>

namespace deqt::test {
namespace {

// Helpers over the in-place editing fixture: one opens an editor, two read a QMenu by its titles
// so that checks need no action pointers.
class Kx3TextEditTest : public InPlaceEditingTest {
protected:
    // A whole-text edit of the markup, focused in the area.
    Kx3TextEdit* editing(const wchar_t* markup, const DEFontInfo* font = nullptr)
    {
        sTKHandle* h = documentText(markup);
        // A failed expectation does not stop the helper, so the returned editor may be null.
        // Callers assert on it before the first use.
        EXPECT_EQ(editText(h, -1, font), 1);
        return editorOf<Kx3TextEdit>(h);
    }

    // The titles of a menu's entries, submenus by their titles.
    static QStringList titles(const QMenu* menu)
    {
        QStringList found;
        // Separators have no title of interest and would shift the positions that the order checks
        // compare.
        for (const QAction* a : menu->actions())
            if (!a->isSeparator())
                found.append(a->text());
        return found;
    }

    // Finds an entry by its exact title. Null means either that no entry has the title or that the
    // entry opens no submenu.
    static const QMenu* submenu(const QMenu* menu, const QString& title)
    {
        for (const QAction* a : menu->actions())
            if (a->text() == title)
                return a->menu();
        return nullptr;
    }
};

TEST_F(Kx3TextEditTest, ReturnBreaksTheLineAndControlReturnStartsAParagraph)
{
    Kx3TextEdit* editor = editing(L"ab");
    ASSERT_NE(editor, nullptr);
    editor->moveCursor(QTextCursor::End);
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, "c");
    EXPECT_EQ(editor->document()->blockCount(), 1);
    // U+2028 is Qt's line separator inside a block. Return therefore adds a character and leaves
    // the block count at 1, while Control+Enter below raises it to 2.
    EXPECT_EQ(editor->document()->toRawText(), QStringLiteral("ab\u2028c"));
    // The keypad's Enter is a different Qt key from Return, so this covers the second key while
    // the single-paragraph part below sends Return.
    QTest::keyClick(editor, Qt::Key_Enter, Qt::ControlModifier);
    QTest::keyClicks(editor, "d");
    EXPECT_EQ(editor->document()->blockCount(), 2);
    EXPECT_TRUE(editor->tkGetText().contains(QStringLiteral("<br>")));

    // Single-paragraph mode has no paragraph to start.
    Kx3TextEdit single(&area, Kx3TextEdit::SingleParagraph);
    QTest::keyClicks(&single, "x");
    QTest::keyClick(&single, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(&single, Qt::Key_Return);
    EXPECT_EQ(single.document()->blockCount(), 1);
    // Exactly one separator follows the x: the plain Return added it, and the Return with Control
    // before it added nothing.
    EXPECT_EQ(single.document()->toRawText(), QStringLiteral("x\u2028"));
}

TEST_F(Kx3TextEditTest, EscapeGoesOnAndMenuShortcutsDoNotTakeTheEditorsKeys)
{
    Kx3TextEdit* editor = editing(L"abc");
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Escape);
    // The key shows up once in the area's record, so the editor hands Escape to its surroundings
    // instead of consuming it.
    EXPECT_EQ(area.keys, std::vector<int>{Qt::Key_Escape});

    int fired = 0;
    for (QKeySequence shortcut : {QKeySequence(Qt::CTRL | Qt::Key_A), QKeySequence(Qt::Key_K), QKeySequence(Qt::CTRL | Qt::Key_B)}) {
        auto* action = new QAction(&area);
        action->setShortcut(shortcut);
        // A window shortcut competes with the focused editor for the same key press. Qt first
        // offers the key to the focus widget, which can claim it before the action fires.
        action->setShortcutContext(Qt::WindowShortcut);
        // The weights tell the shortcuts apart in one number: Control+B adds 1, the other two add
        // 100 each. A final 1 thus means one Control+B and neither of the others.
        QObject::connect(action, &QAction::triggered, [&fired, shortcut] { fired += shortcut[0].key() == Qt::Key_B ? 1 : 100; });
        area.addAction(action);
    }
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(editor->textCursor().selectedText(), QStringLiteral("abc"));
    // The selection from Control+A is still in place, so the typed k replaces abc. Without the
    // selection the text would still hold abc.
    QTest::keyClick(editor, Qt::Key_K);
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("k"));
    QTest::keyClick(editor, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(fired, 1) << "only the shortcut the editor leaves alone fires";
}

TEST_F(Kx3TextEditTest, TheFontDialogShowsUnzoomedSizes)
{
    const DEFontInfo twelve{L"Arial", 12, 0};
    Kx3TextEdit* editor = editing(L"abc", &twelve);
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    int offered = 0;
    // Queued before slotFont because that call blocks in the modal dialog. The zero timer runs in
    // the dialog's own event loop, where the dialog is the active modal widget.
    QTimer::singleShot(0, [&offered] {
        auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        offered = dialog->currentFont().pointSize();
        QFont ten = dialog->currentFont();
        ten.setPointSize(10);
        dialog->setCurrentFont(ten);
        dialog->accept();
    });
    editor->slotFont();
    EXPECT_EQ(offered, 12);
    // The document holds zoomed sizes: the 10 chosen in the dialog is stored as 15, a factor of
    // 1.5. The 12 offered above is the size from the font info, with the factor taken out.
    EXPECT_EQ(editor->textCursor().charFormat().fontPointSize(), 15.0);
    EXPECT_TRUE(editor->tkGetText().contains(QStringLiteral("<font face=")));
}

TEST_F(Kx3TextEditTest, TheFirstChangeMarksTheDocumentDirtyOnce)
{
    Kx3TextEdit* editor = editing(L"abc");
    ASSERT_NE(editor, nullptr);
    // Drops the messages sent while the editor was opened, so the count below covers the typing
    // alone.
    forgetReceived();
    QTest::keyClicks(editor, "xy");
    // Two characters are typed but one message arrives: the second change finds the text already
    // marked as changed.
    EXPECT_EQ(receivedBy(document, id::set_document_dirty).size(), 1u);
    EXPECT_TRUE(editor->tkHasTextChanged());
}

TEST_F(Kx3TextEditTest, InsertingAFragmentLeavesTheClipboardAlone)
{
    Kx3TextEdit* editor = editing(L"ab");
    ASSERT_NE(editor, nullptr);
    // The clipboard gets known content before the insertion, so an insertion that went through
    // copy and paste would show up as a changed text below.
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    editor->moveCursor(QTextCursor::End);
    EXPECT_EQ(editor->tkInsertText(QStringLiteral("<b>c</b>")), 1);
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("abc"));
    EXPECT_TRUE(editor->tkGetText().contains(QStringLiteral("<b>c</b>")));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
}

TEST_F(Kx3TextEditTest, ThePopupMenuFollowsTheFlags)
{
    ASSERT_TRUE(registerScripted<id::palette>(de::id::object));
    sDEObject* palette = DECreateObject(id::palette, document, nullptr);
    DEAssignSpecificID(palette, DEGetStringIndex(L"default_palette", 1));
    struct Case {
        int flags;
        bool application;
        bool color;
        bool font;
        bool paragraph;
    };
    // The colour entry needs both an application object and the absence of NoColorEntry, so the
    // second and third rows remove one condition each. SingleParagraph takes away the alignment
    // entry, and NoFontEntry the font entry.
    const Case cases[] = {
        {0, true, true, true, true},
        {0, false, false, true, true},
        {Kx3TextEdit::NoColorEntry, true, false, true, true},
        {Kx3TextEdit::SingleParagraph, true, true, true, false},
        {Kx3TextEdit::NoFontEntry, true, true, false, true},
    };
    for (const Case& c : cases) {
        Kx3TextEdit editor(&area, c.flags);
        editor.applicationObject = c.application ? document : nullptr;
        // The caller owns the returned menu. It is declared after the editor and so is destroyed
        // before it.
        std::unique_ptr<QMenu> menu(editor.createPopupMenu(QPoint()));
        const QStringList entries = titles(menu.get());
        EXPECT_EQ(entries.contains(QStringLiteral("te_color_menu_string")), c.color) << c.flags;
        EXPECT_EQ(entries.contains(QStringLiteral("te_font_menu_string")), c.font) << c.flags;
        EXPECT_EQ(entries.contains(QStringLiteral("te_align_menu_string")), c.paragraph) << c.flags;
        if (c.color) {
            EXPECT_LT(entries.indexOf(QStringLiteral("te_color_menu_string")), entries.indexOf(QStringLiteral("te_valign_menu_string")));
        }
        // Checked for each row without a condition: none of these flags removes the vertical
        // alignment submenu.
        ASSERT_NE(submenu(menu.get(), QStringLiteral("te_valign_menu_string")), nullptr);
        EXPECT_EQ(titles(submenu(menu.get(), QStringLiteral("te_valign_menu_string"))),
                  QStringList({"te_valign_normal_menu_string", "te_valign_subscript_menu_string", "te_valign_superscript_menu_string"}));
        if (c.paragraph) {
            EXPECT_EQ(titles(submenu(menu.get(), QStringLiteral("te_align_menu_string"))),
                      QStringList({"te_align_left_menu_string", "te_align_rigth_menu_string", "te_align_center_menu_string",
                                   "te_align_justify_menu_string"}));
        }
    }

    // A colour picked in the submenu colours the selection.
    Kx3TextEdit* editor = editing(L"abc");
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    std::unique_ptr<QMenu> menu(editor->createPopupMenu(QPoint()));
    // The colour submenu is itself the ColorPicker, so the entry's menu can be cast to it. The
    // cast gives null if another kind of menu stands there.
    auto* picker = qobject_cast<const ColorPicker*>(submenu(menu.get(), QStringLiteral("te_color_menu_string")));
    ASSERT_NE(picker, nullptr);
    // Having the editor as its parent, the picker is not deleted along with the popup menu.
    EXPECT_EQ(picker->parent(), editor) << "the picker lives with the editor";
    // Emitting the signal stands in for a click on a colour. The value is read as red, green,
    // blue, so 0x00ff00 is written as #00ff00.
    emit const_cast<ColorPicker*>(picker)->picked(0x00ff00);
    EXPECT_TRUE(editor->tkGetText().contains(QStringLiteral("<font color=#00ff00>abc</font>")));
}

TEST_F(Kx3TextEditTest, FormattingIsWrittenBackAsTags)
{
    Kx3TextEdit* editor = editing(L"<p>one two</p>");
    ASSERT_NE(editor, nullptr);
    QTextCursor cursor = editor->textCursor();
    // Positions count gaps between characters: 4 lies before the t of two and 7 after its o.
    // KeepAnchor leaves the start where it is, which selects the word.
    cursor.setPosition(4);
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    editor->slotColor(0xff0000);
    editor->slotAlignSuperScript();
    editor->slotAlignRight();
    const QString written = editor->tkGetText();
    // Alignment belongs to the whole block and lands on the p tag although only one word is
    // selected. Colour and superscript stay on the selection, with the font tag outside the sup
    // tag.
    EXPECT_EQ(written, QStringLiteral("<p align=right>one <font color=#ff0000><sup>two</sup></font></p>"));

    // Read again, the text looks as it was made to.
    RichText again;
    again.setText(written);
    const QTextBlock block = again.textDocument->begin();
    EXPECT_EQ(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QTextCursor two(again.textDocument);
    // A cursor reports the format of the character before it, so position 6 looks at the w of two.
    two.setPosition(6);
    EXPECT_EQ(two.charFormat().foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(two.charFormat().verticalAlignment(), QTextCharFormat::AlignSuperScript);

    // The local cursor still spans the word, so the second round of slots works on the same
    // selection. Superscript goes, the colour stays, and centring replaces the right alignment.
    editor->setTextCursor(cursor);
    editor->slotAlignNormal();
    editor->slotAlignCenter();
    EXPECT_EQ(editor->tkGetText(), QStringLiteral("<p align=center>one <font color=#ff0000>two</font></p>"));
}

} // namespace
} // namespace deqt::test
