/*
 * Checks quadric objects, mainly spheres and cylinders, through the messages that name, measure,
 * invert, transform, copy and draw them. The helpers let the kernel build the surface inside the
 * object's own handle, then store a type code and set the defined bit. Geometry and code are thus
 * separate states, and several tests pair one with an unusual value of the other to find out which
 * of them an answer depends on. Kernel reals and transforms are released by the code that created
 * them.
 */
#include "geometry3-fixture.h"

#include "helpers/geometry3-utils.h"

#include <cmath>
#include <numbers>

namespace g3::test {
namespace {

constexpr int scriptedRelation = 7903;

class Quadric3Test : public ModuleTest {
protected:
    DEQuadric3Info info(sDEObject* q)
    {
        DEQuadric3Info i{};
        EXPECT_EQ(DEProcessMessage(q, id::get_quadric3_info, &i), 1);
        return i;
    }

    // Replaces the code and keeps the kernel quadric, since the record is read before it is
    // written back. No geometry is checked or built here, so a code can be given to a quadric that
    // was never filled.
    void setType(sDEObject* q, int code)
    {
        DEQuadric3Info x = info(q);
        x.type = code;
        EXPECT_EQ(DEProcessMessage(q, id::set_quadric3_info, &x), 1);
    }

    sDEObject* sphere(std::array<double, 3> centre, double radius)
    {
        sDEObject* q = DECreateObject(id::quadric3, document, nullptr);
        sMKReal* r = mk->CreateReal();
        mk->SetRealDoubleValue(radius, r);
        EXPECT_EQ(mk->GetSphereByCenterAndRadius3(pointHandle(point(centre[0], centre[1], centre[2])), r, info(q).quadric), 1);
        // The radius is released as soon as the quadric is built, so the quadric must not rely on
        // it later.
        mk->DestroyReal(r);
        setType(q, DE_QUADRIC_SPHERE);
        DESetObjectStateBits(q, DE_STATE_DEFINED, DE_STATE_DEFINED);
        return q;
    }

    // The cylinder of radius 1 about the z axis.
    sDEObject* cylinder(int code)
    {
        sDEObject* q = DECreateObject(id::quadric3, document, nullptr);
        sDEObject* axis = line({0, 0, 0}, {0, 0, 1});
        EXPECT_EQ(mk->GetCylinderByAxisAndPoint3(de::getMKLine3(axis), pointHandle(point(1, 0, 0)), info(q).quadric), 1);
        // The kernel quadric is the same for codes 2 and 3, yet the answers differ: with code 3
        // the cylinder is a target for the area query, with code 2 it is not. The caller therefore
        // chooses the code.
        setType(q, code);
        DESetObjectStateBits(q, DE_STATE_DEFINED, DE_STATE_DEFINED);
        return q;
    }

    std::pair<int, std::wstring> text(sDEObject* q, const wchar_t* name)
    {
        Pieces out;
        DEGetTextField field{};
        field.name = name;
        field.precision = 2;
        field.approx = true;
        field.out = &out.stream;
        int answer = DEProcessMessage(q, de::id::get_text_field, &field);
        return {answer, out.all()};
    }

    // Works for any record that starts with a number and a real, which lets area and volume share
    // the code. The message must match the record type given.
    template <class Record>
    double measure(sDEObject* q, int message)
    {
        sMKReal* real = mk->CreateReal();
        Record record{0, real};
        EXPECT_EQ(DEProcessMessage(q, message, &record), 1) << message;
        // NaN fails every near comparison, so a value that the kernel did not write cannot pass as
        // a measure.
        double value = NAN;
        mk->GetRealDoubleValue(real, &value);
        mk->DestroyReal(real);
        return value;
    }

