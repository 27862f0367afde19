#include <array>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "quadrics/quadric-test-support.h"
#include "core/object.h"
#include "kernel-fixture.h"
#include "kx3mk/mk-quadrics.h"
#include "kx3mk/mk-surface-subsets.h"
#include "linear/point.h"
#include "quadrics/quadric3.h"

using namespace quadric_test;

namespace {

using linear_test::point3;

// Every record as the device saw it: the numbers of an item's coordinates and texture are
// copied (4 coordinates and 2 texture values for a single item, 9n and 2n for n pieces).
struct Record {
    int kind;
    int type;
    std::vector<double> point;
    std::vector<double> texture;
};

struct RecordingDevice {
    explicit RecordingDevice(int flags) { device.flags = flags; }

    std::vector<Record> records;
    MKGraphicDevice device{640, 480, 20.0, 2.0, 0, &RecordingDevice::process, this};

    // The primitive types begun, in order.
    std::vector<int> primitives() const
    {
        std::vector<int> out;
        for (const Record& r : records)
            if (r.kind == 1)
                out.push_back(r.type);
        return out;
    }

    // The records of the k-th primitive, its begin and end records left out.
    std::vector<Record> itemsOf(std::size_t k) const
    {
        std::vector<Record> out;
        std::size_t begun = 0;
        for (const Record& r : records) {
            if (r.kind == 1)
                ++begun;
            else if (r.kind == 3 && begun == k + 1)
                out.push_back(r);
        }
        return out;
    }

private:
    static void process(void* context, const MKGraphicDeviceData* r)
    {
        Record copy{r->kind, r->kind == 2 ? 0 : r->type, {}, {}};
        if (r->kind == 3) {
            const std::size_t n = r->type == 0 ? 1 : static_cast<std::size_t>(r->type);
            copy.point.assign(r->point, r->point + (r->type == 0 ? 4 : 9 * n));
            copy.texture.assign(r->texture, r->texture + 2 * n);
        }
        static_cast<RecordingDevice*>(context)->records.push_back(copy);
    }
};

const double kFirst[2] = {1, 1};
const double kBelow[2] = {1, -1};
const double kAlsoBelow[2] = {-1, -1};

// Draws the quadric as the one call that passes the entry filter does.
void draw(const Quadric3& q, RecordingDevice& device)
{
    q.discretizePolygonGraphic3(0, kFirst, kBelow, kAlsoBelow, &device.device, 0, p);
}

// The pieces' ends lie on the circle of radius r about (0, 0, h), and their lengths run a whole
// number of times around it.
::testing::AssertionResult piecesOnCircle(const Record& pieces, double r, double h)
{
    if (pieces.type < 1)
        return ::testing::AssertionFailure() << "no pieces";
    for (int k = 0; k < pieces.type; ++k)
        for (int end : {0, 2}) {
            const double* x = pieces.point.data() + 9 * k + 3 * end;
            if (std::fabs(std::hypot(x[0], x[1]) - r) > 1e-9 || std::fabs(x[2] - h) > 1e-9)
                return ::testing::AssertionFailure() << "piece " << k << " ends at (" << x[0] << ", " << x[1] << ", "
                                                     << x[2] << ")";
        }
    const double last = pieces.texture.back();
    if (std::fabs(last - std::round(last)) > 1e-9 || last < 1)
        return ::testing::AssertionFailure() << "the texture ends at " << last;
    return ::testing::AssertionSuccess();
}

// The subsets of the export need the topologies the kernel's start builds.
class QuadricDrawing : public StartedKernel {};

} // namespace

