/*
 * Exercises the projective point kind by sending messages to point objects and checking the answer
 * codes, coordinates, text and draw records that come back. A point does not move itself: a
 * request to move goes from the point to the relation that has it as output, and that relation
 * writes new coordinates into the kernel point. The relations, sublines and animation members are
 * mostly scripted classes, whose answers are lambdas installed by the fixtures or by a single
 * test. Points are given as homogeneous coordinates with the weight last, so (1,2,3,2) is the
 * place (0.5, 1, 1.5).
 */
#include "geometry3-fixture.h"

#include <cmath>
#include <tuple>

namespace g3::test {
namespace {

// A free point relation of the tests' own: it moves its point to the coordinates it is given.
constexpr int movingRelation = 7801;
// Scripted child of a point that hands out and takes back an animation record kept in the fixture.
constexpr int animationMember = 7802;
// Scripted relation derived from the free point on a line; it records the steps it is asked to
// make instead of moving the point.
constexpr int animatingRelation = 7803;
// Scripted subline whose reported type a test can switch while it runs. The number 7805 is also
// taken, by a test further down.
constexpr int scriptedSubline = 7804;

// Registers the moving relation for each test but attaches it to nothing: a point stays free until
// a test calls controlledBy.
class Point3Test : public ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ASSERT_TRUE(registerScripted<movingRelation>(de::id::object));
        // This relation agrees to every request, so a refusal seen while it is attached comes from
        // the point's own checks.
        answer(movingRelation, id::query_set_affine_double_coordinates_target, [](sDEObject*, void*) { return 1; });
        // The data is three affine doubles. They get weight 1 and go straight into the kernel
        // point, and the kernel's 0 for success is turned into the message answer 1, a failure
        // into -1.
        answer(movingRelation, id::set_affine_double_coordinates, [this](sDEObject* relation, void* data) {
            auto* xyz = static_cast<const double*>(data);
            // The relation finds its point as element 0 of out_point, so it works only after
            // controlledBy has filled that attribute.
            sDEObject* p = DEGetAttributeElement(relation, id::out_point, 0);
            sMKPoint3* handle = nullptr;
            DEProcessMessage(p, de::id::get_kernel_handle, &handle);
            const double xyzw[4] = {xyz[0], xyz[1], xyz[2], 1};
            return mk->SetPointDoubleCoordinates3(xyzw, handle) == 0 ? 1 : -1;
        });
    }

    // Makes p the single output of a new relation. The attribute is filled before it is linked, so
    // that there is an output to link; the relation is returned for tests that still have to give
    // it inputs.
    sDEObject* controlledBy(int relationClass, sDEObject* p)
    {
        sDEObject* relation = DECreateObject(relationClass, document, nullptr);
        DESetAttribute(relation, id::out_point, 1, &p);
        DELinkOutputAttribute(relation, id::out_point);
        return relation;
    }

    // A refused message is recorded as a failure but does not stop the test. The array starts at
    // zero so that the caller then compares defined numbers.
    std::array<double, 3> affine(sDEObject* p)
    {
        std::array<double, 3> xyz{};
        EXPECT_EQ(DEProcessMessage(p, id::get_affine_double_coordinates, xyz.data()), 1);
        return xyz;
    }
};

TEST_F(Point3Test, AValueElementDefinesThePoint)
{
    sDEObject* p = DECreateObject(id::point3, document, nullptr);
    // The check takes a mask and the wanted value: 0 means the bits differ, a positive answer that
    // they match. A newly created point is undefined until its value is parsed.
    EXPECT_EQ(DECheckObjectStateBits(p, DE_STATE_DEFINED, DE_STATE_DEFINED), 0);
    DEElement value{de::id::value, L"(1,2,3,2)"};
    EXPECT_EQ(DEProcessMessage(p, de::id::parse_element, &value), 1);
    EXPECT_GT(DECheckObjectStateBits(p, DE_STATE_DEFINED, DE_STATE_DEFINED), 0);
    const auto xyz = affine(p);
    EXPECT_NEAR(xyz[0], 0.5, 1e-15);
    EXPECT_NEAR(xyz[1], 1, 1e-15);
    EXPECT_NEAR(xyz[2], 1.5, 1e-15);
}

