// Labels of points, vectors, marks, lines, conics, planes, quadrics and nets: where each anchors
// its text, how a pick moves the anchor along the object, and what a saved label keeps.
#include "de-test/text-interface-double.h"
#include "sub-objects/sub-object-fixture.h"

#include "helpers/geometry3-utils.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace g3::test {
namespace {

// The message's answer beside the homogeneous coordinates it wrote. The coordinates are set to
// zero before asking, so they mean something just when the answer is 1.
struct Anchor {
    int answer;
    std::array<double, 4> at;
};

class LabelsTest : public SubObjectTest {
protected:
    // The text class double is registered after the base fixture is set up and before a test can
    // create a label, since labelOn() creates a text object for each label.
    void SetUp() override
    {
        SubObjectTest::SetUp();
        registerTextInterfaceDouble();
    }

    // A label of the class on the object with its text, linked and operated as the interface makes
    // one.
    sDEObject* labelOn(int classId, sDEObject* object)
    {
        sDEObject* l = DECreateObject(classId, document, nullptr);
        sDEObject* t = DECreateObject(de::id::text, document, nullptr);
        // A null object leaves the attribute unset, which gives a label attached to nothing. The
        // answer of operate is not checked here, because some tests want labels that cannot be
        // defined.
        if (object)
            DESetAttribute(l, id::in_object, 1, &object);
        DESetAttribute(l, de::id::label_text, 1, &t);
        DEProcessMessage(l, de::id::link_attributes, nullptr);
        DEProcessMessage(l, de::id::operate, nullptr);
        return l;
    }

    // Every member of a document just read scheduled to operate, and the tasks run, as a document
    // opened does.
    static void operateAll(sDEObject* owner)
    {
        // The members are gathered into a vector first and scheduled afterwards, so the listing is
        // finished before any task runs and can change the document.
        std::vector<sDEObject*> all;
        DEObjectStreamToVector toAll(all);
        sDEObjectStream stream = toAll.stream();
        DEGetMembersMatchingClass(owner, 0, &stream);
        for (sDEObject* o : all)
            DEScheduleOperate(o);
        DEProcessTasks(0);
    }

    // The elements that say where a label sits on its object, taken out of the labels of the class
    // in a document's tree.
    static void dropAnchors(sDETreeRep* tree, int labelClass)
    {
        // The position element, which a net label uses for its edge, is not in this list and stays
        // in the tree.
        const int anchors[] = {id::label_anchor, id::label_arc_anchor, id::label_poly_anchor};
        for (sDETreeRep* member = tree->child; member; member = member->next) {
            if (member->id != labelClass)
                continue;
            // The loop walks the links and not the nodes, so dropping the first child needs no
            // special case. After a removal e stays put, because the link it points to already
            // leads to the following element.
            for (sDETreeRep** e = &member->child; *e;) {
                if (std::ranges::find(anchors, (*e)->id) == std::end(anchors)) {
                    e = &(*e)->next;
                    continue;
                }
                // The element is unlinked and its own next cleared before it is destroyed, so that
                // the siblings after it stay in the list and out of the destruction.
                sDETreeRep* dropped = std::exchange(*e, (*e)->next);
                dropped->next = nullptr;
                DEDestroyTreeRep(dropped);
            }
        }
    }

    Anchor anchor(sDEObject* l)
    {
        Anchor a{0, {}};
        a.answer = DEProcessMessage(l, de::id::get_label_anchor, a.at.data());
        return a;
    }

    // A failed ASSERT leaves this helper alone; the calling test goes on. The weight must be
    // exactly 1, so the first three numbers can be read as plain coordinates.
    void expectAnchor(sDEObject* l, std::array<double, 3> expected)
    {
        Anchor a = anchor(l);
        ASSERT_EQ(a.answer, 1);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(a.at[i], expected[i], 1e-9) << i;
        EXPECT_EQ(a.at[3], 1);
    }