// The sphere and the sphere that clips it: none below radius 6, else about the origin, of radius
// 12, or 20 when the sphere reaches beyond 12 from the origin. The sphere is sent whatever the
// device wants.
TEST_F(QuadricDrawing, SpheresAndTheirClippingSpheres)
{
    const struct {
        std::string name;
        Vec3 centre;
        double r;
        std::vector<double> clip;
    } cases[] = {
        {"radius 5", {0, 0, 0}, 5, {0, 0, 0, 0}},
        {"radius 7 at the origin", {0, 0, 0}, 7, {0, 0, 0, 12}},
        {"radius 7 at (10, 0, 0)", {10, 0, 0}, 7, {0, 0, 0, 20}},
        {"radius 1 far away", {100, 0, 0}, 1, {0, 0, 0, 0}},
    };
    for (const auto& c : cases)
        for (int flags : {0, 7}) {
            SCOPED_TRACE(c.name + ", flags " + std::to_string(flags));
            RecordingDevice device(flags);
            draw(sphere(c.centre, c.r), device);
            ASSERT_EQ(device.records.size(), 4u);
            EXPECT_EQ(device.primitives(), std::vector<int>{9});
            const std::vector<double> noTexture = {0, 0};
            EXPECT_EQ(device.records[1].type, 0);
            EXPECT_EQ(device.records[1].point, (std::vector<double>{c.centre[0], c.centre[1], c.centre[2], c.r}));
            EXPECT_EQ(device.records[1].texture, noTexture);
            EXPECT_EQ(device.records[2].type, 0);
            EXPECT_EQ(device.records[2].point, c.clip);
            EXPECT_EQ(device.records[2].texture, noTexture);
            EXPECT_EQ(device.records[3].kind, 2);
        }
}

