/*
 * Checks how a real number is written as one term of a formula and where the separator characters
 * come from. The first two tests call appendRealMonomial without the engine fixture and compare
 * the appended text and the returned flag. The last one builds a chain of three objects and asks
 * for the separators from the innermost.
 */
#include "engine-fixture.h"

#include <cmath>
#include <string>

namespace de::test {
namespace {

using RealTextTest = EngineTest;

TEST(RealMonomial, WritesTheNumberWithItsSignSeparatorAndPower)
{
    struct Case {
        double value;
        int decimals;
        wchar_t letter;
        int power;
        bool plus;
        bool force;
        wchar_t separator;
        std::wstring text;
        bool written;
    };
    // Without force a value close to zero is left out and the call returns false; with force
    // 1e-120 is written as 0.000000. The number of decimals is kept within limits: 20 writes fewer
    // digits, and -3 writes none, so 2.4 becomes 2. 1e14 is still written out in full, while 1e16
    // takes an exponent.
    const Case cases[] = {
        {0.5, 2, L'x', 0, false, true, L'.', L"0.50", true},
        {0.5, 2, L'x', 0, false, true, L',', L"0,50", true},
        {2.5, 2, L'x', 1, true, false, L'.', L"+2.50x", true},
        {-2.5, 2, L'y', 1, true, false, L'.', L"-2.50y", true},
        {3, 0, L'z', 2, false, false, L'.', L"3z^2", true},
        {0.5, 20, L'x', 0, false, true, L'.', L"0.500000000000000", true},
        {2.4, -3, L'x', 0, false, true, L'.', L"2", true},
        {1e14, 1, L'x', 0, false, true, L'.', L"100000000000000.0", true},
        {1e16, 6, L'x', 0, false, true, L'.', L"1.000000e+16", true},
        {-1.5e20, 2, L'x', 0, false, true, L',', L"-1,50e+20", true},
        {1e-120, 6, L'x', 1, false, false, L'.', L"", false},
        {1e-120, 6, L'x', 0, false, true, L'.', L"0.000000", true},
        {1e-60, 3, L'x', 0, false, false, L'.', L"", false},
        {0, 2, L'x', 1, true, false, L'.', L"", false},
    };
    for (const auto& c : cases) {
        // The leading character shows that the call appends and does not overwrite what is there.
        std::wstring text = L"<";
        EXPECT_EQ(de::appendRealMonomial(text, c.value, c.decimals, c.letter, c.power, c.plus, c.force, c.separator), c.written)
            << c.value;
        EXPECT_EQ(text, L"<" + c.text) << c.value;
    }
}

TEST(RealMonomial, ValuesThatAreNotFiniteAreWrittenWithoutFault)
{
    for (double v : {INFINITY, -INFINITY, NAN}) {
        std::wstring text;
        EXPECT_TRUE(de::appendRealMonomial(text, v, 2, L'x', 0, false, false, L'.'));
        // Only the nan or inf part is looked for, so sign and surrounding text are left open.
        EXPECT_NE(text.find(std::isnan(v) ? L"nan" : L"inf"), std::wstring::npos) << text;
    }
}

TEST_F(RealTextTest, SeparatorsComeFromTheApplicationsStrings)
{
    sDEObject* application = DECreateObject(de::id::object, nullptr, nullptr);
    sDEObject* document = DECreateObject(de::id::object, application, nullptr);
    sDEObject* object = DECreateObject(de::id::object, document, nullptr);
    // No strings have been added yet, so these are the defaults.
    EXPECT_EQ(de::getDecimalSeparator(object), L'.');
    EXPECT_EQ(de::getCoordinateSeparator(object), L',');

    // Adds a string as a member of application, two owners above the object asked, with the key's
    // string index as its id.
    auto addString = [&](const wchar_t* key, const wchar_t* text) {
        sDEObject* s = DECreateObject(de::id::string, application, nullptr);
        DEAssignSpecificID(s, DEGetStringIndex(key, 1));
        DEProcessMessage(s, de::id::set_string_value, const_cast<wchar_t*>(text));
    };
    // Only the first character of the string becomes the separator, so the x is ignored.
    addString(L"real_decimal_separator_string", L",x");
    addString(L"real_coordinates_separator_string", L"");
    EXPECT_EQ(de::getDecimalSeparator(object), L',');
    EXPECT_EQ(de::getCoordinateSeparator(object), L',');
    DEDestroyObject(application);
}

} // namespace
} // namespace de::test
