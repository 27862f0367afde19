/*
 * Builds small nets, derives a folding context from each and checks both the context and the net
 * it is applied to. A context is a tree of hinges: each link names a parent face and edge, a child
 * face and edge, and an opening. The tests first fill a context from a net and a root face, may
 * then change its openings or its mapping, and last operate it on a net, which moves the faces.
 * Faces are named by index, so a context is useful only for a net glued in the way the tree
 * expects. The closing tests act on the nets directly and cover gluing by position.
 */
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "nets/net-test-support.h"

using namespace net_test;

namespace {

class Folding : public StartedKernel {};

using Link = std::array<int, 4>; // parent face, parent edge, child face, child edge

// Drops the opening of each link, so that expected trees can be written and compared as plain
// integers, in the order the context holds them.
std::vector<Link> linksOf(const FoldingContext& context)
{
    std::vector<Link> out;
    for (const auto& l : context.links)
        out.push_back({l.parentFace, l.parentEdge, l.childFace, l.childEdge});
    return out;
}

// The fatal assertion needs a void function, and it leaves only this helper: a test that calls it
// still runs on after a failure.
void cube(sMKNet3* net)
{
    const MKReferencePolyhedronSymbol cube{2};
    ASSERT_EQ(MKGetReferencePolyhedron3(&cube, net), 4);
}

// Every vertex of b where it is in a.
bool samePlaces(const Net& a, const Net& b)
{
    // The loops are bounded by a alone, so b must have at least as many faces and corners per
    // face.
    for (std::size_t i = 0; i < a.faces.size(); ++i)
        for (std::size_t v = 0; v < a.faces[i]->vertices.size(); ++v)
            if (distance(a.faces[i]->vertices[v].position, b.faces[i]->vertices[v].position) > 1e-9)
                return false;
    return true;
}

} // namespace

TEST_F(Folding, ANetOfOneFaceHasNoHinges)
{
    NetHandle net;
    ASSERT_EQ(MKParseNet3(net.get(), L"(F(R(4,1)))", nullptr), 0);
    ContextHandle context;
    EXPECT_EQ(MKGetNetFoldingContextFromFace3(net.get(), -1, 0.5, context.get()), 1);
    EXPECT_TRUE(context->links.empty());
    EXPECT_EQ(MKOperateNetFoldingContext3(context.get(), net.get()), 0);
    // Starts at 0 so that the -1 expected below proves the call wrote to it.
    double opening = 0;
    EXPECT_EQ(MKGetNetFoldingContextFirstFixedFace3(context.get(), &opening), -1);
    EXPECT_EQ(opening, -1);
}

// A root with two children that have two children each: the second level is taken in turns, one
// child of each face per pass, which a plain queue would not do.
TEST_F(Folding, ChildrenOfOneLevelAreTakenInTurns)
{
    NetHandle net;
    ASSERT_EQ(MKParseNet3(net.get(),
                          L"(F(R(4,1)),F(R(4,1)),F(R(4,1)),F(R(4,1)),F(R(4,1)),F(R(4,1)),F(R(4,1)),"
                          L"L(0,0,1,0,180),L(0,1,2,0,180),L(1,1,3,0,180),L(1,2,4,0,180),L(2,1,5,0,180),"
                          L"L(2,2,6,0,180))",
                          nullptr),
              0);
    ContextHandle context;
    ASSERT_EQ(MKGetNetFoldingContextFromFace3(net.get(), 0, 1, context.get()), 1);
    // Faces 1 and 2 come first, then the first child of each (3, 5), then the second child of each
    // (4, 6). A plain queue would give 3, 4, 5, 6.
    const std::vector<Link> inTurns = {
        {0, 0, 1, 0}, {0, 1, 2, 0}, {1, 1, 3, 0}, {2, 1, 5, 0}, {1, 2, 4, 0}, {2, 2, 6, 0},
    };
    EXPECT_EQ(linksOf(*context), inTurns);
    EXPECT_EQ(brokenRule(*net), "");

    // From another root the tree starts there; faces out of reach are left out.
    ASSERT_EQ(MKGetNetFoldingContextFromFace3(net.get(), 3, 1, context.get()), 1);
    // Seven connected faces need six links whichever face is the root.
    EXPECT_EQ(context->links.size(), 6u);
    EXPECT_EQ(context->links.front().parentFace, 3);
    // The far side is cleared first, while this edge still leads to it. Edge 1 of face 0 is the
    // hinge to face 2, so faces 2, 5 and 6 fall out of reach.
    net->faces[0]->edges[1]->twin->twin = nullptr;
    net->faces[0]->edges[1]->twin = nullptr;
    ASSERT_EQ(MKGetNetFoldingContextFromFace3(net.get(), 0, 1, context.get()), 1);
    EXPECT_EQ(linksOf(*context), (std::vector<Link>{{0, 0, 1, 0}, {1, 1, 3, 0}, {1, 2, 4, 0}}));
}

