/*
 * Checks the conversions between Qt's events and fonts and the engine's plain records and bit
 * flags, and the screen resolution. The key and mouse tests are tables: a loop builds a Qt event
 * on the stack from each row, hands it straight to the conversion function and compares the
 * numbers that come back. No window or event delivery takes part, and the tests keep no state in
 * common. Null arguments are tried beside the tables, because the functions must answer them with
 * 0 or a default.
 */
#include "interface-qt-fixture.h"

#include "utils/events.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace deqt::test {
namespace {

// An answer of 1 comes with a filled record; an answer of 0 still writes type -1 and unicode 0.
// Type 0 is a character with its code in unicode, while the other types stand for a key and leave
// unicode at 0.
TEST(EventsTest, KeysBecomeTheEnginesKeyRecords)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        int answer;
        int type;
        int unicode;
    };
    // Space shows that modifiers count: with Control it is type 4 without a code, alone it is the
    // character 32. Tab carries text and is still answered with 0, so having text does not make a
    // key a character. The last row's text is two UTF-16 units, which must come out as the one
    // code 0x1F600.
    const Case cases[] = {
        {Qt::Key_Space, Qt::ControlModifier, QStringLiteral(" "), 1, 4, 0},
        {Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), 1, 0, 32},
        {Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"), 0, -1, 0},
        {Qt::Key_F5, Qt::NoModifier, QString(), 0, -1, 0},
        {Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), 1, 1, 0},
        {Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("\r"), 1, 1, 0},
        {Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)), 1, 2, 0},
        {Qt::Key_Backspace, Qt::NoModifier, QString(QChar(8)), 1, 3, 0},
        {Qt::Key_Left, Qt::NoModifier, QString(), 1, 5, 0},
        {Qt::Key_Right, Qt::NoModifier, QString(), 1, 6, 0},
        {Qt::Key_Delete, Qt::NoModifier, QString(QChar(127)), 1, 7, 0},
        {Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"), 1, 0, 'A'},
        {Qt::Key_unknown, Qt::NoModifier, QString::fromUtf16(u"\U0001F600"), 1, 0, 0x1F600},
    };
    for (const Case& c : cases) {
        QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.text);
        // No row expects 99, so a field that the conversion leaves unwritten fails the comparison,
        // for the unanswered keys as well.
        DEKeyEvent key{99, 99, nullptr};
        EXPECT_EQ(convertKeyEvent(&event, &key), c.answer) << c.key;
        EXPECT_EQ(key.type, c.type) << c.key;
        EXPECT_EQ(key.unicode, c.unicode) << c.key;
    }
    QKeyEvent event(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    DEKeyEvent key{};
    // Each pointer is null in turn while the other is valid, so the 0 comes from the null alone.
    EXPECT_EQ(convertKeyEvent(nullptr, &key), 0);
    EXPECT_EQ(convertKeyEvent(&event, nullptr), 0);
}

// Option is Alt or Super (the toolkit's Meta), so that it reaches the program under a window manager
// that takes the one with a click; Control stays the secondary action.
TEST(EventsTest, MouseModifierBits)
{
    struct Case {
        const char* name;
        // The button that caused the event, as against the set held during it. A move has no
        // causing button, so a held right button shows in the set alone.
        Qt::MouseButton button;
        Qt::MouseButtons buttons;
        Qt::KeyboardModifiers modifiers;
        int flags;
    };
    const Qt::KeyboardModifiers altAndSuper = Qt::AltModifier | Qt::MetaModifier;
    // The flags are bits: 2 for the right button or Control, 4 for Shift, 8 for Alt or Super. Two
    // sources of one bit do not add up: the right button with all the modifiers is 2 + 4 + 8 = 14,
    // and Alt with Super is 8, not 16.
    const Case cases[] = {
        {"right with Shift", Qt::RightButton, Qt::RightButton, Qt::ShiftModifier, 6},
        {"left with Alt", Qt::LeftButton, Qt::LeftButton, Qt::AltModifier, 8},
        {"left with Super", Qt::LeftButton, Qt::LeftButton, Qt::MetaModifier, 8},
        {"left with Alt and Super", Qt::LeftButton, Qt::LeftButton, altAndSuper, 8},
        {"left with Shift and Super", Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier | Qt::MetaModifier, 12},
        {"left with Control and Super", Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier | Qt::MetaModifier, 10},
        {"left with Control", Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier, 2},
        {"moved with the right held", Qt::NoButton, Qt::RightButton, Qt::NoModifier, 2},
        {"moved with Super", Qt::NoButton, Qt::NoButton, Qt::MetaModifier, 8},
        {"left alone", Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, 0},
        {"right with Shift, Alt and Control", Qt::RightButton, Qt::RightButton,
         Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier, 14},
        {"right with Shift and Super", Qt::RightButton, Qt::RightButton, Qt::ShiftModifier | Qt::MetaModifier, 14},
        {"right with everything", Qt::RightButton, Qt::RightButton,
         Qt::ShiftModifier | Qt::ControlModifier | altAndSuper, 14},
    };
    for (const Case& c : cases) {
        const QEvent::Type type = c.button == Qt::NoButton ? QEvent::MouseMove : QEvent::MouseButtonPress;
        QMouseEvent event(type, QPointF(1, 1), QPointF(1, 1), c.button, c.buttons, c.modifiers);
        EXPECT_EQ(getMouseModifierFlags(&event), c.flags) << c.name;
    }
    EXPECT_EQ(getMouseModifierFlags(nullptr), 0);
}

