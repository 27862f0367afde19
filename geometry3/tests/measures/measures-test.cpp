// Measures: what each computes into its number (value, status, dimension) and its mark, how the
// tool steps take picks and make the label, what they know of each other, and how they refuse
// what they cannot read. The relation protocol shared with the images is checked here over all
// seventeen classes.
#include "constructions/construction-fixture.h"
#include "de-test/text-interface-double.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace g3::test {
namespace {

// A number that keeps the dimension it was last told.
constexpr int recordingReal = 7951;
// Objects whose answers to the measures' messages a test scripts.
constexpr int scriptedPoint = 7952;
constexpr int scriptedObject = 7953;
// This number is bound to the gview3 key in registerViews, and a view box whose object has this
// class counts as a 3D view for the label steps.
constexpr int view3 = 7954;

// The cosine and sine of 45 degrees: a point at distance 1 on the diagonal has this for both
// coordinates.
constexpr double c = 0.7071067811865476;
// With the next constant, the cosine and sine of 22.5 degrees, the direction that halves an angle
// of 45 degrees.
constexpr double p = 0.9238795325112867;
constexpr double q = 0.3826834323650898;

using Vec = std::array<double, 3>;

// Gives the tests two ways to run a measure. One builds the relation with its inputs and outputs
// already attached and sends it the operate message; the other offers picks to a prototype object
// and looks at the step's answer, prompt, hints and created objects. Numbers built the first way
// are of a recording class, which notes the dimension it is told and then behaves as an ordinary
// real. Scripted classes let a test choose how an input answers a message.
class MeasuresTest : public ConstructionTest {
protected:
    void SetUp() override
    {
        ConstructionTest::SetUp();
        bindKeys({L"dbto3_distance_between_x_string", L"dbto3_and_x_string", L"abtp3_angle_by_x_string",
                  L"abtp3_defined_in_x_string", L"abtp3_and_by_x_string", L"loo3_length_of_x_string",
                  L"aoo3_enclosed_area_of_x_string", L"dpotv3_dotprod_of_x_string", L"dpotv3_and_x_string",
                  L"ablap3_angle_by_x_string", L"ablap3_and_x_string", L"angle_by_three_points_label_string",
                  L"length_of_object_label_string"});
        ASSERT_TRUE(registerScripted<recordingReal>(de::id::real));
        // The three integers are copied into the map first, and the call then goes on to the base
        // class's handler, so the number still takes its dimension. In the expectations below the
        // first integer is the power of angle and the second the power of length.
        answer(recordingReal, de::id::set_real_dimension, [this](sDEObject* o, void* data) {
            const int* d = static_cast<const int*>(data);
            dimensions[o] = {d[0], d[1], d[2]};
            return scripted().bases.at(recordingReal)(o, de::id::set_real_dimension, data);
        });
        ASSERT_TRUE(registerScripted<scriptedPoint>(id::point3));
        ASSERT_TRUE(registerScripted<scriptedObject>(de::id::object));
    }

    // A measure as a document would read it: the inputs, a recording number and the mark.
    sDEObject* measure(int classId, std::initializer_list<std::pair<int, std::vector<sDEObject*>>> inputs, int markKind = 0,
                       int markAttribute = 0)
    {
        // The output is of the recording class, so the dimension helper can find what this
        // relation told it.
        sDEObject* r = relation(classId, inputs, recordingReal, de::id::out_real);
        // A class id of 0 means no mark, and the relation must then do its work with the number
        // alone.
        if (markKind) {
            sDEObject* mark = DECreateObject(markKind, document, nullptr);
            DESetAttribute(r, markAttribute, 1, &mark);
            // Linking comes after the mark is attached, so that the mark is among the attributes
            // the relation links.
            DEProcessMessage(r, de::id::link_attributes, nullptr);
        }
        return r;
    }

    // A point whose answers a test scripts, at the origin.
    sDEObject* scriptedAtOrigin()
    {
        // This local hides the constant of the same name for the rest of the function.
        sDEObject* p = DECreateObject(scriptedPoint, document, nullptr);
        const double xyzw[4] = {0, 0, 0, 1};
        mk->SetPointDoubleCoordinates3(xyzw, pointHandle(p));
        DESetObjectStateBits(p, DE_STATE_DEFINED, DE_STATE_DEFINED);
        return p;
    }

    // Expects the relation's number at index 0 of its real output. For relations made by a step,
    // that is also the second created object.
    static sDEObject* numberOf(sDEObject* r) { return DEGetAttributeElement(r, de::id::out_real, 0); }

    int status(sDEObject* r)
    {
        // The start value differs from the statuses the tests expect (0 for a value, 1 when the
        // object measured with 0, 2 when there is none), so a message that writes nothing cannot
        // pass for one of them.
        int s = -1;
        DEProcessMessage(numberOf(r), de::id::get_real_status, &s);
        return s;
    }

    double value(sDEObject* r)
    {
        // Not-a-number fails both exact and tolerant comparisons, so a value that was not written
        // is caught.
        double v = NAN;
        DEProcessMessage(numberOf(r), de::id::get_double_value, &v);
        return v;
    }

    std::optional<std::array<int, 3>> dimension(sDEObject* r)
    {
        // Separates a number that was told no dimension from one told 0, 0, 0. A dot product gives
        // the latter, a failed distance the former.
        auto found = dimensions.find(numberOf(r));
        return found == dimensions.end() ? std::nullopt : std::optional(found->second);
    }

    DEAngleMark3Info angleMark(sDEObject* r)
    {
        // Zeroed first, so that members the mark does not write read as 0 instead of stale memory.
        DEAngleMark3Info info{};
        DEProcessMessage(DEGetAttributeElement(r, id::out_angle_mark, 0), id::get_angle_mark3_info, &info);
        return info;
    }

    // A pick vector of one entry and a view box of the class, for steps that label.
    struct Pointer {
        DEPickInfo entry{};
        DEPickVector pv{};
        DEBoxHierarchy box{};
    };

