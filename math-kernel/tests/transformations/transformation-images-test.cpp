#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "kx3mk/mk-transformations.h"
#include "transformations/transformation-test-support.h"

using namespace transformation_test;

namespace {

Transfo3 translation(double x, double y, double z)
{
    return makeTransfo<4>({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1});
}

// A projective map of space far from singular: the identity plus a random perturbation.
Transfo3 randomMap(RandomPoints& random)
{
    auto m = random.array<16>();
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0 ? 4 : 0) + 0.3 * m[i];
    return makeTransfo<4>(m);
}

Transfo2 randomMap2(RandomPoints& random)
{
    auto m = random.array<9>();
    for (int i = 0; i < 9; ++i)
        m[i] = (i % 4 == 0 ? 4 : 0) + 0.3 * m[i];
    return makeTransfo<3>(m);
}

double norm(const std::array<double, 4>& x)
{
    return std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2] + x[3] * x[3]);
}

std::array<double, 4> combine(double s, const Point3& a, double t, const Point3& b)
{
    const auto x = coordinates(a), y = coordinates(b);
    return {s * x[0] + t * y[0], s * x[1] + t * y[1], s * x[2] + t * y[2], s * x[3] + t * y[3]};
}

Point3 toPoint(const std::array<double, 4>& x)
{
    return makePoint(x[0], x[1], x[2], x[3]);
}

} // namespace

