// The vectors from two points, and the sum and cross product of two vectors drawn from a point:
// the type each vector is told, typed coordinates, duplicates and the pick steps.
#include "construction-fixture.h"

namespace g3::test {
namespace {

using VectorConstructionsTest = ConstructionTest;

// The record starts zeroed and the message's answer is dropped. A type of 0 therefore means that
// the vector was told no kind, which is what an undefined vector shows below.
DEVector3Info vectorInfo(sDEObject* v)
{
    DEVector3Info info{};
    DEProcessMessage(v, id::get_vector3_info, &info);
    return info;
}

// The relation behind output is asked whether output lies on x, so swapping the two arguments asks
// a different question.
int incidence(sDEObject* output, sDEObject* x)
{
    return DEProcessMessage(DEGetControllingRelation(output), de::id::is_incident_to, x);
}

TEST_F(VectorConstructionsTest, TheVectorIsToldItsTypeWheneverBothPointsCouldBeRead)
{
    sDEObject* o = freePoint(0, 0, 0);
    sDEObject* tip = freePoint(1, 0, 0);
    sDEObject* v = construct(id::vector_by_two_points3, {o, tip});
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(isDefined(v));
    EXPECT_EQ(vectorInfo(v).type, DE_SUBLINE_VECTOR);
    // Start and end now coincide. The vector stays defined and becomes a null vector, unlike a ray
    // or a sphere, which turns undefined when its two points meet.
    moveFree(tip, 0, 0, 0);
    EXPECT_TRUE(isDefined(v));
    EXPECT_EQ(vectorInfo(v).type, DE_SUBLINE_NULL_VECTOR);

    // An end where a line parallel to the plane meets it, at infinity.
    sDEObject* a = freePoint(0, 0, 1);
    // The line from (0, 0, 1) to (1, 0, -1) crosses z = 0 halfway, at (0.5, 0, 0), so the vector
    // to the crossing begins as an ordinary one.
    sDEObject* b = freePoint(1, 0, -1);
    sDEObject* ab = construct(id::line_by_two_points3, {a, b});
    sDEObject* crossing = construct(id::point_by_line_and_plane3, {ab, plane(0, 0, 1, 0)});
    sDEObject* toCrossing = construct(id::vector_by_two_points3, {o, crossing});
    ASSERT_NE(toCrossing, nullptr);
    EXPECT_EQ(vectorInfo(toCrossing).type, DE_SUBLINE_VECTOR);
    // With b at (1, 0, 1) the whole line has z = 1 and never meets the plane at a finite place.
    // The crossing's fourth coordinate drops to 0, and the vector is undefined with its type set
    // back to 0.
    moveFree(b, 1, 0, 1);
    EXPECT_NEAR(coordinates(crossing)[3], 0, 1e-12);
    EXPECT_FALSE(isDefined(toCrossing));
    EXPECT_EQ(vectorInfo(toCrossing).type, 0);
}

TEST_F(VectorConstructionsTest, TypedCoordinatesMoveAFreeEndFromTheOrigin)
{
    sDEObject* o = freePoint(1, 1, 1);
    sDEObject* tip = freePoint(5, 5, 5);
    sDEObject* v = construct(id::vector_by_two_points3, {o, tip});
    sDEObject* r = DEGetControllingRelation(v);
    // The typed values are the vector's components and not the position of its end. Added to the
    // origin (1, 1, 1), they should put the tip at (2, 3, 4).
    double typed[3] = {1, 2, 3};
    EXPECT_EQ(DEProcessMessage(v, id::query_set_affine_double_coordinates_target, nullptr), 1);
    DEProcessTasks(0);
    EXPECT_EQ(DEProcessMessage(r, id::set_affine_double_coordinates, typed), 1);
    // The new coordinates do not reach the end at once: the relation is still scheduled to
    // operate. The tip may be read only after the tasks have been processed.
    EXPECT_TRUE(DEOperateScheduled(r));
    DEProcessTasks(0);
    const auto end = at(tip);
    EXPECT_NEAR(end[0], 2, 1e-12);
    EXPECT_NEAR(end[1], 3, 1e-12);
    EXPECT_NEAR(end[2], 4, 1e-12);

    // An end bound to a line keeps to it.
    sDEObject* onLine = DECreateObject(id::free_point_on_line3, document, nullptr);
    sDEObject* q = DECreateObject(id::point3, document, nullptr);
    sDEObject* axis = line({0, 0, 0}, {1, 0, 0});
    DESetAttribute(onLine, id::in_line, 1, &axis);
    DESetAttribute(onLine, id::out_point, 1, &q);
    DEProcessMessage(onLine, de::id::link_attributes, nullptr);
    double xyzw[4] = {3, 0, 0, 1};
    DEProcessMessage(onLine, de::id::set_position_from_coordinates, xyzw);
    DEProcessMessage(onLine, de::id::operate, nullptr);
    sDEObject* bound = construct(id::vector_by_two_points3, {o, q});
    ASSERT_NE(bound, nullptr);
    sDEObject* br = DEGetControllingRelation(bound);
    // The query and the setter must agree. Both answer -1 for an end that is not free, and the end
    // stays at x = 3.
    EXPECT_EQ(DEProcessMessage(br, id::query_set_affine_double_coordinates_target, nullptr), -1);
    EXPECT_EQ(DEProcessMessage(br, id::set_affine_double_coordinates, typed), -1);
    DEProcessTasks(0);
    EXPECT_NEAR(at(q)[0], 3, 1e-12);
    // Null coordinates are refused with the same -1, but this time the failed condition is also
    // reported on the console.
    EXPECT_EQ(DEProcessMessage(br, id::set_affine_double_coordinates, nullptr), -1);
    EXPECT_TRUE(console.reported(L"src/vector-by-two-points3", L"coords != 0"));
}

TEST_F(VectorConstructionsTest, SumsAndCrossProductsOfTwoVectors)
{
    sDEObject* o = freePoint(0, 0, 0);
    sDEObject* u = construct(id::vector_by_two_points3, {o, freePoint(1, 0, 0)});
    sDEObject* v = construct(id::vector_by_two_points3, {o, freePoint(0, 2, 0)});
    sDEObject* twoU = construct(id::vector_by_two_points3, {o, freePoint(2, 0, 0)});
    sDEObject* p = freePoint(5, 5, 5);

    // The same vector may be added to itself: (1, 0, 0) twice gives (2, 0, 0), drawn from p at (5,
    // 5, 5).
    sDEObject* doubled = construct(id::vector_sum_of_two_vectors3, {u, u, p});
    ASSERT_NE(doubled, nullptr);
    const DEVector3Info d = vectorInfo(doubled);
    double xyz[3] = {};
    mk->GetVectorDoubleCoordinates3(d.vec, xyz);
    EXPECT_NEAR(xyz[0], 2, 1e-12);
    EXPECT_NEAR(xyz[1], 0, 1e-12);
    double start[4] = {};
    mk->GetPointDoubleCoordinates3(d.pt, start);
    EXPECT_NEAR(start[0] / start[3], 5, 1e-12);

    sDEObject* cross = DECreateObject(id::vector_crossprod_of_two_vectors3, document, nullptr);
    // The cross product refuses the same vector picked twice, as that product can only be null.
    EXPECT_EQ(offer(cross, {u, u}).answer, 0);

    // The order of the vectors does not matter for a sum, so u + v lies on v + u. Swapping the
    // factors of a cross product reverses its direction, so those two do not match.
    EXPECT_EQ(incidence(construct(id::vector_sum_of_two_vectors3, {u, v, p}), construct(id::vector_sum_of_two_vectors3, {v, u, p})), 1);
    EXPECT_EQ(incidence(construct(id::vector_crossprod_of_two_vectors3, {u, v, p}),
                        construct(id::vector_crossprod_of_two_vectors3, {v, u, p})),
              0);
    // Here u and twoU are parallel but different objects, so the picks go through. The product is
    // a defined null vector, not an undefined one.
    sDEObject* parallel = construct(id::vector_crossprod_of_two_vectors3, {u, twoU, p});
    ASSERT_NE(parallel, nullptr);
    EXPECT_TRUE(isDefined(parallel));
    EXPECT_EQ(vectorInfo(parallel).type, DE_SUBLINE_NULL_VECTOR);
}

TEST_F(VectorConstructionsTest, TheSumTakesItsOriginAndVectorsInAnyOrder)
{
    sDEObject* o = freePoint(0, 0, 0);
    sDEObject* u = construct(id::vector_by_two_points3, {o, freePoint(1, 0, 0)});
    sDEObject* v = construct(id::vector_by_two_points3, {o, freePoint(0, 1, 0)});
    sDEObject* p = freePoint(5, 5, 5);
    sDEObject* sum = DECreateObject(id::vector_sum_of_two_vectors3, document, nullptr);
    struct Case {
        std::vector<sDEObject*> picks;
        int answer;
        const wchar_t* prompt;
    };
    // The prompt depends on the last pick and on what came before it: after p the first vector is
    // announced with "of", while p after a vector is announced as the origin. A second origin, or
    // any fourth pick, is refused.
    const Case cases[] = {
        {{p}, 1, L"vsotv3_vector_sum_with_x_as_origin_string"},
        {{u}, 1, L"vsotv3_vector_sum_of_x_string"},
        {{p, u}, 1, L"vsotv3_of_x_string"},
        {{u, p}, 1, L"vsotv3_with_x_as_origin_string"},
        {{u, v}, 1, L"vsotv3_and_x_string"},
        {{u, v, p}, 2, L"vsotv3_with_x_as_origin_string"},
        {{p, u, v}, 2, L"vsotv3_and_x_string"},
        {{p, o}, 0, nullptr},
        {{u, v, p, o}, 0, nullptr},
    };
    for (const Case& k : cases) {
        // One prototype serves all the cases, since each offer passes the full list of picks from
        // the start.
        Step step = offer(sum, k.picks);
        EXPECT_EQ(step.answer, k.answer) << k.picks.size();
        if (k.prompt) {
            EXPECT_EQ(step.prompt, prompt(k.prompt)) << k.prompt;
        }
    }
    // The origin is picked between the two vectors. It goes to its own attribute, and the vectors
    // keep their pick order, so v is at index 1.
    Step made = offer(sum, {u, p, v});
    ASSERT_EQ(made.created.size(), 2u);
    EXPECT_EQ(DELookupAttributeElement(made.created[0], id::in_origin, 0, 0, 0), p);
    EXPECT_EQ(DELookupAttributeElement(made.created[0], id::in_vectors, 1, 0, 0), v);
}

} // namespace
} // namespace g3::test