TEST_F(Point3Test, APointIsDrawnAsOnePointRecordOnlyWhenPointsAreDrawn)
{
    sDEObject* p = make(id::point3, L"(1,2,3,2)");
    // The kernel keeps a point scaled to unit length: the vertex carries those numbers.
    const double n = std::sqrt(1 + 4 + 9 + 4);
    // Here n is sqrt(18), about 4.243, so the record should carry about (0.236, 0.471, 0.707,
    // 0.471) and not the affine place.
    const std::array<double, 4> stored{1 / n, 2 / n, 3 / n, 2 / n};

    // Bit 1 of the flags asks for points. The device below with 2 | 4 lacks it and must receive no
    // record from the same point.
    RecordingDevice drawn(1 | 2 | 4);
    EXPECT_EQ(DEProcessMessage(p, de::id::render, &drawn.device), 0);
    ASSERT_EQ(drawn.records.size(), 3u);
    EXPECT_EQ(drawn.records[0].kind, 1);
    EXPECT_EQ(drawn.records[0].type, 1);
    EXPECT_FALSE(drawn.records[0].hasPoint);
    // Kind 1 begins a group, 3 is a vertex and 2 ends it. The end record repeats the coordinates
    // of the vertex, so both are compared with the same numbers.
    for (int i : {1, 2}) {
        EXPECT_EQ(drawn.records[i].kind, i == 1 ? 3 : 2);
        EXPECT_EQ(drawn.records[i].type, 0);
        ASSERT_TRUE(drawn.records[i].hasPoint);
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(drawn.records[i].point[c], stored[c], 1e-15);
    }

    RecordingDevice curvesOnly(2 | 4);
    EXPECT_EQ(DEProcessMessage(p, de::id::render, &curvesOnly.device), 0);
    EXPECT_TRUE(curvesOnly.records.empty());
    // An undefined point also draws nothing, yet rendering still answers 0; the -1 below is for a
    // null device, which is reported on the console as well.
    RecordingDevice forUndefined(1);
    EXPECT_EQ(DEProcessMessage(DECreateObject(id::point3, document, nullptr), de::id::render, &forUndefined.device), 0);
    EXPECT_TRUE(forUndefined.records.empty());
    EXPECT_EQ(DEProcessMessage(p, de::id::render, nullptr), -1);
    EXPECT_TRUE(console.reported(L"src/point3", L"dev != 0"));
}

TEST_F(Point3Test, AWeightCountsAsZeroFromBaseTwoExponentMinusForty)
{
    // frexp returns a mantissa from 0.5 up to but not including 1, so 0.75 * 2^-40 has exponent
    // -40 and counts as zero, while 2^-40 is 0.5 * 2^-39 and does not. The negative row shows that
    // the sign has no influence. Zero itself must count as zero although frexp gives it exponent
    // 0.
    struct Case {
        double w;
        bool finite;
    };
    // frexp gives 2^-40 the exponent -39.
    const Case cases[] = {{std::ldexp(0.75, -39), true}, {std::ldexp(1.0, -40), true}, {std::ldexp(0.75, -40), false},
                          {std::ldexp(1.0, -41), false}, {0, false}, {-std::ldexp(0.5, -38), true}};
    for (const auto& c : cases) {
        // The kernel stores (1, 0, 0, w) scaled by 1 / sqrt(1 + w²), which leaves w as it is.
        sDEObject* p = point(1, 0, 0, c.w);
        std::array<double, 3> xyz{};
        EXPECT_EQ(DEProcessMessage(p, id::get_affine_double_coordinates, xyz.data()), c.finite ? 1 : -1) << c.w;
        if (c.finite) {
            // For w = 2^-40 the coordinate is about 1.1e12, where an absolute tolerance of 1e-12
            // is finer than the spacing of doubles. Multiplying back by w brings the comparison to
            // 1.
            EXPECT_NEAR(xyz[0] * c.w, 1, 1e-12);
        }
        // The status starts at -1 so that an untouched field would fail either way. The message
        // answers 1 because x is a known name; a coordinate at infinity is told by status 2.
        DEGetRealField field{L"x", mk->CreateReal(), {}, -1};
        EXPECT_EQ(DEProcessMessage(p, de::id::get_real_field, &field), 1);
        EXPECT_EQ(field.status, c.finite ? 0 : 2) << c.w;
        mk->DestroyReal(field.value);

        // A point at infinity is still drawn.
        RecordingDevice device(1);
        DEProcessMessage(p, de::id::render, &device.device);
        EXPECT_EQ(device.records.size(), 3u);
    }
}

