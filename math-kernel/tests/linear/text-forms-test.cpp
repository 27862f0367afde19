/*
 * Checks the functions that turn projective points, lines, planes, parameters and polygon symbols
 * into text and back, by comparing exact strings, stored numbers and return codes. Apart from two
 * transforms created through the library, the objects are plain locals, and handle() lends their
 * address as an opaque handle. Writers deliver to a RecordingSink; written() wraps the normal case
 * of result 0 and one call, while tests of refusals hold the sink themselves and look at its
 * calls. Readers return 0 or -1 and can report where they stopped through an end pointer. Reading
 * scales homogeneous tuples to unit length and writing a point divides by its weight, so round
 * trips compare the results of successive passes, not the source text.
 */
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conics/point-on-circle-arc-rep.h"
#include "curves/parameters.h"
#include "kinds.h"
#include "kx3mk/mk-linear-objects.h"
#include "kx3mk/mk-parameters.h"
#include "kx3mk/mk-text-forms.h"
#include "kx3mk/mk-transformations.h"
#include "linear/linear-parameter-reps.h"
#include "linear/linear-test-support.h"
#include "linear/point-in-polygon-rep.h"
#include "transformations/projective-transformation.h"

using namespace linear_test;
using PointInPolygonRep = LS::PointInPolygonRep;

namespace {

// An output stream that keeps each call as its own string, so a test can tell one call from none
// or several. The stream holds the address of this very object: a copied sink would still write
// into the one it was copied from, so use it where it was made.
struct RecordingSink {
    std::vector<std::wstring> calls;
    sMKOutStream stream{&RecordingSink::put, this};

    // The callback is a plain function, so the sink arrives as the untyped context that the stream
    // was built with.
    static void put(void* context, const wchar_t* text, int length)
    {
        // The string is built from the given length, not from a terminator. A call of length 0 is
        // therefore recorded as an empty string, which the test of non-finite values counts.
        static_cast<RecordingSink*>(context)->calls.emplace_back(text, static_cast<std::size_t>(length));
    }
};

// The one text a writer hands over; empty when it made no call or more than one.
template <class Handle>
std::wstring written(int (*write)(const Handle*, sMKOutStream*), const Handle* handle)
{
    // A new sink for each call, so the count of calls below belongs to this one writer.
    RecordingSink sink;
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function must return
    // a string.
    EXPECT_EQ(write(handle, &sink.stream), 0);
    EXPECT_EQ(sink.calls.size(), 1u);
    // front() on an empty vector is undefined, so a writer that made no call gives an empty
    // string, and the caller's comparison fails as well.
    return sink.calls.size() == 1 ? sink.calls.front() : std::wstring();
}

// Lends a local object as a handle without giving up ownership: such a handle must not reach a
// destroy function or outlive the value. Both template arguments are written out at each use
// because Handle appears only in the return type and can't be deduced.
template <class T, class Handle>
Handle* handle(T& value)
{
    return mk::toHandle<Handle>(&value);
}

} // namespace

TEST(TextForms, PointsWrittenDividedByTheirWeight)
{
    struct Case {
        Point3 point;
        const wchar_t* text;
    };
    // The inverse of the weight multiplies each coordinate, sign included: for (2,4,6,-2) the
    // factor is -0.5, which gives (-1,-2,-3,1). The last two rows stand on either side of 2^-39,
    // about 1.8e-12: 1e-12 is below it and 1e-11 above.
    const Case cases[] = {
        {point3(2, 4, 6, 2), L"(1,2,3,1)"},
        {point3(2, 4, 6, -2), L"(-1,-2,-3,1)"},
        {point3(1, 2, 3, 0), L"(1,2,3,0)"},
        // A weight below 2^-39 counts as zero: the point is written as stored.
        {point3(1, 2, 3, 1e-12), L"(1,2,3,9.9999999999999998e-13)"},
        {point3(1, 2, 3, 1e-11), L"(1e+11,2e+11,3e+11,1)"},
    };
    for (const Case& c : cases) {
        // The table is const and handle() takes a mutable reference, so each case works on a copy.
        Point3 point = c.point;
        EXPECT_EQ(written(MKSerializePoint3, handle<Point3, sMKPoint3>(point)), c.text);
    }

    // Multiplied by the inverse weight, not divided: 3·(1/10) is not 3/10.
    Point2 plane = point2(3, 0, 10);
    EXPECT_EQ(written(MKSerializePoint2, handle<Point2, sMKPoint2>(plane)), L"(0.30000000000000004,0,1)");
    LS::Point1 line;
    line.x = 1;
    line.w = 3;
    EXPECT_EQ(written(MKSerializePoint1, handle<LS::Point1, sMKPoint1>(line)), L"(0.33333333333333332,1)");
}