// Only the call for face 0 whose second and third corners have v ≤ 0 draws; the first corner is
// not looked at.
TEST_F(QuadricDrawing, OnlyOneCallOfAWholeDrawingDraws)
{
    const Quadric3 s = sphere({0, 0, 0}, 1);
    const double above[2] = {0, 0.25}, zero[2] = {0.5, 0};
    const struct {
        std::string name;
        int face;
        const double* second;
        const double* third;
        bool drawn;
    } cases[] = {
        {"face 0, both below", 0, kBelow, kAlsoBelow, true},
        {"v = 0 counts as below", 0, zero, zero, true},
        {"face 1", 1, kBelow, kAlsoBelow, false},
        {"face 5", 5, kBelow, kAlsoBelow, false},
        {"second corner above", 0, above, kBelow, false},
        {"third corner above", 0, kBelow, above, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDevice device(7);
        s.discretizePolygonGraphic3(c.face, above, c.second, c.third, &device.device, 0, p);
        EXPECT_EQ(device.records.empty(), !c.drawn);
    }
}

// Drawing a full subset through the export sends the quadric exactly once.
TEST_F(QuadricDrawing, AFullSubsetSendsTheQuadricOnce)
{
    sMKQuadricSubset3* subset = MKCreateQuadricSubset3();
    ASSERT_NE(subset, nullptr);
    ASSERT_EQ(MKSetToFullQuadricSubset3(subset), 0);
    Quadric3 ball = sphere({1, 2, 3}, 7);
    Quadric3 cylinder{};
    QS::Vector3 up;
    up.x = 0;
    up.y = 0;
    up.z = 2;
    ASSERT_TRUE(QS::cylinderByConicAndVector(circle3(0, 0, 0, 1), up, cylinder, p));
    for (const auto& [name, quadric, expected] :
         {std::tuple{"sphere", &ball, std::vector<int>{9}}, std::tuple{"cylinder", &cylinder, std::vector<int>{12, 10}}}) {
        SCOPED_TRACE(name);
        RecordingDevice device(6);
        EXPECT_EQ(MKDiscretizeGraphicQuadric3(subset, mk::toHandle<sMKQuadric3>(quadric), &device.device), 0);
        EXPECT_EQ(device.primitives(), expected);
    }
    EXPECT_EQ(MKDiscretizeGraphicQuadric3(subset, mk::toHandle<sMKQuadric3>(&ball), nullptr), -1);
    MKDestroyQuadricSubset3(subset);
}

// A cone or cylinder over an ellipse or circle is drawn as the surface from its first section
// to a near apex, or else as the band from one section to the other bounding plane, and its
// sections as curves; what is drawn follows the device's surface and curve bits, and a cone
// over any other conic is not drawn.
TEST_F(QuadricDrawing, ConesAndCylinders)
{
    const Quadric3 toApex = cone(circle3(0, 0, 0, 1), {0, 0, 2, 1});
    Quadric3 farApex = cone(circle3(0, 0, 0, 1), {0, 0, 50, 1});
    setBounds(farApex, {0, 0, 1, 0}, {0, 0, 1, -1});
    // A plane through the apex across the axis meets the cone in no curve.
    Quadric3 onlySecond = farApex;
    setBounds(onlySecond, {0, 0, 1, -50}, {0, 0, 1, -1});
    Quadric3 cylinder{};
    QS::Vector3 up;
    up.x = 0;
    up.y = 0;
    up.z = 2;
    ASSERT_TRUE(QS::cylinderByConicAndVector(circle3(0, 0, 0, 1), up, cylinder, p));
    const Quadric3 overParabola = cone(parabola3(), {0, 0, 2, 1});
    const Quadric3 overHyperbola = cone(hyperbola3(), {0, 0, 2, 1});
    const struct {
        std::string name;
        const Quadric3& quadric;
        int flags;
        std::vector<int> primitives;
    } cases[] = {
        {"cone to its apex", toApex, 6, {11, 10}},
        {"cone to its apex, surfaces only", toApex, 4, {11}},
        {"cone to its apex, curves only", toApex, 2, {10}},
        {"far apex: the band from the second section", farApex, 6, {12, 10}},
        {"far apex, curves only: both sections", farApex, 2, {10, 10}},
        {"far apex, only the second section", onlySecond, 6, {12, 10}},
        {"cylinder", cylinder, 7, {12, 10}},
        {"points only", toApex, 1, {}},
        {"over a parabola", overParabola, 7, {}},
        {"over a hyperbola", overHyperbola, 7, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDevice device(c.flags);
        draw(c.quadric, device);
        EXPECT_EQ(device.primitives(), c.primitives);
        EXPECT_TRUE(device.records.empty() || device.records.back().kind == 2);
    }

    // The cone to its apex: the apex, then the base circle's pieces.
    RecordingDevice drawn(6);
    draw(toApex, drawn);
    ASSERT_EQ(drawn.primitives().size(), 2u);
    std::vector<Record> items = drawn.itemsOf(0);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].point, (std::vector<double>{0, 0, 2, 1}));
    EXPECT_EQ(items[0].texture, (std::vector<double>{0, 0}));
    EXPECT_TRUE(piecesOnCircle(items[1], 1, 0));
    EXPECT_TRUE(piecesOnCircle(drawn.itemsOf(1).at(0), 1, 0));

    // The far apex's band runs from the second section to the first plane, as the axis through
    // the apex meets the first plane at the first section's centre itself.
    RecordingDevice band(6);
    draw(farApex, band);
    items = band.itemsOf(0);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].point, (std::vector<double>{0, 0, 50, 1}));
    ASSERT_EQ(items[1].point.size(), 4u);
    EXPECT_TRUE(samePlane(items[1].point.data(), {0, 0, 1, 0}));
    EXPECT_TRUE(piecesOnCircle(items[2], 0.98, 1));
    EXPECT_TRUE(piecesOnCircle(band.itemsOf(1).at(0), 0.98, 1));

    RecordingDevice second(4);
    draw(onlySecond, second);
    items = second.itemsOf(0);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_TRUE(samePlane(items[1].point.data(), {0, 0, 1, -50}));
    EXPECT_TRUE(piecesOnCircle(items[2], 0.98, 1));

    // A cylinder's band keeps the generators' direction, of weight 0.
    RecordingDevice swept(4);
    draw(cylinder, swept);
    items = swept.itemsOf(0);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].point[3], 0);
    EXPECT_TRUE(samePlane(items[0].point.data(), {0, 0, 1, 0}));
    EXPECT_TRUE(piecesOnCircle(items[2], 1, 2));
}