TEST_F(Point3Test, OneCoordinateAsANumber)
{
    // Dividing by the weight 2 gives the expected 1, -2 and 3.
    sDEObject* p = point(2, -4, 6, 2);
    sMKReal* real = mk->CreateReal();
    const std::pair<const wchar_t*, double> fields[] = {{L"x", 1}, {L"y", -2}, {L"z", 3}};
    for (const auto& [name, expected] : fields) {
        DEGetRealField field{name, real, {}, -1};
        ASSERT_EQ(DEProcessMessage(p, de::id::get_real_field, &field), 1);
        EXPECT_EQ(field.status, 0);
        double value = 0;
        mk->GetRealDoubleValue(real, &value);
        EXPECT_NEAR(value, expected, 1e-15);
    }
    // An unknown name answers 0, but the status is still reset from -1 to 0.
    DEGetRealField other{L"w", real, {}, -1};
    EXPECT_EQ(DEProcessMessage(p, de::id::get_real_field, &other), 0);
    EXPECT_EQ(other.status, 0);
    // An undefined point behaves like one at infinity here: the name is handled, so the answer is
    // 1, and status 2 says that there is no value.
    DEGetRealField undefined{L"x", real, {}, -1};
    EXPECT_EQ(DEProcessMessage(DECreateObject(id::point3, document, nullptr), de::id::get_real_field, &undefined), 1);
    EXPECT_EQ(undefined.status, 2);
    EXPECT_EQ(DEProcessMessage(p, de::id::get_real_field, nullptr), -1);
    mk->DestroyReal(real);
}

TEST_F(Point3Test, TheCoordinatesAsTextWithTheMovableMarkAndTheVariableName)
{
    sDEObject* p = point(1, 2, 3, 2);
    Pieces out;
    // With approx left false, precision 2 gives decimals such as 0.50. Further down approx is set
    // and the same coordinates come out as 1/2, 1 and 3/2.
    DEGetTextField field{};
    field.name = L"coords";
    field.precision = 2;
    field.out = &out.stream;
    const std::wstring coordinates = L"<t3anchor index=0 facet=x>0.50</t3anchor>, <t3anchor index=0 facet=y>1.00</t3anchor>, "
                                     L"<t3anchor index=0 facet=z>1.50</t3anchor>";
    EXPECT_EQ(DEProcessMessage(p, de::id::get_text_field, &field), 1);
    // The comparison covers the exact pieces, not just the joined text: the whole tuple arrives as
    // one piece, followed by an empty one.
    EXPECT_EQ(out.pieces, (std::vector<std::wstring>{L"<ts3ex>(" + coordinates + L")</ts3ex>", L""}));

    // A point its relation can move carries the mark; exact values are written as such.
    controlledBy(movingRelation, p);
    // The stream adds to the collected pieces, so they are cleared before each further request.
    out.pieces.clear();
    field.approx = true;
    EXPECT_EQ(DEProcessMessage(p, de::id::get_text_field, &field), 1);
    EXPECT_EQ(out.pieces[0], L"<ts3ex>(<t3anchor index=0 facet=x edit=1>1/2</t3anchor>, <t3anchor index=0 facet=y edit=1>1"
                             L"</t3anchor>, <t3anchor index=0 facet=z edit=1>3/2</t3anchor>)</ts3ex>");

    // The text for an undefined point is looked up under this name, so the string has to exist
    // before the request below.
    addString(L"undef_point_eqn_string", L"undefined point");
    out.pieces.clear();
    EXPECT_EQ(DEProcessMessage(DECreateObject(id::point3, document, nullptr), de::id::get_text_field, &field), 1);
    EXPECT_EQ(out.all(), L"undefined point");

    // Other fields are the base's; an equation is not a point's.
    field.name = L"eqn";
    out.pieces.clear();
    EXPECT_EQ(DEProcessMessage(p, de::id::get_text_field, &field), 0);
    EXPECT_TRUE(out.pieces.empty());
    EXPECT_EQ(DEProcessMessage(p, de::id::get_text_field, nullptr), -1);

    Pieces name;
    // The name given for editing is the same one that get_text_field accepted above.
    EXPECT_EQ(DEProcessMessage(p, de::id::get_edit_field_name, &name.stream), 1);
    EXPECT_EQ(name.all(), L"coords");
}

TEST_F(Point3Test, TypedCoordinatesMoveThePointThroughItsRelation)
{
    sDEObject* p = point(1, 2, 3);
    // The record is reused for every request in this test; just the name and the text change.
    DESetTextField field{};
    field.name = L"x";
    field.text = L"2";
    EXPECT_EQ(DEProcessMessage(p, de::id::set_text_field, &field), 0) << "a free point without relation cannot move";
    controlledBy(movingRelation, p);

    // The rows share one point, so each expected place builds on the rows before it and their
    // order matters. A refused row repeats the previous place.
    struct Case {
        const wchar_t* name;
        const wchar_t* text;
        int answer;
        std::array<double, 3> after;
    };
    // The accepted rows work out as √4+1 = 3, √(9)*2 = 6 and √16/√4 = 2. The value 1000 is still
    // allowed and -1000.5 is not. A root sign must be followed directly by a number or a bracket,
    // and an unfinished sum or an unknown coordinate name is refused with 0.
    const Case cases[] = {
        {L"x", L"\u221A4+1", 1, {3, 2, 3}},
        {L"y", L"\u221A(9)*2", 1, {3, 6, 3}},
        {L"z", L"\u221A16/\u221A4", 1, {3, 6, 2}},
        {L"z", L"1000", 1, {3, 6, 1000}},
        {L"z", L"-1000.5", 0, {3, 6, 1000}},
        {L"x", L"\u221A 4", 0, {3, 6, 1000}},
        {L"x", L"\u221Ax", 0, {3, 6, 1000}},
        {L"x", L"2\u221A", 0, {3, 6, 1000}},
        {L"x", L"2+", 0, {3, 6, 1000}},
        {L"w", L"1", 0, {3, 6, 1000}},
    };
    for (const auto& c : cases) {
        field.name = c.name;
        field.text = c.text;
        EXPECT_EQ(DEProcessMessage(p, de::id::set_text_field, &field), c.answer) << c.text;
        // The place is read after refusals too, which shows that a rejected text leaves the point
        // where it was.
        const auto xyz = affine(p);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(xyz[i], c.after[i], 1e-12) << c.text;
    }
    EXPECT_EQ(DEProcessMessage(p, de::id::set_text_field, nullptr), -1);
}