TEST(TextForms, PointsReadScaledToUnitLength)
{
    Point3 point;
    const wchar_t* text = L"(1,2,3,1)...";
    const wchar_t* end = nullptr;
    ASSERT_EQ(MKParsePoint3(handle<Point3, sMKPoint3>(point), text, &end), 0);
    // The point takes nine characters, and the end pointer stops right after the closing
    // parenthesis. The dots that follow are no error.
    EXPECT_EQ(end, text + 9);
    // The length of (1,2,3,1) is the square root of 1 + 4 + 9 + 1 = 15, weight included, so both x
    // and w become 1/√15.
    const double s = std::sqrt(15.0);
    EXPECT_TRUE(positiveMultiple(coordinates(point), {1, 2, 3, 1}));
    EXPECT_NEAR(point.x, 1 / s, 1e-15);
    EXPECT_NEAR(point.w, 1 / s, 1e-15);

    // Scaled on reading, divided again on writing: the last digits move, to a text that reads
    // back as the same stored numbers.
    ASSERT_EQ(MKParsePoint3(handle<Point3, sMKPoint3>(point), L"(10,20,30,1)", nullptr), 0);
    EXPECT_EQ(written(MKSerializePoint3, handle<Point3, sMKPoint3>(point)), L"(10.000000000000002,20.000000000000004,30,1)");

    // A zero point fails and keeps the numbers as read.
    point = point3(7, 7, 7, 7);
    EXPECT_EQ(MKParsePoint3(handle<Point3, sMKPoint3>(point), L"(0,0,0,0)", &end), -1);
    EXPECT_EQ(coordinates(point), (std::array<double, 4>{0, 0, 0, 0}));
    // A malformed text keeps the numbers read before the fault.
    point = point3(7, 7, 7, 7);
    // Blanks are accepted before a number but not before a comma, so reading breaks off after the
    // 2. The first two coordinates are already stored, and the last two keep their 7.
    EXPECT_EQ(MKParsePoint3(handle<Point3, sMKPoint3>(point), L"(1,2 ,3,4)", &end), -1);
    EXPECT_EQ(coordinates(point), (std::array<double, 4>{1, 2, 7, 7}));

    Point2 plane;
    // The length of (3,-4,0) is 5. EXPECT_DOUBLE_EQ allows four units in the last place, since
    // scaling need not give the double nearest to 0.6.
    ASSERT_EQ(MKParsePoint2(handle<Point2, sMKPoint2>(plane), L"( 3,-4,0)", nullptr), 0);
    EXPECT_DOUBLE_EQ(plane.x, 0.6);
    EXPECT_DOUBLE_EQ(plane.y, -0.8);
    LS::Point1 line;
    // The count of numbers must match the kind: three are too many for a point with two
    // coordinates.
    EXPECT_EQ(MKParsePoint1(handle<LS::Point1, sMKPoint1>(line), L"(1,2,3)", nullptr), -1);
    // Scaling divides by the length, which is positive, so -2 becomes -1. The reader does not turn
    // a negative weight positive.
    EXPECT_EQ(MKParsePoint1(handle<LS::Point1, sMKPoint1>(line), L"(0,-2)", nullptr), 0);
    EXPECT_EQ(line.w, -1);
}

// Any finite point written and read back is the same projective point.
TEST(TextForms, PointsReadBackAsTheSamePoint)
{
    // The set covers a negative coordinate, a point at infinity, a weight under the writer's zero
    // threshold and a negative weight.
    const Point3 points[] = {point3(1, 2, 3, 1),        point3(-1e-5, 3e7, 0.125, 0.3), point3(1, 0, 0, 0),
                             point3(0.1, 0.2, 0.3, 1e-13), point3(5, -5, 5, -1e5)};
    for (Point3 point : points) {
        const std::wstring text = written(MKSerializePoint3, handle<Point3, sMKPoint3>(point));
        Point3 back;
        ASSERT_EQ(MKParsePoint3(handle<Point3, sMKPoint3>(back), text.c_str(), nullptr), 0);
        // The reader returns a unit tuple, so the original is scaled too before the two are
        // compared. For the last point the writer divides by -1e5 and the point comes back with a
        // positive weight, so arePointsEqual has to accept tuples of opposite sign.
        const double n = std::sqrt(point.x * point.x + point.y * point.y + point.z * point.z + point.w * point.w);
        const Point3 scaled = point3(point.x / n, point.y / n, point.z / n, point.w / n);
        EXPECT_TRUE(LS::arePointsEqual(scaled, back, p)) << std::string(text.begin(), text.end());
    }
}

// Coordinates whose squares overflow keep their direction when read or set, and the text
// written from them reads back as the same point.
TEST(TextForms, HugeCoordinatesReadBack)
{
    // The square of 1e200 would be 1e400, beyond the largest double of about 1.8e308. In the third
    // text even the length, about 2.06e308, is too large, so a plain sum of squares or a plain
    // length would give infinity.
    const wchar_t* texts[] = {L"(1e200,0,0,1)", L"(1e300,-1e300,1e-300,1)", L"(0,0,1.7976931348623157e+308,1e308)"};
    for (const wchar_t* text : texts) {
        Point3 point;
        ASSERT_EQ(MKParsePoint3(handle<Point3, sMKPoint3>(point), text, nullptr), 0);
        // The local variable hides the helper of the same name from its own initialiser on, hence
        // the leading :: here.
        const std::wstring written = ::written(MKSerializePoint3, handle<Point3, sMKPoint3>(point));
        Point3 back;
        ASSERT_EQ(MKParsePoint3(handle<Point3, sMKPoint3>(back), written.c_str(), nullptr), 0) << std::string(written.begin(), written.end());
        EXPECT_TRUE(LS::arePointsEqual(point, back, p));
    }
    Point3 point;
    ASSERT_EQ(MKParsePoint3(handle<Point3, sMKPoint3>(point), L"(1e200,0,0,1)", nullptr), 0);
    // Next to 1e200 the weight 1 adds nothing to the length in double precision, so the length is
    // exactly 1e200 and the weight becomes 1e-200 rather than being rounded to 0.
    EXPECT_EQ(coordinates(point), (std::array<double, 4>{1, 0, 0, 1e-200}));

    // Setting coordinates from an array must scale in the same way as reading a text does, with
    // the sign kept.
    const double huge[] = {0, -1e200, 0, 1};
    ASSERT_EQ(MKSetPointDoubleCoordinates3(huge, handle<Point3, sMKPoint3>(point)), 0);
    EXPECT_EQ(coordinates(point), (std::array<double, 4>{0, -1, 0, 1e-200}));
}

