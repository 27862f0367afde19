/*
 * Checks the conic3 object through its messages: type names and subtype filter, measures, centre,
 * images under inversion and transformation, drawing, copying, and the points made by picks. The
 * fixture fills the kernel conic inside the object, derives its plane and sets a type code, doing
 * by hand what a relation would do. The code is stored apart from the geometry, so a test can give
 * the same circle the code 7 or 1 and see which answers depend on it.
 */
#include "geometry3-fixture.h"

#include "helpers/geometry3-utils.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

namespace g3::test {
namespace {

class Conic3Test : public ModuleTest {
protected:
    // The conic and plane in the result are the object's own kernel objects and not copies.
    // Writing through them changes the object, which is how the fixture fills it.
    DEConic3Info info(sDEObject* c)
    {
        DEConic3Info i{};
        EXPECT_EQ(DEProcessMessage(c, id::get_conic3_info, &i), 1);
        return i;
    }

    void setType(sDEObject* c, int code)
    {
        // The set message takes the whole info, so the current one is read first and just the code
        // is replaced. This keeps the conic, the plane and the subtype mask as they were.
        DEConic3Info x = info(c);
        x.type = code;
        EXPECT_EQ(DEProcessMessage(c, id::set_conic3_info, &x), 1);
    }

    // A defined conic3 holding what fill writes into its conic, with its plane and code set as
    // its relation would set them.
    template <class Fill>
    sDEObject* conic(int code, Fill fill)
    {
        sDEObject* c = DECreateObject(id::conic3, document, nullptr);
        DEConic3Info i = info(c);
        EXPECT_EQ(fill(i.conic), 1);
        // The plane is derived from the conic and so has to be computed after the fill. The object
        // is marked as defined last, when conic, plane and code agree.
        EXPECT_GE(mk->GetPlaneOfConic3(i.conic, i.plane), 0);
        setType(c, code);
        DESetObjectStateBits(c, DE_STATE_DEFINED, DE_STATE_DEFINED);
        return c;
    }

    // The circle of that radius about the centre in the plane z = centre's z.
    sDEObject* circle(std::array<double, 3> centre, double radius, int code = 7)
    {
        return conic(code, [&](sMKConic3* out) {
            // The plane z = h has the equation z - h = 0, hence the negated coordinate as its last
            // coefficient.
            sDEObject* p = plane(0, 0, 1, -centre[2]);
            sDEObject* c = point(centre[0], centre[1], centre[2]);
            sMKReal* r = mk->CreateReal();
            mk->SetRealDoubleValue(radius, r);
            int s = mk->GetCircleOnPlaneByCenterAndRadius3(de::getMKPlane3(p), pointHandle(c), r, out);
            mk->DestroyReal(r);
            return s;
        });
    }

    // The conic through five points of the plane z = 0.
    sDEObject* throughFive(int code, std::array<std::array<double, 2>, 5> xy)
    {
        return conic(code, [&](sMKConic3* out) {
            sMKPoint3* p[5];
            for (int i = 0; i < 5; ++i)
                p[i] = pointHandle(point(xy[i][0], xy[i][1], 0));
            return mk->GetConicByFiveCoplanarPoints3(p[0], p[1], p[2], p[3], p[4], out);
        });
    }

    sDEObject* ellipse()
    {
        // The ellipse is x^2/4 + y^2 = 1. Four of its points are the ends of the axes; the fifth,
        // (2s, s) with s^2 = 1/2, gives 1/2 + 1/2 = 1.
        const double s = std::sqrt(0.5);
        return throughFive(2, {{{2, 0}, {-2, 0}, {0, 1}, {0, -1}, {2 * s, s}}});
    }

    std::wstring type(sDEObject* c)
    {
        Pieces out;
        DEGetTextField field{};
        field.name = L"type";
        field.out = &out.stream;
        EXPECT_EQ(DEProcessMessage(c, de::id::get_text_field, &field), 1);
        return out.all();
    }

