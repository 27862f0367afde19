// The polyhedron constructions as their tools drive them and as documents keep them: hulls,
// copies, cuts, prisms, pyramids and tetrahedra.
#include "polynet-fixture.h"

namespace g3::test {
namespace {

using PolynetConstructionTest = PolynetTest;

// The answers trace the step's protocol: 0 refuses the picks, 1 accepts them and waits for more, 2
// completes the construction and fills created with the relation first and its net second. The
// same tool object serves each offer, so an offer must not depend on the picks of the one before.
TEST_F(PolynetConstructionTest, TheHullStepGrowsUntilAnEarlierPointOrTheFinishEvent)
{
    sDEObject* hull = DECreateObject(id::polynet_convex_by_n_points3, document, nullptr);
    EXPECT_EQ(DEProcessMessage(hull, de::id::get_constructor_flags, nullptr), 0x2781);
    sDEObject* a = point(0, 0, 0);
    sDEObject* b = point(1, 0, 0);
    sDEObject* c = point(0, 1, 0);

    // The fourth pick repeats a, which closes the hull. It is only a signal: in_objects below
    // holds a, b and c, three inputs from four picks.
    Step closed = offer(hull, {a, b, c, a});
    ASSERT_EQ(closed.answer, 2);
    EXPECT_EQ(closed.prompt, prompt(L"pcbnp3_polynet_end_string"));
    ASSERT_EQ(closed.created.size(), 2u);
    EXPECT_EQ(attribute(closed.created[0], id::in_objects), (std::vector<sDEObject*>{a, b, c}));
    settle(closed);
    EXPECT_TRUE(isDefined(closed.created[1]));
    // Three points always share a plane, so the closed hull is a defined net of the flat type, not
    // a solid.
    EXPECT_EQ(type(closed.created[1]), DE_POLYNET_FLAT);

    // Without the repeated pick the same three points leave the step open: nothing is created, and
    // the hints show a preview made of a hull relation and its net.
    Step open = offer(hull, {a, b, c});
    EXPECT_EQ(open.answer, 1);
    EXPECT_EQ(open.prompt, prompt(L"pcbnp3_convex_and_by_x_string"));
    EXPECT_TRUE(open.created.empty());
    EXPECT_EQ(classes(open.hints), (std::vector<int>{id::polynet_convex_by_n_points3, id::polynet3}));

    // Two points span no face yet, so the preview falls back to a segment. A single point, offered
    // next, has no preview at all.
    Step two = offer(hull, {a, b});
    EXPECT_EQ(two.answer, 1);
    EXPECT_EQ(classes(two.hints), (std::vector<int>{id::segment_by_two_points3, id::subline3}));
    Step one = offer(hull, {a});
    EXPECT_EQ(one.answer, 1);
    EXPECT_EQ(one.prompt, prompt(L"pcbnp3_convex_by_x_string"));
    EXPECT_TRUE(one.hints.empty());

    // A triangle counts its three vertices: with a point the hull already shows, and a repeated
    // pick closes it.
    sDEObject* triangle = construct(id::triangle_by_three_points3, {a, b, c});
    // The apex lies off the triangle's plane z = 0, so the count is 1 + 3 = 4 points in general
    // position, which is why the closed hull below gets the tetrahedron type.
    sDEObject* apex = point(0, 0, 1);
    EXPECT_EQ(classes(offer(hull, {apex, triangle}).hints), (std::vector<int>{id::polynet_convex_by_n_points3, id::polynet3}));
    Step withTriangle = offer(hull, {apex, triangle, apex});
    ASSERT_EQ(withTriangle.answer, 2);
    settle(withTriangle);
    EXPECT_EQ(type(withTriangle.created[1]), DE_POLYNET_TETRAHEDRON);

    // Two picks of three counted points do not close on a repeated point.
    EXPECT_EQ(offer(hull, {a, b, a}).hints.size(), 2u);
    // The step refuses a line as a pick. A relation can still be handed one directly as an input,
    // which the test of the hull's inputs does further down.
    EXPECT_EQ(offer(hull, {a, DECreateObject(id::line3, document, nullptr)}).answer, 0);
}

// The finish flag does the work of the repeated pick: four different corners are offered, none
// twice, and the step still answers 2.
TEST_F(PolynetConstructionTest, TheFinishEventCompletesTheHullOfATetrahedronsCorners)
{
    sDEObject* hull = DECreateObject(id::polynet_convex_by_n_points3, document, nullptr);
    std::vector<sDEObject*> corners{point(0, 0, 0), point(1, 0, 0), point(0, 1, 0), point(0, 0, 1)};
    Step finished = offer(hull, corners, {.finish = true});
    ASSERT_EQ(finished.answer, 2);
    settle(finished);
    EXPECT_EQ(type(finished.created[1]), DE_POLYNET_TETRAHEDRON);

    // The same corners in another order make the same hull; one corner fewer does not.
    sDEObject* same = construct(id::polynet_convex_by_n_points3, {corners[3], corners[1], corners[0], corners[2], corners[3]});
    // This hull closes on corners[0] and so keeps three inputs. It lacks the corner at (0, 0, 1),
    // which is enough to make the incidence answer 0 below.
    sDEObject* fewer = construct(id::polynet_convex_by_n_points3, {corners[0], corners[1], corners[2], corners[0]});
    ASSERT_TRUE(same && fewer);
    // The question goes to the relation and takes the other net as its data. Both hulls were
    // picked in different orders, so the answer 1 shows that the order of inputs does not count.
    EXPECT_EQ(DEProcessMessage(finished.created[0], de::id::is_incident_to, same), 1);
    EXPECT_EQ(DEProcessMessage(finished.created[0], de::id::is_incident_to, fewer), 0);
    // The net from the tetrahedron helper has the very same corners, yet the answer is 0: equal
    // geometry alone does not make a net incident to the hull's relation.
    EXPECT_EQ(DEProcessMessage(finished.created[0], de::id::is_incident_to, tetrahedron(corners)), 0);
}

// The hull of points, a segment's ends, a polygon's and a net's vertices; inputs that stand for
// no points, and points the kernel makes no solid of, leave it undefined and its type as it was.
TEST_F(PolynetConstructionTest, TheHullTakesEveryInputsPointsAndPublishesOnlyTheKernelsSolids)
{
    sDEObject* a = point(0, 0, 0);
    sDEObject* b = point(2, 0, 0);
    sDEObject* segment = construct(id::segment_by_two_points3, {point(0, 2, 0), point(0, 0, 2)});
    sDEObject* triangle = construct(id::triangle_by_three_points3, {point(0, 0, 0), point(2, 0, 0), point(0, 2, 0)});
    sDEObject* box = construct(id::box_by_two_points3, {point(5, 5, 5), point(6, 6, 6)});
    ASSERT_TRUE(segment && triangle && box);
    // A type of 0 marks a case whose output must stay undefined. The loop then expects the type
    // that was set beforehand instead.
    struct Case {
        const char* name;
        std::vector<sDEObject*> inputs;
        int type;
    };
    // The type follows the points handed in, not the distinct ones. Points a and b with the
    // segment's two ends give four, a tetrahedron. The triangle and the segment give 3 + 2 = 5
    // with (0, 2, 0) occurring twice, and although only four places are distinct the expected type
    // is convex.
    const Case cases[] = {
        {"points and a segment", {a, b, segment}, DE_POLYNET_TETRAHEDRON},
        {"a triangle and a segment", {triangle, segment}, DE_POLYNET_CONVEX},
        {"a box and a point", {box, a}, DE_POLYNET_CONVEX},
        {"collinear points", {a, b, point(4, 0, 0)}, 0},
        {"a line", {a, b, line({0, 0, 0}, {0, 0, 1})}, 0},
    };
    for (const Case& k : cases) {
        // The relation is built directly, without the picking step, so inputs that the step would
        // refuse, such as the line, reach operate.
        sDEObject* r = relation(id::polynet_convex_by_n_points3, {{id::in_objects, k.inputs}}, id::polynet3, id::out_polynet);
        sDEObject* out = DEGetAttributeElement(r, id::out_polynet, 0);
        // The output is given type 7 and no net before the computation. A successful hull must
        // overwrite the 7, and a failed one must leave it, so both outcomes can be told apart from
        // an output that merely started at 0.
        DEPolynet3Info before{7, nullptr, 0};
        DEProcessMessage(out, id::set_polynet3_info, &before);
        // Operate answers 1 in the failing cases too. Failure shows only in the output's defined
        // state, so a caller cannot use the answer to detect it.
        EXPECT_EQ(DEProcessMessage(r, de::id::operate, nullptr), 1) << k.name;
        EXPECT_EQ(isDefined(out), k.type != 0) << k.name;
        EXPECT_EQ(type(out), k.type != 0 ? k.type : 7) << k.name;
    }
}

TEST_F(PolynetConstructionTest, TheHullsRootsAreItsPointsAndTheRootsOfItsOtherInputs)
{
    sDEObject* a = point(0, 0, 0);
    sDEObject* p = point(0, 2, 0);
    sDEObject* q = point(0, 0, 2);
    sDEObject* segment = construct(id::segment_by_two_points3, {p, q});
    sDEObject* r = relation(id::polynet_convex_by_n_points3, {{id::in_objects, {a, segment}}}, id::polynet3, id::out_polynet);
    std::vector<sDEObject*> roots;
    // The adapter appends whatever is written to its stream to roots. The message gets only a
    // pointer to the stream, so adapter, stream and vector must all outlive the call.
    DEObjectStreamToVector toRoots(roots);
    sDEObjectStream stream = toRoots.stream();
    DEFreeTranslateRoots ftr{};
    ftr.roots = &stream;
    EXPECT_EQ(DEProcessMessage(r, de::id::get_translation_roots, &ftr), 1);
    // Point a is a root itself, while the segment is replaced by the points it was built on, p and
    // q. The roots come in the order of the inputs.
    EXPECT_EQ(roots, (std::vector<sDEObject*>{a, p, q}));
    EXPECT_TRUE(streamed(r, de::id::stream_incident_objects).empty());

    addString(L"pcbnp3_description_string", L"hull of ${0}");
    // The description carries the identifier of the output net, which is only known at run time,
    // so the expected text is assembled from it.
    const std::wstring out = std::to_wstring(DEGetID(DEGetAttributeElement(r, id::out_polynet, 0)));
    // The 2 counts the inputs, a and the segment, not the three points they stand for. The rest is
    // a link that unfolds the field named parents, which is requested separately below.
    EXPECT_EQ(description(r), L"hull of 2<t3anchor index=" + out + L" facet=parents>[...]</t3anchor>");
    Pieces parents;
    DEGetTextField gtf{};
    gtf.name = L"parents";
    gtf.out = &parents.stream;
    EXPECT_EQ(DEProcessMessage(r, de::id::get_text_field, &gtf), 1);
    // The parents field lists the direct inputs by identifier, each followed by a line break,
    // including the last. The segment appears as itself here, unlike in the roots, where its end
    // points take its place.
    EXPECT_EQ(parents.all(), L"${" + std::to_wstring(DEGetID(a)) + L"}<br>${" + std::to_wstring(DEGetID(segment)) + L"}<br>");
}

// Shares one source net and one copy tool between the copy tests. The source is set on the tool as
// an attribute in SetUp, so the tests pick only the three target points.
class CopyTest : public PolynetTest {
protected:
    void SetUp() override
    {
        PolynetTest::SetUp();
        source = tetrahedron();
        ASSERT_NE(source, nullptr);
        tool = DECreateObject(id::polynet_copy_by_three_points3, document, nullptr);
        DESetAttribute(tool, id::in_polynet, 1, &source);
    }

