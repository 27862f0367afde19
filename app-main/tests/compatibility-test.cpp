// The upgrade of a freshly read document, on stand-ins of the geometry module's kinds: points
// whose kernel handles the test sets, relations that put their outputs where the test says when
// they operate, and sublines.
#include "application-fixture.h"

#include "de/de-geometry-records.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <map>
#include <optional>

namespace app::test {
namespace {

using Coordinates = std::array<double, 4>;

// These two serve as attribute keys on the scripted relations; kOutput is also where the scripted
// free point on a line looks for the point it places.
constexpr int kInput = 7200;
constexpr int kOutput = 7201;
// A relation that computes one point from its input: the recomputation a document's dependants get.
constexpr int kDependant = 7202;

// The scripted answers read the members of this class when a message arrives, not when they are
// set up. A test can therefore still change recomputed between SetUp and operateNewDocument.
class CompatibilityTest : public ApplicationTest {
protected:
    void registerClassesOfTheTest() override
    {
        ASSERT_TRUE(registerScripted<id::point3>(de::id::object));
        ASSERT_TRUE(registerScripted<id::subline3>(de::id::object));
        ASSERT_TRUE(registerScripted<id::free_point_on_line3>(de::id::object));
        ASSERT_TRUE(registerScripted<id::points_by_line_and_quadric3>(de::id::object));
        ASSERT_TRUE(registerScripted<kDependant>(de::id::object));
        // Available here because the base SetUp has started the engine and loaded the modules
        // before it calls this method.
        mk = DEGetMathKernelInstance();
        ASSERT_NE(mk, nullptr);
        answer(id::point3, de::id::get_kernel_handle, [this](sDEObject* point, void* data) {
            // A point that was not made through point() has no handle and answers -1, as one
            // without kernel data.
            auto found = handles.find(point);
            if (found == handles.end())
                return -1;
            *static_cast<sMKPoint3**>(data) = found->second;
            return 1;
        });
        // A free point on a line comes out at `recomputed` unless it was given a position.
        answer(id::free_point_on_line3, de::id::set_position_from_coordinates, [this](sDEObject*, void* data) {
            auto* xyzw = static_cast<const double*>(data);
            given = Coordinates{xyzw[0], xyzw[1], xyzw[2], xyzw[3]};
            return 1;
        });
        // The first operation moves the output to recomputed, which stands for a document whose
        // stored position is lost. Once a position has been handed over, later operations put the
        // point there instead.
        answer(id::free_point_on_line3, de::id::operate, [this](sDEObject* relation, void*) {
            place(DEGetAttributeElement(relation, kOutput, 0), given.value_or(recomputed));
            return 1;
        });
        // The intersection's first output is always the upper solution.
        answer(id::points_by_line_and_quadric3, de::id::operate, [this](sDEObject* relation, void*) {
            place(DEGetAttributeElement(relation, id::out_points, 0), upper);
            place(DEGetAttributeElement(relation, id::out_points, 1), lower);
            return 1;
        });
        answer(kDependant, de::id::operate, [this](sDEObject*, void*) {
            ++dependantOperations;
            return 1;
        });
    }

    void SetUp() override
    {
        // The base must run first, as it creates the application that owns the document.
        ApplicationTest::SetUp();
        document = DECreateObject(kRecordedDocument, application, nullptr);
        ASSERT_NE(document, nullptr);
    }

    void TearDown() override
    {
        // The handles go back while the engine still runs, since the base TearDown terminates it.
        // The map also keeps the handles of points that the upgrade destroyed, so those are
        // released here too.
        for (auto& [point, handle] : handles)
            mk->DestroyPoint3(handle);
        ApplicationTest::TearDown();
    }

    void version(const wchar_t* text)
    {
        // Hands the text over as a parsed element, the way a file's version would reach the
        // document. A document that gets no such element counts as having no version.
        DEElement element{DEGetStringIndex(L"tivraml_version", 0), text};
        ASSERT_EQ(DEProcessMessage(document, de::id::parse_element, &element), 1);
    }

    // A named point of the document at a position.
    sDEObject* point(const wchar_t* name, Coordinates at)
    {
        sDEObject* p = DECreateObject(id::point3, document, nullptr);
        DEAssignSpecificID(p, DEGetStringIndex(name, 1));
        // The handle has to be in the map before place() runs, because place() looks it up with
        // at(), which throws for an unknown point.
        handles[p] = mk->CreatePoint3();
        place(p, at);
        return p;
    }