TEST(TextForms, LinesAndPlanes)
{
    // The line at infinity of the plane: its two points are at infinity too.
    Line2 atInfinity;
    ASSERT_EQ(MKParseLine2(handle<Line2, sMKLine2>(atInfinity), L"(0,0,1)", nullptr), 0);
    EXPECT_EQ(written(MKSerializeLine2, handle<Line2, sMKLine2>(atInfinity)), L"(0,0,1)");
    // Index 2 is the weight of a plane point.
    EXPECT_EQ(atInfinity.points[0][2], 0);
    EXPECT_EQ(atInfinity.points[1][2], 0);

    // The points the reader rebuilds lie on the line, are independent and have no negative weight.
    const char* lines2[] = {"(1,1,-2)", "(0,3,1)", "(-2,0.5,7)", "(1e-3,1,0)"};
    // Narrow strings, so that a failure prints them readably. They are plain ASCII and are widened
    // one character at a time below.
    for (const char* source : lines2) {
        const std::wstring text(source, source + std::char_traits<char>::length(source));
        Line2 line;
        ASSERT_EQ(MKParseLine2(handle<Line2, sMKLine2>(line), text.c_str(), nullptr), 0) << source;
        const double* c = line.coefficients;
        // Only the three coefficients are scaled to unit length. The two points are judged by the
        // checks below instead.
        EXPECT_NEAR(std::hypot(c[0], c[1], c[2]), 1, 1e-15);
        for (const double* x : line.points) {
            EXPECT_NEAR(c[0] * x[0] + c[1] * x[1] + c[2] * x[2], 0, kTolerance) << source;
            EXPECT_GE(x[2], 0) << source;
        }
        // The cross product of two homogeneous triples is zero when they name the same point. For
        // unit triples its length is the sine of the angle between them, so the bound 0.5 asks for
        // more than 30 degrees, well clear of merely not equal.
        const double* a = line.points[0];
        const double* b = line.points[1];
        EXPECT_GT(std::hypot(a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]), 0.5);
    }

    // The space line's six numbers, and its points rebuilt on it.
    Line3 line;
    // The first three numbers are a direction and the last three a moment: (0,0,-2) and (0,2,0)
    // give the line x = 1, y = 0. The length of all six is √8, so each 2 becomes 0.7071 with its
    // sign kept.
    ASSERT_EQ(MKParseLine3(handle<Line3, sMKLine3>(line), L"(0,0,-2,0,2,0)", nullptr), 0);
    EXPECT_EQ(written(MKSerializeLine3, handle<Line3, sMKLine3>(line)),
              L"(0,0,-0.70710678118654746,0,0.70710678118654746,0)");
    // The same line built from two of its points, (1,0,0) and (1,0,1), as a check that does not
    // rely on the reader.
    const Line3 expected = line3(point3(1, 0, 0, 1), point3(1, 0, 1, 1));
    EXPECT_TRUE(LS::areLinesEqual(line, expected, p));
    for (const double* x : line.points)
        EXPECT_TRUE(LS::isPointOnLine(point3(x[0], x[1], x[2], x[3]), expected, p));
    // Six zeros can't be scaled to unit length, so the reader refuses them, as it does the zero
    // plane below.
    EXPECT_EQ(MKParseLine3(handle<Line3, sMKLine3>(line), L"(0,0,0,0,0,0)", nullptr), -1);

    Plane3 plane;
    // This is the plane 2z - 2 = 0, or z = 1. Scaling by 1/√8 turns it into 0.7071 and -0.7071,
    // and the rebuilt points are checked against the unscaled form (0,0,1,-1).
    ASSERT_EQ(MKParsePlane3(handle<Plane3, sMKPlane3>(plane), L"(0,0,2,-2)", nullptr), 0);
    EXPECT_EQ(written(MKSerializePlane3, handle<Plane3, sMKPlane3>(plane)), L"(0,0,0.70710678118654746,-0.70710678118654746)");
    for (const double* x : plane.points)
        EXPECT_TRUE(LS::isPointOnPlane(point3(x[0], x[1], x[2], x[3]), plane3(0, 0, 1, -1), p));
    EXPECT_EQ(MKParsePlane3(handle<Plane3, sMKPlane3>(plane), L"(0,0,0,0)", nullptr), -1);
}

TEST(TextForms, LineAndPlaneParameters)
{
    mk::PointOnLineRep onLine;
    // The length is 5, and 3 times 0.2 is 0.60000000000000009 in doubles, while 3/5 prints as
    // 0.59999999999999998. The expected text therefore fixes that scaling multiplies by the
    // inverse length; dividing would change the last digits.
    ASSERT_EQ(MKParseLineParameter3(handle<mk::PointOnLineRep, sMKLineParameter3>(onLine), L"(3,4)", nullptr), 0);
    EXPECT_EQ(written(MKSerializeLineParameter3, handle<mk::PointOnLineRep, sMKLineParameter3>(onLine)),
              L"(0.60000000000000009,0.80000000000000004)");
    EXPECT_EQ(MKParseLineParameter3(handle<mk::PointOnLineRep, sMKLineParameter3>(onLine), L"(0,0)", nullptr), -1);

    mk::PointOnPlaneRep onPlane;
    ASSERT_EQ(MKParsePlaneParameter3(handle<mk::PointOnPlaneRep, sMKPlaneParameter3>(onPlane), L"(0,-5,0)", nullptr), 0);
    EXPECT_EQ(written(MKSerializePlaneParameter3, handle<mk::PointOnPlaneRep, sMKPlaneParameter3>(onPlane)), L"(0,-1,0)");
    EXPECT_EQ(MKParsePlaneParameter3(handle<mk::PointOnPlaneRep, sMKPlaneParameter3>(onPlane), L"(1,2)", nullptr), -1);
}

