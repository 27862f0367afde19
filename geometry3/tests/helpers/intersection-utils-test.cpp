/*
 * Checks how objects are compared by value, how the objects common to two others are gathered from
 * their constructions, and how computed intersections that are already known get switched off. The
 * fixture supplies a scripted relation whose incidences are lists held in maps. A test links such
 * a relation to a line or point through controlled(), and the helpers then reach the lists by way
 * of the controlling relation. The last step builds on the one before: the common points found are
 * the known ones that computed points are matched against.
 */
#include "geometry3-fixture.h"

#include "helpers/intersection-utils.h"

#include <algorithm>
#include <cmath>

namespace g3::test {
namespace {

// A relation that puts its output on the objects it is told, and streams those it is told lie on
// its output.
constexpr int incidenceRelation = 7501;

// The scripted answers look the lists up when a message arrives, so a test may change them, or
// choose a failing relation, after the objects are linked.
class IntersectionUtilsTest : public ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ASSERT_TRUE(registerScripted<incidenceRelation>(de::id::object));
        answer(incidenceRelation, de::id::stream_incident_objects, [this](sDEObject* relation, void* data) {
            // Fails before anything is streamed, so the helper receives nothing from this
            // relation.
            if (failingRelation == relation)
                return -1;
            auto* stream = static_cast<sDEObjectStream*>(data);
            // Entries are passed on as they stand, null ones included. A relation without a list
            // gets an empty one from the map and streams nothing.
            for (sDEObject* o : incident[relation])
                stream->process(stream->data, o);
            return 1;
        });
        answer(incidenceRelation, de::id::is_incident_to, [this](sDEObject* relation, void* data) {
            const auto& on = lying[relation];
            return std::ranges::count(on, static_cast<sDEObject*>(data)) > 0 ? 1 : 0;
        });
    }

    // An object controlled by a new relation, which streams incidentObjects and puts its output
    // on onObjects.
    sDEObject* controlled(sDEObject* output, std::vector<sDEObject*> incidentObjects, std::vector<sDEObject*> onObjects = {})
    {
        sDEObject* relation = DECreateObject(incidenceRelation, document, nullptr);
        // Setting and linking the output makes the new relation the controlling relation of
        // output, which is how the helpers find it.
        DESetAttribute(relation, id::out_object, 1, &output);
        DELinkOutputAttribute(relation, id::out_object);
        incident[relation] = std::move(incidentObjects);
        lying[relation] = std::move(onObjects);
        return relation;
    }

    std::map<sDEObject*, std::vector<sDEObject*>> incident;
    std::map<sDEObject*, std::vector<sDEObject*>> lying;
    // While this is null no relation fails.
    sDEObject* failingRelation = nullptr;
};

TEST_F(IntersectionUtilsTest, PointsAreTheSameWhenTheirValuesAre)
{
    sDEObject* a = point(1, 2, 3);
    // The same point as a, with weight 2: (2, 4, 6) / 2 is (1, 2, 3).
    sDEObject* b = point(2, 4, 6, 2);
    sDEObject* c = point(1, 2, 3.5);
    // A reference is followed to its target before the values are compared.
    sDEObject* toA = DECreateObject(de::id::reference, document, nullptr);
    DESetAttribute(toA, de::id::reference_target, 1, &a);
    sDEObject* undefined = DECreateObject(id::point3, document, nullptr);

    EXPECT_EQ(de::sameNumericalObjects(a, b), 1);
    EXPECT_EQ(de::sameNumericalObjects(toA, b), 1);
    EXPECT_EQ(de::sameNumericalObjects(a, c), 0);
    // An undefined object, one of another kind or a null one counts as different, not as an error.
    EXPECT_EQ(de::sameNumericalObjects(a, undefined), 0);
    EXPECT_EQ(de::sameNumericalObjects(a, plane(0, 0, 1, 0)), 0);
    EXPECT_EQ(de::sameNumericalObjects(a, nullptr), 0);
}

TEST_F(IntersectionUtilsTest, CommonObjectsAreThoseTheConstructionsPutOnBoth)
{
    sDEObject* a = line({0, 0, 0}, {1, 0, 0});
    sDEObject* b = line({0, 0, 0}, {0, 1, 0});
    sDEObject* shared = point(0, 0, 0);
    sDEObject* onB = point(5, 0, 0);
    sDEObject* onlyA = point(7, 0, 0);
    // onB lies on a by a's construction, and its own construction puts it on b as well.
    controlled(onB, {}, {b});
    controlled(onlyA, {}, {});
    // onB is found while the objects of a are walked, since its own relation puts it on b; shared
    // is confirmed when b streams it too. That gives the order onB, shared. onlyA has a relation
    // that does not put it on b, and the nulls are skipped.
    controlled(a, {shared, onB, onlyA, nullptr});
    controlled(b, {shared, nullptr});

    // The vector starts with an object that is not common, to show that old contents are cleared.
    std::vector<sDEObject*> out{onlyA};
    EXPECT_EQ(de::getCommonObjects(a, b, out), 2);
    EXPECT_EQ(out, (std::vector<sDEObject*>{onB, shared}));

    // A free object contributes nothing; its partner's list still counts.
    sDEObject* free = line({0, 0, 1}, {1, 0, 1});
    EXPECT_EQ(de::getCommonObjects(a, free, out), 0);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(de::getCommonObjects(a, nullptr, out), -1);

    // With b failing, the walk over a has already added onB, but shared still needed b's stream.
    failingRelation = DEGetControllingRelation(b);
    EXPECT_EQ(de::getCommonObjects(a, b, out), -1);
    EXPECT_EQ(out, std::vector<sDEObject*>{onB}) << "what was found before the failure stays";
}