    // Places the label by a ray and operates it: the pick's answer.
    int place(sDEObject* l, std::array<double, 3> origin, std::array<double, 3> direction)
    {
        DEPickVector pv = ray(origin, direction);
        // Pending tasks are run first, so that a scheduled operate found after the pick can come
        // from the pick alone. Answer 1 must come with the label scheduled, which does not hold
        // for labels with a fixed anchor; those are picked by hand in their own test.
        DEProcessTasks(0);
        int answer = DEProcessMessage(l, de::id::set_label_anchor_from_pick, &pv);
        if (answer == 1) {
            EXPECT_EQ(DEOperateScheduled(l), 1);
            DEProcessTasks(0);
        }
        return answer;
    }

    // The text of the element the label writes with that id.
    std::wstring written(sDEObject* l, int elementId)
    {
        // An element that is not written and one with no text both give an empty string.
        std::wstring text;
        sDETreeRep* parent = DECreateTreeRep(de::id::object, nullptr);
        EXPECT_EQ(DEProcessMessage(l, de::id::serialize_elements, parent), 1);
        for (sDETreeRep* e = parent->child; e; e = e->next)
            if (e->id == elementId)
                text = e->text ? e->text : L"";
        DEDestroyTreeRep(parent);
        return text;
    }

    std::array<double, 4> coordinatesOf(sMKPoint3* p)
    {
        std::array<double, 4> h{};
        mk->GetPointDoubleCoordinates3(p, h.data());
        // The first three coordinates are divided by the weight while h[3] keeps its original
        // value, so the result is not a normalized homogeneous point. The point must be finite, or
        // the division is by zero.
        for (int i = 0; i < 3; ++i)
            h[i] /= h[3];
        return h;
    }

    // The ids come in the order in which the label wrote them; a test that does not care about the
    // order has to sort them.
    std::vector<int> writtenIds(sDEObject* l)
    {
        std::vector<int> ids;
        sDETreeRep* parent = DECreateTreeRep(de::id::object, nullptr);
        EXPECT_EQ(DEProcessMessage(l, de::id::serialize_elements, parent), 1);
        for (sDETreeRep* e = parent->child; e; e = e->next)
            ids.push_back(e->id);
        DEDestroyTreeRep(parent);
        return ids;
    }

