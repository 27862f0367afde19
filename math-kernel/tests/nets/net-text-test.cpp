/*
 * Reads nets and folding contexts from text and writes them back, checking the exact text, the
 * resulting objects and how far the reader went. A read replaces what the target held, and a
 * failed one returns -1, sets the end pointer to the start of the text and keeps the complete
 * elements read before the failure. The tests call the C interface through owning handles and then
 * look into the kernel objects behind them. One test drives the net reader directly, to set its
 * budget by hand.
 */
#include <cmath>
#include <iomanip>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kx3mk/mk-linear-algebra.h"
#include "nets/net-test-support.h"

using namespace net_test;

namespace {

class NetText : public StartedKernel {};

const std::wstring kSquare = L"(\n  F(R(4,5),X(0,0,0),Q(1,0,0,0),D1)\n)";

// Reads the text into the net: the result, and how much of the text was taken.
std::pair<int, std::ptrdiff_t> parse(sMKNet3* net, const std::wstring& text)
{
    // The second value is the number of characters taken. A failed read gives 0, because its end
    // is the start of the text, while -1 means the end pointer was null.
    const wchar_t* end = nullptr;
    const int result = MKParseNet3(net, text.c_str(), &end);
    return {result, end ? end - text.c_str() : -1};
}

std::pair<int, std::ptrdiff_t> parse(sMKNetFoldingContext3* context, const std::wstring& text)
{
    const wchar_t* end = nullptr;
    const int result = MKParseNetFoldingContext3(context, text.c_str(), &end);
    return {result, end ? end - text.c_str() : -1};
}

} // namespace

TEST_F(NetText, OneSquareReadsAndWritesBack)
{
    NetHandle net;
    // The count must be the whole length, so a reader that stops early fails even when it reports
    // success.
    EXPECT_EQ(parse(net.get(), kSquare), std::make_pair(0, static_cast<std::ptrdiff_t>(kSquare.size())));
    ASSERT_EQ(MKGetNetNFaces(net.get()), 1);
    const Face& f = *net->faces[0];
    EXPECT_EQ(f.edges.size(), 4u);
    // Four corners and the centre, which is stored last.
    EXPECT_EQ(f.vertices.size(), 5u);
    EXPECT_EQ(f.index, 0);
    EXPECT_EQ(net->referenceFace, 0);
    // The text carries no volume, so a net just read holds -1.
    EXPECT_EQ(net->volume, -1);
    // Positions are placed as the face is read.
    EXPECT_NEAR(f.vertices[0].position[0], 5 / std::sqrt(2.0), kTolerance);
    // The constant spells out the elements that the writer puts on each shape, so it has to match
    // character for character.
    EXPECT_EQ(textOf(net.get()), kSquare);
}

TEST_F(NetText, EmptyNetReadsBackEmpty)
{
    NetHandle net;
    EXPECT_EQ(textOf(net.get()), L"(\n  \n)");
    // Fills the net first, so that the next read has to clear it and not merely add nothing.
    ASSERT_EQ(MKParseNet3(net.get(), kSquare.c_str(), nullptr), 0);
    // The six characters are the brackets, two line breaks and two blanks. Reading stops behind
    // the closing bracket, and text after it is left to the caller without being an error.
    EXPECT_EQ(parse(net.get(), L"(\n  \n)tail"), std::make_pair(0, static_cast<std::ptrdiff_t>(6)));
    EXPECT_EQ(MKGetNetNFaces(net.get()), 0);
    EXPECT_EQ(net->referenceFace, -1);
    EXPECT_EQ(parse(net.get(), L"()"), std::make_pair(0, static_cast<std::ptrdiff_t>(2)));
}

