// Picks on lines and planes turned into the objects they stand for, with stand-ins for the
// relations that a pick creates, so that only what the pick makes is under test.
#include "geometry3-fixture.h"


#include <algorithm>
#include <map>

namespace g3::test {
namespace {

class ImplicitObjectsTest : public EngineTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first because the registrations below build on it. All of them
        // must precede InitModule, whose -1 is the expected answer here: it shows that the
        // scripted classes were already in place.
        EngineTest::SetUp();
        stand<id::point_by_two_coplanar_lines3>();
        stand<id::free_point_on_line3>();
        stand<id::free_point_on_plane3>();
        stand<id::point_by_three_planes3>();
        stand<id::point_by_line_and_plane3>();
        stand<id::points_by_plane_and_conic3>();
        stand<id::line_by_two_planes3>();
        stand<id::vertex_of_vector3>();
        stand<id::line_of_vector3>();
        stand<id::vertex_of_subline3>();
        stand<id::line_of_subline3>();
        stand<id::edge_of_subplane3>();
        stand<id::points_by_line_and_conic3>();
        stand<id::points_by_two_circles3>();
        stand<id::free_point_on_conic3>();
        stand<id::points_by_circle_and_sphere3>();
        stand<id::points_by_line_and_quadric3>();
        stand<id::conic_by_quadric_and_plane3>();
        stand<id::circle_by_two_spheres3>();
        stand<id::free_point_on_quadric3>();
        stand<id::edge_of_polynet3>();
        stand<id::face_of_polynet3>();
        stand<id::vertex_of_polynet3>();
        stand<id::plane_of_subplane3>();
        // The module cannot register the classes the test registered first.
        ASSERT_EQ(InitModule(), -1);
        ASSERT_NE(DEGetClassMessageProc(id::free_point_on_line3), nullptr);
        document = DECreateObject(de::id::object, nullptr, nullptr);
        // The vector has one entry, which points at the member pick. pickOn overwrites that member
        // in place, so the pointer set here stays valid for the whole test.
        pv.n = pv.nMax = 1;
        pv.entries = &pick;
    }

    void TearDown() override
    {
        // The document goes before the base fixture is torn down, in the reverse order of SetUp.
        DEDestroyObject(document);
        EngineTest::TearDown();
    }

    // A relation that defines its outputs when it operates, as told per class, and places a free
    // point at a pick as told.
    template <int ClassId>
    void stand()
    {
        ASSERT_TRUE(registerScripted<ClassId>(de::id::object));
        defines[ClassId] = true;
        answer(ClassId, de::id::operate, [this](sDEObject* relation, void*) {
            // One list serves all the scripted classes: an attribute whose size is not positive
            // gives the inner loop no pass.
            for (int attribute : {id::out_point, id::out_points, id::out_line, id::out_subline, id::out_conic, id::out_subplane,
                              id::out_plane})
                for (int i = 0; i < DEGetAttributeSize(relation, attribute); ++i)
                    DESetObjectStateBits(DEGetAttributeElement(relation, attribute, i), DE_STATE_DEFINED,
                                         defines[ClassId] ? DE_STATE_DEFINED : 0);
            return 1;
        });
        answer(ClassId, de::id::set_position_from_pick_vector, [this](sDEObject*, void* data) {
            EXPECT_EQ(data, &pv);
            return placement;
        });
    }

    // Makes an input in the document and sets its defined bit by hand, without giving it any
    // geometry. That is enough here because the scripted relations compute nothing from their
    // inputs.
    sDEObject* defined(int classId)
    {
        sDEObject* o = DECreateObject(classId, document, nullptr);
        DESetObjectStateBits(o, DE_STATE_DEFINED, DE_STATE_DEFINED);
        return o;
    }

    // Clears the pick, so slots filled by an earlier call cannot satisfy a later check, then fills
    // in the kind and the picked objects and sends the message to target. The target is passed
    // apart from the list because the picked object that handles the message need not be the first
    // one. The list has to fit into pick.objects; the tests pass at most three. The return value
    // is the handler's own: 1, 0 or -1 in these tests.
    int pickOn(sDEObject* target, int kind, std::initializer_list<sDEObject*> picked)
    {
        pick = DEPickInfo{};
        pick.kind = kind;
        std::copy(picked.begin(), picked.end(), pick.objects);
        DECreateImplicitObjects cio{&pv, 0, document};
        return DEProcessMessage(target, de::id::create_implicit_objects, &cio);
    }