    // A unit circle about the origin in z = 0. The kernel writes into the object's own conic
    // handle, the plane is then derived from that conic, and the type is stored by message. The
    // defined bit is set by hand, as no construction operates the object.
    sDEObject* circle()
    {
        sDEObject* c = DECreateObject(id::conic3, document, nullptr);
        DEConic3Info info{};
        EXPECT_EQ(DEProcessMessage(c, id::get_conic3_info, &info), 1);
        sDEObject* p = plane(0, 0, 1, 0);
        sMKReal* r = mk->CreateReal();
        mk->SetRealDoubleValue(1, r);
        EXPECT_EQ(mk->GetCircleOnPlaneByCenterAndRadius3(de::getMKPlane3(p), pointHandle(point(0, 0, 0)), r, info.conic), 1);
        mk->DestroyReal(r);
        EXPECT_GE(mk->GetPlaneOfConic3(info.conic, info.plane), 0);
        info.type = 7;
        EXPECT_EQ(DEProcessMessage(c, id::set_conic3_info, &info), 1);
        DESetObjectStateBits(c, DE_STATE_DEFINED, DE_STATE_DEFINED);
        return c;
    }
};

TEST_F(LabelsTest, FixedAnchorsComeFromTheObjectAndPicksChangeNothing)
{
    sDEObject* mark = DECreateObject(id::distance_mark3, document, nullptr);
    DEDistanceMark3Info dm{{0, 0, 0}, {1, 0, 0}, {0, 0, 0.8}};
    ASSERT_GE(DEProcessMessage(mark, id::set_distance_mark3_info, &dm), 0);
    struct Case {
        const char* name;
        int classId;
        sDEObject* object;
        int answer;
        std::array<double, 3> at;
    };
    // The anchors are derived from the object: the vector of length 3 puts its label at 0.666 × 3
    // = 1.998, and the distance mark puts it at the midpoint 0.5 raised by its offset of 0.8. An
    // answer of 0 means no place to show, while the angle mark label on a point and the label
    // without an object answer -1.
    const Case cases[] = {
        {"point", id::label_of_point3, point(1, 2, 3), 1, {1, 2, 3}},
        {"point at infinity", id::label_of_point3, point(1, 0, 0, 0), 0, {}},
        {"vector", id::label_of_vector3, vector({3, 0, 0}), 1, {1.998, 0, 0}},
        {"distance mark", id::label_of_distance_mark3, mark, 1, {0.5, 0, 0.8}},
        {"distance mark on a point", id::label_of_distance_mark3, point(0, 0, 0), 0, {}},
        {"angle mark on a point", id::label_of_angle_mark3, point(0, 0, 0), -1, {}},
        {"point label without a point", id::label_of_point3, nullptr, -1, {}},
    };
    for (const Case& c : cases) {
        sDEObject* l = labelOn(c.classId, c.object);
        Anchor a = anchor(l);
        EXPECT_EQ(a.answer, c.answer) << c.name;
        if (c.answer == 1) {
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(a.at[i], c.at[i], 1e-12) << c.name << i;
            EXPECT_EQ(a.at[3], 1) << c.name;
        }
        // The queue is emptied so that the scheduling check below sees the pick's effect alone.
        // The pick is accepted with 1 but must not schedule anything, since a fixed anchor has no
        // parameter to move.
        DEProcessTasks(0);
        DEPickVector pv = ray({9, 9, 9}, {0, 0, -1});
        EXPECT_EQ(DEProcessMessage(l, de::id::set_label_anchor_from_pick, &pv), 1) << c.name;
        EXPECT_FALSE(DEOperateScheduled(l)) << c.name;
        EXPECT_EQ(DEProcessMessage(l, de::id::get_label_anchor, nullptr), -1) << c.name;
    }
}

TEST_F(LabelsTest, ALineLabelSlidesIntoTheDrawnPartOfItsLine)
{
    sDEObject* onSegment = labelOn(id::label_of_subline3, segment(L"(0,0,0,1)(2,0,0,1)"));
    // The ray meets the line at x = 5, beyond the segment's end, so the label stops at x = 2. The
    // same ray on the unbounded line below leaves it at 5.
    EXPECT_EQ(place(onSegment, {5, 0, 5}, {0, 0, -1}), 1);
    expectAnchor(onSegment, {2, 0, 0});

    sDEObject* onLine = labelOn(id::label_of_line3, line({0, 0, 0}, {1, 0, 0}));
    EXPECT_EQ(place(onLine, {5, 0, 5}, {0, 0, -1}), 1);
    expectAnchor(onLine, {5, 0, 0});
    // A ray that passes by the line places the label where it passes nearest.
    EXPECT_EQ(place(onLine, {4, 3, 5}, {0, 0, -1}), 1);
    expectAnchor(onLine, {4, 0, 0});

    // With both ends equal there is no direction to slide along, so the pick answers 0, yet the
    // label still has an anchor at the common point.
    sDEObject* collapsed = labelOn(id::label_of_subline3, segment(L"(1,1,1,1)(1,1,1,1)"));
    EXPECT_EQ(place(collapsed, {1, 1, 5}, {0, 0, -1}), 0);
    expectAnchor(collapsed, {1, 1, 1});
    // A label of a line on a point places nothing.
    sDEObject* wrong = labelOn(id::label_of_line3, point(0, 0, 0));
    EXPECT_EQ(place(wrong, {0, 0, 5}, {0, 0, -1}), 0);
}

TEST_F(LabelsTest, AConicLabelFollowsAnArcByItsArcParameterAndWritesOnlyThat)
{
    sDEObject* arc = halfCircle();
    sDEObject* onArc = labelOn(id::label_of_subconic3, arc);
    EXPECT_EQ(place(onArc, {0, 1, 5}, {0, 0, -1}), 1);
    expectAnchor(onArc, {0, 1, 0});
    // A label on an arc stores its place as an arc parameter and must not write the ordinary
    // anchor beside it; a label on a full conic does the opposite.
    EXPECT_EQ(writtenIds(onArc), std::vector<int>{id::label_arc_anchor});

    sDEObject* onCircle = labelOn(id::label_of_conic3, circle());
    EXPECT_EQ(place(onCircle, {0, -1, 5}, {0, 0, -1}), 1);
    expectAnchor(onCircle, {0, -1, 0});
    EXPECT_EQ(writtenIds(onCircle), std::vector<int>{id::label_anchor});
}

TEST_F(LabelsTest, UndefinedLabelsWriteNothingAndRefusedTextsLeaveTheParameter)
{
    struct Case {
        int classId;
        sDEObject* object;
        int element;
    };
    const Case cases[] = {
        {id::label_of_line3, line({0, 0, 0}, {1, 0, 0}), id::label_anchor},
        {id::label_of_conic3, circle(), id::label_anchor},
        {id::label_of_plane3, plane(0, 0, 1, 0), id::label_anchor},
        {id::label_of_quadric3, sphere({0, 0, 0}, 1), id::label_anchor},
    };
    for (const Case& c : cases) {
        sDEObject* l = labelOn(c.classId, c.object);
        // The labels are placed first so that there is a parameter for the refused text to leave
        // alone.
        ASSERT_EQ(place(l, {0.5, -0.5, 5}, {0, 0, -1}), 1) << c.classId;
        ASSERT_TRUE(isDefined(l)) << c.classId;
        const std::vector<int> written = writtenIds(l);
        ASSERT_FALSE(written.empty()) << c.classId;
        DEElement junk{c.element, L"junk"};
        // A text that cannot be read answers 0. The ids written afterwards must be the same as
        // before, which also shows that the label did not become undefined, since an undefined one
        // of these kinds would write nothing.
        EXPECT_EQ(DEProcessMessage(l, de::id::parse_element, &junk), 0) << c.classId;
        EXPECT_EQ(writtenIds(l), written) << c.classId;
    }
    // An object that gives a line label no line stops its operate short: the label is undefined
    // and writes nothing until its own line gives it its place again.
    sDEObject* own = line({0, 0, 0}, {1, 0, 0});
    sDEObject* l = labelOn(id::label_of_line3, own);
    ASSERT_EQ(place(l, {3, 0, 5}, {0, 0, -1}), 1);
    const std::vector<int> written = writtenIds(l);
    sDEObject* placeless = point(0, 0, 0);
    DESetAttribute(l, id::in_object, 1, &placeless);
    EXPECT_EQ(DEProcessMessage(l, de::id::operate, nullptr), 0);
    EXPECT_FALSE(isDefined(l));
    EXPECT_TRUE(writtenIds(l).empty());
    DESetAttribute(l, id::in_object, 1, &own);
    EXPECT_EQ(DEProcessMessage(l, de::id::operate, nullptr), 1);
    EXPECT_TRUE(isDefined(l));
    EXPECT_EQ(writtenIds(l), written);
    // The place at x = 3 outlived the time spent on the point: the failed operate left the stored
    // parameter as it was.
    expectAnchor(l, {3, 0, 0});
}

TEST_F(LabelsTest, APlaneLabelSlidesAlongAPlaneSeenEdgeOn)
{
    sDEObject* l = labelOn(id::label_of_plane3, plane(0, 0, 1, 0));
    EXPECT_EQ(place(l, {0, 0, 5}, {0, 0, -1}), 1);
    expectAnchor(l, {0, 0, 0});
    // This ray runs parallel to the plane at height 0.1 and never meets it, so there is no
    // intersection to take. The label still follows it to x = 3 on the plane.
    EXPECT_EQ(place(l, {3, -10, 0.1}, {0, 1, 0}), 1);
    expectAnchor(l, {3, 0, 0});
    // A whole plane writes both its parameters.
    EXPECT_EQ(writtenIds(l), (std::vector<int>{id::label_anchor, id::label_poly_anchor}));
}

TEST_F(LabelsTest, APlaneLabelIsPulledIntoTheViewsClippingVolume)
{
    sDEObject* l = labelOn(id::label_of_plane3, plane(0, 0, 1, 0));
    EXPECT_EQ(place(l, {5, 0, 5}, {0, 0, -1}), 1);
    expectAnchor(l, {5, 0, 0});
    // The volume is created as a member of the label itself and carries the specific id under
    // which the label finds it. An identity matrix stands for the box |x|, |y|, |z| ≤ 1.
    sDEObject* volume = DECreateObject(id::transfo3, l, nullptr);
    DEAssignSpecificID(volume, DEGetStringIndex(L"default_surface_clipping_transfo3", 1));
    double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    ASSERT_GE(DEProcessMessage(volume, id::set_transfo3_double_value, identity), 0);
    EXPECT_EQ(DEProcessMessage(l, de::id::operate, nullptr), 1);
    Anchor a = anchor(l);
    ASSERT_EQ(a.answer, 1);
    // The label was at x = 5 and must end inside the box. The exact place is left open between 0.5
    // and 1, so the test fixes that the label is pulled in but not how close to the border.
    EXPECT_LE(a.at[0], 1 + 1e-9);
    EXPECT_GT(a.at[0], 0.5);
    EXPECT_NEAR(a.at[2], 0, 1e-9);
    // The stored parameter moved: without the volume the label stays where it was pulled.
    DEDestroyObject(volume);
    EXPECT_EQ(DEProcessMessage(l, de::id::operate, nullptr), 1);
    EXPECT_NEAR(anchor(l).at[0], a.at[0], 1e-9);
}

TEST_F(LabelsTest, ATriangleLabelKeepsItsPlaceInTheTriangle)
{
    sDEObject* triangle = polygon({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}});
    sDEObject* l = labelOn(id::label_of_subplane3, triangle);
    EXPECT_EQ(place(l, {0.5, 0.5, 5}, {0, 0, -1}), 1);
    expectAnchor(l, {0.5, 0.5, 0});
    // A pick outside the triangle lands at its nearest point.
    EXPECT_EQ(place(l, {3, -1, 5}, {0, 0, -1}), 1);
    expectAnchor(l, {2, 0, 0});
}

