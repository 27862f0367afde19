// The construction tools as the application's data defines them, read from the generated tools
// file and clicked through the document: the tool offers each click to its members, whose flags
// decide with the Alt key which of them takes the picks.
#include "geometry-document-fixture.h"

#include <vector>

namespace ui::test {
namespace {

// Finds a tool by its name among the application's tools, activates it and clicks it through
// objects of the document. Two things are then read: the answer of each click and the number of
// relations of a class in the document. In these tests a pick that is taken with more to come
// answers 1, the one that completes a relation 2 and a refused one 0. The tool must be activated
// before the clicks are sent, since the events themselves name only the object and the modifiers.
constexpr int optionKey = 8;

namespace perpendicular {
constexpr int lineToLine = geometry::line_perpendicular_to_line_by_point3;
constexpr int lineToLineInPlane = geometry::line_perpendicular_to_line_in_plane_by_point3;
constexpr int lineToPlane = geometry::line_perpendicular_to_plane_by_point3;
constexpr int planeToLine = geometry::plane_perpendicular_to_line_by_point3;
// Counted together for each row of the perpendicular test, so a relation of the wrong class is
// noticed as well as a missing one.
constexpr int classes[] = {lineToLine, lineToLineInPlane, lineToPlane, planeToLine};
} // namespace perpendicular

class ConstructionToolTest : public GeometryDocumentTest {
protected:
    void SetUp() override
    {
        GeometryDocumentTest::SetUp();
        loadApplicationTools();
    }

    // The answers of the clicks on the objects in turn, Alt held or not.
    std::vector<int> clicks(std::vector<sDEObject*> picked, int modifiers)
    {
        std::vector<int> answers;
        for (sDEObject* object : picked) {
            // One event per object, naming it alone: two picks are two clicks, and answers[i]
            // belongs to picked[i]. A refusal does not end the loop.
            Event e = over(clickEvent, {object}, 0, 0, modifiers);
            answers.push_back(send(e));
        }
        return answers;
    }

