// Reference solids put on regular polygons, on faces of polynets and on planes: which picks they
// take, which side they go to, what they write, and how dragging a vertex turns, scales and turns
// over a solid on a plane.
#include "construction-fixture.h"

#include <algorithm>
#include <utility>

namespace g3::test {
namespace {

// Fixture shared by the tests here. Tools come from member(), supports from regularPolygon() or
// the base class, and results are judged by what can be read back: the type text, the written
// elements and the heights of the net's corners.
class ReferenceSolidTest : public ConstructionTest {
protected:
    void SetUp() override
    {
        ConstructionTest::SetUp();
        // Every key that the tests pass to prompt() is in this list, so a test expecting a further
        // prompt text starts with an addition here.
        bindKeys({L"out_cube_rnet3_string", L"out_tetra_rnet3_string", L"rporp_reference_polyhedron_on_x_string",
                  L"rporp_reference_polyhedron_on_a_face_of_x_string",
                  L"rpopbfcap3_reference_polynet_on_the_support_plane_of_x_string",
                  L"rpopbfcap3_reference_polynet_on_x_string", L"rpopbfcap3_with_a_face_centered_on_x_string",
                  L"rpopbfcap3_by_x_string"});
    }

    // A tool member of the class whose solid is named.
    sDEObject* member(int classId, const wchar_t* solid)
    {
        // The object is created without data and learns its solid from a symbol element, the same
        // message that ElementsAreReadWithinBounds tests. A refused name is reported as a failure,
        // but the object is still returned.
        sDEObject* m = DECreateObject(classId, document, nullptr);
        DEElement symbol{id::symbol, solid};
        EXPECT_EQ(DEProcessMessage(m, de::id::parse_element, &symbol), 1) << solid;
        return m;
    }

    // The regular polygon {p} in the plane z = 0 about the origin through (1, 0, 0).
    sDEObject* regularPolygon(int p)
    {
        // The vertex lies at distance 1 from the centre, so the circumradius is 1 for any p. A
        // square then has corners (±1, 0) and (0, ±1) and side √2, a triangle has side √3; the
        // heights expected further down follow from these.
        MKRegularPolygonSymbol symbol{p, 1};
        sDEObject* r = DECreateObject(id::regular_polygon_on_plane_by_center_and_point3, document, &symbol);
        sDEObject* ground = plane(0, 0, 1, 0);
        sDEObject* centre = point(0, 0, 0);
        sDEObject* vertex = point(1, 0, 0);
        DESetAttribute(r, id::in_plane, 1, &ground);
        DESetAttribute(r, id::in_center, 1, &centre);
        DESetAttribute(r, id::in_point, 1, &vertex);
        sDEObject* out = DECreateObject(id::subplane3, document, nullptr);
        // The output is attached before the relation is linked and operated, because operate is
        // what has to define it. Only the output is returned; a test that needs the relation goes
        // back through DEGetControllingRelation.
        DESetAttribute(r, id::out_subplane, 1, &out);
        DEProcessMessage(r, de::id::link_attributes, nullptr);
        DEProcessMessage(r, de::id::operate, nullptr);
        EXPECT_TRUE(isDefined(out));
        return out;
    }

    // A pick vector of one ray.
    static DEPickVector ray(std::array<double, 3> origin, std::array<double, 3> direction)
    {
        // Returned by value, while offer() takes a pointer, so callers keep the result in a named
        // variable for as long as the call runs. The direction is passed on as given, without
        // normalizing.
        DEPickVector pv{};
        pv.hasRay = true;
        for (int i = 0; i < 3; ++i) {
            pv.origin[i] = origin[i];
            pv.direction[i] = direction[i];
        }
        return pv;
    }

    std::wstring typeOf(sDEObject* o)
    {
        Pieces out;
        DEGetTextField field{};
        field.name = L"type";
        field.out = &out.stream;
        // An answer of 1 means that the object supplied the text, which the stream has gathered in
        // pieces and all() returns whole.
        EXPECT_EQ(DEProcessMessage(o, de::id::get_text_field, &field), 1);
        return out.all();
    }

    // The elements a relation writes of its own, in order, with their texts.
    static std::vector<std::pair<int, std::wstring>> elements(sDEObject* relation)
    {
        // The relation serializes itself into a scratch tree, and only the direct children with
        // one of four ids are kept. Attributes and other children are skipped, so whole lists can
        // be compared without naming the objects the relation refers to.
        std::vector<std::pair<int, std::wstring>> found;
        sDETreeRep* parent = DECreateTreeRep(de::id::object, nullptr);
        EXPECT_GE(DEProcessMessage(relation, de::id::serialize_elements, parent), 0);
        for (sDETreeRep* e = parent->child; e; e = e->next)
            if (e->id == id::symbol || e->id == id::invert || e->id == id::face || e->id == id::vertex_position)
                found.emplace_back(e->id, e->text ? e->text : L"");
        // The texts have been copied into strings by now, so nothing returned points into the
        // destroyed tree.
        DEDestroyTreeRep(parent);
        return found;
    }