    // A measure's answer and the value it wrote.
    std::pair<int, double> measure(sDEObject* c, int message)
    {
        // The real belongs to this helper: the message writes into it, and it is destroyed once
        // its value is read. Starting the value as NAN makes a failed read compare unequal to
        // whatever number is expected.
        sMKReal* real = mk->CreateReal();
        int answer = 0;
        if (message == id::compute_length3) {
            DEComputeLength3 acl{real};
            answer = DEProcessMessage(c, message, &acl);
        } else {
            DEComputeArea3 aca{0, real};
            answer = DEProcessMessage(c, message, &aca);
        }
        double value = NAN;
        mk->GetRealDoubleValue(real, &value);
        mk->DestroyReal(real);
        return {answer, value};
    }

    std::pair<int, double> dilation(sDEObject* c, sDEObject* reference)
    {
        sMKReal* factor = mk->CreateReal();
        DEGetDilationFactor gdf{nullptr, reference, factor};
        int answer = DEProcessMessage(c, id::get_dilation_factor, &gdf);
        double value = NAN;
        mk->GetRealDoubleValue(factor, &value);
        mk->DestroyReal(factor);
        return {answer, value};
    }

    static void expectNear(std::array<double, 3> actual, std::array<double, 3> expected)
    {
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(actual[i], expected[i], 1e-12) << i;
    }