    std::size_t perpendicularsMade(int relationClass) { return membersOf(relationClass).size(); }
};

TEST_F(ConstructionToolTest, ThePerpendicularToolMakesWhatThePicksAndTheAltKeyAskFor)
{
    sDEObject* perpendicularTool = applicationTool(L"perpendicular_tool");
    ASSERT_NE(perpendicularTool, nullptr);
    // The ground plane z = 0 with the line y = 0 in it; a point in the plane on the line, one in
    // the plane off it and one above the plane.
    sDEObject* a = freePoint(0, 0, 0);
    sDEObject* b = freePoint(4, 0, 0);
    sDEObject* c = freePoint(0, 4, 0);
    sDEObject* line = construct(geometry::line_by_two_points3, geometry::out_line, geometry::line3, {a, b});
    sDEObject* plane = construct(geometry::plane_by_three_points3, geometry::out_plane, geometry::plane3, {a, b, c});
    sDEObject* onLine = freePoint(2, 0, 0);
    sDEObject* inPlane = freePoint(2, 3, 0);
    sDEObject* above = freePoint(1, 1, 5);

    struct Case {
        const char* what;
        std::vector<sDEObject*> picks;
        int modifiers;
        int made; // the class made by the last click, 0 for a refusal
    };
    // The first two rows share their picks, and so do the next two, so only Alt can account for
    // the different outcome. The last row starts with the point, and with three picks.
    const Case cases[] = {
        {"a line and a point", {line, inPlane}, 0, perpendicular::planeToLine},
        {"a line and a point with Alt", {line, inPlane}, optionKey, perpendicular::lineToLine},
        {"a plane and a point", {plane, above}, 0, perpendicular::lineToPlane},
        {"a plane and a point off it with Alt", {plane, above}, optionKey, 0},
        {"a point on a line, the line and a plane with Alt", {onLine, line, plane}, optionKey, perpendicular::lineToLineInPlane},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Activated again for each row, so the last row does not go straight on from the refusal
        // before it.
        activate(perpendicularTool);
        // The rows share one document and relations pile up in it, so each count is compared with
        // the one taken just before the clicks.
        std::vector<std::size_t> before;
        for (int made : perpendicular::classes)
            before.push_back(perpendicularsMade(made));
        const std::vector<int> answers = clicks(c.picks, c.modifiers);
        // Only the last answer is compared; the earlier clicks of a row are not checked here.
        EXPECT_EQ(answers.back(), c.made ? 2 : 0);
        for (std::size_t k = 0; k < std::size(perpendicular::classes); ++k) {
            const int relationClass = perpendicular::classes[k];
            // For the first row planeToLine must grow by one and the other three stay as they
            // were; for the refused row none may grow.
            EXPECT_EQ(perpendicularsMade(relationClass), before[k] + (relationClass == c.made ? 1 : 0))
                << "relations of class " << relationClass;
        }
        if (c.made) {
            sDEObject* made = membersOf(c.made).back();
            // Of the four classes only planeToLine puts out a plane; the other three put out a
            // line.
            const int output = c.made == perpendicular::planeToLine ? geometry::out_plane : geometry::out_line;
            // A relation can exist while its output is undefined, so the count alone would not
            // show that the geometry worked out.
            EXPECT_GT(DECheckObjectStateBits(DEGetAttributeElement(made, output, 0), DE_STATE_DEFINED, DE_STATE_DEFINED), 0)
                << "the perpendicular is defined";
        }
    }
}

TEST_F(ConstructionToolTest, TheIntersectionToolMakesTheCrossingOfALineAndAPlane)
{
    sDEObject* intersectionTool = applicationTool(L"intersection_tool");
    ASSERT_NE(intersectionTool, nullptr);
    sDEObject* plane = construct(geometry::plane_by_three_points3, geometry::out_plane, geometry::plane3,
                                 {freePoint(0, 0, 0), freePoint(4, 0, 0), freePoint(0, 4, 0)});
    sDEObject* line = construct(geometry::line_by_two_points3, geometry::out_line, geometry::line3,
                                {freePoint(1, 1, 1), freePoint(3, 2, 3)});
    activate(intersectionTool);
    EXPECT_EQ(clicks({line, plane}, 0), (std::vector<int>{1, 2}));
    const std::vector<sDEObject*> crossings = membersOf(geometry::point_by_line_and_plane3);
    ASSERT_EQ(crossings.size(), 1u);
    // The line runs from (1, 1, 1) in direction (2, 1, 2) and meets z = 0 at parameter -0.5: (1 -
    // 1, 1 - 0.5, 1 - 1) = (0, 0.5, 0). That lies outside the stretch between the two points, so
    // the line must count as unbounded.
    EXPECT_TRUE(isAt(DEGetAttributeElement(crossings[0], geometry::out_point, 0), {0, 0.5, 0}));
}

TEST_F(ConstructionToolTest, TheCopyToolPutsItsCubeOnThreeClickedPoints)
{
    sDEObject* copyTool = applicationTool(L"polyhedron_copy_tool");
    ASSERT_NE(copyTool, nullptr);
    activate(copyTool);
    // The points are three successive corners of a square of side 2, so they fit a face of a cube
    // without distortion.
    const std::vector<int> answers = clicks({freePoint(0, 0, 0), freePoint(2, 0, 0), freePoint(2, 2, 0)}, 0);
    EXPECT_EQ(answers, (std::vector<int>{1, 1, 2}));
    const std::vector<sDEObject*> copies = membersOf(geometry::polynet_copy_by_three_points3);
    ASSERT_EQ(copies.size(), 1u);
    sDEObject* cube = DEGetAttributeElement(copies[0], geometry::out_polynet, 0);
    EXPECT_GT(DECheckObjectStateBits(cube, DE_STATE_DEFINED, DE_STATE_DEFINED), 0);
    DEPolynet3Info info{};
    // The message fills in the handle that the face count below needs, so a failure has to end the
    // test here.
    ASSERT_EQ(DEProcessMessage(cube, geometry::get_polynet3_info, &info), 1);
    EXPECT_EQ(mk->GetNetNFaces(info.handle), 6) << "the copy is a cube";
}

} // namespace
} // namespace ui::test
