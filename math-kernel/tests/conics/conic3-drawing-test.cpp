#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conics/conic-test-support.h"
#include "kx3mk/mk-graphic-device.h"

using namespace conic_test;

namespace {

struct Record {
    int kind;
    int type;
    std::vector<double> points;
    std::vector<double> texture; // a record of pieces: the length pair of each piece
};

// Keeps every record: a begin record's type, a vertex record's point (four numbers).
struct Recorder {
    explicit Recorder(int flags) { device.flags = flags; }

    std::vector<int> kinds() const
    {
        std::vector<int> out;
        for (const Record& r : records)
            out.push_back(r.kind);
        return out;
    }

    std::vector<Record> records;
    MKGraphicDevice device{640, 480, 20.0, 2.0, 0, &Recorder::process, this};

private:
    static void process(void* context, const MKGraphicDeviceData* record)
    {
        auto* self = static_cast<Recorder*>(context);
        Record r{record->kind, record->type, {}, {}};
        if (record->kind == 3 && self->records.front().type != 10)
            r.points.assign(record->point, record->point + 4);
        if (record->kind == 3 && self->records.front().type == 10) {
            r.points.assign(record->point, record->point + 9 * record->type);
            r.texture.assign(record->texture, record->texture + 2 * record->type);
        }
        self->records.push_back(r);
    }
};

constexpr int kCurves = 2;

} // namespace

// A device that does not ask for curves hears nothing, whatever the conic.
TEST(Conic3Drawing, NothingWithoutTheCurveBit)
{
    for (const Conic3& conic : {circle3(0, 0, 0, 1), parabola3(), linePair3(), doubleLine3()})
        for (int edge = 0; edge < 8; ++edge) {
            Recorder drawn(1 | 4);
            conic.discretizeArcGraphic(edge, -1, 1, &drawn.device, p);
            EXPECT_TRUE(drawn.records.empty()) << edge;
        }
}

// A proper conic's arc is one primitive of conic pieces, closed by its end record even when the
// conic cannot be measured.
TEST(Conic3Drawing, AProperConicIsOnePrimitiveOfPieces)
{
    Conic3 unmeasurable = circle3(0, 0, 0, 1);
    unmeasurable.coefficients[0] = unmeasurable.coefficients[1] = unmeasurable.coefficients[2] = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            unmeasurable.matrix[i][j] = 0;
    for (const Conic3& conic : {circle3(0, 0, 0, 1), parabola3(), unmeasurable})
        for (int edge : {0, 1}) {
            Recorder drawn(kCurves);
            conic.discretizeArcGraphic(edge, -0.5, 0.5, &drawn.device, p);
            ASSERT_GE(drawn.records.size(), 2u);
            EXPECT_EQ(drawn.records.front().kind, 1);
            EXPECT_EQ(drawn.records.front().type, 10);
            EXPECT_EQ(drawn.records.back().kind, 2);
            EXPECT_LE(drawn.records.size(), 3u);
        }
}

// Either degenerate kind draws the line of any edge from 2 to 7, on that line's own chart:
// edges 2 and 3 the line through P0 + P1 and P1, 4 and 5 through P0 + P2 and P2, 6 and 7 through
// P0 and P1. Other edges draw nothing.
TEST(Conic3Drawing, ADegenerateConicDrawsTheLinesOfItsEdges)
{
    const Vec3 xAxis = {1, 0, 0}, yAxis = {0, 1, 0};
    const struct {
        std::string name;
        Conic3 conic;
        int edge;
        bool drawn;
        Vec3 direction;
    } cases[] = {
        {"line pair, first line", linePair3(), 2, true, xAxis},
        {"line pair, first line back", linePair3(), 3, true, xAxis},
        {"line pair, second line", linePair3(), 5, true, yAxis},
        {"line pair, an edge of the double line", linePair3(), 6, true, xAxis},
        {"line pair, an edge of a proper conic", linePair3(), 0, false, {}},
        {"double line", doubleLine3(), 6, true, xAxis},
        {"double line back", doubleLine3(), 7, true, xAxis},
        {"double line, an edge of the line pair", doubleLine3(), 4, true, yAxis},
        {"double line, no edge", doubleLine3(), 8, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder drawn(kCurves);
        c.conic.discretizeArcGraphic(c.edge, -0.5, 0.25, &drawn.device, p);
        if (!c.drawn) {
            EXPECT_TRUE(drawn.records.empty());
            continue;
        }
        ASSERT_EQ(drawn.kinds(), (std::vector<int>{1, 3, 3, 2}));
        EXPECT_EQ(drawn.records[0].type, 2);
        // Both ends lie on the line through the origin along the edge's direction, apart.
        Vec3 ends[2];
        for (int k = 0; k < 2; ++k) {
            const std::vector<double>& x = drawn.records[1 + k].points;
            ASSERT_NE(x[3], 0);
            ends[k] = {x[0] / x[3], x[1] / x[3], x[2] / x[3]};
            const double along = c.direction[0] * ends[k][0] + c.direction[1] * ends[k][1];
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(ends[k][i], along * c.direction[i], 1e-12);
        }
        EXPECT_GT(std::fabs(ends[0][0] - ends[1][0]) + std::fabs(ends[0][1] - ends[1][1]), 1e-3);
    }
}

// The lengths along a closed curve are scaled to run in whole units over the whole curve: by
// floor(2πR + 0.5)/(2πR) for a circle, by the drawn arc's own rounding for a circle shorter than
// half a unit; an unbounded conic keeps them. The pieces run along the arc: each starts where
// the last ended.
TEST(Conic3Drawing, TextureValuesOfPieces)
{
    const double kPi = 3.14159265358979323846;
    const struct {
        std::string name;
        Conic3 conic;
        double circumference; // 0: unbounded
    } cases[] = {
        {"radius 1", circle3(0, 0, 0, 1), 2 * kPi},
        {"radius 2.3", circle3(1, 2, 3, 2.3), 2 * kPi * 2.3},
        {"radius 0.05", circle3(0, 0, 0, 0.05), 2 * kPi * 0.05},
        {"parabola", parabola3(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder drawn(kCurves);
        c.conic.discretizeArcGraphic(0, -0.5, 0.5, &drawn.device, p);
        ASSERT_EQ(drawn.kinds(), (std::vector<int>{1, 3, 2}));
        const Record& pieces = drawn.records[1];
        const int n = pieces.type;
        ASSERT_GE(n, 1);
        // The unscaled running length: the distance from each piece's start to its control point.
        double length = 0;
        std::vector<double> raw;
        for (int k = 0; k < n; ++k) {
            const double* x = pieces.points.data() + 9 * k;
            raw.push_back(length);
            length += std::hypot(x[3] - x[0], x[4] - x[1], x[5] - x[2]);
            raw.push_back(length);
        }
        double scale = 1;
        if (c.circumference >= 0.5)
            scale = std::floor(c.circumference + 0.5) / c.circumference;
        else if (c.circumference > 0)
            scale = std::floor(length + 0.5) / length;
        for (std::size_t i = 0; i < raw.size(); ++i)
            EXPECT_NEAR(pieces.texture[i], raw[i] * scale, 1e-12 * (1 + raw[i])) << i;
        for (int k = 1; k < n; ++k)
            EXPECT_EQ(pieces.texture[static_cast<std::size_t>(2 * k)], pieces.texture[static_cast<std::size_t>(2 * k - 1)]);
    }
}