// What a reader scaled and the writer wrote reads back unchanged, so that a document saved,
// opened and saved again has the same text; a unit tuple is not scaled again by a unit in the
// last place.
template <class T, class Handle>
void expectStableText(int (*parse)(Handle*, const wchar_t*, const wchar_t**),
                      int (*write)(const Handle*, sMKOutStream*), const wchar_t* source)
{
    T value;
    // ASSERT leaves only this helper, so the caller's loop goes on with its next source.
    ASSERT_EQ(parse(handle<T, Handle>(value), source, nullptr), 0) << source;
    const std::wstring first = written(write, handle<T, Handle>(value));
    ASSERT_EQ(parse(handle<T, Handle>(value), first.c_str(), nullptr), 0) << first;
    // The comparison is with the first text written, not with the source: (3,4) already differs
    // from its scaled form after one pass.
    EXPECT_EQ(written(write, handle<T, Handle>(value)), first) << source;
}

TEST(TextForms, ScaledTextsReadBackUnchanged)
{
    // The first triple already has unit length up to rounding, so it shows whether the reader
    // scales such a tuple again and shifts its last digit.
    for (const wchar_t* source :
         {L"(-0.40665467949736961,-0.87442211111151957,0.26460903847405642)", L"(1,2,3)", L"(0,-5,0)", L"(1e-3,7,-2)"})
        expectStableText<mk::PointOnPlaneRep, sMKPlaneParameter3>(MKParsePlaneParameter3, MKSerializePlaneParameter3,
                                                                  source);
    for (const wchar_t* source : {L"(3,4)", L"(-0.3,7)"})
        expectStableText<mk::PointOnLineRep, sMKLineParameter3>(MKParseLineParameter3, MKSerializeLineParameter3, source);
    for (const wchar_t* source : {L"(0,0,2,-2)", L"(1,2,3,4)", L"(0.1,-0.7,0.3,9)"})
        expectStableText<Plane3, sMKPlane3>(MKParsePlane3, MKSerializePlane3, source);
    // Six numbers describe a line only if direction and moment are orthogonal. The second text
    // keeps to that: 1·(-3) + 2·0 + 3·1 = 0. New cases must do the same.
    for (const wchar_t* source : {L"(0,0,-2,0,2,0)", L"(1,2,3,-3,0,1)"})
        expectStableText<Line3, sMKLine3>(MKParseLine3, MKSerializeLine3, source);
}

// A point read writes a text that reads back as the very numbers stored, so a document opened
// and saved keeps its positions to the bit and saves the same text again; a point computed
// rather than read gets there after one save.
TEST(TextForms, PointTextsReadBackAsTheStoredPoint)
{
    // Positions of saved documents whose quotients read back a unit in the last place off.
    const wchar_t* const saved[] = {L"(13.707116235229746,7.4854247964048026,1.9741808823209954,1)",
                                    L"(2.7164877221965038,3.7408766796174717,0,1)",
                                    L"(3.3131773706970544,5.1869308459108598,0,1)", L"(10,20,30,1)", L"(0,0,0,1)"};
    for (const wchar_t* source : saved) {
        Point3 read, back;
        ASSERT_EQ(MKParsePoint3(handle<Point3, sMKPoint3>(read), source, nullptr), 0) << source;
        const std::wstring text = written(MKSerializePoint3, handle<Point3, sMKPoint3>(read));
        ASSERT_EQ(MKParsePoint3(handle<Point3, sMKPoint3>(back), text.c_str(), nullptr), 0) << text;
        // Exact equality of all four doubles, with no tolerance: arePointsEqual would hide the
        // very last-place change this test looks for.
        EXPECT_EQ(coordinates(back), coordinates(read)) << std::string(text.begin(), text.end());
    }
    // A text of another weight may have no text of weight 1 that reads as the same numbers.
    for (const wchar_t* source : {L"(1,2,3,4)", L"(-1e-5,3e7,0.125,0.3)", L"(3.3131773706970544,5.1869308459108598,0,1)"})
        expectStableText<Point3, sMKPoint3>(MKParsePoint3, MKSerializePoint3, source);
    for (const wchar_t* source : {L"(0.1,-0.7,9)", L"(3.3131773706970544,5.1869308459108598,1)"})
        expectStableText<Point2, sMKPoint2>(MKParsePoint2, MKSerializePoint2, source);
    expectStableText<LS::Point1, sMKPoint1>(MKParsePoint1, MKSerializePoint1, L"(7.4854247964048026,3)");

    // Seeded points of every magnitude a figure holds, computed (any scale) and then read.
    std::mt19937 engine(63);
    std::uniform_real_distribution<double> mantissa(-1, 1);
    std::uniform_int_distribution<int> exponent(-6, 6);
    // The mantissa is scaled by a power of two between 2^-18 and 2^18, in steps of 8, so sizes run
    // up to about 262144.
    auto coordinate = [&] { return std::ldexp(mantissa(engine), 3 * exponent(engine)); };
    for (int i = 0; i < 2000; ++i) {
        // The absolute value plus 1e-3 keeps the weight positive and far above 2^-39. Each point
        // is thus written divided by its weight and never takes the branch that writes it as
        // stored.
        Point3 computed = point3(coordinate(), coordinate(), coordinate(), std::abs(coordinate()) + 1e-3);
        const std::wstring first = written(MKSerializePoint3, handle<Point3, sMKPoint3>(computed));
        Point3 read, back;
        ASSERT_EQ(MKParsePoint3(handle<Point3, sMKPoint3>(read), first.c_str(), nullptr), 0);
        const std::wstring second = written(MKSerializePoint3, handle<Point3, sMKPoint3>(read));
        ASSERT_EQ(MKParsePoint3(handle<Point3, sMKPoint3>(back), second.c_str(), nullptr), 0);
        // The computed point itself may change when it is read. What must hold is that its first
        // text is already final and that the numbers read from it no longer move.
        EXPECT_EQ(second, first);
        EXPECT_EQ(coordinates(back), coordinates(read)) << std::string(second.begin(), second.end());
    }
}