TEST_F(IntersectionUtilsTest, KnownCommonPointsUndefineTheirNearestIntersection)
{
    sDEObject* a = line({0, 0, 0}, {1, 0, 0});
    sDEObject* b = line({0, 0, 0}, {0, 1, 1});
    struct Case {
        const char* what;
        std::vector<std::array<double, 4>> known;
        std::vector<std::array<double, 4>> computed;
        std::vector<bool> defined;
        std::vector<bool> after;
    };
    // Each known point clears the nearest computed point among those defined on entry. Known 1 and
    // 1.2 both pick 1.1, and the second does not move on to 9. In the tie both distances are 1 and
    // the first is cleared. (-2, 0, 0, -2) is divided by its weight and becomes (1, 0, 0).
    const Case cases[] = {
        {"only the second is defined and known", {{1, 2, 3, 1}}, {{1, 2, 3, 1}, {1, 2, 3, 1}}, {false, true}, {false, false}},
        {"the nearest of two", {{1, 0, 0, 1}}, {{5, 0, 0, 1}, {1.1, 0, 0, 1}}, {true, true}, {true, false}},
        {"two known points nearest the same", {{1, 0, 0, 1}, {1.2, 0, 0, 1}}, {{1.1, 0, 0, 1}, {9, 0, 0, 1}},
         {true, true}, {false, true}},
        {"a tie keeps the earlier", {{0, 0, 0, 1}}, {{0, 1, 0, 1}, {0, -1, 0, 1}}, {true, true}, {false, true}},
        {"the same point with the other sign", {{1, 0, 0, 1}}, {{3, 0, 0, 1}, {-2, 0, 0, -2}}, {true, true}, {true, false}},
        {"no known point", {}, {{1, 0, 0, 1}}, {true}, {true}},
        {"no candidate", {{1, 0, 0, 1}}, {{1, 0, 0, 1}}, {false}, {false}},
    };
    for (const auto& c : cases) {
        std::vector<sDEObject*> known;
        for (const auto& k : c.known)
            known.push_back(point(k[0], k[1], k[2], k[3]));
        // A known point has to be in both lists to count as common to a and b.
        controlled(a, known);
        controlled(b, known);
        // Points three doubles apart, as a caller's array of records.
        constexpr int stride = 6;
        // Point i starts at i * 6. Its four coordinates are followed by two fillers of -99, which
        // would spoil the distances if the stride were ignored.
        std::vector<double> points(c.computed.size() * stride, -99);
        for (std::size_t i = 0; i < c.computed.size(); ++i)
            std::copy(c.computed[i].begin(), c.computed[i].end(), points.begin() + static_cast<long>(i * stride));
        // A plain array, because std::vector<bool> packs its elements and has no bool pointer to
        // give. No case has more than two points.
        bool flags[4];
        std::copy(c.defined.begin(), c.defined.end(), flags);
        EXPECT_EQ(de::undefineKnownIntersectionPoints(a, b, stride, static_cast<int>(c.computed.size()), points.data(), flags), 0)
            << c.what;
        EXPECT_EQ(std::vector<bool>(flags, flags + c.computed.size()), c.after) << c.what;
        // The lines are reused, so their relations must go before the next case links new ones.
        DEDestroyObject(DEGetControllingRelation(a));
        DEDestroyObject(DEGetControllingRelation(b));
    }
}

TEST_F(IntersectionUtilsTest, UndefiningRefusesMissingArraysAndDegeneratePoints)
{
    sDEObject* a = line({0, 0, 0}, {1, 0, 0});
    sDEObject* b = line({0, 0, 0}, {0, 1, 0});
    double points[4] = {1, 0, 0, 1};
    bool flags[1] = {true};
    // A count of zero is refused like a missing array or object, not treated as having nothing to
    // do.
    EXPECT_EQ(de::undefineKnownIntersectionPoints(a, b, 4, 0, points, flags), -1);
    EXPECT_EQ(de::undefineKnownIntersectionPoints(a, b, 4, 1, nullptr, flags), -1);
    EXPECT_EQ(de::undefineKnownIntersectionPoints(a, b, 4, 1, points, nullptr), -1);
    EXPECT_EQ(de::undefineKnownIntersectionPoints(nullptr, b, 4, 1, points, flags), -1);

    // There must be a known point here, so that the computed one is actually measured against
    // something.
    sDEObject* known = point(1, 0, 0);
    controlled(a, {known});
    controlled(b, {known});
    // With a weight of 2^-31 and zeros elsewhere this is no point at all. The call fails and
    // leaves the flag as it was.
    double zero[4] = {0, 0, 0, std::ldexp(1.0, -31)};
    EXPECT_EQ(de::undefineKnownIntersectionPoints(a, b, 4, 1, zero, flags), -1);
    EXPECT_TRUE(flags[0]);
}

} // namespace
} // namespace g3::test