    std::unique_ptr<Pointer> pointer(int viewClass, sDEObject* hit = nullptr)
    {
        // The pick vector points at the entry inside the same struct, so a copy or move would
        // leave it pointing into the old one. Holding the struct on the heap keeps that address
        // fixed while the owner is passed around.
        auto at = std::make_unique<Pointer>();
        // Hit and implicit object are the same here, which stands for a pick that hit an existing
        // object. A test that wants a pick that made its object replaces the implicit one
        // afterwards.
        at->entry.objects[0] = hit;
        at->entry.implicit[0] = hit;
        at->pv.n = 1;
        at->pv.nMax = 1;
        at->pv.entries = &at->entry;
        at->box.width = 400;
        at->box.height = 300;
        // The label steps judge the view by the class of this object, so a test chooses between a
        // 3D view and something else through the class id alone.
        at->box.object = DECreateObject(viewClass, document, nullptr);
        return at;
    }

    Offer at(Pointer& where, bool hover = false)
    {
        // The offer holds bare pointers into the argument, which must live until the step has been
        // offered. Taking a non-const reference keeps a temporary from being passed.
        return {.hover = hover, .pickVector = &where.pv, .pickIndex = 0, .viewBox = &where.box};
    }

    // The text interface double, and a 3D view class under the key the labels look for.
    static void registerViews()
    {
        registerTextInterfaceDouble();
        // Binds the key to the class number. A test that expects a label calls this function
        // before its first step.
        ASSERT_GT(DESetStringIndex(L"gview3", view3), 0);
        ASSERT_TRUE(registerScripted<view3>(de::id::object));
    }

    // Keyed by the number object, not the relation. gtest makes a new fixture for each test, so
    // the map starts empty every time.
    std::map<sDEObject*, std::array<int, 3>> dimensions;
};

void expectPoint(const double* got, Vec expected, const char* what)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], expected[i], 1e-12) << what << " coordinate " << i;
}

TEST_F(MeasuresTest, ADistanceGivesItsNumberAndTheMarkBetweenTheNearestPoints)
{
    sDEObject* d = measure(id::distance_between_two_objects3, {{id::in_objects, {point(0, 0, 0), point(1, 0, 0)}}},
                           id::distance_mark3, id::out_distance_mark);
    sDEObject* watcher = observerOf(numberOf(d));
    // Runs the tasks left over from building the objects, so that a scheduled watcher further down
    // can only come from the operate message that follows.
    DEProcessTasks(0);
    EXPECT_EQ(DEProcessMessage(d, de::id::operate, nullptr), 1);
    EXPECT_DOUBLE_EQ(value(d), 1.0);
    EXPECT_EQ(status(d), 0);
    EXPECT_TRUE(isDefined(numberOf(d)));
    EXPECT_EQ(dimension(d), (std::array<int, 3>{0, 1, 0}));
    EXPECT_TRUE(DEOperateScheduled(watcher));
    sDEObject* mark = DEGetAttributeElement(d, id::out_distance_mark, 0);
    EXPECT_TRUE(isDefined(mark));
    DEDistanceMark3Info info{};
    DEProcessMessage(mark, id::get_distance_mark3_info, &info);
    expectPoint(info.anchor0, {0, 0, 0}, "anchor 0");
    expectPoint(info.anchor1, {1, 0, 0}, "anchor 1");
    expectPoint(info.offset, {0, 0, 0.8}, "offset");

    // An object that measures with 0 leaves a number all the same; one that cannot, none.
    answer(scriptedPoint, id::compute_distance3, [](sDEObject*, void*) { return 0; });
    sDEObject* measuring = DECreateObject(scriptedPoint, document, nullptr);
    DESetObjectStateBits(measuring, DE_STATE_DEFINED, DE_STATE_DEFINED);
    // The scripted point is input 0 and answers 0. Status 1 sets this apart from a positive
    // answer, yet the number is defined and gets its length dimension.
    sDEObject* zero = measure(id::distance_between_two_objects3, {{id::in_objects, {measuring, point(1, 0, 0)}}});
    EXPECT_EQ(DEProcessMessage(zero, de::id::operate, nullptr), 1);
    EXPECT_EQ(status(zero), 1);
    EXPECT_TRUE(isDefined(numberOf(zero)));
    EXPECT_EQ(dimension(zero), (std::array<int, 3>{0, 1, 0}));
    answer(scriptedPoint, id::compute_distance3, [](sDEObject*, void*) { return -1; });
    // Both inputs are scripted, so neither can step in for the other when the computation answers
    // -1.
    sDEObject* none = measure(id::distance_between_two_objects3,
                              {{id::in_objects, {DECreateObject(scriptedPoint, document, nullptr),
                                                 DECreateObject(scriptedPoint, document, nullptr)}}});
    // Operating still answers 1 although there is no distance. The failure shows in status 2 and
    // in the undefined number, which is not told a dimension either.
    EXPECT_EQ(DEProcessMessage(none, de::id::operate, nullptr), 1);
    EXPECT_EQ(status(none), 2);
    EXPECT_FALSE(isDefined(numberOf(none)));
    EXPECT_FALSE(dimension(none).has_value());

    // The second input computes when the first cannot; anchor 0 stays on input 0.
    sDEObject* swapped = measure(id::distance_between_two_objects3,
                                 {{id::in_objects, {scriptedAtOrigin(), point(3, 0, 4)}}},
                                 id::distance_mark3, id::out_distance_mark);
    // The handler writes a point and then fails, so the record already holds coordinates when the
    // second input is asked. Finding (3, 0, 4) in anchor 1 shows that the second input's own
    // answer reached the mark.
    answer(scriptedPoint, id::compute_distance3, [](sDEObject*, void* data) {
        auto* r = static_cast<DEComputeDistance3*>(data);
        const double at[4] = {0, 0, 0, 1};
        DEGetMathKernelInstance()->SetPointDoubleCoordinates3(at, r->point);
        return -1;
    });
    DEProcessMessage(swapped, de::id::operate, nullptr);
    DEProcessMessage(DEGetAttributeElement(swapped, id::out_distance_mark, 0), id::get_distance_mark3_info, &info);
    EXPECT_EQ(status(swapped), 0);
    expectPoint(info.anchor1, {3, 0, 4}, "the computing input's point");
}

