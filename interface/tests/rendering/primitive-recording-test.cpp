// Streams recorded as the graphic device reads them: what a record carries depends on the open
// primitive, and a replay hands the device the records that came.
#include "rendering/primitive-recording.h"

#include <gtest/gtest.h>

#include <vector>

namespace de {
namespace {

// Hand-built device records go into a PrimitiveRecording through start and append, and the tests
// check what comes back out. replayed runs the recording's replay and copies each record's numbers
// into a Seen, so that later comparisons work on values and not on pointers that were handed to a
// callback. The first test checks the replayed stream record by record, while the second compares
// whole recordings with each other. In these streams kind 1 opens, kind 3 carries a vertex and
// kind 2 closes.
struct Seen {
    int kind, type, data;
    std::vector<double> point, texture;
    friend bool operator==(const Seen&, const Seen&) = default;
};

std::vector<Seen> replayed(const PrimitiveRecording& r, std::size_t pointCount, std::size_t textureCount)
{
    std::vector<Seen> seen;
    r.replay([&](const MKGraphicDeviceData& d) {
        Seen s{d.kind, d.type, d.data, {}, {}};
        // Only kind 3 yields numbers here; another kind gives an empty range even if its pointer
        // is set. The same counts apply to each vertex of the stream, whatever it was appended
        // with.
        if (d.point)
            s.point.assign(d.point, d.point + (d.kind == 3 ? pointCount : 0));
        if (d.texture)
            s.texture.assign(d.texture, d.texture + (d.kind == 3 ? textureCount : 0));
        seen.push_back(s);
    });
    return seen;
}

TEST(PrimitiveRecordingTest, AnArcsCompletingVertexKeepsEveryPieceAndItsLengths)
{
    // Two pieces: 18 numbers and 4 lengths, which the device reads only of the completing vertex.
    std::vector<double> pieces(18), lengths = {0, 1, 1, 2};
    // The numbers run 0, 0.5 up to 8.5, all different, so a piece that is lost or moved shows up
    // in the comparison.
    for (std::size_t i = 0; i < pieces.size(); ++i)
        pieces[i] = 0.5 * static_cast<double>(i);
    const double apex[4] = {0, 0, 5, 1}, apexLength[2] = {7, 8};
    PrimitiveRecording r;
    r.start(0, 0, 0, 0);
    for (const MKGraphicDeviceData& d : {MKGraphicDeviceData{1, 11, 4, nullptr, nullptr},
                                         MKGraphicDeviceData{3, 0, 0, apex, apexLength},
                                         MKGraphicDeviceData{3, 2, 0, pieces.data(), lengths.data()},
                                         MKGraphicDeviceData{2, 0, 0, nullptr, nullptr}})
        r.append(d);
    EXPECT_TRUE(r.startsWithBegin());
    const auto seen = replayed(r, 18, 4);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], (Seen{1, 11, 4, {}, {}}));
    // Only the leading four numbers are compared, because replayed took 18 from this vertex too
    // while apex supplied four.
    EXPECT_EQ(std::vector<double>(seen[1].point.begin(), seen[1].point.begin() + 4),
              (std::vector<double>{0, 0, 5, 1}));
    EXPECT_EQ(std::vector<double>(seen[1].texture.begin(), seen[1].texture.begin() + 2),
              (std::vector<double>{7, 8}));
    EXPECT_EQ(seen[2].point, pieces);
    EXPECT_EQ(seen[2].texture, lengths);
    EXPECT_TRUE(seen[3].point.empty());
}

TEST(PrimitiveRecordingTest, RecordingsAreEqualOnlyForTheSameRecordsAndNumbers)
{
    // The two end points differ in one coordinate alone, 3 against 3.5, so a single number has to
    // make recordings unequal.
    const double a[4] = {1, 2, 3, 1}, b[4] = {1, 2, 3.5, 1}, t[2] = {0, 0};
    auto segment = [&](const double* end, const double* texture) {
        PrimitiveRecording r;
        r.start(0, 0, 0, 0);
        for (const MKGraphicDeviceData& d : {MKGraphicDeviceData{1, 2, 0, nullptr, nullptr},
                                             MKGraphicDeviceData{3, 0, 0, a, t},
                                             MKGraphicDeviceData{3, 2, 0, end, texture},
                                             MKGraphicDeviceData{2, 0, 0, nullptr, nullptr}})
            r.append(d);
        return r;
    };
    EXPECT_TRUE(segment(b, t) == segment(b, t));
    EXPECT_FALSE(segment(b, t) == segment(a, t));
    // A missing texture reads as none, which a texture of zeros does not equal.
    EXPECT_FALSE(segment(b, t) == segment(b, nullptr));
    // This recording gets a vertex as its first record and no kind 1, which is why startsWithBegin
    // answers false.
    PrimitiveRecording continuing;
    continuing.start(2, 2, 1, 1);
    continuing.append(MKGraphicDeviceData{3, 0, 0, b, t});
    EXPECT_FALSE(continuing.startsWithBegin());
    EXPECT_FALSE(continuing == segment(b, t));
}

} // namespace
} // namespace de