    // Collects the document's members through a stream that writes into a vector. The tests mostly
    // use the size: a count taken before a pick and compared afterwards reveals objects left
    // behind even when the pick's slots are null.
    std::vector<sDEObject*> members()
    {
        std::vector<sDEObject*> found;
        DEObjectStreamToVector toFound(found);
        sDEObjectStream stream = toFound.stream();
        DEGetMembersMatchingClass(document, 0, &stream);
        return found;
    }

    // Reads the elements in index order, so a comparison with a vector checks the order of the
    // inputs as well as which ones they are.
    std::vector<sDEObject*> attribute(sDEObject* relation, int attributeId)
    {
        std::vector<sDEObject*> elements;
        for (int i = 0; i < DEGetAttributeSize(relation, attributeId); ++i)
            elements.push_back(DEGetAttributeElement(relation, attributeId, i));
        return elements;
    }

    sDEObject* document = nullptr;
    DEPickInfo pick{};
    DEPickVector pv{};
    // Keyed by class id and set to true when the class is registered. A test turns one entry off
    // to play a case such as parallel lines, where the relation exists but its output is
    // undefined.
    std::map<int, bool> defines;
    // Returned for position requests: 1 accepts the place, 0 and -1 refuse it.
    int placement = 1;
};

TEST_F(ImplicitObjectsTest, TwoCrossingLinesMakeTheirPoint)
{
    sDEObject* a = defined(id::line3);
    sDEObject* b = defined(id::line3);
    EXPECT_EQ(pickOn(a, 7, {a, b}), 1);
    sDEObject* relation = pick.implicit[1];
    // An assertion rather than an expectation, because the attribute checks that follow make sense
    // only on a relation of this class.
    ASSERT_GT(DEIsA(relation, id::point_by_two_coplanar_lines3), 0);
    EXPECT_EQ(attribute(relation, id::in_lines), (std::vector<sDEObject*>{a, b}));
    EXPECT_EQ(attribute(relation, id::out_point), std::vector<sDEObject*>{pick.implicit[0]});
    EXPECT_GT(DEIsA(pick.implicit[0], id::point3), 0);
    EXPECT_EQ(DEGetOwner(relation), document);

    // A result of 0 does not mean that nothing was made: the point stays in slot 0, only
    // undefined. This differs from a refused placement, which clears the slot.
    defines[id::point_by_two_coplanar_lines3] = false;
    EXPECT_EQ(pickOn(a, 7, {a, b}), 0) << "parallel lines: the point stays undefined";
    EXPECT_NE(pick.implicit[0], nullptr);
}

TEST_F(ImplicitObjectsTest, AFreePointIsPlacedOnTheLineOrPlaneOrNothingIsLeft)
{
    sDEObject* l = defined(id::line3);
    sDEObject* p = defined(id::plane3);
    struct Case {
        sDEObject* target;
        int kind;
        int relationClass;
        int inputAttribute;
    };
    const Case cases[] = {{l, 16, id::free_point_on_line3, id::in_line}, {p, 25, id::free_point_on_plane3, id::in_plane}};
    for (const auto& c : cases) {
        placement = 1;
        ASSERT_EQ(pickOn(c.target, c.kind, {c.target}), 1);
        EXPECT_GT(DEIsA(pick.implicit[1], c.relationClass), 0);
        EXPECT_EQ(attribute(pick.implicit[1], c.inputAttribute), std::vector<sDEObject*>{c.target});
        // Counted after the successful pick, so its point and relation are included. The refused
        // picks below must bring the count back to this number and not to the one before the first
        // pick.
        const std::size_t before = members().size();
        // Both refusals have to come back unchanged as the result of the pick, so a caller can
        // tell 0 from -1.
        for (int refused : {0, -1}) {
            placement = refused;
            EXPECT_EQ(pickOn(c.target, c.kind, {c.target}), refused);
            EXPECT_EQ(members().size(), before);
            EXPECT_EQ(pick.implicit[0], nullptr);
        }
    }
}