    // The relation of a copy on the three points, with Shift held at the last pick or not.
    sDEObject* copy(std::vector<sDEObject*> points, bool shift)
    {
        Step step = offer(tool, std::move(points), {.modifiers = shift ? 4 : 0});
        EXPECT_EQ(step.answer, 2);
        EXPECT_EQ(step.prompt, prompt(L"pcbtp3_and_by_x_string"));
        // The expectations above do not stop the helper when they fail, so this check keeps the
        // indexing of created in range. Callers get null instead of a relation and have to assert
        // on it.
        if (step.created.size() != 2)
            return nullptr;
        settle(step);
        EXPECT_TRUE(isDefined(step.created[1]));
        // The source is a tetrahedron, but its copy is published with the general convex type.
        EXPECT_EQ(type(step.created[1]), DE_POLYNET_CONVEX);
        return step.created[0];
    }

    static sDEObject* out(sDEObject* r) { return DEGetAttributeElement(r, id::out_polynet, 0); }

    // Serializes the relation under a temporary parent and returns the identifiers of the child
    // elements in order, with the message's own answer in *answer. The identifiers are copied out
    // before the tree is destroyed, so nothing returned points into it.
    static std::vector<int> written(sDEObject* r, int* answer)
    {
        sDETreeRep* parent = DECreateTreeRep(1, nullptr);
        *answer = DEProcessMessage(r, de::id::serialize_elements, parent);
        std::vector<int> ids;
        for (sDETreeRep* e = parent->child; e; e = e->next)
            ids.push_back(e->id);
        DEDestroyTreeRep(parent);
        return ids;
    }

