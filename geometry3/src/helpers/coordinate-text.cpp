/*
 * Builds readable text for points, planes, lines and spheres at the end of the caller's string.
 * When exact output is asked for, numbers are offered to the math kernel, and those it does not
 * recognise are printed as decimals. Planes are the centre of the work: their coefficients are
 * scaled, given a sign, possibly made exact and then appended one monomial at a time. A line is
 * reduced to two such planes, while points and spheres go to the monomial writers directly.
 */
#include "helpers/coordinate-text.h"

#include "de/de-geometry-records.h"
#include "de/de-streams.h"
#include "helpers/zero.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <numeric>

namespace de {

namespace {

constexpr wchar_t infinitySign = L'\u221E';
constexpr wchar_t squareRootSign = L'\u221A';
constexpr wchar_t letters[3] = {L'x', L'y', L'z'};

void appendNumber(std::wstring& text, long long n)
{
    text += std::to_wstring(n);
}

bool approximate(const DEMathKernel* mk, double value, MKRealApproximation& approximation)
{
    return mk->GetRealApproximation(value, &approximation) > 0;
}

// A coefficient of an equation: written exactly when rational, else as a real number.
struct Coefficient {
    double value = 0;
    bool rational = false;
    // Meaningful only while rational is true; value is filled in either way, so a term can fall
    // back to decimals.
    MKRealApproximation exact{};
};

bool appendCoefficient(std::wstring& text, const Coefficient& c, int decimals, wchar_t letter, int power, bool plusSign,
                       bool force, wchar_t decimalSeparator)
{
    return c.rational ? appendRationalMonomial(text, c.exact, letter, power, plusSign, force)
                      : appendRealMonomial(text, c.value, decimals, letter, power, plusSign, force, decimalSeparator);
}

// Compares magnitudes; the strict test keeps the earliest index on a tie.
int indexOfLargest(const double* values, int count)
{
    int largest = 0;
    for (int i = 1; i < count; ++i)
        if (std::fabs(values[i]) > std::fabs(values[largest]))
            largest = i;
    return largest;
}

// How well the other coefficients read as exact values once the coefficient at position is 1:
// each one the kernel recognises counts, and each kind of radicand among them costs a little.
int normalizationScore(const DEMathKernel* mk, const double* e, int position)
{
    // The constant term starts lower, so it loses to an equally good coefficient of a letter. For
    // 0.25, 0.5, 0, 1, dividing by the first gives 2, 0 and 4 and scores 100 + 300 = 400 if all
    // are recognised, while dividing by the constant reaches 80 + 300 = 380.
    int score = position == 3 ? 80 : 100;
    bool even = false, byThree = false, byFive = false;
    for (int j = 0; j < 4; ++j) {
        MKRealApproximation a;
        if (j == position || !approximate(mk, e[j] / e[position], a))
            continue;
        score += 100;
        // Each flag is charged once however many roots raise it, so a radicand of 6 costs 10 + 11
        // = 21. Even the full charge of 33 stays below the 100 earned by one more recognised
        // value.
        if (a.rootCoefficient != 0) {
            even = even || a.radicand % 2 == 0;
            byThree = byThree || a.radicand % 3 == 0;
            byFive = byFive || a.radicand % 5 == 0;
        }
    }
    return score - (even ? 10 : 0) - (byThree ? 11 : 0) - (byFive ? 12 : 0);
}

// The coefficients scaled so that as many as possible are exact with a common denominator of 1.
void makeExact(const DEMathKernel* mk, double* e, std::array<Coefficient, 4>& c)
{
    int chosen = 3;
    // A position must have at least one recognised quotient to beat this: without any it scores
    // 100 at most, and with one it keeps at least 80 + 100 - 33 = 147.
    int best = 101;
    for (int i = 0; i < 4; ++i) {
        if (std::fabs(e[i]) < 1e-5)
            continue;
        if (int score = normalizationScore(mk, e, i); score > best) {
            best = score;
            chosen = i;
        }
    }
    // The magnitude is used so that the sign the caller has already settled survives the scaling.
    const double scale = std::fabs(e[chosen]);
    int denominators = 1;
    for (int i = 0; i < 4; ++i) {
        e[i] /= scale;
        c[i].rational = approximate(mk, e[i], c[i].exact);
        // Keeps a running least common multiple: denominators 2 and 3 give 2 / 1 * 3 = 6.
        if (c[i].rational)
            denominators = denominators / gcd(denominators, c[i].exact.denominator) * c[i].exact.denominator;
    }
    // Terms without an exact form are multiplied too, because the equation holds only if every
    // coefficient grows by the same factor. Coefficients 1, 1/2 and 1/3 become 6, 3 and 2.
    for (int i = 0; i < 4; ++i) {
        e[i] *= denominators;
        c[i].value = e[i];
        if (!c[i].rational)
            continue;
        const long long factor = denominators / c[i].exact.denominator;
        const long long a = c[i].exact.integerPart * factor;
        const long long b = c[i].exact.rootCoefficient * factor;
        // A numerator beyond int is shown as a real number rather than overflow.
        if (a < INT_MIN || a > INT_MAX || b < INT_MIN || b > INT_MAX) {
            c[i].rational = false;
            continue;
        }
        c[i].exact.integerPart = static_cast<int>(a);
        c[i].exact.rootCoefficient = static_cast<int>(b);
        c[i].exact.denominator = 1;
    }
}

bool atInfinity(double x)
{
    return g3::isZero(x);
}

} // namespace

// The result tells whether anything was appended, and is false only for a zero that is not forced.
// A caller chaining terms uses it to decide whether the next one needs a plus sign. A negative
// value gets its minus whatever plusSign says.
bool appendRationalMonomial(std::wstring& text, const MKRealApproximation& value, wchar_t letter, int power,
                            bool plusSign, bool force)
{
    long long a = value.integerPart;
    long long b = value.rootCoefficient;
    const long long q = value.denominator;
    if (q == 0) {
        if (plusSign)
            text += L'+';
        text += infinitySign;
        return true;
    }
    if (a == 0 && b == 0) {
        if (!force)
            return false;
        text += plusSign ? L"+0" : L"0";
        return true;
    }
    if (a == 0) {
        if (b < 0) {
            text += L'-';
            b = -b;
        } else if (plusSign) {
            text += L'+';
        }
        if (b > 1)
            appendNumber(text, b);
        text += squareRootSign;
        appendNumber(text, value.radicand);
    } else if (b == 0) {
        if (a < 0) {
            text += L'-';
            a = -a;
        } else if (plusSign) {
            text += L'+';
        }
        // A unit coefficient is left out before a letter.
        if (a > 1 || power == 0)
            appendNumber(text, a);
    } else {
        // A letter or denominator must apply to the whole sum, not just to the root. A leading
        // minus then moves outside and flips b: a = -1, b = 1, radicand 2, q = 2 gives -(1-√2)/2,
        // while with q = 1 and power 0 it stays -1+√2.
        const bool parentheses = power >= 1 || q >= 2;
        if (a < 0) {
            text += L'-';
            a = -a;
            if (parentheses)
                b = -b;
        } else if (plusSign) {
            text += L'+';
        }
        if (parentheses)
            text += L'(';
        appendNumber(text, a);
        if (b == 1) {
            text += L'+';
        } else if (b == -1) {
            text += L'-';
        } else {
            // A negative b brings its own minus from the number conversion.
            if (b > 0)
                text += L'+';
            appendNumber(text, b);
        }
        text += squareRootSign;
        appendNumber(text, value.radicand);
        if (parentheses)
            text += L')';
    }
    // The letter goes before the denominator, so three quarters of x reads 3x/4.
    appendVariablePower(text, letter, power);
    if (q > 1) {
        text += L'/';
        appendNumber(text, q);
    }
    return true;
}

int gcd(int a, int b)
{
    // Widened because std::gcd needs the absolute values to be representable, and the lowest int
    // has none within int.
    return static_cast<int>(std::gcd(static_cast<long long>(a), static_cast<long long>(b)));
}

void appendPointCoordinates(std::wstring& text, const double* coordinates, int decimals, bool exact,
                            wchar_t decimalSeparator, wchar_t coordinateSeparator, bool editable)
{
    const double w = coordinates[3];
    if (atInfinity(w)) {
        text += infinitySign;
        return;
    }
    const double inverse = 1.0 / w;
    const double affine[3] = {coordinates[0] * inverse, coordinates[1] * inverse, coordinates[2] * inverse};
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (!mk)
        return;
    const wchar_t* between = coordinateSeparator == L',' ? L", " : coordinateSeparator == L';' ? L" ; " : L"";
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            text += between;
        text += L"<t3anchor index=0 facet=";
        text += letters[i];
        if (editable)
            text += L" edit=1";
        text += L'>';
        MKRealApproximation a;
        // Both writers are forced, so that a coordinate of zero still fills its anchor.
        if (exact && approximate(mk, affine[i], a))
            appendRationalMonomial(text, a, letters[i], 0, false, true);
        else
            appendRealMonomial(text, affine[i], decimals, letters[i], 0, false, true, decimalSeparator);
        text += L"</t3anchor>";
    }
}