TEST_F(ImplicitObjectsTest, PlanesMeetOtherPlanesLinesAndConicsInPoints)
{
    sDEObject* p = defined(id::plane3);
    sDEObject* q = defined(id::plane3);
    sDEObject* r = defined(id::plane3);
    sDEObject* l = defined(id::line3);
    // No defined bit is set on the conic, and the pick below still gives 1, since the scripted
    // relation marks its outputs whatever the state of its inputs.
    sDEObject* conic = DECreateObject(id::conic3, document, nullptr);

    EXPECT_EQ(pickOn(p, 6, {p, q, r}), 1);
    EXPECT_EQ(attribute(pick.implicit[1], id::in_planes), (std::vector<sDEObject*>{p, q, r}));

    // The plane and the line are told apart by class and not by position: either order must put p
    // into in_plane and l into in_line.
    for (auto picked : {std::initializer_list<sDEObject*>{p, l}, std::initializer_list<sDEObject*>{l, p}}) {
        EXPECT_EQ(pickOn(p, 8, picked), 1);
        ASSERT_GT(DEIsA(pick.implicit[1], id::point_by_line_and_plane3), 0);
        EXPECT_EQ(attribute(pick.implicit[1], id::in_plane), std::vector<sDEObject*>{p});
        EXPECT_EQ(attribute(pick.implicit[1], id::in_line), std::vector<sDEObject*>{l});
    }

    // A conic meets the plane in two points, both outputs of one relation.
    EXPECT_EQ(pickOn(p, 8, {conic, p}), 1);
    // Two points fill slots 0 and 1, so the relation moves to slot 2, one later than for a single
    // point.
    sDEObject* relation = pick.implicit[2];
    ASSERT_GT(DEIsA(relation, id::points_by_plane_and_conic3), 0);
    EXPECT_EQ(attribute(relation, id::out_points), (std::vector<sDEObject*>{pick.implicit[0], pick.implicit[1]}));
    EXPECT_EQ(attribute(relation, id::in_conic), std::vector<sDEObject*>{conic});

    const std::size_t before = members().size();
    // The same plane picked twice gives -1, while a pair whose classes do not fit gives 0, as the
    // last test shows with a plane and a point. Neither leaves an object behind.
    EXPECT_EQ(pickOn(p, 8, {p, p}), -1);
    EXPECT_EQ(members().size(), before);
}

TEST_F(ImplicitObjectsTest, TwoPlanesMakeTheirLineAndAPointOnIt)
{
    sDEObject* p = defined(id::plane3);
    sDEObject* q = defined(id::plane3);
    EXPECT_EQ(pickOn(p, 18, {p, q}), 1);
    EXPECT_GT(DEIsA(pick.implicit[0], id::line3), 0);
    // Only the line relation is switched off. The flag is turned on again before kind 19, which
    // needs a defined line to put its point on.
    defines[id::line_by_two_planes3] = false;
    EXPECT_EQ(pickOn(p, 18, {p, q}), 0) << "parallel planes have no line";
    defines[id::line_by_two_planes3] = true;

    // The line's pair moves to the later slots and the point's takes its place.
    EXPECT_EQ(pickOn(p, 19, {p, q}), 1);
    EXPECT_GT(DEIsA(pick.implicit[0], id::point3), 0);
    EXPECT_GT(DEIsA(pick.implicit[1], id::free_point_on_line3), 0);
    EXPECT_GT(DEIsA(pick.implicit[2], id::line3), 0);
    EXPECT_GT(DEIsA(pick.implicit[3], id::line_by_two_planes3), 0);
    EXPECT_EQ(attribute(pick.implicit[1], id::in_line), std::vector<sDEObject*>{pick.implicit[2]});

    // A point that cannot be placed takes the line with it.
    const std::size_t before = members().size();
    placement = 0;
    // Kind 19 first makes the line and its relation, then the point and its relation. When the
    // point is refused, all four must go, so the count equals the one taken before the pick.
    EXPECT_EQ(pickOn(p, 19, {p, q}), 0);
    EXPECT_EQ(members().size(), before);
    EXPECT_EQ(pick.implicit[0], nullptr);
    EXPECT_EQ(pick.implicit[1], nullptr);

    // A point placed but not defined: the line and its relation go, the point's pair stays.
    placement = 1;
    defines[id::free_point_on_line3] = false;
    EXPECT_EQ(pickOn(p, 19, {p, q}), 0);
    EXPECT_EQ(pick.implicit[2], nullptr);
    EXPECT_EQ(pick.implicit[3], nullptr);
    EXPECT_GT(DEIsA(pick.implicit[0], id::point3), 0);
    // Of the four objects made, the two that remain are the point and its free_point_on_line3
    // relation, hence before + 2.
    EXPECT_EQ(members().size(), before + 2);
}