    // The inversion about the origin of power k of the source into the target: the answer.
    int invert(sDEObject* source, double power, sDEObject* target)
    {
        sMKReal* k = mk->CreateReal();
        mk->SetRealDoubleValue(power, k);
        DEApplyInversion3 ai{k, pointHandle(point(0, 0, 0)), target};
        int answer = DEProcessMessage(source, id::apply_inversion3, &ai);
        mk->DestroyReal(k);
        return answer;
    }
};

TEST_F(Quadric3Test, TypeNamesAndTheSphereEquation)
{
    sDEObject* q = DECreateObject(id::quadric3, document, nullptr);
    // The object has no geometry, so these names come from the code alone. Codes 2 and 3 share a
    // name, while 5, 0 and -3 get the general one.
    const std::pair<int, const wchar_t*> names[] = {{1, L"cone3"},    {2, L"cylinder3"}, {3, L"cylinder3"},
                                                    {4, L"sphere3"},  {5, L"quadric3"},  {6, L"one_plane_quadric3"},
                                                    {0, L"quadric3"}, {-3, L"quadric3"}};
    for (const auto& [code, name] : names) {
        setType(q, code);
        EXPECT_EQ(text(q, L"type"), std::make_pair(1, std::wstring(name))) << code;
    }

    sDEObject* s = sphere({1, 0, 0}, 2);
    // Centre (1, 0, 0) and radius 2: coordinates that are zero leave no "-0" in the text, and the
    // right side stays 2^2 rather than 4.
    EXPECT_EQ(text(s, L"eqn"), std::make_pair(1, std::wstring(L"<ts3ex>(x-1)^2+y^2+z^2 = 2^2</ts3ex>")));
    addString(L"undef_sphere_eqn_string", L"no sphere");
    // This object has the sphere code but its kernel quadric was not filled by the test, so the
    // string added just before is given in place of an equation.
    setType(q, DE_QUADRIC_SPHERE);
    EXPECT_EQ(text(q, L"eqn"), std::make_pair(1, std::wstring(L"no sphere")));
    EXPECT_EQ(text(cylinder(2), L"eqn").second, L"") << "not a sphere: the base's business";

    Pieces field;
    EXPECT_EQ(DEProcessMessage(s, de::id::get_edit_field_name, &field.stream), 1);
    EXPECT_EQ(field.all(), L"eqn");
    EXPECT_EQ(DEProcessMessage(cylinder(3), de::id::get_edit_field_name, &field.stream), 0);
}

TEST_F(Quadric3Test, MeasuresAndDilationOfSpheresAndCylinders)
{
    sDEObject* s = sphere({0, 0, 0}, 2);
    // With radius 2 the area is 4 * pi * 4 = 16 pi, and the volume below is 4/3 * pi * 8 = 32 pi /
    // 3.
    EXPECT_NEAR(measure<DEComputeArea3>(s, id::compute_area3), 16 * std::numbers::pi, 1e-9);
    EXPECT_NEAR(measure<DEComputeVolume3>(s, id::compute_volume3), 32 * std::numbers::pi / 3, 1e-9);
    // A record without a real to write into is an error, -1, which differs from the 0 of an object
    // that has no such measure.
    DEComputeArea3 noReal{0, nullptr};
    EXPECT_EQ(DEProcessMessage(s, id::compute_area3, &noReal), -1);

    Pieces name;
    EXPECT_EQ(DEProcessMessage(cylinder(2), id::query_area3_target, &name.stream), 0);
    // A refused query must write nothing. The same stream is used for the accepted query below,
    // whose name would otherwise follow leftover text.
    EXPECT_TRUE(name.pieces.empty());
    EXPECT_EQ(DEProcessMessage(cylinder(3), id::query_area3_target, &name.stream), 1);
    EXPECT_EQ(name.all(), L"surface_area");
    EXPECT_EQ(DEProcessMessage(cylinder(2), id::query_volume3_target, nullptr), 0);

    sMKReal* factor = mk->CreateReal();
    // Radius 3 over radius 6 gives 0.5; the distance between the two centres plays no part.
    DEGetDilationFactor gdf{nullptr, sphere({5, 0, 0}, 6), factor};
    EXPECT_EQ(DEProcessMessage(sphere({0, 0, 0}, 3), id::get_dilation_factor, &gdf), 1);
    double value = 0;
    mk->GetRealDoubleValue(factor, &value);
    EXPECT_DOUBLE_EQ(value, 0.5);
    EXPECT_EQ(DEProcessMessage(cylinder(3), id::get_dilation_factor, &gdf), 0);
    // A cylinder asked for a factor answers 0, whereas a sphere given a reference that is no
    // quadric answers -1.
    gdf.reference = point(0, 0, 0);
    EXPECT_EQ(DEProcessMessage(s, id::get_dilation_factor, &gdf), -1);
    mk->DestroyReal(factor);

    sDEObject* centre = point(9, 9, 9);
    EXPECT_EQ(DEProcessMessage(sphere({1, 2, 3}, 1), id::get_barycenter, centre), 1);
    auto h = coordinates(centre);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(h[i] / h[3], i + 1, 1e-12);
    // The centre can be written only into a point, so a plane as target gives -1.
    EXPECT_EQ(DEProcessMessage(s, id::get_barycenter, plane(0, 0, 1, 0)), -1);

    const std::pair<int, int> answers[] = {
        {id::query_inversion3_target, id::quadric3}, {id::query_define_dilation_factor, 1}, {id::query_get_barycenter, 1},
        {id::query_transfo3_target, 1},              {id::query_trace3_source, 0},          {de::id::get_pick_rank, 3},
        {de::id::get_label_class, id::label_of_quadric3}};
    for (const auto& [message, expected] : answers)
        EXPECT_EQ(DEProcessMessage(s, message, nullptr), expected) << message;
    EXPECT_EQ(DEProcessMessage(cylinder(2), id::query_inversion3_target, nullptr), 0);
}

TEST_F(Quadric3Test, InversionsOfSpheres)
{
    sDEObject* s = sphere({2, 0, 0}, 1);
    sDEObject* image = DECreateObject(id::quadric3, document, nullptr);
    // The sphere meets the x axis at distances 1 and 3. Inversion of power 3 sends 1 to 3 and 3 to
    // 1, so it maps onto itself.
    EXPECT_EQ(invert(s, 3, image), 1) << "k = 3: the sphere is its own image";
    EXPECT_EQ(info(image).type, DE_QUADRIC_SPHERE);
    // The first four numbers are the homogeneous centre, so they are divided by the fourth; the
    // fifth is the radius and is used as it is.
    double v[5] = {};
    EXPECT_EQ(mk->GetSphereDoubleCoordinates3(info(image).quadric, v), 1);
    EXPECT_NEAR(v[0] / v[3], 2, 1e-12);
    EXPECT_NEAR(v[4], 1, 1e-12);

    // Through the centre: the plane x = 0.5, still code 4, its equation written as a plane's.
    sDEObject* plane = DECreateObject(id::quadric3, document, nullptr);
    // This sphere passes through the origin, so its image is a plane. Its farthest point, at
    // distance 2, goes to distance 1/2, which gives x = 0.5.
    EXPECT_EQ(invert(sphere({1, 0, 0}, 1), 1, plane), 1);
    EXPECT_EQ(info(plane).type, DE_QUADRIC_SPHERE);
    // The test sets the defined bit itself before it asks for the text and the drawing.
    DESetObjectStateBits(plane, DE_STATE_DEFINED, DE_STATE_DEFINED);
    EXPECT_EQ(text(plane, L"eqn"), std::make_pair(1, std::wstring(L"<ts3ex>2x = 1</ts3ex>")));

    // Drawn as the clipped plane.
    sMKTransfo3* cube = mk->CreateTransfo3();
    mk->SetTransfoToIdentity3(cube);
    RecordingDevice device(4);
    device.device.surfaceClip = cube;
    EXPECT_EQ(DEProcessMessage(plane, de::id::render, &device.device), 0);
    int vertices = 0;
    for (const auto& r : device.records)
        if (r.kind == 3 && r.hasPoint) {
            // The count keeps the test from passing when no vertex was recorded and the position
            // check never ran.
            ++vertices;
            EXPECT_NEAR(r.point[0] / r.point[3], 0.5, 1e-9);
        }
    EXPECT_GT(vertices, 0);
    RecordingDevice ball(4);
    ball.device.surfaceClip = cube;
    EXPECT_EQ(DEProcessMessage(sphere({0, 0, 0}, 0.5), de::id::render, &ball.device), 0);
    EXPECT_FALSE(ball.records.empty());
    mk->DestroyTransfo3(cube);

    // A zero power defines nothing, even into a target that held the plane before.
    for (sDEObject* target : {DECreateObject(id::quadric3, document, nullptr), plane}) {
        // The cylinder code serves as a mark: it must still be there after the refused inversion,
        // which shows that the target's type was not touched.
        setType(target, DE_QUADRIC_CYLINDER);
        EXPECT_EQ(invert(s, 0, target), 0);
        EXPECT_EQ(info(target).type, DE_QUADRIC_CYLINDER);
    }
    EXPECT_EQ(invert(cylinder(2), 1, image), 0);
    EXPECT_EQ(invert(s, 1, point(0, 0, 0)), 0);
}

TEST_F(Quadric3Test, TransformedAndCopied)
{
    sMKTransfo3* translation = mk->CreateTransfo3();
    // The shift stands in the last row, so index 14 moves z by 5. The same layout decides which
    // coordinate is checked below.
    const double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 5, 1};
    ASSERT_EQ(mk->SetTransfoDoubleMatrix3(m, translation), 0);
    sDEObject* target = DECreateObject(id::quadric3, document, nullptr);
    DEApplyTransfo3 at{translation, target};
    EXPECT_EQ(DEProcessMessage(sphere({0, 0, 0}, 1), id::apply_transfo3, &at), 1);
    EXPECT_EQ(info(target).type, DE_QUADRIC_SPHERE);
    double v[5] = {};
    EXPECT_EQ(mk->GetSphereDoubleCoordinates3(info(target).quadric, v), 1);
    EXPECT_NEAR(v[2] / v[3], 5, 1e-12);
    DEApplyTransfo3 toPoint{translation, point(0, 0, 0)};
    EXPECT_EQ(DEProcessMessage(sphere({0, 0, 0}, 1), id::apply_transfo3, &toPoint), 0);
    mk->DestroyTransfo3(translation);