// The index is read as a number and must be an integer that fits an int; anything else leaves
// the parameter as it was.
TEST(TextForms, PolygonParameter)
{
    struct Case {
        const wchar_t* text;
        int result;
        int index;
    };
    // The index may miss an integer by a rounding error: 2.9999999999999 is off by 1e-13 and
    // becomes 3, while 3.001 is refused. Both ends of the int range are accepted, and 2147483648,
    // one more than the largest int, is not.
    const Case cases[] = {
        {L"(2.9999999999999,0.5,0.25)", 0, 3},
        {L"(-1,0.5,0.25)", 0, -1},
        {L"(-2147483648,0.5,0.25)", 0, INT_MIN},
        {L"(2147483647,0.5,0.25)", 0, INT_MAX},
        {L"(2.5,0.5,0.25)", -1, 8},
        {L"(3.001,0.5,0.25)", -1, 8},
        {L"(2147483648,0.5,0.25)", -1, 8},
        {L"(-3e9,0.5,0.25)", -1, 8},
        {L"(1e300,0.5,0.25)", -1, 8},
        {L"(3,0.5)", -1, 8},
    };
    for (const Case& c : cases) {
        PointInPolygonRep rep;
        // No text in the table holds 8 or 9, so a partial write would show. Unlike the point
        // reader, this one stores nothing until the whole text has been accepted.
        rep.index = 8;
        rep.u = rep.v = 9;
        EXPECT_EQ(MKParsePolygonParameter3(handle<PointInPolygonRep, sMKPolygonParameter3>(rep), c.text, nullptr), c.result);
        EXPECT_EQ(rep.index, c.index);
        EXPECT_EQ(rep.u, c.result == 0 ? 0.5 : 9);
        EXPECT_EQ(rep.v, c.result == 0 ? 0.25 : 9);
    }

    PointInPolygonRep rep;
    // A parameter that was never set is written with index -1 and zero coordinates, and that text
    // can be read again.
    EXPECT_EQ(written(MKSerializePolygonParameter3, handle<PointInPolygonRep, sMKPolygonParameter3>(rep)), L"(-1,0,0)");
    rep.index = 3;
    rep.u = 0.5;
    rep.v = 0.25;
    EXPECT_EQ(written(MKSerializePolygonParameter3, handle<PointInPolygonRep, sMKPolygonParameter3>(rep)), L"(3,0.5,0.25)");
}

// The edge is an int in the text: a point or an exponent in it fails, as a value beyond the
// int range does. The three curve kinds share one form.
TEST(TextForms, CurveAndSurfaceParameters)
{
    using Parse = std::function<int(void*, const wchar_t*, const wchar_t**)>;
    // The three readers take different handle types. Passing the handle as void* lets one table of
    // cases run through all of them.
    const Parse parsers[] = {
        [](void* h, const wchar_t* text, const wchar_t** end) { return MKParseLineParameter2(static_cast<sMKLineParameter2*>(h), text, end); },
        [](void* h, const wchar_t* text, const wchar_t** end) { return MKParseConicParameter2(static_cast<sMKConicParameter2*>(h), text, end); },
        [](void* h, const wchar_t* text, const wchar_t** end) { return MKParseConicParameter3(static_cast<sMKConicParameter3*>(h), text, end); },
    };
    struct Case {
        const wchar_t* text;
        int result;
        int edge;
        double t;
    };
    const Case cases[] = {
        {L"(1,0.5)", 0, 1, 0.5},
        {L"( 1, 0.5)", 0, 1, 0.5},
        {L"(-3,-1e-3)", 0, -3, -1e-3},
        {L"(+2,1)", 0, 2, 1},
        {L"(1.0,0.5)", -1, 0, 0},
        {L"(1e0,0.5)", -1, 0, 0},
        {L"(1 ,0.5)", -1, 0, 0},
        {L"(99999999999,0.5)", -1, 0, 0},
        {L"(x,0.5)", -1, 0, 0},
        {L"(1,0.5", -1, 0, 0},
    };
    for (const Parse& parse : parsers)
        for (const Case& c : cases) {
            mk::CurveParameter parameter;
            const wchar_t* end = nullptr;
            // The cast to mk::Object comes before the conversion to void*, because a cast back
            // from void* adjusts no address. The pointer must already be that of the base object
            // the handle stands for.
            EXPECT_EQ(parse(&static_cast<mk::Object&>(parameter), c.text, &end), c.result) << c.text;
            // On success the end pointer stands behind the closing parenthesis. On failure it goes
            // back to the start of the text, however far reading got.
            EXPECT_EQ(end, c.result == 0 ? c.text + std::wcslen(c.text) : c.text);
            if (c.result == 0) {
                EXPECT_EQ(parameter.edge, c.edge);
                EXPECT_EQ(parameter.t, c.t);
            }
        }

    mk::CurveParameter parameter;
    parameter.edge = 1;
    parameter.t = 0.5;
    const void* curveHandle = &static_cast<mk::Object&>(parameter);
    EXPECT_EQ(written(MKSerializeLineParameter2, static_cast<const sMKLineParameter2*>(curveHandle)), L"(1,0.5)");
    EXPECT_EQ(written(MKSerializeConicParameter2, static_cast<const sMKConicParameter2*>(curveHandle)), L"(1,0.5)");
    EXPECT_EQ(written(MKSerializeConicParameter3, static_cast<const sMKConicParameter3*>(curveHandle)), L"(1,0.5)");

    mk::SurfaceParameter onSurface;
    onSurface.face = 2;
    onSurface.u = 0.5;
    onSurface.v = 0.25;
    auto* surfaceHandle = handle<mk::SurfaceParameter, sMKQuadricParameter3>(onSurface);
    EXPECT_EQ(written(MKSerializeQuadricParameter3, surfaceHandle), L"(2,0.5,0.25)");
    EXPECT_EQ(MKParseQuadricParameter3(surfaceHandle, L"(-1, 0.125,1)", nullptr), 0);
    // The face may be negative, but like the edge of a curve it is an int in the text, so 0.5 in
    // its place fails below.
    EXPECT_EQ(onSurface.face, -1);
    EXPECT_EQ(onSurface.u, 0.125);
    EXPECT_EQ(onSurface.v, 1);
    EXPECT_EQ(MKParseQuadricParameter3(surfaceHandle, L"(0.5,1,1)", nullptr), -1);
}

