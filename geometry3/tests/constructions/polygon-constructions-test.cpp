// Polygons through picked points: how the open pick step grows, closes and finishes, what the
// polygon lies on, and how it describes itself.
#include "construction-fixture.h"

#include "de/de-streams.h"

namespace g3::test {
namespace {

// Polygon constructions are driven in two ways: offer plays picks to a prototype and returns a
// Step, while relation wires inputs straight into a relation and its output. A Step's answer is 0
// for a refused pick, 1 when more picks are wanted and 2 when complete, and a completed one
// creates the relation first and its output subplane second. Results made by either way must be
// settled or operated before their geometry is read. Polygons through listed points come first,
// then regular ones about an axis, then regular ones on a plane, which may store their vertex
// themselves and can be dragged.
class PolygonConstructionsTest : public ConstructionTest {
protected:
    void SetUp() override
    {
        ConstructionTest::SetUp();
        bindKeys({L"pbncp3_polygon_by_x_string", L"pbncp3_and_by_x_string", L"pbncp3_polygon_end_string"});
    }

    sDEObject* polygonPrototype() { return DECreateObject(id::polygon_by_n_coplanar_points3, document, nullptr); }

    // The points come back in index order, so comparing with a list checks the order of the cycle
    // as well as its members.
    std::vector<sDEObject*> pointsOf(sDEObject* relation)
    {
        std::vector<sDEObject*> points;
        for (int i = 0; i < DEGetAttributeSize(relation, id::in_points); ++i)
            points.push_back(DELookupAttributeElement(relation, id::in_points, i, 0, 0));
        return points;
    }

    // The relation writes the named field into the stream of out, which gathers the pieces into
    // one string. A wrong answer is recorded as a failure, but the text gathered so far is still
    // returned.
    std::wstring field(sDEObject* r, const wchar_t* name)
    {
        Pieces out;
        DEGetTextField gtf{};
        gtf.name = name;
        gtf.out = &out.stream;
        EXPECT_EQ(DEProcessMessage(r, de::id::get_text_field, &gtf), 1);
        return out.all();
    }

