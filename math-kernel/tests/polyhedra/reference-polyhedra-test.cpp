/*
 * Checks the kernel's table of named reference polyhedra: reading and writing their names, and
 * folding those that have a net into closed solids. Expected names and shapes are written out here
 * by hand, and each solid's net is compared with its entry for face kinds, angles, edge length and
 * corners. Ids fall into three groups that the tests keep apart: those with a net, those with only
 * a name, and those outside the table. The last two are told apart by what happens to a net that
 * already holds a face.
 */
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "nets/net-test-support.h"

using namespace net_test;

namespace {

class ReferencePolyhedra : public StartedKernel {};

// The order is that of the ids, with the name of id i at index i - 1, so "tetra" at index 0
// belongs to id 1.
const wchar_t* const kNames[] = {
    L"tetra",    L"cube",     L"octa",        L"dodeca",         L"icosa",    L"sm-st-dodeca",
    L"gr-st-dodeca", L"gr-dodeca", L"gr-icosa", L"tr-tetra",      L"tr-cube",  L"tr-octa",
    L"tr-dodeca", L"tr-icosa", L"cubocta",     L"rh-cubocta",     L"rh-tr-cubocta", L"icosidodeca",
    L"rh-icosidodeca", L"rh-tr-icosidodeca", L"sn-cube-a", L"sn-cube-b", L"sn-dodeca-a", L"sn-dodeca-b",
};

// What a solid's net must look like. The entries of faces and counts belong together by index: for
// id 15, {3, 1} with 8 and {4, 1} with 6 mean that net faces 0 to 7 are triangles and 8 to 13
// squares. The kind is the code the kernel returns, 4 for the convex solids and 5 for the others,
// and the dihedral angle is in radians.
struct Solid {
    int id;
    int kind;
    std::vector<MKRegularPolygonSymbol> faces; // kinds in creation order, with their counts below
    std::vector<int> counts;
    double dihedral;
    std::size_t corners; // distinct corner points of the solid
};

const std::vector<Solid>& solids()
{
    // Corners shared by several faces count once: the twelve pentagons of id 4 have 60 corners,
    // and three meet at each point, which leaves 20.
    static const std::vector<Solid> all = {
        {1, 4, {{3, 1}}, {4}, std::acos(1.0 / 3), 4},
        {2, 4, {{4, 1}}, {6}, kPi / 2, 8},
        {3, 4, {{3, 1}}, {8}, std::acos(-1.0 / 3), 6},
        {4, 4, {{5, 1}}, {12}, std::acos(-1 / std::sqrt(5.0)), 20},
        {5, 4, {{3, 1}}, {20}, std::acos(-std::sqrt(5.0) / 3), 12},
        {6, 5, {{5, 2}}, {12}, std::acos(-1 / std::sqrt(5.0)), 12},
        {7, 5, {{5, 2}}, {12}, std::acos(1 / std::sqrt(5.0)), 20},
        {8, 5, {{5, 1}}, {12}, std::acos(1 / std::sqrt(5.0)), 12},
        {9, 5, {{3, 1}}, {20}, std::acos(std::sqrt(5.0) / 3), 12},
        {15, 4, {{3, 1}, {4, 1}}, {8, 6}, std::acos(-1 / std::sqrt(3.0)), 12},
        {18, 4, {{3, 1}, {5, 1}}, {20, 12}, std::acos(-std::sqrt((5 + 2 * std::sqrt(5.0)) / 15)), 30},
    };
    return all;
}

// Returns the parser's code with the number of characters it used. A refused text is expected to
// set the end back to its start, which makes that number 0.
std::pair<int, std::ptrdiff_t> parse(const wchar_t* text, MKReferencePolyhedronSymbol& symbol)
{
    const wchar_t* end = nullptr;
    const int result = MKParseReferencePolyhedronSymbol(&symbol, text, &end);
    return {result, end - text};
}

// Counts corner points that differ by at least 1e-6, so a cube's 6 × 4 = 24 face corners come to
// 8. The list holds pointers into the net's vertices, and only as many vertices are read from a
// face as it has edges.
std::size_t distinctCorners(const Net& net)
{
    std::vector<const double*> seen;
    for (const auto& f : net.faces)
        for (std::size_t i = 0; i < f->edges.size(); ++i) {
            const double* x = f->vertices[i].position;
            bool known = false;
            for (const double* y : seen)
                known = known || distance(x, y) < 1e-6;
            if (!known)
                seen.push_back(x);
        }
    return seen.size();
}

} // namespace

