/*
 * Places the expression palette between a scripted tool and a scripted document and checks what
 * passes each way. The tool's state goes in through update_expression_window_state, and text
 * changed in the line comes back to the tool as process_expression_window_input. Return and the
 * commit button reach the document as process_input_event, and Escape as activate_tool. Whether
 * input is sent depends on the document's active tool, so SetUp makes expressionTool the active
 * one. The handlers append to vectors that tests compare, or clear before the step they look at.
 */
#include "palette-window-fixture.h"

#include "palettes/expression-palette.h"
#include "text-kernel/kx3-line-edit.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <string>

namespace deqt::test {
namespace {

class ExpressionPaletteTest : public PaletteWindowTest {
protected:
    void SetUp() override
    {
        PaletteWindowTest::SetUp();
        tool = keyed(de::id::object, L"arrow_tool");
        // Answers with activeTool as it is at the time of the call, so a test switches tools by
        // assigning the field.
        answer(kTestDocumentClass, id::get_active_tool, [this](sDEObject*, void* data) {
            *static_cast<sDEObject**>(data) = activeTool;
            return 1;
        });
        answer(kTestDocumentClass, id::get_screen_window, [this](sDEObject*, void* data) {
            static_cast<DEWindowCreationData*>(data)->parent = &screen;
            return 1;
        });
        answer(kTestDocumentClass, id::process_input_event, [this](sDEObject*, void* data) {
            const auto* event = static_cast<DEInputEvent*>(data);
            commits.push_back({event->kind, event->key.type, event->key.unicode});
            return 1;
        });
        answer(kTestDocumentClass, id::activate_tool, [this](sDEObject*, void* data) {
            toolsActivated.push_back(static_cast<sDEObject*>(data));
            return 1;
        });
        ASSERT_TRUE(registerScripted<kToolClass>(de::id::object));
        expressionTool = DECreateObject(kToolClass, application, nullptr);
        DEAssignSpecificID(expressionTool, DEGetStringIndex(L"expression_tool", 1));
        answer(kToolClass, id::process_expression_window_input, [this](sDEObject*, void* data) {
            const auto* input = static_cast<DEExpressionWindowInput*>(data);
            // A null text is recorded as (none), because a std::wstring cannot be built from a
            // null pointer. The text is copied, so it can be compared after the call.
            inputs.push_back({input->kind, input->text ? input->text : L"(none)", input->cursor});
            return 1;
        });
        activeTool = expressionTool;
    }

    ExpressionPalette* make(bool docked)
    {
        object = makePalette(id::expression_palette, docked);
        return widgetNamed<ExpressionPalette>("ExpressionPalette");
    }

    // Sends one state record built on the stack. It is gone when the helper returns, so the
    // palette has to take what it needs while handling the message.
    void state(int flags, const wchar_t* text, const wchar_t* result, bool usable, bool editing, int cursor = 0)
    {
        DEExpressionWindowState s{flags, cursor, text, result, usable, editing};
        ASSERT_EQ(DEProcessMessage(object, id::update_expression_window_state, &s), 1);
    }

    // Delivers the press straight to the widget, so neither an active window nor the keyboard
    // focus is needed.
    void key(QWidget* to, Qt::Key k)
    {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(to, &press);
    }

    struct Commit {
        int kind, type, unicode;
        bool operator==(const Commit&) const = default;
    };
    struct Input {
        int kind;
        std::wstring text;
        int cursor;
    };
    // Differs from kTestDocumentClass, so that the answers registered for the tool and for the
    // document stay apart.
    static constexpr int kToolClass = 9107;
    // Its address is handed out as the parent window. As a member it outlives TearDown, where the
    // palettes are destroyed.
    QWidget screen;
    sDEObject* tool = nullptr;
    sDEObject* expressionTool = nullptr;
    sDEObject* activeTool = nullptr;
    sDEObject* object = nullptr;
    std::vector<Commit> commits;
    std::vector<sDEObject*> toolsActivated;
    std::vector<Input> inputs;
};

TEST_F(ExpressionPaletteTest, TheFirstShowFloatsADockedPaletteAndStoredInfoKeepsItsState)
{
    ExpressionPalette* palette = make(true);
    ASSERT_NE(palette, nullptr);
    auto* dock = qobject_cast<QDockWidget*>(palette->parentWidget());
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->focusProxy(), palette);
    EXPECT_EQ(DEProcessMessage(object, id::show_window, nullptr), 1);
    EXPECT_TRUE(dock->isFloating());
    EXPECT_TRUE(dock->isVisible());
    // The screen passes its focus to the dock and the dock to the palette, so focus given to the
    // screen window ends in the palette. Hiding has to remove the first link, or focus would be
    // sent to a hidden dock.
    EXPECT_EQ(screen.focusProxy(), dock);
    EXPECT_EQ(DEProcessMessage(object, id::hide_window, nullptr), 1);
    EXPECT_EQ(screen.focusProxy(), nullptr);
    EXPECT_TRUE(toolsActivated.empty());