    // Builds the form in which descriptions refer to an object: one with id 12 gives ${12}.
    static std::wstring ref(sDEObject* o) { return L"${" + std::to_wstring(DEAssignID(o)) + L"}"; }
};

// A null object counts as class 0, so it shows up as a mismatch in a list of classes.
int classOf(sDEObject* o)
{
    return o ? DEGetClass(o) : 0;
}

TEST_F(PolygonConstructionsTest, TheStepClosesOnAnyEarlierPointAndKeepsThePointsBeforeIt)
{
    sDEObject* a = point(0, 0, 0);
    sDEObject* b = point(1, 0, 0);
    sDEObject* c = point(1, 1, 0);
    sDEObject* d = point(0, 1, 0);
    sDEObject* prototype = polygonPrototype();
    EXPECT_EQ(DEProcessMessage(prototype, de::id::get_constructor_flags, nullptr), 0x2781);

    // The closing pick b is the second point, not the first. The polygon still keeps all four
    // points a, b, c, d rather than the loop from b, and the closing pick is not added as a fifth.
    Step closed = offer(prototype, {a, b, c, d, b});
    EXPECT_EQ(closed.answer, 2);
    EXPECT_EQ(closed.prompt, prompt(L"pbncp3_polygon_end_string"));
    ASSERT_EQ(closed.created.size(), 2u);
    EXPECT_EQ(classOf(closed.created[0]), id::polygon_by_n_coplanar_points3);
    EXPECT_EQ(classOf(closed.created[1]), id::subplane3);
    EXPECT_EQ(pointsOf(closed.created[0]), (std::vector<sDEObject*>{a, b, c, d}));
    EXPECT_TRUE(closed.hints.empty());

    // A point numerically equal to an earlier one closes the polygon as well.
    Step again = offer(prototype, {a, b, c, point(1, 0, 0)});
    EXPECT_EQ(again.answer, 2);
    ASSERT_EQ(again.created.size(), 2u);
    EXPECT_EQ(pointsOf(again.created[0]), (std::vector<sDEObject*>{a, b, c}));
}

TEST_F(PolygonConstructionsTest, StepsTableOfAnswersAndWhatTheyShow)
{
    sDEObject* a = point(0, 0, 0);
    sDEObject* b = point(1, 0, 0);
    sDEObject* c = point(1, 1, 0);
    sDEObject* offPlane = point(0, 1, 1);
    sDEObject* ground = plane(0, 0, 1, 0);
    // One row holds the picks to play and what the last of them must yield. A prompt of 0 means
    // that none is shown; hints and created are lists of class ids in the order the step gives
    // them.
    struct Case {
        const char* name;
        std::vector<sDEObject*> picks;
        bool finish;
        bool hover;
        int answer;
        int prompt;
        std::vector<int> hints;
        std::vector<int> created;
    };
    const int polygon = id::polygon_by_n_coplanar_points3;
    const int growing = prompt(L"pbncp3_and_by_x_string");
    // Two points preview a segment and three preview the polygon, each as a relation followed by
    // its output. Finishing completes from three points on; with two it answers 1 like a plain
    // pick. The refused rows differ in what stays visible: picking a twice still shows the
    // segment, while closing a, b on a shows nothing, and a pick of the wrong kind loses the
    // prompt too.
    const Case cases[] = {
        {"one point", {a}, false, false, 1, prompt(L"pbncp3_polygon_by_x_string"), {}, {}},
        {"two points show the segment", {a, b}, false, false, 1, growing, {id::segment_by_two_points3, id::subline3}, {}},
        {"also while hovering", {a, b}, false, true, 1, growing, {id::segment_by_two_points3, id::subline3}, {}},
        {"finish after two shows only the segment", {a, b}, true, false, 1, growing,
         {id::segment_by_two_points3, id::subline3}, {}},
        {"three points show the polygon", {a, b, c}, false, false, 1, growing, {polygon, id::subplane3}, {}},
        {"finish after three completes", {a, b, c}, true, false, 2, prompt(L"pbncp3_polygon_end_string"), {},
         {polygon, id::subplane3}},
        {"closing on two points", {a, b, a}, false, false, 0, growing, {}, {}},
        {"closing on the same point", {a, a}, false, false, 0, growing, {id::segment_by_two_points3, id::subline3}, {}},
        {"a fourth point off the plane", {a, b, c, offPlane}, false, false, 0, growing, {}, {}},
        {"not a point", {a, ground}, false, false, 0, 0, {}, {}},
    };
    for (const Case& k : cases) {
        // A new prototype for each row keeps the rows independent, so they can be reordered or
        // extended freely.
        Step step = offer(polygonPrototype(), k.picks, {.hover = k.hover, .finish = k.finish});
        EXPECT_EQ(step.answer, k.answer) << k.name;
        EXPECT_EQ(step.prompt, k.prompt) << k.name;
        std::vector<int> hints, created;
        for (sDEObject* o : step.hints)
            hints.push_back(classOf(o));
        for (sDEObject* o : step.created)
            created.push_back(classOf(o));
        EXPECT_EQ(hints, k.hints) << k.name;
        EXPECT_EQ(created, k.created) << k.name;
    }
}

TEST_F(PolygonConstructionsTest, ThePolygonFollowsItsPointsAndIsUndefinedOffTheirPlane)
{
    sDEObject* a = freePoint(0, 0, 0);
    sDEObject* b = freePoint(2, 0, 0);
    sDEObject* c = freePoint(2, 1, 0);
    sDEObject* d = freePoint(0, 1, 0);
    // The last a closes the cycle and is not a fifth corner. The points are free so that one can
    // be moved afterwards.
    sDEObject* square = construct(id::polygon_by_n_coplanar_points3, {a, b, c, d, a});
    ASSERT_NE(square, nullptr);
    EXPECT_TRUE(isDefined(square));
    DESubplane3Info info{};
    DEProcessMessage(square, id::get_subplane3_info, &info);
    EXPECT_EQ(info.type, DE_SUBPLANE_CONVEX_POLYGON);
    // Three points always share a plane, so it takes the fourth to break it: d goes to z = 1 while
    // a, b and c stay in z = 0. No operate is sent here, as moveFree is expected to bring the
    // polygon up to date.
    moveFree(d, 0, 1, 1);
    EXPECT_FALSE(isDefined(square));
    // Being undefined must not stick: with d back in the plane the same object is defined again.
    moveFree(d, 0, 1, 0);
    EXPECT_TRUE(isDefined(square));
}

TEST_F(PolygonConstructionsTest, PolygonsThroughTheSameCycleAreIncident)
{
    sDEObject* a = point(0, 0, 0);
    sDEObject* b = point(1, 0, 0);
    sDEObject* c = point(1, 1, 0);
    sDEObject* d = point(0, 1, 0);
    // Wires the points in directly without the pick step, so every call gives a separate relation
    // with its own output, even for points already used.
    auto polygon = [&](std::vector<sDEObject*> points) {
        return relation(id::polygon_by_n_coplanar_points3, {{id::in_points, points}}, id::subplane3, id::out_subplane);
    };
    auto out = [](sDEObject* r) { return DELookupAttributeElement(r, id::out_subplane, 0, 0, 0); };
    sDEObject* abcd = polygon({a, b, c, d});
    struct Case {
        std::vector<sDEObject*> points;
        int incident;
    };
    // Only the cycle of neighbours counts, not the start or the direction. c, b, a, d is the
    // reverse of a, b, c, d begun at c, and c, d, a, b is a rotation by two. a, b, d, c joins b to
    // d, a diagonal of the first polygon, so it is another cycle; b, d, c, a is that same other
    // cycle begun at b.
    const Case cases[] = {
        {{c, b, a, d}, 1}, {{a, b, c, d}, 1}, {{c, d, a, b}, 1}, {{a, b, d, c}, 0}, {{a, b, c}, 0}, {{b, d, c, a}, 0},
    };
    // The question goes to the relation of the first polygon, and the argument is the output
    // subplane of the other one, not its relation.
    for (const Case& k : cases)
        EXPECT_EQ(DEProcessMessage(abcd, de::id::is_incident_to, out(polygon(k.points))), k.incident);
    // A triangle from a different construction shares three corners and the plane with abcd, which
    // is not enough to be incident.
    sDEObject* triangle = construct(id::triangle_by_three_points3, {a, b, c});
    ASSERT_NE(triangle, nullptr);
    EXPECT_EQ(DEProcessMessage(abcd, de::id::is_incident_to, triangle), 0);
}

TEST_F(PolygonConstructionsTest, ThreePointsDescribeATriangleAndMoreCountThemWithAnAnchorToTheirList)
{
    // The first text belongs to the triangle's key and the second to the polygon's own. Giving
    // them different wording lets the result show which of the two was used.
    addString(L"tbtp3_description_string", L"T ${0} ${1} ${2}");
    addString(L"pbncp3_description_string", L"Polygon of ${0}");
    sDEObject* a = point(0, 0, 0);
    sDEObject* b = point(1, 0, 0);
    sDEObject* c = point(1, 1, 0);
    sDEObject* d = point(0, 1, 0);
    sDEObject* three =
        relation(id::polygon_by_n_coplanar_points3, {{id::in_points, {a, b, c}}}, id::subplane3, id::out_subplane);
    // With three points the triangle's text is filled with the points themselves, in cycle order.
    EXPECT_EQ(description(three), L"T " + ref(a) + L" " + ref(b) + L" " + ref(c));
    sDEObject* four =
        relation(id::polygon_by_n_coplanar_points3, {{id::in_points, {a, b, c, d}}}, id::subplane3, id::out_subplane);
    sDEObject* out = DELookupAttributeElement(four, id::out_subplane, 0, 0, 0);
    // With four points the placeholder receives the count and an anchor instead of a list. The
    // anchor carries the id of the output subplane, not that of the relation, and names the facet
    // parents.
    EXPECT_EQ(description(four), L"Polygon of 4<t3anchor index=" + std::to_wstring(DEAssignID(out))
                                     + L" facet=parents>[...]</t3anchor>");
    // The field called parents supplies the list the anchor points to: one reference for each
    // point, in order, with a break after every one including the last.
    EXPECT_EQ(field(four, L"parents"), ref(a) + L"<br>" + ref(b) + L"<br>" + ref(c) + L"<br>" + ref(d) + L"<br>");
}

TEST_F(PolygonConstructionsTest, ItsPointsAreItsRootsAndIncidentObjects)
{
    sDEObject* a = point(0, 0, 0);
    sDEObject* b = point(1, 0, 0);
    sDEObject* c = point(1, 1, 0);
    sDEObject* r =
        relation(id::polygon_by_n_coplanar_points3, {{id::in_points, {a, b, c}}}, id::subplane3, id::out_subplane);
    // Starting from 7 makes sure that the 0 checked below was written by the message.
    int answer = 7;
    EXPECT_EQ(streamed(r, de::id::stream_incident_objects, &answer), (std::vector<sDEObject*>{a, b, c}));
    EXPECT_EQ(answer, 0);
    // The arity query asks about a possible number of points, not the number held: five is
    // accepted and two is refused, although this relation has three.
    DEQueryAttributeArity many{5, id::in_points};
    EXPECT_EQ(DEProcessMessage(r, de::id::query_attribute_arity, &many), 1);
    DEQueryAttributeArity two{2, id::in_points};
    EXPECT_EQ(DEProcessMessage(r, de::id::query_attribute_arity, &two), 0);
}

} // namespace
} // namespace g3::test