    // Centre and radius of a circle, by the kernel.
    std::pair<std::array<double, 3>, double> centreAndRadius(sDEObject* c)
    {
        // The place (9, 9, 9) is of no account; the message overwrites it with the centre. The
        // point comes back in homogeneous coordinates and is divided by the fourth one.
        sDEObject* p = point(9, 9, 9);
        EXPECT_EQ(DEProcessMessage(c, id::get_barycenter, p), 1);
        auto h = coordinates(p);
        sMKReal* r = mk->CreateReal();
        EXPECT_EQ(mk->GetRadiusOfCircle3(info(c).conic, r), 1);
        double radius = NAN;
        mk->GetRealDoubleValue(r, &radius);
        mk->DestroyReal(r);
        return {{h[0] / h[3], h[1] / h[3], h[2] / h[3]}, radius};
    }
};

// The type code serves two purposes: it gives the name of the conic, and it picks the bit of the
// subtype mask that decides whether the conic passes a filter.
TEST_F(Conic3Test, TypeNamesAndTheSubtypeFilter)
{
    sDEObject* c = DECreateObject(id::conic3, document, nullptr);
    EXPECT_EQ(info(c).type, 0);
    EXPECT_EQ(info(c).subtypeMask, -1);
    // Codes 1 to 7 have names of their own; 0 and the codes outside that range fall back to the
    // general name. The object is undefined throughout, so the name depends on the code alone.
    const std::pair<int, const wchar_t*> names[] = {
        {0, L"conic3"},         {9, L"conic3"},          {-1, L"conic3"},           {8, L"conic3"},
        {1, L"circular3"},      {2, L"ellipse3"},        {3, L"parabola3"},         {4, L"hyperbola3"},
        {5, L"two_lines_conic3"}, {6, L"one_line_conic3"}, {7, L"circle3"}};
    for (const auto& [code, name] : names) {
        setType(c, code);
        EXPECT_EQ(type(c), name) << code << " while undefined";
    }

    sDEObject* prototype = DECreateObject(id::conic3, document, nullptr);
    // The query points at c itself, so each change of its code below is seen without building the
    // query again. With the mask at -1 even codes out of range are accepted.
    DEQueryCompatibleSubtype cs{c};
    for (int code : {0, 1, 7, -1, 40}) {
        setType(c, code);
        EXPECT_EQ(DEProcessMessage(prototype, de::id::query_compatible_subtype, &cs), 1) << code;
    }
    DEElement filter{de::id::engine_element_2000, L"circle"};
    EXPECT_EQ(DEProcessMessage(prototype, de::id::parse_element, &filter), 1);
    // The code 7 fits the filter and 1 does not, although both can describe a circle. The code -25
    // fits as well: its low five bits are those of 7, since -25 + 32 = 7, and so it picks the same
    // bit of a 32-bit mask.
    for (const auto& [code, accepted] : {std::pair{7, 1}, std::pair{1, 0}, std::pair{2, 0}, std::pair{-25, 1}}) {
        setType(c, code);
        EXPECT_EQ(DEProcessMessage(prototype, de::id::query_compatible_subtype, &cs), accepted) << code;
    }
    cs.other = DECreateObject(id::subconic3, document, nullptr);
    EXPECT_EQ(DEProcessMessage(prototype, de::id::query_compatible_subtype, &cs), 0);

    // One unknown word spoils the whole filter. Parsing answers 0 and the mask goes back to -1, so
    // the circle filter set before is gone too.
    DEElement unknown{de::id::engine_element_2000, L"circle spiral"};
    EXPECT_EQ(DEProcessMessage(prototype, de::id::parse_element, &unknown), 0);
    EXPECT_EQ(info(prototype).subtypeMask, -1);

    // The conic writes no value: its value element is the base's.
    sDETreeRep* parent = DECreateTreeRep(de::id::object, nullptr);
    EXPECT_GE(DEProcessMessage(circle({0, 0, 0}, 1), de::id::serialize_elements, parent), 0);
    for (sDETreeRep* e = parent->child; e; e = e->next)
        EXPECT_NE(e->id, de::id::value);
    DEDestroyTreeRep(parent);
}

TEST_F(Conic3Test, MeasuresAndCentreOfACircle)
{
    sDEObject* c = circle({1, 2, 3}, 2);
    // With radius 2 the circumference 2 * pi * 2 and the area pi * 2^2 are both 4 * pi, so one
    // expected value serves both measures.
    const double fourPi = 4 * std::numbers::pi;
    for (int message : {id::compute_length3, id::compute_area3}) {
        auto [answer, value] = measure(c, message);
        EXPECT_EQ(answer, 1);
        EXPECT_NEAR(value, fourPi, 1e-12) << message;
    }
    DEComputeLength3 noReal{nullptr};
    EXPECT_EQ(DEProcessMessage(c, id::compute_length3, &noReal), -1);

    for (const auto& [message, name] :
         {std::pair{id::query_length3_target, L"circumference"}, std::pair{id::query_area3_target, L"enclosed_area"}}) {
        Pieces out;
        EXPECT_EQ(DEProcessMessage(c, message, &out.stream), 1);
        EXPECT_EQ(out.all(), name);
        // A null stream asks just whether the measure applies, and the answer is the same as with
        // a stream.
        EXPECT_EQ(DEProcessMessage(ellipse(), message, nullptr), 1) << "no stream, no name";
        const double four = 4;
        // Five points of y = x^2. A parabola is not closed, so it has neither measure: the answer
        // is 0 and nothing is written to the stream.
        sDEObject* parabola = throughFive(3, {{{0, 0}, {1, 1}, {-1, 1}, {2, four}, {-2, four}}});
        Pieces none;
        EXPECT_EQ(DEProcessMessage(parabola, message, &none.stream), 0);
        EXPECT_TRUE(none.pieces.empty());
    }

    expectNear(centreAndRadius(c).first, {1, 2, 3});
    EXPECT_EQ(DEProcessMessage(c, id::query_get_barycenter, nullptr), 1);
    // The two refusals differ: an ellipse answers 0 to a valid target, while a target that is not
    // a point gets -1.
    EXPECT_EQ(DEProcessMessage(ellipse(), id::get_barycenter, point(0, 0, 0)), 0);
    EXPECT_EQ(DEProcessMessage(c, id::get_barycenter, plane(0, 0, 1, 0)), -1);

    // These queries need no argument. The one for inversion answers with the class its image would
    // have, where the others give a yes or no, a rank or a label class.
    const std::pair<int, int> answers[] = {
        {id::query_inversion3_target, id::conic3}, {id::query_define_dilation_factor, 1},
        {id::query_transfo3_target, 1},            {id::query_trace3_source, 0},
        {de::id::get_pick_rank, 2},                {de::id::get_label_class, id::label_of_conic3}};
    for (const auto& [message, expected] : answers)
        EXPECT_EQ(DEProcessMessage(c, message, nullptr), expected) << message;
    EXPECT_EQ(DEProcessMessage(ellipse(), id::query_inversion3_target, nullptr), 0);

    // A conic can be asked as if it were a part of a conic: it then gives its own kernel conic
    // with a null subset, which stands for the whole curve.
    DESubconic3Info whole{};
    EXPECT_EQ(DEProcessMessage(c, id::get_subconic3_info, &whole), 1);
    EXPECT_EQ(whole.conic, info(c).conic);
    EXPECT_EQ(whole.subset, nullptr);
    EXPECT_EQ(whole.type, 7);
    EXPECT_EQ(whole.subtypeMask, -1);
}

// The factor is the receiver's radius over that of the reference, 2 / 4 = 0.5, wherever the
// centres lie. The receiver has to carry code 7; with code 1 it declines, while the reference may
// have either.
TEST_F(Conic3Test, DilationFactorOfTwoCircles)
{
    sDEObject* two = circle({0, 0, 0}, 2);
    EXPECT_EQ(dilation(two, circle({5, 0, 0}, 4)), std::make_pair(1, 0.5));
    EXPECT_EQ(dilation(two, circle({5, 0, 0}, 4, 1)), std::make_pair(1, 0.5)) << "a code-1 other still computes";
    EXPECT_EQ(dilation(circle({0, 0, 0}, 2, 1), circle({5, 0, 0}, 4)).first, 0);
    EXPECT_EQ(DEProcessMessage(circle({0, 0, 0}, 2, 1), id::query_define_dilation_factor, nullptr), 0);
    EXPECT_EQ(dilation(two, point(0, 0, 0)).first, -1);
}

TEST_F(Conic3Test, ImagesByInversionAndTransformation)
{
    sMKReal* k = mk->CreateReal();
    mk->SetRealDoubleValue(1, k);
    sMKPoint3* origin = pointHandle(point(0, 0, 0));
    // The circle meets the x axis at 1 and 3. With factor 1 these go to 1 and 1/3, so the image
    // has its centre at 2/3 and radius 1/3. An input with code 1 gives the same circle, and the
    // image has code 7 in both cases.
    for (int code : {7, 1}) {
        sDEObject* image = DECreateObject(id::conic3, document, nullptr);
        DEApplyInversion3 ai{k, origin, image};
        EXPECT_EQ(DEProcessMessage(circle({2, 0, 0}, 1, code), id::apply_inversion3, &ai), 1);
        EXPECT_EQ(info(image).type, 7);
        auto [centre, radius] = centreAndRadius(image);
        expectNear(centre, {2.0 / 3, 0, 0});
        EXPECT_NEAR(radius, 1.0 / 3, 1e-12);
        EXPECT_EQ(mk->ArePlanesEqual3(info(image).plane, de::getMKPlane3(plane(0, 0, 1, 0))), 1);
    }
    sDEObject* target = DECreateObject(id::conic3, document, nullptr);
    DEApplyInversion3 ai{k, origin, target};
    EXPECT_EQ(DEProcessMessage(ellipse(), id::apply_inversion3, &ai), -1);
    // This circle runs through the origin, which is the centre of inversion. Its image is a line,
    // which the conic3 target cannot hold.
    EXPECT_EQ(DEProcessMessage(circle({1, 0, 0}, 1), id::apply_inversion3, &ai), -1) << "through the centre: a line";
    DEApplyInversion3 toPoint{k, origin, point(0, 0, 0)};
    EXPECT_EQ(DEProcessMessage(circle({2, 0, 0}, 1), id::apply_inversion3, &toPoint), 0);

    sMKTransfo3* translation = mk->CreateTransfo3();
    // The shift by 5 in z stands in the last row, so a point multiplies the matrix from the left
    // as a row vector. The centre (2, 0, 0) becomes (2, 0, 5).
    const double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 5, 1};
    ASSERT_EQ(mk->SetTransfoDoubleMatrix3(m, translation), 0);
    DEApplyTransfo3 at{translation, target};
    EXPECT_EQ(DEProcessMessage(circle({2, 0, 0}, 1), id::apply_transfo3, &at), 1);
    EXPECT_EQ(info(target).type, 7);
    expectNear(centreAndRadius(target).first, {2, 0, 5});