TEST_F(NetText, WrittenShapesTagsAndLinks)
{
    NetHandle net;
    addFace(*net, [](Face& f) { return f.setToRectangle(2, 0.5, p); });
    Face& star = addFace(*net, [](Face& f) { return f.setToRegularPolygon(5, 2, 1.5, p); });
    // This tag is written as I-7; the other faces keep the tag they were created with, and nothing
    // is written for it.
    star.tag = -7;
    star.mapping.translation[2] = 2.5;
    star.mapping.scale = -2;
    // A quarter turn about z, given as rows. Its quaternion has cos 45° first and sin 45° last,
    // the two values near 0.7071 in the expected text.
    const double quarter[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    star.rotate(quarter, 3, p);
    addFace(*net, [](Face& f) { return f.setToTriangle(3, 4, 5, p); });
    // A face that was never given a shape is written as G, and has neither vertices nor edges when
    // read back.
    net->appendFace();
    // The pairs are glued in the opposite order to the one expected in the text. The writer goes
    // by face and edge, names each pair once from its lower face, and turns radians into degrees.
    glue(*net->faces[2]->edges[0], *net->faces[0]->edges[3], kPi / 2);
    glue(*net->faces[0]->edges[1], *net->faces[1]->edges[4], kPi);
    const std::wstring text = L"(\n  F(B(2,0.5),X(0,0,0),Q(1,0,0,0),D1),\n"
                              L"    F(S(5,2,1.5),X(0,0,2.5),Q(0.70710678118654757,0,0,0.70710678118654746),D-2,I-7),\n"
                              L"    F(T(3,4,5),X(0,0,0),Q(1,0,0,0),D1),\n"
                              L"    F(G,X(0,0,0),Q(1,0,0,0),D1),\n"
                              L"  L(0,1,1,4,180),\n"
                              L"  L(0,3,2,0,90)\n)";
    EXPECT_EQ(textOf(net.get()), text);

    NetHandle back;
    ASSERT_EQ(parse(back.get(), text).first, 0);
    // Writing the net that was read must give the same text, which covers what the checks below do
    // not look at one by one.
    EXPECT_EQ(textOf(back.get()), text);
    EXPECT_EQ(back->faces[1]->tag, -7);
    EXPECT_EQ(back->faces[1]->mapping.scale, -2);
    EXPECT_NEAR(back->faces[1]->mapping.rotation[0][1], 1, kTolerance);
    EXPECT_TRUE(back->faces[3]->vertices.empty());
    EXPECT_TRUE(back->faces[3]->edges.empty());
    // The link names face 0 first, but the gluing has to be seen from the other face as well.
    EXPECT_EQ(back->faces[0]->edges[3]->twin, back->faces[2]->edges[0]);
    EXPECT_DOUBLE_EQ(back->faces[2]->edges[0]->angle, kPi / 2);
    EXPECT_DOUBLE_EQ(back->faces[0]->edges[3]->foldedAngle, kPi / 2);
    EXPECT_EQ(brokenRule(*back), "");
}

TEST_F(NetText, ReadersAcceptBlanksWhereTheFormsAllowThem)
{
    // Besides blanks, these texts leave out elements, put a shape after a translation and give one
    // face two shapes.
    const std::vector<std::wstring> accepted = {
        L"( F ( R ( 4 , 5 ) , X( 0, 0,0) ,Q( 1,0,0,0), D 1 , I 3 ) , F(T(3,4,5)) , L( 0, 1, 1, 2, 90) )",
        L"(F(R(4,5), X(0,0,0)))",
        L"(\tF(S (5, 2, 1),G)\n)",
        L"(F(X(1,2,3),R(3,1),B(1,2)))",
    };
    for (const auto& text : accepted) {
        NetHandle net;
        // The texts end at their closing bracket, so their full length must be taken.
        EXPECT_EQ(parse(net.get(), text), std::make_pair(0, static_cast<std::ptrdiff_t>(text.size())))
            << std::string(text.begin(), text.end());
    }
    NetHandle net;
    ASSERT_EQ(MKParseNet3(net.get(), accepted[0].c_str(), nullptr), 0);
    EXPECT_EQ(net->faces[0]->tag, 3);
    EXPECT_EQ(net->faces[0]->edges[1]->twin, net->faces[1]->edges[2]);
    // Elements apply in order: the last shape wins and the translation stays.
    ASSERT_EQ(MKParseNet3(net.get(), accepted[3].c_str(), nullptr), 0);
    EXPECT_EQ(net->faces[0]->shapeText, L"B(1,2)");
    // Corner 2 of the 1 by 2 rectangle is at height 2, and the earlier translation adds 2 more.
    EXPECT_EQ(net->faces[0]->vertices[2].position[1], 4);
}

TEST_F(NetText, FailedReadsKeepTheFacesReadBefore)
{
    // Each text fails at one point, and faces is what must survive. A face that fails while it is
    // being read is dropped, whereas a failed link leaves the faces before it alone. Among the
    // numbers, 2 × 2000000000 exceeds the largest int, and sides of 1, 1 and 2 enclose no area.
    const struct {
        const char* name;
        std::wstring text;
        int faces; // kept after the failure
    } cases[] = {
        {"blank between X and its tuple", L"(F(R(4,5),X (0,0,0)))", 0},
        {"zero quaternion", L"(F(R(4,5)),F(R(3,1),Q(0,0,0,0)))", 1},
        {"unknown element", L"(F(R(4,5),Z1))", 0},
        {"unknown net element", L"(F(R(4,5)),K)", 1},
        {"blank before a link's comma", L"(F(R(4,5)),F(R(4,5)),L(0 ,1,1,2,90))", 2},
        {"blank before a link's bracket", L"(F(R(4,5)),F(R(4,5)),L (0,1,1,2,90))", 2},
        {"an edge glued twice", L"(F(R(4,5)),F(R(4,5)),F(R(4,5)),L(0,1,1,3,90),L(2,0,1,3,90))", 3},
        {"the other edge glued twice", L"(F(R(4,5)),F(R(4,5)),F(R(4,5)),L(0,1,1,3,90),L(0,1,2,0,90))", 3},
        {"a link before its face", L"(F(R(4,5)),L(0,1,1,3,90),F(R(4,5)))", 1},
        {"a negative face", L"(F(R(4,5)),F(R(4,5)),L(-1,1,1,3,90))", 2},
        {"an edge out of range", L"(F(R(4,5)),F(R(4,5)),L(0,4,1,3,90))", 2},
        {"an edge of a face without shape", L"(F(R(4,5)),F(G),L(0,0,1,0,90))", 2},
        {"two edges of one face", L"(F(R(4,5)),L(0,0,0,2,90))", 1},
        {"one edge with itself", L"(F(R(4,5)),L(0,0,0,0,90))", 1},
        {"a refused shape", L"(F(R(4,5)),F(T(1,1,2)))", 1},
        {"a polygon beyond the bound", L"(F(R(1001,5)))", 0},
        {"a star step whose double overflows", L"(F(S(5,2000000000,1)))", 0},
        {"a count beyond an int", L"(F(R(99999999999,5)))", 0},
        {"a count with a point", L"(F(R(4.0,5)))", 0},
        {"a tag beyond an int", L"(F(R(4,5),I3000000000))", 0},
        {"a face index beyond an int", L"(F(R(4,5)),L(0,1,4294967296,3,90))", 1},
        {"no closing bracket", L"(F(R(4,5))", 1},
        {"a comma before the end", L"(F(R(4,5)),)", 1},
        {"no opening bracket", L"F(R(4,5))", 0},
        {"nothing", L"", 0},
    };
    for (const auto& c : cases) {
        NetHandle net;
        // Any address outside the text will do here; it shows that the failed read does write the
        // end pointer.
        const wchar_t* end = reinterpret_cast<const wchar_t*>(&net);
        EXPECT_EQ(MKParseNet3(net.get(), c.text.c_str(), &end), -1) << c.name;
        EXPECT_EQ(end, c.text.c_str()) << c.name;
        EXPECT_EQ(MKGetNetNFaces(net.get()), c.faces) << c.name;
        // The first face kept becomes the reference face, and a net left without faces has none.
        EXPECT_EQ(net->referenceFace, c.faces > 0 ? 0 : -1) << c.name;
        // A refused link must not leave one edge glued without the other, and a link accepted
        // earlier must still be mutual.
        EXPECT_EQ(brokenRule(*net), "") << c.name;
    }
}

TEST_F(NetText, BadHandlesAndTexts)
{
    // Without a target the end pointer is not touched. With a target but no text it is set to the
    // start of the text, which is null.
    const wchar_t* end = L"untouched";
    const wchar_t* const before = end;
    EXPECT_EQ(MKParseNet3(nullptr, kSquare.c_str(), &end), -1);
    EXPECT_EQ(end, before);
    EXPECT_EQ(MKParseNetFoldingContext3(nullptr, L"(X(0,0,0))", &end), -1);
    EXPECT_EQ(end, before);
    NetHandle net;
    EXPECT_EQ(MKParseNet3(net.get(), nullptr, &end), -1);
    EXPECT_EQ(end, nullptr);

    TextSink sink;
    EXPECT_EQ(MKSerializeNet3(nullptr, &sink.stream), -1);
    EXPECT_EQ(MKSerializeNetFoldingContext3(nullptr, &sink.stream), -1);
    // The handle is checked before anything is written, so the stream sees no call at all.
    EXPECT_TRUE(sink.calls.empty());
    EXPECT_EQ(MKSerializeNet3(net.get(), nullptr), -1);
}

// A net from a document holds a bounded number of vertices and faces: the budget stops the read
// once it is spent, and the face that spent it is not kept.
TEST_F(NetText, TheVerticesOfANetReadFromTextAreBounded)
{
    std::wstring text = L"(";
    for (int i = 0; i < 8; ++i)
        text += L"F(R(100,1)),";
    text += L"F(G))";
    // A face of 100 corners costs 102: its corners, its centre and itself. Eight of them cost 816
    // and the shapeless face 1 more, so 817 is just enough. With 816 the last face is lost, and
    // with 101 not even the first fits.
    const struct {
        long long budget;
        bool read;
        int faces;
    } cases[] = {{8 * 102 + 1, true, 9}, {8 * 102, false, 8}, {102, false, 1}, {101, false, 0}};
    for (const auto& c : cases) {
        Net net;
        mk::TextReader reader(text.c_str());
        mk::NetTextReader in(reader, text.c_str());
        // Replaces the default budget before parsing begins, which lets small texts reach the
        // limit.
        in.budget = c.budget;
        EXPECT_EQ(net.parse(in, p), c.read) << c.budget;
        EXPECT_EQ(net.faceCount(), c.faces) << c.budget;
    }

    // At the bound: as many faces of a thousand corners as fit, and one more, fail. Each costs its
    // corners, its centre and itself.
    std::wstring large = L"(";
    // The division rounds down, so fit faces stay within the limit and one more goes beyond it.
    const int fit = static_cast<int>(mk::NetTextReader::kLargestNet / 1002);
    // The loop includes fit itself and therefore writes fit + 1 faces.
    for (int i = 0; i <= fit; ++i)
        large += L"F(R(1000,1)),";
    // The last comma becomes the closing bracket; left in place, it would make the text fail for
    // another reason.
    large.back() = L')';
    NetHandle net;
    EXPECT_EQ(MKParseNet3(net.get(), large.c_str(), nullptr), -1);
    EXPECT_EQ(MKGetNetNFaces(net.get()), fit);
}

TEST_F(NetText, AnOpenedNetReadsBackWithItsAnglesAsFoldedAngles)
{
    NetHandle net;
    const MKReferencePolyhedronSymbol cube{2};
    ASSERT_EQ(MKGetReferencePolyhedron3(&cube, net.get()), 4);
    ContextHandle context;
    ASSERT_EQ(MKGetNetFoldingContextFromFace3(net.get(), -1, 1, context.get()), 1);
    ASSERT_EQ(MKOperateNetFoldingContext3(context.get(), net.get()), 6);
    const std::wstring text = textOf(net.get());
    NetHandle back;
    ASSERT_EQ(MKParseNet3(back.get(), text.c_str(), nullptr), 0);
    // Opening a cube into one connected piece keeps 5 of its 12 glued pairs, since 6 faces need 5
    // joints. Each pair is counted from both edges.
    EXPECT_EQ(gluedEdges(*back), 10);
    for (const auto& f : back->faces)
        for (const auto& e : f->edges)
            if (e->twin) {
                EXPECT_DOUBLE_EQ(e->angle, kPi);
                // A link holds a single angle, so the folded angle is filled from it and the angle
                // of the closed solid is not recovered.
                EXPECT_EQ(e->foldedAngle, e->angle);
            }
    // The positions come back from the mappings, up to the rounding of the quaternions.
    for (std::size_t i = 0; i < 6; ++i)
        for (std::size_t v = 0; v < 5; ++v)
            EXPECT_LT(distance(back->faces[i]->vertices[v].position, net->faces[i]->vertices[v].position), 1e-9);
}

// A rotation's quaternion is normalised on reading and taken from the rotation again on writing, so
// the text written need not read back as the rotation it came from. A saved net opened and saved
// again keeps its texts: over unit quaternions of every direction, and the one a document fuzzer
// found alternating between two texts.
TEST_F(NetText, RotationsReadBackAsTheTextWritten)
{
    std::vector<std::wstring> quaternions{L"-0.45576803893928231,-0.54062509623716215,0.7045563426109881,-0.0600030006468662"};
    // The fixed seed repeats the sequence of the generator, so a failing rotation can be met
    // again.
    std::mt19937 random(20261215);
    std::normal_distribution<double> normal;
    for (int k = 0; k < 200; ++k) {
        // Four independent normal values, divided by their length, give directions spread evenly
        // over the unit quaternions.
        double q[4];
        for (double& x : q)
            x = normal(random);
        const double norm = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
        std::wostringstream text;
        // Seventeen significant digits are enough to bring a double back unchanged.
        text << std::setprecision(17) << q[0] / norm << L',' << q[1] / norm << L',' << q[2] / norm << L',' << q[3] / norm;
        quaternions.push_back(text.str());
    }
    for (const std::wstring& q : quaternions) {
        NetHandle first, second;
        const std::wstring given = L"(\n  F(T(3,4,5),X(0,1,0),Q(" + q + L"),D1)\n)";
        ASSERT_EQ(MKParseNet3(first.get(), given.c_str(), nullptr), 0) << given;
        const std::wstring saved = textOf(first.get());
        ASSERT_EQ(MKParseNet3(second.get(), saved.c_str(), nullptr), 0) << saved;
        // The comparison is with the first saved text and not with the given one, whose last
        // digits may change when the quaternion is normalised.
        EXPECT_EQ(textOf(second.get()), saved) << given;
    }
}

TEST_F(NetText, FoldingContexts)
{
    ContextHandle context;
    // A new context starts with no translation, no rotation and no links.
    EXPECT_EQ(textOf(context.get()), L"(\n  X(0,0,0),Q(1,0,0,0)\n)");
    // A link lists parent face, parent edge, child face, child edge and opening. The quaternion is
    // a half turn about x, which turns y into -y and makes the middle entry of the rotation -1.
    const std::wstring text = L"(\n  X(1,2,3),Q(0,1,0,0),\n  L(0,3,2,1,0.5),\n  L(2,0,4,1,-0.25)\n)";
    ASSERT_EQ(parse(context.get(), text), std::make_pair(0, static_cast<std::ptrdiff_t>(text.size())));
    ASSERT_EQ(context->links.size(), 2u);
    const auto& link = context->links[0];
    EXPECT_EQ(link.parentFace, 0);
    EXPECT_EQ(link.parentEdge, 3);
    EXPECT_EQ(link.childFace, 2);
    EXPECT_EQ(link.childEdge, 1);
    EXPECT_EQ(link.opening, 0.5);
    EXPECT_EQ(context->mapping.rotation[1][1], -1);
    EXPECT_EQ(textOf(context.get()), text);

    // The scale is read but never written.
    ASSERT_EQ(parse(context.get(), L"(S2,X(0,0,0))").first, 0);
    EXPECT_EQ(context->mapping.scale, 2);
    const std::wstring written = textOf(context.get());
    EXPECT_EQ(written, L"(\n  X(0,0,0),Q(1,0,0,0)\n)");
    ASSERT_EQ(parse(context.get(), written).first, 0);
    // A text without a scale puts it back to 1, so the mapping is reset at the start of a read and
    // does not keep the earlier 2.
    EXPECT_EQ(context->mapping.scale, 1);

    // Indices are taken as they stand; a failure keeps the links read before it.
    const struct {
        const char* name;
        std::wstring text;
        std::size_t links;
    } failures[] = {
        {"zero quaternion", L"(L(9,9,9,9,1),Q(0,0,0,0))", 1},
        {"unknown element", L"(F(R(4,5)))", 0},
        {"blank before a comma", L"(L(0 ,1,2,3,1))", 0},
        {"no closing bracket", L"(L(0,1,2,3,1)", 1},
    };
    // The same context serves for each case. The second expects no links although the first left
    // one, so a read that fails has also cleared the old links.
    for (const auto& f : failures) {
        const wchar_t* end = nullptr;
        EXPECT_EQ(MKParseNetFoldingContext3(context.get(), f.text.c_str(), &end), -1) << f.name;
        EXPECT_EQ(end, f.text.c_str()) << f.name;
        EXPECT_EQ(context->links.size(), f.links) << f.name;
    }
}

// The solids built from points have faces of any shape: each writes its corners, convex ("C") or
// not ("P"), and the net reads back with the same corners in space.
TEST_F(NetText, FacesBuiltFromPointsWriteTheirCornersAndReadBack)
{
    NetHandle tetrahedron, box, prism;
    const Points corners{{0, 0, 0}, {2, 0, 0}, {0, 3, 0}, {0, 0, 1}};
    ASSERT_EQ(MKGetTetrahedronByFourPoints3(corners.handles[0], corners.handles[1], corners.handles[2],
                                            corners.handles[3], tetrahedron.get()),
              2);
    const Points cube{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    ASSERT_EQ(MKGetConvexHullByNPoints3(cube.size(), cube.data(), box.get()), 4);
    // An L-shaped hexagon whose corner at (1, 1) points inwards, which makes the prism's two ends
    // non-convex.
    const Points ell{{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};
    sMKVector3* up = MKCreateVector3();
    const double z[3] = {0, 0, 1};
    MKSetVectorDoubleCoordinates3(z, up);
    // The vector is needed during this call alone and is destroyed right after it.
    ASSERT_EQ(MKGetPrismByPolygonAndVector3Ex(ell.size(), ell.data(), up, false, prism.get()), 5);
    MKDestroyVector3(up);
    struct Case {
        const char* name;
        // Held by reference because a NetHandle cannot be copied.
        const NetHandle& net;
        const wchar_t* shape;
    };
    for (const Case& k : {Case{"tetrahedron", tetrahedron, L"F(C(3,"}, Case{"box", box, L"F(C(4,"},
                          Case{"prism", prism, L"F(P(6,"}}) {
        const std::wstring text = textOf(k.net.get());
        // A face written as G would lose its corners without any error on reading.
        EXPECT_EQ(text.find(L"F(G"), std::wstring::npos) << k.name;
        EXPECT_NE(text.find(k.shape), std::wstring::npos) << k.name;
        NetHandle back;
        ASSERT_EQ(parse(back.get(), text).first, 0) << k.name;
        ASSERT_EQ(back->faces.size(), k.net->faces.size()) << k.name;
        // Three corners are compared because each face has at least that many, and in a face
        // without three in line they fix its plane.
        for (std::size_t f = 0; f < back->faces.size(); ++f)
            for (std::size_t v = 0; v < 3; ++v)
                EXPECT_LT(distance(back->faces[f]->vertices[v].position, k.net->faces[f]->vertices[v].position), 1e-9)
                    << k.name << " face " << f;
    }
    NetHandle refused;
    // Two corners do not make a face.
    EXPECT_LT(parse(refused.get(), L"(F(C(2,0,0,1,0)))").first, 0);
    // Four corners need eight coordinates, and five are given.
    EXPECT_LT(parse(refused.get(), L"(F(P(4,0,0,1,0,1)))").first, 0);
}