namespace g3::test {
namespace {

// Regular polygons are given by an axis and one vertex. A single class serves all the symbols, so
// the symbol, p corners joined with step q, is handed over when an object is created and shows in
// prompts, in the written element and in the subplane info.
class RegularPolygonConstructionsTest : public ConstructionTest {
protected:
    void SetUp() override
    {
        ConstructionTest::SetUp();
        bindKeys({L"out_5/2_rgon3_string", L"out_3/1_rgon3_string", L"rpbaap3_by_x_string", L"rpbaap3_around_x_string",
                  L"rpbaap3_regular_polygon_around_x_string", L"rpbaap3_regular_polygon_by_x_string"});
    }

    sDEObject* axisMember(MKRegularPolygonSymbol symbol)
    {
        return DECreateObject(id::regular_polygon_by_axis_and_point3, document, &symbol);
    }

    // The record starts zeroed and the message's answer is not checked, so this can also be asked
    // of an undefined output, as the failed polygon below needs.
    static DESubplane3Info infoOf(sDEObject* subplane)
    {
        DESubplane3Info info{};
        DEProcessMessage(subplane, id::get_subplane3_info, &info);
        return info;
    }

    // The text is in the form the parser reads back: {5/2} for a star, and just {3} when q is 1.
    static std::wstring symbolElement(sDEObject* relation) { return writtenElement(relation, id::symbol); }
};

TEST_F(RegularPolygonConstructionsTest, AxisStepsTakeALineAndAPointInEitherOrderAndNameTheMembersSymbol)
{
    sDEObject* axis = line({0, 0, 0}, {0, 0, 1});
    sDEObject* vertex = point(1, 0, 0);
    sDEObject* star = axisMember({5, 2});
    // With nothing picked yet the tool answers 1, which means it waits for input and has not
    // refused.
    EXPECT_EQ(offer(star, {}).answer, 1);

    // Either order completes, but the prompt depends on which pick came last: the vertex here
    // gives the by text, and the axis in the second half gives the around text.
    Step lineFirst = offer(star, {axis, vertex});
    EXPECT_EQ(lineFirst.answer, 2);
    EXPECT_EQ(lineFirst.prompt, prompt(L"rpbaap3_by_x_string"));
    ASSERT_EQ(lineFirst.created.size(), 2u);
    sDEObject* made = lineFirst.created[0];
    EXPECT_EQ(DELookupAttributeElement(made, id::in_line, 0, 0, 0), axis);
    EXPECT_EQ(DELookupAttributeElement(made, id::in_point, 0, 0, 0), vertex);
    EXPECT_EQ(symbolElement(made), L"{5/2}");
    // The polygon's definedness and info are read only after settling the step; the created
    // relation's inputs and symbol can be checked before that.
    settle(lineFirst);
    EXPECT_TRUE(isDefined(lineFirst.created[1]));
    EXPECT_EQ(infoOf(lineFirst.created[1]).symbol.p, 5);
    EXPECT_EQ(infoOf(lineFirst.created[1]).symbol.q, 2);

    Step pointFirst = offer(axisMember({3, 1}), {vertex, axis});
    EXPECT_EQ(pointFirst.answer, 2);
    EXPECT_EQ(pointFirst.prompt, prompt(L"rpbaap3_around_x_string"));
    ASSERT_EQ(pointFirst.created.size(), 2u);
    EXPECT_EQ(symbolElement(pointFirst.created[0]), L"{3}");

    // These rows have no name, so the number of picks labels a failure. None of them may create
    // anything, whether the answer is 1 or 0.
    struct Case {
        std::vector<sDEObject*> picks;
        int answer;
        int prompt;
    };
    const Case cases[] = {
        {{axis}, 1, prompt(L"rpbaap3_regular_polygon_around_x_string")},
        {{vertex}, 1, prompt(L"rpbaap3_regular_polygon_by_x_string")},
        {{plane(0, 0, 1, 0)}, 0, 0},
        {{axis, axis}, 0, 0},
        {{vertex, vertex}, 0, 0},
        {{axis, vertex, vertex}, 0, 0},
    };
    for (const Case& k : cases) {
        Step step = offer(star, k.picks);
        EXPECT_EQ(step.answer, k.answer) << k.picks.size();
        EXPECT_EQ(step.prompt, k.prompt) << k.picks.size();
        EXPECT_TRUE(step.created.empty());
    }
    // prompt2 is read from the message's own record, so the message is sent by hand with no input.
    // The answer is 1, as for the empty offer above, and the text must be the one of the 5/2
    // member.
    DEProcessConstructorInput pci{};
    pci.owner = document;
    EXPECT_EQ(DEProcessMessage(star, de::id::process_constructor_input, &pci), 1);
    EXPECT_EQ(pci.prompt2, prompt(L"out_5/2_rgon3_string"));
}

TEST_F(RegularPolygonConstructionsTest, AFailedPolygonStillPublishesItsKindAndSymbol)
{
    sDEObject* vertex = freePoint(1, 0, 0);
    // No symbol is given here, and the check at the end reads p = 3, so a relation made this way
    // starts as a triangle.
    sDEObject* r = relation(id::regular_polygon_by_axis_and_point3,
                            {{id::in_line, {line({0, 0, 0}, {0, 0, 1})}}, {id::in_point, {vertex}}}, id::subplane3,
                            id::out_subplane);
    sDEObject* out = DELookupAttributeElement(r, id::out_subplane, 0, 0, 0);
    DEProcessMessage(r, de::id::operate, nullptr);
    EXPECT_TRUE(isDefined(out));
    // A positive type stands for a polygon that was made; after the failure the type must be zero
    // or below while the symbol is still filled in.
    EXPECT_GT(infoOf(out).type, 0);
    // On the axis the vertex makes no polygon; the output still hears of the failed kind.
    moveFree(vertex, 0, 0, 2);
    EXPECT_FALSE(isDefined(out));
    EXPECT_LE(infoOf(out).type, 0);
    EXPECT_EQ(infoOf(out).symbol.p, 3);
    // It slides along its axis and nothing else: translate moves nothing.
    double by[3] = {1, 1, 1};
    EXPECT_EQ(DEProcessMessage(r, de::id::translate, by), 1);
    // The comparison is exact: the message is answered with 1 as handled, yet the vertex must hold
    // the very coordinates it was given.
    EXPECT_EQ(at(vertex), (std::array<double, 3>{0, 0, 2}));
}

TEST_F(RegularPolygonConstructionsTest, TheSymbolElementIsReadWithinBounds)
{
    sDEObject* r = axisMember({3, 1});
    struct Case {
        const wchar_t* text;
        int answer;
        const wchar_t* kept;
    };
    // The rows share one object and depend on their order. {1000} is the last text accepted, so
    // every refusal after it must leave exactly that symbol behind. 1000 corners pass and 1001 do
    // not. {2} has too few corners, and in {6/3} steps of 3 around six corners return to the start
    // after two.
    const Case cases[] = {
        {L"{7}", 1, L"{7}"},   {L"{5/2}", 1, L"{5/2}"}, {L"{1000}", 1, L"{1000}"}, {L"{5/2", 0, L"{1000}"},
        {L"{1001}", 0, L"{1000}"}, {L"{2}", 0, L"{1000}"}, {L"{6/3}", 0, L"{1000}"}, {L"hexa", 0, L"{1000}"},
    };
    for (const Case& k : cases) {
        DEElement e{id::symbol, k.text};
        EXPECT_EQ(DEProcessMessage(r, de::id::parse_element, &e), k.answer) << k.text;
        EXPECT_EQ(symbolElement(r), k.kept) << k.text;
    }
}

} // namespace
} // namespace g3::test