    // Gives the text of the first element with this id. The dash stands for an element that was
    // not written, which keeps that case apart from one written with an empty text.
    static std::wstring element(sDEObject* relation, int elementId)
    {
        for (const auto& [id, text] : elements(relation))
            if (id == elementId)
                return text;
        return L"-";
    }

    // The lowest and highest z of the solid's corners.
    std::pair<double, double> heights(sDEObject* solid)
    {
        DEPolynet3Info info{};
        EXPECT_EQ(DEProcessMessage(solid, id::get_polynet3_info, &info), 1);
        // Called with no room, the kernel function only reports the number of corners. That many
        // points are then created and handed over to be filled by the second call, which must
        // report the same number.
        const int n = mk->GetNetUniqueVertices(info.handle, 0, nullptr);
        std::vector<sMKPoint3*> corners;
        for (int i = 0; i < n; ++i)
            corners.push_back(mk->CreatePoint3());
        EXPECT_EQ(mk->GetNetUniqueVertices(info.handle, n, corners.data()), n);
        // The range starts inside out so that the first corner replaces both ends. A net without
        // corners would return it unchanged, with the low end above the high one.
        std::pair<double, double> range{1e300, -1e300};
        for (sMKPoint3* p : corners) {
            double h[4] = {};
            mk->GetPointDoubleCoordinates3(p, h);
            // Coordinates are homogeneous, so z is the third one divided by the fourth.
            range.first = std::min(range.first, h[2] / h[3]);
            range.second = std::max(range.second, h[2] / h[3]);
            // The points were created by this helper, so each is destroyed once it has been read.
            mk->DestroyPoint3(p);
        }
        return range;
    }
};

TEST_F(ReferenceSolidTest, ASolidGoesOnARegularPolygonWithAFaceOfItsSymbol)
{
    const int onPolygon = id::reference_polynet_on_regular_polygon3;
    sDEObject* cube = member(onPolygon, L"cube");
    // With no picks yet the tool already answers 1, showing its own class id as the first prompt
    // and the name of the solid as the second.
    DEProcessConstructorInput pci{};
    pci.owner = document;
    EXPECT_EQ(DEProcessMessage(cube, de::id::process_constructor_input, &pci), 1);
    EXPECT_EQ(pci.prompt, onPolygon);
    EXPECT_EQ(pci.prompt2, prompt(L"out_cube_rnet3_string"));

    sDEObject* triangle = regularPolygon(3);
    sDEObject* irregular = construct(id::triangle_by_three_points3, {point(0, 0, 0), point(4, 0, 0), point(0, 1, 0)});
    ASSERT_NE(irregular, nullptr);
    struct Case {
        const char* name;
        const wchar_t* solid;
        sDEObject* support;
        bool defined;
        const wchar_t* type;
    };
    // The support has to match a face of the solid: a tetrahedron has triangles and a cube has
    // squares. The last row has three sides as a tetrahedron needs, but its corners (0, 0), (4, 0)
    // and (0, 1) give unequal sides.
    const Case cases[] = {
        {"a tetrahedron on a triangle", L"tetra", triangle, true, L"tetra_rnet3"},
        {"a cube on a triangle has no such face", L"cube", triangle, false, nullptr},
        {"a cube on a square", L"cube", regularPolygon(4), true, L"cube_rnet3"},
        {"a triangle that is not regular", L"tetra", irregular, false, nullptr},
    };
    for (const Case& k : cases) {
        Step step = offer(member(onPolygon, k.solid), {k.support});
        // The pick is accepted in all four cases, even where no solid can result. The mismatch
        // shows only after settle(), as an undefined net, so answer and definedness are checked
        // separately.
        EXPECT_EQ(step.answer, 2) << k.name;
        EXPECT_EQ(step.prompt, prompt(L"rporp_reference_polyhedron_on_x_string")) << k.name;
        // Stops the test before the list is indexed: created[0] is the relation and created[1] the
        // net it defines.
        ASSERT_EQ(step.created.size(), 2u) << k.name;
        EXPECT_EQ(DEGetClass(step.created[1]), id::polynet3);
        settle(step);
        EXPECT_EQ(isDefined(step.created[1]), k.defined) << k.name;
        if (k.type) {
            EXPECT_EQ(typeOf(step.created[1]), k.type) << k.name;
        }
        // Without a ray or a modifier the solid is written as not inverted. No face is written
        // either, since the support is itself a polygon and leaves no face to choose.
        EXPECT_EQ(element(step.created[0], id::invert), L"false") << k.name;
        EXPECT_EQ(element(step.created[0], id::face), L"-") << k.name;
    }
    // Refused at the pick: a plane, a point, and two supports where one is taken.
    EXPECT_EQ(offer(cube, {plane(0, 0, 1, 0)}).answer, 0);
    EXPECT_EQ(offer(cube, {point(0, 0, 0)}).answer, 0);
    EXPECT_EQ(offer(cube, {triangle, triangle}).answer, 0);
}

TEST_F(ReferenceSolidTest, TheViewAndAltChooseTheSideOfThePolygon)
{
    sDEObject* square = regularPolygon(4);
    sDEObject* cube = member(id::reference_polynet_on_regular_polygon3, L"cube");
    // Both rays run along the z axis through the middle of the square and differ only in the side
    // they come from.
    DEPickVector down = ray({0, 0, 10}, {0, 0, -1});
    DEPickVector up = ray({0, 0, -10}, {0, 0, 1});
    struct Case {
        DEPickVector* view;
        int modifiers;
    };
    std::vector<std::pair<double, double>> spans;
    std::vector<std::wstring> sides;
    // The modifier value 8 is Alt. The order of the cases matters, as the checks below use their
    // indices: 0 from above, 1 from above with Alt, 2 from below, 3 from below with Alt.
    for (const Case& k : {Case{&down, 0}, Case{&down, 8}, Case{&up, 0}, Case{&up, 8}}) {
        Step step = offer(cube, {square}, {.modifiers = k.modifiers, .pickVector = k.view});
        ASSERT_EQ(step.answer, 2);
        settle(step);
        ASSERT_TRUE(isDefined(step.created[1]));
        spans.push_back(heights(step.created[1]));
        sides.push_back(element(step.created[0], id::invert));
    }
    // Seen from above the cube stands on the square; Alt puts it under; from below the reverse.
    EXPECT_NEAR(spans[0].first, 0, 1e-9);
    // The cube takes its edge from the square, whose neighbouring corners (1, 0) and (0, 1) are √2
    // apart, so it reaches exactly that far from the plane.
    EXPECT_NEAR(spans[0].second, std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(spans[1].first, -std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(spans[1].second, 0, 1e-9);
    // Compared exactly, not within a tolerance: two ways of choosing the same side must give the
    // very same solid.
    EXPECT_EQ(spans[2], spans[1]);
    EXPECT_EQ(spans[3], spans[0]);
    // Only the relation between the written flags is checked, so that Alt flips the flag and a
    // second flip by the view restores it.
    EXPECT_NE(sides[0], sides[1]);
    EXPECT_EQ(sides[0], sides[3]);
}

TEST_F(ReferenceSolidTest, ACubeOnAFaceOfAnotherCubeWritesThatFace)
{
    sDEObject* cube = member(id::reference_polynet_on_regular_polygon3, L"cube");
    Step first = offer(cube, {regularPolygon(4)});
    ASSERT_EQ(first.answer, 2);
    settle(first);
    sDEObject* base = first.created[1];
    ASSERT_TRUE(isDefined(base));
    // The cube stays within distance 1 of the z axis, so a ray at x = y = 50 passes it by. Neither
    // this nor an offer without a ray points out a face, and a net without a chosen face is
    // refused.
    DEPickVector missing = ray({50, 50, 10}, {0, 0, -1});
    EXPECT_EQ(offer(cube, {base}, {.pickVector = &missing}).answer, 0);
    EXPECT_EQ(offer(cube, {base}).answer, 0);

    // At y = 0.1 the ray meets the side face over the edge from (1, 0) to (0, 1) at x = 0.9. With
    // y = 0 it would run into the upright edge through (1, 0), where two faces meet.
    DEPickVector side = ray({10, 0.1, 0.3}, {-1, 0, 0});
    Step step = offer(cube, {base}, {.pickVector = &side});
    ASSERT_EQ(step.answer, 2);
    EXPECT_EQ(step.prompt, prompt(L"rporp_reference_polyhedron_on_a_face_of_x_string"));
    settle(step);
    EXPECT_TRUE(isDefined(step.created[1]));
    const std::wstring face = element(step.created[0], id::face);
    EXPECT_NE(face, L"-");
    // The written face is read back to the same solid.
    sDEObject* read = relation(id::reference_polynet_on_regular_polygon3, {{id::in_support, {base}}}, id::polynet3,
                               id::out_polynet);
    // Each written element is given to a second relation on the same base, and operate follows
    // once all are read. Equal heights show that the same solid results, and equal element lists
    // show that writing it again changes nothing.
    for (const auto& [elementId, text] : elements(step.created[0])) {
        DEElement e{elementId, text.c_str()};
        EXPECT_EQ(DEProcessMessage(read, de::id::parse_element, &e), 1);
    }
    DEProcessMessage(read, de::id::operate, nullptr);
    sDEObject* readOut = DELookupAttributeElement(read, id::out_polynet, 0, 0, 0);
    EXPECT_TRUE(isDefined(readOut));
    EXPECT_EQ(heights(readOut), heights(step.created[1]));
    EXPECT_EQ(elements(read), elements(step.created[0]));
}

TEST_F(ReferenceSolidTest, ASolidMovesWithTheRootsOfWhatItStandsOn)
{
    // Asks a relation what has to be moved to translate its output: the returned list holds the
    // roots, and held receives the second stream. The lambda appends to held without emptying it,
    // so a caller that reuses the vector clears it first.
    auto roots = [](sDEObject* r, std::vector<sDEObject*>& held, int& answer) {
        std::vector<sDEObject*> found;
        DEObjectStreamToVector toRoots(found);
        DEObjectStreamToVector toHeld(held);
        sDEObjectStream rootStream = toRoots.stream();
        sDEObjectStream heldStream = toHeld.stream();
        DEFreeTranslateRoots ftr{&rootStream, &heldStream};
        answer = DEProcessMessage(r, de::id::get_translation_roots, &ftr);
        return found;
    };
    sDEObject* square = regularPolygon(4);
    sDEObject* polygonRelation = DEGetControllingRelation(square);
    Step onSquare = offer(member(id::reference_polynet_on_regular_polygon3, L"cube"), {square});
    ASSERT_EQ(onSquare.answer, 2);
    settle(onSquare);
    std::vector<sDEObject*> held;
    int answer = 0;
    // The solid passes the question on to its square. The order is part of the check: the
    // polygon's vertex comes first, then its centre. The plane is not among the roots, and the
    // polygon's relation is what is reported as held.
    EXPECT_EQ(roots(onSquare.created[0], held, answer),
              (std::vector<sDEObject*>{DELookupAttributeElement(polygonRelation, id::in_point, 0, 0, 0),
                                       DELookupAttributeElement(polygonRelation, id::in_center, 0, 0, 0)}));
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(held, (std::vector<sDEObject*>{polygonRelation}));

    // A face of a polynet is no polygon of its own to move.
    DEPickVector side = ray({10, 0.1, 0.3}, {-1, 0, 0});
    Step onFace = offer(member(id::reference_polynet_on_regular_polygon3, L"cube"), {onSquare.created[1]},
                        {.pickVector = &side});
    ASSERT_EQ(onFace.answer, 2);
    held.clear();
    EXPECT_TRUE(roots(onFace.created[0], held, answer).empty());
    // The answer -1 together with an empty list says that the solid has no roots to offer, unlike
    // the 1 given for the square.
    EXPECT_EQ(answer, -1);
}

TEST_F(ReferenceSolidTest, ElementsAreReadWithinBounds)
{
    sDEObject* r = member(id::reference_polynet_on_regular_polygon3, L"cube");
    struct Case {
        int element;
        const wchar_t* text;
        int answer;
    };
    // All rows go to the same relation, one after another. Symbols must be known names and invert
    // must be a truth value, but a face text is accepted here whatever it says, even when it is no
    // number.
    const Case cases[] = {
        {id::symbol, L"hexa", 0},   {id::symbol, L"sn-dodeca-b", 1}, {id::symbol, L"", 0}, {id::invert, L"true", 1},
        {id::invert, L"maybe", 0}, {id::face, L"3", 1},             {id::face, L"x", 1},
    };
    for (const Case& k : cases) {
        DEElement e{k.element, k.text};
        EXPECT_EQ(DEProcessMessage(r, de::id::parse_element, &e), k.answer) << k.text;
    }
    // The empty symbol and the invert text "maybe" came after accepted values, and a refused text
    // must leave the accepted one in place.
    EXPECT_EQ(element(r, id::symbol), L"sn-dodeca-b");
    EXPECT_EQ(element(r, id::invert), L"true");
    sDEObject* onPlane = member(id::reference_polynet_on_plane_by_face_center_and_point3, L"tetra");
    DEElement unknown{id::symbol, L"hexa"};
    EXPECT_EQ(DEProcessMessage(onPlane, de::id::parse_element, &unknown), 0);
    EXPECT_EQ(element(onPlane, id::symbol), L"tetra");
}

TEST_F(ReferenceSolidTest, ASolidOnAPlaneTakesAPlaneACentreAndAVertex)
{
    const int onPlane = id::reference_polynet_on_plane_by_face_center_and_point3;
    sDEObject* ground = plane(0, 0, 1, 0);
    sDEObject* centre = point(0, 0, 0);
    sDEObject* vertex = point(1, 0, 0);
    sDEObject* tetra = member(onPlane, L"tetra");
    struct Case {
        std::vector<sDEObject*> picks;
        int answer;
        int prompt;
    };
    // The pick list grows row by row: 1 asks for another pick with the prompt shown, 0 refuses. A
    // polygon may stand in for its plane. The last two rows fail on position: (1, 0, 1) is off the
    // plane, and a vertex at the centre gives neither size nor direction.
    const Case cases[] = {
        {{}, 1, onPlane},
        {{ground}, 1, prompt(L"rpopbfcap3_reference_polynet_on_x_string")},
        {{regularPolygon(4)}, 1, prompt(L"rpopbfcap3_reference_polynet_on_the_support_plane_of_x_string")},
        {{ground, centre}, 1, prompt(L"rpopbfcap3_with_a_face_centered_on_x_string")},
        {{ground, centre, point(1, 0, 1)}, 0, 0},
        {{ground, centre, point(0, 0, 0)}, 0, 0},
    };
    for (const Case& k : cases) {
        Step step = offer(tetra, k.picks);
        EXPECT_EQ(step.answer, k.answer) << k.picks.size();
        EXPECT_EQ(step.prompt, k.prompt) << k.picks.size();
    }
    // Passes the plane at (3, 3), about 4.2 from the centre and clear of the solid, so what it
    // contributes is the side the plane is seen from.
    DEPickVector down = ray({3, 3, 10}, {0, 0, -1});
    std::vector<std::pair<double, double>> spans;
    for (int modifiers : {0, 8}) {
        Step step = offer(tetra, {ground, centre, vertex}, {.modifiers = modifiers, .pickVector = &down});
        ASSERT_EQ(step.answer, 2);
        EXPECT_EQ(step.prompt, prompt(L"rpopbfcap3_by_x_string"));
        settle(step);
        ASSERT_TRUE(isDefined(step.created[1]));
        EXPECT_EQ(typeOf(step.created[1]), L"tetra_rnet3");
        spans.push_back(heights(step.created[1]));
        // The whole list is compared: since the vertex is a picked point, no vertex_position may
        // be written beside symbol and invert.
        EXPECT_EQ(elements(step.created[0]),
                  (std::vector<std::pair<int, std::wstring>>{{id::symbol, L"tetra"},
                                                             {id::invert, modifiers ? L"true" : L"false"}}));
        // The relation claims incidence with none of its inputs, nor with its own output.
        for (sDEObject* x : {ground, centre, vertex, step.created[1]})
            EXPECT_EQ(DEProcessMessage(step.created[0], de::id::is_incident_to, x), 0);
    }
    EXPECT_NEAR(spans[0].first, 0, 1e-9);
    // The base triangle has circumradius 1 and side √3, which makes the tetrahedron √2, about
    // 1.41, high. The bound of 1 leaves room without admitting a flat solid.
    EXPECT_GT(spans[0].second, 1);
    EXPECT_LT(spans[1].first, -1);
    EXPECT_NEAR(spans[1].second, 0, 1e-9);
}

// A drag record whose events carry one ray each.
struct Drag {
    // The event points at pv and pmi points at the event, both inside this object. A copy would
    // still point into the original, so a Drag is used where it was made, and one object serves a
    // whole drag because pmi.state carries over between events.
    DEPickVector pv{};
    DEInputEvent event{};
    DEProcessManipulatorInput pmi{};
    Drag()
    {
        pv.hasRay = true;
        event.pickVector = &pv;
        pmi.event = &event;
    }
    // As used here, kind 4 starts a drag, 5 moves and 6 ends it. The answer is 1 when the relation
    // took the event and 0 when it did not.
    int send(sDEObject* relation, int kind, std::array<double, 3> origin, std::array<double, 3> direction)
    {
        event.kind = kind;
        for (int i = 0; i < 3; ++i) {
            pv.origin[i] = origin[i];
            pv.direction[i] = direction[i];
        }
        return DEProcessMessage(relation, de::id::process_manipulator_input, &pmi);
    }
};

class ReferenceSolidDragTest : public ReferenceSolidTest {
protected:
    // A solid on the plane z = 0 about the origin whose kept vertex starts at (1, 0, 0).
    sDEObject* keptSolid(const wchar_t* solid)
    {
        // Set before keptText() is called, which takes the plane's kernel handle from this member.
        ground = plane(0, 0, 1, 0);
        sDEObject* r = relation(id::reference_polynet_on_plane_by_face_center_and_point3,
                                {{id::in_plane, {ground}}, {id::in_center, {point(0, 0, 0)}}}, id::polynet3,
                                id::out_polynet);
        // There is no in_point here: the vertex is given as text in a vertex_position element. The
        // string is named so that it outlives the element pointing into it.
        const std::wstring text = keptText(1, 0, {1, 0, 0});
        for (DEElement e : {DEElement{id::symbol, solid}, DEElement{id::vertex_position, text.c_str()}})
            EXPECT_EQ(DEProcessMessage(r, de::id::parse_element, &e), 1);
        DEProcessMessage(r, de::id::operate, nullptr);
        EXPECT_TRUE(isDefined(DELookupAttributeElement(r, id::out_polynet, 0, 0, 0)));
        return r;
    }

    // A kept cube with its net, the lowest and highest heights of the net and, of the two, the one
    // farther from the plane: the height of the corner above (or below) the kept vertex.
    struct KeptCube {
        sDEObject* cube;
        sDEObject* out;
        double low;
        double high;
        double top;
    };
    KeptCube keptCube()
    {
        sDEObject* cube = keptSolid(L"cube");
        sDEObject* out = DELookupAttributeElement(cube, id::out_polynet, 0, 0, 0);
        const auto [low, high] = heights(out);
        // One end of the range lies on the base plane and is about 0, so the larger absolute value
        // picks the other. A range of 0 to 1.41 gives 1.41, and one of -1.41 to 0 gives -1.41; the
        // tests need not know which side the cube is on.
        return {cube, out, low, high, std::fabs(low) > std::fabs(high) ? low : high};
    }

    // The kernel's text of the position of (x, y, 0) in the plane and of the vector v.
    std::wstring keptText(double x, double y, std::array<double, 3> v)
    {
        sMKPlane3* handle = nullptr;
        DEProcessMessage(ground, de::id::get_kernel_handle, &handle);
        sMKPoint3* p = mk->CreatePoint3();
        const double xyzw[4] = {x, y, 0, 1};
        mk->SetPointDoubleCoordinates3(xyzw, p);
        sMKPlaneParameter3* position = mk->CreatePlaneParameter3();
        sMKVector3* vector = mk->CreateVector3();
        mk->SetVectorDoubleCoordinates3(v.data(), vector);
        std::wstring text;
        MKOutStreamToString toText(text);
        sMKOutStream stream = toText.stream();
        // The position is converted to the plane's own parameter before writing. Both parts go to
        // one stream, parameter first and vector second, and keptVector() relies on that order.
        EXPECT_GE(mk->GetParameterFromPlanePoint3(p, handle, position), 1);
        EXPECT_GE(mk->SerializePlaneParameter3(position, &stream), 0);
        EXPECT_GE(mk->SerializeVector3(vector, &stream), 0);
        mk->DestroyPoint3(p);
        mk->DestroyPlaneParameter3(position);
        mk->DestroyVector3(vector);
        return text;
    }

    // The kept vertex as the vector from the centre, read from the written vertex_position.
    std::array<double, 3> keptVector(sDEObject* r)
    {
        const std::wstring text = element(r, id::vertex_position);
        sMKPlaneParameter3* position = mk->CreatePlaneParameter3();
        sMKVector3* vector = mk->CreateVector3();
        const wchar_t* rest = nullptr;
        // If either part cannot be parsed the result stays NaN, which fails every EXPECT_NEAR
        // instead of passing for a real vector.
        std::array<double, 3> v{NAN, NAN, NAN};
        // The first parse leaves rest at the point where it stopped, and the vector is read from
        // there. That pointer runs into text, which therefore has to stay alive until both are
        // done.
        if (mk->ParsePlaneParameter3(position, text.c_str(), &rest) >= 0 && mk->ParseVector3(vector, rest, nullptr) >= 0)
            mk->GetVectorDoubleCoordinates3(vector, v.data());
        mk->DestroyPlaneParameter3(position);
        mk->DestroyVector3(vector);
        return v;
    }

    sDEObject* ground = nullptr;
};

TEST_F(ReferenceSolidDragTest, AVertexInTheBasePlaneFollowsTheMouseOnThePlane)
{
    sDEObject* cube = keptSolid(L"cube");
    EXPECT_EQ(DEProcessMessage(cube, de::id::get_manipulation_flags, nullptr), 2);
    // The ends of the list are fixed, symbol first and invert last, whatever is written between
    // them.
    EXPECT_EQ(elements(cube).front().first, id::symbol);
    EXPECT_EQ(elements(cube).back().first, id::invert);
    Drag drag;
    // This ray runs through the kept vertex and also through the cube corner straight above or
    // below it. The distance growing from 1 to 2 below shows that the vertex in the base plane was
    // the one grabbed.
    ASSERT_EQ(drag.send(cube, 4, {1, 0, 5}, {0, 0, -1}), 1);
    ASSERT_NE(drag.pmi.state, nullptr);
    EXPECT_EQ(drag.send(cube, 5, {0, 2, 5}, {0, 0, -1}), 1);
    // The solid is not recomputed yet: the next drag event waits for it.
    EXPECT_EQ(drag.send(cube, 5, {0, 3, 5}, {0, 0, -1}), 0);
    DEProcessTasks(0);
    const auto v = keptVector(cube);
    EXPECT_NEAR(v[0], 0, 1e-9);
    // The ray at (0, 2) meets the plane there, so one event both turned the vertex a quarter and
    // doubled its distance. The value is 2 and not 3 because the event that had to wait was
    // dropped.
    EXPECT_NEAR(v[1], 2, 1e-9);
    EXPECT_NEAR(v[2], 0, 1e-9);
    // Ending the drag clears the state, which is checked before the same record is used for a grab
    // that fails.
    EXPECT_EQ(drag.send(cube, 6, {0, 2, 5}, {0, 0, -1}), 1);
    EXPECT_EQ(drag.pmi.state, nullptr);
    // Away from every vertex of the solid nothing is grabbed.
    EXPECT_EQ(drag.send(cube, 4, {7, 7, 5}, {0, 0, -1}), 0);
    EXPECT_EQ(drag.pmi.state, nullptr);
}

TEST_F(ReferenceSolidDragTest, TheApexSetsTheSizeAndItsSideOfThePlaneTurnsTheSolidOver)
{
    sDEObject* tetra = keptSolid(L"tetra");
    sDEObject* out = DELookupAttributeElement(tetra, id::out_polynet, 0, 0, 0);
    auto [low, high] = heights(out);
    // The side the solid starts on is read, not assumed. Its height is √2, so -0.5 clearly
    // separates a solid below the plane from rounding around 0.
    const bool below = low < -0.5;
    const double apex = below ? low : high;
    Drag drag;
    // The apex lies on the axis through the centre, and this level ray at its height crosses that
    // axis.
    ASSERT_EQ(drag.send(tetra, 4, {0, -10, apex}, {0, 1, 0}), 1);
    struct Case {
        double height;
        const wchar_t* invert;
    };
    // Each height is on the other side of the plane from the one before, so every step has to turn
    // the solid over as well as scale it. The apex is √2 times as high as the kept vertex is far
    // from the centre, so a height of 2 needs a distance of about 1.41.
    for (const Case& k : {Case{-2, L"true"}, Case{3, L"false"}, Case{-1, L"true"}}) {
        EXPECT_EQ(drag.send(tetra, 5, {0, -10, k.height}, {0, 1, 0}), 1) << k.height;
        // The tasks must run between the moves, since a move sent before the solid is recomputed
        // is answered with 0.
        DEProcessTasks(0);
        EXPECT_EQ(element(tetra, id::invert), k.invert) << k.height;
        std::tie(low, high) = heights(out);
        // The apex follows the mouse: the solid scales so that its height is the mouse's.
        EXPECT_NEAR(k.height < 0 ? low : high, k.height, 1e-6) << k.height;
    }
    EXPECT_EQ(drag.send(tetra, 6, {0, -10, -1}, {0, 1, 0}), 1);
}

TEST_F(ReferenceSolidDragTest, AVertexOffThePlaneTurnsTheSolidAboutItsAxis)
{
    const auto [cube, out, low, high, top] = keptCube();
    // The corner above (or below) the kept vertex (1, 0, 0), grabbed from the side.
    Drag drag;
    // The ray comes along the x axis at the corner's height and reaches the corner at (1, 0)
    // before the opposite one at (-1, 0).
    ASSERT_EQ(drag.send(cube, 4, {10, 0, top}, {-1, 0, 0}), 1);
    // Along the circle of that corner a quarter turn on: the kept vertex turns with it.
    EXPECT_EQ(drag.send(cube, 5, {0, 10, top}, {0, -1, 0}), 1);
    DEProcessTasks(0);
    const auto v = keptVector(cube);
    EXPECT_NEAR(v[0], 0, 1e-6);
    EXPECT_NEAR(v[1], 1, 1e-6);
    // Unchanged heights show that the solid only turned and was not scaled or turned over.
    EXPECT_NEAR(heights(out).first, low, 1e-6);
    EXPECT_NEAR(heights(out).second, high, 1e-6);
    EXPECT_EQ(drag.send(cube, 6, {0, 10, top}, {0, -1, 0}), 1);
}

TEST_F(ReferenceSolidDragTest, TheMeetingWithTheVertexsConeChosenAtTheStartIsKeptForTheWholeDrag)
{
    const auto [cube, out, low, high, top] = keptCube();
    // Grabbed from the side where the corner is, the first point the ray meets is taken.
    Drag drag;
    ASSERT_EQ(drag.send(cube, 4, {10, 0, top}, {-1, 0, 0}), 1);
    // From the other side the first point met is the far one, opposite the corner: it is still
    // the first point that is taken, and the solid turns half round.
    EXPECT_EQ(drag.send(cube, 5, {-10, 0, top}, {1, 0, 0}), 1);
    DEProcessTasks(0);
    const auto v = keptVector(cube);
    // The nearest meeting for a ray from x = -10 is (-1, 0). Had the drag kept to the point
    // nearest the grabbed corner, the vertex would have stayed at (1, 0).
    EXPECT_NEAR(v[0], -1, 1e-6);
    EXPECT_NEAR(v[1], 0, 1e-6);
    EXPECT_EQ(drag.send(cube, 6, {-10, 0, top}, {1, 0, 0}), 1);
}

TEST_F(ReferenceSolidDragTest, AVertexPointThatIsNotFreeRefusesTheDrag)
{
    ground = plane(0, 0, 1, 0);
    sDEObject* fixed = relation(id::reference_polynet_on_plane_by_face_center_and_point3,
                                {{id::in_plane, {ground}}, {id::in_center, {point(0, 0, 0)}}, {id::in_point, {point(1, 0, 0)}}},
                                id::polynet3, id::out_polynet);
    DEProcessMessage(fixed, de::id::operate, nullptr);
    EXPECT_TRUE(isDefined(DELookupAttributeElement(fixed, id::out_polynet, 0, 0, 0)));
    Drag drag;
    // The same ray grabs the vertex in the other cases, so the refusal comes from the point, which
    // was made with point() and not with freePoint().
    EXPECT_EQ(drag.send(fixed, 4, {1, 0, 5}, {0, 0, -1}), 0);
    EXPECT_EQ(drag.pmi.state, nullptr);
    int answer = 0;
    // The relation streams incident objects and still answers 0, so the list and the answer are
    // checked apart.
    EXPECT_FALSE(streamed(fixed, de::id::stream_incident_objects, &answer).empty());
    EXPECT_EQ(answer, 0);

    sDEObject* vertex = freePoint(1, 0, 0);
    sDEObject* free = relation(id::reference_polynet_on_plane_by_face_center_and_point3,
                               {{id::in_plane, {ground}}, {id::in_center, {point(0, 0, 0)}}, {id::in_point, {vertex}}},
                               id::polynet3, id::out_polynet);
    // Pending tasks run before the drag begins, so that the 0 expected for the second move is due
    // to the first move.
    DEProcessTasks(0);
    DEProcessMessage(free, de::id::operate, nullptr);
    ASSERT_EQ(drag.send(free, 4, {1, 0, 5}, {0, 0, -1}), 1);
    EXPECT_EQ(drag.send(free, 5, {0, 2, 5}, {0, 0, -1}), 1);
    // The free point is still to be recomputed: the next event waits.
    EXPECT_EQ(drag.send(free, 5, {0, 3, 5}, {0, 0, -1}), 0);
    DEProcessTasks(0);
    // The drag must arrive in the picked point itself, so its position is read instead of a
    // vertex_position. The call needs this-> because the new variable already hides the method's
    // name in its own initializer.
    const auto at = this->at(vertex);
    EXPECT_NEAR(at[0], 0, 1e-9);
    EXPECT_NEAR(at[1], 2, 1e-9);
    EXPECT_EQ(drag.send(free, 6, {0, 2, 5}, {0, 0, -1}), 1);
}

} // namespace
} // namespace g3::test