TEST_F(MeasuresTest, ADotProductIsANumberWithoutUnit)
{
    sDEObject* d = measure(id::dotprod_of_two_vectors3, {{id::in_vectors, {vector({1, 2, 3}), vector({4, 5, 6})}}});
    EXPECT_EQ(DEProcessMessage(d, de::id::operate, nullptr), 1);
    // 1 * 4 + 2 * 5 + 3 * 6 = 32.
    EXPECT_DOUBLE_EQ(value(d), 32.0);
    EXPECT_EQ(status(d), 0);
    // The dimension is told even though all its powers are 0, so the lookup must find an entry.
    EXPECT_EQ(dimension(d), (std::array<int, 3>{0, 0, 0}));
    // With one vector the relation still operates and answers 1; status 2 reports that no product
    // exists.
    sDEObject* missing = measure(id::dotprod_of_two_vectors3, {{id::in_vectors, {vector({1, 2, 3})}}});
    EXPECT_EQ(DEProcessMessage(missing, de::id::operate, nullptr), 1);
    EXPECT_EQ(status(missing), 2);
}

TEST_F(MeasuresTest, AnAngleByThreePointsMarksItsArcOrItsSquare)
{
    // The second point is the vertex, and the mark's three points are expected relative to the
    // origin, where every case puts it.
    struct Case {
        const char* what;
        Vec a, b, cc;
        double degrees;
        DEAngleMark3Info mark;
    };
    // The mark's reach is 1 or the shorter arm, whichever is less. For a right angle the square's
    // corner lies at that distance, so its sides are 0.7071 times it: arms of 0.5 and 0.25 give a
    // corner at distance 0.25 and sides of about 0.177. For 45 degrees the arm points lie at
    // distance 1, and the middle point lies at the same distance in the direction of 22.5 degrees.
    const Case cases[] = {
        {"right", {2, 0, 0}, {0, 0, 0}, {0, 3, 0}, 90, {true, {c, 0, 0}, {c, c, 0}, {0, c, 0}}},
        {"half right", {3, 0, 0}, {0, 0, 0}, {3, 3, 0}, 45, {false, {1, 0, 0}, {p, q, 0}, {c, c, 0}}},
        {"short arms", {0.5, 0, 0}, {0, 0, 0}, {0, 0, 0.25}, 90, {true, {0.25 * c, 0, 0}, {0.25 * c, 0, 0.25 * c}, {0, 0, 0.25 * c}}},
    };
    for (const Case& k : cases) {
        sDEObject* m = measure(id::angle_by_three_points3,
                               {{id::in_points, {point(k.a[0], k.a[1], k.a[2]), point(k.b[0], k.b[1], k.b[2]),
                                                 point(k.cc[0], k.cc[1], k.cc[2])}}},
                               id::angle_mark3, id::out_angle_mark);
        EXPECT_EQ(DEProcessMessage(m, de::id::operate, nullptr), 1) << k.what;
        EXPECT_NEAR(value(m), k.degrees, 1e-12) << k.what;
        EXPECT_EQ(dimension(m), (std::array<int, 3>{1, 0, 0})) << k.what;
        const DEAngleMark3Info got = angleMark(m);
        EXPECT_EQ(got.right, k.mark.right) << k.what;
        expectPoint(got.firstArm, {k.mark.firstArm[0], k.mark.firstArm[1], k.mark.firstArm[2]}, k.what);
        expectPoint(got.bisector, {k.mark.bisector[0], k.mark.bisector[1], k.mark.bisector[2]}, k.what);
        expectPoint(got.secondArm, {k.mark.secondArm[0], k.mark.secondArm[1], k.mark.secondArm[2]}, k.what);
        EXPECT_TRUE(isDefined(DEGetAttributeElement(m, id::out_angle_mark, 0))) << k.what;
    }
    // Within a thousandth of a degree of 90 the square is drawn.
    for (auto [degrees, right] : {std::pair{89.9995, true}, std::pair{89.998, false}}) {
        // Places the third point on the unit circle at the wanted angle. 89.9995 is 0.0005 away
        // from 90 and gives the square, 89.998 is 0.002 away and gives the arc.
        const double t = degrees * M_PI / 180;
        sDEObject* m = measure(id::angle_by_three_points3,
                               {{id::in_points, {point(1, 0, 0), point(0, 0, 0), point(std::cos(t), std::sin(t), 0)}}},
                               id::angle_mark3, id::out_angle_mark);
        DEProcessMessage(m, de::id::operate, nullptr);
        EXPECT_EQ(angleMark(m).right, right) << degrees;
    }
    // A straight angle: the arms lie along the line, the bisector point off it.
    sDEObject* straight = measure(id::angle_by_three_points3,
                                  {{id::in_points, {point(-2, 0, 0), point(0, 0, 0), point(3, 0, 0)}}}, id::angle_mark3,
                                  id::out_angle_mark);
    DEProcessMessage(straight, de::id::operate, nullptr);
    EXPECT_NEAR(value(straight), 180, 1e-9);
    const DEAngleMark3Info flat = angleMark(straight);
    // Which way the first arm points is left open: only its distance of 1 and the opposite
    // position of the second arm are required.
    EXPECT_NEAR(std::fabs(flat.firstArm[0]), 1, 1e-12);
    EXPECT_NEAR(flat.firstArm[0] + flat.secondArm[0], 0, 1e-12);
    // Every direction at right angles to the x axis halves a straight angle, so the test accepts
    // any point at distance 1 in the plane x = 0.
    EXPECT_NEAR(std::hypot(flat.bisector[1], flat.bisector[2]), 1, 1e-12);
    EXPECT_NEAR(flat.bisector[0], 0, 1e-12);
    // The vertex on an arm's end: no angle.
    sDEObject* none = measure(id::angle_by_three_points3, {{id::in_points, {point(0, 0, 0), point(0, 0, 0), point(1, 0, 0)}}},
                              id::angle_mark3, id::out_angle_mark);
    DEProcessMessage(none, de::id::operate, nullptr);
    EXPECT_EQ(status(none), 2);
    EXPECT_FALSE(isDefined(DEGetAttributeElement(none, id::out_angle_mark, 0)));
}