    // A collapsing transformation leaves no defined image: the answer says so.
    sMKTransfo3* flat = mk->CreateTransfo3();
    // This matrix keeps just the fourth coordinate and so sends each finite point to the origin,
    // which leaves no circle to store.
    const double z0[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    ASSERT_EQ(mk->SetTransfoDoubleMatrix3(z0, flat), 0);
    DEApplyTransfo3 collapse{flat, target};
    EXPECT_EQ(DEProcessMessage(circle({0, 0, 0}, 1), id::apply_transfo3, &collapse), 0);
    DEApplyTransfo3 toPlane{translation, plane(0, 0, 1, 0)};
    EXPECT_EQ(DEProcessMessage(circle({0, 0, 0}, 1), id::apply_transfo3, &toPlane), 0);
    mk->DestroyTransfo3(flat);
    mk->DestroyTransfo3(translation);
    mk->DestroyReal(k);
}

TEST_F(Conic3Test, DrawsWhenDefinedAndCopiesItsCode)
{
    sDEObject* c = circle({0, 0, 0}, 0.5);
    // The identity serves as the clipping transformation for curves. Both devices keep a pointer
    // to it, so it is destroyed after the second rendering.
    sMKTransfo3* cube = mk->CreateTransfo3();
    mk->SetTransfoToIdentity3(cube);
    RecordingDevice device(3);
    device.device.curveClip = cube;
    EXPECT_EQ(DEProcessMessage(c, de::id::render, &device.device), 0);
    EXPECT_FALSE(device.records.empty());

    RecordingDevice none(3);
    none.device.curveClip = cube;
    // A fresh conic is not yet defined. Rendering it answers 0 just as before but draws nothing.
    EXPECT_EQ(DEProcessMessage(DECreateObject(id::conic3, document, nullptr), de::id::render, &none.device), 0);
    EXPECT_TRUE(none.records.empty());
    mk->DestroyTransfo3(cube);

    sDEObject* copy = DECreateObject(id::conic3, document, nullptr);
    // The copy gets a filter that does not fit the source. Copying takes over the geometry and the
    // code 7, and leaves the mask at the bit for ellipses, 1 << 2 = 4.
    DEElement filter{de::id::engine_element_2000, L"ellipse"};
    EXPECT_EQ(DEProcessMessage(copy, de::id::parse_element, &filter), 1);
    EXPECT_EQ(DEProcessMessage(copy, de::id::copy_from, c), 1);
    EXPECT_EQ(info(copy).type, 7);
    EXPECT_EQ(info(copy).subtypeMask, 1 << 2) << "the filter is the copy's own";
    EXPECT_EQ(centreAndRadius(copy).second, 0.5);
}

TEST_F(Conic3Test, APickOnTheConicWithoutARayMakesNoPoint)
{
    sDEObject* c = circle({0, 0, 0}, 1);
    DEPickInfo pick{};
    // The pick vector starts zeroed, so it has no ray. The pick names the conic alone, and without
    // a ray there is nothing to tell which of its points was meant.
    DEPickVector pv{};
    pv.n = pv.nMax = 1;
    pv.entries = &pick;
    pick.kind = 16;
    pick.objects[0] = c;
    DECreateImplicitObjects cio{&pv, 0, document};
    // The members are counted after the circle is made, so an equal count afterwards shows that
    // the refused pick left nothing in the document.
    const std::size_t count = members().size();
    EXPECT_EQ(DEProcessMessage(c, de::id::create_implicit_objects, &cio), 0);
    EXPECT_EQ(members().size(), count);
    EXPECT_EQ(pick.implicit[0], nullptr);
}

// Where a line or another circle crosses the conic, a pick makes their intersection and its two
// points.
TEST_F(Conic3Test, APickWhereALineOrCircleCrossesTheConicMakesTheirIntersection)
{
    sDEObject* c = circle({0, 0, 0}, 1);
    // Both pairs cross in two points: the x axis meets the unit circle at (-1, 0) and (1, 0), and
    // the second circle meets it at x = 1/2. The class of the other curve decides which relation
    // is made.
    const std::tuple<sDEObject*, int> crossings[] = {{line({0, 0, 0}, {1, 0, 0}), id::points_by_line_and_conic3},
                                                     {circle({1, 0, 0}, 1), id::points_by_two_circles3}};
    for (auto [other, relationClass] : crossings) {
        DEPickInfo pick{};
        pick.kind = 7;
        // The crossing curve is in the first slot and the conic in the second, and the message
        // goes to the conic. It therefore has to find its partner in the pick.
        pick.objects[0] = other;
        pick.objects[1] = c;
        DEPickVector pv{};
        pv.n = pv.nMax = 1;
        pv.entries = &pick;
        DECreateImplicitObjects cio{&pv, 0, document};
        EXPECT_EQ(DEProcessMessage(c, de::id::create_implicit_objects, &cio), 1);
        ASSERT_NE(pick.implicit[0], nullptr);
        sDEObject* relation = DEGetControllingRelation(pick.implicit[0]);
        ASSERT_NE(relation, nullptr);
        EXPECT_EQ(DEGetClass(relation), relationClass);
        // The point is usable as soon as the message returns: it is already defined, with no
        // settling by the test.
        EXPECT_GT(DECheckObjectStateBits(pick.implicit[0], DE_STATE_DEFINED, DE_STATE_DEFINED), 0);
    }
}

// The pick stands for the crossing clicked: the point nearer the picking ray comes first, the
// other is its companion, whichever slot the kernel wrote each to.
TEST_F(Conic3Test, APickOnEitherCrossingTakesThePointClicked)
{
    sDEObject* c = circle({0, 0, 0}, 1);
    sDEObject* across = line({0, 0, 0}, {1, 0, 0});
    // Clicking each crossing in turn rules out an answer that merely follows the kernel's order,
    // since a fixed order would fail for one of the two.
    for (double x : {-1.0, 1.0}) {
        DEPickInfo pick{};
        pick.kind = 7;
        pick.objects[0] = across;
        pick.objects[1] = c;
        DEPickVector pv{};
        pv.n = pv.nMax = 1;
        pv.entries = &pick;
        pv.hasRay = true;
        // The ray comes straight down and passes 0.01 from the crossing at x, but about 2 from the
        // one at -x. The small offset keeps it from hitting the point exactly, as a real click
        // would.
        const double origin[3] = {x, 0.01, 10};
        const double down[3] = {0, 0, -1};
        std::copy(origin, origin + 3, pv.origin);
        std::copy(down, down + 3, pv.direction);
        DECreateImplicitObjects cio{&pv, 0, document};
        ASSERT_EQ(DEProcessMessage(c, de::id::create_implicit_objects, &cio), 1) << x;
        ASSERT_TRUE(pick.implicit[0] && pick.implicit[1]) << x;
        EXPECT_NEAR(coordinates(pick.implicit[0])[0] / coordinates(pick.implicit[0])[3], x, 1e-9);
        EXPECT_NEAR(coordinates(pick.implicit[1])[0] / coordinates(pick.implicit[1])[3], -x, 1e-9);
        sDEObject* relation = DEGetControllingRelation(pick.implicit[0]);
        // The third slot holds the relation itself, and both points must have it in common: they
        // are the two outputs of one intersection and not of two separate ones.
        EXPECT_EQ(pick.implicit[2], relation);
        EXPECT_EQ(DEGetControllingRelation(pick.implicit[1]), relation);
    }
}

} // namespace
} // namespace g3::test