TEST_F(Point3Test, AffineCoordinatesAreSetOnlyThroughTheRelationAndWithinTheThreshold)
{
    sDEObject* p = point(1, 2, 3);
    double xyz[3] = {4, 5, 6};
    // Without a relation the two messages differ: setting is an error, -1, while asking whether it
    // is possible is simply answered 0.
    EXPECT_EQ(DEProcessMessage(p, id::set_affine_double_coordinates, xyz), -1);
    EXPECT_EQ(DEProcessMessage(p, id::query_set_affine_double_coordinates_target, nullptr), 0);
    controlledBy(movingRelation, p);
    EXPECT_EQ(DEProcessMessage(p, id::query_set_affine_double_coordinates_target, nullptr), 1);
    EXPECT_EQ(DEProcessMessage(p, id::set_affine_double_coordinates, xyz), 1);
    // This comparison has no tolerance: storing (4, 5, 6, 1) in the kernel and dividing by the
    // weight again must give back these very numbers.
    EXPECT_EQ(affine(p), (std::array<double, 3>{4, 5, 6}));

    // The limit holds for each coordinate and includes 1000 itself. (1000, -1000, 0) is accepted
    // although it lies about 1414 from the origin, so the distance is not what is tested.
    const std::pair<std::array<double, 3>, int> values[] = {
        {{1000, -1000, 0}, 1}, {{1000.001, 0, 0}, 0}, {{0, -1e300, 0}, 0}, {{0, 0, 0}, 1}};
    // The message data is not const, hence the cast; the values are only meant to be read.
    for (const auto& [v, accepted] : values)
        EXPECT_EQ(DEProcessMessage(p, id::query_set_affine_double_coordinates_values, const_cast<double*>(v.data())), accepted);
    EXPECT_EQ(DEProcessMessage(p, id::get_affine_double_coordinates, nullptr), -1);
    EXPECT_EQ(DEProcessMessage(DECreateObject(id::point3, document, nullptr), id::get_affine_double_coordinates, xyz), -1);
}

