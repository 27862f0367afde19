// The console window as the engine's console: each message one paragraph in its kind's colour.
#include "interface-qt-fixture.h"

#include "application/console-window.h"

#include <QTextBlock>
#include <QTextDocument>

namespace deqt::test {
namespace {

// Makes the window the engine's console and then speaks to it as the engine does, through the
// function pointers of sDEConsole. The console from before is kept, to check what comes back once
// the window is gone.
class ConsoleWindowTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        object = DECreateObject(id::console_window, application, application);
        ASSERT_NE(object, nullptr);
        // The rep starts with the widget pointer, so its address is read as a pointer to that
        // pointer.
        window = *static_cast<ConsoleWindow**>(DEGetRep(object, id::console_window));
        ASSERT_NE(window, nullptr);
        // Has to come before attaching, which replaces the console; the second read below then
        // gets the window's own.
        DEGetConsole(&before);
        ASSERT_EQ(DEProcessMessage(object, id::attach_console_window, nullptr), 1);
        DEGetConsole(&engine);
    }

    void TearDown() override
    {
        if (object)
            DEDestroyObject(object);
        LibraryTest::TearDown();
    }

    // The engine's calls, as a diagnostic makes them.
    void mark(int marker) { engine.mark(engine.user, marker); }
    // The length counts characters without the terminating zero.
    void write(const wchar_t* text) { engine.write(engine.user, text, int(std::wcslen(text))); }

    struct Paragraph {
        QString text;
        QColor colour;
    };

    std::vector<Paragraph> paragraphs() const
    {
        std::vector<Paragraph> found;
        for (QTextBlock block = window->document()->begin(); block.isValid(); block = block.next()) {
            QTextCursor cursor(block);
            // charFormat describes the character before the cursor, so the end of the block gives
            // the colour of the paragraph's last character.
            cursor.movePosition(QTextCursor::EndOfBlock);
            found.push_back({block.text(), cursor.charFormat().foreground().color()});
        }
        return found;
    }

    sDEObject* object = nullptr;
    ConsoleWindow* window = nullptr;
    sDEConsole before{};
    sDEConsole engine{};
};

const QColor kInformation(0, 0, 128);
const QColor kWarning(200, 128, 0);
const QColor kError(250, 0, 0);

TEST_F(ConsoleWindowTest, AMessageIsOneParagraphInItsKindsColourAfterItsPrefix)
{
    EXPECT_EQ(engine.user, window);
    EXPECT_TRUE(window->isReadOnly());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("KX3 Console"));

    // Two writes between a marker and the end make one paragraph: the prefix, then "a" and "b"
    // joined, as "WARNING: ab".
    mark(DEWarning);
    write(L"a");
    write(L"b");
    // Nothing shows before the end of the message.
    EXPECT_TRUE(window->document()->isEmpty());
    mark(DEEnd);
    // An error while the warning is open ends the warning first.
    mark(DEWarning);
    write(L"open");
    // No end marker was sent for the warning, so this marker has to close it as a paragraph of its
    // own before the error starts.
    mark(DEError);
    write(L"<b>x</b>");
    mark(DEEnd);
    mark(DEDebug);
    write(L"note");
    mark(DEEnd);
    // The end marker alone appends an empty paragraph.
    mark(DEEnd);

    const std::vector<Paragraph> shown = paragraphs();
    ASSERT_EQ(shown.size(), 5u);
    const std::pair<QString, QColor> expected[] = {
        {QStringLiteral("WARNING: ab"), kWarning},
        {QStringLiteral("WARNING: open"), kWarning},
        // Shown as written, not read as markup.
        {QStringLiteral("ERROR: <b>x</b>"), kError},
        {QStringLiteral("note"), kInformation},
        {QString(), kInformation},
    };
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].text, expected[i].first) << i;
        // An empty paragraph has no character to take a colour from, so only its text is compared.
        if (!expected[i].first.isEmpty()) {
            EXPECT_EQ(shown[i].colour, expected[i].second) << i;
        }
    }
}

TEST_F(ConsoleWindowTest, TextBeforeAMarkerStartsAnInformationButNotAWarning)
{
    // Text without a marker stays pending. A debug marker continues it, giving "kept then", while
    // the error marker further down discards "lost".
    write(L"kept ");
    mark(DEDebug);
    write(L"then");
    mark(DEEnd);
    write(L"lost");
    mark(DEError);
    write(L"failed");
    mark(DEEnd);
    // A length shorter than the text takes that many characters.
    mark(DEDebug);
    engine.write(engine.user, L"abcdef", 3);
    mark(DEEnd);
    const std::vector<Paragraph> shown = paragraphs();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, QStringLiteral("kept then"));
    EXPECT_EQ(shown[1].text, QStringLiteral("ERROR: failed"));
    EXPECT_EQ(shown[2].text, QStringLiteral("abc"));
}

TEST_F(ConsoleWindowTest, ItIsTheParentOfItsChildrenAndTakesATitle)
{
    // Unlike the main window, this one names itself as the parent and leaves the reserved 7
    // untouched.
    DEWindowCreationData creation{7, nullptr};
    EXPECT_EQ(DEProcessMessage(object, id::get_child_window_creation_data, &creation), 0);
    EXPECT_EQ(creation.parent, window);
    EXPECT_EQ(creation.reserved, 7);
    EXPECT_EQ(DEProcessMessage(object, id::set_window_title, const_cast<wchar_t*>(L"Diagnostics")), 0);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Diagnostics"));
    EXPECT_EQ(DEProcessMessage(object, id::is_window_shown, nullptr), 1);
    // Both refusals raise a diagnostic, and the attached window receives them itself, which is why
    // at least two paragraphs are expected below.
    EXPECT_EQ(DEProcessMessage(object, id::set_window_title, nullptr), -1);
    EXPECT_EQ(DEProcessMessage(object, id::get_child_window_creation_data, nullptr), -1);
    // Reported in the console window, which the recording console does not see.
    const std::vector<Paragraph> shown = paragraphs();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_TRUE(shown[0].text.endsWith(QStringLiteral(": title != 0"))) << shown[0].text.toStdString();
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("ERROR: src/console-window:")));
}

TEST_F(ConsoleWindowTest, OnceTheWindowIsGoneTheConsoleOfBeforeTakesTheDiagnostics)
{
    // Attaching again keeps the console of before.
    EXPECT_EQ(DEProcessMessage(object, id::attach_console_window, nullptr), 1);
    DEDestroyObject(object);
    object = nullptr;
    sDEConsole now{};
    DEGetConsole(&now);
    EXPECT_EQ(now.user, before.user);
    EXPECT_EQ(now.mark, before.mark);
    // The false condition raises a diagnostic on purpose, and it must arrive at the fixture's
    // recording console again.
    DE_FAILS(false, "after the window");
    EXPECT_TRUE(console.reported(L"after the window"));
    console.messages.clear();
}

TEST_F(ConsoleWindowTest, AConsoleAttachedLaterStaysWhenTheWindowGoes)
{
    // Installed over the window's console, so the window is no longer the current one when it goes
    // and must not put the earlier console back.
    RecordingConsole later;
    later.install();
    DEDestroyObject(object);
    object = nullptr;
    DE_FAILS(false, "to the later console");
    EXPECT_TRUE(later.reported(L"to the later console"));
    // The later console is a local, so the fixture's own is installed again before it goes out of
    // scope.
    console.install();
}

} // namespace
} // namespace deqt::test