TEST_F(Folding, CubeOpensFlatAndFoldsBackWithoutClosing)
{
    NetHandle net, folded;
    cube(net.get());
    cube(folded.get());
    ContextHandle context;
    ASSERT_EQ(MKGetNetFoldingContextFromFace3(net.get(), -1, 1, context.get()), 1);
    // Six faces give five links. Face 4 is the one that does not touch face 0, so it hangs on face
    // 2.
    EXPECT_EQ(linksOf(*context),
              (std::vector<Link>{{0, 0, 2, 3}, {0, 1, 3, 1}, {0, 2, 5, 2}, {0, 3, 1, 0}, {2, 1, 4, 1}}));
    double opening = 0;
    EXPECT_EQ(MKGetNetFoldingContextFirstFixedFace3(context.get(), &opening), 0);
    EXPECT_EQ(opening, 1);

    ASSERT_EQ(MKOperateNetFoldingContext3(context.get(), net.get()), 6);
    for (const auto& link : context->links)
        EXPECT_DOUBLE_EQ(net->face(link.parentFace)->edge(link.parentEdge)->angle, kPi);
    for (const auto& f : net->faces)
        for (const auto& v : f->vertices)
            EXPECT_NEAR(v.position[2], 0, 1e-12);
    // The seven closing pairs no longer meet and come unglued; the tree's five stay.
    EXPECT_EQ(gluedEdges(*net), 10);
    // The ten counts both edges of each pair, five pairs in all.
    EXPECT_EQ(apartPairs(*net), 0);
    EXPECT_EQ(brokenRule(*net), "");

    // Opening 0 takes each hinge back to its folded angle, which opening the net flat has left
    // unchanged.
    ASSERT_EQ(MKUpdateNetFoldingContextGlobal3(net.get(), 0, context.get()), 1);
    ASSERT_EQ(MKOperateNetFoldingContext3(context.get(), net.get()), 6);
    EXPECT_TRUE(samePlaces(*net, *folded));
    for (const auto& link : context->links) {
        const Edge& e = *net->face(link.parentFace)->edge(link.parentEdge);
        EXPECT_DOUBLE_EQ(e.angle, e.foldedAngle);
        EXPECT_DOUBLE_EQ(e.angle, kPi / 2);
    }
    // Operating never glues: the cube is folded in shape but open.
    EXPECT_EQ(gluedEdges(*net), 10);
    EXPECT_FALSE(net->isClosed());

    // The context names faces by index, so it folds a fresh copy of the solid as well.
    NetHandle copy;
    cube(copy.get());
    ASSERT_EQ(MKUpdateNetFoldingContextGlobal3(copy.get(), 0.5, context.get()), 1);
    ASSERT_EQ(MKOperateNetFoldingContext3(context.get(), copy.get()), 6);
    // The opening runs evenly from the folded angle to flat: half way from pi/2 to pi is 3 pi/4.
    EXPECT_DOUBLE_EQ(copy->faces[2]->edges[3]->angle, 3 * kPi / 4);
    EXPECT_EQ(apartPairs(*copy), 0);
}

