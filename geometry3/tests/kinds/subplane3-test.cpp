/*
 * Exercises the subplane3 class by sending it messages and checking the answers, the written texts
 * and what reaches a recording device. Regions are built by a kernel call that writes straight
 * into the plane and subset handles of a new object; the code the call returns is then stored as
 * the type and the object is marked defined by hand. Several tests afterwards change the type code
 * or widen the subset of such an object, to reach combinations that the kernel constructors are
 * not asked for here. Clipping boxes are kernel transformations kept by the fixture until
 * teardown.
 */
#include "geometry3-fixture.h"

#include <climits>
#include <cmath>

namespace g3::test {
namespace {

class Subplane3Test : public ModuleTest {
protected:
    // The clipping transformations do not belong to the document, so they are destroyed here,
    // before the base class tears down, because the loop still calls the kernel through mk.
    void TearDown() override
    {
        for (sMKTransfo3* t : transfos)
            mk->DestroyTransfo3(t);
        ModuleTest::TearDown();
    }

    // The record is a copy, but its plane and subset are handles to the object's own geometry.
    // region() fills them and some tests call SetToFullPlaneSubset3 on them, and both change the
    // object without a set message.
    DESubplane3Info info(sDEObject* s)
    {
        DESubplane3Info i{};
        EXPECT_EQ(DEProcessMessage(s, id::get_subplane3_info, &i), 1);
        return i;
    }

    // The record goes out with null plane and subset handles, and the geometry stays as it was.
    // The symbol is overwritten on each call, so leaving the argument out resets it to {0, 0}.
    void setType(sDEObject* s, int code, MKRegularPolygonSymbol symbol = {0, 0})
    {
        DESubplane3Info x{};
        x.type = code;
        x.symbol = symbol;
        EXPECT_EQ(DEProcessMessage(s, id::set_subplane3_info, &x), 1);
    }

    // A defined region of the kernel's making, with the code the kernel answers.
    template <class Make>
    sDEObject* region(Make&& make)
    {
        sDEObject* s = DECreateObject(id::subplane3, document, nullptr);
        DESubplane3Info i = info(s);
        MKRegularPolygonSymbol symbol{0, 0};
        // The kernel's answer does double duty: a positive value means success and is the type
        // code as well, so it is checked before being stored. A callable that knows a symbol
        // reports it through the third argument.
        int code = make(i.plane, i.subset, symbol);
        EXPECT_GT(code, 0);
        setType(s, code, symbol);
        // No relation operates this object, so nothing else would mark it defined. Without the
        // bit, render answers 0 and draws nothing.
        DESetObjectStateBits(s, DE_STATE_DEFINED, DE_STATE_DEFINED);
        return s;
    }

    // Corners are homogeneous, x y z w, with w = 1 for a finite point. The temporary kernel points
    // live just for the call that computes the plane and subset, and are destroyed before the code
    // is returned.
    sDEObject* polygon(std::vector<std::array<double, 4>> corners)
    {
        return region([&](sMKPlane3* plane, sMKPlaneSubset3* subset, MKRegularPolygonSymbol& symbol) {
            std::vector<sMKPoint3*> points;
            for (const auto& c : corners) {
                points.push_back(mk->CreatePoint3());
                mk->SetPointDoubleCoordinates3(c.data(), points.back());
            }
            int code = mk->GetPolygonByNPoints3(static_cast<int>(points.size()), points.data(), plane, subset, &symbol);
            for (sMKPoint3* p : points)
                mk->DestroyPoint3(p);
            return code;
        });
    }