TEST_F(LabelsTest, ANetLabelShowsOnTheFirstEdgeWhileItsEdgeIsMissing)
{
    sDEObject* box = this->box();
    // Without its text the label does not place itself and stays undefined; it writes its edge all
    // the same, and so its anchor never placed, which reads back.
    sDEObject* bare = DECreateObject(id::label_of_polynet3, document, nullptr);
    DESetAttribute(bare, id::in_object, 1, &box);
    EXPECT_EQ(DEProcessMessage(bare, de::id::operate, nullptr), 0);
    EXPECT_FALSE(isDefined(bare));
    EXPECT_EQ(written(bare, id::position), L"(0,0)");
    // The text written for an anchor that was never placed is passed through the parser again,
    // since a saved document may contain it.
    const std::wstring unplaced = written(bare, id::label_anchor);
    DEElement anchorText{id::label_anchor, unplaced.c_str()};
    EXPECT_EQ(DEProcessMessage(bare, de::id::parse_element, &anchorText), 1) << unplaced;

    sDEObject* l = labelOn(id::label_of_polynet3, box);
    // The vector (1, 2, 3) has length √14. The ray starts 4 units along that direction from (0.5,
    // 0, 0) and points back at it, so it reaches the target obliquely.
    const double n = std::sqrt(14.0);
    ASSERT_EQ(place(l, {0.5 + 4 / n, 0 + 8 / n, 0 + 12 / n}, {-1 / n, -2 / n, -3 / n}), 1);
    const std::wstring own = written(l, id::position);
    const Anchor onOwn = anchor(l);
    ASSERT_EQ(onOwn.answer, 1);

    // The net has no edge (42,0), yet parsing accepts the text, since it is well formed, and
    // operate succeeds by showing the label on the first edge. The label keeps the missing edge as
    // its stored position, which is checked further down.
    DEElement missing{id::position, L"(42,0)"};
    ASSERT_EQ(DEProcessMessage(l, de::id::parse_element, &missing), 1);
    EXPECT_EQ(DEProcessMessage(l, de::id::operate, nullptr), 1);
    const Anchor onFirst = anchor(l);
    ASSERT_EQ(onFirst.answer, 1);
    DEPolynet3Info net{};
    DEProcessMessage(box, id::get_polynet3_info, &net);
    // The ends of edge (0,0) are copied into plain arrays, so the kernel points can be destroyed
    // before the comparison.
    sMKPoint3* ends[2] = {mk->CreatePoint3(), mk->CreatePoint3()};
    ASSERT_EQ(mk->GetNetEdgeVertices3(net.handle, 0, 0, ends[0], ends[1]), 1);
    const auto a = coordinatesOf(ends[0]);
    const auto b = coordinatesOf(ends[1]);
    mk->DestroyPoint3(ends[0]);
    mk->DestroyPoint3(ends[1]);
    // On the segment ab: the distances to its ends add up to its length.
    auto distance = [](const double* p, const double* q) {
        return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
    };
    EXPECT_NEAR(distance(onFirst.at.data(), a.data()) + distance(onFirst.at.data(), b.data()), distance(a.data(), b.data()),
                1e-9);
    EXPECT_EQ(written(l, id::position), L"(42,0)");

    DEElement back{id::position, own.c_str()};
    ASSERT_EQ(DEProcessMessage(l, de::id::parse_element, &back), 1);
    EXPECT_EQ(DEProcessMessage(l, de::id::operate, nullptr), 1);
    // Restoring the position brings back exactly the earlier anchor, compared without tolerance,
    // so the detour over the first edge cannot have changed the parameter along the edge.
    EXPECT_EQ(anchor(l).at, onOwn.at);
    // A position without its comma answers -1, unlike the unreadable anchor texts of the other
    // labels, which answer 0.
    DEElement malformed{id::position, L"(2 5)"};
    EXPECT_EQ(DEProcessMessage(l, de::id::parse_element, &malformed), -1);
}