TEST_F(Point3Test, AFreePointIsOnWhatTheKernelFindsItOn)
{
    sDEObject* p = point(1, 2, 0);
    // The point (1, 2, 0) lies in the first plane and misses the second by 1. The first line runs
    // through it, the second is the z axis. The point (2, 4, 0, 2) is the same place with another
    // weight. A transformation and an undefined subplane are answered 0, not treated as errors.
    struct Case {
        sDEObject* other;
        int answer;
    };
    const Case cases[] = {
        {plane(0, 0, 1, 0), 1},
        {plane(0, 0, 1, -1), 0},
        {line({0, 0, 0}, {1, 2, 0}), 1},
        {line({0, 0, 0}, {0, 0, 1}), 0},
        {point(2, 4, 0, 2), 1},
        {point(1, 2, 0.5), 0},
        {DECreateObject(id::transfo3, document, nullptr), 0},
        {DECreateObject(id::subplane3, document, nullptr), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DEProcessMessage(p, de::id::is_incident_to, c.other), c.answer) << DEGetClass(c.other);
    EXPECT_EQ(DEProcessMessage(p, de::id::is_incident_to, nullptr), -1);
}

// The relation is asked first whether the incidence holds by construction. On 0 it is asked again
// about its output, with the point and the other object as a pair; on -1 the error is passed on
// and the second question is not asked.
TEST_F(Point3Test, AControlledPointAsksItsRelationAndThenAboutItsOutput)
{
    constexpr int relationClass = 7805;
    ASSERT_TRUE(registerScripted<relationClass>(de::id::object));
    sDEObject* p = point(1, 2, 0);
    // The point is 5 away from this plane, so an answer of 1 cannot come from the coordinates and
    // must come from the relation.
    sDEObject* far = plane(0, 0, 1, -5);
    int byConstruction = 0;
    std::vector<sDEObject*> asked;
    // Both answers capture locals by reference, so they can be used only while this test body
    // runs. Changing byConstruction changes the next answer without a new registration.
    answer(relationClass, de::id::is_incident_to, [&](sDEObject*, void*) { return byConstruction; });
    answer(relationClass, de::id::is_output_incident_to, [&](sDEObject*, void* data) {
        auto* pair = static_cast<sDEObject**>(data);
        asked = {pair[0], pair[1]};
        return 1;
    });
    sDEObject* relation = DECreateObject(relationClass, document, nullptr);
    DESetAttribute(relation, id::out_point, 1, &p);
    DELinkOutputAttribute(relation, id::out_point);

    EXPECT_EQ(DEProcessMessage(p, de::id::is_incident_to, far), 1);
    EXPECT_EQ(asked, (std::vector<sDEObject*>{p, far}));
    asked.clear();
    byConstruction = -1;
    EXPECT_EQ(DEProcessMessage(p, de::id::is_incident_to, far), -1);
    EXPECT_TRUE(asked.empty());
    // Being the output of a relation is what makes the difference here: the free point on the next
    // line answers 0.
    EXPECT_EQ(DEProcessMessage(p, id::query_trace3_source, nullptr), 1);
    EXPECT_EQ(DEProcessMessage(point(0, 0, 0), id::query_trace3_source, nullptr), 0);
}

TEST_F(Point3Test, DistancesToPointsLinesAndPlanes)
{
    sDEObject* p = point(3, 4, 0);
    // The caller creates and destroys these three kernel objects, and the message fills them. They
    // are reused from case to case.
    sMKPoint3* self = mk->CreatePoint3();
    sMKPoint3* nearest = mk->CreatePoint3();
    sMKReal* distance = mk->CreateReal();
    struct Case {
        sDEObject* other;
        int answer;
        double distance;
    };
    // From (3, 4, 0) the origin is 5 away by the 3-4-5 triangle, the x axis is 4 away, and the
    // plane is 2 away. An unsuitable class and an undefined target are both errors, -1.
    const Case cases[] = {
        {point(0, 0, 0), 1, 5},
        {line({0, 0, 0}, {1, 0, 0}), 1, 4},
        {plane(0, 0, 1, -2), 1, 2},
        {DECreateObject(id::transfo3, document, nullptr), -1, 0},
        {DECreateObject(id::point3, document, nullptr), -1, 0},
    };
    for (const auto& c : cases) {
        DEComputeDistance3 acd{c.other, self, nearest, distance};
        ASSERT_EQ(DEProcessMessage(p, id::compute_distance3, &acd), c.answer) << DEGetClass(c.other);
        // After an error the outputs may still hold the previous case, so they are not read.
        if (c.answer != 1)
            continue;
        double d = 0;
        mk->GetRealDoubleValue(distance, &d);
        EXPECT_NEAR(d, c.distance, 1e-12);
        // The first output must hold the asked point itself.
        EXPECT_EQ(mk->ArePointsEqual3(self, pointHandle(p)), 1);
    }
    // An output handle is required: a null one gives -1 even though the target is fine.
    DEComputeDistance3 missing{point(0, 0, 0), self, nullptr, distance};
    EXPECT_EQ(DEProcessMessage(p, id::compute_distance3, &missing), -1);
    EXPECT_EQ(DEProcessMessage(p, id::compute_distance3, nullptr), -1);
    mk->DestroyPoint3(self);
    mk->DestroyPoint3(nearest);
    mk->DestroyReal(distance);
}

TEST_F(Point3Test, TheDilationFactorIsTheRatioOfDistancesFromTheCenter)
{
    sDEObject* center = point(1, 1, 1);
    sMKReal* factor = mk->CreateReal();
    struct Case {
        sDEObject* self;
        sDEObject* reference;
        int answer;
        double factor;
    };
    // The first point is 6 from the centre and the reference 2, which gives 3 although they lie in
    // different directions. If either one coincides with the centre there is no factor and the
    // answer is 0; a reference that is not a point is an error.
    const Case cases[] = {
        {point(1, 1, 7), point(1, 3, 1), 1, 3},
        {point(1, 1, 7), center, 0, 0},
        {center, point(1, 3, 1), 0, 0},
        {point(1, 1, 7), plane(0, 0, 1, 0), -1, 0},
    };
    for (const auto& c : cases) {
        DEGetDilationFactor gdf{center, c.reference, factor};
        ASSERT_EQ(DEProcessMessage(c.self, id::get_dilation_factor, &gdf), c.answer);
        double f = 0;
        mk->GetRealDoubleValue(factor, &f);
        if (c.answer == 1) {
            EXPECT_NEAR(f, c.factor, 1e-12);
        }
    }
    EXPECT_EQ(DEProcessMessage(center, id::get_dilation_factor, nullptr), -1);
    mk->DestroyReal(factor);
}

TEST_F(Point3Test, ImagesByTransformationsAndInversions)
{
    sDEObject* p = point(1, 2, 3);
    sDEObject* image = DECreateObject(id::point3, document, nullptr);
    sMKTransfo3* translation = mk->CreateTransfo3();
    // The translation stands in the last four numbers, so x = 1 becomes 11 while y and z stay.
    double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1};
    ASSERT_EQ(mk->SetTransfoDoubleMatrix3(m, translation), 0);
    DEApplyTransfo3 at{translation, image};
    EXPECT_EQ(DEProcessMessage(p, id::apply_transfo3, &at), 1);
    // The image was created undefined, and an undefined point refuses to give its coordinates, so
    // the test marks it defined before reading it.
    DESetObjectStateBits(image, DE_STATE_DEFINED, DE_STATE_DEFINED);
    EXPECT_EQ(affine(image), (std::array<double, 3>{11, 2, 3}));
    // A target of another kind is declined with 0, not -1; the inversion below treats a plane in
    // the same way.
    DEApplyTransfo3 toLine{translation, line({0, 0, 0}, {1, 0, 0})};
    EXPECT_EQ(DEProcessMessage(p, id::apply_transfo3, &toLine), 0);

    // (1, 2, 3) lies √14 from the origin: with power 4 its image lies 4/√14 from it.
    sMKReal* k = mk->CreateReal();
    mk->SetRealDoubleValue(4, k);
    sMKPoint3* origin = mk->CreatePoint3();
    const double originCoordinates[4] = {0, 0, 0, 1};
    ASSERT_EQ(mk->SetPointDoubleCoordinates3(originCoordinates, origin), 0);
    DEApplyInversion3 ai{k, origin, image};
    EXPECT_EQ(DEProcessMessage(p, id::apply_inversion3, &ai), 1);
    const std::array<double, 3> inverted = affine(image);
    // The image stays on the ray from the origin, with each coordinate multiplied by 4 / (1 + 4 +
    // 9). That gives about (0.286, 0.571, 0.857).
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(inverted[i], (i + 1) * 4.0 / 14.0, 1e-12);
    // The centre itself has no image, which the kind reports as a failed step.
    DEApplyInversion3 fromTheCentre{k, origin, image};
    EXPECT_EQ(DEProcessMessage(point(0, 0, 0), id::apply_inversion3, &fromTheCentre), -1);
    DEApplyInversion3 toPlane{k, origin, plane(0, 0, 1, 0)};
    EXPECT_EQ(DEProcessMessage(p, id::apply_inversion3, &toPlane), 0);
    EXPECT_EQ(DEProcessMessage(p, id::apply_inversion3, nullptr), -1);
    // This query answers with the class the image must have, not with a plain yes.
    EXPECT_EQ(DEProcessMessage(p, id::query_inversion3_target, nullptr), id::point3);
    mk->DestroyReal(k);
    mk->DestroyPoint3(origin);
    mk->DestroyTransfo3(translation);
}