    sDEObject* copy = DECreateObject(id::quadric3, document, nullptr);
    EXPECT_EQ(DEProcessMessage(copy, de::id::copy_from, sphere({0, 0, 0}, 4)), 1);
    // Only the surface is taken over: radius 4 arrives, but the type stays 0. Code that copies a
    // quadric has to set the type separately.
    EXPECT_EQ(info(copy).type, 0) << "the code is not copied";
    EXPECT_EQ(mk->GetSphereDoubleCoordinates3(info(copy).quadric, v), 1);
    EXPECT_NEAR(v[4], 4, 1e-12);
}

TEST_F(Quadric3Test, ATraceNeverStartsFromAQuadric)
{
    ASSERT_TRUE(registerScripted<scriptedRelation>(de::id::object));
    sDEObject* s = sphere({0, 0, 0}, 1);
    sDEObject* relation = DECreateObject(scriptedRelation, document, nullptr);
    DESetAttribute(relation, id::out_quadric, 1, &s);
    DELinkOutputAttribute(relation, id::out_quadric);
    // Without this check the last answer could be that of a free sphere, which is already covered
    // elsewhere. The relation must be registered, created, given its output and linked, in that
    // order, before it controls the sphere.
    ASSERT_EQ(DEGetControllingRelation(s), relation);
    EXPECT_EQ(DEProcessMessage(s, id::query_trace3_source, nullptr), 0);
}

} // namespace
} // namespace g3::test
