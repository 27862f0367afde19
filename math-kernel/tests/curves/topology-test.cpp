/*
 * Pins the line, conic, plane and quadric topology tables to literal values, then checks relations
 * that have to hold between entries. The tables are read through global pointers, and each test
 * runs on the StartedKernel fixture. Two helpers compare a whole table with its expected rows.
 */
#include <vector>

#include <gtest/gtest.h>

#include "curves/topology.h"
#include "kernel-fixture.h"

using Links = mk::SurfaceTopology::Links;
using Edge = mk::CurveTopology::Edge;

class Topologies : public StartedKernel {};

namespace {

void expectEdges(const mk::CurveTopology& topology, int vertexCount, const std::vector<Edge>& edges)
{
    EXPECT_EQ(topology.vertexCount, vertexCount);
    // The assertion stops the helper before the loop can index past the shorter table. It returns
    // from the helper only, so the calling test goes on to its next table.
    ASSERT_EQ(topology.edgeCount, static_cast<int>(edges.size()));
    for (std::size_t i = 0; i < edges.size(); ++i) {
        EXPECT_EQ(topology.edges[i].firstVertex, edges[i].firstVertex) << "edge " << i;
        EXPECT_EQ(topology.edges[i].lastVertex, edges[i].lastVertex) << "edge " << i;
    }
}

void expectFaces(const mk::SurfaceTopology& topology, const std::vector<Links>& faces)
{
    ASSERT_EQ(topology.faceCount, static_cast<int>(faces.size()));
    for (std::size_t i = 0; i < faces.size(); ++i)
        EXPECT_EQ(topology.faces[i], faces[i]) << "face " << i;
}

} // namespace

TEST_F(Topologies, CurveTables)
{
    expectEdges(*mk::gLineTopology, 2, {{0, 1}, {1, 0}});
    expectEdges(*mk::gConicTopology, 7, {{0, 1}, {1, 0}, {2, 3}, {3, 2}, {2, 4}, {4, 2}, {5, 6}, {6, 5}});
}

TEST_F(Topologies, SurfaceTables)
{
    expectFaces(*mk::gPlaneTopology, {{22, 19, 36, 33}, {38, 35, 4, 1}, {6, 3, 20, 17}});
    expectFaces(*mk::gQuadricTopology,
                {{38, 35, 84, 65},     {38, 35, 68, 81},     {70, 83, 20, 17},     {-1, -1, -1, -1},
                 {22, 3, 36, 33},      {6, 19, 36, 33},      {160, 129, 162, 147}, {176, 128, 178, 146},
                 {113, 97, 194, 145},  {208, 131, 115, 99},  {96, 193, 98, 211},   {112, 192, 114, 210},
                 {177, 161, 130, 209}, {144, 195, 179, 163}, {246, 243, 260, 257}, {262, 259, 228, 225},
                 {230, 227, 244, 241}, {294, 291, 308, 305}, {310, 307, 276, 273}, {278, 275, 292, 289},
                 {342, 339, 356, 353}, {358, 355, 324, 321}, {326, 323, 340, 337}});
}

// Each vertex of a curve topology joins exactly two edge ends: every group is a set of loops.
TEST_F(Topologies, CurveEdgesCloseIntoLoops)
{
    // The casts give both pointers one type, without which the element type of the braced list
    // could not be deduced.
    for (const mk::CurveTopology* topology : {static_cast<const mk::CurveTopology*>(mk::gLineTopology),
                                              static_cast<const mk::CurveTopology*>(mk::gConicTopology)}) {
        // Counted per vertex: in the conic, vertex 2 starts edges 2 and 4 and ends edges 3 and 5,
        // so both of its counts are 2, while vertex 0 has 1 and 1.
        std::vector<int> starts(topology->vertexCount), ends(topology->vertexCount);
        for (const Edge& edge : topology->edges) {
            ++starts[edge.firstVertex];
            ++ends[edge.lastVertex];
        }
        EXPECT_EQ(starts, ends);
    }
    // Equal counts would also hold if the loops were joined elsewhere, so this pins vertex 2 as
    // the one shared by the loops 2-3-2 and 2-4-2.
    const auto& conic = mk::gConicTopology->edges;
    EXPECT_EQ(conic[2].firstVertex, 2);
    EXPECT_EQ(conic[4].firstVertex, 2);
    EXPECT_EQ(conic[3].lastVertex, 2);
    EXPECT_EQ(conic[5].lastVertex, 2);
}

// The plane's links are symmetric: a side names its neighbour's side, which names it back with
// the same direction flag.
TEST_F(Topologies, PlaneSideLinksAnswerEachOther)
{
    using T = mk::SurfaceTopology;
    const T& plane = *mk::gPlaneTopology;
    for (int face = 0; face < plane.faceCount; ++face)
        for (int side = 0; side < 4; ++side) {
            const int link = plane.faces[face][side];
            // One int packs the neighbour's face, its side and the direction flag. Following it
            // and unpacking what stands there has to lead back to the starting face and side.
            const int back = plane.faces[T::linkedFace(link)][T::linkedSide(link)];
            EXPECT_EQ(T::linkedFace(back), face) << face << "/" << side;
            EXPECT_EQ(T::linkedSide(back), side) << face << "/" << side;
            EXPECT_EQ(T::isReversed(back), T::isReversed(link)) << face << "/" << side;
        }
}