TEST(TransformationImages, PointsAreMappedAndScaledToUnitLength)
{
    Transfo3 t = translation(3, 0, 4);
    Point3 origin = makePoint(0, 0, 0, 1), image;
    EXPECT_EQ(MKGetPointImage3(handle<sMKTransfo3>(t), handle<sMKPoint3>(origin), handle<sMKPoint3>(image)), 1);
    const double r = std::sqrt(26.0);
    EXPECT_TRUE(near(coordinates(image), {3 / r, 0, 4 / r, 1 / r}, 1e-15));

    // A point at infinity maps like any other: a translation keeps directions.
    Point3 direction = makePoint(0, 0, 2, 0);
    EXPECT_EQ(MKGetPointImage3(handle<sMKTransfo3>(t), handle<sMKPoint3>(direction), handle<sMKPoint3>(image)), 1);
    EXPECT_EQ(coordinates(image), (std::array<double, 4>{0, 0, 1, 0}));

    // A singular matrix that sends the point to zero: undefined, the unscaled image stays.
    Transfo3 projection = makeTransfo<4>({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
    Point3 vertical = makePoint(0, 0, 1, 0);
    EXPECT_EQ(MKGetPointImage3(handle<sMKTransfo3>(projection), handle<sMKPoint3>(vertical), handle<sMKPoint3>(image)),
              0);
    EXPECT_EQ(coordinates(image), (std::array<double, 4>{0, 0, 0, 0}));

    Transfo2 t2 = makeTransfo<3>({0, 1, 0, 1, 0, 0, 0, 0, 1e-14});
    Point2 onlyWeight = makePoint(0, 0, 1), image2;
    EXPECT_EQ(MKGetPointImage2(handle<sMKTransfo2>(t2), handle<sMKPoint2>(onlyWeight), handle<sMKPoint2>(image2)), 0);
    Point2 x = makePoint(3, 4, 0);
    EXPECT_EQ(MKGetPointImage2(handle<sMKTransfo2>(t2), handle<sMKPoint2>(x), handle<sMKPoint2>(image2)), 1);
    EXPECT_TRUE(near(coordinates(image2), {0.8, 0.6, 0}, 1e-15));

    RandomPoints random(43);
    for (int trial = 0; trial < 20; ++trial) {
        const Transfo3 m = randomMap(random);
        Point3 source = random.point3(), destination;
        ASSERT_EQ(MKGetPointImage3(handle<sMKTransfo3>(m), handle<sMKPoint3>(source), handle<sMKPoint3>(destination)),
                  1);
        EXPECT_NEAR(norm(coordinates(destination)), 1, 1e-15);
        EXPECT_TRUE(proportional(coordinates(destination), map<4>(m.matrix, coordinates(source))));
    }
}

TEST(TransformationImages, VectorsSeeOnlyTheLinearPart)
{
    Transfo3 t = translation(7, -8, 9);
    Vector3 v, image;
    v.x = 1;
    v.y = 2;
    v.z = 3;
    EXPECT_EQ(MKGetVectorImage3(handle<sMKTransfo3>(t), handle<sMKVector3>(v), handle<sMKVector3>(image)), 1);
    EXPECT_EQ((std::array<double, 3>{image.x, image.y, image.z}), (std::array<double, 3>{1, 2, 3}));

    RandomPoints random(47);
    const Transfo3 m = randomMap(random);
    ASSERT_EQ(MKGetVectorImage3(handle<sMKTransfo3>(m), handle<sMKVector3>(v), handle<sMKVector3>(image)), 1);
    const auto mapped = map<4>(m.matrix, {1, 2, 3, 0});
    EXPECT_TRUE(near(std::array<double, 3>{image.x, image.y, image.z}, {mapped[0], mapped[1], mapped[2]}, 1e-15));
}

// An image line or plane is the one through the images of the source's points.
TEST(TransformationImages, IncidenceIsKept)
{
    RandomPoints random(53);
    for (int trial = 0; trial < 30; ++trial) {
        const Transfo3 m = randomMap(random);
        const Point3 a = random.point3(), b = random.point3(), c = random.point3();

        const Line3 line = lineThrough(a, b);
        Line3 lineImage;
        ASSERT_EQ(MKGetLineImage3(handle<sMKTransfo3>(m), handle<sMKLine3>(line), handle<sMKLine3>(lineImage)), 1);
        const Line3 expectedLine = lineThrough(toPoint(map<4>(m.matrix, combine(2, a, -1, b))),
                                               toPoint(map<4>(m.matrix, combine(0.5, a, 3, b))));
        EXPECT_TRUE(LS::areLinesEqual(lineImage, expectedLine, 26));

        Plane3 plane;
        const Point3* points[3] = {&a, &b, &c};
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < 4; ++i)
                plane.points[k][i] = coordinates(*points[k])[i];
        ASSERT_TRUE(plane.update(LS::kUpdateFromPoints, p));
        Plane3 planeImage;
        ASSERT_EQ(MKGetPlaneImage3(handle<sMKTransfo3>(m), handle<sMKPlane3>(plane), handle<sMKPlane3>(planeImage)), 1);
        for (int k = 0; k < 5; ++k) {
            const double s = random.value(), t = random.value();
            auto x = combine(s, a, t, b);
            for (int i = 0; i < 4; ++i)
                x[i] += coordinates(c)[i];
            const auto y = map<4>(m.matrix, x);
            double residual = 0;
            for (int i = 0; i < 4; ++i)
                residual += planeImage.coefficients[i] * y[i];
            EXPECT_NEAR(residual / norm(y), 0, 1e-12);
        }

        const Transfo2 m2 = randomMap2(random);
        const Point2 a2 = random.point2(), b2 = random.point2();
        Line2 line2 = lineThrough(a2, b2), line2Image;
        ASSERT_EQ(MKGetLineImage2(handle<sMKTransfo2>(m2), handle<sMKLine2>(line2), handle<sMKLine2>(line2Image)), 1);
        for (const Point2* q : {&a2, &b2}) {
            const auto y = map<3>(m2.matrix, coordinates(*q));
            const double residual = line2Image.coefficients[0] * y[0] + line2Image.coefficients[1] * y[1] +
                line2Image.coefficients[2] * y[2];
            EXPECT_NEAR(residual / std::hypot(y[0], y[1], y[2]), 0, 1e-12);
        }
        for (const auto& point : line2Image.points)
            EXPECT_GE(point[2], 0);
    }
}

TEST(TransformationImages, CollapsedLinesAreUndefined)
{
    // Both spanning points of the line y = 0 go to the same point.
    Transfo2 collapse = makeTransfo<3>({0, 0, 0, 0, 1, 0, 0, 0, 1});
    Line2 line = lineThrough(makePoint(1, 0, 1), makePoint(2, 0, 1)), image;
    EXPECT_EQ(MKGetLineImage2(handle<sMKTransfo2>(collapse), handle<sMKLine2>(line), handle<sMKLine2>(image)), 0);

    Transfo3 flatten = makeTransfo<4>({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    Line3 line3 = lineThrough(makePoint(1, 0, 0, 1), makePoint(0, 1, 0, 1)), image3;
    EXPECT_EQ(MKGetLineImage3(handle<sMKTransfo3>(flatten), handle<sMKLine3>(line3), handle<sMKLine3>(image3)), 0);
    Plane3 plane = planeWithCoefficients(0, 0, 1, -2), planeImage;
    EXPECT_EQ(MKGetPlaneImage3(handle<sMKTransfo3>(flatten), handle<sMKPlane3>(plane), handle<sMKPlane3>(planeImage)),
              0);
}

TEST(TransformationImages, AValueMappedOntoItselfEqualsItsImage)
{
    RandomPoints random(59);
    const Transfo3 m = randomMap(random);
    const Line3 line = lineThrough(random.point3(), random.point3());
    Line3 image, inPlace = line;
    MKGetLineImage3(handle<sMKTransfo3>(m), handle<sMKLine3>(line), handle<sMKLine3>(image));
    ASSERT_EQ(MKGetLineImage3(handle<sMKTransfo3>(m), handle<sMKLine3>(inPlace), handle<sMKLine3>(inPlace)), 1);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(inPlace.plucker[i], image.plucker[i]);
}

TEST(TransformationImages, BadHandlesAnswerMinusOneBeforeAnyChange)
{
    Transfo2 t2 = makeTransfo<3>({1, 0, 0, 0, 1, 0, 0, 0, 1});
    Transfo3 t3 = translation(1, 1, 1);
    Point2 point2 = makePoint(1, 2, 1), point2Out = makePoint(9, 9, 9);
    Point3 point3 = makePoint(1, 2, 3, 1), point3Out = makePoint(9, 9, 9, 9);
    Vector3 vector, vectorOut;
    vector.x = vector.y = vector.z = 1;
    vectorOut.x = vectorOut.y = vectorOut.z = 9;
    auto* h2 = handle<sMKTransfo2>(t2);
    auto* h3 = handle<sMKTransfo3>(t3);

    const std::vector<std::pair<const char*, std::function<int()>>> calls = {
        {"point 2, wrong transformation",
         [&] {
             return MKGetPointImage2(reinterpret_cast<sMKTransfo2*>(h3), handle<sMKPoint2>(point2),
                                     handle<sMKPoint2>(point2Out));
         }},
        {"point 2, null source", [&] { return MKGetPointImage2(h2, nullptr, handle<sMKPoint2>(point2Out)); }},
        {"point 3, wrong destination",
         [&] {
             return MKGetPointImage3(h3, handle<sMKPoint3>(point3),
                                     reinterpret_cast<sMKPoint3*>(handle<sMKVector3>(vectorOut)));
         }},
        {"point 3, null transformation",
         [&] { return MKGetPointImage3(nullptr, handle<sMKPoint3>(point3), handle<sMKPoint3>(point3Out)); }},
        {"vector, wrong source",
         [&] {
             return MKGetVectorImage3(h3, reinterpret_cast<sMKVector3*>(handle<sMKPoint3>(point3)),
                                      handle<sMKVector3>(vectorOut));
         }},
        {"vector, null destination", [&] { return MKGetVectorImage3(h3, handle<sMKVector3>(vector), nullptr); }},
        {"line 2", [&] { return MKGetLineImage2(h2, nullptr, nullptr); }},
        {"line 3", [&] { return MKGetLineImage3(reinterpret_cast<sMKTransfo3*>(h2), nullptr, nullptr); }},
        {"plane", [&] { return MKGetPlaneImage3(nullptr, nullptr, nullptr); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        EXPECT_EQ(call(), -1);
        EXPECT_EQ(coordinates(point2Out), (std::array<double, 3>{9, 9, 9}));
        EXPECT_EQ(coordinates(point3Out), (std::array<double, 4>{9, 9, 9, 9}));
        EXPECT_EQ((std::array<double, 3>{vectorOut.x, vectorOut.y, vectorOut.z}), (std::array<double, 3>{9, 9, 9}));
    }
}
