/*
 * Draws small nets into a device that records what it is sent, and checks which records arrive, in
 * what order and how often. The device hands its own address to the kernel as context, and the
 * callback uses it to append a copy of each record to the list. The tests then regroup that flat
 * list into blocks by primitive type and count or compare the items. Primitive type 3 stands for
 * triangles, 2 for edges and 1 for corners.
 */
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "nets/net-test-support.h"

using namespace net_test;

namespace {

class NetDrawing : public StartedKernel {};

// The records a device received, copied while they were valid.
struct Record {
    // 1 opens a block, 3 is an item inside it and 2 closes it.
    int kind;
    // On an opening record this is the primitive type; on an item it is the item's own type, such
    // as 8 for an edge that has no neighbour.
    int type;
    // Filled for opening records only and left 0 for the others.
    int data;
    std::array<double, 4> point;
    std::array<double, 2> texture;
};

// The device holds a pointer to this object, so it must stay where it was constructed: in a copy,
// the callback would still write to the first one.
struct RecordingDevice {
    std::vector<Record> records;
    MKGraphicDevice device;

    // The flags are bits that add up: 4 asks for triangles, 2 for edges, 1 for corners, so 7 asks
    // for everything.
    explicit RecordingDevice(int flags)
        : device{640, 480, 20.0, 2.0, flags, &RecordingDevice::process, this}
    {
    }

    // Static because the device takes a plain function pointer; the object comes back through
    // context.
    static void process(void* context, const MKGraphicDeviceData* r)
    {
        // Starts from zeros, then copies just the fields that are used for this kind of record.
        Record copy{r->kind, 0, 0, {}, {}};
        if (r->kind == 1) {
            copy.type = r->type;
            copy.data = r->data;
        } else if (r->kind == 3) {
            copy.type = r->type;
            for (int i = 0; i < 4; ++i)
                copy.point[static_cast<std::size_t>(i)] = r->point[i];
            copy.texture = {r->texture[0], r->texture[1]};
        }
        static_cast<RecordingDevice*>(context)->records.push_back(copy);
    }

    // The items of every block of the primitive type, in order.
    std::vector<std::vector<Record>> blocks(int primitive) const
    {
        std::vector<std::vector<Record>> out;
        bool inside = false;
        for (const Record& r : records) {
            // An opening record of another type also ends the collecting, so stray items cannot
            // land in the wrong block. A block without items still yields an empty entry.
            if (r.kind == 1) {
                inside = r.type == primitive;
                if (inside)
                    out.emplace_back();
            } else if (r.kind == 3 && inside) {
                out.back().push_back(r);
            } else if (r.kind == 2) {
                inside = false;
            }
        }
        return out;
    }

    std::size_t items(int primitive) const
    {
        std::size_t n = 0;
        for (const auto& b : blocks(primitive))
            n += b.size();
        return n;
    }
};

} // namespace