// Every label kind, made on an object of its kind and placed as the interface places one, is
// defined by its operate, with nothing set by hand, and a label on a curve or surface then writes
// where it sits on the object; an object that gives no anchor leaves the label undefined.
TEST_F(LabelsTest, EveryLabelKindIsDefinedByItsOwnOperate)
{
    // The marks are given their data through a message, since a label takes its anchor from that
    // data.
    sDEObject* mark = DECreateObject(id::distance_mark3, document, nullptr);
    DEDistanceMark3Info dm{{0, 0, 0}, {1, 0, 0}, {0, 0, 0.8}};
    ASSERT_GE(DEProcessMessage(mark, id::set_distance_mark3_info, &dm), 0);
    sDEObject* angle = DECreateObject(id::angle_mark3, document, nullptr);
    DEAngleMark3Info am{false, {1, 0, 0}, {0.7, 0.7, 0}, {0, 1, 0}};
    ASSERT_GE(DEProcessMessage(angle, id::set_angle_mark3_info, &am), 0);
    const std::vector<int> onObject{id::label_anchor};
    // The default ray comes straight down over (0.5, 0.5) and serves the cases that name no ray of
    // their own; the net brings an oblique one, aimed at (0.5, 0, 0).
    struct Case {
        int classId;
        sDEObject* object;
        std::vector<int> elements;
        std::array<double, 3> origin = {0.5, 0.5, 5};
        std::array<double, 3> direction = {0, 0, -1};
    };
    const double n = std::sqrt(14.0);
    const Case cases[] = {
        {id::label_of_point3, point(1, 2, 3), {}},
        {id::label_of_vector3, vector({3, 0, 0}), {}},
        {id::label_of_distance_mark3, mark, {}},
        {id::label_of_angle_mark3, angle, {}},
        {id::label_of_line3, line({0, 0, 0}, {1, 0, 0}), onObject},
        {id::label_of_subline3, segment(L"(0,0,0,1)(2,0,0,1)"), onObject},
        {id::label_of_conic3, circle(), onObject},
        {id::label_of_subconic3, halfCircle(), {id::label_arc_anchor}},
        {id::label_of_plane3, plane(0, 0, 1, 0), {id::label_anchor, id::label_poly_anchor}},
        {id::label_of_subplane3, polygon({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}), {id::label_anchor, id::label_poly_anchor}},
        {id::label_of_quadric3, sphere({0, 0, 0}, 1), onObject},
        {id::label_of_polynet3, box(), {id::label_anchor, id::position}, {0.5 + 4 / n, 8 / n, 12 / n},
         {-1 / n, -2 / n, -3 / n}},
    };
    for (const Case& c : cases) {
        sDEObject* l = labelOn(c.classId, c.object);
        // The interface's order: the pick, then operate, then the anchor.
        DEPickVector pv = ray(c.origin, c.direction);
        ASSERT_EQ(DEProcessMessage(l, de::id::set_label_anchor_from_pick, &pv), 1) << c.classId;
        // Operate is sent directly and not run through the task queue, so that its own answer can
        // be checked.
        EXPECT_EQ(DEProcessMessage(l, de::id::operate, nullptr), 1) << c.classId;
        EXPECT_EQ(anchor(l).answer, 1) << c.classId;
        EXPECT_TRUE(isDefined(l)) << c.classId;
        std::vector<int> written = writtenIds(l);
        // Both lists are sorted because the set of elements matters here and not the order in
        // which a label writes them.
        std::ranges::sort(written);
        std::vector<int> expected = c.elements;
        std::ranges::sort(expected);
        EXPECT_EQ(written, expected) << c.classId;
    }
    // The point at infinity gives no anchor, and the label's text must be left undefined along
    // with the label, or it could be shown without a place.
    sDEObject* atInfinity = labelOn(id::label_of_point3, point(1, 0, 0, 0));
    EXPECT_FALSE(isDefined(atInfinity));
    EXPECT_FALSE(isDefined(DEGetAttributeElement(atInfinity, de::id::label_text, 0)));
}

