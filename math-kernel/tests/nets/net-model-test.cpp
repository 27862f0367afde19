/*
 * Checks how nets and folding contexts start out, are copied, cleared and queried, and how they
 * refuse bad handles. The nets come from the reference cube, from a pair of hinged squares or from
 * single added faces. The tests then read or damage the fields directly, next to the public calls,
 * to see which rules those calls keep. Twins must point at each other inside one net, and the
 * reference face must be a valid index or -1.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "linear/linear-test-support.h"
#include "nets/net-test-support.h"

using namespace net_test;

namespace {

class NetModel : public StartedKernel {};

void cube(sMKNet3* net)
{
    const MKReferencePolyhedronSymbol cube{2};
    ASSERT_EQ(MKGetReferencePolyhedron3(&cube, net), 4);
}

} // namespace

TEST_F(NetModel, NewNetAndContextAreEmpty)
{
    NetHandle net;
    EXPECT_EQ(MKGetNetNFaces(net.get()), 0);
    EXPECT_EQ(MKGetNetReferenceFace3(net.get()), -1);
    EXPECT_EQ(net->volume, -1);
    MKRegularPolygonSymbol symbol{7, 7};
    // Face -1 stands for the reference face, which a new net does not have, so the answer is 0 and
    // the planted 7 stays.
    EXPECT_EQ(MKGetNetFaceSymbol(net.get(), -1, &symbol), 0);
    EXPECT_EQ(symbol.p, 7);
    // With no faces there is no unglued edge, so an empty net counts as closed.
    EXPECT_TRUE(net->isClosed());

    ContextHandle context;
    EXPECT_TRUE(context->links.empty());
    EXPECT_EQ(context->mapping.scale, 1);
    EXPECT_EQ(context->mapping.rotation[1][1], 1);
    // Starts at 0 so that the -1 written for a context without links shows up.
    double opening = 0;
    EXPECT_EQ(MKGetNetFoldingContextFirstFixedFace3(context.get(), &opening), -1);
    EXPECT_EQ(opening, -1);
}

TEST_F(NetModel, BadHandlesAndNullOutputsGiveMinusOne)
{
    NetHandle net;
    ContextHandle context;
    // A context handed where a net is read, and the reverse, fail the kind test at run time.
    auto* notANet = reinterpret_cast<sMKNet3*>(context.get());
    auto* notAContext = reinterpret_cast<sMKNetFoldingContext3*>(net.get());
    MKRegularPolygonSymbol symbol{0, 0};
    sMKNetFoldingEdge edge{};
    double t[3] = {};
    // The lambdas put off each call until the loop, so a wrong answer is reported under its own
    // name and the calls after it still run.
    const std::vector<std::pair<const char*, std::function<int()>>> calls = {
        {"count", [&] { return MKGetNetNFaces(nullptr); }},
        {"count of a context", [&] { return MKGetNetNFaces(notANet); }},
        {"reference face", [&] { return MKGetNetReferenceFace3(notANet); }},
        {"set reference face", [&] { return MKSetNetReferenceFace3(nullptr, -1); }},
        {"symbol", [&] { return MKGetNetFaceSymbol(notANet, 0, &symbol); }},
        {"symbol into null", [&] { return MKGetNetFaceSymbol(net.get(), 0, nullptr); }},
        {"copy", [&] { return MKCopyNet3(net.get(), notANet); }},
        {"copy context", [&] { return MKCopyNetFoldingContext3(notAContext, context.get()); }},
        {"destroy", [&] { return MKDestroyNet3(notANet); }},
        {"destroy context", [&] { return MKDestroyNetFoldingContext3(notAContext); }},
        {"context from face", [&] { return MKGetNetFoldingContextFromFace3(net.get(), 0, 1, notAContext); }},
        {"global opening", [&] { return MKUpdateNetFoldingContextGlobal3(notANet, 1, context.get()); }},
        {"edge opening", [&] { return MKUpdateNetFoldingContextEdge3(net.get(), &edge, notAContext); }},
        {"edge opening of no record",
         [&] { return MKUpdateNetFoldingContextEdge3(net.get(), nullptr, context.get()); }},
        {"operate", [&] { return MKOperateNetFoldingContext3(context.get(), notANet); }},
        {"first fixed face", [&] { return MKGetNetFoldingContextFirstFixedFace3(notAContext, nullptr); }},
        {"identity", [&] { return MKSetNetFoldingContextMappingToIdentity3(nullptr); }},
        {"face mapping", [&] { return MKSetNetFoldingContextMappingFromFaceMapping3(notANet, 0, context.get()); }},
        {"set translation", [&] { return MKSetNetFoldingContextDoubleTranslation3(t, notAContext); }},
        {"set no translation", [&] { return MKSetNetFoldingContextDoubleTranslation3(nullptr, context.get()); }},
        {"get translation", [&] { return MKGetNetFoldingContextDoubleTranslation3(context.get(), nullptr); }},
        {"image", [&] { return MKGetNetImage3(nullptr, net.get(), net.get()); }},
        {"draw", [&] { return MKDiscretizeGraphicNet3(notANet, nullptr); }},
    };
    for (const auto& [name, call] : calls)
        EXPECT_EQ(call(), -1) << name;
    // This valid net was the other argument in several refused calls; an empty answer shows that
    // none of them left it half changed.
    EXPECT_EQ(brokenRule(*net), "");
}

TEST_F(NetModel, CopyIsDeepAndCopyOntoItselfChangesNothing)
{
    NetHandle source, copy;
    cube(source.get());
    // The cube has edge 5, so this is 5 * 5 * 5. Being different from the -1 of a new net, it
    // proves that the copy carries the field over.
    source->volume = 125;
    const std::wstring text = textOf(source.get());

    // A copy that cleared its target before reading the source would lose the six faces here.
    EXPECT_EQ(MKCopyNet3(source.get(), source.get()), 0);
    EXPECT_EQ(textOf(source.get()), text);
    EXPECT_EQ(MKGetNetNFaces(source.get()), 6);

    ASSERT_EQ(MKCopyNet3(source.get(), copy.get()), 0);
    EXPECT_EQ(textOf(copy.get()), text);
    EXPECT_EQ(copy->referenceFace, 0);
    EXPECT_EQ(copy->volume, 125);
    // brokenRule names any twin that points into another net.
    EXPECT_EQ(brokenRule(*copy), "");
    // Six squares with four edges each give 24 glued sides, two for each of the cube's 12 edges.
    EXPECT_EQ(gluedEdges(*copy), 24);
    for (std::size_t i = 0; i < 6; ++i) {
        const Face& from = *source->faces[i];
        const Face& to = *copy->faces[i];
        EXPECT_EQ(to.shapeText, from.shapeText);
        EXPECT_EQ(to.vertices.size(), from.vertices.size());
        EXPECT_EQ(to.vertices[2].position[2], from.vertices[2].position[2]);
        EXPECT_EQ(to.edges[1]->foldedAngle, from.edges[1]->foldedAngle);
    }

    // Changing the copy leaves the source as it was.
    copy->faces[3]->edges[0]->twin->twin = nullptr;
    // This side is cleared last, because the line above reaches the other side through it.
    copy->faces[3]->edges[0]->twin = nullptr;
    EXPECT_EQ(gluedEdges(*source), 24);
    NetHandle empty;
    // Copying replaces what the target held rather than adding to it, so an empty source empties
    // the target and resets its reference face.
    ASSERT_EQ(MKCopyNet3(empty.get(), copy.get()), 0);
    EXPECT_EQ(MKGetNetNFaces(copy.get()), 0);
    EXPECT_EQ(copy->referenceFace, -1);
}

TEST_F(NetModel, SettingTheReferenceFaceNeverLeavesAnInvalidOne)
{
    NetHandle net;
    twoSquares(*net);
    struct Case {
        int before;
        int set;
        int result;
        int after;
    };
    // With two faces the valid indices are 0 and 1, and -1 means none. A valid request is taken
    // and answers 1. An invalid one answers 0 and keeps the old face if that was valid, as in {0,
    // 2, 0, 0}, but turns a stale one into -1, as in {7, 2, 0, -1}.
    const Case cases[] = {
        {0, 1, 1, 1},  {1, -1, 1, -1}, {0, 2, 0, 0}, {1, -2, 0, 1},
        {-1, 5, 0, -1}, {7, 2, 0, -1}, {7, 0, 1, 0},
    };
    for (const Case& c : cases) {
        // Written directly, since the setter would refuse a stale index such as 7.
        net->referenceFace = c.before;
        EXPECT_EQ(MKSetNetReferenceFace3(net.get(), c.set), c.result) << c.before << " then " << c.set;
        EXPECT_EQ(net->referenceFace, c.after) << c.before << " then " << c.set;
    }
}

TEST_F(NetModel, FaceSymbols)
{
    NetHandle net;
    addFace(*net, [](Face& f) { return f.setToRectangle(2, 1, p); });
    addFace(*net, [](Face& f) { return f.setToRegularPolygon(5, 2, 1, p); });
    net->referenceFace = 1;
    struct Case {
        int face;
        int result;
        MKRegularPolygonSymbol symbol;
    };
    // Face -1 resolves to the reference face, here 1, and gives its {5, 2}. The rectangle has no
    // regular symbol: it answers 0 and writes {0, 0}. An index outside the net, 2 or -2, also
    // answers 0 but leaves the planted {9, 9} alone.
    const Case cases[] = {{-1, 1, {5, 2}}, {1, 1, {5, 2}}, {0, 0, {0, 0}}, {2, 0, {9, 9}}, {-2, 0, {9, 9}}};
    for (const Case& c : cases) {
        MKRegularPolygonSymbol symbol{9, 9};
        EXPECT_EQ(MKGetNetFaceSymbol(net.get(), c.face, &symbol), c.result) << c.face;
        EXPECT_EQ(symbol.p, c.symbol.p) << c.face;
        EXPECT_EQ(symbol.q, c.symbol.q) << c.face;
    }
}

TEST_F(NetModel, ClosedFacesAndNets)
{
    Face bare;
    EXPECT_TRUE(bare.isClosed());
    EXPECT_TRUE(bare.isEmpty());

    NetHandle net;
    twoSquares(*net);
    // The outer edges of the two squares have no twin, which is enough to make the net open.
    EXPECT_FALSE(net->isClosed());
    EXPECT_FALSE(net->faces[0]->isEmpty());

    NetHandle solid;
    cube(solid.get());
    EXPECT_TRUE(solid->isClosed());
    Edge& e = *solid->faces[2]->edges[1];
    // Both sides of one edge are unglued, the far one first while it can still be reached. A
    // single missing twin opens the face as well as the net.
    e.twin->twin = nullptr;
    e.twin = nullptr;
    EXPECT_FALSE(solid->isClosed());
    EXPECT_FALSE(solid->faces[2]->isClosed());
}

TEST_F(NetModel, ClearingAFaceKeepsItsIndexOnly)
{
    NetHandle net;
    twoSquares(*net);
    Face& f = *net->faces[1];
    f.tag = 3;
    f.clear();
    // The index is the face's place in its net, which clearing the contents does not change.
    EXPECT_EQ(f.index, 1);
    EXPECT_TRUE(f.vertices.empty() && f.edges.empty() && f.triangles.empty() && f.shapeText.empty());
    EXPECT_EQ(f.tag, 0);
    EXPECT_EQ(f.mapping.translation[0], 0);
    EXPECT_EQ(f.symbol.p, 0);

    // New edges come blank, with index -1 and no owning face, so whoever resizes a face has to
    // link them afterwards.
    f.resize(3, 2, 1);
    EXPECT_EQ(f.vertices.size(), 3u);
    EXPECT_FALSE(f.vertices[2].auxiliary);
    ASSERT_EQ(f.edges.size(), 2u);
    EXPECT_EQ(f.edges[1]->index, -1);
    EXPECT_EQ(f.edges[1]->face, nullptr);
    // The two edges have indices 0 and 1; asking past either end gives null instead of reading
    // outside the list.
    EXPECT_EQ(f.edge(2), nullptr);
    EXPECT_EQ(f.edge(-1), nullptr);
}

// Folding the child of a flat pair a quarter turn to either side gives the hinge angle from the
// placements: PI flat, PI/2 one way, 3 PI/2 the other.
TEST_F(NetModel, HingeAnglesFollowThePlacements)
{
    const struct {
        double fold;
        double angle;
    } cases[] = {{kPi, kPi}, {kPi / 2, kPi / 2}, {3 * kPi / 2, 3 * kPi / 2}, {kPi / 3, kPi / 3}};
    for (const auto& c : cases) {
        NetHandle net;
        twoSquares(*net);
        Edge& hinge = *net->faces[0]->edges[1];
        hinge.angle = c.fold;
        hinge.operate(p);
        // The angles are wiped after the fold has moved the child, so updateAngle can get the
        // right value only from where the faces now lie.
        hinge.angle = hinge.foldedAngle = hinge.twin->angle = 0;
        hinge.updateAngle();
        EXPECT_NEAR(hinge.angle, c.angle, kTolerance) << c.fold;
        // Exact equality holds because one computed angle goes into all four fields, on both sides
        // of the hinge.
        EXPECT_EQ(hinge.foldedAngle, hinge.angle);
        EXPECT_EQ(hinge.twin->angle, hinge.angle);
        EXPECT_EQ(hinge.twin->foldedAngle, hinge.angle);
        EXPECT_EQ(apartPairs(*net), 0);
    }
}

TEST_F(NetModel, ReferenceFaceFromAPlaneOrThreePoints)
{
    using linear_test::point3;
    NetHandle net;
    cube(net.get());
    // Face 0 of the folded cube keeps its place in z = 0, the opposite face lies 5 away on one
    // side; a plane that holds no face leaves every vertex examined with its split fields.
    const double bottom[4] = {0, 0, 1, 0};
    EXPECT_EQ(net->setReferenceFace(bottom, p), 0);
    // A plane is given by the coefficients of x, y, z and w, so these are z = -5 and z = 5. The
    // cube lies on one side of z = 0, so one call finds the opposite face and the other gives -1;
    // the maximum picks the hit whichever side it is.
    const double below[4] = {0, 0, 1, 5}, above[4] = {0, 0, 1, -5};
    const int opposite = std::max(net->setReferenceFace(below, p), net->setReferenceFace(above, p));
    EXPECT_GT(opposite, 0);
    const double aside[4] = {0, 0, 1, 1};
    EXPECT_EQ(net->setReferenceFace(aside, p), -1);
    for (const auto& f : net->faces)
        for (const auto& v : f->vertices) {
            // The plane is z = -1, so the value is z + 1: a vertex at z = 0 gets 1 and side 1, and
            // one at z = -5 would get -4 and side -1. No vertex lies in the plane, so side 0 does
            // not occur.
            EXPECT_DOUBLE_EQ(v.splitValue, v.position[2] + 1);
            EXPECT_EQ(v.splitSide, v.splitValue > 0 ? 1 : -1);
        }
    // The last number is the homogeneous w, so c is (0, 2, 0) / 2, the point (0, 1, 0).
    const auto a = point3(0, 0, 0, 1), b = point3(1, 0, 0, 1), c = point3(0, 2, 0, 2), far = point3(0, 0, 9, 1);
    const Nets::Point3* inPlane[] = {&a, &b, &c};
    EXPECT_EQ(Nets::setReferenceFaceFromPoints(&*net, 3, inPlane, p), 0);
    const Nets::Point3* collinear[] = {&a, &b, &b};
    // A valid face is planted before each failing call to show that failure drops the old
    // reference face to -1 instead of keeping it.
    net->referenceFace = 2;
    EXPECT_EQ(Nets::setReferenceFaceFromPoints(&*net, 3, collinear, p), -1);
    EXPECT_EQ(net->referenceFace, -1);
    net->referenceFace = 2;
    EXPECT_EQ(Nets::setReferenceFaceFromPoints(&*net, 2, inPlane, p), -1);
    EXPECT_EQ(net->referenceFace, -1);
    // These three span the plane y = 0, a proper plane that holds no face of the cube, unlike the
    // collinear case above.
    const Nets::Point3* offEveryFace[] = {&a, &b, &far};
    net->referenceFace = 2;
    EXPECT_EQ(Nets::setReferenceFaceFromPoints(&*net, 3, offEveryFace, p), -1);
    EXPECT_EQ(net->referenceFace, -1);
    EXPECT_EQ(Nets::setReferenceFaceFromPoints(nullptr, 3, inPlane, p), -1);
    EXPECT_EQ(Nets::setReferenceFaceFromPoints(&*net, 3, nullptr, p), -1);
}
