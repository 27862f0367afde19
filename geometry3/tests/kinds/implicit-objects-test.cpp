// Picks on lines and planes turned into the objects they stand for, with the relations that a
// pick creates standing in for the constructions that are not built yet.
#include "geometry3-fixture.h"

#include "registration/registration.h"

#include <algorithm>
#include <map>

namespace g3::test {
namespace {

class ImplicitObjectsTest : public EngineTest {
protected:
    void SetUp() override
    {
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
        stand<id::points_by_line_and_quadric3>();
        // The module cannot register the classes the test registered first.
        ASSERT_EQ(InitModule(), -1);
        ASSERT_TRUE(isClassBuilt(id::free_point_on_line3));
        document = DECreateObject(de::id::object, nullptr, nullptr);
        pv.n = pv.nMax = 1;
        pv.entries = &pick;
    }

    void TearDown() override
    {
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
            for (int attribute : {id::out_point, id::out_points, id::out_line, id::out_subline})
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

    sDEObject* defined(int classId)
    {
        sDEObject* o = DECreateObject(classId, document, nullptr);
        DESetObjectStateBits(o, DE_STATE_DEFINED, DE_STATE_DEFINED);
        return o;
    }

    int pickOn(sDEObject* target, int kind, std::initializer_list<sDEObject*> picked)
    {
        pick = DEPickInfo{};
        pick.kind = kind;
        std::copy(picked.begin(), picked.end(), pick.objects);
        DECreateImplicitObjects cio{&pv, 0, document};
        return DEProcessMessage(target, de::id::create_implicit_objects, &cio);
    }

    std::vector<sDEObject*> members()
    {
        std::vector<sDEObject*> found;
        DEObjectStreamToVector toFound(found);
        sDEObjectStream stream = toFound.stream();
        DEGetMembersMatchingClass(document, 0, &stream);
        return found;
    }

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
    std::map<int, bool> defines;
    int placement = 1;
};

TEST_F(ImplicitObjectsTest, TwoCrossingLinesMakeTheirPoint)
{
    sDEObject* a = defined(id::line3);
    sDEObject* b = defined(id::line3);
    EXPECT_EQ(pickOn(a, 7, {a, b}), 1);
    sDEObject* relation = pick.implicit[1];
    ASSERT_GT(DEIsA(relation, id::point_by_two_coplanar_lines3), 0);
    EXPECT_EQ(attribute(relation, id::in_lines), (std::vector<sDEObject*>{a, b}));
    EXPECT_EQ(attribute(relation, id::out_point), std::vector<sDEObject*>{pick.implicit[0]});
    EXPECT_GT(DEIsA(pick.implicit[0], id::point3), 0);
    EXPECT_EQ(DEGetOwner(relation), document);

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
        const std::size_t before = members().size();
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
    sDEObject* conic = DECreateObject(id::conic3, document, nullptr);

    EXPECT_EQ(pickOn(p, 6, {p, q, r}), 1);
    EXPECT_EQ(attribute(pick.implicit[1], id::in_planes), (std::vector<sDEObject*>{p, q, r}));

    for (auto picked : {std::initializer_list<sDEObject*>{p, l}, std::initializer_list<sDEObject*>{l, p}}) {
        EXPECT_EQ(pickOn(p, 8, picked), 1);
        ASSERT_GT(DEIsA(pick.implicit[1], id::point_by_line_and_plane3), 0);
        EXPECT_EQ(attribute(pick.implicit[1], id::in_plane), std::vector<sDEObject*>{p});
        EXPECT_EQ(attribute(pick.implicit[1], id::in_line), std::vector<sDEObject*>{l});
    }

    // A conic meets the plane in two points, both outputs of one relation.
    EXPECT_EQ(pickOn(p, 8, {conic, p}), 1);
    sDEObject* relation = pick.implicit[2];
    ASSERT_GT(DEIsA(relation, id::points_by_plane_and_conic3), 0);
    EXPECT_EQ(attribute(relation, id::out_points), (std::vector<sDEObject*>{pick.implicit[0], pick.implicit[1]}));
    EXPECT_EQ(attribute(relation, id::in_conic), std::vector<sDEObject*>{conic});

    const std::size_t before = members().size();
    EXPECT_EQ(pickOn(p, 8, {p, p}), -1);
    EXPECT_EQ(members().size(), before);
}

TEST_F(ImplicitObjectsTest, TwoPlanesMakeTheirLineAndAPointOnIt)
{
    sDEObject* p = defined(id::plane3);
    sDEObject* q = defined(id::plane3);
    EXPECT_EQ(pickOn(p, 18, {p, q}), 1);
    EXPECT_GT(DEIsA(pick.implicit[0], id::line3), 0);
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
    EXPECT_EQ(members().size(), before + 2);
}

TEST_F(ImplicitObjectsTest, VectorsAndSublinesGiveTheirEndsLinesAndPoints)
{
    for (int kindClass : {id::vector3, id::subline3}) {
        sDEObject* o = defined(kindClass);
        const bool isVector = kindClass == id::vector3;
        struct Case {
            int kind;
            int relationClass;
            int inputAttribute;
            int outputClass;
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
        placement = 1;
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
    EXPECT_EQ(members().size(), beforePoint + 2);

    // An operated line that is not defined takes the edge with it.
    defines[id::line_of_subline3] = false;
    const std::size_t beforeLine = members().size();
    EXPECT_EQ(pickOn(region, 15, {region}), 0);
    EXPECT_EQ(pick.implicit[2], nullptr);
    EXPECT_EQ(pick.implicit[3], nullptr);
    EXPECT_EQ(members().size(), beforeLine + 2) << "the line and its relation stay with the pick";
}

TEST_F(ImplicitObjectsTest, PicksWhoseObjectsDoNotFitGoToTheBase)
{
    sDEObject* p = defined(id::plane3);
    sDEObject* pt = defined(id::point3);
    sDEObject* l = defined(id::line3);
    const std::size_t before = members().size();
    EXPECT_EQ(pickOn(p, 6, {p, pt, p}), 0);
    EXPECT_EQ(pickOn(p, 8, {p, pt}), 0);
    EXPECT_EQ(pickOn(p, 18, {p, l}), 0);
    EXPECT_EQ(pickOn(l, 7, {l, pt}), 0);
    EXPECT_EQ(pickOn(l, 13, {l}), 0);
    EXPECT_EQ(members().size(), before);
}

} // namespace
} // namespace g3::test