TEST_F(ImplicitObjectsTest, VectorsAndSublinesGiveTheirEndsLinesAndPoints)
{
    // Vectors and sublines run through the same cases and differ only in the relation class and
    // the input attribute. For kind 16 even these agree, because either object is itself accepted
    // as in_line.
    for (int kindClass : {id::vector3, id::subline3}) {
        sDEObject* o = defined(kindClass);
        const bool isVector = kindClass == id::vector3;
        struct Case {
            int kind;
            int relationClass;
            int inputAttribute;
            int outputClass;
            // False for the line of a vector or subline, which is fully given by its input. The
            // refusal check is then skipped, as there is no position to turn down.
            bool placed;
        };
        const Case cases[] = {
            {5, isVector ? id::vertex_of_vector3 : id::vertex_of_subline3, isVector ? id::in_vector : id::in_subline,
             id::point3, true},
            {14, isVector ? id::line_of_vector3 : id::line_of_subline3, isVector ? id::in_vector : id::in_subline, id::line3,
             false},
            {16, id::free_point_on_line3, id::in_line, id::point3, true},
        };
        for (const Case& c : cases) {
            placement = 1;
            ASSERT_EQ(pickOn(o, c.kind, {o}), 1) << kindClass << " " << c.kind;
            EXPECT_GT(DEIsA(pick.implicit[1], c.relationClass), 0);
            EXPECT_GT(DEIsA(pick.implicit[0], c.outputClass), 0);
            EXPECT_EQ(attribute(pick.implicit[1], c.inputAttribute), std::vector<sDEObject*>{o});
            if (!c.placed)
                continue;
            const std::size_t before = members().size();
            placement = 0;
            EXPECT_EQ(pickOn(o, c.kind, {o}), 0);
            EXPECT_EQ(members().size(), before) << "a point that found no place leaves nothing";
        }
        sDEObject* l = defined(id::line3);
        // The last case above leaves placement at 0, so it is set back before the next pick.
        placement = 1;
        // The vector or subline stands in directly as one of the two lines, with no intermediate
        // line made for it, and the picked order is kept in in_lines.
        EXPECT_EQ(pickOn(o, 7, {o, l}), 1);
        EXPECT_EQ(attribute(pick.implicit[1], id::in_lines), (std::vector<sDEObject*>{o, l}));
    }
}