namespace g3::test {
namespace {

// Regular polygons lie on a given plane about a given centre. The vertex is either an input point
// or, when in_point is empty, kept by the relation as a vertex_position text: a position in the
// plane's own parameters followed by the vector from the centre. The helpers translate between
// that text and coordinates in space, so that the drags can be checked in numbers.
class PlaneRegularPolygonTest : public ConstructionTest {
protected:
    void SetUp() override
    {
        ConstructionTest::SetUp();
        bindKeys({L"out_3/1_rgon3_string", L"out_4/1_rgon3_string", L"rpopbcap3_regular_polygon_in_x_string",
                  L"rpopbcap3_regular_polygon_in_the_support_plane_of_x_string", L"rpopbcap3_centered_on_x_string",
                  L"rpopbcap3_by_x_string"});
    }

    sDEObject* member(MKRegularPolygonSymbol symbol)
    {
        return DECreateObject(id::regular_polygon_on_plane_by_center_and_point3, document, &symbol);
    }

    // The kernel's text of the position of (x, y, 0) in the plane z = 0 and of the vector v.
    std::wstring keptText(sDEObject* ground, double x, double y, std::array<double, 3> v, bool withVector = true)
    {
        // The plane's handle belongs to the object asked for it and is not destroyed here, unlike
        // the point, the parameter and the vector created below.
        sMKPlane3* plane = nullptr;
        DEProcessMessage(ground, de::id::get_kernel_handle, &plane);
        sMKPoint3* p = mk->CreatePoint3();
        const double xyzw[4] = {x, y, 0, 1};
        mk->SetPointDoubleCoordinates3(xyzw, p);
        sMKPlaneParameter3* position = mk->CreatePlaneParameter3();
        sMKVector3* vector = mk->CreateVector3();
        mk->SetVectorDoubleCoordinates3(v.data(), vector);
        // Both parts go through one stream into the same string, so the vector follows the
        // position directly, in the order the relation reads them.
        std::wstring text;
        MKOutStreamToString toText(text);
        sMKOutStream stream = toText.stream();
        // EXPECT is used instead of ASSERT because a fatal assertion cannot return from a function
        // with a result; this way the kernel objects below are also destroyed after a failed
        // check.
        EXPECT_GE(mk->GetParameterFromPlanePoint3(p, plane, position), 1);
        EXPECT_GE(mk->SerializePlaneParameter3(position, &stream), 0);
        // Without the vector the text is the bare position, which serves as a prefix to compare
        // with or as the start of a malformed text.
        if (withVector) {
            EXPECT_GE(mk->SerializeVector3(vector, &stream), 0);
        }
        mk->DestroyPoint3(p);
        mk->DestroyPlaneParameter3(position);
        mk->DestroyVector3(vector);
        return text;
    }

    // A polygon on the plane about the origin whose kept vertex is (1, 0, 0), read and operated.
    sDEObject* keptPolygon(sDEObject* ground)
    {
        // in_point is left out, so the relation has to hold the vertex itself. Its position must
        // be parsed before operate, which computes the polygon from it.
        sDEObject* kept = relation(id::regular_polygon_on_plane_by_center_and_point3,
                                   {{id::in_plane, {ground}}, {id::in_center, {point(0, 0, 0)}}}, id::subplane3,
                                   id::out_subplane);
        const std::wstring text = keptText(ground, 1, 0, {1, 0, 0});
        DEElement element{id::vertex_position, text.c_str()};
        EXPECT_EQ(DEProcessMessage(kept, de::id::parse_element, &element), 1);
        DEProcessMessage(kept, de::id::operate, nullptr);
        return kept;
    }