TEST_F(Point3Test, ABarycenterIsThePointItself)
{
    sDEObject* p = point(1, 2, 3);
    // The target starts at another place so that the copied coordinates can be told from its own.
    // Unlike the transformations above, a target of the wrong kind is an error here.
    sDEObject* target = point(0, 0, 0);
    EXPECT_EQ(DEProcessMessage(p, id::get_barycenter, target), 1);
    EXPECT_EQ(affine(target), (std::array<double, 3>{1, 2, 3}));
    EXPECT_EQ(DEProcessMessage(p, id::get_barycenter, plane(0, 0, 1, 0)), -1);
    EXPECT_EQ(DEProcessMessage(p, id::get_barycenter, nullptr), -1);
}

TEST_F(Point3Test, ConstantAnswers)
{
    sDEObject* p = point(0, 0, 0);
    // These messages are sent with null data, so their answers may not depend on it. The distance
    // query further down does look at its data and rejects null.
    const std::pair<int, int> answers[] = {
        {de::id::get_pick_rank, 1},       {de::id::get_label_class, id::label_of_point3},
        {de::id::engine_message_2116, 1}, {id::query_define_dilation_factor, 1},
        {id::query_distance3_source, 1},  {id::query_get_barycenter, 1},
        {id::query_transfo3_target, 1},   {id::query_inversion3_target, id::point3},
    };
    for (const auto& [message, expected] : answers)
        EXPECT_EQ(DEProcessMessage(p, message, nullptr), expected) << message;
    for (sDEObject* o : {point(1, 0, 0), line({0, 0, 0}, {1, 0, 0}), plane(0, 0, 1, 0)})
        EXPECT_EQ(DEProcessMessage(p, id::query_distance3_target, o), 1);
    EXPECT_EQ(DEProcessMessage(p, id::query_distance3_target, DECreateObject(id::subline3, document, nullptr)), 0);
    EXPECT_EQ(DEProcessMessage(p, id::query_distance3_target, nullptr), -1);
}