TEST_F(MeasuresTest, AnAngleBetweenALineAndAPlaneMarksItAtTheirMeetingPoint)
{
    // The line runs from the origin through the given point, and the plane is given by its four
    // coefficients.
    struct Case {
        const char* what;
        Vec along;
        std::array<double, 4> plane;
        double degrees;
        DEAngleMark3Info mark;
    };
    // For the line along (1, 0, 1) and the plane z = 0, the first arm is the line's projection
    // onto the plane, the second lies on the line, and the middle point is at 22.5 degrees between
    // them. Turning the plane's normal round keeps the 45 degrees but moves all three points
    // through the origin to the normal's new side. A perpendicular line has no projected
    // direction, and the expected first arm then lies along x.
    const Case cases[] = {
        {"oblique", {1, 0, 1}, {0, 0, 1, 0}, 45, {false, {1, 0, 0}, {p, 0, q}, {c, 0, c}}},
        {"the other side", {1, 0, 1}, {0, 0, -1, 0}, 45, {false, {-1, 0, 0}, {-p, 0, -q}, {-c, 0, -c}}},
        {"perpendicular", {0, 0, 1}, {0, 0, 1, 0}, 90, {true, {c, 0, 0}, {c, 0, c}, {0, 0, c}}},
    };
    for (const Case& k : cases) {
        // The second argument of the line is a point on it, not a direction. Since the first point
        // is the origin, the two coincide here.
        sDEObject* m = measure(id::angle_by_line_and_plane3,
                               {{id::in_line, {line({0, 0, 0}, k.along)}},
                                {id::in_plane, {plane(k.plane[0], k.plane[1], k.plane[2], k.plane[3])}}},
                               id::angle_mark3, id::out_angle_mark);
        EXPECT_EQ(DEProcessMessage(m, de::id::operate, nullptr), 1) << k.what;
        EXPECT_NEAR(value(m), k.degrees, 1e-12) << k.what;
        const DEAngleMark3Info got = angleMark(m);
        EXPECT_EQ(got.right, k.mark.right) << k.what;
        expectPoint(got.firstArm, {k.mark.firstArm[0], k.mark.firstArm[1], k.mark.firstArm[2]}, k.what);
        expectPoint(got.bisector, {k.mark.bisector[0], k.mark.bisector[1], k.mark.bisector[2]}, k.what);
        expectPoint(got.secondArm, {k.mark.secondArm[0], k.mark.secondArm[1], k.mark.secondArm[2]}, k.what);
    }
    // A parallel line meets the plane nowhere: no angle, no mark.
    sDEObject* parallel = measure(id::angle_by_line_and_plane3,
                                  {{id::in_line, {line({0, 0, 1}, {1, 0, 1})}}, {id::in_plane, {plane(0, 0, 1, 0)}}},
                                  id::angle_mark3, id::out_angle_mark);
    DEProcessMessage(parallel, de::id::operate, nullptr);
    EXPECT_FALSE(isDefined(DEGetAttributeElement(parallel, id::out_angle_mark, 0)));
}

TEST_F(MeasuresTest, AThreePointStepRefusesRepeatsAndLabelsItsAngleInA3DView)
{
    registerViews();
    // The prototype only receives the steps. The measure itself is a new object and comes back
    // among the created ones.
    sDEObject* prototype = DECreateObject(id::angle_by_three_points3, document, nullptr);
    sDEObject* a = point(1, 0, 0);
    sDEObject* b = point(0, 0, 0);
    // A separate object at the same place as the first point, which tells a test by identity from
    // a test by coordinates.
    sDEObject* atA = point(1, 0, 0);
    // Without a pick the prompt is the class id itself; from the first pick on it is a string key.
    EXPECT_EQ(offer(prototype, {}).prompt, id::angle_by_three_points3);
    EXPECT_EQ(offer(prototype, {a}).prompt, prompt(L"abtp3_angle_by_x_string"));
    EXPECT_EQ(offer(prototype, {a, a}).answer, 0) << "the same point twice";
    EXPECT_EQ(offer(prototype, {a, atA}).answer, 0) << "numerically the same point";
    EXPECT_EQ(offer(prototype, {a, b, b}).answer, 0);
    // The third point may share the first one's place but not be the same object. This offer is
    // refused, while the one below with the separate point at the same coordinates completes the
    // measure.
    EXPECT_EQ(offer(prototype, {a, b, a}).answer, 0) << "the first point itself again";
    // A fourth pick is more than the measure takes, even though all four points are distinct.
    EXPECT_EQ(offer(prototype, {a, b, point(0, 0, 1), point(0, 1, 1)}).answer, 0);
    auto hovering = pointer(view3);
    // Hovering with two points already gives a preview, returned as hints: the segment between the
    // points and a partial line.
    Step second = offer(prototype, {a, b}, at(*hovering, true));
    EXPECT_EQ(second.answer, 1);
    EXPECT_EQ(second.prompt, prompt(L"abtp3_defined_in_x_string"));
    ASSERT_EQ(second.hints.size(), 2u);
    EXPECT_EQ(DEGetClass(second.hints[0]), id::segment_by_two_points3);
    EXPECT_EQ(DEGetClass(second.hints[1]), id::subline3);

    // A third pick where the first lies gives an angle of zero.
    auto inView = pointer(view3);
    Step done = offer(prototype, {a, b, atA}, at(*inView));
    EXPECT_EQ(done.prompt, prompt(L"abtp3_and_by_x_string"));
    ASSERT_EQ(done.answer, 2);
    // The order is relation, number, mark, label, text. The checks below and the label's links
    // rely on these positions.
    ASSERT_EQ(done.created.size(), 5u);
    EXPECT_EQ(DEGetClass(done.created[0]), id::angle_by_three_points3);
    EXPECT_EQ(DEGetClass(done.created[1]), de::id::real);
    EXPECT_EQ(DEGetClass(done.created[2]), id::angle_mark3);
    EXPECT_EQ(DEGetClass(done.created[3]), id::label_of_angle_mark3) << "the label anchored on the mark";
    EXPECT_EQ(DEGetClass(done.created[4]), de::id::text);
    EXPECT_EQ(DEGetAttributeElement(done.created[3], de::id::in_object, 0), done.created[2]);
    // The label hangs on the mark through one attribute and reaches the number it shows through
    // this one.
    EXPECT_EQ(DEGetAttributeElement(done.created[3], de::id::engine_attribute_2078, 0), done.created[1]);
    EXPECT_TRUE(isDefined(done.created[1])) << "the measure was operated before its label";
    ASSERT_FALSE(textInterface().parsed.empty());
    // No wording was supplied in this test, so the parsed text is the bare reference to the
    // label's object 0.
    EXPECT_EQ(textInterface().parsed.back().second, L"<t3object index=0 facet=x></t3object>");

    // A view box whose object is of the plain class, so it is not taken for a 3D view although
    // everything else about the pointer is the same.
    auto elsewhere = pointer(de::id::object);
    Step outside = offer(prototype, {a, b, point(0, 1, 0)}, at(*elsewhere));
    EXPECT_EQ(outside.answer, 0) << "no label outside a 3D view";
    EXPECT_EQ(outside.created.size(), 3u) << "the measure, its number and mark are the tool's to remove";
}