    // A regular polygon of the symbol about the origin in z = 0, its first corner at (r, 0, 0).
    sDEObject* regular(MKRegularPolygonSymbol symbol, double r)
    {
        // The lambda leaves its third parameter unnamed and hands the kernel the caller's symbol
        // instead, so region() stores {0, 0}. The second setType below puts the real symbol in
        // while keeping the type code already stored.
        sDEObject* s = region([&](sMKPlane3* plane, sMKPlaneSubset3* subset, MKRegularPolygonSymbol&) {
            sMKPlane3* support = mk->CreatePlane3();
            sMKPoint3* center = mk->CreatePoint3();
            sMKPoint3* vertex = mk->CreatePoint3();
            // The plane's coefficients 0, 0, 1, 0 give z = 0; the other two arrays are the origin
            // and the first corner, both with weight 1.
            const double z[4] = {0, 0, 1, 0}, o[4] = {0, 0, 0, 1}, v[4] = {r, 0, 0, 1};
            mk->SetPlaneDoubleCoordinates3(z, support);
            mk->SetPointDoubleCoordinates3(o, center);
            mk->SetPointDoubleCoordinates3(v, vertex);
            int code = mk->GetRegularPolygonOnPlaneByCenterAndPoint3(&symbol, support, center, vertex, plane, subset);
            mk->DestroyPlane3(support);
            mk->DestroyPoint3(center);
            mk->DestroyPoint3(vertex);
            return code;
        });
        setType(s, info(s).type, symbol);
        return s;
    }

    std::wstring type(sDEObject* s)
    {
        Pieces out;
        DEGetTextField field{};
        field.name = L"type";
        field.out = &out.stream;
        EXPECT_EQ(DEProcessMessage(s, de::id::get_text_field, &field), 1);
        return out.all();
    }

    // Maps the box |x|, |y|, |z| ≤ halfSide onto the unit cube, which is how a clipping volume is
    // expressed: cube(1) is the identity, and cube(1000) has 0.001 on the diagonal. The fixture
    // keeps ownership, so callers must not destroy the result.
    sMKTransfo3* cube(double halfSide)
    {
        sMKTransfo3* t = mk->CreateTransfo3();
        const double k = 1.0 / halfSide;
        const double m[16] = {k, 0, 0, 0, 0, k, 0, 0, 0, 0, k, 0, 0, 0, 0, 1};
        mk->SetTransfoDoubleMatrix3(m, t);
        transfos.push_back(t);
        return t;
    }

