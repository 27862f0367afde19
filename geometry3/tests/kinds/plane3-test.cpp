/*
 * Checks how a plane object answers the engine's messages: its info, equation, drawing,
 * barycenter, images, and the points and lines made from picks. A plane is given by the four
 * coefficients of ax + by + cz + d = 0, and the results are read from the structure passed in, the
 * kernel handles or the recording device. The pick tests share one pattern: a vector with a single
 * entry is filled with a kind and the picked objects, the message is sent to a plane, and the
 * created objects are read from the entry's implicit slots. That entry has to be cleared between
 * picks, or old results could pass for new ones.
 */
#include "geometry3-fixture.h"

#include <cmath>

namespace g3::test {
namespace {

// A template argument of registerScripted, which is why it is a compile-time constant.
constexpr int scriptedRelation = 8001;

using Plane3Test = ModuleTest;

TEST_F(Plane3Test, APlaneAnswersItsInfoAsAWholePlane)
{
    sDEObject* pl = plane(0, 0, 1, 0);
    sMKPlane3* handle = nullptr;
    DEProcessMessage(pl, de::id::get_kernel_handle, &handle);
    DESubplane3Info info{};
    // The subset and the symbol start with values a whole plane does not have, so the null and the
    // zeros checked below must have been written by the plane. The address is not dereferenced.
    info.subset = reinterpret_cast<sMKPlaneSubset3*>(0x1);
    info.symbol = {5, 2};
    EXPECT_EQ(DEProcessMessage(pl, id::get_subplane3_info, &info), 1);
    EXPECT_EQ(info.plane, handle);
    EXPECT_EQ(info.subset, nullptr);
    EXPECT_EQ(info.type, DE_SUBPLANE_PLANE);
    EXPECT_EQ(info.subtypeMask, 0);
    EXPECT_EQ(info.symbol.p, 0);
    EXPECT_EQ(info.symbol.q, 0);
    EXPECT_EQ(DEProcessMessage(pl, id::get_subplane3_info, nullptr), -1);
    // The line's info message does not apply to a plane, so it answers 0, not -1.
    EXPECT_EQ(DEProcessMessage(pl, id::get_subline3_info, &info), 0);
}

TEST_F(Plane3Test, ConstantAnswers)
{
    sDEObject* pl = plane(0, 0, 1, 0);
    // The inversion query answers a class, not a yes or no: the image of a plane is in general a
    // sphere, so the target is a quadric.
    const std::pair<int, int> answers[] = {
        {de::id::get_pick_rank, 3},      {de::id::get_label_class, id::label_of_plane3},
        {id::query_distance3_source, 1}, {id::query_transfo3_target, 1},
        {id::query_inversion3_target, id::quadric3},
    };
    for (const auto& [message, expected] : answers)
        EXPECT_EQ(DEProcessMessage(pl, message, nullptr), expected) << message;
    // A plane measures no distance: a point or a line measures its distance to the plane.
    sMKPoint3* a = mk->CreatePoint3();
    sMKPoint3* b = mk->CreatePoint3();
    sMKReal* d = mk->CreateReal();
    // The outputs passed along are complete, so the refusal does not come from a missing one. It
    // holds for a point, a parallel plane and null alike.
    for (sDEObject* other : {point(0, 0, 1), plane(0, 0, 1, -1), static_cast<sDEObject*>(nullptr)}) {
        DEComputeDistance3 acd{other, a, b, d};
        EXPECT_EQ(DEProcessMessage(pl, id::compute_distance3, &acd), -1);
    }
    mk->DestroyPoint3(a);
    mk->DestroyPoint3(b);
    mk->DestroyReal(d);
}

TEST_F(Plane3Test, APlaneIsDrawnBeforeAnyStyleIsGiven)
{
    // The structure starts zeroed, so a surface style of at least 1 must come from the plane's
    // answer.
    DEGraphicAttributes attributes{};
    EXPECT_EQ(DEProcessMessage(plane(0, 0, 1, 0), de::id::get_graphic_attributes, &attributes), 1);
    EXPECT_NE(attributes.mask & 128, 0);
    EXPECT_GE(attributes.surfaceStyle, 1);
}

TEST_F(Plane3Test, TheEquation)
{
    Pieces out;
    DEGetTextField field{};
    field.name = L"eqn";
    field.precision = 2;
    field.approx = true;
    field.out = &out.stream;
    EXPECT_EQ(DEProcessMessage(plane(1, 2, 3, -4), de::id::get_text_field, &field), 1);
    // The coefficients (1, 2, 3, -4) become x + 2y + 3z = 4: the constant changes sign as it moves
    // to the right-hand side, and the coefficient 1 is not written.
    EXPECT_EQ(out.pieces, std::vector<std::wstring>{L"<ts3ex>x+2y+3z = 4</ts3ex>"});
    addString(L"undef_plane_eqn_string", L"no plane");
    // The pieces add up over calls, so they are cleared before the next text is compared as a
    // whole.
    out.pieces.clear();
    EXPECT_EQ(DEProcessMessage(DECreateObject(id::plane3, document, nullptr), de::id::get_text_field, &field), 1);
    EXPECT_EQ(out.all(), L"no plane");
    field.name = L"coords";
    EXPECT_EQ(DEProcessMessage(plane(1, 2, 3, -4), de::id::get_text_field, &field), 0);
}

TEST_F(Plane3Test, APlaneDrawsItsPartInsideTheView)
{
    sMKTransfo3* cube = mk->CreateTransfo3();
    ASSERT_EQ(mk->SetTransfoToIdentity3(cube), 0);
    RecordingDevice device(4);
    // The plane needs just the surface clip; the curve clip is left unset on purpose of this
    // set-up and the render still answers 0.
    device.device.surfaceClip = cube;
    EXPECT_EQ(DEProcessMessage(plane(0, 0, 1, 0), de::id::render, &device.device), 0);
    ASSERT_FALSE(device.records.empty());
    for (const auto& r : device.records)
        if (r.kind == 3) {
            // The plane is z = 0. A homogeneous z near 0 can be checked without dividing by w.
            EXPECT_NEAR(r.point[2], 0, 1e-12);
        }
    RecordingDevice undefinedPlane(4);
    undefinedPlane.device.surfaceClip = cube;
    EXPECT_EQ(DEProcessMessage(DECreateObject(id::plane3, document, nullptr), de::id::render, &undefinedPlane.device), 0);
    EXPECT_TRUE(undefinedPlane.records.empty());
    // The plane is defined, so the failure comes from the absent clip; an undefined plane is
    // passed over with 0 instead.
    RecordingDevice withoutClip(4);
    EXPECT_EQ(DEProcessMessage(plane(0, 0, 1, 0), de::id::render, &withoutClip.device), -1);
    EXPECT_TRUE(console.reported(L"src/plane3", L"s >= 0"));
    // Two devices point to this cube, so it is destroyed after the last of them has been rendered.
    mk->DestroyTransfo3(cube);
}

TEST_F(Plane3Test, OnlyTheFreeBasePlaneHasABarycenter)
{
    // 2z = 0 is the same plane as z = 0, so the base plane must be recognised whatever the scale
    // of its coefficients.
    sDEObject* base = plane(0, 0, 2, 0);
    sDEObject* target = point(4, 5, 6);
    EXPECT_EQ(DEProcessMessage(base, id::query_get_barycenter, nullptr), 1);
    EXPECT_EQ(DEProcessMessage(base, id::get_barycenter, target), 1);
    // The comparison is exact, without a tolerance: the barycenter is the origin itself, written
    // with w = 1.
    EXPECT_EQ(coordinates(target), (std::array<double, 4>{0, 0, 0, 1}));
    // The base plane does have a barycenter, but it can be stored in a point and not in a plane,
    // hence -1 and not 0.
    EXPECT_EQ(DEProcessMessage(base, id::get_barycenter, plane(1, 0, 0, 0)), -1);

    // The plane z = 1 is parallel to the base plane and x = 0 passes through the origin, so
    // neither the direction nor the origin alone is enough.
    for (sDEObject* other : {plane(0, 0, 1, -1), plane(1, 0, 0, 0)}) {
        EXPECT_EQ(DEProcessMessage(other, id::query_get_barycenter, nullptr), 0);
        EXPECT_EQ(DEProcessMessage(other, id::get_barycenter, target), 0);
    }
    ASSERT_TRUE(registerScripted<scriptedRelation>(de::id::object));
    sDEObject* relation = DECreateObject(scriptedRelation, document, nullptr);
    // Once a relation has the plane as its linked output the plane is no longer free, and the
    // answer turns to 0 though its coefficients are unchanged.
    DESetAttribute(relation, id::out_plane, 1, &base);
    DELinkOutputAttribute(relation, id::out_plane);
    EXPECT_EQ(DEProcessMessage(base, id::query_get_barycenter, nullptr), 0);
}

TEST_F(Plane3Test, ImagesByTransformationsAndInversions)
{
    sDEObject* pl = plane(0, 0, 1, 0);
    sDEObject* image = DECreateObject(id::plane3, document, nullptr);
    sMKTransfo3* translation = mk->CreateTransfo3();
    // The 3 at index 14, in the last row, moves the plane z = 0 to z = 3, whose coefficients are
    // (0, 0, 1, -3).
    double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 3, 1};
    ASSERT_EQ(mk->SetTransfoDoubleMatrix3(m, translation), 0);
    DEApplyTransfo3 at{translation, image};
    EXPECT_EQ(DEProcessMessage(pl, id::apply_transfo3, &at), 1);
    sMKPlane3* result = nullptr;
    sMKPlane3* expected = nullptr;
    DEProcessMessage(image, de::id::get_kernel_handle, &result);
    DEProcessMessage(plane(0, 0, 1, -3), de::id::get_kernel_handle, &expected);
    EXPECT_EQ(mk->ArePlanesEqual3(result, expected), 1);
    DEApplyTransfo3 toPoint{translation, point(0, 0, 0)};
    EXPECT_EQ(DEProcessMessage(pl, id::apply_transfo3, &toPoint), 0);