TEST_F(MeasuresTest, DistanceAndDotProductStepsTakeTheirPicks)
{
    registerViews();
    sDEObject* distance = DECreateObject(id::distance_between_two_objects3, document, nullptr);
    sDEObject* a = point(0, 0, 0);
    sDEObject* l = line({0, 1, 0}, {1, 1, 0});
    // The pointer's single entry must agree with the last pick offered, because the step consults
    // both.
    auto plain = pointer(view3, l);
    EXPECT_EQ(offer(distance, {a}, at(*plain)).prompt, prompt(L"dbto3_distance_between_x_string"));
    EXPECT_EQ(offer(distance, {a, a}, at(*plain)).answer, 0);
    Step done = offer(distance, {a, l}, at(*plain));
    EXPECT_EQ(done.prompt, prompt(L"dbto3_and_x_string"));
    EXPECT_EQ(done.answer, 2);
    ASSERT_GE(done.created.size(), 3u);
    // The relation and its number come first, so the mark is the third object.
    EXPECT_EQ(DEGetClass(done.created[2]), id::distance_mark3);
    // An object the pick made rather than hit is refused, unless it is a point.
    auto implicit = pointer(view3, l);
    implicit->entry.implicit[0] = line({0, 0, 5}, {1, 0, 5});
    // The last pick is the line, and the entry's implicit object differs from the one hit, so the
    // step refuses. With the same pointer and the picks reversed, the last pick is a point and the
    // measure completes.
    EXPECT_EQ(offer(distance, {a, l}, at(*implicit)).answer, 0);
    EXPECT_EQ(offer(distance, {l, a}, at(*implicit)).answer, 2);

    sDEObject* dot = DECreateObject(id::dotprod_of_two_vectors3, document, nullptr);
    plain->entry.kind = 7;
    // Earlier messages are dropped so that the count of exactly one belongs to the single step
    // offered next.
    console.messages.clear();
    Step one = offer(dot, {vector({1, 0, 0})}, at(*plain));
    EXPECT_EQ(one.prompt, prompt(L"dpotv3_dotprod_of_x_string"));
    EXPECT_EQ(std::ranges::count(console.messages, std::wstring(L"<1>PickType = 7")), 1);
    // A point is no vector and is refused as the second operand.
    EXPECT_EQ(offer(dot, {vector({1, 0, 0}), a}, at(*plain)).answer, 0);
    Step both = offer(dot, {vector({1, 0, 0}), vector({0, 1, 0})}, at(*plain));
    EXPECT_EQ(both.answer, 2);
    // Relation, number, label and text: one object fewer than a measure that has a mark.
    ASSERT_EQ(both.created.size(), 4u);
    EXPECT_EQ(DEGetClass(both.created[2]), de::id::default_label) << "placed at the pointer, without anchor";
    // With no anchor to hang on, the label is tied to the view the pointer was in.
    EXPECT_EQ(DEGetAttributeElement(both.created[2], de::id::engine_attribute_2081, 0), plain->box.object);
    // Called with no offer details at all, so there is neither a pick vector nor a view box to
    // read.
    EXPECT_EQ(offer(dot, {vector({1, 0, 0})}).answer, -1) << "a step without its pick vector";
}

// The wording of a measure's label is localised: the application that owns the document holds it,
// and a document may hold its own; with neither the label shows the live value alone.
TEST_F(MeasuresTest, AMeasuresLabelTakesItsWordingFromTheDocumentElseFromItsApplication)
{
    registerViews();
    sDEObject* application = DECreateObject(de::id::object, nullptr, nullptr);
    ASSERT_NE(application, nullptr);
    // Making the application the document's owner is what lets a label find wording that the
    // document itself does not hold.
    DESetOwner(document, application);
    const int key = DEGetStringIndex(L"distance_between_two_objects_label_string", 1);
    // Both strings get the same specific id under different owners, so the owner alone decides
    // which wording is found.
    auto give = [key](sDEObject* owner, const wchar_t* text) {
        sDEObject* s = DECreateObject(de::id::string, owner, nullptr);
        DEAssignSpecificID(s, key);
        // Message data is passed as a plain void pointer, hence the cast that removes const.
        DEProcessMessage(s, de::id::set_string_value, const_cast<wchar_t*>(text));
    };
    sDEObject* distance = DECreateObject(id::distance_between_two_objects3, document, nullptr);
    sDEObject* a = point(0, 0, 0);
    sDEObject* l = line({0, 1, 0}, {1, 1, 0});
    auto inView = pointer(view3, l);
    // Each call completes a fresh measure and returns the text parsed last. Earlier texts stay in
    // the list, so only its end reflects the wording in force now.
    auto labelled = [&] {
        EXPECT_EQ(offer(distance, {a, l}, at(*inView)).answer, 2);
        return textInterface().parsed.empty() ? std::wstring() : textInterface().parsed.back().second;
    };
    EXPECT_EQ(labelled(), L"<t3object index=0 facet=x></t3object>");
    // The two wordings are added one after the other. The application's is still in place when the
    // document's is added, so the last check shows that the document's own takes precedence.
    give(application, L"d = <t3object index=0 facet=x></t3object>");
    EXPECT_EQ(labelled(), L"d = <t3object index=0 facet=x></t3object>");
    give(document, L"Abstand <t3object index=0 facet=x></t3object>");
    EXPECT_EQ(labelled(), L"Abstand <t3object index=0 facet=x></t3object>");
    // The document is detached before its owner is destroyed; otherwise it would be left with an
    // owner that no longer exists.
    DESetOwner(document, nullptr);
    DEDestroyObject(application);
}