TEST_F(ImplicitObjectsTest, EdgesOfARegionAndWhatTheyMeet)
{
    sDEObject* region = defined(id::subplane3);
    sDEObject* p = defined(id::plane3);
    const std::size_t before = members().size();
    EXPECT_EQ(pickOn(region, 8, {region, region}), -1);

    // An edge and a plane make nothing for kind 9: the edge goes.
    EXPECT_EQ(pickOn(region, 9, {region, p}), 0);
    EXPECT_EQ(members().size(), before);
    EXPECT_EQ(pick.implicit[0], nullptr);
    EXPECT_EQ(pick.implicit[1], nullptr);

    // The line of an edge: the edge, marked, behind the line.
    EXPECT_EQ(pickOn(region, 15, {region}), 1);
    EXPECT_GT(DEIsA(pick.implicit[0], id::line3), 0);
    EXPECT_GT(DEIsA(pick.implicit[1], id::line_of_subline3), 0);
    EXPECT_GT(DEIsA(pick.implicit[2], id::subline3), 0);
    EXPECT_GT(DEIsA(pick.implicit[3], id::edge_of_subplane3), 0);
    // Bit 256 is the mark on an edge made only to carry another object. The face behind a crossing
    // point gets it too, whereas the face behind its plane does not.
    EXPECT_EQ(DECheckObjectStateBits(pick.implicit[2], 256, 256), 1);
    EXPECT_EQ(attribute(pick.implicit[1], id::in_subline), std::vector<sDEObject*>{pick.implicit[2]});
    EXPECT_EQ(attribute(pick.implicit[3], id::in_subplane), std::vector<sDEObject*>{region});

    // An edge and a plane for kind 10: their point, the edge pair behind it.
    EXPECT_EQ(pickOn(region, 10, {p, region}), 1);
    EXPECT_GT(DEIsA(pick.implicit[1], id::point_by_line_and_plane3), 0);
    EXPECT_EQ(attribute(pick.implicit[1], id::in_plane), std::vector<sDEObject*>{p});
    EXPECT_GT(DEIsA(pick.implicit[2], id::subline3), 0);

    // An edge and a quadric: two points and their relation first, the edge pair after them.
    sDEObject* quadric = DECreateObject(id::quadric3, document, nullptr);
    // The edge pair starts at slot 3 here and at slot 2 for the plane above, since its place
    // follows from the number of outputs: two points and a relation take three slots, one point
    // and a relation take two.
    EXPECT_EQ(pickOn(region, 10, {region, quadric}), 1);
    EXPECT_GT(DEIsA(pick.implicit[0], id::point3), 0);
    EXPECT_GT(DEIsA(pick.implicit[1], id::point3), 0);
    EXPECT_GT(DEIsA(pick.implicit[2], id::points_by_line_and_quadric3), 0);
    EXPECT_GT(DEIsA(pick.implicit[3], id::subline3), 0);
    EXPECT_GT(DEIsA(pick.implicit[4], id::edge_of_subplane3), 0);
    EXPECT_EQ(attribute(pick.implicit[2], id::in_line), std::vector<sDEObject*>{pick.implicit[3]});
    EXPECT_EQ(attribute(pick.implicit[2], id::in_quadric), std::vector<sDEObject*>{quadric});

    // A point on an edge that finds no place leaves the edge pair in the pick alone.
    placement = 1;
    const std::size_t beforePoint = members().size();
    scripted().answers[{id::free_point_on_line3, de::id::set_position_from_pick_vector}] = [](sDEObject*, void*) {
        return 0;
    };
    EXPECT_EQ(pickOn(region, 17, {region}), 0);
    EXPECT_GT(DEIsA(pick.implicit[0], id::subline3), 0);
    // The two extra members are the edge and its edge_of_subplane3 relation; the refused point and
    // its relation are gone.
    EXPECT_EQ(members().size(), beforePoint + 2);

    // An operated line that is not defined takes the edge with it.
    defines[id::line_of_subline3] = false;
    const std::size_t beforeLine = members().size();
    // Four objects are made and the edge pair is removed again, so the count grows by two. The
    // undefined line stays in the document, just as an undefined point does for two parallel
    // lines.
    EXPECT_EQ(pickOn(region, 15, {region}), 0);
    EXPECT_EQ(pick.implicit[2], nullptr);
    EXPECT_EQ(pick.implicit[3], nullptr);
    EXPECT_EQ(members().size(), beforeLine + 2) << "the line and its relation stay with the pick";
}

TEST_F(ImplicitObjectsTest, ConicsMeetLinesAndCirclesAndCarryFreePoints)
{
    // Reads the conic's info, changes only the type and writes it back, so the other fields keep
    // what the object reported. Codes 7 and 1 both count as circles in the picks below, code 2
    // does not.
    auto conicOf = [&](int code) {
        sDEObject* c = defined(id::conic3);
        DEConic3Info info{};
        EXPECT_EQ(DEProcessMessage(c, id::get_conic3_info, &info), 1);
        info.type = code;
        EXPECT_EQ(DEProcessMessage(c, id::set_conic3_info, &info), 1);
        return c;
    };
    sDEObject* circle = conicOf(7);
    sDEObject* circular = conicOf(1);
    sDEObject* ellipse = conicOf(2);
    sDEObject* l = defined(id::line3);

    // The line and the conic are sorted into their attributes by class, so both orders must give
    // the same relation.
    for (auto picked : {std::initializer_list<sDEObject*>{l, circle}, std::initializer_list<sDEObject*>{circle, l}}) {
        EXPECT_EQ(pickOn(circle, 7, picked), 1);
        sDEObject* relation = pick.implicit[2];
        ASSERT_GT(DEIsA(relation, id::points_by_line_and_conic3), 0);
        EXPECT_EQ(attribute(relation, id::in_line), std::vector<sDEObject*>{l});
        EXPECT_EQ(attribute(relation, id::in_conic), std::vector<sDEObject*>{circle});
        EXPECT_EQ(attribute(relation, id::out_points), (std::vector<sDEObject*>{pick.implicit[0], pick.implicit[1]}));
    }
    // Two circles share one input attribute, so here the picked order is preserved instead of
    // being sorted out.
    for (auto [first, second] : {std::pair{circle, circular}, std::pair{circular, circle}}) {
        EXPECT_EQ(pickOn(first, 7, {first, second}), 1);
        ASSERT_GT(DEIsA(pick.implicit[2], id::points_by_two_circles3), 0);
        EXPECT_EQ(attribute(pick.implicit[2], id::in_circles), (std::vector<sDEObject*>{first, second}));
    }
    const std::size_t before = members().size();
    EXPECT_EQ(pickOn(circle, 7, {circle, ellipse}), 0) << "a circle and an ellipse go to the base";
    EXPECT_EQ(members().size(), before);

    EXPECT_EQ(pickOn(ellipse, 16, {ellipse}), 1);
    EXPECT_GT(DEIsA(pick.implicit[1], id::free_point_on_conic3), 0);
    EXPECT_EQ(attribute(pick.implicit[1], id::in_conic), std::vector<sDEObject*>{ellipse});
    // Taken after the accepted point, so the refused pick is measured against a document that
    // already holds one point and its relation.
    const std::size_t placed = members().size();
    placement = 0;
    EXPECT_EQ(pickOn(ellipse, 16, {ellipse}), 0);
    EXPECT_EQ(members().size(), placed) << "a point that found no place leaves nothing";
}