void appendPlaneEquation(std::wstring& text, const double* plane, int decimals, bool exact, bool, wchar_t decimalSeparator)
{
    // Only the normal decides this; the fourth coefficient alone does not describe a finite plane.
    if (atInfinity(std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]))) {
        text += infinitySign;
        return;
    }
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (!mk)
        return;
    // a, b, c and then k = -d, the constant on the right side, with the largest coefficient 1.
    double e[4] = {plane[0], plane[1], plane[2], plane[3]};
    // The constant takes part in the search too. For the plane (2, 4, 0, -8) it is the largest:
    // dividing by -8 gives -0.25, -0.5, 0, 1, moving the constant across makes it -1, and the sign
    // change below leaves 0.25, 0.5, 0, 1. In exact form that becomes x+2y = 4.
    const int largest = indexOfLargest(e, 4);
    const double inverse = 1.0 / e[largest];
    for (double& x : e)
        x *= inverse;
    e[largest] = 1;
    e[3] = -e[3];
    // This bound is relative to the largest coefficient, so it has to follow the scaling.
    for (double& x : e)
        if (std::fabs(x) < 1e-11)
            x = 0;
    if (const double* first = std::find_if(e, e + 4, [](double x) { return x != 0; }); first != e + 4 && *first < 0)
        for (double& x : e)
            x = -x;

    std::array<Coefficient, 4> c;
    for (int i = 0; i < 4; ++i)
        c[i].value = e[i];
    if (exact)
        makeExact(mk, e, c);
    // Also taken when exact output was not asked for, as no coefficient is rational then.
    // Everything is rescaled to make the largest coefficient 10, which is written without
    // decimals: 1, 0.25, 0, 0.5 becomes 10, 2.5, 0, 5. Dividing by the signed value makes that
    // coefficient positive.
    if (std::count_if(c.begin(), c.end(), [](const Coefficient& x) { return x.rational; }) < 2) {
        const int tenth = indexOfLargest(e, 4);
        const double factor = 10 / e[tenth];
        for (int i = 0; i < 4; ++i)
            c[i] = {e[i] * factor, false, {}};
        c[tenth] = {10, true, {10, 0, 0, 1}};
    }

    bool written = false;
    // The call stands left of the || so that it runs for every letter, even after a term has been
    // written. The first term written gets no plus sign.
    for (int i = 0; i < 3; ++i)
        written = appendCoefficient(text, c[i], decimals, letters[i], 1, written, false, decimalSeparator) || written;
    text += L" = ";
    appendCoefficient(text, c[3], decimals, letters[0], 0, false, true, decimalSeparator);
}