// Reading stops after a known name and leaves the rest to the caller: "tetrahedron" uses 5
// characters, and "tr-tetra)" leaves the bracket. The start of a name, a leading space or a
// capital letter is refused.
TEST_F(ReferencePolyhedra, NamesReadAndWrite)
{
    const struct {
        const wchar_t* text;
        int result;
        int id;
        std::ptrdiff_t end;
    } cases[] = {
        {L"cube", 0, 2, 4},          {L"cubocta", 0, 15, 7},    {L"tetrahedron", 0, 1, 5},
        {L"tr-tetra)", 0, 10, 8},    {L"sn-dodeca-b", 0, 24, 11}, {L"sm-st", -1, 99, 0},
        {L" cube", -1, 99, 0},       {L"Cube", -1, 99, 0},      {L"", -1, 99, 0},
    };
    for (const auto& c : cases) {
        // The id 99 belongs to no solid, so finding it again after a refusal shows that the symbol
        // was not touched.
        MKReferencePolyhedronSymbol symbol{99};
        EXPECT_EQ(parse(c.text, symbol), std::make_pair(c.result, c.end)) << std::wstring(c.text).size();
        EXPECT_EQ(symbol.id, c.id);
    }
    for (int id = 0; id < 24; ++id) {
        TextSink sink;
        const MKReferencePolyhedronSymbol symbol{id + 1};
        ASSERT_EQ(MKSerializeReferencePolyhedronSymbol(&symbol, &sink.stream), 0);
        EXPECT_EQ(sink.text(), kNames[id]);
        MKReferencePolyhedronSymbol back{0};
        EXPECT_EQ(parse(sink.text().c_str(), back), std::make_pair(0, static_cast<std::ptrdiff_t>(sink.text().size())));
        EXPECT_EQ(back.id, id + 1);
    }
    // Even without a symbol to fill, the end must be moved to the start of the text, away from the
    // value set here.
    const wchar_t* end = L"x";
    EXPECT_EQ(MKParseReferencePolyhedronSymbol(nullptr, L"cube", &end), -1);
    EXPECT_EQ(std::wstring(end), L"cube");
    MKReferencePolyhedronSymbol symbol{3};
    EXPECT_EQ(MKParseReferencePolyhedronSymbol(&symbol, nullptr, nullptr), -1);
    EXPECT_EQ(symbol.id, 3);
}

// An id comes from a document: one outside the table is refused, never read past it.
TEST_F(ReferencePolyhedra, WritingAnIdOutsideTheTableFails)
{
    // Id 0 stands for no solid and is not an error: it succeeds and writes one empty string,
    // whereas a refused id writes nothing at all.
    TextSink empty;
    const MKReferencePolyhedronSymbol none{0};
    EXPECT_EQ(MKSerializeReferencePolyhedronSymbol(&none, &empty.stream), 0);
    ASSERT_EQ(empty.calls.size(), 1u);
    EXPECT_EQ(empty.calls[0], L"");
    // 25 is the first id past the 24 names; the others lie before the table and far beyond it.
    for (int id : {-1, 25, 1 << 30}) {
        TextSink sink;
        const MKReferencePolyhedronSymbol symbol{id};
        EXPECT_EQ(MKSerializeReferencePolyhedronSymbol(&symbol, &sink.stream), -1) << id;
        EXPECT_TRUE(sink.calls.empty()) << id;
    }
    TextSink sink;
    EXPECT_EQ(MKSerializeReferencePolyhedronSymbol(nullptr, &sink.stream), -1);
    EXPECT_EQ(MKSerializeReferencePolyhedronSymbol(&none, nullptr), -1);
}

