#include "interface-qt-fixture.h"

#include "utils/events.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace deqt::test {
namespace {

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
        DEKeyEvent key{99, 99, nullptr};
        EXPECT_EQ(convertKeyEvent(&event, &key), c.answer) << c.key;
        EXPECT_EQ(key.type, c.type) << c.key;
        EXPECT_EQ(key.unicode, c.unicode) << c.key;
    }
    QKeyEvent event(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    DEKeyEvent key{};
    EXPECT_EQ(convertKeyEvent(nullptr, &key), 0);
    EXPECT_EQ(convertKeyEvent(&event, nullptr), 0);
}

TEST(EventsTest, MouseModifierBits)
{
    struct Case {
        Qt::MouseButton button;
        Qt::MouseButtons buttons;
        Qt::KeyboardModifiers modifiers;
        int flags;
    };
    const Case cases[] = {
        {Qt::RightButton, Qt::RightButton, Qt::ShiftModifier, 6},
        {Qt::LeftButton, Qt::LeftButton, Qt::AltModifier, 8},
        {Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier, 2},
        {Qt::NoButton, Qt::RightButton, Qt::NoModifier, 2},
        {Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, 0},
        {Qt::RightButton, Qt::RightButton, Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier, 14},
    };
    for (const Case& c : cases) {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), c.button, c.buttons, c.modifiers);
        EXPECT_EQ(getMouseModifierFlags(&event), c.flags) << c.flags;
    }
    EXPECT_EQ(getMouseModifierFlags(nullptr), 0);
}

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

    DEFontInfo italic{L"Courier", 9, 2};
    const QFont plain = convertDEFont(&italic);
    EXPECT_FALSE(plain.bold());
    EXPECT_TRUE(plain.italic());
    EXPECT_FALSE(plain.underline());
}

TEST(EventsTest, ScreenResolutionIsPositiveWhateverTheWidget)
{
    double x = 0, y = 0;
    getScreenResolution(nullptr, &x, &y);
    EXPECT_GT(x, 0);
    EXPECT_GT(y, 0);
}

} // namespace
} // namespace deqt::test