void appendLineEquation(std::wstring& text, const double* line, int decimals, bool exact, wchar_t decimalSeparator)
{
    const double* d = line;
    const double* m = line + 3;
    const int k = indexOfLargest(d, 3);
    if (atInfinity(d[k])) {
        text += infinitySign;
        return;
    }
    double first[4], second[4];
    if (k == 2) {
        // The line's point in the plane z = 0.
        if (atInfinity(-d[2])) {
            text += infinitySign;
            return;
        }
        // The moment is point × direction here. With d = (0, 0, 1) and m = (2, -1, 0) the point is
        // (1, 2), and the two planes are x = 1 and y = 2.
        const double p[2] = {m[1] / -d[2], -m[0] / -d[2]};
        const double a[4] = {d[2], 0, -d[0], -d[2] * p[0]};
        const double b[4] = {0, d[2], -d[1], -d[2] * p[1]};
        std::copy(a, a + 4, first);
        std::copy(b, b + 4, second);
    } else {
        // The line's point nearest the origin.
        const double squared = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
        if (atInfinity(-squared)) {
            text += infinitySign;
            return;
        }
        const double p[3] = {(m[1] * d[2] - m[2] * d[1]) / -squared, (m[2] * d[0] - m[0] * d[2]) / -squared,
                             (m[0] * d[1] - m[1] * d[0]) / -squared};
        const double across = d[0] * d[0] + d[1] * d[1];
        // The first plane is parallel to the z axis and the second is perpendicular to it; both
        // contain the line. Since d[0] or d[1] is the largest component, across cannot vanish. For
        // d = (1, 0, 0) and m = (0, 3, -2) the point is (0, 2, 3), giving y = 2 and z = 3.
        const double a[4] = {-d[1], d[0], 0, d[1] * p[0] - d[0] * p[1]};
        const double b[4] = {d[0] * d[2], d[1] * d[2], -across, -d[0] * d[2] * p[0] - d[1] * d[2] * p[1] + across * p[2]};
        std::copy(a, a + 4, first);
        std::copy(b, b + 4, second);
    }
    appendPlaneEquation(text, first, decimals, exact, false, decimalSeparator);
    text += L"<br>";
    appendPlaneEquation(text, second, decimals, exact, false, decimalSeparator);
}