TEST_F(Folding, OperatingPlacesTheRootByTheContextKeepingTheRootsScale)
{
    NetHandle net;
    cube(net.get());
    // The root gets scale 2 and the context scale 7, so the checks can tell which of the two
    // reaches the faces.
    net->faces[0]->mapping.scale = 2;
    ContextHandle context;
    ASSERT_EQ(MKGetNetFoldingContextFromFace3(net.get(), -1, 0, context.get()), 1);
    context->mapping.scale = 7;
    const double to[3] = {1, 2, 3};
    EXPECT_EQ(MKSetNetFoldingContextDoubleTranslation3(to, context.get()), 1);
    double back[3] = {};
    EXPECT_EQ(MKGetNetFoldingContextDoubleTranslation3(context.get(), back), 1);
    EXPECT_EQ(back[2], 3);
    ASSERT_EQ(MKOperateNetFoldingContext3(context.get(), net.get()), 6);
    const Face& root = *net->faces[0];
    EXPECT_EQ(root.mapping.scale, 2);
    EXPECT_EQ(root.mapping.translation[1], 2);
    // Index 4 is past the four corners of the square, so this shows that the extra vertex moves
    // with the face too.
    EXPECT_EQ(root.vertices[4].position[2], 3);
    EXPECT_EQ(context->mapping.scale, 7);
    // Each child is scaled so that its hinge is as long as its parent's edge.
    for (const auto& f : net->faces)
        EXPECT_DOUBLE_EQ(f->mapping.scale, 2);
    EXPECT_EQ(apartPairs(*net), 0);

    EXPECT_EQ(MKSetNetFoldingContextMappingToIdentity3(context.get()), 1);
    EXPECT_EQ(context->mapping.translation[1], 0);
    EXPECT_EQ(context->mapping.scale, 1);
    EXPECT_EQ(MKSetNetFoldingContextMappingFromFaceMapping3(net.get(), 3, context.get()), 1);
    EXPECT_EQ(context->mapping.rotation[2][0], net->faces[3]->mapping.rotation[2][0]);
    EXPECT_EQ(context->mapping.scale, 2);
    // -1 is accepted and yields the root's translation, whose first entry is 1, while 6, one past
    // the last face, is refused.
    EXPECT_EQ(MKSetNetFoldingContextMappingFromFaceMapping3(net.get(), -1, context.get()), 1);
    EXPECT_EQ(context->mapping.translation[0], 1);
    EXPECT_EQ(MKSetNetFoldingContextMappingFromFaceMapping3(net.get(), 6, context.get()), 0);
}