    // Owns what cube() returns; the devices hold plain pointers to these, which stay valid until
    // TearDown.
    std::vector<sMKTransfo3*> transfos;
};

TEST_F(Subplane3Test, TypeNamesFollowTheSymbolThenTheCode)
{
    sDEObject* s = DECreateObject(id::subplane3, document, nullptr);
    EXPECT_EQ(info(s).type, DE_SUBPLANE_PLANE);
    EXPECT_EQ(type(s), L"subplane3");
    struct Case {
        int code;
        MKRegularPolygonSymbol symbol;
        const wchar_t* name;
    };
    // A positive first number in the symbol decides the name: {6, 1} gives 6/1_rgon3 although code
    // 1 alone would give half_plane3. With {0, 7} or {-3, 2} the code decides, and codes 0 and 9
    // fall back to the class name.
    const Case cases[] = {
        {5, {5, 2}, L"5/2_rgon3"},  {1, {6, 1}, L"6/1_rgon3"},     {3, {0, 0}, L"triangle3"},
        {1, {0, 0}, L"half_plane3"}, {2, {0, 7}, L"sector3"},       {4, {0, 0}, L"convex_polygon3"},
        {5, {-3, 2}, L"polygon3"},   {0, {0, 0}, L"subplane3"},     {9, {0, 0}, L"subplane3"},
        // Whatever ints the symbol holds, the name stays within its buffer of 24.
        {3, {INT_MAX, INT_MIN}, L"2147483647/-2147483648_r"},
    };
    for (const Case& c : cases) {
        setType(s, c.code, c.symbol);
        std::wstring name = type(s);
        // The longest listed name has 10 + 1 + 11 + 2 = 24 characters. Cutting the expectation to
        // 23 leaves one place in the buffer for the terminator; the shorter names pass through
        // unchanged.
        EXPECT_EQ(name, std::wstring(c.name).substr(0, 23)) << c.code;
        EXPECT_LE(name.size(), 23u);
    }
}

TEST_F(Subplane3Test, SmallPolygonsAreDrawnWholeAndEverythingElseClipped)
{
    // The farthest corner is 59 from the origin, just under the distance of 60 at which polygons
    // start being cut.
    sDEObject* small = polygon({{{0, 0, 0, 1}}, {{10, 0, 0, 1}}, {{0, 59, 0, 1}}});
    RecordingDevice device(7);
    device.device.curveClip = device.device.surfaceClip = cube(1);
    EXPECT_EQ(DEProcessMessage(small, de::id::render, &device.device), 0);
    // Cut to the unit box, no vertex could have x = 10, so finding one proves the triangle went
    // out whole. Device points are homogeneous, hence the division by the weight.
    bool sentCorner = false;
    for (const auto& r : device.records)
        sentCorner = sentCorner || (r.hasPoint && std::fabs(r.point[0] / r.point[3] - 10) < 1e-9);
    EXPECT_TRUE(sentCorner) << "drawn without clipping";


    // A half-plane is clipped by the plane volume, a sector by the line volume.
    for (int code : {1, 2}) {
        // The corner at 60 rules out drawing the region whole. Its subset is then widened to the
        // full plane through the live handle, and the type code alone tells render which kind of
        // region it is.
        sDEObject* s = polygon({{{0, 0, 0, 1}}, {{60, 0, 0, 1}}, {{0, 1, 0, 1}}});
        DESubplane3Info i = info(s);
        mk->SetToFullPlaneSubset3(i.subset);
        setType(s, code);
        RecordingDevice planeOnly(7), lineOnly(7);
        // Each device carries one of the two volumes and lacks the other. Render must answer 0
        // where the needed volume is there and -1 where it is missing, so the pair of answers
        // shows which volume a type depends on.
        planeOnly.device.surfaceClip = cube(1);
        lineOnly.device.curveClip = cube(1);
        EXPECT_EQ(DEProcessMessage(s, de::id::render, &planeOnly.device), code == 1 ? 0 : -1) << code;
        EXPECT_EQ(DEProcessMessage(s, de::id::render, &lineOnly.device), code == 2 ? 0 : -1) << code;
    }

    RecordingDevice undefined(7);
    // The device has no clipping volume at all, yet the answer is 0 and not -1: an undefined
    // region is passed over before a volume is needed.
    EXPECT_EQ(DEProcessMessage(DECreateObject(id::subplane3, document, nullptr), de::id::render, &undefined.device), 0);
    EXPECT_TRUE(undefined.records.empty());
}

// What reaches the device from polygons against the line clipping box |x|, |y|, |z| ≤ 1: a
// polygon with a corner 60 or more from the origin is cut to the box (the surface box is far
// larger, so a polygon cut by it would show), except along the axis its plane's normal leans on
// most; a smaller one is drawn whole.
TEST_F(Subplane3Test, WhatOfAPolygonIsCutToTheBox)
{
    struct Case {
        const char* name;
        sDEObject* polygon;
        bool cut;        // every vertex within the box (x and y at least)
        double area;     // of the triangles the device receives
        double largestZ; // of their vertices
    };
    // The areas follow from the part inside the box. The first strip runs from x = -0.5 to 1 with
    // height 1, giving 1.5. The triangle's height at x is 0.5 (1 - x / 60), which integrates over
    // 0 to 1 to 0.5 (1 - 1 / 120). The L shape keeps 1.5 × 0.5 plus 0.5 × 1, or 1.25, and the
    // hexagon covers the whole 2 × 2 square.
    const Case cases[] = {
        {"a corner at x = 60",
         polygon({{{-0.5, -0.5, 0, 1}}, {{60, -0.5, 0, 1}}, {{60, 0.5, 0, 1}}, {{-0.5, 0.5, 0, 1}}}), true, 1.5, 0},
        {"wholly outside", polygon({{{50, 50, 0, 1}}, {{70, 50, 0, 1}}, {{60, 70, 0, 1}}}), true, 0, 0},
        {"over a corner of the box",
         polygon({{{0.5, 0.5, 0, 1}}, {{60, 0.5, 0, 1}}, {{60, 60, 0, 1}}, {{0.5, 60, 0, 1}}}), true, 0.25, 0},
        {"a triangle", polygon({{{0, 0, 0, 1}}, {{60, 0, 0, 1}}, {{0, 0.5, 0, 1}}}), true, 0.5 * (1 - 1.0 / 120), 0},
        {"non-convex",
         polygon({{{-0.5, -0.5, 0, 1}}, {{60, -0.5, 0, 1}}, {{60, 0, 0, 1}}, {{0, 0, 0, 1}}, {{0, 60, 0, 1}},
                  {{-0.5, 60, 0, 1}}}),
         true, 1.25, 0},
        {"regular hexagon", regular({6, 1}, 60), true, 4, 0},
        // The box lies in the pentagon that the even-odd rule leaves out.
        {"pentagram", regular({5, 2}, 60), true, 0, 0},
        {"above the box", polygon({{{-0.5, -0.5, 5, 1}}, {{60, -0.5, 5, 1}}, {{60, 0.5, 5, 1}}, {{-0.5, 0.5, 5, 1}}}),
         true, 1.5, 5},
        {"within 60 of the origin", polygon({{{-0.5, -0.5, 0, 1}}, {{59.9, -0.5, 0, 1}}, {{-0.5, 0.5, 0, 1}}}), false,
         0.5 * 60.4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDevice device(7);
        device.device.curveClip = cube(1);
        device.device.surfaceClip = cube(1000);
        ASSERT_EQ(DEProcessMessage(c.polygon, de::id::render, &device.device), 0);

        std::vector<std::array<double, 3>> vertices;
        double area = 0, largestX = 0, largestZ = 0;
        int primitive = 0;
        for (const auto& r : device.records) {
            // A record of kind 1 opens a primitive and carries its type, which holds for the kind
            // 3 vertex records that follow. Vertices of other primitives, such as an outline,
            // still count towards the extents but not towards the area.
            if (r.kind == 1)
                primitive = r.type;
            if (r.kind != 3)
                continue;
            const std::array<double, 3> x{r.point[0] / r.point[3], r.point[1] / r.point[3], r.point[2] / r.point[3]};
            largestX = std::max({largestX, std::fabs(x[0]), std::fabs(x[1])});
            largestZ = std::max(largestZ, std::fabs(x[2]));
            if (primitive != 3)
                continue;
            // Triangles arrive as independent triples, so the list is emptied after every third
            // vertex. Areas are added without sign, as half the length of the cross product, so
            // overlapping triangles would count twice and fail the comparison.
            vertices.push_back(x);
            if (vertices.size() == 3) {
                const double u[3] = {vertices[1][0] - vertices[0][0], vertices[1][1] - vertices[0][1],
                                     vertices[1][2] - vertices[0][2]};
                const double v[3] = {vertices[2][0] - vertices[0][0], vertices[2][1] - vertices[0][1],
                                     vertices[2][2] - vertices[0][2]};
                area += std::hypot(u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]) / 2;
                vertices.clear();
            }
        }
        if (c.cut)
            EXPECT_LE(largestX, 1 + 1e-9);
        else
            EXPECT_NEAR(largestX, 59.9, 1e-9) << "drawn whole";
        EXPECT_NEAR(largestZ, c.largestZ, 1e-9);
        EXPECT_NEAR(area, c.area, 1e-9);
    }
}

TEST_F(Subplane3Test, TheBarycenterIsTheMeanOfFiniteCorners)
{
    sDEObject* square = polygon({{{0, 0, 0, 1}}, {{2, 0, 0, 1}}, {{2, 2, 0, 1}}, {{0, 2, 0, 1}}});
    EXPECT_EQ(DEProcessMessage(square, id::query_get_barycenter, nullptr), 1);
    // The target starts away from the answer, so a message that returned 1 without writing the
    // point would be noticed. The mean of the corners is (1, 1, 0).
    sDEObject* p = point(9, 9, 9);
    EXPECT_EQ(DEProcessMessage(square, id::get_barycenter, p), 1);
    auto h = coordinates(p);
    EXPECT_NEAR(h[0] / h[3], 1, 1e-12);
    EXPECT_NEAR(h[1] / h[3], 1, 1e-12);
    EXPECT_NEAR(h[2] / h[3], 0, 1e-12);

    // A sector taken as a triangle has its far corners at infinity; a whole plane has none.
    sDEObject* open = region([&](sMKPlane3* plane, sMKPlaneSubset3* subset, MKRegularPolygonSymbol&) {
        sMKPoint3* q[3] = {mk->CreatePoint3(), mk->CreatePoint3(), mk->CreatePoint3()};
        const double c[3][4] = {{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}};
        for (int i = 0; i < 3; ++i)
            mk->SetPointDoubleCoordinates3(c[i], q[i]);
        int code = mk->GetSectorByThreePoints3(q[0], q[1], q[2], plane, subset);
        for (sMKPoint3* x : q)
            mk->DestroyPoint3(x);
        return code;
    });
    int n = 0;
    mk->GetNumberOfSubplaneVertices3(info(open).plane, info(open).subset, &n);
    // Retyping the sector as a triangle sends it down the path that averages corners. The check
    // applies when the kernel reports more than one vertex, since the apex alone is finite.
    setType(open, DE_SUBPLANE_TRIANGLE);
    if (n > 1) {
        EXPECT_EQ(DEProcessMessage(open, id::get_barycenter, p), 0);
    }
    mk->SetToFullPlaneSubset3(info(open).subset);
    EXPECT_EQ(DEProcessMessage(open, id::get_barycenter, p), 0);

    // The square still has its four finite corners; the half-plane code by itself makes the answer
    // 0. A target that is not a point gives -1 even then, so the target is checked before the
    // type.
    setType(square, DE_SUBPLANE_HALF_PLANE);
    EXPECT_EQ(DEProcessMessage(square, id::get_barycenter, p), 0);
    EXPECT_EQ(DEProcessMessage(square, id::get_barycenter, square), -1);
}

TEST_F(Subplane3Test, RegularPolygonsOfOneSymbolHaveADilationFactor)
{
    sDEObject* a = regular({5, 1}, 1);
    sDEObject* b = regular({5, 1}, 2);
    EXPECT_EQ(DEProcessMessage(a, id::query_define_dilation_factor, nullptr), 1);
    sMKReal* factor = mk->CreateReal();
    // The factor is the size of the receiver over that of the reference: radius 1 against radius 2
    // gives 0.5. A reference with another symbol, or a receiver with none, answers 0.
    DEGetDilationFactor gdf{nullptr, b, factor};
    EXPECT_EQ(DEProcessMessage(a, id::get_dilation_factor, &gdf), 1);
    double value = 0;
    mk->GetRealDoubleValue(factor, &value);
    EXPECT_NEAR(value, 0.5, 1e-12);
    gdf.reference = regular({6, 1}, 2);
    EXPECT_EQ(DEProcessMessage(a, id::get_dilation_factor, &gdf), 0);
    sDEObject* square = polygon({{{0, 0, 0, 1}}, {{2, 0, 0, 1}}, {{2, 2, 0, 1}}, {{0, 2, 0, 1}}});
    setType(square, DE_SUBPLANE_CONVEX_POLYGON);
    EXPECT_EQ(DEProcessMessage(square, id::get_dilation_factor, &gdf), 0);
    EXPECT_EQ(DEProcessMessage(square, id::query_define_dilation_factor, nullptr), 0);
    mk->DestroyReal(factor);

    // Measured regions: the perimeter is named, the area not.
    Pieces name;
    EXPECT_EQ(DEProcessMessage(a, id::query_length3_target, &name.stream), 1);
    EXPECT_EQ(name.all(), L"perimeter");
    Pieces none;
    EXPECT_EQ(DEProcessMessage(a, id::query_area3_target, &none.stream), 1);
    EXPECT_TRUE(none.pieces.empty());
    sMKReal* length = mk->CreateReal();
    DEComputeLength3 acl{length};
    // The perimeter is measured from the subset, so the square gives 4 × 2 = 8 with its convex
    // polygon code as well.
    EXPECT_EQ(DEProcessMessage(square, id::compute_length3, &acl), 1);
    mk->GetRealDoubleValue(length, &value);
    EXPECT_NEAR(value, 8, 1e-12);
    mk->DestroyReal(length);
    EXPECT_EQ(DEProcessMessage(DECreateObject(id::subplane3, document, nullptr), id::query_area3_target, nullptr), 0);
}

} // namespace
} // namespace g3::test
