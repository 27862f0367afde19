/*
 * Checks the marks drawn to show where a point hangs in space, by recording the draw calls of a
 * hint and splitting them into groups. The first group holds the crossings of a circle on the
 * ground with the whole-number grid lines, then the foot and the point itself; the second holds
 * marks at whole heights. Hints are filled through a message, rendered into a recording device and
 * read back group by group. Further tests cover edge values, huge and non-finite input, creation
 * and copying.
 */
#include "geometry3-fixture.h"

#include <cmath>
#include <limits>

namespace g3::test {
namespace {

class Pointhint3Test : public ModuleTest {
protected:
    sDEObject* hint(double x, double y, double z, double radius)
    {
        sDEObject* h = DECreateObject(id::pointhint3, document, nullptr);
        DEPointhintInfo info{x, y, z, radius};
        EXPECT_EQ(DEProcessMessage(h, id::set_pointhint_info, &info), 1);
        return h;
    }

    // Rendering must answer 0 even when nothing is drawn; an undefined hint gives an empty list.
    static std::vector<RecordingDevice::Record> drawn(sDEObject* h, int flags)
    {
        RecordingDevice device(flags);
        EXPECT_EQ(DEProcessMessage(h, de::id::render, &device.device), 0);
        return device.records;
    }

    // The vertices between one begin and its end, as x, y, z.
    static std::vector<std::array<double, 3>> group(const std::vector<RecordingDevice::Record>& records, size_t& at,
                                                    int type)
    {
        // The position is advanced past the end record, so successive calls walk through the
        // groups in order. Access through at() throws if the stream stops early instead of reading
        // beyond it.
        std::vector<std::array<double, 3>> vertices;
        EXPECT_EQ(records.at(at).kind, 1);
        EXPECT_EQ(records.at(at).type, type);
        for (++at; at < records.size() && records[at].kind == 3; ++at) {
            EXPECT_EQ(records[at].point[3], 1.0);
            vertices.push_back({records[at].point[0], records[at].point[1], records[at].point[2]});
        }
        EXPECT_EQ(records.at(at).kind, 2);
        ++at;
        return vertices;
    }
};

TEST_F(Pointhint3Test, AHintMarksTheGridCrossingsTheFootThePointAndWholeHeights)
{
    // The circle spans -3.5 to 4.5, which holds the eight whole numbers -3 to 4. Two crossings
    // each in two passes make 32 vertices, and the foot and the point make 34.
    sDEObject* h = hint(0.5, 0.5, 2.5, 4);
    const auto records = drawn(h, 3);
    size_t at = 0;
    const auto grid = group(records, at, 2);
    ASSERT_EQ(grid.size(), 34u);
    // u = -3 ... 4 along x: the crossings at y = 0.5 -/+ sqrt(16 - (u - 0.5)^2).
    for (int i = 0; i < 8; ++i) {
        // For u = -3 the half chord is sqrt(16 - 12.25), about 1.936, so the crossings lie at
        // about -1.436 and 2.436.
        const double u = -3 + i, h2 = std::sqrt(16 - (u - 0.5) * (u - 0.5));
        EXPECT_EQ(grid[2 * i], (std::array<double, 3>{u, 0.5 - h2, 0}));
        EXPECT_EQ(grid[2 * i + 1], (std::array<double, 3>{u, 0.5 + h2, 0}));
        // The second pass swaps the roles of x and y. The same h2 serves because the centre has
        // equal x and y.
        EXPECT_EQ(grid[16 + 2 * i], (std::array<double, 3>{0.5 - h2, u, 0}));
    }
    EXPECT_EQ(grid[32], (std::array<double, 3>{0.5, 0.5, 0}));
    EXPECT_EQ(grid[33], (std::array<double, 3>{0.5, 0.5, 2.5}));
    const auto vertical = group(records, at, 1);
    EXPECT_EQ(vertical, (std::vector<std::array<double, 3>>{{0.5, 0.5, 0}, {0.5, 0.5, 1}, {0.5, 0.5, 2}}));
    EXPECT_EQ(at, records.size());

    // Points only: the vertical group alone.
    const auto pointsOnly = drawn(h, 1);
    at = 0;
    EXPECT_EQ(group(pointsOnly, at, 1).size(), 3u);
    EXPECT_EQ(at, pointsOnly.size());
}

TEST_F(Pointhint3Test, HeightsAndRadiiAtTheEdges)
{
    // One number serves as both x and y. The end height is not marked: z = 1 gives one mark, at 0.
    // With radius 0 at 2, each pass sends its two coinciding crossings, 4 in all, and the foot and
    // the point make 6.
    struct Case {
        double x, z, radius;
        size_t grid, vertical;
    };
    const Case cases[] = {
        {0.5, 0, 4, 34, 0},  // on the ground: a begin and an end
        {0.5, -2, 4, 34, 2}, // below: marks at 0 and -1
        {2, 1, 0, 6, 1},     // radius 0 at whole x and y: the foot twice in each pass
        {2.5, 1, 0, 2, 1},   // and no crossing at fractional ones
    };
    for (const Case& c : cases) {
        const auto records = drawn(hint(c.x, c.x, c.z, c.radius), 3);
        size_t at = 0;
        EXPECT_EQ(group(records, at, 2).size(), c.grid) << c.x << " " << c.z;
        EXPECT_EQ(group(records, at, 1).size(), c.vertical) << c.x << " " << c.z;
    }
}

TEST_F(Pointhint3Test, FarAndNonFiniteHintsSendAtMostTheCapOfEachPass)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each row is x, y, z and radius. Near 1e17 neighbouring doubles are 16 apart, so adding 1 to
    // a grid position would not change it.
    const double cases[][4] = {{0, 0, 1e9, 4}, {0, 0, 1e300, 4}, {0, 0, nan, 4}, {nan, 0, 1, 4}, {0, 0, 1, 1e18},
                               {1e17, 0, 1, 4}, {0, 0, 1, nan}};
    for (const auto& c : cases) {
        const auto records = drawn(hint(c[0], c[1], c[2], c[3]), 3);
        // The bound is 5006 records: two begins and two ends, 2000 crossings for each pass, the
        // foot and the point, and 1000 heights.
        EXPECT_LE(records.size(), 4u + 2 * 2000 + 2 + 1000) << c[0] << " " << c[2] << " " << c[3];
        for (const auto& r : records) {
            if (r.kind == 3) {
                for (int i = 0; i < 4; ++i)
                    EXPECT_TRUE(std::isfinite(r.point[i]));
            }
        }
    }
}

TEST_F(Pointhint3Test, CreationCopyAndUndefinedHints)
{
    sDEObject* fresh = DECreateObject(id::pointhint3, document, nullptr);
    EXPECT_EQ(DEGetObjectStateBits(fresh, DE_STATE_DEFINED), DE_STATE_DEFINED);
    EXPECT_EQ(DEProcessMessage(fresh, de::id::get_pick_rank, nullptr), 3);
    // The pointer is taken before the copy and read again after it, so copying has to fill the
    // same record in place.
    const auto* rep = static_cast<const DEPointhintInfo*>(DEGetRep(fresh, id::pointhint3));
    ASSERT_NE(rep, nullptr);
    EXPECT_EQ(rep->radius, 5.0);
    EXPECT_EQ(rep->z, 0.0);

    sDEObject* source = hint(1, 2, 3, 4);
    EXPECT_NE(DEProcessMessage(fresh, de::id::copy_from, source), -1);
    EXPECT_EQ(rep->x, 1);
    EXPECT_EQ(rep->y, 2);
    EXPECT_EQ(rep->z, 3);
    EXPECT_EQ(rep->radius, 4);

    // Clearing the bit leaves the stored numbers alone but stops the drawing.
    DESetObjectStateBits(source, DE_STATE_DEFINED, 0);
    EXPECT_TRUE(drawn(source, 3).empty());
    EXPECT_EQ(DEProcessMessage(source, id::set_pointhint_info, nullptr), -1);
    EXPECT_TRUE(console.reported(L"src/pointhint3", L"xrep != 0"));
    EXPECT_EQ(DEProcessMessage(source, de::id::render, nullptr), -1);
    EXPECT_TRUE(console.reported(L"src/pointhint3", L"dev != 0"));
}

} // namespace
} // namespace g3::test
