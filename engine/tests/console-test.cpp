/*
 * Follows failed conditions from DEFails, DEFailsHere and DE_FAILS to the installed console. A
 * report arrives as a start mark, the text and an end mark, and the recording console keeps both
 * the raw calls and the assembled messages for comparison. The last tests cover a refused console,
 * the default one on standard error, and use without the engine fixture.
 */
#include "engine-fixture.h"

#include <string>
#include <string_view>

namespace de::test {
namespace {

using ConsoleTest = EngineTest;

TEST_F(ConsoleTest, AFailedConditionIsReportedAsOneErrorMessage)
{
    EXPECT_NE(DEFailsHere(0, "src/x", 7, "mk != 0"), 0);
    // The recorded order is the contract: the error mark, one write holding place and condition,
    // then the end mark.
    const std::vector<std::wstring> calls = {L"<3>", L"src/x:7: mk != 0", L"<4>"};
    EXPECT_EQ(console.calls, calls);
}

TEST_F(ConsoleTest, AHoldingConditionWritesNothing)
{
    for (int condition : {1, -1, 42})
        EXPECT_EQ(DEFailsHere(condition, "src/x", 7, "mk != 0"), 0);
    EXPECT_EQ(DEFails(1), 0);
    EXPECT_TRUE(console.calls.empty());
}

// Any condition that converts to true holds, also one that an int would cut to 0.
TEST_F(ConsoleTest, TheAssertionMacroReportsWhereItIsWritten)
{
    int held = 7;
    EXPECT_EQ(DE_FAILS(&held, "p != 0"), 0);
    // The low 32 bits of this value are zero, so a macro that passed it on as an int would report
    // a failure.
    EXPECT_EQ(DE_FAILS(0x100000000LL, "wide != 0"), 0);
    EXPECT_EQ(DE_FAILS(held == 7, "held == 7"), 0);
    EXPECT_TRUE(console.calls.empty());

    // This must stay directly above the failing call, because the expected line number is counted
    // from here.
    const int line = __LINE__ + 1;
    EXPECT_NE(DE_FAILS(static_cast<int*>(nullptr), "p != 0"), 0);
    const std::string_view name = __FILE__;
    const std::wstring file(name.begin(), name.end());
    ASSERT_EQ(console.messages.size(), 1u);
    EXPECT_EQ(console.messages[0].marker, DEError);
    EXPECT_EQ(console.messages[0].text, file + L":" + std::to_wstring(line) + L": p != 0");
}

TEST_F(ConsoleTest, DEFailsReportsWithoutALocation)
{
    EXPECT_NE(DEFails(0), 0);
    ASSERT_EQ(console.messages.size(), 1u);
    EXPECT_EQ(console.messages[0].marker, DEError);
    EXPECT_EQ(console.messages[0].writes, 1);
    EXPECT_EQ(console.calls.back(), L"<4>");
}

TEST_F(ConsoleTest, MissingTextsAreReportedEmpty)
{
    EXPECT_NE(DEFailsHere(0, nullptr, 3, nullptr), 0);
    ASSERT_EQ(console.messages.size(), 1u);
    // Null file and condition count as empty text, while the separators and the line number
    // remain.
    EXPECT_EQ(console.messages[0].text, L":3: ");
}

TEST_F(ConsoleTest, DEGetConsoleHandsOutTheInstalledConsole)
{
    sDEConsole c{};
    DEGetConsole(&c);
    c.mark(c.user, DEWarning);
    // The length decides, not the terminator: 3 of "abcdef" and then "de" make "abcde", one
    // message out of two writes.
    c.write(c.user, L"abcdef", 3);
    c.write(c.user, L"de", 2);
    c.mark(c.user, DEEnd);
    ASSERT_EQ(console.messages.size(), 1u);
    EXPECT_EQ(console.messages[0].marker, DEWarning);
    EXPECT_EQ(console.messages[0].text, L"abcde");
    DEGetConsole(nullptr);
}

TEST_F(ConsoleTest, AConsoleWithoutCallbacksIsRefused)
{
    sDEConsole noWrite{[](void*, int) {}, nullptr, nullptr};
    EXPECT_EQ(DESetConsole(&noWrite), 0);
    // The refused console must not have replaced the recording one, so this failure still lands
    // there.
    DEFails(0);
    EXPECT_EQ(console.messages.size(), 1u);
}

TEST_F(ConsoleTest, NullRestoresTheDefaultConsoleOnStandardError)
{
    EXPECT_GT(DESetConsole(nullptr), 0);
    testing::internal::CaptureStderr();
    DEFailsHere(0, "src/x", 7, "mk != 0");
    sDEConsole c{};
    DEGetConsole(&c);
    c.mark(c.user, DEWarning);
    // The count of 6 takes the emoji as a single wchar_t. On output é becomes two UTF-8 bytes and
    // the emoji four.
    c.write(c.user, L"caf\u00e9 \U0001F600", 6);
    c.mark(c.user, DEEnd);
    // Debug text gets no prefix, unlike errors and warnings; the end mark adds the newline in each
    // case.
    c.mark(c.user, DEDebug);
    c.write(c.user, L"plain", 5);
    c.mark(c.user, DEEnd);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERROR: src/x:7: mk != 0\nWARNING: caf\xc3\xa9 \xf0\x9f\x98\x80\nplain\n");
    EXPECT_TRUE(console.calls.empty());
}

TEST(ConsoleWithoutEngine, Works)
{
    RecordingConsole console;
    console.install();
    EXPECT_NE(DEFailsHere(0, "a.cpp", 1, "p != 0"), 0);
    // The recording console is a local object, so the engine has to let go of it before it leaves
    // scope.
    DESetConsole(nullptr);
    ASSERT_EQ(console.messages.size(), 1u);
    EXPECT_EQ(console.messages[0].text, L"a.cpp:1: p != 0");
}

} // namespace
} // namespace de::test
