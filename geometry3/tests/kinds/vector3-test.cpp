/*
 * Builds free vectors from the texts a document would hold and checks the vector3 class through
 * its messages: displayed fields, drawing, types and lengths, dilation, incidence, and writing and
 * reading back. The vectors have no controlling relation, so their state comes from the parsed
 * value and origin alone. Answers are three-valued throughout: 1 for done or true, 0 for not
 * applicable, and -1 for bad arguments or an object that cannot answer, while render uses 0 for
 * success.
 */
#include "geometry3-fixture.h"

#include <cmath>

namespace g3::test {
namespace {

class Vector3Test : public ModuleTest {
protected:
    // A free vector of the components v at the origin o (homogeneous), as a document reads it.
    sDEObject* vector(const wchar_t* v, const wchar_t* o = L"(0,0,0,1)")
    {
        sDEObject* vec = DECreateObject(id::vector3, document, nullptr);
        DEElement value{de::id::value, v};
        DEElement origin{id::origin, o};
        EXPECT_EQ(DEProcessMessage(vec, de::id::parse_element, &value), 1);
        EXPECT_EQ(DEProcessMessage(vec, de::id::parse_element, &origin), 1);
        return vec;
    }

    // The vec, pt and line members are handles to the object's own data. The last test writes
    // through vec to give the object a value that no text would.
    DEVector3Info info(sDEObject* vec)
    {
        DEVector3Info i{};
        EXPECT_EQ(DEProcessMessage(vec, id::get_vector3_info, &i), 1);
        return i;
    }

    std::wstring text(sDEObject* vec, int precision, bool approx)
    {
        Pieces out;
        DEGetTextField field{};
        field.name = L"coords";
        field.precision = precision;
        field.approx = approx;
        field.out = &out.stream;
        EXPECT_EQ(DEProcessMessage(vec, de::id::get_text_field, &field), 1);
        return out.all();
    }

    double length(sDEObject* vec, int expected = 1)
    {
        sMKReal* real = mk->CreateReal();
        DEComputeLength3 acl{real};
        EXPECT_EQ(DEProcessMessage(vec, id::compute_length3, &acl), expected);
        // Starting from NAN makes a comparison fail if the kernel leaves the value unread.
        double value = NAN;
        mk->GetRealDoubleValue(real, &value);
        mk->DestroyReal(real);
        return value;
    }
};

TEST_F(Vector3Test, CoordinatesAreThePointTextOfTheComponents)
{
    sDEObject* vec = vector(L"(0.5,1,1.5)");
    // Two digits of precision turn 0.5 into 0.50, and each component is wrapped in an anchor that
    // names its facet. An undefined vector shows the string from the table instead.
    EXPECT_EQ(text(vec, 2, false), L"<ts3ex>(<t3anchor index=0 facet=x>0.50</t3anchor>, <t3anchor index=0 facet=y>1.00</t3anchor>, "
                                  L"<t3anchor index=0 facet=z>1.50</t3anchor>)</ts3ex>");

    addString(L"undef_vector_eqn_string", L"no vector");
    EXPECT_EQ(text(DECreateObject(id::vector3, document, nullptr), 2, false), L"no vector");

    sMKReal* real = mk->CreateReal();
    DEGetRealField grf{L"y", real, {}, 7};
    EXPECT_EQ(DEProcessMessage(vec, de::id::get_real_field, &grf), 1);
    EXPECT_EQ(grf.status, 0);
    double y = 0;
    mk->GetRealDoubleValue(real, &y);
    EXPECT_EQ(y, 1.0);
    mk->DestroyReal(real);

    // No relation offers typed components.
    DESetTextField stf{0, L"x", {}, L"2"};
    EXPECT_EQ(DEProcessMessage(vec, de::id::set_text_field, &stf), 0);

    double components[3] = {};
    EXPECT_EQ(DEProcessMessage(vec, id::get_affine_double_coordinates, components), 1);
    EXPECT_EQ(components[2], 1.5);
    EXPECT_EQ(DEProcessMessage(DECreateObject(id::vector3, document, nullptr), id::get_affine_double_coordinates, components),
              -1);
}

TEST_F(Vector3Test, DrawsFromTheOriginToTheTipFormedWithTheOriginsWeight)
{
    // The origin (1, 2, 3, 2) is the point (0.5, 1, 1.5). The component must be multiplied by the
    // weight before it is added, giving (1 + 2, 2, 3, 2), or x = 1.5; adding it unweighted would
    // give (1 + 1) / 2 = 1.
    sDEObject* vec = vector(L"(1,0,0)", L"(1,2,3,2)");
    sMKTransfo3* clip = mk->CreateTransfo3();
    // A scale of 0.1 makes the view volume |x|, |y|, |z| ≤ 10.
    const double scale[16] = {0.1, 0, 0, 0, 0, 0.1, 0, 0, 0, 0, 0.1, 0, 0, 0, 0, 1};
    mk->SetTransfoDoubleMatrix3(scale, clip);
    RecordingDevice device(0);
    device.device.curveClip = clip;
    EXPECT_EQ(DEProcessMessage(vec, de::id::render, &device.device), 0);
    ASSERT_EQ(device.records.size(), 8u);
    const auto& origin = device.records[1].point;
    const auto& tip = device.records[2].point;
    // The kernel keeps points at unit length: compare after dividing by the weight.
    EXPECT_NEAR(origin[0] / origin[3], 0.5, 1e-12);
    EXPECT_NEAR(tip[0] / tip[3], 1.5, 1e-12);
    EXPECT_NEAR(tip[1] / tip[3], 1.0, 1e-12);
    EXPECT_NEAR(tip[2] / tip[3], 1.5, 1e-12);
    // The eight records form two groups, each opened by kind 1, closed by kind 2, with two kind 3
    // vertices between. In the first the texture runs from 0 at the origin to 1 at the tip; the
    // second repeats both ends with texture 0.
    const int shape[8][3] = {{1, 2, 0}, {3, 0, 1}, {3, 2, 1}, {2, 0, 0}, {1, 1, 0}, {3, 0, 1}, {3, 0, 1}, {2, 0, 0}};
    const double textures[8] = {0, 0.0, 1.0, 0, 0, 0.0, 0.0, 0};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(device.records[i].kind, shape[i][0]) << i;
        EXPECT_EQ(device.records[i].type, shape[i][1]) << i;
        EXPECT_EQ(device.records[i].hasPoint, shape[i][2] == 1) << i;
        EXPECT_EQ(device.records[i].hasTexture, shape[i][0] == 3) << i;
        EXPECT_EQ(device.records[i].texture, textures[i]) << i;
    }
    EXPECT_EQ(device.records[5].point, origin);
    EXPECT_EQ(device.records[6].point, tip);