TEST_F(ImplicitObjectsTest, QuadricsMeetLinesCirclesPlanesAndSpheres)
{
    // Quadrics and conics keep their type in different info structures, so the class id picks the
    // message pair. Any class other than quadric3 is treated as a conic.
    auto typed = [&](int classId, int code) {
        sDEObject* o = defined(classId);
        if (classId == id::quadric3) {
            DEQuadric3Info info{};
            DEProcessMessage(o, id::get_quadric3_info, &info);
            info.type = code;
            EXPECT_EQ(DEProcessMessage(o, id::set_quadric3_info, &info), 1);
        } else {
            DEConic3Info info{};
            DEProcessMessage(o, id::get_conic3_info, &info);
            info.type = code;
            EXPECT_EQ(DEProcessMessage(o, id::set_conic3_info, &info), 1);
        }
        return o;
    };
    sDEObject* sphere = typed(id::quadric3, DE_QUADRIC_SPHERE);
    sDEObject* other = typed(id::quadric3, DE_QUADRIC_SPHERE);
    sDEObject* cone = typed(id::quadric3, DE_QUADRIC_CONE);
    sDEObject* circle = typed(id::conic3, 7);
    sDEObject* l = defined(id::line3);
    sDEObject* p = defined(id::plane3);

    EXPECT_EQ(pickOn(cone, 8, {l, cone}), 1);
    ASSERT_GT(DEIsA(pick.implicit[2], id::points_by_line_and_quadric3), 0);
    EXPECT_EQ(attribute(pick.implicit[2], id::in_line), std::vector<sDEObject*>{l});
    EXPECT_EQ(attribute(pick.implicit[2], id::in_quadric), std::vector<sDEObject*>{cone});

    EXPECT_EQ(pickOn(sphere, 8, {circle, sphere}), 1);
    ASSERT_GT(DEIsA(pick.implicit[2], id::points_by_circle_and_sphere3), 0);
    EXPECT_EQ(attribute(pick.implicit[2], id::in_circle), std::vector<sDEObject*>{circle});
    EXPECT_EQ(attribute(pick.implicit[2], id::in_sphere), std::vector<sDEObject*>{sphere});
    const std::size_t before = members().size();
    // Unlike a line and a conic, this pair is not sorted: the same two objects that gave two
    // points above give 0 when swapped.
    EXPECT_EQ(pickOn(sphere, 8, {sphere, circle}), 0) << "the circle must come first";
    EXPECT_EQ(members().size(), before);

    // Two spheres go into the single attribute in_spheres, in picked order. A quadric and a plane
    // use separate attributes, and the result is a conic in both cases.
    EXPECT_EQ(pickOn(sphere, 18, {sphere, other}), 1);
    EXPECT_GT(DEIsA(pick.implicit[0], id::conic3), 0);
    EXPECT_EQ(attribute(pick.implicit[1], id::in_spheres), (std::vector<sDEObject*>{sphere, other}));
    EXPECT_EQ(pickOn(cone, 18, {cone, p}), 1);
    EXPECT_EQ(attribute(pick.implicit[1], id::in_plane), std::vector<sDEObject*>{p});
    EXPECT_EQ(attribute(pick.implicit[1], id::in_quadric), std::vector<sDEObject*>{cone});
    EXPECT_EQ(pickOn(cone, 18, {cone, sphere}), 0) << "a cone and a sphere: the base";

    // Kind 19: the section and a point on it; a point that finds no place leaves the pick as it was.
    EXPECT_EQ(pickOn(sphere, 19, {p, sphere}), 1);
    EXPECT_GT(DEIsA(pick.implicit[1], id::free_point_on_conic3), 0);
    EXPECT_GT(DEIsA(pick.implicit[2], id::conic3), 0);
    EXPECT_EQ(attribute(pick.implicit[1], id::in_conic), std::vector<sDEObject*>{pick.implicit[2]});
    const std::size_t placed = members().size();
    placement = 0;
    // The pick is filled by hand because pickOn would clear it. Slot 0 is preloaded with l to tell
    // a pick that is restored from one that is merely emptied: after the refusal l must still be
    // there.
    pick = DEPickInfo{};
    pick.kind = 19;
    pick.objects[0] = p;
    pick.objects[1] = sphere;
    pick.implicit[0] = l;
    DECreateImplicitObjects cio{&pv, 0, document};
    EXPECT_EQ(DEProcessMessage(sphere, de::id::create_implicit_objects, &cio), 0);
    EXPECT_EQ(pick.implicit[0], l);
    EXPECT_EQ(pick.implicit[1], nullptr);
    EXPECT_EQ(members().size(), placed);

    // placement is still 0 from the case above, so this is the refusal; the same pick succeeds
    // once it is set to 1.
    EXPECT_EQ(pickOn(sphere, 25, {sphere}), 0);
    placement = 1;
    EXPECT_EQ(pickOn(sphere, 25, {sphere}), 1);
    EXPECT_EQ(attribute(pick.implicit[1], id::in_quadric), std::vector<sDEObject*>{sphere});
}