TEST_F(Point3Test, APlacedPointGetsAFreePointInSpaceAtItsPlace)
{
    sDEObject* p = point(1, 2, 3);
    sDEObject* made = nullptr;
    // The local variable hides the method of the same name from its own initializer on, so the
    // call needs this->.
    const std::size_t members = this->members().size();
    ASSERT_EQ(DEProcessMessage(p, de::id::create_free_point, &made), 1);
    ASSERT_GT(DEIsA(made, id::free_point_in_space3), 0);
    // The new relation has no owner and the member count is unchanged, so it belongs to the
    // caller, who destroys it below.
    EXPECT_EQ(DEGetOwner(made), nullptr);
    EXPECT_EQ(this->members().size(), members);
    EXPECT_EQ(DEGetAttributeElement(made, id::out_point, 0), p);

    // The relation starts where the point is: operating it moves nothing.
    const double elsewhere[4] = {5, 5, 5, 1};
    // The point is moved directly in the kernel, without telling the relation. Operating the
    // relation must then bring it back to (1, 2, 3), which shows that the relation holds that
    // place itself.
    mk->SetPointDoubleCoordinates3(elsewhere, pointHandle(p));
    EXPECT_EQ(DEProcessMessage(made, de::id::operate, nullptr), 1);
    const auto xyz = affine(p);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(xyz[i], i + 1.0, 1e-12);
    DEDestroyObject(made);

    // Reset to null so that a pointer written despite the answer 0 would be noticed.
    made = nullptr;
    EXPECT_EQ(DEProcessMessage(DECreateObject(id::point3, document, nullptr), de::id::create_free_point, &made), 0);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(DEProcessMessage(p, de::id::create_free_point, nullptr), -1);
}

// Sets up a point controlled by a relation whose input line is a scripted segment. No animation
// member is created here, so each test can first look at the point without one.
class AnimatedPointTest : public Point3Test {
protected:
    void SetUp() override
    {
        Point3Test::SetUp();
        ASSERT_TRUE(registerScripted<scriptedSubline>(id::subline3));
        // The type is read from the fixture at each question, so a test can turn the segment into
        // a ray by assigning sublineType, without rebuilding anything.
        answer(scriptedSubline, id::get_subline3_info, [this](sDEObject*, void* data) {
            static_cast<DESubline3Info*>(data)->type = sublineType;
            return 1;
        });
        ASSERT_TRUE(registerScripted<animationMember>(de::id::engine_class_2002));
        answer(animationMember, de::id::get_animation_data, [this](sDEObject*, void* data) {
            *static_cast<DEAnimationData*>(data) = stored;
            return 1;
        });
        // Storing replaces the record and is counted, which lets a test check that a step writes
        // the record back.
        answer(animationMember, de::id::engine_message_2131, [this](sDEObject*, void* data) {
            stored = *static_cast<DEAnimationData*>(data);
            ++storedCount;
            return 1;
        });
        ASSERT_TRUE(registerScripted<animatingRelation>(id::free_point_on_line3));
        // The record is copied as it arrives, so later changes to it do not alter what the tests
        // examine.
        answer(animatingRelation, de::id::animation_step, [this](sDEObject*, void* data) {
            stepped.push_back(*static_cast<DEAnimationData*>(data));
            return 1;
        });
        p = point(0, 0, 0);
        relation = controlledBy(animatingRelation, p);
        sDEObject* segment = DECreateObject(scriptedSubline, document, nullptr);
        DESetAttribute(relation, id::in_line, 1, &segment);
    }

    int sublineType = DE_SUBLINE_SEGMENT;
    // Shared by both answers of the animation member: what the point stores after one step is what
    // it reads at the next.
    DEAnimationData stored{true, 2.0, 0, false, 0, false};
    int storedCount = 0;
    std::vector<DEAnimationData> stepped;
    sDEObject* p = nullptr;
    sDEObject* relation = nullptr;
};