// A circle-arc parameter is its bare number, read as a Real's: blanks before it are skipped and
// nothing after it is looked at.
TEST(TextForms, CircleArcParameter)
{
    mk::QuadraticSystems::PointOnCircleArcRep onArc;
    onArc.t = 0.25;
    auto* arcHandle = handle<mk::QuadraticSystems::PointOnCircleArcRep, sMKCircleArcParameter3>(onArc);
    EXPECT_EQ(written(MKSerializeCircleArcParameter3, arcHandle), L"0.25");
    const wchar_t* text = L" -1e-3)";
    const wchar_t* end = nullptr;
    EXPECT_EQ(MKParseCircleArcParameter3(arcHandle, text, &end), 0);
    EXPECT_EQ(onArc.t, -1e-3);
    // One blank and the five characters of -1e-3 are consumed, and the parenthesis is left for the
    // caller.
    EXPECT_EQ(end, text + 6);
    // This form has no parentheses, so an opening one is not the start of a number. The failed
    // read leaves the value at -1e-3.
    EXPECT_EQ(MKParseCircleArcParameter3(arcHandle, L"(0.5)", &end), -1);
    EXPECT_EQ(onArc.t, -1e-3);
    EXPECT_EQ(MKParseCircleArcParameter3(nullptr, L"0.5", nullptr), -1);
}

TEST(TextForms, RegularPolygonSymbolsWritten)
{
    struct Case {
        MKRegularPolygonSymbol symbol;
        const wchar_t* text;
    };
    // A q of 1 is left out and any other is written, 0 included. The writer does not judge the
    // symbol: {6/0} and {-7} are written, though the reader refuses such forms.
    const Case cases[] = {
        {{5, 1}, L"{5}"},
        {{5, 2}, L"{5/2}"},
        {{6, 0}, L"{6/0}"},
        {{-7, 1}, L"{-7}"},
        // Longer than 23 characters: cut.
        {{INT_MIN, INT_MIN}, L"{-2147483648/-214748364"},
    };
    for (const Case& c : cases) {
        RecordingSink sink;
        // The result is 0 even for the cut text. In full it would have 25 characters; the last
        // digit and the closing brace are lost.
        EXPECT_EQ(MKSerializeRegularPolygonSymbol(&c.symbol, &sink.stream), 0);
        EXPECT_EQ(sink.calls, std::vector<std::wstring>{c.text});
    }
    const MKRegularPolygonSymbol symbol{5, 2};
    EXPECT_EQ(MKSerializeRegularPolygonSymbol(&symbol, nullptr), -1);
    RecordingSink sink;
    EXPECT_EQ(MKSerializeRegularPolygonSymbol(nullptr, &sink.stream), -1);
    EXPECT_TRUE(sink.calls.empty());
}