    // Applied window info is never shown, and later shows keep the dock where it is.
    dock->setFloating(false);
    DEWindowInfo info{};
    DEProcessMessage(object, id::get_window_info, &info);
    // Asks for a visible window, but the record comes back with hidden set to 1: the message
    // writes to the record as well as reading it.
    info.hidden = 0;
    DEProcessMessage(object, id::set_window_info, &info);
    EXPECT_EQ(info.hidden, 1);
    EXPECT_FALSE(dock->isVisible());
    DEProcessMessage(object, id::show_window, nullptr);
    EXPECT_FALSE(dock->isFloating());
    // A null record is refused with -1, and the condition that failed is reported on the console.
    EXPECT_EQ(DEProcessMessage(object, id::set_window_info, nullptr), -1);
    EXPECT_TRUE(console.reported(L"wi != 0"));
}

TEST_F(ExpressionPaletteTest, ReturnCommitsOnlyWhileTheCommitIsEnabled)
{
    ExpressionPalette* palette = make(false);
    state(8, nullptr, nullptr, false, false);
    key(palette->expressionEdit, Qt::Key_Return);
    EXPECT_TRUE(commits.empty());
    // Differs from the record before only in usable, so the commit that now gets through is due to
    // that field.
    state(8, nullptr, nullptr, true, false);
    key(palette->expressionEdit, Qt::Key_Return);
    EXPECT_EQ(commits, (std::vector<Commit>{{9, 1, 0}}));
    // The list is not cleared after Return, so the click brings it to two commits.
    QTest::mouseClick(palette->commitButton, Qt::LeftButton);
    EXPECT_EQ(commits.size(), 2u);
}

TEST_F(ExpressionPaletteTest, EscapeLeavesTheToolButAHideByTheToolDoesNot)
{
    ExpressionPalette* palette = make(false);
    DEProcessMessage(object, id::show_window, nullptr);
    DEProcessMessage(object, id::hide_window, nullptr);
    EXPECT_TRUE(toolsActivated.empty());
    DEProcessMessage(object, id::show_window, nullptr);
    key(palette->expressionEdit, Qt::Key_Escape);
    EXPECT_FALSE(palette->isVisible());
    // The hide message left the active tool alone. Escape both hides the palette and sends
    // activate_tool with a null pointer, the single entry expected here.
    EXPECT_EQ(toolsActivated, std::vector<sDEObject*>{nullptr});
}

TEST_F(ExpressionPaletteTest, TheToolsTextIsNotSentBackButTypingIs)
{
    ExpressionPalette* palette = make(false);
    // Drops whatever was recorded while the palette was being made.
    inputs.clear();
    // A cursor of -1 stands for the end of the text: 1+2 has three characters, so the position
    // becomes 3.
    state(1 | 2 | 4, L"1+2", L"3", true, false, -1);
    EXPECT_EQ(palette->expressionEdit->text(), QStringLiteral("1+2"));
    EXPECT_EQ(palette->expressionEdit->cursorPosition(), 3);
    EXPECT_TRUE(palette->resultEdit->toPlainText().contains(QLatin1Char('3')));
    // Inputs of other kinds may follow a state. Kind 0 is the one that carries changed text, and
    // here it would send the tool's own text back to it.
    for (const Input& input : inputs)
        EXPECT_NE(input.kind, 0);

    inputs.clear();
    // setText() counts as typing here, because the change does not come through the state message.
    palette->expressionEdit->setText(QStringLiteral("1+2*"));
    ASSERT_FALSE(inputs.empty());
    EXPECT_EQ(inputs.front().kind, 0);
    EXPECT_EQ(inputs.front().text, L"1+2*");

    // With another tool active, a change of the line must send nothing at all.
    activeTool = tool;
    inputs.clear();
    palette->expressionEdit->setText(QStringLiteral("4"));
    EXPECT_TRUE(inputs.empty());
}

TEST_F(ExpressionPaletteTest, InEditModeTheButtonSaysSoAndTheResultIsNotDragged)
{
    ExpressionPalette* palette = make(false);
    state(16 | 8, nullptr, nullptr, true, true);
    // This test sets no strings for the captions, so the expected text is the string's key itself.
    EXPECT_EQ(palette->commitButton->text(), QStringLiteral("expression_edit_commit_button_string"));
    EXPECT_EQ(palette->resultEdit->viewport()->cursor().shape(), Qt::ArrowCursor);
    // The press is taken, but no drag starts: the commit would come from an accepted drag.
    QTest::mousePress(palette->resultEdit->viewport(), Qt::LeftButton);
    EXPECT_TRUE(commits.empty());
    // Turning editing off again must bring back the ordinary caption, so the caption follows each
    // state and not just the first one.
    state(16, nullptr, nullptr, true, false);
    EXPECT_EQ(palette->commitButton->text(), QStringLiteral("expression_commit_button_string"));
}

TEST_F(ExpressionPaletteTest, ControlZUndoesTheLineWhileItCanElseTheApplication)
{
    ExpressionPalette* palette = make(false);
    auto overrideTaken = [&] {
        QKeyEvent event(QEvent::ShortcutOverride, Qt::Key_Z, Qt::ControlModifier);
        event.setAccepted(false);
        QApplication::sendEvent(palette->expressionEdit, &event);
        return event.isAccepted();
    };
    EXPECT_FALSE(overrideTaken());
    palette->expressionEdit->show();
    // A single typed character gives the line something to undo, after which it claims the
    // combination that it left to the application before.
    QTest::keyClicks(palette->expressionEdit, "2");
    EXPECT_TRUE(overrideTaken());
}

TEST_F(ExpressionPaletteTest, AStateWithoutRecordFailsAndARefreshDoesNothing)
{
    make(false);
    EXPECT_EQ(DEProcessMessage(object, id::update_expression_window_state, nullptr), -1);
    EXPECT_TRUE(console.reported(L"uws != 0"));
    forgetReceived();
    EXPECT_EQ(DEProcessMessage(object, id::refresh_window, nullptr), 1);
    // With no queries to filter out, documentCommands() returns every message the document
    // received, so the refresh may not even ask it something.
    EXPECT_EQ(documentCommands({}), std::vector<int>{});
}

} // namespace
} // namespace deqt::test