TEST_F(Folding, ContextsThatDoNotFoldTheNetAreRefused)
{
    // Each case breaks one condition, in the context or in the net, after a valid context was
    // made. Both are passed to the function because some cases leave the context alone and change
    // the net instead.
    const struct {
        const char* name;
        std::function<void(FoldingContext&, Net&)> spoil;
    } cases[] = {
        {"rooted away from the reference face", [](FoldingContext&, Net& n) { n.referenceFace = 2; }},
        {"one link short", [](FoldingContext& c, Net&) { c.links.pop_back(); }},
        {"a link too many", [](FoldingContext& c, Net&) { c.links.push_back(c.links.back()); }},
        {"a child placed twice", [](FoldingContext& c, Net&) { c.links[4] = c.links[1]; }},
        {"a child placed before its parent",
         [](FoldingContext& c, Net&) {
             // The fields here run parent face, child face, parent edge, child edge, opening,
             // unlike in Link. The second entry hangs face 3 on face 4, which is placed only by
             // the third.
             c.links = {{0, 2, 0, 3, 1}, {4, 3, 0, 3, 1}, {2, 4, 1, 1, 1}, {0, 5, 2, 2, 1}, {0, 1, 3, 0, 1}};
         }},
        {"a link that follows no glued pair", [](FoldingContext& c, Net&) { c.links[4].childEdge = 0; }},
        {"an edge index out of range", [](FoldingContext& c, Net&) { c.links[4].parentEdge = 4; }},
        {"a negative face", [](FoldingContext& c, Net&) { c.links[3].childFace = -1; }},
        {"a face out of range", [](FoldingContext& c, Net&) { c.links[3].childFace = 6; }},
        {"a hinge that came unglued",
         [](FoldingContext&, Net& n) {
             // This edge is the hinge to face 4, so the last link of the context no longer has a
             // glued pair to follow.
             n.faces[2]->edges[1]->twin->twin = nullptr;
             n.faces[2]->edges[1]->twin = nullptr;
         }},
    };
    for (const auto& c : cases) {
        NetHandle net;
        cube(net.get());
        ContextHandle context;
        ASSERT_EQ(MKGetNetFoldingContextFromFace3(net.get(), -1, 1, context.get()), 1);
        c.spoil(*context, *net);
        // Taken after the spoiling, since some cases alter the net themselves; what must stay the
        // same is the net as the refused call found it.
        const std::wstring text = textOf(net.get());
        EXPECT_EQ(MKOperateNetFoldingContext3(context.get(), net.get()), 0) << c.name;
        EXPECT_EQ(textOf(net.get()), text) << c.name;
        EXPECT_EQ(brokenRule(*net), "") << c.name;
    }
}

TEST_F(Folding, ContextFromAFaceThatIsNotThereKeepsItsLinks)
{
    NetHandle net;
    cube(net.get());
    ContextHandle context;
    ASSERT_EQ(MKGetNetFoldingContextFromFace3(net.get(), 0, 0, context.get()), 1);
    // A mark on the mapping, to show that the second call leaves it alone.
    context->mapping.translation[0] = 4;
    // Face 6 is one past the last. The call still answers 1, keeps the five links and only gives
    // them the new opening.
    ASSERT_EQ(MKGetNetFoldingContextFromFace3(net.get(), 6, 0.25, context.get()), 1);
    ASSERT_EQ(context->links.size(), 5u);
    for (const auto& link : context->links)
        EXPECT_EQ(link.opening, 0.25);
    EXPECT_EQ(context->mapping.translation[0], 4);
}

TEST_F(Folding, OneHingeOpensToAPickedAngle)
{
    NetHandle net;
    cube(net.get());
    ContextHandle context;
    ASSERT_EQ(MKGetNetFoldingContextFromFace3(net.get(), -1, 0.5, context.get()), 1);
    // The record names the hinge from both sides: edge 1 of face 2 as parent, edge 1 of face 4 as
    // child. That is link 4 of the cube's tree.
    sMKNetFoldingEdge record{};
    record.face = 4;
    record.edge = 1;
    record.parentFace = 2;
    record.parentEdge = 1;
    const struct {
        double angle;
        double opening;
    } cases[] = {{kPi / 2, 0}, {kPi, 1}, {3 * kPi / 4, 0.5}, {2 * kPi, 3}};
    for (const auto& c : cases) {
        record.angle = c.angle;
        EXPECT_EQ(MKUpdateNetFoldingContextEdge3(net.get(), &record, context.get()), 1);
        // The opening is (angle - folded) / (pi - folded), with folded pi/2 here: 3 pi/4 gives
        // 0.5, and 2 pi gives 3, so values above 1 are not cut off.
        EXPECT_DOUBLE_EQ(context->links[4].opening, c.opening) << c.angle;
        EXPECT_EQ(context->links[3].opening, 0.5);
    }
    // A record that names no hinge of the context, or no edge, changes nothing and still answers 1.
    for (const auto& named : std::vector<std::array<int, 2>>{{2, 2}, {6, 0}, {2, 9}, {-1, 0}}) {
        // The pairs are, in turn, an edge that is no parent edge in the context, a face past the
        // end, an edge past the end and a negative face.
        record.parentFace = named[0];
        record.parentEdge = named[1];
        record.angle = kPi;
        EXPECT_EQ(MKUpdateNetFoldingContextEdge3(net.get(), &record, context.get()), 1);
        // The method reports false where the call above answers 1, so only the method tells
        // whether a hinge was set.
        EXPECT_FALSE(context->setEdgeOpening(*net, &record, p));
    }
    EXPECT_DOUBLE_EQ(context->links[4].opening, 3);
    // A hinge whose folded angle is flat has no opening to set.
    record.parentFace = 2;
    record.parentEdge = 1;
    // With the folded angle at pi the range to divide by, pi - folded, is zero.
    net->faces[2]->edges[1]->foldedAngle = kPi;
    EXPECT_FALSE(context->setEdgeOpening(*net, &record, p));
}