    void place(sDEObject* p, Coordinates at)
    {
        // An output slot may be empty, as when a relation has fewer outputs than its script fills.
        if (!p)
            return;
        mk->SetPointDoubleCoordinates3(at.data(), handles.at(p));
        DESetObjectStateBits(p, DE_STATE_DEFINED, DE_STATE_DEFINED);
    }

    // The point's affine position (the kernel keeps homogeneous coordinates normalised).
    Coordinates at(sDEObject* p)
    {
        Coordinates xyzw{};
        mk->GetPointDoubleCoordinates3(handles.at(p), xyzw.data());
        // Dividing in place works because the weight is the last element: x, y and z are divided
        // before it becomes 1. So (2,4,6,2) gives (1,2,3,1). Rounding to nine decimals lets tests
        // compare with ==. The weight must not be zero.
        for (double& c : xyzw)
            c = std::round(c / xyzw[3] * 1e9) / 1e9;
        return xyzw;
    }

    // Sets and links the outputs only. A test that needs inputs sets them on the returned relation
    // and links them itself, otherwise the engine does not know what depends on them.
    sDEObject* relation(int classId, int outputAttribute, std::vector<sDEObject*> outputs)
    {
        sDEObject* r = DECreateObject(classId, document, nullptr);
        DESetAttribute(r, outputAttribute, static_cast<int>(outputs.size()), outputs.data());
        DELinkOutputAttribute(r, outputAttribute);
        return r;
    }

    static bool alive(sDEObject* owner, sDEObject* object)
    {
        // The object is compared by address and not used, so the question can be asked about one
        // that has been destroyed.
        std::vector<sDEObject*> found;
        DEObjectStreamToVector toFound(found);
        sDEObjectStream stream = toFound.stream();
        DEGetMembersMatchingClass(owner, 0, &stream);
        return std::ranges::find(found, object) != found.end();
    }