    sDEObject* source = nullptr;
    sDEObject* tool = nullptr;
};

TEST_F(CopyTest, ACopyPutsTheFirstFaceOnThePointsAndAMirrorCopyExchangesTheFirstTwo)
{
    sDEObject* a0 = point(3, 0, 0);
    sDEObject* a1 = point(5, 0, 0);
    sDEObject* a2 = point(3, 2, 1);
    // Before the first pick the prompt is the identifier of the tool's class itself; only after a
    // pick does it become one of the named strings.
    EXPECT_EQ(offer(tool, {}).prompt, id::polynet_copy_by_three_points3);
    EXPECT_EQ(offer(tool, {a0}).prompt, prompt(L"pcbtp3_polynet_copy_by_x_string"));
    EXPECT_EQ(offer(tool, {a0, a1}).prompt, prompt(L"pcbtp3_by_x_string"));
    // After the polynet is set on the tool, the picks are points only: the source net offered as
    // the second pick is refused.
    EXPECT_EQ(offer(tool, {a0, source}).answer, 0);

    sDEObject* plain = copy({a0, a1, a2}, false);
    sDEObject* mirror = copy({a0, a1, a2}, true);
    ASSERT_TRUE(plain && mirror);
    EXPECT_EQ(attribute(plain, id::in_polynet), std::vector<sDEObject*>{source});
    // The last two arguments of vertex select a face and a corner in it. The plain copy puts
    // corners 0 and 1 of face 0 on a0 and a1; the mirror copy puts corner 0 on a1 at (5, 0, 0) and
    // corner 1 on a0 at (3, 0, 0).
    EXPECT_TRUE(near(vertex(out(plain), 0, 0), {3, 0, 0}, 1e-6));
    EXPECT_TRUE(near(vertex(out(plain), 0, 1), {5, 0, 0}, 1e-6));
    EXPECT_TRUE(near(vertex(out(mirror), 0, 0), {5, 0, 0}, 1e-6));
    EXPECT_TRUE(near(vertex(out(mirror), 0, 1), {3, 0, 0}, 1e-6));

    int answer = 0;
    // A plain copy writes no element and answers 0, so a missing flag in a document has to be read
    // as a plain copy. Only a mirror copy writes invert.
    EXPECT_TRUE(written(plain, &answer).empty());
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(written(mirror, &answer), std::vector<int>{id::invert});
    EXPECT_EQ(answer, 1);

    // Read back, the flag makes the same copy.
    sDEObject* reread = relation(id::polynet_copy_by_three_points3, {{id::in_points, {a0, a1, a2}}, {id::in_polynet, {source}}},
                                 id::polynet3, id::out_polynet);
    DEElement invert{id::invert, L"true"};
    EXPECT_EQ(DEProcessMessage(reread, de::id::parse_element, &invert), 1);
    // Parsing sets the flag, and the net is computed again here before its vertices are read; they
    // then match the mirror copy's.
    DEProcessMessage(reread, de::id::operate, nullptr);
    EXPECT_TRUE(near(vertex(out(reread), 0, 0), {5, 0, 0}, 1e-6));
    // Unreadable text answers 0 and does not keep the earlier true: the relation writes no invert
    // element afterwards, so it is a plain copy again.
    DEElement unreadable{id::invert, L"maybe"};
    EXPECT_EQ(DEProcessMessage(reread, de::id::parse_element, &unreadable), 0);
    EXPECT_TRUE(written(reread, &answer).empty());
}

// Exchanging the first two points and mirroring cancel out. The mirror copy on (a0, a1, a2) and
// the plain copy on (a1, a0, a2) both put corner 0 on a1 and corner 1 on a0, so they are incident
// to each other. Changing just one of the two gives a different copy.
TEST_F(CopyTest, CopiesOfTheSameHandOnTheSamePointsAreIncidentWhateverTheyCopy)
{
    sDEObject* a0 = point(3, 0, 0);
    sDEObject* a1 = point(5, 0, 0);
    sDEObject* a2 = point(3, 2, 1);
    sDEObject* mirror = copy({a0, a1, a2}, true);
    sDEObject* swappedPlain = copy({a1, a0, a2}, false);
    sDEObject* plain = copy({a0, a1, a2}, false);
    sDEObject* swappedMirror = copy({a1, a0, a2}, true);
    // The cyclic order a1, a2, a0 uses the same three points but puts corner 0 on a1 and corner 1
    // on a2, so it is expected not to be incident to the plain copy.
    sDEObject* rotated = copy({a1, a2, a0}, false);
    ASSERT_TRUE(mirror && swappedPlain && plain && swappedMirror && rotated);
    struct Case {
        sDEObject* relation;
        sDEObject* other;
        int answer;
    };
    const Case cases[] = {
        {mirror, swappedPlain, 1}, {swappedPlain, mirror, 1}, {plain, swappedMirror, 1}, {mirror, plain, 0},
        {plain, swappedPlain, 0},  {plain, rotated, 0},       {plain, source, 0},
    };
    // Each case asks one relation about the output net of the other. The first pair is asked both
    // ways round, to show that the answer is symmetric. The source net itself, in the last case,
    // answers 0.
    for (const Case& k : cases)
        EXPECT_EQ(DEProcessMessage(k.relation, de::id::is_incident_to, out(k.other)), k.answer);

    // Another source does not matter.
    sDEObject* box = construct(id::box_by_two_points3, {point(0, 0, 0), point(1, 2, 3)});
    // Changes the source for later copies made with this tool. The plain copy made earlier is then
    // compared with a copy of the box on the same points, and the answer 1 shows that the source
    // is not compared.
    DESetAttribute(tool, id::in_polynet, 1, &box);
    sDEObject* ofBox = copy({a0, a1, a2}, false);
    EXPECT_EQ(DEProcessMessage(plain, de::id::is_incident_to, out(ofBox)), 1);

    // Only the first two points are reported as incident, the ones that carry corners 0 and 1 in
    // the first copy test. The third point, a2, is left out.
    EXPECT_EQ(streamed(plain, de::id::stream_incident_objects), (std::vector<sDEObject*>{a0, a1}));
}

TEST_F(CopyTest, WithoutAPolynetToCopyTheToolTakesNoPick)
{
    sDEObject* bare = DECreateObject(id::polynet_copy_by_three_points3, document, nullptr);
    Step none = offer(bare, {});
    EXPECT_EQ(none.answer, 0);
    EXPECT_EQ(none.prompt, 0);
    EXPECT_EQ(offer(bare, {point(0, 0, 0)}).answer, 0);
    // A null data pointer makes this message answer -1 and leaves a failed check in the console,
    // which the next line looks for by module and condition.
    EXPECT_EQ(DEProcessMessage(bare, id::set_polynet_copy_orientation, nullptr), -1);
    EXPECT_TRUE(console.reported(L"src/polynet-copy-by-three-points3", L"data != 0"));
}

TEST_F(PolynetConstructionTest, AHalfSpaceCutKeepsTheSideOfItsPoint)
{
    sDEObject* solid = tetrahedron();
    // The four numbers are the coefficients of the plane's equation, here z - 0.5 = 0. The side
    // point at the origin gives -0.5, so the part below z = 0.5 is the one kept.
    sDEObject* cutter = plane(0, 0, 1, -0.5);
    sDEObject* side = point(0, 0, 0);
    sDEObject* tool = DECreateObject(id::polynet_intersection_with_half_space3, document, nullptr);
    EXPECT_EQ(offer(tool, {solid}).prompt, prompt(L"piwhs3_cut_x_string"));
    EXPECT_EQ(offer(tool, {solid, cutter}).prompt, prompt(L"piwhs3_cut_by_half_space_defined_by_x_string"));
    Step made = offer(tool, {solid, cutter, side});
    ASSERT_EQ(made.answer, 2);
    EXPECT_EQ(made.prompt, prompt(L"piwhs3_cut_by_half_space_containing_x_string"));
    settle(made);
    sDEObject* cut = made.created[1];
    EXPECT_TRUE(isDefined(cut));
    EXPECT_EQ(type(cut), DE_POLYNET_CONVEX);
    // Every vertex of the cut lies at or below the plane.
    const DEPolynet3Info cutInfo = info(cut);
    // Reads three corners per face, the number that even the smallest face has. The allowance of
    // 1e-9 covers rounding of the vertices that the cut creates on the plane itself.
    for (int f = 0; f < mk->GetNetNFaces(cutInfo.handle); ++f)
        for (int k = 0; k < 3; ++k)
            EXPECT_LE(vertex(cutInfo.handle, f, k)[2], 0.5 + 1e-9);
    EXPECT_EQ(attribute(made.created[0], id::in_polynet), std::vector<sDEObject*>{solid});

    // Nets that are not closed convex solids, and a side point on the plane, are refused.
    struct Case {
        const char* name;
        std::vector<sDEObject*> picks;
    };
    // A side point on the plane selects neither half: (3, 1, 0.5) gives 0.5 - 0.5 = 0. This has to
    // be caught whichever of the plane and the point comes last, hence the two orders.
    const Case refused[] = {
        {"a star solid", {retyped(solid, 5)}},
        {"a folded net", {retyped(solid, DE_POLYNET_FOLDED)}},
        {"a flat net", {retyped(solid, DE_POLYNET_FLAT)}},
        {"a point on the plane", {cutter, point(3, 1, 0.5)}},
        {"a point on the plane picked first", {point(3, 1, 0.5), solid, cutter}},
        {"two points", {side, point(1, 1, 1)}},
        {"two nets", {solid, solid}},
    };
    for (const Case& k : refused)
        EXPECT_EQ(offer(tool, k.picks).answer, 0) << k.name;

    // A source that no longer is a closed solid leaves the cut undefined.
    DEPolynet3Info flat{DE_POLYNET_FLAT, nullptr, 0};
    // Replaces the source's data behind the finished relation and then runs operate by hand. The
    // relation has to check its input again at this point, since the check made while picking no
    // longer holds.
    DEProcessMessage(solid, id::set_polynet3_info, &flat);
    DEProcessMessage(made.created[0], de::id::operate, nullptr);
    EXPECT_FALSE(isDefined(cut));
}

// What a document keeps of the cut is the cut: its net's text, read by a polynet that does not
// recompute it, gives the cut's faces with the same edges in the same order, none above the plane.
TEST_F(PolynetConstructionTest, ASavedCutReadsBackAsTheCut)
{
    sDEObject* tool = DECreateObject(id::polynet_intersection_with_half_space3, document, nullptr);
    Step made = offer(tool, {tetrahedron(), plane(0, 0, 1, -0.5), point(0, 0, 0)});
    ASSERT_EQ(made.answer, 2);
    settle(made);
    sDEObject* cut = made.created[1];
    ASSERT_TRUE(isDefined(cut));

    sDETreeRep* parent = DECreateTreeRep(de::id::object, nullptr);
    ASSERT_GE(DEProcessMessage(cut, de::id::serialize_elements, parent), 0);
    std::wstring text;
    // The text belongs to the tree, so it is copied into a string before the tree is destroyed.
    for (sDETreeRep* e = parent->child; e; e = e->next)
        if (e->id == de::id::value)
            text = e->text;
    DEDestroyTreeRep(parent);
    ASSERT_FALSE(text.empty());
    // This net is created on its own, with no relation to compute it, so everything it holds after
    // parsing comes from the text.
    sDEObject* read = DECreateObject(id::polynet3, document, nullptr);
    DEElement value{de::id::value, text.c_str()};
    ASSERT_EQ(DEProcessMessage(read, de::id::parse_element, &value), 1);

    // Each face's edges as their end points, edge by edge until the kernel has no more.
    auto edges = [&](sMKNet3* net, int face) {
        // Walks the edges of one face by index until the kernel stops answering 1, so the number
        // of edges need not be known. The two kernel points are reused for each edge and must be
        // destroyed by hand before returning.
        std::vector<std::array<double, 6>> found;
        sMKPoint3* a = mk->CreatePoint3();
        sMKPoint3* b = mk->CreatePoint3();
        for (int k = 0; mk->GetNetEdgeVertices3(net, face, k, a, b) == 1; ++k) {
            double p[4], q[4];
            mk->GetPointDoubleCoordinates3(a, p);
            mk->GetPointDoubleCoordinates3(b, q);
            // The kernel returns homogeneous coordinates, so x, y and z are divided by the fourth:
            // (2, 0, 1, 2) stands for (1, 0, 0.5). Without the division, two equal points with
            // different scales would compare as different.
            found.push_back({p[0] / p[3], p[1] / p[3], p[2] / p[3], q[0] / q[3], q[1] / q[3], q[2] / q[3]});
        }
        mk->DestroyPoint3(a);
        mk->DestroyPoint3(b);
        return found;
    };
    sMKNet3* computed = info(cut).handle;
    sMKNet3* saved = info(read).handle;
    // This must stop the test on a mismatch, because the loop below uses the computed net's face
    // numbers on the saved net as well. The check on the edge counts guards the indexing in the
    // same way.
    ASSERT_EQ(mk->GetNetNFaces(saved), mk->GetNetNFaces(computed));
    for (int f = 0; f < mk->GetNetNFaces(computed); ++f) {
        const auto want = edges(computed, f);
        const auto got = edges(saved, f);
        ASSERT_EQ(got.size(), want.size()) << "face " << f;
        for (std::size_t k = 0; k < want.size(); ++k)
            for (int i = 0; i < 6; ++i) {
                EXPECT_NEAR(got[k][i], want[k][i], 1e-9) << "face " << f << " edge " << k;
                // Entries 2 and 5 are the z coordinates of the edge's two ends, and only these are
                // bound by the plane z = 0.5.
                if (i == 2 || i == 5) {
                    EXPECT_LE(got[k][i], 0.5 + 1e-9) << "face " << f << " edge " << k;
                }
            }
    }
}

class VisibleCutTest : public PolynetTest {
protected:
    // The cut's step of a plane and a net picked along the ray direction, with Option or not.
    Step cut(std::vector<sDEObject*> picks, std::array<double, 3> direction, int modifiers = 0)
    {
        // The pick vector lives only until this function returns, while callers settle the step
        // later. The step must therefore take what it needs from the ray during the offer.
        DEPickVector pv{};
        pv.hasRay = true;
        pv.origin[2] = 10;
        std::copy(direction.begin(), direction.end(), pv.direction);
        sDEObject* tool = DECreateObject(id::polynet_intersection_with_visible_half_space3, document, nullptr);
        return offer(tool, std::move(picks), {.modifiers = modifiers, .pickVector = &pv});
    }