TEST_F(MeasuresTest, LengthAreaAndVolumeAreTheObjectsOwnAndNameWhatTheyMeasure)
{
    registerViews();
    // An object that can be measured and names nothing, and one that names its area.
    answer(scriptedObject, id::query_length3_target, [](sDEObject*, void*) { return 1; });
    // The result goes into the kernel real that the record carries, and the answer of 1 reports a
    // positive length.
    answer(scriptedObject, id::compute_length3, [](sDEObject*, void* data) {
        DEGetMathKernelInstance()->SetRealDoubleValue(2.5, static_cast<DEComputeLength3*>(data)->length);
        return 1;
    });
    std::vector<int> methods;
    answer(scriptedObject, id::query_area3_target, [](sDEObject*, void* data) {
        // The query can come without a stream, when only the answer is wanted. With one, the 13
        // characters written here become part of the prompt key, giving enclosed_area in the area
        // prompt where the length prompt has its plain word.
        if (auto* out = static_cast<sDEOutStream*>(data))
            out->putString(out->data, L"enclosed_area", 13);
        return 1;
    });
    answer(scriptedObject, id::compute_area3, [&](sDEObject*, void* data) {
        // Keeps the mode of each computation in order, so the test can see both how often the area
        // was computed and by which method.
        methods.push_back(static_cast<DEComputeArea3*>(data)->mode);
        return 0;
    });
    // Names a class for the label, since a length or area has no mark of its own for the label to
    // hang on.
    answer(scriptedObject, de::id::get_label_class, [](sDEObject*, void*) { return id::label_of_point3; });
    sDEObject* object = DECreateObject(scriptedObject, document, nullptr);
    DESetObjectStateBits(object, DE_STATE_DEFINED, DE_STATE_DEFINED);
    auto where = pointer(view3, object);

    sDEObject* lengthTool = DECreateObject(id::length_of_object3, document, nullptr);
    Step first = offer(lengthTool, {object}, at(*where));
    EXPECT_EQ(first.prompt, prompt(L"loo3_length_of_x_string"));
    ASSERT_EQ(first.answer, 2);
    // Relation, number, label and text, as for the other measures without a mark.
    ASSERT_EQ(first.created.size(), 4u);
    EXPECT_EQ(DEGetAttributeElement(first.created[0], de::id::in_object, 0), object);
    EXPECT_DOUBLE_EQ(value(first.created[0]), 2.5);
    EXPECT_EQ(offer(lengthTool, {object, object}, at(*where)).answer, 0);
    EXPECT_EQ(offer(lengthTool, {point(0, 0, 0)}, at(*where)).answer, 0) << "a point has no length";
    // The same prototype is used again and creates a second, separate measure of the same object.
    Step second = offer(lengthTool, {object}, at(*where));
    ASSERT_EQ(second.answer, 2);
    // Two measures of one object know each other's number.
    EXPECT_EQ(DEProcessMessage(first.created[0], de::id::is_incident_to, second.created[1]), 1);
    EXPECT_EQ(DEProcessMessage(second.created[0], de::id::is_incident_to, first.created[1]), 1);
    // A number that does not measure this object, as the counterexample to the two answers of 1
    // above.
    EXPECT_EQ(DEProcessMessage(first.created[0], de::id::is_incident_to, number(1)), 0);

    Step area = offer(DECreateObject(id::area_of_object3, document, nullptr), {object}, at(*where));
    EXPECT_EQ(area.prompt, prompt(L"aoo3_enclosed_area_of_x_string"));
    ASSERT_EQ(area.answer, 2);
    sDEObject* measured = area.created[0];
    EXPECT_EQ(status(measured), 1) << "the object answered 0";
    // Completing the step computed the area exactly once, with mode 0 because no method was given.
    ASSERT_EQ(methods, std::vector<int>{0});

    // A document's method goes to the object, and comes back in the document.
    DEElement algebraic{id::computation_method, L"algebraic"};
    // Parsing stores the method and leaves the measure defined. The object sees it only at the
    // next operate, as mode 1.
    EXPECT_EQ(DEProcessMessage(measured, de::id::parse_element, &algebraic), 1);
    EXPECT_TRUE(isDefined(measured));
    DEProcessMessage(measured, de::id::operate, nullptr);
    EXPECT_EQ(methods.back(), 1);
    sDETreeRep* tree = DESerializeObject(measured);
    std::wstring written;
    // The tree may be null, and the method is looked for among its direct children only.
    for (sDETreeRep* e = tree ? tree->child : nullptr; e; e = e->next)
        if (e->id == id::computation_method)
            written = e->text;
    // The text was copied into the string first, because the nodes it came from go away with the
    // tree.
    DEDestroyTreeRep(tree);
    EXPECT_EQ(written, L"algebraic");

    sDEObject* watcher = observerOf(measured);
    // Clears the tasks caused by the earlier operations, so a scheduled watcher afterwards is due
    // to the unknown method.
    DEProcessTasks(0);
    DEElement unknown{id::computation_method, L"foo"};
    // The element is still answered with 1, so the answer does not tell the caller that the method
    // is unknown. The undefined state and the scheduled observers do.
    EXPECT_EQ(DEProcessMessage(measured, de::id::parse_element, &unknown), 1);
    EXPECT_FALSE(isDefined(measured)) << "an unknown method leaves the relation undefined";
    EXPECT_TRUE(DEOperateScheduled(watcher));
    EXPECT_EQ(DEProcessMessage(measured, de::id::parse_element, nullptr), -1);
    EXPECT_TRUE(console.reported(L"src/area-of-object3", L"element != 0"));
}