// A modifier key going down or up during a drag: the bits held after it. The toolkit gives a
// modifier key's own event the state before it, which the key itself changes; a Super key comes
// as the Meta key.
TEST(EventsTest, ModifierKeysGiveTheBitsHeldAfterThem)
{
    struct Case {
        const char* name;
        QEvent::Type type;
        int key;
        // The state before the key.
        Qt::KeyboardModifiers modifiers;
        int flags;
    };
    const QEvent::Type down = QEvent::KeyPress, up = QEvent::KeyRelease;
    // Alt and Super must be told apart although they share the 8: when Alt goes up with Super
    // held, Alt is dropped and Super keeps the bit. Super down with Shift held is 8 + 4 = 12.
    // Control adds nothing here, unlike in the mouse flags, where it gives 2.
    const Case cases[] = {
        {"Alt down", down, Qt::Key_Alt, Qt::NoModifier, 8},
        {"Alt up", up, Qt::Key_Alt, Qt::AltModifier, 0},
        {"Super down", down, Qt::Key_Meta, Qt::NoModifier, 8},
        {"Super up", up, Qt::Key_Meta, Qt::MetaModifier, 0},
        {"Super down with Alt held", down, Qt::Key_Meta, Qt::AltModifier, 8},
        {"Alt up with Super held", up, Qt::Key_Alt, Qt::AltModifier | Qt::MetaModifier, 8},
        {"Super up with Alt held", up, Qt::Key_Meta, Qt::AltModifier | Qt::MetaModifier, 8},
        {"Super down with Shift held", down, Qt::Key_Meta, Qt::ShiftModifier, 12},
        {"Shift down with Super held", down, Qt::Key_Shift, Qt::MetaModifier, 12},
        {"Shift up with Super held", up, Qt::Key_Shift, Qt::ShiftModifier | Qt::MetaModifier, 8},
        {"Super down with Control held", down, Qt::Key_Meta, Qt::ControlModifier, 8},
        {"Control down with Super held", down, Qt::Key_Control, Qt::MetaModifier, 8},
        {"Control down alone", down, Qt::Key_Control, Qt::NoModifier, 0},
        {"Alt down with Shift and Control held", down, Qt::Key_Alt, Qt::ShiftModifier | Qt::ControlModifier, 12},
    };
    for (const Case& c : cases) {
        QKeyEvent event(c.type, c.key, c.modifiers);
        EXPECT_EQ(getKeyModifierFlags(&event), c.flags) << c.name;
    }
    EXPECT_EQ(getKeyModifierFlags(nullptr), 0);
}

// A null record gives the default font, and so does a size of 0, whose family and style bits are
// then ignored too.
TEST(EventsTest, FontRecords)
{
    EXPECT_EQ(convertDEFont(nullptr), QFont());
    DEFontInfo noSize{L"Courier", 0, 15};
    EXPECT_EQ(convertDEFont(&noSize), QFont());

    DEFontInfo all{L"Courier", 14, 15};
    const QFont font = convertDEFont(&all);
    EXPECT_EQ(font.family(), QStringLiteral("Courier"));
    EXPECT_EQ(font.pointSize(), 14);
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(font.italic());
    EXPECT_TRUE(font.underline());
    EXPECT_TRUE(font.strikeOut());

    // Style 2 is the italic bit alone, so a mix-up of the bits would show as bold or underline.
    DEFontInfo italic{L"Courier", 9, 2};
    const QFont plain = convertDEFont(&italic);
    EXPECT_FALSE(plain.bold());
    EXPECT_TRUE(plain.italic());
    EXPECT_FALSE(plain.underline());
}

TEST(EventsTest, ScreenResolutionIsPositiveWhateverTheWidget)
{
    // Both start at 0, so an output that the function does not write fails the checks below.
    double x = 0, y = 0;
    getScreenResolution(nullptr, &x, &y);
    EXPECT_GT(x, 0);
    EXPECT_GT(y, 0);
}

} // namespace
} // namespace deqt::test