// A label placed as the interface places one keeps its place on its object when the document is
// read back and when Undo brings it back after its object's Delete: what a reader or Undo makes
// again is what the label wrote. The objects are made by their constructions, as the tools make
// them.
TEST_F(LabelsTest, APlacedLabelKeepsItsPlaceWhenReadBackAndAfterDeleteAndUndo)
{
    struct Case {
        const char* what;
        int classId;
        sDEObject* object;
        std::array<double, 3> origin;
        std::array<double, 3> at;
    };
    // The coordinates of the point at 45 degrees on the unit circle, used to place the arc label
    // between its defining points.
    const double c = std::sqrt(0.5);
    // Builds the object through its construction on free points, so that it has a relation which
    // can be operated again after reading and which Delete has to take along.
    auto made = [this](int classId, std::vector<std::array<double, 3>> points) {
        std::vector<sDEObject*> picks;
        for (const auto& p : points)
            picks.push_back(freePoint(p[0], p[1], p[2]));
        return construct(classId, picks);
    };
    const Case cases[] = {
        {"line", id::label_of_line3, made(id::line_by_two_points3, {{0, 0, 0}, {1, 0, 0}}), {4, 3, 5}, {4, 0, 0}},
        {"segment", id::label_of_subline3, made(id::segment_by_two_points3, {{0, 0, 0}, {2, 0, 0}}), {1.5, 0, 5},
         {1.5, 0, 0}},
        {"circle", id::label_of_conic3, made(id::circle_by_three_points3, {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}}), {0, -1, 5},
         {0, -1, 0}},
        {"arc", id::label_of_subconic3, made(id::circle_arc_by_three_points3, {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}}),
         {-c, c, 5}, {-c, c, 0}},
        {"plane", id::label_of_plane3, plane(0, 0, 1, 0), {3, 2, 5}, {3, 2, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ASSERT_NE(k.object, nullptr);
        sDEObject* l = labelOn(k.classId, k.object);
        ASSERT_EQ(place(l, k.origin, {0, 0, -1}), 1);
        expectAnchor(l, k.at);
        // The document numbers what it holds.
        for (sDEObject* o : members())
            if (DEGetID(o) == 0)
                DEAssignID(o);
        // The id is the one link between this label and its later copies: pointers into the
        // document mean nothing in the one read back, and l itself is destroyed before the undo.
        const int labelId = DEGetID(l);

        sDETreeRep* tree = DESerializeObject(document);
        ASSERT_NE(tree, nullptr);
        sDEObject* read = DEParseObject(tree, nullptr, 0);
        DEDestroyTreeRep(tree);
        ASSERT_NE(read, nullptr);
        // Parsing restores what was written, and operating then rebuilds the objects from their
        // constructions, so that the anchor is computed on the object as read.
        operateAll(read);
        sDEObject* readLabel = DEGetMemberByID(read, labelId);
        ASSERT_NE(readLabel, nullptr);
        expectAnchor(readLabel, k.at);
        DEDestroyObject(read);

        // A file saved without the label's anchor, as before labels wrote it, still reads whole.
        tree = DESerializeObject(document);
        dropAnchors(tree, k.classId);
        // The status starts at -1 so that a parser which never set it could not pass for a
        // complete read.
        int status = -1;
        read = DEParseObjectChecked(tree, nullptr, 0, &status);
        DEDestroyTreeRep(tree);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(status, DE_PARSE_COMPLETE);
        operateAll(read);
        // Without the saved anchor the label has no particular place to return to, so its presence
        // is checked and its position is not.
        EXPECT_NE(DEGetMemberByID(read, labelId), nullptr);
        EXPECT_TRUE(console.errors().empty());
        DEDestroyObject(read);

        // Delete takes the object's construction, the label and its text.
        UndoStep removal(document);
        sDEObject* text = DEGetAttributeElement(l, de::id::label_text, 0);
        for (sDEObject* o : {l, text, DEGetControllingRelation(k.object), k.object})
            DEDestroyObject(o);
        ASSERT_EQ(removal.record(), 1);
        // Applying the step with true takes the removal back. The label is then looked up by its
        // id, and its anchor must match the place it had before the deletion.
        removal.apply(true);
        sDEObject* again = DEGetMemberByID(document, labelId);
        ASSERT_NE(again, nullptr);
        expectAnchor(again, k.at);
    }
}