TEST_F(NetDrawing, TwoGluedSquaresSendTheirSharedEdgeAndCornersOnce)
{
    NetHandle net;
    twoSquares(*net);
    RecordingDevice receiver(7);
    ASSERT_EQ(MKDiscretizeGraphicNet3(net.get(), &receiver.device), 0);

    // Per face: triangles, then edges, then corners, each a block of its own.
    std::vector<int> begins;
    for (const Record& r : receiver.records)
        if (r.kind == 1)
            begins.push_back(r.type);
    // One run of 3, 2, 1 for each of the two faces.
    EXPECT_EQ(begins, (std::vector<int>{3, 2, 1, 3, 2, 1}));

    const auto triangles = receiver.blocks(3);
    ASSERT_EQ(triangles.size(), 2u);
    // A square is sent as two triangles of three corners.
    EXPECT_EQ(triangles[0].size(), 6u);
    EXPECT_EQ(triangles[1].size(), 6u);

    const auto edges = receiver.blocks(2);
    int border = 0, shared = 0;
    for (const auto& block : edges)
        for (std::size_t i = 0; i < block.size(); i += 2) {
            // Edge items come in pairs, one for each end, and both ends must agree on the type.
            EXPECT_EQ(block[i].type, block[i + 1].type);
            (block[i].type == 8 ? border : shared) += 1;
            // The first texture value runs along the edge, from 0 to its length of 1.
            EXPECT_EQ(block[i].texture[0], 0);
            EXPECT_DOUBLE_EQ(block[i + 1].texture[0], 1);
        }
    // Two squares have eight sides; gluing turns two of them into one, which leaves six on the
    // border.
    EXPECT_EQ(border, 6);
    EXPECT_EQ(shared, 1);

    // Six corners in all, each once.
    std::map<std::array<double, 4>, int> corners;
    for (const auto& block : receiver.blocks(1))
        for (const Record& r : block)
            ++corners[r.point];
    // The points are compared exactly as map keys, so a shared corner sent again with slightly
    // different coordinates would raise the count above 6.
    EXPECT_EQ(corners.size(), 6u);
    for (const auto& [point, count] : corners)
        EXPECT_EQ(count, 1);
}

TEST_F(NetDrawing, FlagsSelectTheBlocks)
{
    NetHandle net;
    twoSquares(*net);
    const struct {
        int flags;
        // Counts the opening and closing record of each block as well. For edges the first face
        // sends 2 + 8 and the second 2 + 6, as the shared edge is already out; for corners it is 2
        // + 4 and then 2 + 2.
        std::size_t records;
    } cases[] = {{0, 0}, {4, 2 * (2 + 6)}, {2, 2 + 8 + 2 + 6}, {1, 2 + 4 + 2 + 2}};
    for (const auto& c : cases) {
        RecordingDevice receiver(c.flags);
        ASSERT_EQ(MKDiscretizeGraphicNet3(net.get(), &receiver.device), 0);
        EXPECT_EQ(receiver.records.size(), c.records) << c.flags;
    }
    // A device without a callback is accepted and nothing is drawn, while a null device answers
    // -1.
    RecordingDevice noCallback(7);
    noCallback.device.process = nullptr;
    EXPECT_EQ(MKDiscretizeGraphicNet3(net.get(), &noCallback.device), 0);
    EXPECT_EQ(MKDiscretizeGraphicNet3(net.get(), nullptr), -1);

    NetHandle empty;
    RecordingDevice receiver(7);
    EXPECT_EQ(MKDiscretizeGraphicNet3(empty.get(), &receiver.device), 0);
    EXPECT_TRUE(receiver.records.empty());
}

TEST_F(NetDrawing, FacesWithoutTrianglesAndRegularPolygonCentres)
{
    NetHandle net;
    ASSERT_EQ(MKParseNet3(net.get(), L"(F(G,I5),F(R(6,1)))", nullptr), 0);
    RecordingDevice receiver(7);
    ASSERT_EQ(MKDiscretizeGraphicNet3(net.get(), &receiver.device), 0);
    // Stops the test before the records are read by index.
    ASSERT_GE(receiver.records.size(), 2u);
    EXPECT_EQ(receiver.records[0].kind, 1);
    EXPECT_EQ(receiver.records[0].type, 3);
    // The number written as I5 in the net's text arrives with the opening record, and the block
    // closes at once because the face has no triangles.
    EXPECT_EQ(receiver.records[0].data, 5);
    EXPECT_EQ(receiver.records[1].kind, 2);
    // The hexagon's six triangles reach its centre; the centre is never a point.
    EXPECT_EQ(receiver.items(3), 18u);
    EXPECT_EQ(receiver.items(1), 6u);
    // The corners of a regular hexagon of edge 1 lie at distance 1 from its centre, so a centre
    // sent as a point would measure 0 here.
    for (const auto& block : receiver.blocks(1))
        for (const Record& r : block)
            EXPECT_NEAR(std::hypot(r.point[0], r.point[1]), 1, kTolerance);
}

