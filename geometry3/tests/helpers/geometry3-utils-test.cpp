/*
 * Checks the helpers that read handles and descriptions out of geometry objects, and those that
 * classify relations, find support planes, judge picks and build frames for translations. Points,
 * lines and planes are real objects. Sublines, conics and polynets are scripted classes whose
 * answers each test sets with a lambda, and whose captured variables it changes between calls.
 * Many of the helpers refuse an undefined object, so a scripted one usually needs its defined bit
 * set first.
 */
#include "geometry3-fixture.h"

#include "helpers/geometry3-utils.h"

#include <cmath>

namespace g3::test {
namespace {

using GeometryUtilsTest = ModuleTest;

// Kinds of the module not built yet, as the tests script their answers.
constexpr int scriptedSubline = 7401;
constexpr int scriptedConic = 7402;
constexpr int scriptedPolynet = 7403;
constexpr int foldingRelation = 7404;

// Makes a recognisable non-null pointer out of a number. There is no object behind it, so it may
// be passed along and compared but not dereferenced; different numbers show up a mix-up between
// two handles.
template <class T>
T* fake(std::uintptr_t n)
{
    return reinterpret_cast<T*>(n);
}

TEST_F(GeometryUtilsTest, HandlesOfDefinedObjectsOfTheKind)
{
    sDEObject* p = point(1, 2, 3);
    sDEObject* l = line({0, 0, 0}, {1, 0, 0});
    sDEObject* pl = plane(0, 0, 1, 0);
    sDEObject* undefined = DECreateObject(id::point3, document, nullptr);
    // The handles are also fetched by message, which gives the helpers a value to be compared with
    // that does not come from them.
    sMKPoint3* pointHandle = nullptr;
    sMKLine3* lineHandle = nullptr;
    sMKPlane3* planeHandle = nullptr;
    DEProcessMessage(p, de::id::get_kernel_handle, &pointHandle);
    DEProcessMessage(l, de::id::get_kernel_handle, &lineHandle);
    DEProcessMessage(pl, de::id::get_kernel_handle, &planeHandle);

    EXPECT_EQ(de::getMKPoint3(p), pointHandle);
    EXPECT_EQ(de::getMKLine3(l), lineHandle);
    EXPECT_EQ(de::getMKPlane3(pl), planeHandle);
    // The cast is needed because the element type of the braced list is deduced, and a bare
    // nullptr would not agree with sDEObject*.
    for (sDEObject* wrong : {l, pl, undefined, static_cast<sDEObject*>(nullptr)})
        EXPECT_EQ(de::getMKPoint3(wrong), nullptr);
    for (sDEObject* wrong : {p, pl, static_cast<sDEObject*>(nullptr)}) {
        EXPECT_EQ(de::getMKLine3(wrong), nullptr);
        EXPECT_EQ(de::getMKConic3(wrong), nullptr);
    }
    EXPECT_EQ(de::getMKPlane3(p), nullptr);

    DESubline3Info lineInfo{};
    ASSERT_TRUE(de::getSubline3Info(l, &lineInfo));
    EXPECT_EQ(lineInfo.line, lineHandle);
    // No subset means that the line is unbounded.
    EXPECT_EQ(lineInfo.subset, nullptr);
    EXPECT_EQ(lineInfo.type, DE_SUBLINE_LINE);
    DESubplane3Info planeInfo{};
    ASSERT_TRUE(de::getSubplane3Info(pl, &planeInfo));
    EXPECT_EQ(planeInfo.plane, planeHandle);
    EXPECT_EQ(planeInfo.type, DE_SUBPLANE_PLANE);
    EXPECT_FALSE(de::getSubline3Info(l, nullptr));
    EXPECT_FALSE(de::getSubline3Info(pl, &lineInfo));
    EXPECT_FALSE(de::getSubplane3Info(l, &planeInfo));

    // Clearing the defined bit is enough: the line that gave a handle above now gives none, and
    // its description is refused as well.
    DESetObjectStateBits(l, DE_STATE_DEFINED, 0);
    EXPECT_EQ(de::getMKLine3(l), nullptr);
    EXPECT_FALSE(de::getSubline3Info(l, &lineInfo));
}

TEST_F(GeometryUtilsTest, ALineOfTwoEqualEndsOrOfANullVectorHasNoLine)
{
    ASSERT_TRUE(registerScripted<scriptedSubline>(id::subline3));
    // The lambda captures this by reference, so one scripted answer serves each kind in the loop.
    int type = 0;
    answer(scriptedSubline, id::get_subline3_info, [&](sDEObject*, void* data) {
        auto* info = static_cast<DESubline3Info*>(data);
        info->line = fake<sMKLine3>(0x10);
        info->subset = fake<sMKLineSubset3>(0x20);
        info->type = type;
        return 1;
    });
    sDEObject* subline = DECreateObject(scriptedSubline, document, nullptr);
    // A scripted object needs this bit set by hand, or the helpers would turn it away before its
    // answer counted.
    DESetObjectStateBits(subline, DE_STATE_DEFINED, DE_STATE_DEFINED);
    for (int t : {DE_SUBLINE_POINT, DE_SUBLINE_SEGMENT, DE_SUBLINE_RAY, DE_SUBLINE_NULL_VECTOR}) {
        type = t;
        DESubline3Info info{};
        EXPECT_TRUE(de::getSubline3Info(subline, &info)) << t;
        EXPECT_EQ(info.type, t);
        // The script fills in the line handle for all four kinds. The description passes it on,
        // but getMKLine3 withholds it for a point or a null vector, which have no direction.
        bool hasLine = t != DE_SUBLINE_POINT && t != DE_SUBLINE_NULL_VECTOR;
        EXPECT_EQ(de::getMKLine3(subline), hasLine ? fake<sMKLine3>(0x10) : nullptr) << t;
    }
}

TEST_F(GeometryUtilsTest, AConicAnswersItsHandleThroughItsSubconicInfo)
{
    ASSERT_TRUE(registerScripted<scriptedConic>(id::conic3));
    int answered = 1;
    answer(scriptedConic, id::get_subconic3_info, [&](sDEObject*, void* data) {
        static_cast<DESubconic3Info*>(data)->conic = fake<sMKConic3>(0x30);
        return answered;
    });
    sDEObject* conic = DECreateObject(scriptedConic, document, nullptr);
    DESetObjectStateBits(conic, DE_STATE_DEFINED, DE_STATE_DEFINED);
    EXPECT_EQ(de::getMKConic3(conic), fake<sMKConic3>(0x30));
    // The script still writes the handle but now returns 0, so a handle left in the structure must
    // not be taken for an answer.
    answered = 0;
    EXPECT_EQ(de::getMKConic3(conic), nullptr);
}

TEST_F(GeometryUtilsTest, AFoldedPolynetAnswersItsNetAndItsRelationsFoldingContext)
{
    ASSERT_TRUE(registerScripted<scriptedPolynet>(id::polynet3));
    // This class plays the relation that controls the net, so it builds on the plain object class
    // and not on a geometry class.
    ASSERT_TRUE(registerScripted<foldingRelation>(de::id::object));
    int type = DE_POLYNET_FOLDED;
    answer(scriptedPolynet, id::get_polynet3_info, [&](sDEObject*, void* data) {
        auto* info = static_cast<DEPolynet3Info*>(data);
        info->type = type;
        info->handle = fake<sMKNet3>(0x40);
        return 1;
    });
    // The return value of the folding answer, kept apart from the net's type so that each can be
    // made to fail alone.
    int folding = 1;
    answer(foldingRelation, id::get_folding_context, [&](sDEObject*, void* data) {
        *static_cast<sMKNetFoldingContext3**>(data) = fake<sMKNetFoldingContext3>(0x50);
        return folding;
    });
    sDEObject* net = DECreateObject(scriptedPolynet, document, nullptr);
    sDEObject* relation = DECreateObject(foldingRelation, document, nullptr);

    DEPolynet3FoldingInfo info{};
    EXPECT_FALSE(de::getPolynet3FoldingInfo(net, &info)) << "no controlling relation";
    // Setting the attribute and linking it make relation the controlling relation of net. The
    // folding helper goes from the net to that relation and asks it for the context, which is why
    // the call before this one failed.
    DESetAttribute(relation, id::out_polynet, 1, &net);
    DELinkOutputAttribute(relation, id::out_polynet);
    // The net is not defined: a folded net is recognised all the same.
    ASSERT_TRUE(de::getPolynet3FoldingInfo(net, &info));
    EXPECT_EQ(info.net, fake<sMKNet3>(0x40));
    EXPECT_EQ(info.foldingContext, fake<sMKNetFoldingContext3>(0x50));
    EXPECT_EQ(info.relation, relation);
    // The general description does insist on a defined net, unlike the folding one.
    DEPolynet3Info netInfo{};
    EXPECT_FALSE(de::getPolynet3Info(net, &netInfo));

    type = 5;
    EXPECT_FALSE(de::getPolynet3FoldingInfo(net, &info));
    // The type is put back so that the next refusal comes from the relation's answer alone.
    type = DE_POLYNET_FOLDED;
    folding = 0;
    EXPECT_FALSE(de::getPolynet3FoldingInfo(net, &info));
    EXPECT_FALSE(de::getPolynet3FoldingInfo(net, nullptr));
    EXPECT_FALSE(de::getPolynet3FoldingInfo(point(0, 0, 0), &info));
}

TEST_F(GeometryUtilsTest, FreePointRelationsAreTheFiveFreePointClasses)
{
    // The relations are created without any inputs, so the answer depends on their class and not
    // on whether they are defined.
    for (int c : {id::free_point_in_space3, id::free_point_on_plane3, id::free_point_on_line3, id::free_point_on_conic3,
                  id::free_point_on_quadric3})
        EXPECT_TRUE(de::isFreePointRelation(DECreateObject(c, document, nullptr))) << c;
    EXPECT_FALSE(de::isFreePointRelation(DECreateObject(id::line_by_two_points3, document, nullptr)));
    EXPECT_FALSE(de::isFreePointRelation(point(0, 0, 0)));
    EXPECT_FALSE(de::isFreePointRelation(nullptr));
}

TEST_F(GeometryUtilsTest, TheSupportPlaneIsTheFirstPlaneOfTheOwnerThatHoldsTheObject)
{
    // The creation order matters. The origin lies on both planes and gets z0, the earlier one; (0,
    // 0, 1) lies off z0 and gets x0; (1, 1, 1) is on neither.
    sDEObject* z0 = plane(0, 0, 1, 0);
    sDEObject* x0 = plane(1, 0, 0, 0);
    EXPECT_EQ(de::getSupportPlane(point(0, 0, 1)), x0);
    EXPECT_EQ(de::getSupportPlane(point(0, 0, 0)), z0);
    EXPECT_EQ(de::getSupportPlane(point(1, 1, 1)), nullptr);
    // Without an owner there are no planes to search. It also means that the test has to destroy
    // this point itself.
    sDEObject* ownerless = DECreateObject(id::point3, nullptr, nullptr);
    EXPECT_EQ(de::getSupportPlane(ownerless), nullptr);
    EXPECT_EQ(de::getSupportPlane(nullptr), nullptr);
    DEDestroyObject(ownerless);
}

TEST_F(GeometryUtilsTest, TheEditThresholdIsAThousand)
{
    double t = 0;
    // Neither the object nor the place for the result is required: the call succeeds with both
    // null and then writes nothing.
    EXPECT_TRUE(de::getEditCoordinatesThresholdValue(nullptr, &t));
    EXPECT_EQ(t, 1000.0);
    EXPECT_TRUE(de::getEditCoordinatesThresholdValue(nullptr, nullptr));
}

TEST_F(GeometryUtilsTest, APickIsImplicitWhenItStandsForAnotherObjectThanTheOneItHit)
{
    sDEObject* hit = point(0, 0, 0);
    sDEObject* made = point(1, 0, 0);
    DEPickInfo picks[2]{};
    // Entry 0 stands for the very object it hit, entry 1 for another one, so only entry 1 counts
    // as implicit.
    picks[0].objects[0] = hit;
    picks[0].implicit[0] = hit;
    picks[1].objects[0] = hit;
    picks[1].implicit[0] = made;
    DEPickVector pv{};
    // The count n bounds the pick index: 0 and 1 are valid here, while 2 is already past the end.
    pv.n = pv.nMax = 2;
    pv.entries = picks;
    DEInputEvent event{};
    event.pickVector = &pv;
    DEProcessConstructorInput pci{};
    pci.event = &event;

    pci.pickIndex = 1;
    EXPECT_TRUE(de::isPickedObjectImplicit(&pci));
    pci.pickIndex = 0;
    EXPECT_FALSE(de::isPickedObjectImplicit(&pci));
    EXPECT_TRUE(console.errors().empty());

    struct Refusal {
        int index;
        bool withVector;
        bool withEvent;
        // The text of the failed condition, which the helper is expected to report on the console
        // along with its source name.
        const wchar_t* text;
    };
    const Refusal refusals[] = {
        {2, true, true, L"(ix >= 0) && (ix < pv->n)"},
        {-1, true, true, L"(ix >= 0) && (ix < pv->n)"},
        {0, false, true, L"pv != 0"},
        {0, true, false, L"ev != 0"},
    };
    for (const auto& r : refusals) {
        // The first two refusals report the same text, so without clearing, the second could pass
        // on the message of the first.
        console.messages.clear();
        // All three inputs are set anew in each pass, so that a null from one case does not carry
        // over into the next.
        pci.pickIndex = r.index;
        event.pickVector = r.withVector ? &pv : nullptr;
        pci.event = r.withEvent ? &event : nullptr;
        EXPECT_FALSE(de::isPickedObjectImplicit(&pci));
        EXPECT_TRUE(console.reported(L"src/geometry3-utils", r.text)) << r.text;
    }
    EXPECT_FALSE(de::isPickedObjectImplicit(nullptr));
}

using Vector = std::array<double, 3>;

double dot(const Vector& a, const Vector& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The frame tests take their handedness from this order of factors: (1, 0, 0) × (0, 1, 0) is (0,
// 0, 1).
Vector cross(const Vector& a, const Vector& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

TEST_F(GeometryUtilsTest, APlaneIsSpannedByAFrameRightHandedAboutItsNormal)
{
    DEQueryFreeTranslate q{};
    sDEObject* other = point(0, 0, 0);
    ASSERT_TRUE(de::getPlaneTranslationConstraint(plane(0, 0, 1, 0), other, &q));
    // Kind 2 means two directions, the first in v[0] to v[2] and the second in v[3] to v[5]; kind
    // 1 uses the first three numbers alone. For the plane z = 0 the second is the normal times the
    // first: (0, 0, 1) × (0, 1, 0) = (-1, 0, 0).
    EXPECT_EQ(q.kind, 2);
    EXPECT_EQ((Vector{q.v[0], q.v[1], q.v[2]}), (Vector{0, 1, 0}));
    EXPECT_EQ((Vector{q.v[3], q.v[4], q.v[5]}), (Vector{-1, 0, 0}));
    EXPECT_EQ(q.object, nullptr) << "a whole plane constrains to itself";

    // The normals vary in sign, length and leading coordinate, so that a frame which suits just
    // one axis or a unit normal would fail.
    const std::array<double, 4> planes[] = {{0, 0, 1, 0}, {-1, 0, 0, 3}, {1, 0, 0, 0}, {0, -2, 0, 1},
                                            {1, 2, 3, -4}, {-3, 1, -2, 0}, {1e-3, -5, 7, 2}};
    for (const auto& p : planes) {
        sDEObject* pl = plane(p[0], p[1], p[2], p[3]);
        ASSERT_TRUE(de::getPlaneTranslationConstraint(pl, other, &q));
        DEQueryFreeTranslate normal{};
        ASSERT_TRUE(de::getNormalToPlaneTranslationConstraint(pl, &normal));
        EXPECT_EQ(normal.kind, 1);
        EXPECT_EQ(normal.object, nullptr);
        Vector n{normal.v[0], normal.v[1], normal.v[2]};
        // The normal is brought to length 1 first. Its product with (a, b, c) can then reach the
        // length of (a, b, c) only if the two are parallel; the absolute value lets it point
        // either way.
        const double length = std::sqrt(dot(n, n));
        for (double& x : n)
            x /= length;
        // The kernel's normal is along the plane's (a, b, c).
        EXPECT_NEAR(std::fabs(dot(n, Vector{p[0], p[1], p[2]})), std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]), 1e-12);
        const Vector u{q.v[0], q.v[1], q.v[2]};
        const Vector v{q.v[3], q.v[4], q.v[5]};
        EXPECT_NEAR(dot(u, n), 0, 1e-12);
        EXPECT_NEAR(dot(v, n), 0, 1e-12);
        EXPECT_NEAR(dot(u, v), 0, 1e-12);
        EXPECT_NEAR(dot(u, u), 1, 1e-12);
        EXPECT_NEAR(dot(v, v), 1, 1e-12);
        // Perpendicular unit vectors could still form a left-handed frame. Requiring n × u to
        // equal v settles the turn and ties the frame to the normal that the other helper returns.
        const Vector w = cross(n, u);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(w[i], v[i], 1e-12) << p[0] << " " << p[1] << " " << p[2];
    }
}

TEST_F(GeometryUtilsTest, ALineConstrainsAlongItsDirection)
{
    DEQueryFreeTranslate q{};
    sDEObject* other = point(0, 0, 0);
    // The two points differ by (0, 2, 0), and the direction comes back with length 1. Its sign is
    // left open.
    ASSERT_TRUE(de::getLineTranslationConstraint(line({1, 1, 1}, {1, 3, 1}), other, &q));
    EXPECT_EQ(q.kind, 1);
    EXPECT_NEAR(q.v[0], 0, 1e-15);
    EXPECT_NEAR(std::fabs(q.v[1]), 1, 1e-15);
    EXPECT_NEAR(q.v[2], 0, 1e-15);
    EXPECT_EQ(q.object, nullptr);

    // A bounded part of a line constrains to the other object.
    ASSERT_TRUE(registerScripted<scriptedSubline>(id::subline3));
    // This subline needs a real kernel line, because the helper reads a direction from it; a
    // made-up pointer will do for the subset.
    sMKLine3* handle = nullptr;
    sDEObject* l = line({0, 0, 0}, {0, 0, 2});
    DEProcessMessage(l, de::id::get_kernel_handle, &handle);
    answer(scriptedSubline, id::get_subline3_info, [&](sDEObject*, void* data) {
        auto* info = static_cast<DESubline3Info*>(data);
        info->line = handle;
        info->subset = fake<sMKLineSubset3>(0x20);
        info->type = DE_SUBLINE_SEGMENT;
        return 1;
    });
    sDEObject* segment = DECreateObject(scriptedSubline, document, nullptr);
    DESetObjectStateBits(segment, DE_STATE_DEFINED, DE_STATE_DEFINED);
    ASSERT_TRUE(de::getLineTranslationConstraint(segment, other, &q));
    EXPECT_NEAR(std::fabs(q.v[2]), 1, 1e-15);
    EXPECT_EQ(q.object, other);

    // The remaining refusals are an undefined line, no place for the result, a line given as a
    // plane, and an undefined plane.
    sDEObject* undefined = DECreateObject(id::line3, document, nullptr);
    EXPECT_FALSE(de::getLineTranslationConstraint(undefined, other, &q));
    EXPECT_FALSE(de::getLineTranslationConstraint(l, other, nullptr));
    EXPECT_FALSE(de::getPlaneTranslationConstraint(l, other, &q));
    EXPECT_FALSE(de::getNormalToPlaneTranslationConstraint(DECreateObject(id::plane3, document, nullptr), &q));
}

// The frame a translation searches across: its first row along the delta, the three rows
// orthonormal and right-handed; a delta below 2^-20 in length counts as none, which leaves the
// axes with the third turned over, so that the search runs along (0, 1, 0).
TEST_F(GeometryUtilsTest, TheReflectionFrameOfADeltaStartsAlongItOrIsTheAxesForATinyOne)
{
    // (-3, 4, 12) has length 13, so its first row is (-3/13, 4/13, 12/13). The last delta is
    // exactly 2^-20 long and still counts as a direction.
    const Vector deltas[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1},  {0, 1e-5, 0}, {-3, 4, 12},
                             {2, -1, 5}, {1e-3, -5, 7}, {std::ldexp(1.0, -20), 0, 0}};
    for (const auto& d : deltas) {
        double h[3][3];
        de::reflectionFrame(d.data(), h);
        const Vector rows[3] = {{h[0][0], h[0][1], h[0][2]}, {h[1][0], h[1][1], h[1][2]}, {h[2][0], h[2][1], h[2][2]}};
        const double length = std::sqrt(dot(d, d));
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(rows[0][i], d[i] / length, 1e-12) << d[0] << " " << d[1] << " " << d[2];
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(dot(rows[i], rows[j]), i == j ? 1 : 0, 1e-12);
        }
        // The third row must be the first times the second. Lengths and right angles alone would
        // also accept its opposite.
        const Vector third = cross(rows[0], rows[1]);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(third[i], rows[2][i], 1e-12) << d[0] << " " << d[1] << " " << d[2];
    }

    // The last of these is about 1.7e-7 long, below the limit of about 9.5e-7, although none of
    // its coordinates is zero.
    for (const Vector& tiny : {Vector{0, 0, 0}, Vector{0, std::ldexp(1.0, -21), 0}, Vector{1e-7, -1e-7, 1e-7}}) {
        double h[3][3];
        de::reflectionFrame(tiny.data(), h);
        // This fallback is left-handed, since the first two rows multiply to (0, 0, 1), so the
        // cross product check above does not apply to it. The entries are constants and are
        // compared exactly.
        const double axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(h[r][c], axes[r][c]) << tiny[1] << " row " << r;
    }
}

} // namespace
} // namespace g3::test