// The arc's angle is known to be an angle before it is computed: a number that cannot be computed
// still has its unit. Only an arc is taken, and the label hangs on the arc, not on a reference to it.
TEST_F(MeasuresTest, AnArcsAngleIsAnAngleEvenWithoutAValueAndIsLabelledOnTheArc)
{
    registerViews();
    // The points lie on the unit circle at 0, 45 and 90 degrees, so the arc covers a quarter turn.
    sDEObject* arc = construct(id::circle_arc_by_three_points3, {freePoint(1, 0, 0), freePoint(c, c, 0), freePoint(0, 1, 0)});
    ASSERT_NE(arc, nullptr);
    sDEObject* quarter = measure(id::angle_by_circle_arc3, {{id::in_arc, {arc}}});
    EXPECT_EQ(DEProcessMessage(quarter, de::id::operate, nullptr), 1);
    EXPECT_NEAR(value(quarter), 90, 1e-9);
    EXPECT_EQ(status(quarter), 0);
    EXPECT_EQ(dimension(quarter), (std::array<int, 3>{1, 0, 0}));

    // A bare partial conic that nothing has defined. The number ends up without a value, yet its
    // dimension is recorded, unlike a distance that cannot be computed.
    sDEObject* empty = measure(id::angle_by_circle_arc3, {{id::in_arc, {DECreateObject(id::subconic3, document, nullptr)}}});
    EXPECT_EQ(DEProcessMessage(empty, de::id::operate, nullptr), 1);
    EXPECT_EQ(status(empty), 2);
    EXPECT_FALSE(isDefined(numberOf(empty)));
    EXPECT_EQ(dimension(empty), (std::array<int, 3>{1, 0, 0})) << "told before computing";

    sDEObject* prototype = DECreateObject(id::angle_by_circle_arc3, document, nullptr);
    sDEObject* circle = construct(id::circle_by_three_points3, {freePoint(1, 0, 0), freePoint(0, 1, 0), freePoint(-1, 0, 0)});
    // The pointer hits the arc in every offer below, so the refusals come from the picks and not
    // from the pointer.
    auto where = pointer(view3, arc);
    EXPECT_EQ(offer(prototype, {circle}, at(*where)).answer, 0) << "a whole circle";
    EXPECT_EQ(offer(prototype, {DECreateObject(id::subconic3, document, nullptr)}, at(*where)).answer, 0) << "no arc";
    EXPECT_EQ(offer(prototype, {arc, arc}, at(*where)).answer, 0);
    // The pick is a reference, while the label created by the step must name the arc itself as its
    // object.
    Step done = offer(prototype, {reference(arc)}, at(*where));
    EXPECT_EQ(done.prompt, prompt(L"abca3_angle_by_x_string"));
    ASSERT_EQ(done.answer, 2);
    ASSERT_EQ(done.created.size(), 4u);
    EXPECT_EQ(DEGetClass(done.created[2]), id::label_of_subconic3);
    EXPECT_EQ(DEGetAttributeElement(done.created[2], de::id::in_object, 0), arc);
}

// Length, area and volume of the module's own kinds, each with its power of the length unit.
TEST_F(MeasuresTest, LengthAreaAndVolumeOfDrawnObjects)
{
    // One shared corner for all three shapes.
    sDEObject* o = freePoint(0, 0, 0);
    struct Case {
        int classId;
        sDEObject* object;
        double value;
        int power;
    };
    // Each expected value follows from the points: sqrt(9 + 16) = 5 for the segment, 2 * 2 / 2 = 2
    // for the triangle and 1 * 2 * 3 = 6 for the box. The last number is the power of length: 1, 2
    // or 3.
    const Case cases[] = {
        {id::length_of_object3, construct(id::segment_by_two_points3, {o, freePoint(3, 4, 0)}), 5, 1},
        {id::area_of_object3, construct(id::triangle_by_three_points3, {o, freePoint(2, 0, 0), freePoint(0, 2, 0)}), 2, 2},
        {id::volume_of_object3, construct(id::box_by_two_points3, {o, freePoint(1, 2, 3)}), 6, 3},
    };
    for (const Case& k : cases) {
        ASSERT_NE(k.object, nullptr) << k.classId;
        sDEObject* m = measure(k.classId, {{de::id::in_object, {k.object}}});
        EXPECT_EQ(DEProcessMessage(m, de::id::operate, nullptr), 1) << k.classId;
        EXPECT_NEAR(value(m), k.value, 1e-9) << k.classId;
        EXPECT_EQ(status(m), 0) << k.classId;
        EXPECT_EQ(dimension(m), (std::array<int, 3>{0, k.power, 0})) << k.classId;
    }
}

// A nearest point at infinity gives a distance but no mark; the mark's own observers are not
// told, only the number's.
TEST_F(MeasuresTest, ADistanceWithAnAnchorAtInfinityHasNoMarkAndOnlyItsNumberIsHeardOf)
{
    answer(scriptedPoint, id::compute_distance3, [](sDEObject*, void* data) {
        auto* r = static_cast<DEComputeDistance3*>(data);
        const DEMathKernel* k = DEGetMathKernelInstance();
        // A weight of 0 makes this the point at infinity in the x direction. The other point has
        // weight 1 and is the origin.
        const double far[4] = {1, 0, 0, 0};
        const double near[4] = {0, 0, 0, 1};
        k->SetPointDoubleCoordinates3(far, r->point);
        k->SetPointDoubleCoordinates3(near, r->otherPoint);
        // The distance is simply set to 1, so the number has a value although one of the points is
        // not finite.
        k->SetRealDoubleValue(1, r->distance);
        return 1;
    });
    sDEObject* d = measure(id::distance_between_two_objects3, {{id::in_objects, {scriptedAtOrigin(), point(0, 0, 0)}}},
                           id::distance_mark3, id::out_distance_mark);
    sDEObject* mark = DEGetAttributeElement(d, id::out_distance_mark, 0);
    // The mark starts out defined, so finding it undefined afterwards shows that the operation
    // cleared the bit.
    DESetObjectStateBits(mark, DE_STATE_DEFINED, DE_STATE_DEFINED);
    sDEObject* numberWatcher = observerOf(numberOf(d));
    sDEObject* markWatcher = observerOf(mark);
    // Both watchers must start unscheduled, or the last two checks would say nothing about this
    // operation.
    DEProcessTasks(0);
    EXPECT_EQ(DEProcessMessage(d, de::id::operate, nullptr), 1);
    EXPECT_EQ(status(d), 0);
    EXPECT_DOUBLE_EQ(value(d), 1.0);
    EXPECT_FALSE(isDefined(mark));
    EXPECT_TRUE(DEOperateScheduled(numberWatcher));
    EXPECT_FALSE(DEOperateScheduled(markWatcher));
}

// One row per class: its id, the source name its console reports carry, and its attributes with
// the greatest number of elements each takes.
struct RelationClass {
    int id;
    const wchar_t* source;
    std::vector<std::pair<int, int>> arities;
};

