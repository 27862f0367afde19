/*
 * Checks what an arrowhint3 draws and how it stores its direction. The drawn vertices are the
 * window onto the stored values: a hint is rendered into a recording device, and the records are
 * compared with the expected points. The second test sends each direction through a copy before
 * rendering, so setting, copying and drawing are checked in one pass.
 */
#include "geometry3-fixture.h"

#include <cmath>

namespace g3::test {
namespace {

using Arrowhint3Test = ModuleTest;

// A fresh hint is defined at once, without a relation. It sits at the origin and points along z.
TEST_F(Arrowhint3Test, AFreshHintDrawsTwoSegmentsAlongZ)
{
    sDEObject* hint = DECreateObject(id::arrowhint3, document, nullptr);
    EXPECT_EQ(DECheckObjectStateBits(hint, DE_STATE_DEFINED, DE_STATE_DEFINED), 1);
    RecordingDevice device(2);
    EXPECT_EQ(DEProcessMessage(hint, de::id::render, &device.device), 0);
    ASSERT_EQ(device.records.size(), 6u);
    struct Expected {
        int kind, type;
        std::array<double, 4> point;
        double texture;
    };
    // Each pair of vertices is one segment, running outward from half the direction to its full
    // length, once forwards and once backwards. These numbers are exact in binary, so they are
    // compared without a tolerance.
    const Expected expected[] = {{3, 0, {0, 0, 0.5, 1}, 0.0},
                                 {3, 2, {0, 0, 1, 1}, 0.5},
                                 {3, 0, {0, 0, -0.5, 1}, 0.0},
                                 {3, 2, {0, 0, -1, 1}, 0.5}};
    EXPECT_EQ(device.records[0].kind, 1);
    EXPECT_EQ(device.records[0].type, 2);
    for (int i = 0; i < 4; ++i) {
        // Record 0 opens the drawing and record 5 closes it, which puts vertex i at record i + 1.
        const auto& r = device.records[i + 1];
        EXPECT_EQ(r.kind, expected[i].kind) << i;
        EXPECT_EQ(r.type, expected[i].type) << i;
        EXPECT_EQ(r.point, expected[i].point) << i;
        EXPECT_EQ(r.texture, expected[i].texture) << i;
    }
    EXPECT_EQ(device.records[5].kind, 2);
    EXPECT_EQ(device.records[5].point, expected[3].point) << "the end carries the last vertex";

    RecordingDevice pointsOnly(1);
    EXPECT_EQ(DEProcessMessage(hint, de::id::render, &pointsOnly.device), 0);
    EXPECT_TRUE(pointsOnly.records.empty());
    EXPECT_EQ(DEProcessMessage(hint, de::id::get_pick_rank, nullptr), 3);
}

TEST_F(Arrowhint3Test, DirectionsAreNormalisedUnlessTooShort)
{
    sDEObject* hint = DECreateObject(id::arrowhint3, document, nullptr);
    struct Case {
        double given[3];
        double stored[3];
    };
    // The two lengths lie on either side of the limit: 2^-40 is still scaled to length 1, while
    // 2^-41 is kept as given, like the zero vector.
    const double tiny = std::ldexp(1.0, -41), small = std::ldexp(1.0, -40);
    const Case cases[] = {
        {{0, 3, 4}, {0, 0.6, 0.8}}, {{tiny, 0, 0}, {tiny, 0, 0}}, {{small, 0, 0}, {1, 0, 0}}, {{0, 0, 0}, {0, 0, 0}}};
    for (const Case& c : cases) {
        DEArrowhintInfo info{{1, 2, 3}, {c.given[0], c.given[1], c.given[2]}};
        EXPECT_EQ(DEProcessMessage(hint, id::set_arrowhint_info, &info), 1);
        sDEObject* copy = DECreateObject(id::arrowhint3, document, nullptr);
        EXPECT_EQ(DEProcessMessage(copy, de::id::copy_from, hint), 1);
        RecordingDevice device(2);
        DEProcessMessage(copy, de::id::render, &device.device);
        ASSERT_EQ(device.records.size(), 6u);
        // Record 2 is the outer end of the first segment, which is the position (1, 2, 3) plus the
        // stored direction. For (0, 3, 4), of length 5, that gives (1, 2.6, 3.8).
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(device.records[2].point[i], (i + 1) + c.stored[i], 1e-12) << c.given[0];
    }
    EXPECT_EQ(DEProcessMessage(hint, id::set_arrowhint_info, nullptr), -1);
}

} // namespace
} // namespace g3::test