void appendSphereEquation(std::wstring& text, const double* center, double radius, int decimals, bool exact,
                          wchar_t decimalSeparator)
{
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (!mk)
        return;
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            text += L'+';
        if (std::fabs(center[i]) >= 1e-8) {
            text += L'(';
            appendVariable(text, letters[i]);
            // The centre is subtracted, so a coordinate of 2 reads (x-2)^2.
            Coefficient shift{-center[i], false, {}};
            shift.rational = exact && approximate(mk, shift.value, shift.exact);
            appendCoefficient(text, shift, decimals, letters[i], 0, true, true, decimalSeparator);
            text += L')';
        } else {
            appendVariable(text, letters[i]);
        }
        text += L"^2";
    }
    text += L" = ";
    const double r = std::fabs(radius);
    MKRealApproximation a;
    // The radius itself is printed, followed by the exponent, so the decimals are those of the
    // radius and not of its square.
    if (!exact || !approximate(mk, r, a)) {
        appendRealMonomial(text, r, decimals, letters[0], 0, false, true, decimalSeparator);
        text += L"^2";
        return;
    }
    // R = √n is written as R² = n.
    const bool squareRoot = a.denominator == 1 && a.integerPart == 0 && a.rootCoefficient == 1;
    if (squareRoot)
        a = {a.radicand, 0, 0, 1};
    // The exponent must cover a whole fraction or root: 1/2 becomes (1/2)^2, while 3 stays 3^2.
    const bool parentheses = !(a.denominator == 1 && a.rootCoefficient == 0);
    if (parentheses)
        text += L'(';
    appendRationalMonomial(text, a, letters[0], 0, false, true);
    if (parentheses)
        text += L')';
    if (!squareRoot)
        text += L"^2";
}

void appendInputVarName(std::wstring& text, sDEObject* object)
{
    sDEObject* owner = DEGetOwner(object);
    if (!owner)
        return;
    // The name is collected apart from text, so that nothing is appended when the owner answers 0.
    std::wstring name;
    DEOutStreamToString toName(name);
    sDEOutStream stream = toName.stream();
    DEGetVariableName request{object, &stream};
    if (DEProcessMessage(owner, id::get_variable_name, &request) != 0)
        text += L"<ts3nor>&nbsp;[" + name + L"]</ts3nor>";
}

} // namespace de
