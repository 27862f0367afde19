/*
 * Checks the setTo overloads that carry text between the engine's wide strings, Qt's UTF-16
 * strings and string objects. A wide character here holds a whole code point, while a QString
 * needs two units beyond 0xFFFF, so lengths differ between the two sides and much of the file is
 * about that boundary. The tests convert there and back, into growing strings and into fixed
 * buffers, and check both the answer and what the target holds. The last test needs a running
 * engine and therefore uses its fixture.
 */
#include "interface-qt-fixture.h"

#include "utils/text.h"

#include <climits>

namespace deqt::test {
namespace {

TEST(TextTest, CharactersBeyondSixteenBitsBecomeSurrogatePairsAndComeBackWhole)
{
    const wchar_t smile[] = {L'a', 0x1F600, L'b', 0};
    QString text;
    ASSERT_EQ(setTo(text, smile), 1);
    ASSERT_EQ(text.size(), 4);
    // 0x1F600 less 0x10000 is 0xF600. Its upper ten bits, 0x3D, are added to 0xD800 and its lower
    // ten, 0x200, to 0xDC00.
    EXPECT_EQ(text.at(1).unicode(), 0xD83D);
    EXPECT_EQ(text.at(2).unicode(), 0xDE00);

    std::wstring back;
    EXPECT_EQ(setTo(back, text), 1);
    EXPECT_EQ(back, std::wstring(smile));

    wchar_t buffer[8];
    EXPECT_EQ(setTo(buffer, 8, text), 1);
    EXPECT_EQ(std::wstring(buffer), std::wstring(smile));

    QString fromWide;
    EXPECT_EQ(setTo(fromWide, std::wstring(smile)), 1);
    EXPECT_EQ(fromWide, text);
}

TEST(TextTest, LoneSurrogatesPassUnchangedAndNonCharactersBecomeTheReplacement)
{
    // The array has no terminating zero, so the length must be passed. 0x110000 lies just past the
    // last code point and -1 is no code point either; 0x10FFFF is the last one and becomes the
    // pair 0xDBFF, 0xDFFF.
    const wchar_t odd[] = {0xD800, L'x', 0xDC00, 0x110000, -1, 0x10FFFF};
    QString text;
    ASSERT_EQ(setTo(text, odd, 6), 1);
    const char16_t expected[] = {0xD800, u'x', 0xDC00, 0xFFFD, 0xFFFD, 0xDBFF, 0xDFFF};
    ASSERT_EQ(text.size(), qsizetype(std::size(expected)));
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(text.at(qsizetype(i)).unicode(), expected[i]) << i;

    std::wstring back;
    setTo(back, text);
    // The way back joins the true pair but leaves 0xD800 alone, since an x follows it. The
    // replaced characters stay replaced.
    EXPECT_EQ(back, (std::wstring{0xD800, L'x', 0xDC00, 0xFFFD, 0xFFFD, 0x10FFFF}));
}

TEST(TextTest, BoundedCopiesCountCharactersAndNeverSplitAPair)
{
    const QString text = QString::fromUtf16(u"ab\U0001F600cd");
    struct Case {
        int size;
        std::wstring expected;
    };
    // The size counts wide characters and includes the terminator: 4 leaves room for a, b and the
    // one character that takes two units in the QString. Counting units instead would cut that
    // pair in half.
    const Case cases[] = {{1, L""}, {3, L"ab"}, {4, std::wstring(L"ab") + wchar_t(0x1F600)}, {10, std::wstring(L"ab") + wchar_t(0x1F600) + L"cd"}};
    for (const Case& c : cases) {
        wchar_t buffer[10];
        std::fill(std::begin(buffer), std::end(buffer), L'#');
        EXPECT_EQ(setTo(buffer, c.size, text), 1) << c.size;
        EXPECT_EQ(std::wstring(buffer), c.expected) << c.size;
    }
    // A size of 0 succeeds without writing even a terminator, while a negative size or a null
    // buffer is answered with 0.
    wchar_t untouched[1] = {L'#'};
    EXPECT_EQ(setTo(untouched, 0, text), 1);
    EXPECT_EQ(untouched[0], L'#');
    EXPECT_EQ(setTo(untouched, -1, text), 0);
    EXPECT_EQ(untouched[0], L'#');
    EXPECT_EQ(setTo(static_cast<wchar_t*>(nullptr), 4, text), 0);
}

TEST(TextTest, WideBoundedCopy)
{
    wchar_t buffer[6];
    std::fill(std::begin(buffer), std::end(buffer), L'#');
    // Five places hold four characters and the terminator, so the text is cut to "abcd" and the
    // answer is still 1.
    EXPECT_EQ(setTo(buffer, 5, L"abcdef"), 1);
    EXPECT_EQ(std::wstring(buffer), L"abcd");
    EXPECT_EQ(setTo(buffer, 1, L"abcdef"), 1);
    EXPECT_EQ(buffer[0], 0);
    // A null source empties a buffer that has room and counts as success, unlike a null source for
    // a QString, which leaves the target and answers 0.
    EXPECT_EQ(setTo(buffer, 6, static_cast<const wchar_t*>(nullptr)), 1);
    EXPECT_EQ(buffer[0], 0);
    buffer[0] = L'#';
    EXPECT_EQ(setTo(buffer, 0, L"abc"), 1);
    EXPECT_EQ(buffer[0], L'#');
    EXPECT_EQ(setTo(static_cast<wchar_t*>(nullptr), 6, L"abc"), 0);
}

TEST(TextTest, NullTextsLeaveTheTargetAndAnswerZero)
{
    QString text = QStringLiteral("kept");
    EXPECT_EQ(setTo(text, static_cast<const wchar_t*>(nullptr)), 0);
    EXPECT_EQ(setTo(text, static_cast<const wchar_t*>(nullptr), 3), 0);
    EXPECT_EQ(setTo(text, static_cast<sDEObject*>(nullptr)), 0);
    EXPECT_EQ(text, QStringLiteral("kept"));
    EXPECT_EQ(w_strlen(nullptr), 0);
    EXPECT_EQ(w_strlen(L"four"), 4);
    // A long text converts as a short one does.
    std::wstring longText(129, L'z');
    EXPECT_EQ(setTo(text, longText.c_str(), 129), 1);
    EXPECT_EQ(text, QString(129, QLatin1Char('z')));
}

using EngineTextTest = EngineTest;

// The wide string overloads replace what the QString holds; this one adds to it, so a caller who
// wants just the object's text must start with an empty string.
TEST_F(EngineTextTest, AStringObjectIsAppendedToWhatTheTargetHolds)
{
    sDEObject* s = DECreateObject(de::id::string, nullptr, nullptr);
    const wchar_t value[] = {L'x', 0x1F600, 0};
    DEProcessMessage(s, de::id::set_string_value, const_cast<wchar_t*>(value));
    QString text = QStringLiteral("ab");
    EXPECT_EQ(setTo(text, s), 1);
    EXPECT_EQ(text, QString::fromUtf16(u"abx\U0001F600"));
    // An object that refuses the question.
    sDEObject* plain = DECreateObject(de::id::object, nullptr, nullptr);
    // The answer is 1 even so: 0 is what a null object gets.
    EXPECT_EQ(setTo(text, plain), 1);
    // Both objects were created without an owner, so the test destroys them itself.
    DEDestroyObject(plain);
    DEDestroyObject(s);
}

} // namespace
} // namespace deqt::test