TEST_F(ImplicitObjectsTest, VerticesEdgesAndFacesOfANet)
{
    sDEObject* net = defined(id::polynet3);
    sDEObject* l = defined(id::line3);
    sDEObject* circle = defined(id::conic3);

    EXPECT_EQ(pickOn(net, 5, {net}), 1);
    EXPECT_GT(DEIsA(pick.implicit[1], id::vertex_of_polynet3), 0);
    EXPECT_EQ(attribute(pick.implicit[1], id::in_polynet), std::vector<sDEObject*>{net});

    // A face crossing a line: the point, the face marked behind it.
    EXPECT_EQ(pickOn(net, 11, {l, net}), 1);
    ASSERT_GT(DEIsA(pick.implicit[1], id::point_by_line_and_plane3), 0);
    sDEObject* face = pick.implicit[2];
    EXPECT_GT(DEIsA(face, id::subplane3), 0);
    EXPECT_GT(DEIsA(pick.implicit[3], id::face_of_polynet3), 0);
    EXPECT_EQ(attribute(pick.implicit[1], id::in_plane), std::vector<sDEObject*>{face});
    EXPECT_EQ(attribute(pick.implicit[1], id::in_line), std::vector<sDEObject*>{l});
    EXPECT_EQ(DECheckObjectStateBits(face, 256, 256), 1);

    // An edge crossing a conic: two points, the edge in the later slots.
    EXPECT_EQ(pickOn(net, 9, {net, circle}), 1);
    ASSERT_GT(DEIsA(pick.implicit[2], id::points_by_line_and_conic3), 0);
    EXPECT_GT(DEIsA(pick.implicit[3], id::subline3), 0);
    EXPECT_EQ(attribute(pick.implicit[2], id::in_conic), std::vector<sDEObject*>{circle});

    // The plane of a face: the face is not marked.
    EXPECT_EQ(pickOn(net, 24, {net}), 1);
    EXPECT_GT(DEIsA(pick.implicit[0], id::plane3), 0);
    // The face sits in slot 2 behind the plane and its relation, the same place as behind a
    // crossing point, so only the bit tells the two cases apart.
    EXPECT_EQ(DECheckObjectStateBits(pick.implicit[2], 256, 256), 0);

    EXPECT_EQ(pickOn(net, 22, {net}), 1);
    EXPECT_GT(DEIsA(pick.implicit[0], id::subplane3), 0);
    EXPECT_EQ(pickOn(net, 13, {net}), 1);
    EXPECT_GT(DEIsA(pick.implicit[0], id::subline3), 0);

    const std::size_t before = members().size();
    EXPECT_EQ(pickOn(net, 11, {net, net}), -1);
    EXPECT_EQ(pickOn(net, 11, {net, defined(id::point3)}), 0) << "a face and a point make nothing";
    // The one extra member is the point3 created inside the call above. The face made for that
    // pick must not add to the count.
    EXPECT_EQ(members().size(), before + 1);
}