    static std::wstring writtenPosition(sDEObject* relation) { return writtenElement(relation, id::vertex_position); }

    // The point of the plane z = 0 at the position a vertex_position text begins with.
    std::array<double, 3> keptPoint(sDEObject* ground, const std::wstring& text)
    {
        sMKPlane3* plane = nullptr;
        DEProcessMessage(ground, de::id::get_kernel_handle, &plane);
        sMKPlaneParameter3* position = mk->CreatePlaneParameter3();
        sMKPoint3* p = mk->CreatePoint3();
        double xyzw[4] = {0, 0, 0, 0};
        // Parsing stops after the position, so a full text with a vector behind it can be passed
        // as it is.
        EXPECT_GE(mk->ParsePlaneParameter3(position, text.c_str(), nullptr), 0);
        EXPECT_GE(mk->GetPointFromPlaneParameter3(position, plane, p), 1);
        mk->GetPointDoubleCoordinates3(p, xyzw);
        mk->DestroyPoint3(p);
        mk->DestroyPlaneParameter3(position);
        // The kernel returns homogeneous coordinates; dividing by the fourth gives the affine
        // point.
        return {xyzw[0] / xyzw[3], xyzw[1] / xyzw[3], xyzw[2] / xyzw[3]};
    }
};

TEST_F(PlaneRegularPolygonTest, StepsTakeAPlaneThenACentreAndAVertexOnIt)
{
    sDEObject* ground = plane(0, 0, 1, 0);
    // The triangle lies in z = 0 and stands for a bounded piece of the plane. It is accepted in
    // place of a plane, with a prompt that speaks of its support plane.
    sDEObject* piece = construct(id::triangle_by_three_points3, {point(0, 0, 0), point(4, 0, 0), point(0, 4, 0)});
    ASSERT_NE(piece, nullptr);
    sDEObject* centre = point(0, 0, 0);
    sDEObject* vertex = point(1, 0, 0);
    sDEObject* square = member({4, 1});
    struct Case {
        const char* name;
        std::vector<sDEObject*> picks;
        int answer;
        int prompt;
    };
    // The picks have a fixed order here: plane, centre, vertex. Every pick must lie on the plane,
    // and the vertex must differ from the centre in position, so a new point at (0, 0, 0) is
    // refused just like the centre itself.
    const Case cases[] = {
        {"a plane", {ground}, 1, prompt(L"rpopbcap3_regular_polygon_in_x_string")},
        {"a plane piece", {piece}, 1, prompt(L"rpopbcap3_regular_polygon_in_the_support_plane_of_x_string")},
        {"a centre", {ground, centre}, 1, prompt(L"rpopbcap3_centered_on_x_string")},
        {"a point first", {centre}, 0, 0},
        {"a centre off the plane", {ground, point(0, 0, 1)}, 0, 0},
        {"a vertex off the plane", {ground, centre, point(1, 0, 1)}, 0, 0},
        {"the centre again", {ground, centre, centre}, 0, 0},
        {"a point equal to the centre", {ground, centre, point(0, 0, 0)}, 0, 0},
        {"a plane as centre", {ground, ground}, 0, 0},
    };
    for (const Case& k : cases) {
        Step step = offer(square, k.picks);
        EXPECT_EQ(step.answer, k.answer) << k.name;
        EXPECT_EQ(step.prompt, k.prompt) << k.name;
        EXPECT_TRUE(step.created.empty()) << k.name;
    }
    DEProcessConstructorInput pci{};
    pci.owner = document;
    EXPECT_EQ(DEProcessMessage(square, de::id::process_constructor_input, &pci), 1);
    EXPECT_EQ(pci.prompt2, prompt(L"out_4/1_rgon3_string"));

    // A vertex pick that would make a free point in space is refused.
    DEPickInfo inSpace{};
    inSpace.kind = 30;
    inSpace.implicit[0] = vertex;
    DEPickVector pv{};
    // The pick vector has a single entry, and pickIndex 0 names it as the source of the last pick.
    // The same three picks are accepted further down without it, so the refusal comes from the
    // entry alone.
    pv.n = 1;
    pv.entries = &inSpace;
    EXPECT_EQ(offer(square, {ground, centre, vertex}, {.pickVector = &pv, .pickIndex = 0}).answer, 0);

    Step done = offer(square, {ground, centre, vertex});
    EXPECT_EQ(done.answer, 2);
    EXPECT_EQ(done.prompt, prompt(L"rpopbcap3_by_x_string"));
    ASSERT_EQ(done.created.size(), 2u);
    EXPECT_EQ(DELookupAttributeElement(done.created[0], id::in_point, 0, 0, 0), vertex);
    settle(done);
    sDEObject* out = done.created[1];
    EXPECT_TRUE(isDefined(out));
    DESubplane3Info info{};
    DEProcessMessage(out, id::get_subplane3_info, &info);
    EXPECT_EQ(info.symbol.p, 4);
    // The polygon is incident to the plane it was built on. The second plane, x = 0, passes
    // through the centre and is still not incident.
    EXPECT_EQ(DEProcessMessage(done.created[0], de::id::is_incident_to, ground), 1);
    EXPECT_EQ(DEProcessMessage(done.created[0], de::id::is_incident_to, plane(1, 0, 0, 0)), 0);
}

TEST_F(PlaneRegularPolygonTest, AKeptVertexIsReadAsPositionAndVectorAndWrittenBack)
{
    sDEObject* ground = plane(0, 0, 1, 0);
    sDEObject* centre = freePoint(0, 0, 0);
    sDEObject* kept = relation(id::regular_polygon_on_plane_by_center_and_point3,
                               {{id::in_plane, {ground}}, {id::in_center, {centre}}}, id::subplane3, id::out_subplane);
    sDEObject* out = DELookupAttributeElement(kept, id::out_subplane, 0, 0, 0);
    const std::wstring text = keptText(ground, 1, 0, {1, 0, 0});
    DEElement element{id::vertex_position, text.c_str()};
    EXPECT_EQ(DEProcessMessage(kept, de::id::parse_element, &element), 1);
    DEProcessMessage(kept, de::id::operate, nullptr);
    EXPECT_TRUE(isDefined(out));

    // The text is written anew at each call, so the same lambda shows the state before and after
    // the centre moves.
    auto written = [&] { return writtenPosition(kept); };
    // Before anything moves, reading and writing must give back the same text to the last
    // character.
    EXPECT_EQ(written(), text);
    // A moved centre carries the kept vertex along: the vector stays, the position follows.
    moveFree(centre, 2, 0, 0);
    EXPECT_TRUE(isDefined(out));
    const std::wstring moved = written();
    EXPECT_TRUE(moved.ends_with(L"(1,0,0)")) << moved;
    const auto at = keptPoint(ground, moved);
    // The centre is now at x = 2 and the vector is still (1, 0, 0), so the vertex belongs at 2 + 1
    // = 3.
    EXPECT_NEAR(at[0], 3, 1e-9);
    EXPECT_NEAR(at[1], 0, 1e-9);

    // A readable position followed by an unreadable vector is refused.
    const std::wstring malformed = keptText(ground, 1, 0, {1, 0, 0}, false) + L"(1,x)";
    DEElement unreadable{id::vertex_position, malformed.c_str()};
    EXPECT_EQ(DEProcessMessage(kept, de::id::parse_element, &unreadable), 0);
    int answer = 0;
    // The vertex is no object of the document, so there is nothing to stream, and the answer is -1
    // where the polygon through points gave 0.
    EXPECT_TRUE(streamed(kept, de::id::stream_incident_objects, &answer).empty());
    EXPECT_EQ(answer, -1);

    // A vertex never placed writes no position, rather than one the reader refuses.
    sDEObject* unplaced = relation(id::regular_polygon_on_plane_by_center_and_point3,
                                   {{id::in_plane, {ground}}, {id::in_center, {centre}}}, id::subplane3, id::out_subplane);
    EXPECT_EQ(writtenPosition(unplaced), L"");
}

TEST_F(PlaneRegularPolygonTest, ATurnedPlaneKeepsTheVertexAtItsPositionInThePlane)
{
    sDEObject* centre = freePoint(0, 0, 0);
    sDEObject* turning = freePoint(0, 1, 0);
    // The centre also spans the plane, together with (1, 0, 0), so moving the third point turns
    // the plane about the x axis and leaves the centre on it.
    sDEObject* ground = construct(id::plane_by_three_points3, {centre, freePoint(1, 0, 0), turning});
    ASSERT_NE(ground, nullptr);
    sDEObject* kept = relation(id::regular_polygon_on_plane_by_center_and_point3,
                               {{id::in_plane, {ground}}, {id::in_center, {centre}}}, id::subplane3, id::out_subplane);
    sDEObject* out = DELookupAttributeElement(kept, id::out_subplane, 0, 0, 0);
    // The vertex sits on the y axis, away from the hinge. One on the x axis would stay on the
    // turned plane and its vector would never have to change.
    const std::wstring text = keptText(ground, 0, 1, {0, 1, 0});
    const std::wstring position = keptText(ground, 0, 1, {0, 1, 0}, false);
    DEElement element{id::vertex_position, text.c_str()};
    ASSERT_EQ(DEProcessMessage(kept, de::id::parse_element, &element), 1);
    DEProcessMessage(kept, de::id::operate, nullptr);
    ASSERT_TRUE(isDefined(out));

    // The plane turns about the x axis through the centre: the old vector leaves it, so the
    // vertex is found again from its position in the plane, and the vector follows.
    moveFree(turning, 0, 1, 1);
    EXPECT_TRUE(isDefined(out));
    const std::wstring moved = writtenPosition(kept);
    EXPECT_TRUE(moved.starts_with(position)) << moved;
    EXPECT_NE(moved, text);
    const auto at = keptPoint(ground, moved);
    // The turned plane contains the x axis and (0, 1, 1), so its points satisfy y = z. The last
    // check adds that the vertex has really risen out of z = 0 and has not fallen back to the
    // centre.
    EXPECT_NEAR(at[1], at[2], 1e-9);
    EXPECT_GT(at[2], 0.1);
}

// A drag record of the kind with a ray straight down onto (x, y) of the plane z = 0.
struct Grab {
    // The three records are joined by pointers: pmi to event and event to pv. They point into this
    // very object, so a Grab must stay where it was built and not be copied. The drag's state
    // lives in pmi, so one Grab must serve a drag from its first event to its last.
    DEPickVector pv{};
    DEInputEvent event{};
    DEProcessManipulatorInput pmi{};
    Grab()
    {
        pv.hasRay = true;
        event.pickVector = &pv;
        pmi.event = &event;
    }
    // The tests send kind 4 to seize a vertex, 5 to drag and 6 to let go. The ray starts at height
    // 5 and points down, so it meets the plane at (x, y, 0). Origin and direction are rewritten on
    // every call, which discards any ray a test has set by hand.
    int send(sDEObject* relation, int kind, double x, double y)
    {
        event.kind = kind;
        const double origin[3] = {x, y, 5};
        const double down[3] = {0, 0, -1};
        for (int i = 0; i < 3; ++i) {
            pv.origin[i] = origin[i];
            pv.direction[i] = down[i];
        }
        return DEProcessMessage(relation, de::id::process_manipulator_input, &pmi);
    }
};

TEST_F(PlaneRegularPolygonTest, DraggingAVertexTurnsAndScalesTheKeptPosition)
{
    sDEObject* ground = plane(0, 0, 1, 0);
    sDEObject* kept = keptPolygon(ground);
    EXPECT_EQ(DEProcessMessage(kept, de::id::get_manipulation_flags, nullptr), 2);
    auto keptAt = [&] { return keptPoint(ground, writtenPosition(kept)); };

    Grab grab;
    EXPECT_EQ(grab.send(kept, 4, 1, 0), 1);
    ASSERT_NE(grab.pmi.state, nullptr);
    // From (1, 0) to (0, 2) is a quarter turn about the centre with a scaling by 2, so one event
    // tests both.
    EXPECT_EQ(grab.send(kept, 5, 0, 2), 1);
    // The drag's effect is read only after the pending tasks have run; the event by itself is not
    // taken as enough.
    DEProcessTasks(0);
    auto at = keptAt();
    EXPECT_NEAR(at[0], 0, 1e-9);
    EXPECT_NEAR(at[1], 2, 1e-9);
    // The mouse at the centre leaves the polygon as it was.
    EXPECT_EQ(grab.send(kept, 5, 0, 0), 1);
    DEProcessTasks(0);
    at = keptAt();
    EXPECT_NEAR(at[1], 2, 1e-9);
    // Letting go clears the state. The next attempt at (7, 7) is far from the corners, which lie
    // at distance 2 from the centre, so it is refused and no state appears.
    EXPECT_EQ(grab.send(kept, 6, 0, 0), 1);
    EXPECT_EQ(grab.pmi.state, nullptr);
    // Away from every vertex nothing is grabbed.
    EXPECT_EQ(grab.send(kept, 4, 7, 7), 0);
    EXPECT_EQ(grab.pmi.state, nullptr);
}

TEST_F(PlaneRegularPolygonTest, DraggingMovesAFreeVertexAndRefusesAnyOther)
{
    sDEObject* ground = plane(0, 0, 1, 0);
    sDEObject* vertex = freePoint(1, 0, 0);
    sDEObject* r = relation(id::regular_polygon_on_plane_by_center_and_point3,
                            {{id::in_plane, {ground}}, {id::in_center, {point(0, 0, 0)}}, {id::in_point, {vertex}}},
                            id::subplane3, id::out_subplane);
    DEProcessMessage(r, de::id::operate, nullptr);
    Grab grab;
    EXPECT_EQ(grab.send(r, 4, 1, 0), 1);
    EXPECT_EQ(grab.send(r, 5, 0, 2), 1);
    DEProcessTasks(0);
    // The vertex is an input point here, so the drag shows in the coordinates of that object. The
    // new variable hides the fixture's method at, hence this->.
    const auto at = this->at(vertex);
    EXPECT_NEAR(at[0], 0, 1e-9);
    EXPECT_NEAR(at[1], 2, 1e-9);
    EXPECT_NEAR(at[2], 0, 1e-9);
    EXPECT_EQ(grab.send(r, 6, 0, 2), 1);

    // This has the same layout as before, but its vertex comes from point instead of freePoint.
    // The grab must fail at the first event and leave no state behind.
    sDEObject* fixed = relation(id::regular_polygon_on_plane_by_center_and_point3,
                                {{id::in_plane, {ground}}, {id::in_center, {point(0, 0, 0)}}, {id::in_point, {point(1, 0, 0)}}},
                                id::subplane3, id::out_subplane);
    DEProcessMessage(fixed, de::id::operate, nullptr);
    Grab other;
    EXPECT_EQ(other.send(fixed, 4, 1, 0), 0);
    EXPECT_EQ(other.pmi.state, nullptr);

    // A vertex the centre is computed from cannot turn the polygon about that centre.
    sDEObject* moving = freePoint(2, 0, 0);
    // The middle of (2, 0, 0) and (-2, 0, 0) is the origin, so centre and free vertex look just
    // like the draggable case. The dependence of the centre on the vertex is the sole reason for
    // the refusal.
    sDEObject* middle = construct(id::point_middle_of_two_points3, {moving, point(-2, 0, 0)});
    ASSERT_NE(middle, nullptr);
    sDEObject* carried = relation(id::regular_polygon_on_plane_by_center_and_point3,
                                  {{id::in_plane, {ground}}, {id::in_center, {middle}}, {id::in_point, {moving}}},
                                  id::subplane3, id::out_subplane);
    DEProcessMessage(carried, de::id::operate, nullptr);
    Grab refused;
    EXPECT_EQ(refused.send(carried, 4, 2, 0), 0);
    EXPECT_EQ(refused.pmi.state, nullptr);
}


TEST_F(PlaneRegularPolygonTest, DraggingAnAxisPolygonTurnsItThroughTemporaryObjectsThatGoAtTheEnd)
{
    sDEObject* vertex = freePoint(1, 0, 0);
    sDEObject* r = relation(id::regular_polygon_by_axis_and_point3,
                            {{id::in_line, {line({0, 0, 0}, {0, 0, 1})}}, {id::in_point, {vertex}}}, id::subplane3,
                            id::out_subplane);
    DEProcessMessage(r, de::id::operate, nullptr);
    EXPECT_EQ(DEProcessMessage(r, de::id::get_manipulation_flags, nullptr), 2);
    auto members = [&](int classId) {
        std::vector<sDEObject*> found;
        DEObjectStreamToVector to(found);
        sDEObjectStream stream = to.stream();
        DEGetMembersMatchingClass(document, classId, &stream);
        return found;
    };
    auto count = [&](int classId) { return members(classId).size(); };
    // The drag's own objects, marked as such.
    const int temporaryClasses[] = {id::plane3,
                                    id::plane_perpendicular_to_line_by_point3,
                                    id::point3,
                                    id::point_by_line_and_plane3,
                                    id::subplane3,
                                    id::regular_polygon_on_plane_by_center_and_point3};
    // An object counts when all three bits of 0x700 are set; having one or two of them is not
    // enough. The comparison adds 1 or 0 for each member.
    auto temporaries = [&](int classId) {
        std::size_t marked = 0;
        for (sDEObject* o : members(classId))
            marked += DEGetObjectStateBits(o, 0x700) == 0x700;
        return marked;
    };
    // Planes are counted before the grab because the document may already hold some; the end of
    // the drag must return to this number, not to zero.
    const std::size_t planes = count(id::plane3);
    Grab grab;
    // This drag creates objects, so the record names the document as their owner.
    grab.pmi.owner = document;
    EXPECT_EQ(grab.send(r, 4, 1, 0), 1);
    ASSERT_NE(grab.pmi.state, nullptr);
    EXPECT_EQ(count(id::plane_perpendicular_to_line_by_point3), 1u);
    EXPECT_EQ(count(id::point_by_line_and_plane3), 1u);
    for (int classId : temporaryClasses)
        EXPECT_EQ(temporaries(classId), 1u) << classId;
    EXPECT_EQ(grab.send(r, 5, 0, 2), 1);
    DEProcessTasks(0);
    // The temporary polygon does the turning, but the result must arrive at the real input vertex.
    const auto at = this->at(vertex);
    EXPECT_NEAR(at[0], 0, 1e-9);
    EXPECT_NEAR(at[1], 2, 1e-9);
    EXPECT_EQ(grab.send(r, 6, 0, 2), 1);
    EXPECT_EQ(grab.pmi.state, nullptr);
    // Nothing of the drag may stay behind: the helper relations are gone, the number of planes is
    // the old one, and no object carries the marks.
    EXPECT_EQ(count(id::plane_perpendicular_to_line_by_point3), 0u);
    EXPECT_EQ(count(id::point_by_line_and_plane3), 0u);
    EXPECT_EQ(count(id::regular_polygon_on_plane_by_center_and_point3), 0u);
    EXPECT_EQ(count(id::plane3), planes);
    for (int classId : temporaryClasses)
        EXPECT_EQ(temporaries(classId), 0u) << classId;
}

TEST_F(PlaneRegularPolygonTest, AVertexPickedOnThePlaneItselfIsKeptByThePolygon)
{
    sDEObject* ground = plane(0, 0, 1, 0);
    // The vertex is itself a free point on ground, made by a relation with ground as its input.
    // That tie matters below, since the polygon is first offered this same plane and then another.
    sDEObject* onGround = relation(id::free_point_on_plane3, {{id::in_plane, {ground}}}, id::point3, id::out_point);
    double xyz[3] = {0, 2, 0};
    ASSERT_EQ(DEProcessMessage(onGround, id::set_affine_double_coordinates, xyz), 1);
    DEProcessMessage(onGround, de::id::operate, nullptr);
    sDEObject* vertex = DELookupAttributeElement(onGround, id::out_point, 0, 0, 0);
    DEPickInfo entry{};
    entry.kind = 25;
    entry.implicit[0] = vertex;
    DEPickVector pv{};
    pv.n = 1;
    pv.entries = &entry;
    pv.hasRay = true;
    // The ray goes straight down through (0, 2, 0), the place of the vertex, so the pick and the
    // point agree.
    const double origin[3] = {0, 2, 5};
    const double down[3] = {0, 0, -1};
    std::copy(origin, origin + 3, pv.origin);
    std::copy(down, down + 3, pv.direction);
    Step step = offer(member({4, 1}), {ground, point(0, 0, 0), vertex}, {.pickVector = &pv, .pickIndex = 0});
    ASSERT_EQ(step.answer, 2);
    ASSERT_EQ(step.created.size(), 2u);
    // The point is not taken as an input although it was picked. The polygon keeps the place
    // instead, here the vector (0, 2, 0) from the centre at the origin.
    EXPECT_EQ(DEGetAttributeSize(step.created[0], id::in_point), 0);
    settle(step);
    EXPECT_TRUE(isDefined(step.created[1]));
    const std::wstring position = writtenPosition(step.created[0]);
    EXPECT_TRUE(position.ends_with(L"(0,2,0)")) << position;
    const auto at = keptPoint(ground, position);
    EXPECT_NEAR(at[0], 0, 1e-9);
    EXPECT_NEAR(at[1], 2, 1e-9);

    // The flag that the tool keeps no point is the step's; a vertex of another plane is an input.
    DEProcessConstructorInput pci{};
    DEInputEvent event{};
    event.kind = 1;
    event.pickVector = &pv;
    sDEObject* picks[3] = {ground, point(0, 0, 0), vertex};
    // The message is sent by hand because the flags are read from its own record. The picks and
    // the pick vector match the offer above, and the lowest bit must be set in addition to the
    // answer 2.
    pci.nInput = 3;
    pci.input = picks;
    pci.event = &event;
    pci.owner = document;
    EXPECT_EQ(DEProcessMessage(member({4, 1}), de::id::process_constructor_input, &pci), 2);
    EXPECT_EQ(pci.flags & 1, 1);
    // The second plane has the same coefficients but is another object. The vertex lies on it in
    // numbers but was not made on it, so now the point becomes an ordinary input.
    sDEObject* other = plane(0, 0, 1, 0);
    Step onOther = offer(member({4, 1}), {other, point(0, 0, 0), vertex}, {.pickVector = &pv, .pickIndex = 0});
    ASSERT_EQ(onOther.answer, 2);
    EXPECT_EQ(DELookupAttributeElement(onOther.created[0], id::in_point, 0, 0, 0), vertex);
}

TEST_F(PlaneRegularPolygonTest, ADragRayThatMeetsThePlaneBehindTheEyeOrTooFarMovesNothing)
{
    sDEObject* ground = plane(0, 0, 1, 0);
    sDEObject* kept = keptPolygon(ground);
    auto keptAt = [&] { return keptPoint(ground, writtenPosition(kept)); };
    Grab grab;
    ASSERT_EQ(grab.send(kept, 4, 1, 0), 1);
    // A good drag comes first and puts the vertex at (0, 2), so that the refused rays have a known
    // place to leave untouched.
    EXPECT_EQ(grab.send(kept, 5, 0, 2), 1);
    DEProcessTasks(0);
    struct Case {
        const char* name;
        std::array<double, 3> origin;
        std::array<double, 3> direction;
    };
    // The first ray points up from z = 5, so its line meets the plane only backwards, 5 units
    // behind the origin. The second points down but has 2000 units to go. Both would give (3, 3,
    // 0) if the distance were ignored, and the vertex would visibly move.
    const Case cases[] = {
        {"behind the eye", {3, 3, 5}, {0, 0, 1}},
        {"beyond the farthest pick", {3, 3, 2000}, {0, 0, -1}},
    };
    for (const Case& k : cases) {
        // The ray is written into the records directly because send would replace it with its own
        // downward ray from height 5.
        std::copy(k.origin.begin(), k.origin.end(), grab.pv.origin);
        std::copy(k.direction.begin(), k.direction.end(), grab.pv.direction);
        grab.event.kind = 5;
        EXPECT_EQ(DEProcessMessage(kept, de::id::process_manipulator_input, &grab.pmi), 0) << k.name;
        DEProcessTasks(0);
        const auto at = keptAt();
        EXPECT_NEAR(at[0], 0, 1e-9) << k.name;
        EXPECT_NEAR(at[1], 2, 1e-9) << k.name;
    }
    // The refused events answer 0 but do not end the drag: letting go is still answered with 1.
    EXPECT_EQ(grab.send(kept, 6, 0, 2), 1);
}


} // namespace
} // namespace g3::test