TEST_F(AnimatedPointTest, APointOnASegmentStepsThroughItsRelationAndItsAnimationMember)
{
    EXPECT_EQ(DEProcessMessage(p, de::id::query_can_animate, nullptr), 1);
    // Being able to animate depends on the relation and its segment, but a step also needs the
    // animation member. Without one the step answers 0 and reports it.
    EXPECT_EQ(DEProcessMessage(p, de::id::animation_step, nullptr), 0);
    EXPECT_TRUE(console.reported(L"src/point3", L"adObject!=0"));

    DECreateObject(animationMember, p, nullptr);
    EXPECT_EQ(DEProcessMessage(p, de::id::query_is_animated, nullptr), 1);
    EXPECT_EQ(DEProcessMessage(p, de::id::animation_step, nullptr), 1);
    // This message also makes a step, but with restart set, as the second recorded entry shows.
    // Each of the two steps stores the record once.
    EXPECT_EQ(DEProcessMessage(p, de::id::engine_message_2103, nullptr), 1);
    ASSERT_EQ(stepped.size(), 2u);
    EXPECT_FALSE(stepped[0].restart);
    EXPECT_TRUE(stepped[1].restart);
    EXPECT_EQ(storedCount, 2);

    // A speed this small counts as standing still, although the record is still marked as
    // animated.
    stored.speed = 1e-7;
    EXPECT_EQ(DEProcessMessage(p, de::id::query_is_animated, nullptr), 0);
    // The count itself is no valid unit, and the step answers with an error instead of 0.
    stored.animationSpeedUnit = DE_ANIMATION_SPEED_UNIT_COUNT;
    EXPECT_EQ(DEProcessMessage(p, de::id::animation_step, nullptr), -1);
}

// The engine's own animation member and a real segment: the record travels with the point into
// a document and back.
TEST_F(AnimatedPointTest, TheEnginesAnimationMemberKeepsTheRecordThroughADocument)
{
    sDEObject* segment = DECreateObject(id::subline3, document, nullptr);
    DEElement ends{de::id::value, L"(0,0,0,1)(3,0,0,1)"};
    ASSERT_EQ(DEProcessMessage(segment, de::id::parse_element, &ends), 1);
    // Replaces the scripted segment from the fixture with the real one parsed above.
    DESetAttribute(relation, id::in_line, 1, &segment);
    sDEObject* member = DECreateObject(de::id::engine_class_2002, p, nullptr);
    DEAnimationData given{true, 2.5, 0, true, 1000.0, false};
    EXPECT_EQ(DEProcessMessage(member, de::id::engine_message_2131, &given), 1);
    DEAnimationData read{};
    EXPECT_EQ(DEProcessMessage(member, de::id::get_animation_data, &read), 1);
    // Lists the fields in a tuple so that whole records can be compared with one ==.
    auto fields = [](const DEAnimationData& a) {
        return std::tuple(a.animated, a.speed, a.animationSpeedUnit, a.reverse, a.lastStepTime, a.restart);
    };
    EXPECT_EQ(fields(read), fields(given));
    EXPECT_EQ(DEProcessMessage(p, de::id::query_can_animate, nullptr), 1);
    EXPECT_EQ(DEProcessMessage(p, de::id::query_is_animated, nullptr), 1);

    sDETreeRep* tree = DESerializeObject(p);
    ASSERT_NE(tree, nullptr);
    int status = -1;
    sDEObject* again = DEParseObjectChecked(tree, document, 0, &status);
    // The tree is released before the checks on the result, so a failing ASSERT does not leave it
    // behind.
    DEDestroyTreeRep(tree);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(status, DE_PARSE_COMPLETE);
    std::vector<sDEObject*> members;
    // The adapter writes the members it is sent into the vector, so both must live until the
    // search below is done.
    DEObjectStreamToVector toMembers(members);
    sDEObjectStream stream = toMembers.stream();
    DEGetMembersMatchingClass(again, de::id::engine_class_2002, &stream);
    ASSERT_EQ(members.size(), 1u);
    DEAnimationData reloaded{};
    EXPECT_EQ(DEProcessMessage(members[0], de::id::get_animation_data, &reloaded), 1);
    EXPECT_EQ(fields(reloaded), fields(given));
}

TEST_F(AnimatedPointTest, APointOnARayOrLineCannotBeAnimated)
{
    DECreateObject(animationMember, p, nullptr);
    // The animation member is already present, so the refusals come from the type of the line. No
    // step reaches the relation either.
    sublineType = DE_SUBLINE_RAY;
    EXPECT_EQ(DEProcessMessage(p, de::id::query_can_animate, nullptr), 0);
    EXPECT_EQ(DEProcessMessage(p, de::id::animation_step, nullptr), 0);
    EXPECT_TRUE(stepped.empty());
    DESetAttribute(relation, id::in_line, 0, nullptr);
    // The type is set back to segment so that the missing input is the one remaining reason for
    // the refusal.
    sublineType = DE_SUBLINE_SEGMENT;
    EXPECT_EQ(DEProcessMessage(p, de::id::query_can_animate, nullptr), 0);
    EXPECT_EQ(DEProcessMessage(point(1, 1, 1), de::id::query_can_animate, nullptr), 0);
}

} // namespace
} // namespace g3::test