TEST_F(ImplicitObjectsTest, ArcsMeetLinesCirclesAndArcs)
{
    // The arc gets its state by parsing a value with three points, not by having its defined bit
    // set by hand. The segment below is made the same way from two points.
    auto arc = [&] {
        sDEObject* a = DECreateObject(id::subconic3, document, nullptr);
        DEElement value{de::id::value, L"(1,0,0,1)(0,1,0,1)(-1,0,0,1)"};
        EXPECT_EQ(DEProcessMessage(a, de::id::parse_element, &value), 1);
        return a;
    };
    auto conicOf = [&](int code) {
        sDEObject* c = defined(id::conic3);
        DEConic3Info info{};
        DEProcessMessage(c, id::get_conic3_info, &info);
        info.type = code;
        EXPECT_EQ(DEProcessMessage(c, id::set_conic3_info, &info), 1);
        return c;
    };
    sDEObject* a = arc();
    sDEObject* b = arc();
    sDEObject* segment = DECreateObject(id::subline3, document, nullptr);
    DEElement ends{de::id::value, L"(0,0,0,1)(3,0,0,1)"};
    ASSERT_EQ(DEProcessMessage(segment, de::id::parse_element, &ends), 1);

    EXPECT_EQ(pickOn(a, 7, {segment, a}), 1);
    ASSERT_GT(DEIsA(pick.implicit[2], id::points_by_line_and_conic3), 0);
    EXPECT_EQ(attribute(pick.implicit[2], id::in_line), std::vector<sDEObject*>{segment});
    EXPECT_EQ(attribute(pick.implicit[2], id::in_conic), std::vector<sDEObject*>{a});
    // Both partners are created when the list is built, before the count below is taken, so they
    // do not disturb it.
    for (sDEObject* other : {b, conicOf(7)}) {
        EXPECT_EQ(pickOn(a, 7, {a, other}), 1);
        ASSERT_GT(DEIsA(pick.implicit[2], id::points_by_two_circles3), 0);
        EXPECT_EQ(attribute(pick.implicit[2], id::in_circles), (std::vector<sDEObject*>{a, other}));
    }
    const std::size_t before = members().size();
    EXPECT_EQ(pickOn(a, 7, {a, conicOf(2)}), 0) << "an arc and an ellipse go to the base";
    // The extra member is the conic that conicOf(2) creates as an argument of the pick; the pick
    // itself adds nothing.
    EXPECT_EQ(members().size(), before + 1);

    EXPECT_EQ(pickOn(a, 16, {a}), 1);
    EXPECT_GT(DEIsA(pick.implicit[1], id::free_point_on_conic3), 0);
    EXPECT_EQ(attribute(pick.implicit[1], id::in_conic), std::vector<sDEObject*>{a});
}

TEST_F(ImplicitObjectsTest, PicksWhoseObjectsDoNotFitGoToTheBase)
{
    sDEObject* p = defined(id::plane3);
    sDEObject* pt = defined(id::point3);
    sDEObject* l = defined(id::line3);
    const std::size_t before = members().size();
    // The plane appears twice, yet the result is 0 and not -1: the point in the middle makes the
    // classes unfit for three planes.
    EXPECT_EQ(pickOn(p, 6, {p, pt, p}), 0);
    EXPECT_EQ(pickOn(p, 8, {p, pt}), 0);
    EXPECT_EQ(pickOn(p, 18, {p, l}), 0);
    EXPECT_EQ(pickOn(l, 7, {l, pt}), 0);
    EXPECT_EQ(pickOn(l, 13, {l}), 0);
    // One count covers all five picks, so an object left by any of them would show here.
    EXPECT_EQ(members().size(), before);
}

} // namespace
} // namespace g3::test