// The table is built once, on the first call. Every row must begin with an output attribute,
// because the protocol test takes the first entry as the one whose object the relation has to
// control.
const std::vector<RelationClass>& relationClasses()
{
    static const std::vector<RelationClass> all = {
        {id::object_image_by_translation3, L"src/object-image-by-translation3",
         {{id::out_object, 1}, {id::in_vector, 1}, {id::in_points, 2}, {id::in_object, 1}}},
        {id::object_image_by_axis_and_angle_rotation3, L"src/object-image-by-axis-and-angle-rotation3",
         {{id::out_object, 1}, {id::in_axis, 1}, {id::in_angle, 1}, {id::in_object, 1}}},
        {id::object_image_by_axis_and_points_rotation3, L"src/object-image-by-axis-and-points-rotation3",
         {{id::out_object, 1}, {id::in_axis, 1}, {id::in_points, 2}, {id::in_object, 1}}},
        {id::object_image_by_dilation3, L"src/object-image-by-dilation3",
         {{id::out_object, 1}, {id::in_ratio_objects, 2}, {id::in_factor, 1}, {id::in_center, 1}, {id::in_object, 1}}},
        {id::object_image_by_point_reflection3, L"src/object-image-by-point-reflection3",
         {{id::out_object, 1}, {id::in_center, 1}, {id::in_object, 1}}},
        {id::object_image_by_line_reflection3, L"src/object-image-by-line-reflection3",
         {{id::out_object, 1}, {id::in_line, 1}, {id::in_object, 1}}},
        {id::object_image_by_plane_reflection3, L"src/object-image-by-plane-reflection3",
         {{id::out_object, 1}, {id::in_plane, 1}, {id::in_object, 1}}},
        {id::object_image_by_center_and_factor_inversion3, L"src/object-image-by-center-and-factor-inversion3",
         {{id::out_object, 1}, {id::in_factor, 1}, {id::in_center, 1}, {id::in_object, 1}}},
        {id::object_image_by_reference_sphere_inversion3, L"src/object-image-by-reference-sphere-inversion3",
         {{id::out_object, 1}, {id::in_sphere, 1}, {id::in_object, 1}}},
        {id::distance_between_two_objects3, L"src/distance-between-two-objects3",
         {{de::id::out_real, 1}, {id::out_distance_mark, 1}, {id::in_objects, 2}}},
        {id::dotprod_of_two_vectors3, L"src/dotprod-of-two-vectors3", {{de::id::out_real, 1}, {id::in_vectors, 2}}},
        {id::length_of_object3, L"src/length-of-object3", {{de::id::out_real, 1}, {de::id::in_object, 1}}},
        {id::area_of_object3, L"src/area-of-object3", {{de::id::out_real, 1}, {de::id::in_object, 1}}},
        {id::volume_of_object3, L"src/volume-of-object3", {{de::id::out_real, 1}, {de::id::in_object, 1}}},
        {id::angle_by_circle_arc3, L"src/angle-by-circle-arc3", {{de::id::out_real, 1}, {id::in_arc, 1}}},
        {id::angle_by_three_points3, L"src/angle-by-three-points3",
         {{de::id::out_real, 1}, {id::out_angle_mark, 1}, {id::in_points, 3}}},
        {id::angle_by_line_and_plane3, L"src/angle-by-line-and-plane3",
         {{de::id::out_real, 1}, {id::out_angle_mark, 1}, {id::in_line, 1}, {id::in_plane, 1}}},
    };
    return all;
}

// What every image and measure answers alike: its flags, its arities, its links (outputs first,
// so each output is controlled by it), a first step that asks by the class id, and nothing done
// without an output or a record.
TEST_F(MeasuresTest, EveryImageAndMeasureFollowsTheRelationProtocol)
{
    for (const RelationClass& k : relationClasses()) {
        sDEObject* r = DECreateObject(k.id, document, nullptr);
        ASSERT_NE(r, nullptr) << k.source;
        // All the classes, images and measures alike, must answer with this same value.
        EXPECT_EQ(DEProcessMessage(r, de::id::get_constructor_flags, nullptr), 0x781) << k.source;
        std::vector<sDEObject*> inputs;
        for (auto [attribute, count] : k.arities) {
            DEQueryAttributeArity qaa{count, attribute};
            EXPECT_EQ(DEProcessMessage(r, de::id::query_attribute_arity, &qaa), 1) << k.source << " " << attribute;
            // One element beyond the listed number must be refused, which makes the number an
            // upper limit and not just an accepted value.
            DEQueryAttributeArity more{count + 1, attribute};
            EXPECT_EQ(DEProcessMessage(r, de::id::query_attribute_arity, &more), 0) << k.source << " " << attribute;
            std::vector<sDEObject*> objects;
            for (int i = 0; i < count; ++i)
                objects.push_back(point(i, 0, 0));
            DESetAttribute(r, attribute, count, objects.data());
            inputs.insert(inputs.end(), objects.begin(), objects.end());
        }
        // One element of an attribute that takes two is the base's to judge.
        if (std::ranges::find(k.arities, std::pair{id::in_points, 2}) != k.arities.end()) {
            sDEObject* plain = DECreateObject(de::id::object, document, nullptr);
            DEQueryAttributeArity one{1, id::in_points};
            // The expected answer is not a fixed number but whatever a plain object answers to the
            // same query, so the check follows the base class.
            EXPECT_EQ(DEProcessMessage(r, de::id::query_attribute_arity, &one),
                      DEProcessMessage(plain, de::id::query_attribute_arity, &one))
                << k.source;
        }
        EXPECT_EQ(DEProcessMessage(r, de::id::query_attribute_arity, nullptr), -1) << k.source;
        EXPECT_TRUE(console.reported(k.source, L"qaa != 0")) << k.source;
        EXPECT_EQ(DEProcessMessage(r, de::id::link_attributes, nullptr), 1) << k.source;
        const auto& [firstAttribute, firstCount] = k.arities.front();
        // The link message makes the relation the controller of its output, which is tested on
        // element 0 of the first attribute.
        EXPECT_EQ(DEGetControllingRelation(DEGetAttributeElement(r, firstAttribute, 0)), r) << k.source;

        Step first = offer(r, {});
        EXPECT_EQ(first.answer, 1) << k.source;
        EXPECT_EQ(first.prompt, k.id) << k.source;
        EXPECT_EQ(DEProcessMessage(r, de::id::process_constructor_input, nullptr), -1) << k.source;
        EXPECT_TRUE(console.reported(k.source, L"pci != 0")) << k.source;
        EXPECT_EQ(DEProcessMessage(r, de::id::get_text_field, nullptr), -1) << k.source;

        // A second object without attributes, since the first was filled above. Operating it must
        // answer 0, where the measures with missing or unusable inputs in the tests above still
        // answered 1.
        sDEObject* bare = DECreateObject(k.id, document, nullptr);
        EXPECT_EQ(DEProcessMessage(bare, de::id::operate, nullptr), 0) << k.source;
    }
}

} // namespace
} // namespace g3::test