    // An origin outside the view volume: nothing, even with the tip inside.
    RecordingDevice outside(0);
    outside.device.curveClip = clip;
    // The origin at x = 20 lies beyond the volume's 10, while the tip at 20 - 19.5 = 0.5 lies well
    // inside it.
    EXPECT_EQ(DEProcessMessage(vector(L"(-19.5,0,0)", L"(20,0,0,1)"), de::id::render, &outside.device), 0);
    EXPECT_TRUE(outside.records.empty());
    mk->DestroyTransfo3(clip);
}

TEST_F(Vector3Test, TypesLengthsAndPicksOfANullVector)
{
    sDEObject* vec = vector(L"(3,4,0)");
    struct Case {
        int given;
        int stored;
        bool reported;
    };
    // Types 2 and 1 are stored as 5 and 6 and reported on the console; 5 is kept as it is. The
    // messages are cleared in each round so that an earlier report cannot satisfy a later case.
    for (const Case c : {Case{2, 5, true}, Case{1, 6, true}, Case{5, 5, false}}) {
        console.messages.clear();
        int type = c.given;
        EXPECT_EQ(DEProcessMessage(vec, id::set_vector3_type, &type), 1);
        EXPECT_EQ(info(vec).type, c.stored);
        EXPECT_EQ(console.reported(L"src/vector3", L"0"), c.reported) << c.given;
    }
    EXPECT_EQ(DEProcessMessage(vec, id::set_vector3_type, nullptr), -1);

    int type = 5;
    DEProcessMessage(vec, id::set_vector3_type, &type);
    // The components (3, 4, 0) give length 5 under type 5. Under type 6 the length is 0 although
    // the components have not been changed.
    EXPECT_DOUBLE_EQ(length(vec), 5.0);
    type = 6;
    DEProcessMessage(vec, id::set_vector3_type, &type);
    EXPECT_EQ(length(vec), 0.0);
    DEComputeLength3 none{nullptr};
    EXPECT_EQ(DEProcessMessage(vec, id::compute_length3, &none), -1);

    DEPickInfo pick{};
    DEPickVector pv{};
    pv.n = pv.nMax = 1;
    pv.entries = &pick;
    for (int kind : {5, 14}) {
        pick = DEPickInfo{};
        pick.kind = kind;
        pick.objects[0] = vec;
        DECreateImplicitObjects cio{&pv, 0, document};
        // The vector still has type 6 here. Creating objects from either kind of pick must answer
        // 0 and leave the document with as many members as before.
        const std::size_t before = members().size();
        EXPECT_EQ(DEProcessMessage(vec, de::id::create_implicit_objects, &cio), 0) << kind;
        EXPECT_EQ(members().size(), before);
    }
}

TEST_F(Vector3Test, DilationIsTheRatioOfLengthsAndTheBarycenterTheOrigin)
{
    sDEObject* a = vector(L"(3,0,0)", L"(1,1,1,1)");
    sDEObject* b = vector(L"(0,6,0)");
    sMKReal* factor = mk->CreateReal();
    DEGetDilationFactor gdf{nullptr, b, factor};
    // Lengths 3 and 6 give 0.5; the differing directions do not matter. A reference that is not a
    // vector answers -1, while a vector of length zero, by which nothing can be divided, answers
    // 0.
    EXPECT_EQ(DEProcessMessage(a, id::get_dilation_factor, &gdf), 1);
    double value = 0;
    mk->GetRealDoubleValue(factor, &value);
    EXPECT_DOUBLE_EQ(value, 0.5);
    gdf.reference = point(0, 0, 0);
    EXPECT_EQ(DEProcessMessage(a, id::get_dilation_factor, &gdf), -1);
    gdf.reference = vector(L"(0,0,0)");
    EXPECT_EQ(DEProcessMessage(a, id::get_dilation_factor, &gdf), 0);
    mk->DestroyReal(factor);

    sDEObject* p = point(9, 9, 9);
    EXPECT_EQ(DEProcessMessage(a, id::get_barycenter, p), 1);
    const auto xyzw = coordinates(p);
    EXPECT_NEAR(xyzw[0] / xyzw[3], 1.0, 1e-12);
    EXPECT_EQ(DEProcessMessage(a, id::get_barycenter, b), -1);
}

TEST_F(Vector3Test, IncidenceWithoutARelationComparesComponentsAndLines)
{
    sDEObject* a = vector(L"(1,0,0)", L"(0,0,0,1)");
    // Two vectors are incident when their components agree, wherever their origins are, so
    // doubling the components breaks it. Against planes and lines the vector's own line counts:
    // the x axis lies in z = 0 but not in z = 1. A point answers 0 even when it is the vector's
    // origin.
    EXPECT_EQ(DEProcessMessage(a, de::id::is_incident_to, vector(L"(1,0,0)", L"(5,5,5,1)")), 1);
    EXPECT_EQ(DEProcessMessage(a, de::id::is_incident_to, vector(L"(2,0,0)")), 0);
    EXPECT_EQ(DEProcessMessage(a, de::id::is_incident_to, plane(0, 0, 1, 0)), 1);
    EXPECT_EQ(DEProcessMessage(a, de::id::is_incident_to, plane(0, 0, 1, -1)), 0);
    EXPECT_EQ(DEProcessMessage(a, de::id::is_incident_to, line({0, 0, 0}, {2, 0, 0})), 1);
    EXPECT_EQ(DEProcessMessage(a, de::id::is_incident_to, point(0, 0, 0)), 0);
    // An undefined vector has no line to lie on a plane.
    sDEObject* undefined = DECreateObject(id::vector3, document, nullptr);
    EXPECT_EQ(DEProcessMessage(undefined, de::id::is_incident_to, plane(0, 0, 1, 0)), 0);
}

TEST_F(Vector3Test, WritesItsVectorAndOriginAndReadsThemBack)
{
    sDEObject* a = vector(L"(1,2,3)", L"(4,5,6,1)");
    int type = 5;
    DEProcessMessage(a, id::set_vector3_type, &type);
    sDETreeRep* parent = DECreateTreeRep(de::id::object, nullptr);
    EXPECT_GE(DEProcessMessage(a, de::id::serialize_elements, parent), 0);
    sDEObject* b = DECreateObject(id::vector3, document, nullptr);
    int read = 0;
    // Just the value and the origin are fed to b. Its line is never read from text, so the line
    // comparison below shows that parsing derives it again from those two.
    for (sDETreeRep* e = parent->child; e; e = e->next) {
        if (e->id != de::id::value && e->id != id::origin)
            continue;
        DEElement element{e->id, e->text};
        EXPECT_EQ(DEProcessMessage(b, de::id::parse_element, &element), 1);
        ++read;
    }
    EXPECT_EQ(read, 2);
    DEDestroyTreeRep(parent);
    EXPECT_EQ(mk->AreVectorsEqual3(info(a).vec, info(b).vec), 1);
    EXPECT_EQ(mk->ArePointsEqual3(info(a).pt, info(b).pt), 1);
    EXPECT_EQ(mk->AreLinesEqual3(info(a).line, info(b).line), 1);

    // The missing parenthesis makes the parse answer 0 and leaves b undefined, although it held a
    // good vector before.
    DEElement unreadable{de::id::value, L"(1,2"};
    EXPECT_EQ(DEProcessMessage(b, de::id::parse_element, &unreadable), 0);
    EXPECT_EQ(DECheckObjectStateBits(b, DE_STATE_DEFINED, DE_STATE_DEFINED), 0);

    // A vector that is not finite is refused, not written.
    const double huge[3] = {INFINITY, 0, 0};
    mk->SetVectorDoubleCoordinates3(huge, info(a).vec);
    sDETreeRep* refused = DECreateTreeRep(de::id::object, nullptr);
    EXPECT_EQ(DEProcessMessage(a, de::id::serialize_elements, refused), -1);
    EXPECT_EQ(refused->child, nullptr);
    DEDestroyTreeRep(refused);
}

} // namespace
} // namespace g3::test