TEST_F(Folding, GluingByCoincidence)
{
    NetHandle net;
    twoSquares(*net);
    Edge& hinge = *net->faces[0]->edges[1];
    hinge.twin->twin = nullptr;
    hinge.twin = nullptr;
    // A third square beside face 0's left edge meets it crosswise.
    Face& left = addFace(*net, [](Face& f) { return f.setToRectangle(1, 1, p); });
    // One unit to the left puts edge 1 of this square on edge 3 of face 0. The corners follow the
    // mapping only once map has run.
    left.mapping.translation[0] = -1;
    left.map();

    // With false, edges that coincide are left unglued; the flag only governs making new pairs, as
    // the last step of this test still unglues with it.
    net->updateEdgeConnections(false, p);
    EXPECT_EQ(gluedEdges(*net), 0);
    net->updateEdgeConnections(true, p);
    EXPECT_EQ(gluedEdges(*net), 4);
    EXPECT_EQ(net->faces[0]->edges[1]->twin, net->faces[1]->edges[3]);
    EXPECT_EQ(net->faces[0]->edges[3]->twin, net->faces[2]->edges[1]);
    // The squares lie in one plane, so the new hinge is given a flat angle.
    EXPECT_DOUBLE_EQ(net->faces[0]->edges[3]->angle, kPi);
    EXPECT_EQ(brokenRule(*net), "");

    // Two edges of one face that meet crosswise are never glued together.
    NetHandle folded;
    addFace(*folded, [](Face& f) {
        // The corners are x, y pairs that run to and fro between (0, 0) and (1, 0), so
        // neighbouring edges cover the same segment in opposite directions.
        const double sliver[] = {0, 0, 1, 0, 0, 0, 1, 0};
        return f.setToConvexPolygon(4, sliver, p);
    });
    folded->updateEdgeConnections(true, p);
    EXPECT_EQ(gluedEdges(*folded), 0);

    // Moving a face off its neighbour unglues the pair.
    net->faces[2]->mapping.translation[1] = 0.5;
    net->faces[2]->map();
    net->updateEdgeConnections(false, p);
    EXPECT_EQ(gluedEdges(*net), 2);
}

TEST_F(Folding, PointsCoincideAtHalfThePrecision)
{
    // The points are homogeneous: dividing (2, 4, 6, 2) by its last entry gives (1, 2, 3), the
    // same place as a.
    const double a[4] = {1, 2, 3, 1}, scaled[4] = {2, 4, 6, 2};
    const double near[4] = {1 + 1e-7, 2, 3, 1}, off[4] = {1 + 1e-4, 2, 3, 1};
    EXPECT_TRUE(Nets::coincide(a, scaled, p));
    EXPECT_TRUE(Nets::coincide(a, near, p));
    EXPECT_FALSE(Nets::coincide(a, off, p));
}