TEST(TextForms, RegularPolygonSymbolsRead)
{
    struct Case {
        const wchar_t* text;
        int result;
        MKRegularPolygonSymbol symbol;
    };
    // A valid symbol that differs from each expected result, so a failed read that changed either
    // number would show.
    const MKRegularPolygonSymbol old{9, 4};
    // The reader takes q modulo p and folds it into the lower half: {5/3} becomes 5 - 3 = 2, and
    // {7/8} becomes 8 - 7 = 1. It does not reduce common factors, so {6/2} stays as it is. A q
    // that is a multiple of p is refused, and so is a p below 3.
    const Case cases[] = {
        {L"{5}", 0, {5, 1}},
        {L"{5/3}", 0, {5, 2}},
        {L"{7/8}", 0, {7, 1}},
        {L"{6/2}", 0, {6, 2}},
        {L"{6/3}", 0, {6, 3}},
        {L"{ 5/ 2}", 0, {5, 2}},
        {L"{2}", -1, old},
        {L"{-5}", -1, old},
        {L"{5/0}", -1, old},
        {L"{5/5}", -1, old},
        {L"{5/-2}", -1, old},
        {L"{5 }", -1, old},
        {L"{5", -1, old},
        {L" {5}", -1, old},
        {L"{5.0}", -1, old},
        {L"{5/2.5}", -1, old},
        {L"{5e1}", -1, old},
        {L"{99999999999}", -1, old},
        {L"{5/99999999999}", -1, old},
        {L"", -1, old},
    };
    for (const Case& c : cases) {
        MKRegularPolygonSymbol symbol = old;
        const wchar_t* end = nullptr;
        EXPECT_EQ(MKParseRegularPolygonSymbol(&symbol, c.text, &end), c.result);
        EXPECT_EQ(end, c.result == 0 ? c.text + std::wcslen(c.text) : c.text);
        EXPECT_EQ(symbol.p, c.symbol.p);
        EXPECT_EQ(symbol.q, c.symbol.q);
    }

    // What follows the symbol is not read.
    MKRegularPolygonSymbol symbol = old;
    const wchar_t* text = L"{8/3};{5}";
    const wchar_t* end = nullptr;
    EXPECT_EQ(MKParseRegularPolygonSymbol(&symbol, text, &end), 0);
    EXPECT_EQ(end, text + 5);
    EXPECT_EQ(MKParseRegularPolygonSymbol(nullptr, text, &end), -1);
    // The end pointer still stood at text + 5 from the read before, so this shows that a null
    // symbol also sets it back to the start.
    EXPECT_EQ(end, text);
    EXPECT_EQ(MKParseRegularPolygonSymbol(&symbol, nullptr, &end), -1);
}

// Every symbol that reads is written in its folded form, which reads back unchanged.
TEST(TextForms, RegularPolygonSymbolsRoundTrip)
{
    for (int p = 3; p <= 13; ++p)
        for (int q = 1; q <= 2 * p; ++q) {
            const std::wstring source = L"{" + std::to_wstring(p) + L"/" + std::to_wstring(q) + L"}";
            MKRegularPolygonSymbol symbol{0, 0};
            if (MKParseRegularPolygonSymbol(&symbol, source.c_str(), nullptr) != 0) {
                // Only q = p and q = 2p may be refused. Had the reader accepted one of them, the
                // range and congruence checks below could not both hold.
                EXPECT_EQ(q % p, 0);
                continue;
            }
            EXPECT_GE(symbol.q, 1);
            EXPECT_LE(symbol.q, p / 2);
            // The folded q must equal the source or its negative modulo p. For {7/11}, 11 mod 7 is
            // 4, which folds to 3, and 11 + 3 = 14 is divisible by 7.
            EXPECT_TRUE((q - symbol.q) % p == 0 || (q + symbol.q) % p == 0);
            RecordingSink sink;
            ASSERT_EQ(MKSerializeRegularPolygonSymbol(&symbol, &sink.stream), 0);
            MKRegularPolygonSymbol back{0, 0};
            ASSERT_EQ(MKParseRegularPolygonSymbol(&back, sink.calls.at(0).c_str(), nullptr), 0);
            EXPECT_EQ(back.p, symbol.p);
            EXPECT_EQ(back.q, symbol.q);
        }
}

// A value holding an infinity or a NaN has no text that reads back: every writer refuses with
// one empty text. A point is checked as stored, since an infinite weight would make the written
// quotients finite.
TEST(TextForms, NonFiniteValuesAreNotWritten)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // One sink serves all the writers, so its calls line up one to one with the results collected
    // beside it.
    RecordingSink sink;
    std::vector<int> results;
    for (const double bad : {inf, -inf, nan}) {
        Point3 space = point3(1, 2, 3, bad);
        results.push_back(MKSerializePoint3(handle<Point3, sMKPoint3>(space), &sink.stream));
        // With weight 0 a point is written as stored, so this covers the branch that does not
        // divide.
        space = point3(bad, 2, 3, 0);
        results.push_back(MKSerializePoint3(handle<Point3, sMKPoint3>(space), &sink.stream));
        Point2 plane = point2(1, bad, 1);
        results.push_back(MKSerializePoint2(handle<Point2, sMKPoint2>(plane), &sink.stream));
        LS::Point1 onLine;
        onLine.x = bad;
        onLine.w = 1;
        results.push_back(MKSerializePoint1(handle<LS::Point1, sMKPoint1>(onLine), &sink.stream));

        Line2 line2;
        // The line is read from a good text first and then spoilt in one place, so the refusal can
        // only come from that single coefficient. The space line and the plane are treated alike.
        ASSERT_EQ(MKParseLine2(handle<Line2, sMKLine2>(line2), L"(1,1,-2)", nullptr), 0);
        line2.coefficients[2] = bad;
        results.push_back(MKSerializeLine2(handle<Line2, sMKLine2>(line2), &sink.stream));
        Line3 line3;
        ASSERT_EQ(MKParseLine3(handle<Line3, sMKLine3>(line3), L"(0,0,-2,0,2,0)", nullptr), 0);
        line3.plucker[5] = bad;
        results.push_back(MKSerializeLine3(handle<Line3, sMKLine3>(line3), &sink.stream));
        Plane3 plane3;
        ASSERT_EQ(MKParsePlane3(handle<Plane3, sMKPlane3>(plane3), L"(0,0,2,-2)", nullptr), 0);
        plane3.coefficients[0] = bad;
        results.push_back(MKSerializePlane3(handle<Plane3, sMKPlane3>(plane3), &sink.stream));

        mk::PointOnLineRep onLineParameter;
        onLineParameter.t[0] = 1;
        onLineParameter.t[1] = bad;
        results.push_back(MKSerializeLineParameter3(handle<mk::PointOnLineRep, sMKLineParameter3>(onLineParameter), &sink.stream));
        mk::PointOnPlaneRep onPlaneParameter;
        onPlaneParameter.t[0] = bad;
        results.push_back(MKSerializePlaneParameter3(handle<mk::PointOnPlaneRep, sMKPlaneParameter3>(onPlaneParameter), &sink.stream));
        PointInPolygonRep inPolygon;
        inPolygon.index = 2;
        inPolygon.v = bad;
        results.push_back(MKSerializePolygonParameter3(handle<PointInPolygonRep, sMKPolygonParameter3>(inPolygon), &sink.stream));
        mk::CurveParameter onCurve;
        onCurve.edge = 1;
        onCurve.t = bad;
        results.push_back(MKSerializeConicParameter3(handle<mk::CurveParameter, sMKConicParameter3>(onCurve), &sink.stream));
        mk::SurfaceParameter onSurface;
        onSurface.u = bad;
        results.push_back(MKSerializeQuadricParameter3(handle<mk::SurfaceParameter, sMKQuadricParameter3>(onSurface), &sink.stream));
        mk::QuadraticSystems::PointOnCircleArcRep onArc;
        onArc.t = bad;
        results.push_back(MKSerializeCircleArcParameter3(handle<mk::QuadraticSystems::PointOnCircleArcRep, sMKCircleArcParameter3>(onArc), &sink.stream));

        // The transforms are made by the library and must be given back at the end of each pass.
        // The ASSERTs of the pass stand before this point, so none of them can return early and
        // leave a transform behind.
        sMKTransfo2* t2 = MKCreateTransfo2();
        MKSetTransfoToIdentity2(t2);
        mk::out(t2).matrix[4] = bad;
        results.push_back(MKSerializeTransfo2(t2, &sink.stream));
        sMKTransfo3* t3 = MKCreateTransfo3();
        MKSetTransfoToIdentity3(t3);
        mk::out(t3).matrix[15] = bad;
        results.push_back(MKSerializeTransfo3(t3, &sink.stream));
        MKDestroyTransfo2(t2);
        MKDestroyTransfo3(t3);
    }
    // Three bad values with fifteen writers each make 45 results, all -1. The sink must hold as
    // many empty strings, so a writer that made no call, or a second one, changes the size and
    // fails.
    EXPECT_EQ(results, std::vector<int>(results.size(), -1));
    EXPECT_EQ(sink.calls, std::vector<std::wstring>(results.size(), L""));
}