TEST_F(LabelsTest, EveryLabelClassIsBuiltOnTheLabelClassAndChecksItsRecords)
{
    // The flag marks the classes whose anchor can be moved by a pick and is saved; the other four
    // take it from their object and leave the loop before the checks on picking, writing and
    // parsing.
    const std::pair<int, bool> classes[] = {
        {id::label_of_point3, false},   {id::label_of_vector3, false},   {id::label_of_distance_mark3, false},
        {id::label_of_angle_mark3, false}, {id::label_of_line3, true},   {id::label_of_subline3, true},
        {id::label_of_conic3, true},    {id::label_of_subconic3, true},  {id::label_of_plane3, true},
        {id::label_of_subplane3, true}, {id::label_of_quadric3, true},   {id::label_of_polynet3, true},
    };
    for (const auto& [classId, places] : classes) {
        EXPECT_NE(DEGetClassMessageProc(classId), nullptr) << classId;
        EXPECT_GT(DEIsClassA(classId, de::id::label), 0) << classId;
        sDEObject* l = DECreateObject(classId, document, nullptr);
        EXPECT_EQ(DEProcessMessage(l, de::id::get_label_anchor, nullptr), -1) << classId;
        if (!places)
            continue;
        EXPECT_EQ(DEProcessMessage(l, de::id::set_label_anchor_from_pick, nullptr), -1) << classId;
        EXPECT_EQ(DEProcessMessage(l, de::id::serialize_elements, nullptr), -1) << classId;
        EXPECT_EQ(DEProcessMessage(l, de::id::parse_element, nullptr), -1) << classId;
        // A pick without a ray is a valid record that places nothing, so it answers 0, while a
        // null record answers -1. The labels here have no object at all, so these checks must hold
        // before one is looked at.
        DEPickVector noRay = ray({0, 0, 5}, {0, 0, -1});
        noRay.hasRay = false;
        EXPECT_EQ(DEProcessMessage(l, de::id::set_label_anchor_from_pick, &noRay), 0) << classId;
    }
}

} // namespace
} // namespace g3::test
