#include <algorithm>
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
        Record r{record->kind, record->type, {}};
        if (record->kind == 3 && self->records.front().type != 10)
            r.points.assign(record->point, record->point + 4);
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

// A degenerate conic draws the line of each edge it has, on that line's own chart, and nothing
// for an edge it does not have: a double line's edges 4 and 5 would run through P2, which is no
// point of it.
TEST(Conic3Drawing, ADegenerateConicDrawsTheLinesOfItsEdges)
{
    const struct {
        std::string name;
        Conic3 conic;
        int edge;
        bool drawn;
    } cases[] = {
        {"line pair, first line", linePair3(), 2, true},
        {"line pair, first line back", linePair3(), 3, true},
        {"line pair, second line", linePair3(), 5, true},
        {"line pair, an edge of the double line", linePair3(), 6, false},
        {"line pair, an edge of a proper conic", linePair3(), 0, false},
        {"double line", doubleLine3(), 6, true},
        {"double line back", doubleLine3(), 7, true},
        {"double line, an edge of the line pair", doubleLine3(), 4, false},
        {"double line, no edge", doubleLine3(), 8, false},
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
        Vec4 ends[2];
        for (int k = 0; k < 2; ++k) {
            std::copy(drawn.records[1 + k].points.begin(), drawn.records[1 + k].points.end(), ends[k].begin());
            Vec4 expected{};
            ASSERT_TRUE(c.conic.getPointOnCurve(c.edge, k == 0 ? -0.5 : 0.25, expected.data(), p));
            const Vec4 a = affine(expected);
            EXPECT_TRUE(sameAffinePoint(ends[k], {a[0], a[1], a[2]}));
        }
    }
}