// A bad handle fails before the stream exists: the sink is never called.
TEST(TextForms, BadHandlesNeverReachTheSink)
{
    Point3 point = point3(1, 2, 3, 1);
    sMKPoint3* pointHandle = handle<Point3, sMKPoint3>(point);
    RecordingSink sink;
    // Two kinds of bad handle are mixed: null, and a live Point3 passed as another type. The
    // second can only be refused by looking at the kind of the object behind the pointer.
    const std::vector<std::function<int()>> writers = {
        [&] { return MKSerializePoint1(nullptr, &sink.stream); },
        [&] { return MKSerializePoint2(reinterpret_cast<sMKPoint2*>(pointHandle), &sink.stream); },
        [&] { return MKSerializeLine2(reinterpret_cast<sMKLine2*>(pointHandle), &sink.stream); },
        [&] { return MKSerializeLine3(nullptr, &sink.stream); },
        [&] { return MKSerializePlane3(reinterpret_cast<sMKPlane3*>(pointHandle), &sink.stream); },
        [&] { return MKSerializeLineParameter3(nullptr, &sink.stream); },
        [&] { return MKSerializePlaneParameter3(nullptr, &sink.stream); },
        [&] { return MKSerializePolygonParameter3(reinterpret_cast<sMKPolygonParameter3*>(pointHandle), &sink.stream); },
        [&] { return MKSerializeConicParameter3(reinterpret_cast<sMKConicParameter3*>(pointHandle), &sink.stream); },
        [&] { return MKSerializeQuadricParameter3(nullptr, &sink.stream); },
    };
    for (std::size_t i = 0; i < writers.size(); ++i)
        EXPECT_EQ(writers[i](), -1) << "writer " << i;
    EXPECT_TRUE(sink.calls.empty());

    // A good text for a space point, so MKParsePoint3 with a null handle can't fail because of the
    // text.
    const wchar_t* text = L"(1,2,3,1)";
    const std::vector<std::function<int()>> readers = {
        [&] { return MKParsePoint3(nullptr, text, nullptr); },
        [&] { return MKParsePoint2(reinterpret_cast<sMKPoint2*>(pointHandle), text, nullptr); },
        [&] { return MKParseLine3(reinterpret_cast<sMKLine3*>(pointHandle), text, nullptr); },
        [&] { return MKParsePlane3(nullptr, text, nullptr); },
        [&] { return MKParsePolygonParameter3(nullptr, text, nullptr); },
        [&] { return MKParseLineParameter2(reinterpret_cast<sMKLineParameter2*>(pointHandle), text, nullptr); },
        [&] { return MKParseQuadricParameter3(nullptr, text, nullptr); },
        [&] { return MKParsePoint3(pointHandle, nullptr, nullptr); },
    };
    for (std::size_t i = 0; i < readers.size(); ++i)
        EXPECT_EQ(readers[i](), -1) << "reader " << i;
    // The point stood behind the handles of the wrong kind and was the target of the null text.
    // Its unchanged numbers show that these readers fail before they store anything.
    EXPECT_EQ(coordinates(point), (std::array<double, 4>{1, 2, 3, 1}));
}