TEST_F(NetDrawing, TexturesProjectOntoThePlaneMostNearlyParallel)
{
    const struct {
        const char* name;
        std::array<double, 3> normal;
        // The axis with the largest normal entry, sign ignored, is dropped and the next two follow
        // in cyclic order: dropping x gives (1, 2), dropping y gives (2, 0). In the tie, y and z
        // are equal in size and y is dropped.
        std::array<int, 2> axes;
    } cases[] = {
        {"(0, 0, 1)", {0, 0, 1}, {0, 1}},
        {"(1, 0, 0)", {1, 0, 0}, {1, 2}},
        {"(0.6, 0.8, 0)", {0.6, 0.8, 0}, {2, 0}},
        {"a tie keeps the lower axis", {0, -0.6, 0.6}, {2, 0}},
    };
    for (const auto& c : cases) {
        NetHandle net;
        Face& f = addFace(*net, [](Face& face) { return face.setToTriangle(3, 4, 5, p); });
        // Different shifts along the three axes help tell the coordinates apart when the texture
        // is compared.
        f.mapping.translation[0] = 1;
        f.mapping.translation[1] = 2;
        f.mapping.translation[2] = 3;
        // Only the row read as the normal is set; the other two stay as they are, so the mapping
        // need not be a true rotation.
        for (int k = 0; k < 3; ++k)
            f.mapping.rotation[2][k] = c.normal[static_cast<std::size_t>(k)];
        f.map();
        RecordingDevice receiver(4);
        ASSERT_EQ(MKDiscretizeGraphicNet3(net.get(), &receiver.device), 0);
        // Throws if no triangle block was sent, which fails the test.
        const auto items = receiver.blocks(3).at(0);
        ASSERT_EQ(items.size(), 3u) << c.name;
        for (const Record& r : items) {
            EXPECT_EQ(r.texture[0], r.point[static_cast<std::size_t>(c.axes[0])]) << c.name;
            EXPECT_EQ(r.texture[1], r.point[static_cast<std::size_t>(c.axes[1])]) << c.name;
        }
    }
}

// In a closed solid every edge is shared by two faces and every corner by three or more: each is
// sent once for the whole net, and edge lengths carry the faces' scale.
TEST_F(NetDrawing, ClosedSolidsSendEachEdgeAndCornerOnce)
{
    const struct {
        int id;
        std::size_t edges;
        std::size_t corners;
    } cases[] = {{1, 6, 4}, {2, 12, 8}, {4, 30, 20}, {5, 30, 12}, {15, 24, 12}, {18, 60, 30}};
    for (const auto& c : cases) {
        NetHandle net;
        const MKReferencePolyhedronSymbol symbol{c.id};
        ASSERT_GT(MKGetReferencePolyhedron3(&symbol, net.get()), 0);
        for (const auto& f : net->faces)
            f->mapping.scale = -1;
        // Flags 3 ask for edges and corners without triangles.
        RecordingDevice receiver(3);
        ASSERT_EQ(MKDiscretizeGraphicNet3(net.get(), &receiver.device), 0);
        // Two items for each edge. For id 2 that is 24, where sending each face's edges separately
        // would give 48.
        EXPECT_EQ(receiver.items(2), 2 * c.edges) << c.id;
        for (const auto& block : receiver.blocks(2))
            for (std::size_t i = 0; i < block.size(); i += 2) {
                // Border edges carry type 8; a closed solid has none.
                EXPECT_EQ(block[i].type, 0) << c.id;
                EXPECT_NEAR(block[i + 1].texture[0], -5, 1e-9) << c.id;
            }
        // For id 2, six faces of four corners would send 24 points if shared corners were not held
        // back, against the 8 expected.
        EXPECT_EQ(receiver.items(1), c.corners) << c.id;
    }
}