    sMKReal* k = mk->CreateReal();
    sMKPoint3* center = mk->CreatePoint3();
    // The plane z = 1 about the origin with power 1: the sphere of radius 0.5 through the origin.
    mk->SetRealDoubleValue(1, k);
    const double origin[4] = {0, 0, 0, 1};
    mk->SetPointDoubleCoordinates3(origin, center);
    sDEObject* sphere = DECreateObject(id::quadric3, document, nullptr);
    DEApplyInversion3 toSphere{k, center, sphere};
    // The point of the plane nearest the centre is (0, 0, 1) at distance 1. Power 1 sends it to
    // distance 1 / 1 = 1, which is the diameter of the sphere, so the radius is 0.5.
    EXPECT_EQ(DEProcessMessage(plane(0, 0, 1, -1), id::apply_inversion3, &toSphere), 1);
    DEQuadric3Info info{};
    EXPECT_EQ(DEProcessMessage(sphere, id::get_quadric3_info, &info), 1);
    EXPECT_EQ(info.type, DE_QUADRIC_SPHERE);
    double v[5] = {};
    EXPECT_EQ(mk->GetSphereDoubleCoordinates3(info.quadric, v), 1);
    // The radius is the last of the five numbers the kernel gives for a sphere.
    EXPECT_NEAR(v[4], 0.5, 1e-12);
    // The plane z = 0 contains the centre and would be its own image, but a plane is still
    // declined as a target.
    DEApplyInversion3 toPlane{k, center, image};
    EXPECT_EQ(DEProcessMessage(pl, id::apply_inversion3, &toPlane), 0);
    mk->DestroyReal(k);
    mk->DestroyPoint3(center);
    mk->DestroyTransfo3(translation);
}

TEST_F(Plane3Test, PicksMakeNothingWithoutARay)
{
    sDEObject* pl = plane(0, 0, 1, 0);
    sDEObject* other = plane(1, 0, 0, 0);
    sDEObject* conic = DECreateObject(id::conic3, document, nullptr);
    DEPickInfo picks[1]{};
    DEPickVector pv{};
    pv.n = pv.nMax = 1;
    pv.entries = picks;
    DECreateImplicitObjects cio{&pv, 0, document};
    struct Case {
        int kind;
        std::array<sDEObject*, 3> picked;
        int answer;
    };
    // Kind 8 with the same plane twice is an error. The other two rows are valid picks that need a
    // ray to place a point, so without one they answer 0; none of the three may add a member.
    const Case cases[] = {
        {8, {pl, pl, nullptr}, -1},
        {19, {pl, other, nullptr}, 0},
        {25, {pl, nullptr, nullptr}, 0},
    };
    const std::size_t before = members().size();
    for (const auto& c : cases) {
        picks[0] = DEPickInfo{};
        picks[0].kind = c.kind;
        std::copy(c.picked.begin(), c.picked.end(), picks[0].objects);
        EXPECT_EQ(DEProcessMessage(pl, de::id::create_implicit_objects, &cio), c.answer) << c.kind;
        EXPECT_EQ(members().size(), before) << c.kind;
        EXPECT_EQ(picks[0].implicit[0], nullptr);
    }
    // An empty conic gives the crossing's two points, undefined.
    picks[0] = DEPickInfo{};
    picks[0].kind = 8;
    picks[0].objects[0] = conic;
    picks[0].objects[1] = pl;
    // The answer 0 does not mean that nothing was made here: the points exist but are undefined. A
    // caller has to look at the implicit slots to tell this from the cases above.
    EXPECT_EQ(DEProcessMessage(pl, de::id::create_implicit_objects, &cio), 0);
    ASSERT_NE(picks[0].implicit[0], nullptr);
    EXPECT_EQ(DEGetClass(DEGetControllingRelation(picks[0].implicit[0])), id::points_by_plane_and_conic3);
    EXPECT_EQ(DECheckObjectStateBits(picks[0].implicit[0], DE_STATE_DEFINED, DE_STATE_DEFINED), 0);
}

// Kind 6 stands for the point three picked planes share, kind 8 for where a picked line crosses
// the plane, picked in either order.
TEST_F(Plane3Test, PicksMakeThePointsWherePlanesAndLinesMeet)
{
    // The three planes are z = 0, x = 1 and y = 2, which share the point (1, 2, 0).
    sDEObject* pl = plane(0, 0, 1, 0);
    sDEObject* other = plane(1, 0, 0, -1);
    sDEObject* third = plane(0, 1, 0, -2);
    // The line runs through (0, 0, 1) in direction (1, 1, 1). One step back reaches z = 0 at (-1,
    // -1, 0), the crossing expected for kind 8.
    sDEObject* l = line({0, 0, 1}, {1, 1, 2});
    DEPickInfo picks[1]{};
    DEPickVector pv{};
    pv.n = pv.nMax = 1;
    pv.entries = picks;
    DECreateImplicitObjects cio{&pv, 0, document};
    struct Case {
        int kind;
        std::array<sDEObject*, 3> picked;
        int relationClass;
        std::array<double, 3> at;
    };
    const Case cases[] = {
        {6, {pl, other, third}, id::point_by_three_planes3, {1, 2, 0}},
        {8, {pl, l, nullptr}, id::point_by_line_and_plane3, {-1, -1, 0}},
        {8, {l, pl, nullptr}, id::point_by_line_and_plane3, {-1, -1, 0}},
    };
    for (const auto& c : cases) {
        picks[0] = DEPickInfo{};
        picks[0].kind = c.kind;
        std::copy(c.picked.begin(), c.picked.end(), picks[0].objects);
        // The message goes to the plane in all three cases, even when the line is the first picked
        // object, so the plane must find its partner in either slot.
        EXPECT_EQ(DEProcessMessage(pl, de::id::create_implicit_objects, &cio), 1) << c.kind;
        ASSERT_NE(picks[0].implicit[0], nullptr) << c.kind;
        EXPECT_GT(DEIsA(DEGetControllingRelation(picks[0].implicit[0]), c.relationClass), 0) << c.kind;
        // The coordinates are homogeneous and w need not be 1, so they are divided by h[3] before
        // the comparison.
        const auto h = coordinates(picks[0].implicit[0]);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(h[i] / h[3], c.at[i], 1e-12) << c.kind;
    }
}

// Kind 18 stands for the line where the two picked planes meet; kind 19 for a point on that
// line, placed at the pick.
TEST_F(Plane3Test, TwoPlanesMakeTheLineWhereTheyMeet)
{
    sDEObject* ground = plane(0, 0, 1, 0);
    sDEObject* wall = plane(1, 0, 0, -2);
    // These are the coefficients of the ground plane doubled, a different object for the same
    // plane.
    sDEObject* same = plane(0, 0, 2, 0);
    DEPickInfo picks[1]{};
    DEPickVector pv{};
    pv.n = pv.nMax = 1;
    pv.entries = picks;
    DECreateImplicitObjects cio{&pv, 0, document};
    // The entry is rebuilt on each call, so the implicit slots hold the results of the latest pick
    // alone. Pointers needed later must be copied out first.
    auto pick = [&](int kind, sDEObject* a, sDEObject* b) {
        picks[0] = DEPickInfo{};
        picks[0].kind = kind;
        picks[0].objects[0] = a;
        picks[0].objects[1] = b;
        return DEProcessMessage(ground, de::id::create_implicit_objects, &cio);
    };

    ASSERT_EQ(pick(18, ground, wall), 1);
    // Saved before the next pick clears the entry. From here on the local name hides the helper
    // line().
    sDEObject* line = picks[0].implicit[0];
    ASSERT_GT(DEIsA(picks[0].implicit[1], id::line_by_two_planes3), 0);
    // Slot 1 holds the relation and slot 0 its output, so the two must refer to each other.
    EXPECT_EQ(DEGetAttributeElement(picks[0].implicit[1], id::out_line, 0), line);
    ASSERT_GT(DEIsA(line, id::line3), 0);
    // Both points satisfy x = 2 and z = 0. The point (1, 0, 0) tested afterwards lies on the
    // ground but not on the wall, so it must be rejected.
    for (sDEObject* onLine : {point(2, 0, 0), point(2, 7, 0)})
        EXPECT_EQ(DEProcessMessage(onLine, de::id::is_incident_to, line), 1);
    EXPECT_EQ(DEProcessMessage(point(1, 0, 0), de::id::is_incident_to, line), 0);
    // The line is the relation's, so the pick on it and on either plane agree by construction.
    EXPECT_EQ(DEProcessMessage(line, de::id::is_incident_to, wall), 1);

    // Two parallel planes meet at infinity; one plane given twice meets itself in no one line.
    EXPECT_EQ(pick(18, ground, same), 0);
    // Although the answer is 0, the line is still made and merely left undefined.
    EXPECT_GT(DEIsA(picks[0].implicit[0], id::line3), 0);
    EXPECT_FALSE(DECheckObjectStateBits(picks[0].implicit[0], DE_STATE_DEFINED, DE_STATE_DEFINED) > 0);

    // Counted after the previous pick, because that one added an undefined line to the document.
    const std::size_t before = members().size();
    EXPECT_EQ(pick(19, ground, wall), 0) << "no ray places no point";
    EXPECT_EQ(members().size(), before);

    pv.hasRay = true;
    // The ray goes straight down from (2, 3, 5) and meets the line x = 2, z = 0 at (2, 3, 0),
    // which is where the point has to be placed.
    const double origin[3] = {2, 3, 5};
    const double down[3] = {0, 0, -1};
    std::copy(origin, origin + 3, pv.origin);
    std::copy(down, down + 3, pv.direction);
    ASSERT_EQ(pick(19, ground, wall), 1);
    sDEObject* placed = picks[0].implicit[0];
    ASSERT_NE(placed, nullptr);
    // Placing the point also needs the line it lies on, so the slots hold two relations: the
    // point's in slot 1 and the line's in slot 3.
    EXPECT_GT(DEIsA(picks[0].implicit[1], id::free_point_on_line3), 0);
    EXPECT_GT(DEIsA(picks[0].implicit[3], id::line_by_two_planes3), 0);
    const auto h = coordinates(placed);
    EXPECT_NEAR(h[0] / h[3], 2, 1e-9);
    EXPECT_NEAR(h[1] / h[3], 3, 1e-9);
    EXPECT_NEAR(h[2] / h[3], 0, 1e-9);
}

} // namespace
} // namespace g3::test