TEST_F(ReferencePolyhedra, SolidsFoldClosed)
{
    for (const Solid& s : solids()) {
        NetHandle net;
        const MKReferencePolyhedronSymbol symbol{s.id};
        ASSERT_EQ(MKGetReferencePolyhedron3(&symbol, net.get()), s.kind) << s.id;
        std::size_t faces = 0;
        for (std::size_t k = 0; k < s.faces.size(); ++k)
            for (int i = 0; i < s.counts[k]; ++i, ++faces) {
                // The running face index goes on from one group to the next, so it has to be
                // checked before it is used; the comparison after the loops then rules out surplus
                // faces.
                ASSERT_LT(faces, net->faces.size()) << s.id;
                MKRegularPolygonSymbol face{0, 0};
                EXPECT_EQ(MKGetNetFaceSymbol(net.get(), static_cast<int>(faces), &face), 1);
                EXPECT_EQ(face.p, s.faces[k].p) << s.id;
                EXPECT_EQ(face.q, s.faces[k].q) << s.id;
            }
        EXPECT_EQ(net->faces.size(), faces) << s.id;
        EXPECT_EQ(net->referenceFace, 0) << s.id;
        EXPECT_EQ(net->volume, -1) << s.id;
        EXPECT_TRUE(net->isClosed()) << s.id;
        EXPECT_EQ(apartPairs(*net), 0) << s.id;
        EXPECT_EQ(brokenRule(*net), "") << s.id;
        EXPECT_EQ(distinctCorners(*net), s.corners) << s.id;

        // Face 0 is the one the others are folded around, so it stays in its plane with its normal
        // along z.
        const Face& root = *net->faces[0];
        EXPECT_EQ(root.mapping.translation[0], 0) << s.id;
        EXPECT_EQ(root.mapping.rotation[2][2], 1) << s.id;
        for (const auto& f : net->faces) {
            // The kernel's call builds with edge length 5.
            for (std::size_t i = 0; i < f->edges.size(); ++i)
                EXPECT_NEAR(distance(f->edges[i]->start().position, f->edges[i]->end().position), 5, 1e-9) << s.id;
            for (const auto& e : f->edges) {
                EXPECT_DOUBLE_EQ(e->angle, s.dihedral) << s.id;
                EXPECT_EQ(e->foldedAngle, e->angle) << s.id;
            }
        }
        // The hinge angles measured from the folded faces are the table's: the solid is folded to
        // the side the angles say.
        Edge& e = *net->faces.back()->edges[0];
        // This overwrites the stored angle, so it must come after the comparisons with the table
        // above.
        e.updateAngle();
        EXPECT_NEAR(e.angle, s.dihedral, 1e-9) << s.id;

        // Convex solids have every corner on the inner side of every face.
        if (s.kind != 4)
            continue;
        for (const auto& f : net->faces) {
            const double* n = f->mapping.rotation[2];
            const double* o = f->vertices[0].position;
            // Holds the signed distance of the last corner found off the face's plane, 0 until
            // there is one. Which way the normal points does not matter, only that the signs
            // agree: for a cube, four corners lie in the plane and the other four are all 5 away
            // on one side.
            double side = 0;
            for (const auto& g : net->faces)
                for (const auto& v : g->vertices) {
                    const double d =
                        (v.position[0] - o[0]) * n[0] + (v.position[1] - o[1]) * n[1] + (v.position[2] - o[2]) * n[2];
                    if (std::fabs(d) > 1e-9) {
                        EXPECT_TRUE(side == 0 || (side > 0) == (d > 0)) << s.id;
                        side = d;
                    }
                }
        }
    }
}

// Of the 24 named ids, 11 have a net. The other 13 answer 0 and empty the net, while an id outside
// the table answers -1 and leaves the net as it was.
TEST_F(ReferencePolyhedra, SolidsWithoutANetAndIdsOutsideTheTable)
{
    for (int id = 1; id <= 24; ++id) {
        bool hasNet = false;
        for (const Solid& s : solids())
            hasNet = hasNet || s.id == id;
        if (hasNet)
            continue;
        NetHandle net;
        // The net starts with one face, so that being emptied can be told from being left alone.
        ASSERT_EQ(MKParseNet3(net.get(), L"(F(R(3,1)))", nullptr), 0);
        const MKReferencePolyhedronSymbol symbol{id};
        EXPECT_EQ(MKGetReferencePolyhedron3(&symbol, net.get()), 0) << id;
        EXPECT_EQ(MKGetNetNFaces(net.get()), 0) << id;
        EXPECT_EQ(net->referenceFace, -1) << id;
    }
    for (int id : {0, 25, -1}) {
        NetHandle net;
        ASSERT_EQ(MKParseNet3(net.get(), L"(F(R(3,1)))", nullptr), 0);
        const MKReferencePolyhedronSymbol symbol{id};
        EXPECT_EQ(MKGetReferencePolyhedron3(&symbol, net.get()), -1) << id;
        EXPECT_EQ(MKGetNetNFaces(net.get()), 1) << id;
    }
    NetHandle net;
    const MKReferencePolyhedronSymbol tetra{1};
    EXPECT_EQ(MKGetReferencePolyhedron3(nullptr, net.get()), -1);
    EXPECT_EQ(MKGetReferencePolyhedron3(&tetra, nullptr), -1);
    // A handle to another kind of object is refused like a null one.
    ContextHandle notANet;
    EXPECT_EQ(MKGetReferencePolyhedron3(&tetra, reinterpret_cast<sMKNet3*>(notANet.get())), -1);

    // Called directly, the method takes the edge length as an argument. A missing symbol or a
    // negative length gives 0 and no faces, and length 1 gives edges of length 1.
    Net direct;
    EXPECT_EQ(direct.setToReferencePolyhedron(nullptr, 5, p), 0);
    EXPECT_EQ(direct.setToReferencePolyhedron(&tetra, -5, p), 0);
    EXPECT_EQ(direct.faceCount(), 0);
    EXPECT_EQ(direct.setToReferencePolyhedron(&tetra, 1, p), 4);
    EXPECT_NEAR(distance(direct.faces[2]->vertices[0].position, direct.faces[2]->vertices[1].position), 1, 1e-12);
}
