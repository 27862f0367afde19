/*
 * Compares the text appended for numbers, points, planes, lines, spheres and input names with the
 * expected text, character for character. The writers append to a string the caller owns, so the
 * table tests start each case with a fresh one. Tests on CoordinateTextTest run with the engine
 * set up, while those declared with plain TEST go without it. The monomial and divisor checks come
 * first because the exact coordinates and equations further down show the same fractions and
 * surds.
 */
#include "geometry3-fixture.h"

#include "helpers/coordinate-text.h"

#include <cmath>

namespace g3::test {
namespace {

using CoordinateTextTest = EngineTest;

TEST(RationalMonomial, WritesIntegersFractionsAndSurds)
{
    struct Case {
        // The four numbers a, b, c, d stand for (a + b√c)/d. So {0, 2, 3, 5} is 2√3/5, and {3, -1,
        // 2, 1} is 3-√2.
        MKRealApproximation value;
        int power;
        // Puts a plus sign before a value that does not start with a minus, so that a term can
        // follow another in a sum: {2, 0, 0, 1} gives "+2x".
        bool plus;
        // Decides what a zero value does. Without it nothing is written and the result is false,
        // so a sum can drop the term; with it "0" or "+0" appears.
        bool force;
        std::wstring text;
        bool written;
    };
    // A coefficient of 1 or -1 disappears before x but is written when the power is 0. A
    // denominator of 0 means infinity, whatever the power. A two-part value gets brackets when it
    // is divided or multiplies x. With a negative first part the sign is then drawn out of the
    // brackets: (-1+√2)/2 becomes -(1-√2)/2, while -1+2√2, which has no denominator, stays as it
    // is.
    const Case cases[] = {
        {{1, 0, 0, 1}, 1, false, false, L"x", true},
        {{-1, 0, 0, 1}, 1, false, false, L"-x", true},
        {{1, 0, 0, 1}, 0, false, false, L"1", true},
        {{2, 0, 0, 1}, 1, true, false, L"+2x", true},
        {{1, 0, 0, 2}, 1, false, false, L"x/2", true},
        {{-3, 0, 0, 2}, 0, false, false, L"-3/2", true},
        {{5, 0, 0, 1}, 3, false, false, L"5x^3", true},
        {{0, 0, 0, 0}, 1, false, false, L"\u221E", true},
        {{0, 0, 0, 0}, 1, true, false, L"+\u221E", true},
        {{0, 0, 0, 1}, 1, true, false, L"", false},
        {{0, 0, 0, 1}, 0, false, true, L"0", true},
        {{0, 0, 0, 1}, 0, true, true, L"+0", true},
        {{0, 1, 2, 1}, 0, false, false, L"\u221A2", true},
        {{0, -3, 2, 1}, 0, false, false, L"-3\u221A2", true},
        {{0, 2, 3, 5}, 1, true, false, L"+2\u221A3x/5", true},
        {{3, 1, 2, 1}, 0, false, false, L"3+\u221A2", true},
        {{3, -1, 2, 1}, 0, false, false, L"3-\u221A2", true},
        {{3, 2, 5, 1}, 0, true, false, L"+3+2\u221A5", true},
        {{-1, 2, 2, 1}, 0, false, false, L"-1+2\u221A2", true},
        {{1, 1, 2, 2}, 0, false, false, L"(1+\u221A2)/2", true},
        {{-1, 1, 2, 2}, 0, false, false, L"-(1-\u221A2)/2", true},
        {{1, -3, 6, 1}, 1, false, false, L"(1-3\u221A6)x", true},
    };
    for (const auto& c : cases) {
        std::wstring text;
        EXPECT_EQ(de::appendRationalMonomial(text, c.value, L'x', c.power, c.plus, c.force), c.written) << c.text;
        EXPECT_EQ(text, c.text);
    }
}

TEST(GreatestCommonDivisor, OfTheAbsoluteValues)
{
    // Signs are ignored and a zero leaves the other number's absolute value. Two zeros give 0, so
    // a caller that divides by the result has to rule that out first.
    EXPECT_EQ(de::gcd(12, -18), 6);
    EXPECT_EQ(de::gcd(-7, 0), 7);
    EXPECT_EQ(de::gcd(0, 0), 0);
    EXPECT_EQ(de::gcd(35, 64), 1);
}

TEST_F(CoordinateTextTest, PointCoordinatesAreAnchorsOfAffineValues)
{
    // Homogeneous coordinates, with the weight last: dividing by 2 gives the point (0.5, 1, 1.5).
    const double half[4] = {1, 2, 3, 2};
    const std::wstring x = L"<t3anchor index=0 facet=x>0.50</t3anchor>";
    const std::wstring y = L"<t3anchor index=0 facet=y>1.00</t3anchor>";
    const std::wstring z = L"<t3anchor index=0 facet=z>1.50</t3anchor>";
    struct Case {
        bool exact;
        wchar_t decimalSeparator;
        wchar_t coordinateSeparator;
        bool editable;
        std::wstring text;
    };
    // The separator decides its own spacing: a comma takes a space after it, a semicolon one on
    // both sides, and a bar is not written at all, so the anchors touch. Exact mode writes 1/2 and
    // a bare 1 where the decimal mode writes 0.50 and 1.00.
    const Case cases[] = {
        {false, L'.', L',', false, x + L", " + y + L", " + z},
        {false, L'.', L';', false, x + L" ; " + y + L" ; " + z},
        {false, L'.', L'|', false, x + y + z},
        {false, L',', L';', false,
         L"<t3anchor index=0 facet=x>0,50</t3anchor> ; <t3anchor index=0 facet=y>1,00</t3anchor> ; "
         L"<t3anchor index=0 facet=z>1,50</t3anchor>"},
        {false, L'.', L',', true,
         L"<t3anchor index=0 facet=x edit=1>0.50</t3anchor>, <t3anchor index=0 facet=y edit=1>1.00</t3anchor>, "
         L"<t3anchor index=0 facet=z edit=1>1.50</t3anchor>"},
        {true, L'.', L',', false,
         L"<t3anchor index=0 facet=x>1/2</t3anchor>, <t3anchor index=0 facet=y>1</t3anchor>, "
         L"<t3anchor index=0 facet=z>3/2</t3anchor>"},
    };
    for (const auto& c : cases) {
        std::wstring text;
        de::appendPointCoordinates(text, half, 2, c.exact, c.decimalSeparator, c.coordinateSeparator, c.editable);
        EXPECT_EQ(text, c.text);
    }

    // A weight whose exponent is -40 or less puts the point at infinity; -39 is still a weight.
    const double weights[][2] = {{0, 1}, {std::ldexp(1.0, -41), 1}, {std::ldexp(0.75, -40), 1}, {std::ldexp(1.0, -40), 0}, {std::ldexp(0.75, -39), 0}};
    // The exponent is the one frexp gives, with a mantissa from 0.5 up to 1. 2^-41 is 0.5·2^-40
    // and therefore infinite, whereas 2^-40 is 0.5·2^-39 and still finite.
    for (const auto& [w, infinite] : weights) {
        const double p[4] = {1, 0, 0, w};
        std::wstring text;
        de::appendPointCoordinates(text, p, 2, false, L'.', L',', false);
        EXPECT_EQ(text == L"\u221E", infinite != 0) << w;
    }
}

TEST_F(CoordinateTextTest, PlaneEquationsAreExactWhereTheKernelRecognisesTheCoefficients)
{
    struct Case {
        std::array<double, 4> plane;
        bool exact;
        std::wstring text;
    };
    // The constant moves to the right with its sign changed. Decimal mode scales the plane so that
    // its largest number becomes 10, written without decimals: for (1, 2, 3, -4) the factor is
    // 10/4, giving 2.50, 5.00, 7.50 and 10. In a tie, as with (0, 0, 1, -1), the later one keeps
    // its decimals. Exact mode removes a common factor along with its sign, so (-2, -4, -6, 8)
    // reads like (1, 2, 3, -4). A zero or tiny normal gives infinity.
    const Case cases[] = {
        {{1, 2, 3, -4}, true, L"x+2y+3z = 4"},
        {{1, 2, 3, -4}, false, L"2.50x+5.00y+7.50z = 10"},
        {{-2, -4, -6, 8}, true, L"x+2y+3z = 4"},
        {{0, 0, 5, 0}, true, L"z = 0"},
        {{0, 0, 5, 0}, false, L"10z = 0.00"},
        {{0, 0, 1, -1}, false, L"10z = 10.00"},
        {{1, std::sqrt(2.0), 0, 0}, true, L"x+\u221A2y = 0"},
        {{0.5, 0, 0, -1.5}, true, L"x = 3"},
        {{0, 0, 0, 1}, true, L"\u221E"},
        {{0, 0, std::ldexp(1.0, -41), 1}, false, L"\u221E"},
    };
    for (const auto& c : cases) {
        std::wstring text;
        de::appendPlaneEquation(text, c.plane.data(), 2, c.exact, false, L'.');
        EXPECT_EQ(text, c.text) << c.plane[0] << " " << c.plane[1] << " " << c.plane[2] << " " << c.plane[3];
    }
}

TEST_F(CoordinateTextTest, LineEquationsAreTwoPlanes)
{
    struct Case {
        // Direction first, then moment. For the parallel to the z axis the moment is (1, 2, 0) ×
        // (0, 0, 1) = (2, -1, 0). A zero direction leaves no finite line, and the text is the
        // infinity sign.
        std::array<double, 6> line;
        std::wstring text;
    };
    const Case cases[] = {
        // The x axis, and the parallel to the z axis through (1, 2, 0): moment = point × direction.
        {{1, 0, 0, 0, 0, 0}, L"y = 0<br>z = 0"},
        {{0, 0, 1, 2, -1, 0}, L"x = 1<br>y = 2"},
        {{0, 0, 0, 1, 0, 0}, L"\u221E"},
    };
    for (const auto& c : cases) {
        std::wstring text;
        de::appendLineEquation(text, c.line.data(), 2, true, L'.');
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(CoordinateTextTest, SphereEquationsSquareTheRadius)
{
    struct Case {
        std::array<double, 3> center;
        double radius;
        bool exact;
        std::wstring text;
    };
    // A zero centre coordinate leaves a bare square even in decimal mode, and a radius of -2 is
    // written as 2. When the radius is a lone root its square is written out, √5 giving 5. Other
    // radii keep the exponent, in brackets if they are a fraction or a sum.
    const Case cases[] = {
        {{0, 0, 0}, 3, true, L"x^2+y^2+z^2 = 3^2"},
        {{1, 0, 0}, 2, false, L"(x-1.00)^2+y^2+z^2 = 2.00^2"},
        {{-0.5, 0, 2}, -2, true, L"(x+1/2)^2+y^2+(z-2)^2 = 2^2"},
        {{0, 0, 0}, std::sqrt(5.0), true, L"x^2+y^2+z^2 = 5"},
        {{0, 0, 0}, 0.5, true, L"x^2+y^2+z^2 = (1/2)^2"},
        {{0, 0, 0}, 1 + std::sqrt(2.0), true, L"x^2+y^2+z^2 = (1+\u221A2)^2"},
    };
    for (const auto& c : cases) {
        std::wstring text;
        de::appendSphereEquation(text, c.center.data(), c.radius, 2, c.exact, L'.');
        EXPECT_EQ(text, c.text);
    }
}

TEST(CoordinateTextWithoutKernel, WritesOnlyWhatNeedsNoKernel)
{
    const double point[4] = {1, 2, 3, 1};
    const double farPoint[4] = {1, 2, 3, 0};
    const double plane[4] = {1, 0, 0, 0};
    const double center[3] = {0, 0, 0};
    std::wstring text;
    de::appendPointCoordinates(text, point, 2, false, L'.', L',', false);
    de::appendPlaneEquation(text, plane, 2, false, false, L'.');
    de::appendSphereEquation(text, center, 1, 2, false, L'.');
    // One string collects the three calls, so its being empty shows that none of them wrote
    // anything. The far point has to come after this check, because its zero weight is recognised
    // without a kernel.
    EXPECT_EQ(text, L"");
    de::appendPointCoordinates(text, farPoint, 2, false, L'.', L',', false);
    EXPECT_EQ(text, L"\u221E");
}

// The owner names an object as an expression input.
int namingOwnerProc(sDEObject* object, int messageId, void* data)
{
    // Other messages go on to the plain object class, so the owner otherwise behaves like an
    // ordinary object.
    if (messageId != de::id::get_variable_name)
        return DEGetClassMessageProc(de::id::object)(object, messageId, data);
    auto* request = static_cast<DEGetVariableName*>(data);
    // An input without this ID gets 0, meaning that the owner has no name for it.
    if (DEGetID(request->inputObject) != -7)
        return 0;
    request->result->putString(request->result->data, L"a", 1);
    return 1;
}

TEST_F(CoordinateTextTest, AnInputIsNamedAfterItsOwnersVariable)
{
    constexpr int namingOwner = 7301;
    ASSERT_GT(DERegisterClass(namingOwner, de::id::object, 0, namingOwnerProc), 0);
    sDEObject* owner = DECreateObject(namingOwner, nullptr, nullptr);
    sDEObject* named = DECreateObject(de::id::object, owner, nullptr);
    sDEObject* unnamed = DECreateObject(de::id::object, owner, nullptr);
    sDEObject* free = DECreateObject(de::id::object, nullptr, nullptr);
    // This ID is what namingOwnerProc looks for; unnamed has the same owner but not the ID, and
    // free has no owner to ask.
    DEAssignSpecificID(named, -7);

    // Starting with a letter shows that the name is added after the text already there.
    std::wstring text = L"p";
    de::appendInputVarName(text, named);
    EXPECT_EQ(text, L"p<ts3nor>&nbsp;[a]</ts3nor>");
    text.clear();
    de::appendInputVarName(text, unnamed);
    de::appendInputVarName(text, free);
    EXPECT_EQ(text, L"");
    DEDestroyObject(owner);
    DEDestroyObject(free);
}

} // namespace
} // namespace g3::test