    const DEMathKernel* mk = nullptr;
    sDEObject* document = nullptr;
    std::map<sDEObject*, sMKPoint3*> handles;
    // Lies away from the positions the tests give their points, so a point that was not put back
    // shows up at (5,5,5).
    Coordinates recomputed{5, 5, 5, 1};
    Coordinates upper{0, 0, 1, 1};
    Coordinates lower{0, 0, -1, 1};
    // Empty until a position is handed to the free point's relation, which makes it the evidence
    // of whether the upgrade did so.
    std::optional<Coordinates> given;
    int dependantOperations = 0;
};

TEST_F(CompatibilityTest, TheBuildInTheVersionTextDecidesTheTreatmentOfOldDocuments)
{
    // Build 318 is current and 316 is old, and so is a document without a version. A version text
    // without a readable build, whether the bracket is absent or holds no number, does not count
    // as old.
    const struct {
        const wchar_t* version;
        bool old;
    } cases[] = {
        {L"2.1.2 (318,Darwin)", false},
        {L"2.1.2 (316,Darwin)", true},
        {nullptr, true},
        {L"2.1.2", false},
        {L"2.1.2 (x)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version ? c.version : L"no version");
        // Each case needs a fresh document, because the version parsed for one case would
        // otherwise still hold in the next.
        DEDestroyObject(document);
        document = DECreateObject(kRecordedDocument, application, nullptr);
        if (c.version)
            version(c.version);
        sDEObject* orphan = DECreateObject(id::subline3, document, nullptr);
        // The name matters: an unnamed subline is removed from current documents as well, so only
        // a named one tells the two treatments apart.
        DEAssignSpecificID(orphan, DEGetStringIndex(L"orphan", 1));
        // Drops what creating and parsing recorded, leaving only the messages of the upgrade
        // itself.
        scripted().received.clear();
        EXPECT_EQ(de::operateNewDocument(document), 1);
        EXPECT_EQ(alive(document, orphan), !c.old);
        EXPECT_EQ(count(document, id::queue_document_tasks), 1);
        // The old treatment links every member before the recomputation.
        bool linkedFirst = false;
        // Only links made before the document queues its tasks count. Stopping there keeps links
        // from the later recomputation from passing for the old treatment.
        for (const auto& r : scripted().received) {
            if (r.object == document && r.message == id::queue_document_tasks)
                break;
            linkedFirst = linkedFirst || r.message == de::id::link_attributes;
        }
        EXPECT_EQ(linkedFirst, c.old);
    }
}

TEST_F(CompatibilityTest, AnUnnamedSublineGoesWithWhatIsBuiltOnIt)
{
    // A current build, so the removal below cannot come from the treatment of old documents.
    version(L"2.1.2 (318,Darwin)");
    sDEObject* helper = DECreateObject(id::subline3, document, nullptr);
    sDEObject* kept = DECreateObject(id::subline3, document, nullptr);
    DESetObjectStateBits(kept, DE_STATE_LEFT_OUT, DE_STATE_LEFT_OUT);
    sDEObject* on = point(L"on_helper", {1, 0, 0, 1});
    sDEObject* r = relation(kDependant, kOutput, {on});
    // This link makes the chain from helper through the relation to the point on_helper. Along it,
    // destroying the helper has to take the point with it, although the point has a name.
    DESetAttribute(r, kInput, 1, &helper);
    DELinkInputAttribute(r, kInput);
    EXPECT_EQ(de::operateNewDocument(document), 1);
    EXPECT_FALSE(alive(document, helper));
    EXPECT_FALSE(alive(document, on));
    EXPECT_TRUE(alive(document, kept)) << "a subline kept out of the file is the document's own";
}

TEST_F(CompatibilityTest, AFreePointOnALineGoesBackToWhereTheFileHadIt)
{
    version(L"2.1.2 (318,Darwin)");
    sDEObject* p = point(L"p", {1, 2, 3, 1});
    // Operating this relation would move p from (1,2,3) to (5,5,5); the upgrade has to notice this
    // and hand the old position back.
    relation(id::free_point_on_line3, kOutput, {p});
    // Has no output and takes p as its input, so its operation count shows whether the
    // recomputation reached what depends on p.
    sDEObject* dependant = relation(kDependant, kOutput, {});
    DESetAttribute(dependant, kInput, 1, &p);
    DELinkInputAttribute(dependant, kInput);
    EXPECT_EQ(de::operateNewDocument(document), 1);
    ASSERT_TRUE(given.has_value());
    // Compared after division by the weight, since homogeneous coordinates may arrive at another
    // scale: the quotients must be 1, 2 and 3.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR((*given)[i] / (*given)[3], i + 1, 1e-12) << "the stored position is handed over";
    EXPECT_EQ(at(p), (Coordinates{1, 2, 3, 1}));
    EXPECT_GT(dependantOperations, 0) << "what depends on the document's objects is recomputed";
}

TEST_F(CompatibilityTest, AProportionalPositionCountsAsUnmoved)
{
    version(L"2.1.2 (318,Darwin)");
    sDEObject* p = point(L"p", {1, 2, 3, 1});
    // The same point as (1,2,3,1) at twice the scale: 2/2, 4/2 and 6/2 give 1, 2 and 3. Comparing
    // the raw numbers would see a move and hand over a position needlessly.
    recomputed = {2, 4, 6, 2};
    relation(id::free_point_on_line3, kOutput, {p});
    EXPECT_EQ(de::operateNewDocument(document), 1);
    EXPECT_FALSE(given.has_value());
    EXPECT_EQ(count(nullptr, de::id::set_position_from_coordinates), 0);
}

TEST_F(CompatibilityTest, AnIntersectionKeepsTheSolutionTheFileChose)
{
    version(L"2.1.2 (318,Darwin)");
    sDEObject* p = point(L"p", lower);
    sDEObject* q = point(L"q", upper);
    // In the file's order slot 0 holds p, so operating sends p to upper and q to lower, the
    // reverse of what was stored. With the outputs exchanged, q gets upper and p gets lower, and
    // both are back in place.
    sDEObject* r = relation(id::points_by_line_and_quadric3, id::out_points, {p, q});
    EXPECT_EQ(de::operateNewDocument(document), 1);
    EXPECT_EQ(DEGetAttributeElement(r, id::out_points, 0), q);
    EXPECT_EQ(DEGetAttributeElement(r, id::out_points, 1), p);
    EXPECT_EQ(at(p), lower);
    EXPECT_EQ(at(q), upper);
}

TEST_F(CompatibilityTest, AnIntersectionThatNoSwapRepairsKeepsTheOrderOfTheFile)
{
    version(L"2.1.2 (318,Darwin)");
    // (9,9,9) is neither solution. In the file's order q at least gets its stored lower position;
    // exchanged, neither point would match, so the outputs must stay as they were.
    sDEObject* p = point(L"p", {9, 9, 9, 1});
    sDEObject* q = point(L"q", lower);
    sDEObject* r = relation(id::points_by_line_and_quadric3, id::out_points, {p, q});
    EXPECT_EQ(de::operateNewDocument(document), 1);
    EXPECT_EQ(DEGetAttributeElement(r, id::out_points, 0), p);
    EXPECT_EQ(DEGetAttributeElement(r, id::out_points, 1), q);
}

TEST_F(CompatibilityTest, AMissingDocumentIsReported)
{
    // A null document answers -1 through a reported assertion and not silently.
    EXPECT_EQ(de::operateNewDocument(nullptr), -1);
    EXPECT_TRUE(console.wrote(L"app-main/src/Compatibility"));
    EXPECT_TRUE(console.reported(L"document != 0"));
}

// The upgrade with the geometry module's own segment kind, as a polynet edge's output.
class CompatibilityWithTheKindsTest : public ApplicationTest {
protected:
    static constexpr int kEdge = 7203;

    std::vector<const wchar_t*> modules() const override { return {L"geometry3", L"interface"}; }

    void registerClassesOfTheTest() override
    {
        // Built on the module's own edge kind, so the upgrade treats it as a polynet edge while
        // the test catches the position it is given. The base kind must exist by then, which is
        // why geometry3 is among the modules.
        ASSERT_TRUE(registerScripted<kEdge>(id::edge_of_polynet3));
        answer(kEdge, de::id::set_position_from_coordinates, [this](sDEObject*, void* data) {
            auto* xyzw = static_cast<const double*>(data);
            // Eight numbers are two homogeneous points of four, one for each end of the segment.
            ends.assign(xyzw, xyzw + 8);
            return 1;
        });
    }

    std::vector<double> ends;
};

TEST_F(CompatibilityWithTheKindsTest, APolynetEdgeGoesBackToTheEndsOfItsSegment)
{
    for (int code : {DE_SUBLINE_SEGMENT, DE_SUBLINE_RAY}) {
        // Otherwise the ends recorded for the segment would still be there when the ray is
        // checked.
        ends.clear();
        sDEObject* document = DECreateObject(kRecordedDocument, application, nullptr);
        DEElement version{DEGetStringIndex(L"tivraml_version", 0), L"2.1.2 (318,Darwin)"};
        ASSERT_EQ(DEProcessMessage(document, de::id::parse_element, &version), 1);
        sDEObject* edge = DECreateObject(kEdge, document, nullptr);
        DEAssignSpecificID(edge, DEGetStringIndex(L"edge", 1));
        sDEObject* side = DECreateObject(id::subline3, document, nullptr);
        // Named so that it is not taken for an unnamed helper subline, which the upgrade would
        // remove together with what is built on it.
        DEAssignSpecificID(side, DEGetStringIndex(L"side", 1));
        DEElement value{de::id::value, L"(0,0,0,1)(3,0,0,1)"};
        ASSERT_EQ(DEProcessMessage(side, de::id::parse_element, &value), 1);
        DESubline3Info info{};
        // Reads the whole record, changes only its type and writes it back, so segment and ray
        // share the same two points.
        ASSERT_EQ(DEProcessMessage(side, id::get_subline3_info, &info), 1);
        info.type = code;
        // The module's message, by its key: the application names only what it sends itself.
        DEProcessMessage(side, DEGetStringIndex(L"set_subline3_info", 0), &info);
        DESetAttribute(edge, id::out_subline, 1, &side);
        DELinkOutputAttribute(edge, id::out_subline);
        EXPECT_EQ(de::operateNewDocument(document), 1);
        if (code == DE_SUBLINE_RAY) {
            EXPECT_TRUE(ends.empty()) << "only a segment has ends to go back to";
        } else {
            ASSERT_EQ(ends.size(), 8u);
            // Indices 0 and 3 are x and weight of the first end, 4 and 7 those of the second,
            // which gives the x values 0 and 3 of the parsed text.
            EXPECT_NEAR(ends[0] / ends[3], 0, 1e-12);
            EXPECT_NEAR(ends[4] / ends[7], 3, 1e-12);
        }
        DEDestroyObject(document);
    }
}

} // namespace
} // namespace app::test