    // Reads the orientation back through serialization, as a document would store it. The result
    // stays 0 if no such element is written, which differs from both real values, 1 and -1.
    int orientation(sDEObject* relation)
    {
        sDETreeRep* parent = DECreateTreeRep(1, nullptr);
        EXPECT_EQ(DEProcessMessage(relation, de::id::serialize_elements, parent), 1);
        int value = 0;
        for (sDETreeRep* e = parent->child; e; e = e->next)
            if (e->id == id::orientation)
                DEParseInt(e->text, nullptr, &value);
        DEDestroyTreeRep(parent);
        return value;
    }
};

TEST_F(VisibleCutTest, TheKeptSideFacesTheViewerUnlessOptionIsHeld)
{
    sDEObject* solid = tetrahedron();
    sDEObject* cutter = plane(0, 0, 1, -0.5);
    struct Case {
        std::vector<sDEObject*> picks;
        std::array<double, 3> direction;
        int modifiers;
        int orientation;
        const wchar_t* prompt;
    };
    // The orientation is the sign of the ray direction's product with the plane's normal (0, 0,
    // 1). Direction (0, 0, -1) gives -1; (0.6, 0, 0.8) gives 0.8 and so 1; (1, 0, 0) gives 0,
    // which counts as 1. Modifier 8, the Option key, negates the result. The prompt depends on
    // which kind was picked last, the plane or the net.
    const Case cases[] = {
        {{solid, cutter}, {0, 0, -1}, 0, -1, L"piwvhs3_defined_by_x_string"},
        {{cutter, solid}, {0, 0, -1}, 8, 1, L"piwvhs3_x_string"},
        {{cutter, solid}, {0.6, 0, 0.8}, 0, 1, L"piwvhs3_x_string"},
        {{cutter, solid}, {1, 0, 0}, 0, 1, L"piwvhs3_x_string"},
        {{cutter, solid}, {1, 0, 0}, 8, -1, L"piwvhs3_x_string"},
    };
    for (const Case& k : cases) {
        Step step = cut(k.picks, k.direction, k.modifiers);
        ASSERT_EQ(step.answer, 2);
        EXPECT_EQ(step.prompt, prompt(k.prompt));
        ASSERT_EQ(classes(step.created), (std::vector<int>{id::polynet_intersection_with_visible_half_space3, id::polynet3, id::point3}));
        // Besides the relation and its net, this step creates the side point itself, where the
        // half-space cut has it picked. For orientation -1 the expected point is (1, 1, 1)
        // reflected in z = 0.5, which is (1, 1, 0).
        sDEObject* generated = step.created[2];
        EXPECT_EQ(DECheckObjectStateBits(generated, 0x101, 0x101), 1);
        EXPECT_EQ(orientation(step.created[0]), k.orientation);
        settle(step);
        EXPECT_TRUE(isDefined(step.created[1]));
        EXPECT_EQ(type(step.created[1]), DE_POLYNET_CONVEX);
        // The side point is (1, 1, 1) above the plane, or its mirror image below it.
        EXPECT_TRUE(near(at(generated), {1, 1, k.orientation > 0 ? 1.0 : 0.0}));
    }
}

TEST_F(VisibleCutTest, APlaneThroughTheSidePointLeavesItWhereItIs)
{
    // The plane is x + y + z = 3, and 1 + 1 + 1 = 3 puts the side point on it. The downward ray
    // asks for the mirror image, but a point on the plane is its own reflection.
    Step step = cut({plane(1, 1, 1, -3), tetrahedron({point(0, 0, 0), point(3, 0, 0), point(0, 3, 0), point(0, 0, 3)})},
                    {0, 0, -1});
    ASSERT_EQ(step.answer, 2);
    settle(step);
    EXPECT_TRUE(near(at(step.created[2]), {1, 1, 1}));
}

TEST_F(VisibleCutTest, PicksOfTheWrongKindOrRoleAreRefused)
{
    sDEObject* solid = tetrahedron();
    sDEObject* cutter = plane(0, 0, 1, -0.5);
    EXPECT_EQ(cut({cutter}, {0, 0, 1}).prompt, prompt(L"piwvhs3_cut_by_half_space_defined_by_x_string"));
    EXPECT_EQ(cut({solid}, {0, 0, 1}).prompt, prompt(L"piwvhs3_cut_x_string"));
    // One plane and one net are needed, in either order. A second pick of the same kind, a pick
    // beyond the two, a net of type 5 and a point are refused; the side comes from the ray, so
    // there is no role for a point.
    const std::vector<sDEObject*> refused[] = {
        {cutter, cutter}, {solid, solid}, {point(0, 0, 0)}, {retyped(solid, 5)}, {cutter, solid, solid},
    };
    for (const auto& picks : refused)
        EXPECT_EQ(cut(picks, {0, 0, 1}).answer, 0);
}

TEST_F(VisibleCutTest, TheOrientationIsReadCopiedAndComparedByEquivalence)
{
    sDEObject* solid = tetrahedron();
    sDEObject* cutter = plane(0, 0, 1, -0.5);
    Step first = cut({cutter, solid}, {0, 0, -1});
    Step same = cut({solid, cutter}, {0, 0, -1});
    Step other = cut({cutter, solid}, {0, 0, 1});
    for (const Step* s : {&first, &same, &other})
        settle(*s);
    // The two cuts were picked in opposite orders with the same ray. They are equivalent because
    // plane, net and orientation agree. The cut seen from the other side differs in orientation,
    // and the solid itself is no such cut.
    sDEObject* pair[2] = {first.created[1], same.created[1]};
    EXPECT_EQ(DEProcessMessage(first.created[0], de::id::are_objects_equivalent, pair), 1);
    pair[1] = other.created[1];
    EXPECT_EQ(DEProcessMessage(first.created[0], de::id::are_objects_equivalent, pair), 0);
    pair[1] = solid;
    EXPECT_EQ(DEProcessMessage(first.created[0], de::id::are_objects_equivalent, pair), 0);

    // This relation starts with orientation 1 and first has -1, so the value read after copying
    // can only have come from the copy.
    sDEObject* r = other.created[0];
    EXPECT_EQ(DEProcessMessage(r, de::id::copy_from, first.created[0]), 1);
    EXPECT_EQ(orientation(r), -1);
    DEElement x{id::orientation, L"x"};
    // Leading blanks in the text are accepted, while text that is no number, as in x, answers -1.
    DEElement one{id::orientation, L"  1"};
    EXPECT_EQ(DEProcessMessage(r, de::id::parse_element, &x), -1);
    EXPECT_EQ(DEProcessMessage(r, de::id::parse_element, &one), 1);
    EXPECT_EQ(orientation(r), 1);
}

TEST_F(PolynetConstructionTest, PrismsAndPyramidsOverPolygons)
{
    sDEObject* a = point(0, 0, 0);
    sDEObject* b = point(1, 0, 0);
    sDEObject* c = point(1, 1, 0);
    sDEObject* d = point(0, 1, 0);
    sDEObject* triangle = construct(id::triangle_by_three_points3, {a, b, c});
    // The polygon step is closed like the hull, by repeating the first point, so five picks give a
    // square.
    sDEObject* square = construct(id::polygon_by_n_coplanar_points3, {a, b, c, d, a});
    sDEObject* up = vector({0, 0, 2});
    sDEObject* apex = point(0.5, 0.5, 1);
    ASSERT_TRUE(triangle && square);
    struct Case {
        const char* name;
        int classId;
        std::vector<sDEObject*> picks;
        const wchar_t* prompt;
        int type;
    };
    // The type depends on the base: a triangle and an apex have four corners and make a
    // tetrahedron, while a square base gives five corners and the general convex type. A prism
    // over a triangle already has six. The prompts change with the kind of the last pick.
    const Case cases[] = {
        {"prism", id::polynet_product_of_subplane_and_vector3, {triangle, up}, L"pposav_by_x_string", DE_POLYNET_CONVEX},
        {"prism of a square", id::polynet_product_of_subplane_and_vector3, {up, square}, L"pposav_of_x_string", DE_POLYNET_CONVEX},
        {"pyramid", id::polynet_by_polygon_and_point3, {triangle, apex}, L"pbpap_with_vertex_x_string", DE_POLYNET_TETRAHEDRON},
        {"pyramid of a square", id::polynet_by_polygon_and_point3, {apex, square}, L"pbpap_with_base_x_string", DE_POLYNET_CONVEX},
    };
    for (const Case& k : cases) {
        sDEObject* tool = DECreateObject(k.classId, document, nullptr);
        Step step = offer(tool, k.picks);
        ASSERT_EQ(step.answer, 2) << k.name;
        EXPECT_EQ(step.prompt, prompt(k.prompt)) << k.name;
        settle(step);
        EXPECT_TRUE(isDefined(step.created[1])) << k.name;
        EXPECT_EQ(type(step.created[1]), k.type) << k.name;
        // A pyramid hands its base and apex as incident objects, so it lies on itself; a prism
        // hands no vector and never does.
        const int onItself = k.classId == id::polynet_by_polygon_and_point3 ? 1 : 0;
        EXPECT_EQ(DEProcessMessage(step.created[0], de::id::is_incident_to, step.created[1]), onItself) << k.name;
    }
    // An apex in the polygon's plane makes no pyramid.
    sDEObject* flat = construct(id::polynet_by_polygon_and_point3, {triangle, point(3, 3, 0)});
    // The construction does go through and yields a net object; only its state is undefined. The
    // two checks keep a refused construction apart from one without a solid.
    ASSERT_NE(flat, nullptr);
    EXPECT_FALSE(isDefined(flat));
}

TEST_F(PolynetConstructionTest, PrismAndPyramidStepsTakeOnePolygonAndOneVectorOrApex)
{
    sDEObject* a = point(0, 0, 0);
    sDEObject* b = point(1, 0, 0);
    sDEObject* triangle = construct(id::triangle_by_three_points3, {a, b, point(0, 1, 0)});
    sDEObject* halfPlane = construct(id::half_plane_by_three_points3, {a, b, point(0, 1, 0)});
    sDEObject* up = vector({0, 0, 1});
    sDEObject* prism = DECreateObject(id::polynet_product_of_subplane_and_vector3, document, nullptr);
    sDEObject* pyramid = DECreateObject(id::polynet_by_polygon_and_point3, document, nullptr);
    struct Case {
        const char* name;
        sDEObject* tool;
        std::vector<sDEObject*> picks;
        int answer;
        const wchar_t* prompt;
    };
    // One polygon and one vector or apex are taken in either order, and the same kind twice is
    // refused. A half-plane is refused as a base because it is unbounded and has no closed ring of
    // vertices. A null prompt means that the prompt is not checked.
    const Case cases[] = {
        {"prism after a vector", prism, {up}, 1, L"pposav_prism_by_x_string"},
        {"prism after a polygon", prism, {triangle}, 1, L"pposav_prism_of_x_string"},
        {"prism of a half-plane", prism, {halfPlane}, 0, nullptr},
        {"prism of two vectors", prism, {up, up}, 0, nullptr},
        {"prism of a point", prism, {a}, 0, nullptr},
        {"pyramid after a point", pyramid, {a}, 1, L"pbpap_pyramid_with_vertex_x_string"},
        {"pyramid after a polygon", pyramid, {triangle}, 1, L"pbpap_pyramid_with_base_x_string"},
        {"pyramid on a half-plane", pyramid, {a, halfPlane}, 0, nullptr},
        {"pyramid of two points", pyramid, {a, b}, 0, nullptr},
        {"pyramid of a vector", pyramid, {up}, 0, nullptr},
    };
    for (const Case& k : cases) {
        Step step = offer(k.tool, k.picks);
        EXPECT_EQ(step.answer, k.answer) << k.name;
        if (k.prompt) {
            EXPECT_EQ(step.prompt, prompt(k.prompt)) << k.name;
        }
        EXPECT_TRUE(step.created.empty()) << k.name;
    }
}

TEST_F(PolynetConstructionTest, TheTetrahedronStepShowsTheSegmentAndTheTriangleOfItsPicks)
{
    sDEObject* a = point(0, 0, 0);
    sDEObject* b = point(1, 0, 0);
    sDEObject* c = point(0, 1, 0);
    sDEObject* d = point(0, 0, 1);
    sDEObject* tool = DECreateObject(id::tetrahedron_by_four_points3, document, nullptr);
    struct Case {
        std::vector<sDEObject*> picks;
        int answer;
        const wchar_t* prompt;
        std::vector<int> hints;
    };
    // Repeating a point is refused here, where the hull step would take it as the closing pick.
    // The new point at (0, 1, 0) is a different object from c and is refused as well, so positions
    // are compared and not only identities. A fifth pick is refused too.
    const Case cases[] = {
        {{a}, 1, L"tbfp3_tetrahedron_by_x_string", {}},
        {{a, b}, 1, L"tbfp3_by_x_string", {id::segment_by_two_points3, id::subline3}},
        {{a, b, c}, 1, L"tbfp3_by_x_string", {id::triangle_by_three_points3, id::subplane3}},
        {{a, b, c, d}, 2, L"tbfp3_and_by_x_string", {}},
        {{a, b, a}, 0, nullptr, {}},
        {{a, b, c, point(0, 1, 0)}, 0, nullptr, {}},
        {{a, b, c, d, point(2, 2, 2)}, 0, nullptr, {}},
    };
    for (const Case& k : cases) {
        Step step = offer(tool, k.picks);
        EXPECT_EQ(step.answer, k.answer) << k.picks.size();
        if (k.prompt) {
            EXPECT_EQ(step.prompt, prompt(k.prompt));
        }
        EXPECT_EQ(classes(step.hints), k.hints) << k.picks.size();
    }
    sDEObject* solid = tetrahedron({a, b, c, d});
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(type(solid), DE_POLYNET_TETRAHEDRON);
    // The incidence question is answered by the relation, so it is fetched from the net first. The
    // corners offered as d, c, a, b match in any order; replacing b by (2, 2, 2) does not.
    sDEObject* r = DEGetControllingRelation(solid);
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, tetrahedron({d, c, a, b})), 1);
    EXPECT_EQ(DEProcessMessage(r, de::id::is_incident_to, tetrahedron({d, c, a, point(2, 2, 2)})), 0);
    // Four points in one plane make a flat tetrahedron.
    sDEObject* flat = tetrahedron({a, b, c, point(1, 1, 0)});
    // Coplanar corners still give a defined net here, of the flat type, whereas the pyramid with
    // its apex in the base plane is left undefined.
    EXPECT_TRUE(isDefined(flat));
    EXPECT_EQ(type(flat), DE_POLYNET_FLAT);
}

} // namespace
} // namespace g3::test
