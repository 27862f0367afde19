// The protocol every construction shares, checked once over all of them: how each
// registers, links, takes arities, describes itself, answers its flags, refuses records it
// cannot read, and leaves its outputs undefined when an input is.
#include "construction-fixture.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace g3::test {
namespace {

// One input attribute of a construction as the tests need it: which attribute to fill, how many
// objects to put there, and whether the arity query must also accept a larger number.
struct Attribute {
    int id;
    // The number of objects the linking and description tests store in the attribute, and the
    // count the arity query must accept. One more than this must be refused unless orMore is set:
    // for five coplanar lines, 5 is answered with 1 and 6 with 0.
    int count;
    // Whether any larger count is allowed as well.
    bool orMore = false;
};

// What the protocol tests expect of one construction. The rows fill this struct by position, so a
// new field belongs at the end with a default; put anywhere else, it shifts the values of the
// existing rows. The same holds for a row that needs a late field: it has to write out the
// defaults before it, as the point pairs do with an empty describedAt ahead of the output count 2.
struct Kind {
    int id;
    // Used in two ways: it labels the failure messages, and it is handed to console.reported
    // together with the text of the failed condition. A wrong path here therefore fails the
    // null-record checks even when the construction behaves.
    const wchar_t* source;
    // The class the tests create their outputs from. The objects go into outputAttribute, and an
    // output made with this class is also what the expected type word is taken from.
    int outputKind;
    int outputAttribute;
    // The order matters, because the description test strings the objects of these attributes
    // together in this order. A vector sum, with one origin and two vectors, gives the origin
    // index 0 and the vectors 1 and 2.
    std::vector<Attribute> inputs;
    // None for a relation that leaves its text fields to the base.
    const wchar_t* descriptionKey;
    // False for a construction that is not made by picking: its prototype must answer 0 to an
    // empty pick list instead of asking for a first pick.
    bool takesPicks;
    // The definition element that ties the tool to a modifier key, or 0 for a construction without
    // one. A nonzero value also makes the tests expect a rep on the relation under the
    // construction's own class id.
    int flagKey;
    // The places in the description of the inputs in attribute order, when they differ from it;
    // -1 for an input the description does not name.
    std::vector<int> describedAt = {};
    // The elements of the output attribute.
    int outputCount = 1;
    // Constructor flags beyond those every construction answers.
    int moreFlags = 0;
};

// The table the looping tests share. Adding a row enrols a construction in each of those loops, so
// the row has to be right in every field, not just the ones a particular test is about.
// Constructions used further down, such as polynet_convex_by_n_points3, can do without a row; they
// are then tested only where they are named.
const std::vector<Kind>& kinds()
{
    // Built on the first call and kept for the rest of the run, so callers may hold references to
    // its rows. Several rows share a description key, the intersections of two objects for
    // example, so a key does not identify a construction.
    static const std::vector<Kind> all = {
        {id::line_by_two_points3, L"src/line-by-two-points3", id::line3, id::out_line, {{id::in_points, 2}},
         L"lbtp3_description_string", true, 0},
        {id::line_by_two_planes3, L"src/line-by-two-planes3", id::line3, id::out_line, {{id::in_planes, 2}},
         L"lbtpl3_description_string", true, 0},
        {id::line_of_subline3, L"src/line-of-subline3", id::line3, id::out_line, {{id::in_subline, 1}},
         L"losl3_description_string", false, 0},
        {id::line_of_vector3, L"src/line-of-vector3", id::line3, id::out_line, {{id::in_vector, 1}},
         L"lov3_description_string", false, 0},
        {id::line_parallel_to_line_by_point3, L"src/line-parallel-to-line-by-point3", id::line3, id::out_line,
         {{id::in_line, 1}, {id::in_point, 1}}, L"lpatlbp3_description_string", true, 0},
        {id::line_perpendicular_to_line_by_point3, L"src/line-perpendicular-to-line-by-point3", id::line3, id::out_line,
         {{id::in_line, 1}, {id::in_point, 1}}, L"lpetlbp3_description_string", true, id::tool_disabled_unless_ctrl},
        {id::line_perpendicular_to_line_in_plane_by_point3, L"src/line-perpendicular-to-line-in-plane-by-point3", id::line3,
         id::out_line, {{id::in_line, 1}, {id::in_plane, 1}, {id::in_point, 1}}, L"lptlipbp3_description_string", true,
         id::tool_disabled_unless_ctrl},
        {id::line_perpendicular_to_plane_by_point3, L"src/line-perpendicular-to-plane-by-point3", id::line3, id::out_line,
         {{id::in_plane, 1}, {id::in_point, 1}}, L"lptpbp3_description_string", true, id::tool_disabled_if_ctrl},
        {id::plane_by_three_points3, L"src/plane-by-three-points3", id::plane3, id::out_plane, {{id::in_points, 3}},
         L"plbtp3_description_string", true, 0},
        {id::plane_bisector_by_three_points3, L"src/plane-bisector-by-three-points3", id::plane3, id::out_plane,
         {{id::in_points, 3}}, L"pbbtp3_description_string", true, 0},
        {id::plane_by_line_and_point3, L"src/plane-by-line-and-point3", id::plane3, id::out_plane,
         {{id::in_line, 1}, {id::in_point, 1}}, L"plblap3_description_string", true, 0},
        {id::plane_by_two_coplanar_lines3, L"src/plane-by-two-coplanar-lines3", id::plane3, id::out_plane,
         {{id::in_lines, 2}}, L"plbtcl3_description_string", true, 0},
        {id::plane_of_subplane3, L"src/plane-of-subplane3", id::plane3, id::out_plane, {{id::in_subplane, 1}},
         L"posp3_description_string", false, 0},
        {id::plane_parallel_to_plane_by_point3, L"src/plane-parallel-to-plane-by-point3", id::plane3, id::out_plane,
         {{id::in_plane, 1}, {id::in_point, 1}}, L"plptplbp3_description_string", true, 0},
        {id::plane_perpendicular_bisector_of_segment3, L"src/plane-perpendicular-bisector-of-segment3", id::plane3,
         id::out_plane, {{id::in_segment, 1}}, L"ppbos_description_string", true, 0},
        {id::plane_perpendicular_bisector_of_two_points3, L"src/plane-perpendicular-bisector-of-two-points3", id::plane3,
         id::out_plane, {{id::in_points, 2}}, L"ppbotp_description_string", true, 0},
        {id::plane_perpendicular_to_line_by_point3, L"src/plane-perpendicular-to-line-by-point3", id::plane3, id::out_plane,
         {{id::in_line, 1}, {id::in_point, 1}}, L"plptlbp3_description_string", true, id::tool_disabled_if_ctrl},
        {id::half_plane_by_line_and_point3, L"src/half-plane-by-line-and-point3", id::subplane3, id::out_subplane,
         {{id::in_line, 1}, {id::in_point, 1}}, L"hpblap3_description_string", true, 0},
        {id::half_plane_by_three_points3, L"src/half-plane-by-three-points3", id::subplane3, id::out_subplane,
         {{id::in_points, 3}}, L"hpbtp3_description_string", true, 0},
        {id::point_by_line_and_plane3, L"src/point-by-line-and-plane3", id::point3, id::out_point,
         {{id::in_line, 1}, {id::in_plane, 1}}, L"pbxx3_description_string", true, 0},
        {id::point_by_three_numbers3, L"src/point-by-three-numbers3", id::point3, id::out_point, {{id::in_coords, 3}},
         L"pbtn3_description_string", true, 0},
        {id::point_by_three_planes3, L"src/point-by-three-planes3", id::point3, id::out_point, {{id::in_planes, 3}},
         L"pbxxx3_description_string", true, 0},
        {id::point_by_two_coplanar_lines3, L"src/point-by-two-coplanar-lines3", id::point3, id::out_point,
         {{id::in_lines, 2}}, L"pbxx3_description_string", true, 0},
        {id::point_middle_of_segment3, L"src/point-middle-of-segment3", id::point3, id::out_point, {{id::in_subline, 1}},
         L"pmos3_description_string", true, 0},
        {id::point_middle_of_two_points3, L"src/point-middle-of-two-points3", id::point3, id::out_point,
         {{id::in_points, 2}}, L"pmotp3_description_string", true, 0},
        {id::vector_by_two_points3, L"src/vector-by-two-points3", id::vector3, id::out_vector,
         {{id::in_origin, 1}, {id::in_end, 1}}, L"vbtp3_description_string", true, 0},
        {id::vector_crossprod_of_two_vectors3, L"src/vector-crossprod-of-two-vectors3", id::vector3, id::out_vector,
         {{id::in_origin, 1}, {id::in_vectors, 2}}, L"vcpotv3_description_string", true, 0},
        {id::vector_sum_of_two_vectors3, L"src/vector-sum-of-two-vectors3", id::vector3, id::out_vector,
         {{id::in_origin, 1}, {id::in_vectors, 2}}, L"vsotv3_description_string", true, 0},
        {id::ray_by_two_points3, L"src/ray-by-two-points3", id::subline3, id::out_subline,
         {{id::in_origin, 1}, {id::in_point, 1}}, L"rbtp3_description_string", true, 0},
        {id::sector_by_three_points3, L"src/sector-by-three-points3", id::subplane3, id::out_subplane,
         {{id::in_origin, 1}, {id::in_points, 2}}, L"srbtp3_description_string", true, 0},
        {id::segment_by_two_points3, L"src/segment-by-two-points3", id::subline3, id::out_subline, {{id::in_points, 2}},
         L"sbtp3_description_string", true, 0},
        {id::box_by_two_points3, L"src/box-by-two-points3", id::polynet3, id::out_polynet, {{id::in_points, 2}},
         L"bbtp3_description_string", true, 0},
        {id::triangle_by_three_points3, L"src/triangle-by-three-points3", id::subplane3, id::out_subplane,
         {{id::in_points, 3}}, L"tbtp3_description_string", true, 0},
        {id::sphere_by_center_and_point3, L"src/sphere-by-center-and-point3", id::quadric3, id::out_quadric,
         {{id::in_center, 1}, {id::in_point, 1}}, L"sbcap3_description_string", true, 0},
        {id::sphere_by_center_and_radius3, L"src/sphere-by-center-and-radius3", id::quadric3, id::out_quadric,
         {{id::in_center, 1}, {id::in_radius, 1}}, L"sbcas3_description_string", true, 0},
        {id::sphere_by_four_points3, L"src/sphere-by-four-points3", id::quadric3, id::out_quadric, {{id::in_points, 4}},
         L"sbfp3_description_string", true, 0},
        {id::circle_arc_by_three_points3, L"src/circle-arc-by-three-points3", id::subconic3, id::out_subconic,
         {{id::in_points, 3}}, L"cabtp3_description_string", true, 0},
        {id::circle_by_axis_and_point3, L"src/circle-by-axis-and-point3", id::conic3, id::out_conic,
         {{id::in_line, 1}, {id::in_point, 1}}, L"cbaap3_description_string", true, 0},
        {id::circle_by_three_points3, L"src/circle-by-three-points3", id::conic3, id::out_conic, {{id::in_points, 3}},
         L"cbtp3_description_string", true, 0},
        {id::circle_by_two_spheres3, L"src/circle-by-two-spheres3", id::conic3, id::out_conic, {{id::in_spheres, 2}},
         L"cbts3_description_string", true, 0},
        {id::circle_on_plane_by_center_and_point3, L"src/circle-on-plane-by-center-and-point3", id::conic3,
         id::out_conic, {{id::in_center, 1}, {id::in_point, 1}, {id::in_plane, 1}}, L"copbcap3_description_string", true, 0,
         {1, 2, 0}},
        {id::circle_on_plane_by_center_and_radius3, L"src/circle-on-plane-by-center-and-radius3", id::conic3,
         id::out_conic, {{id::in_center, 1}, {id::in_radius, 1}, {id::in_plane, 1}}, L"copbcas3_description_string", true,
         0, {1, 2, 0}},
        {id::conic_by_five_coplanar_lines3, L"src/conic-by-five-coplanar-lines3", id::conic3, id::out_conic,
         {{id::in_lines, 5}}, L"cbfcl3_description_string", true, 0},
        {id::conic_by_five_coplanar_points3, L"src/conic-by-five-coplanar-points3", id::conic3, id::out_conic,
         {{id::in_points, 5}}, L"cbfcp3_description_string", true, 0},
        {id::conic_by_quadric_and_plane3, L"src/conic-by-quadric-and-plane3", id::conic3, id::out_conic,
         {{id::in_quadric, 1}, {id::in_plane, 1}}, L"cbqap3_description_string", true, 0},
        {id::conic_of_subconic3, L"src/conic-of-subconic3", id::conic3, id::out_conic, {{id::in_subconic, 1}},
         L"cosc3_description_string", false, 0},
        {id::cone_by_conic_and_point3, L"src/cone-by-conic-and-point3", id::quadric3, id::out_quadric,
         {{id::in_conic, 1}, {id::in_point, 1}}, L"cbcap3_description_string", true, 0},
        {id::cylinder_by_axis_and_point3, L"src/cylinder-by-axis-and-point3", id::quadric3, id::out_quadric,
         {{id::in_point, 1}, {id::in_line, 1}}, L"cybaap3_description_string", true, 0, {1, 0}},
        {id::cylinder_product_of_conic_and_line3, L"src/cylinder-product-of-conic-and-line3", id::quadric3,
         id::out_quadric, {{id::in_line, 1}, {id::in_conic, 1}}, L"cpocal3_description_string", true, 0, {1, 0}},
        {id::cylinder_product_of_conic_and_vector3, L"src/cylinder-product-of-conic-and-vector3", id::quadric3,
         id::out_quadric, {{id::in_vector, 1}, {id::in_conic, 1}}, L"cpocav3_description_string", true, 0, {1, 0}},
        {id::points_by_line_and_conic3, L"src/points-by-line-and-conic3", id::point3, id::out_points,
         {{id::in_line, 1}, {id::in_conic, 1}}, L"pbxx3_description_string", true, 0, {}, 2},
        {id::points_by_two_circles3, L"src/points-by-two-circles3", id::point3, id::out_points, {{id::in_circles, 2}},
         L"pbxx3_description_string", true, 0, {}, 2},
        {id::points_by_two_coplanar_circles3, L"src/points-by-two-coplanar-circles3", id::point3, id::out_points,
         {{id::in_circles, 2}}, L"pbxx3_description_string", true, 0, {}, 2},
        {id::points_by_line_and_quadric3, L"src/points-by-line-and-quadric3", id::point3, id::out_points,
         {{id::in_line, 1}, {id::in_quadric, 1}}, L"pbxx3_description_string", true, 0, {}, 2},
        {id::points_by_plane_and_conic3, L"src/points-by-plane-and-conic3", id::point3, id::out_points,
         {{id::in_plane, 1}, {id::in_conic, 1}}, L"pbxx3_description_string", true, 0, {}, 2},
        {id::points_by_three_surfaces3, L"src/points-by-three-surfaces3", id::point3, id::out_points,
         {{id::in_surfaces, 3}}, L"pbxxx3_description_string", false, 0, {}, 2},
        {id::points_by_circle_and_sphere3, L"src/points-by-circle-and-sphere3", id::point3, id::out_points,
         {{id::in_circle, 1}, {id::in_sphere, 1}}, L"pbxx3_description_string", true, 0, {}, 2},
        {id::polar_line_by_point_and_conic3, L"src/polar-line-by-point-and-conic3", id::line3, id::out_line,
         {{id::in_point, 1}, {id::in_conic, 1}}, nullptr, true, 0},
        {id::polar_plane_by_point_and_quadric3, L"src/polar-plane-by-point-and-quadric3", id::plane3, id::out_plane,
         {{id::in_point, 1}, {id::in_quadric, 1}}, L"pplbpaq3_description_string", true, 0},
        {id::polar_point_by_line_and_conic3, L"src/polar-point-by-line-and-conic3", id::point3, id::out_point,
         {{id::in_line, 1}, {id::in_conic, 1}}, L"pplc3_description_string", true, 0},
        {id::polar_point_by_plane_and_quadric3, L"src/polar-point-by-plane-and-quadric3", id::point3, id::out_point,
         {{id::in_plane, 1}, {id::in_quadric, 1}}, L"pppq3_description_string", true, 0},
        {id::regular_polygon_by_axis_and_point3, L"src/regular-polygon-by-axis-and-point3", id::subplane3,
         id::out_subplane, {{id::in_line, 1}, {id::in_point, 1}}, L"rpbaap3_description_string", true, 0},
        {id::regular_polygon_on_plane_by_center_and_point3, L"src/regular-polygon-on-plane-by-center-and-point3",
         id::subplane3, id::out_subplane, {{id::in_plane, 1}, {id::in_center, 1}, {id::in_point, 1}},
         L"rpopbcap3_description_string", true, 0},
        {id::point_by_real_and_line3, L"src/point-by-real-and-line3", id::point3, id::out_point,
         {{id::in_line, 1}, {id::in_real, 1}, {id::in_origin, 1}}, L"pbrax3_description_string", true, 0, {1, 0, 2}},
        {id::point_by_real_and_conic3, L"src/point-by-real-and-conic3", id::point3, id::out_point,
         {{id::in_conic, 1}, {id::in_real, 1}, {id::in_origin, 1}}, L"pbrax3_description_string", true, 0, {1, 0, 2}},
        {id::reference_polynet_on_regular_polygon3, L"src/reference-polynet-on-regular-polygon3", id::polynet3,
         id::out_polynet, {{id::in_support, 1}}, L"rporp_description_string", true, 0},
        {id::reference_polynet_on_plane_by_face_center_and_point3,
         L"src/reference-polynet-on-plane-by-face-center-and-point3", id::polynet3, id::out_polynet,
         {{id::in_plane, 1}, {id::in_center, 1}, {id::in_point, 1}}, L"rpopbfcap3_description_string", true, 0},
        {id::tetrahedron_by_four_points3, L"src/tetrahedron-by-four-points3", id::polynet3, id::out_polynet,
         {{id::in_points, 4}}, L"tbfp3_description_string", true, 0},
        {id::polynet_product_of_subplane_and_vector3, L"src/polynet-product-of-subplane-and-vector3", id::polynet3,
         id::out_polynet, {{id::in_vector, 1}, {id::in_subplane, 1}}, L"pposav_description_string", true, 0, {1, 0}},
        {id::polynet_by_polygon_and_point3, L"src/polynet-by-polygon-and-point3", id::polynet3, id::out_polynet,
         {{id::in_point, 1}, {id::in_subplane, 1}}, L"pbpap_description_string", true, 0, {1, 0}},
        {id::polynet_intersection_with_half_space3, L"src/polynet-intersection-with-half-space3", id::polynet3,
         id::out_polynet, {{id::in_point, 1}, {id::in_plane, 1}, {id::in_polynet, 1}}, L"piwhs3_cut_description_string",
         true, 0, {2, 1, 0}},
        {id::polygon_by_n_coplanar_points3, L"src/polygon-by-n-coplanar-points3", id::subplane3, id::out_subplane,
         {{id::in_points, 3, true}}, L"pbncp3_description_string", true, 0, {}, 1, 0x2000},
        {id::polynet_intersection_with_visible_half_space3, L"src/polynet-intersection-with-visible-half-space3",
         id::polynet3, id::out_polynet, {{id::in_point, 1}, {id::in_plane, 1}, {id::in_polynet, 1}},
         L"piwvhs3_cut_description_string", true, 0, {-1, 1, 0}},
    };
    return all;
}

using ConstructionProtocolTest = ConstructionTest;

// A relation without text fields of its own writes no description and no type: the base answers.
void expectTextFieldsLeftToTheBase(sDEObject* relation, const wchar_t* source)
{
    // Both names get their own record and their own output pieces, so text written for the first
    // cannot be mistaken for text written for the second.
    for (const wchar_t* name : {L"desc", L"type"}) {
        Pieces out;
        DEGetTextField gtf{};
        gtf.name = name;
        gtf.out = &out.stream;
        // The answer and the output are checked separately: a handler could write part of a text
        // and still answer 0, and that part would then stand in front of whatever the base writes.
        EXPECT_EQ(DEProcessMessage(relation, de::id::get_text_field, &gtf), 0) << source << " " << name;
        EXPECT_TRUE(out.all().empty()) << source << " " << name;
    }
}

TEST_F(ConstructionProtocolTest, EveryConstructionIsABuiltRelationWithItsFlagRep)
{
    // A relation must be registered with a message procedure and derive from the plain object
    // class but not from the geometric one. The class queries are compared with "greater than 0"
    // and "equal to 0", so a negative answer would fail both.
    for (const Kind& k : kinds()) {
        EXPECT_NE(DEGetClassMessageProc(k.id), nullptr) << k.source;
        EXPECT_GT(DEIsClassA(k.id, de::id::object), 0) << k.source;
        EXPECT_EQ(DEIsClassA(k.id, de::id::geometric_object), 0) << k.source;
        sDEObject* relation = DECreateObject(k.id, document, nullptr);
        // An assertion, because the relation is passed on to DEGetRep. It ends the whole test, so
        // the rows after a class that cannot be created are not looked at in that run.
        ASSERT_NE(relation, nullptr) << k.source;
        // The rep is looked up under the construction's own class id, not under the id of the
        // flag. Rows without a flag are not checked for one.
        if (k.flagKey) {
            EXPECT_NE(DEGetRep(relation, k.id), nullptr) << k.source;
        }
    }
}

// Linking makes the relation the output's controlling relation and an observer of each input,
// so that moving an input schedules it.
TEST_F(ConstructionProtocolTest, LinkingMakesTheOutputAndObservesTheInputs)
{
    // Each row gets its own relation and its own inputs, so an observer found on an input can only
    // have come from linking the relation of the same row.
    for (const Kind& k : kinds()) {
        sDEObject* relation = DECreateObject(k.id, document, nullptr);
        std::vector<sDEObject*> inputs;
        for (const Attribute& a : k.inputs) {
            // Points fill the attributes here whatever kind of object a construction computes
            // from. The test sends the link message and does not send operate, so what matters is
            // that the objects are stored, not that they make sense as lines, planes or numbers.
            std::vector<sDEObject*> objects;
            for (int i = 0; i < a.count; ++i)
                objects.push_back(point(i, 0, 0));
            DESetAttribute(relation, a.id, a.count, objects.data());
            // The objects of the separate attributes are gathered in one list so that the check at
            // the end covers each input, including those of a second or third attribute.
            inputs.insert(inputs.end(), objects.begin(), objects.end());
        }
        sDEObject* out = DECreateObject(k.outputKind, document, nullptr);
        // A single output is enough for linking, also for the rows with two outputs. The
        // attributes have to be filled before the link message is sent, since linking works on
        // what the relation holds at that moment.
        DESetAttribute(relation, k.outputAttribute, 1, &out);
        EXPECT_EQ(DEProcessMessage(relation, de::id::link_attributes, nullptr), 1) << k.source;
        // The two sides of a link are checked from the linked objects rather than from the
        // relation: the output must name the relation as its controller, and each input must list
        // it as an observer of the input link kind.
        EXPECT_EQ(DEGetControllingRelation(out), relation) << k.source;
        for (sDEObject* input : inputs)
            EXPECT_EQ(DEGetFirstMatchingObserver(input, DE_LINK_INPUT, k.id), relation) << k.source;
    }
}

TEST_F(ConstructionProtocolTest, ArityAllowsTheListedCountsAndPassesOthersToTheBase)
{
    for (const Kind& k : kinds()) {
        sDEObject* relation = DECreateObject(k.id, document, nullptr);
        // Asks the relation whether an attribute may hold the given number of elements. The count
        // comes first in the record and the attribute second; both are plain integers, so swapping
        // them would compile without complaint.
        auto arity = [&](int count, int attribute) {
            DEQueryAttributeArity qaa{count, attribute};
            return DEProcessMessage(relation, de::id::query_attribute_arity, &qaa);
        };
        // The output is tested at its exact count and one above. For an intersection with two
        // points, 2 must be allowed and 3 refused; for a construction with one output, 1 allowed
        // and 2 refused.
        EXPECT_EQ(arity(k.outputCount, k.outputAttribute), 1) << k.source;
        EXPECT_EQ(arity(k.outputCount + 1, k.outputAttribute), 0) << k.source;
        for (const Attribute& a : k.inputs) {
            // Counts below the listed one are not tried, because the answer for a single element
            // comes from the base and would say nothing about this construction. For the polygon
            // row, which lists 3 or more, both 3 and 4 must be answered with 1.
            EXPECT_EQ(arity(a.count, a.id), 1) << k.source;
            // The base takes one element of any attribute and no other count.
            EXPECT_EQ(arity(a.count + 1, a.id), a.orMore ? 1 : 0) << k.source;
        }
        // A message without its record must give -1 and a report that names the condition, which
        // tells it apart from the 0 that means the count is not allowed.
        EXPECT_EQ(DEProcessMessage(relation, de::id::query_attribute_arity, nullptr), -1) << k.source;
        EXPECT_TRUE(console.reported(k.source, L"qaa != 0")) << k.source;
    }
}

TEST_F(ConstructionProtocolTest, TheDescriptionNamesTheInputsAsStoredInAttributeOrder)
{
    // Each description becomes five numbered slots, enough for the conics with five inputs. A slot
    // that no input fills stays in the text as it is, which shows both where an input went and
    // which places were left alone. Rows that share a key simply register the same text again.
    for (const Kind& k : kinds())
        if (k.descriptionKey)
            addString(k.descriptionKey, L"[${0}|${1}|${2}|${3}|${4}]");
    // Serves the two checks at the end of the test: this text must turn up for a request with the
    // prefix "pre" on a line of a subline, whose plain key is the same without "pre_".
    addString(L"pre_losl3_description_string", L"prefixed ${0}");
    for (const Kind& k : kinds()) {
        sDEObject* relation = DECreateObject(k.id, document, nullptr);
        if (!k.descriptionKey) {
            expectTextFieldsLeftToTheBase(relation, k.source);
            continue;
        }
        // The expected text of each input, in attribute order. An input appears as a reference
        // with its object id, so an object with id 12 is expected as ${12}, not as its name or its
        // value.
        std::vector<std::wstring> args;
        for (const Attribute& a : k.inputs) {
            std::vector<sDEObject*> objects;
            for (int i = 0; i < a.count; ++i) {
                // Points, where a kind is asked for, are found by their own class.
                sDEObject* o = DECreateObject(id::point3, document, nullptr);
                // These three constructions get an input of the class they are built from. The
                // point made just before stays in the document but is not stored in the relation,
                // and its id is not expected in the text.
                if (k.id == id::line_of_subline3)
                    o = DECreateObject(id::subline3, document, nullptr);
                if (k.id == id::line_of_vector3)
                    o = DECreateObject(id::vector3, document, nullptr);
                if (k.id == id::plane_of_subplane3)
                    o = DECreateObject(id::subplane3, document, nullptr);
                objects.push_back(o);
                // DEAssignID gives the object an id if it needs one, so the expected reference is
                // known before the relation is asked to describe itself.
                args.push_back(L"${" + std::to_wstring(DEAssignID(o)) + L"}");
            }
            // Storing the inputs is all the description needs: the relation has no output here, is
            // not linked and is not operated.
            DESetAttribute(relation, a.id, a.count, objects.data());
        }
        // describedAt maps the position of an input to its place in the text. For a circle on a
        // plane by center and point, the inputs are center, point, plane and the map is {1, 2, 0},
        // so the text reads plane, center, point.
        if (!k.describedAt.empty()) {
            std::vector<std::wstring> placed;
            // The places start out as unfilled slots, so an input marked -1 leaves its slot
            // visible. With {-1, 1, 0}, the third input goes to place 0 and the second to place 1,
            // while place 2 still reads ${2} because the first input is not named.
            for (std::size_t n = 0; n < args.size(); ++n)
                placed.push_back(L"${" + std::to_wstring(n) + L"}");
            for (std::size_t i = 0; i < args.size(); ++i)
                if (k.describedAt[i] >= 0)
                    placed[k.describedAt[i]] = args[i];
            args = placed;
        }
        // Fills the list up to the five slots of the registered text. A construction with two
        // inputs is expected to leave ${2}, ${3} and ${4} untouched.
        for (std::size_t n = args.size(); n < 5; ++n)
            args.push_back(L"${" + std::to_wstring(n) + L"}");
        // Joins the pieces in the shape of the registered text, with brackets around them and a
        // bar between them, so that the comparison covers the whole text and not just the
        // references.
        std::wstring expected = L"[";
        for (std::size_t n = 0; n < args.size(); ++n)
            expected += (n > 0 ? L"|" : L"") + args[n];
        expected += L"]";
        // The sphere through four points names none of them.
        if (k.id == id::sphere_by_four_points3)
            expected = L"[${0}|${1}|${2}|${3}|${4}]";
        EXPECT_EQ(description(relation), expected) << k.source;

        // A field name the relations have no answer for. It must give 0, not -1: an unknown name
        // is an ordinary request to pass on, while a missing record is an error and gets reported.
        DEGetTextField other{};
        other.name = L"coords";
        Pieces out;
        other.out = &out.stream;
        EXPECT_EQ(DEProcessMessage(relation, de::id::get_text_field, &other), 0) << k.source;
        EXPECT_EQ(DEProcessMessage(relation, de::id::get_text_field, nullptr), -1) << k.source;
        EXPECT_TRUE(console.reported(k.source, L"gtf != 0")) << k.source;
    }
    // Only the implicit constructions put a request's prefix before their key.
    sDEObject* ofSubline = DECreateObject(id::line_of_subline3, document, nullptr);
    // The relation has no input, so ${0} stays unfilled. The prefix "pre" is joined to the key
    // with an underscore, which finds the text registered above.
    EXPECT_EQ(description(ofSubline, L"pre"), L"prefixed ${0}");
    sDEObject* byPoints = DECreateObject(id::line_by_two_points3, document, nullptr);
    // The same prefix asked of a construction made from picks must make no difference: the text
    // under its plain key comes back, with its five slots empty since nothing has been stored.
    EXPECT_EQ(description(byPoints, L"pre"), L"[${0}|${1}|${2}|${3}|${4}]");
}

// The history and the implicit points name an object by the word its relation gives.
TEST_F(ConstructionProtocolTest, TheTypeIsTheWordOfTheOutputsKindOrTheOutputsOwn)
{
    // Asks a relation for its type and returns the text. The answer of 1 is checked inside, so a
    // relation that declines is reported as such and not merely as an empty word.
    auto type = [&](sDEObject* relation) {
        Pieces out;
        DEGetTextField gtf{};
        gtf.name = L"type";
        gtf.out = &out.stream;
        EXPECT_EQ(DEProcessMessage(relation, de::id::get_text_field, &gtf), 1);
        return out.all();
    };
    for (const Kind& k : kinds()) {
        sDEObject* relation = DECreateObject(k.id, document, nullptr);
        if (!k.descriptionKey) {
            expectTextFieldsLeftToTheBase(relation, k.source);
            continue;
        }
        // The word depends on the object in the output attribute, so an output has to be there
        // before the relation is asked. One is enough, also for the constructions with two.
        sDEObject* made = DECreateObject(k.outputKind, document, nullptr);
        DESetAttribute(relation, k.outputAttribute, 1, &made);
        std::wstring own;
        // An output that has a type text of its own decides the word; otherwise the string
        // registered for its class does. The expectation is worked out from the object itself, so
        // it holds for both sorts of output without a column in the table.
        const std::wstring expected = de::appendTextFacet(made, L"type", own) ? own : DEGetString(DEGetClass(made));
        EXPECT_EQ(type(relation), expected) << k.source;
    }
}

TEST_F(ConstructionProtocolTest, APickStepWithoutPicksAsksForTheFirstByTheClassId)
{
    for (const Kind& k : kinds()) {
        sDEObject* prototype = DECreateObject(k.id, document, nullptr);
        // The intersections answer the constructors' flags, also the one that takes no picks.
        const bool flagged = k.takesPicks || k.outputAttribute == id::out_points;
        // The conditional binds more loosely than the bitwise or, so the extra flags count only
        // for a flagged construction. The polygon through n points is expected to answer 1921 |
        // 0x2000, which is 10113; a line of a subline must answer 0.
        EXPECT_EQ(DEProcessMessage(prototype, de::id::get_constructor_flags, nullptr), flagged ? 1921 | k.moreFlags : 0)
            << k.source;
        // A construction that takes no picks must leave the message unanswered, even if it does
        // answer the flags, as the points of three surfaces do. The checks below would not apply
        // to it.
        if (!k.takesPicks) {
            EXPECT_EQ(offer(prototype, {}).answer, 0) << k.source;
            continue;
        }
        // An empty pick list is a valid start: the step succeeds, prompts with the construction's
        // own class id and creates nothing yet.
        Step first = offer(prototype, {});
        EXPECT_EQ(first.answer, 1) << k.source;
        EXPECT_EQ(first.prompt, k.id) << k.source;
        EXPECT_TRUE(first.created.empty()) << k.source;
        EXPECT_EQ(DEProcessMessage(prototype, de::id::process_constructor_input, nullptr), -1) << k.source;
        EXPECT_TRUE(console.reported(k.source, L"pci != 0")) << k.source;
        // A count below zero names no pick.
        DEProcessConstructorInput negative{};
        // The record is otherwise complete, with an owner, so the count alone decides. It must
        // give 0, where the empty list above gives 1, and not the -1 of a missing record.
        negative.nInput = -1;
        negative.owner = document;
        EXPECT_EQ(DEProcessMessage(prototype, de::id::process_constructor_input, &negative), 0) << k.source;
    }
}

// Without its output a relation computes nothing and tells nobody; with the output and no
// inputs, the output is undefined and its observers hear of it.
TEST_F(ConstructionProtocolTest, OperateNeedsTheOutputAndLeavesItUndefinedWithoutInputs)
{
    for (const Kind& k : kinds()) {
        sDEObject* relation = DECreateObject(k.id, document, nullptr);
        // Sent before the relation holds anything at all. The answer 0 means nothing was computed,
        // as opposed to the 1 expected further down once the outputs are in place.
        EXPECT_EQ(DEProcessMessage(relation, de::id::operate, nullptr), 0) << k.source;

        std::vector<sDEObject*> outs;
        for (int i = 0; i < k.outputCount; ++i) {
            outs.push_back(DECreateObject(k.outputKind, document, nullptr));
            // The second argument selects the state bits and the third gives their new values. The
            // outputs start as defined, because the test must see operate take that away; a new
            // object that was undefined from the start would prove nothing.
            DESetObjectStateBits(outs.back(), DE_STATE_DEFINED, DE_STATE_DEFINED);
        }
        // Without all of its outputs a relation changes nothing either.
        if (k.outputCount > 1) {
            // Stores one output of the two. The relation must then answer 0 and leave that output
            // defined, so a half-filled pair is not partly overwritten.
            DESetAttribute(relation, k.outputAttribute, 1, outs.data());
            EXPECT_EQ(DEProcessMessage(relation, de::id::operate, nullptr), 0) << k.source;
            EXPECT_TRUE(isDefined(outs[0])) << k.source;
        }
        DESetAttribute(relation, k.outputAttribute, k.outputCount, outs.data());
        std::vector<sDEObject*> watchers;
        for (sDEObject* out : outs)
            watchers.push_back(observerOf(out));
        // Works off what is already scheduled, such as anything that making and attaching the
        // watchers has caused. A watcher found scheduled below then owes it to the operate message
        // that follows.
        DEProcessTasks(0);
        // The answer is 1 although there are no inputs: making the outputs undefined is a result
        // too, and it has to reach each output of a pair as well as that output's observer.
        EXPECT_EQ(DEProcessMessage(relation, de::id::operate, nullptr), 1) << k.source;
        for (std::size_t i = 0; i < outs.size(); ++i) {
            EXPECT_FALSE(isDefined(outs[i])) << k.source;
            EXPECT_TRUE(DEOperateScheduled(watchers[i])) << k.source;
        }
    }
}

TEST_F(ConstructionProtocolTest, TheToolFlagIsReadFromAPrototypesDefinition)
{
    for (const Kind& k : kinds()) {
        if (!k.flagKey)
            continue;
        sDEObject* prototype = DECreateObject(k.id, document, nullptr);
        // Three elements that differ in one respect each: the right key with a readable value, the
        // right key with an unreadable one, and another key with a readable value. Only the first
        // may be accepted.
        DEElement set{k.flagKey, L"true"};
        DEElement unreadable{k.flagKey, L"maybe"};
        DEElement other{id::position, L"true"};
        // The refused elements are sent before the flag is set, so the offers below also show that
        // neither of them changed it.
        EXPECT_EQ(DEProcessMessage(prototype, de::id::parse_element, &unreadable), 0) << k.source;
        EXPECT_EQ(DEProcessMessage(prototype, de::id::parse_element, &other), 0) << k.source;
        EXPECT_EQ(DEProcessMessage(prototype, de::id::parse_element, nullptr), -1) << k.source;
        EXPECT_TRUE(console.reported(k.source, L"element != 0")) << k.source;
        // Unset, the flag refuses nothing.
        EXPECT_EQ(offer(prototype, {}, {.modifiers = 8}).answer, 1) << k.source;
        EXPECT_EQ(offer(prototype, {}, {.modifiers = 0}).answer, 1) << k.source;
        EXPECT_EQ(DEProcessMessage(prototype, de::id::parse_element, &set), 1) << k.source;
        // The two flags are opposites. With the "unless" flag, modifiers 8 give 1 and modifiers 2
        // give 0; with the "if" flag, 8 gives 0 and 2 gives 1. The modifier value 2 thus counts as
        // the key not being held.
        const bool needsOption = k.flagKey == id::tool_disabled_unless_ctrl;
        EXPECT_EQ(offer(prototype, {}, {.modifiers = 8}).answer, needsOption ? 1 : 0) << k.source;
        EXPECT_EQ(offer(prototype, {}, {.modifiers = 2}).answer, needsOption ? 0 : 1) << "Control is not Option";
        // The flag is never written.
        sDETreeRep* tree = DESerializeObject(prototype);
        ASSERT_NE(tree, nullptr);
        bool written = false;
        for (sDETreeRep* e = tree->child; e; e = e->next)
            written = written || e->id == k.flagKey;
        EXPECT_FALSE(written) << k.source;
        // The tree belongs to the caller of DESerializeObject and has to be released here, after
        // the last look at its children.
        DEDestroyTreeRep(tree);
    }
}

// An owner that refuses the output's kind: the step fails and leaves neither the relation nor
// the output behind.
TEST_F(ConstructionProtocolTest, AStepWhoseObjectsCannotBeMadeFailsAndLeavesNothing)
{
    // The class id of an owner made for this test. It is a constant expression because it is
    // passed as a template argument when the scripted class is registered.
    constexpr int pickyOwner = 7931;
    ASSERT_TRUE(registerScripted<pickyOwner>(de::id::object));
    // The class the owner turns away. The handler below captures this variable by reference, so
    // the loop changes the owner's behaviour by assigning to it, without registering a new handler
    // for each case.
    int refused = 0;
    answer(pickyOwner, de::id::query_accept_member,
           [&](sDEObject*, void* data) { return static_cast<DEQueryAcceptMember*>(data)->classId == refused ? 0 : 1; });
    sDEObject* owner = DECreateObject(pickyOwner, document, nullptr);
    // Counts what the owner holds, through the return value of the member query. The vector is
    // there to receive the stream and is dropped again; it is new on each call, so one count does
    // not add to the next.
    auto ownedCount = [&] {
        std::vector<sDEObject*> found;
        DEObjectStreamToVector toFound(found);
        sDEObjectStream stream = toFound.stream();
        return DEGetMembersMatchingClass(owner, 0, &stream);
    };
    // The picks are made once and shared by the cases. They must not end up in the refusing owner,
    // because each case expects that owner to be empty after its step.
    sDEObject* a = point(0, 0, 0);
    sDEObject* b = point(1, 0, 0);
    sDEObject* c = point(0, 1, 0);
    sDEObject* segment = construct(id::segment_by_two_points3, {a, b});
    sDEObject* ground = plane(0, 0, 1, 0);
    sDEObject* x = DECreateObject(de::id::real, document, nullptr);
    sDEObject* vector = construct(id::vector_by_two_points3, {a, b});
    sDEObject* other = construct(id::vector_by_two_points3, {a, c});
    sDEObject* circle = construct(id::conic_by_quadric_and_plane3, {sphere({0, 0, 0}, 1), ground});
    sDEObject* otherCircle = construct(id::circle_by_three_points3, {b, c, point(2, 1, 0)});
    sDEObject* triangle = construct(id::triangle_by_three_points3, {a, b, c});
    sDEObject* box = construct(id::box_by_two_points3, {a, point(1, 2, 3)});
    // A construction that failed here would put a null pick into the cases, and a step could then
    // fail for that reason instead of the refusal under test.
    ASSERT_TRUE(segment && vector && other && circle && otherCircle && triangle && box);
    sDEObject* d = point(1, 1, 0);
    sDEObject* e = point(2, 3, 0);
    sDEObject* three = number(3);
    sDEObject* ray = construct(id::ray_by_two_points3, {a, b});
    ASSERT_NE(ray, nullptr);
    // Five lines for the conic that touches them. The third coordinate is 0 in each argument, so
    // the lines lie in one plane, as that construction requires.
    std::vector<sDEObject*> lines;
    for (double k : {0.0, 1.0, 2.0, 3.0, 4.0})
        lines.push_back(line({k, 0, 0}, {0, 5 - k, 0}));
    // One step that has to fail: the picks offered to a prototype, whether they are offered as a
    // hover, and the class the owner refuses at that moment.
    struct Case {
        int prototypeClass;
        std::vector<sDEObject*> picks;
        bool hover;
        // Either the class of an object the step produces or the class of the relation itself. The
        // two fail at different points: with one refused, the other may already have been made and
        // must be removed again.
        int refusedClass;
    };
    // Beside finished constructions, the list holds steps that are not complete yet and refuse the
    // class of their intermediate object. A tetrahedron is tried with two picks refusing a
    // subline, with three refusing a subplane, and with four refusing the polynet, so the cleanup
    // is tested at each stage.
    const Case cases[] = {
        {id::line_by_two_points3, {a, b}, false, id::line3},
        {id::line_by_two_points3, {a, b}, false, id::line_by_two_points3},
        {id::plane_by_three_points3, {a, b, c}, false, id::plane3},
        {id::line_by_two_planes3, {plane(0, 0, 1, 0), plane(1, 0, 0, 0)}, false, id::line3},
        {id::plane_by_three_points3, {a, b}, true, id::line3},
        {id::half_plane_by_three_points3, {a, b, c}, false, id::subplane3},
        {id::half_plane_by_three_points3, {a, b}, true, id::line3},
        {id::half_plane_by_line_and_point3, {segment, c}, true, id::line3},
        {id::half_plane_by_line_and_point3, {segment, c}, false, id::half_plane_by_line_and_point3},
        {id::point_by_line_and_plane3, {segment, ground}, false, id::point3},
        {id::point_by_three_planes3, {ground, plane(1, 0, 0, 0), plane(0, 1, 0, 0)}, false, id::point3},
        {id::point_by_two_coplanar_lines3, {segment, line({0, 0, 0}, {0, 1, 0})}, false, id::point3},
        {id::point_by_three_numbers3, {x, x, x}, false, id::point3},
        {id::point_middle_of_segment3, {segment}, false, id::point3},
        {id::point_middle_of_two_points3, {a, b}, false, id::point_middle_of_two_points3},
        {id::vector_by_two_points3, {a, b}, false, id::vector3},
        {id::vector_sum_of_two_vectors3, {vector, vector, c}, false, id::vector3},
        {id::vector_crossprod_of_two_vectors3, {vector, c, other}, false, id::vector3},
        {id::ray_by_two_points3, {a, b}, false, id::subline3},
        {id::segment_by_two_points3, {a, b}, false, id::subline3},
        {id::sector_by_three_points3, {a, b}, true, id::subline3},
        {id::sector_by_three_points3, {a, b, c}, false, id::subplane3},
        {id::triangle_by_three_points3, {a, b}, false, id::subline3},
        {id::triangle_by_three_points3, {a, b, c}, false, id::triangle_by_three_points3},
        {id::box_by_two_points3, {a, point(1, 2, 3)}, false, id::polynet3},
        {id::sphere_by_center_and_point3, {a, b}, false, id::quadric3},
        {id::sphere_by_center_and_radius3, {a, segment}, false, id::quadric3},
        {id::sphere_by_four_points3, {a, b, c, point(0, 0, 1)}, false, id::sphere_by_four_points3},
        {id::circle_arc_by_three_points3, {a, b, c}, false, id::subconic3},
        {id::circle_by_axis_and_point3, {segment, c}, false, id::conic3},
        {id::circle_by_three_points3, {a, b, c}, false, id::conic3},
        {id::circle_by_three_points3, {a, b, c}, false, id::circle_by_three_points3},
        {id::circle_by_two_spheres3, {sphere({0, 0, 0}, 1), sphere({1, 0, 0}, 1)}, false, id::conic3},
        {id::circle_on_plane_by_center_and_point3, {ground, a, b}, false, id::conic3},
        {id::circle_on_plane_by_center_and_radius3, {ground, a, segment}, false, id::circle_on_plane_by_center_and_radius3},
        {id::conic_by_five_coplanar_points3, {a, b, c, d, e}, false, id::conic3},
        {id::conic_by_five_coplanar_lines3, lines, false, id::conic_by_five_coplanar_lines3},
        {id::conic_by_quadric_and_plane3, {sphere({0, 0, 0}, 2), ground}, false, id::conic3},
        {id::cone_by_conic_and_point3, {point(0, 0, 2), circle}, false, id::quadric3},
        {id::cylinder_by_axis_and_point3, {segment, c}, false, id::quadric3},
        {id::cylinder_product_of_conic_and_line3, {circle, line({0, 0, 0}, {0, 0, 1})}, false, id::quadric3},
        {id::cylinder_product_of_conic_and_vector3, {circle, vector}, false, id::cylinder_product_of_conic_and_vector3},
        {id::points_by_line_and_conic3, {segment, circle}, false, id::point3},
        {id::points_by_line_and_conic3, {circle, segment}, false, id::points_by_line_and_conic3},
        {id::points_by_two_circles3, {circle, otherCircle}, false, id::point3},
        {id::points_by_two_coplanar_circles3, {circle, otherCircle}, false, id::points_by_two_coplanar_circles3},
        {id::points_by_line_and_quadric3, {segment, sphere({0, 0, 0}, 1)}, false, id::point3},
        {id::points_by_plane_and_conic3, {plane(1, 0, 0, 0), circle}, false, id::points_by_plane_and_conic3},
        {id::points_by_circle_and_sphere3, {circle, sphere({1, 0, 0}, 1)}, false, id::point3},
        {id::polar_line_by_point_and_conic3, {a, circle}, false, id::line3},
        {id::polar_plane_by_point_and_quadric3, {sphere({0, 0, 0}, 1), a}, false, id::plane3},
        {id::polar_point_by_line_and_conic3, {circle, lines[0]}, false, id::point3},
        {id::polar_point_by_plane_and_quadric3, {ground, sphere({0, 0, 0}, 1)}, false, id::polar_point_by_plane_and_quadric3},
        {id::polygon_by_n_coplanar_points3, {a, b}, false, id::subline3},
        {id::polygon_by_n_coplanar_points3, {a, b, c}, false, id::subplane3},
        {id::polygon_by_n_coplanar_points3, {a, b, c, d, b}, false, id::polygon_by_n_coplanar_points3},
        {id::regular_polygon_by_axis_and_point3, {segment, c}, false, id::subplane3},
        {id::regular_polygon_on_plane_by_center_and_point3, {ground, a, b}, false, id::subplane3},
        {id::point_by_real_and_line3, {three, ray}, false, id::point3},
        {id::point_by_real_and_line3, {three, line({0, 0, 0}, {1, 0, 0}), a}, false, id::point_by_real_and_line3},
        {id::point_by_real_and_conic3, {three, circle, b}, false, id::point3},
        {id::point_by_real_and_conic3, {circle, b, three}, false, id::point_by_real_and_conic3},
        {id::reference_polynet_on_regular_polygon3, {construct(id::triangle_by_three_points3, {a, b, c})}, false,
         id::reference_polynet_on_regular_polygon3},
        {id::reference_polynet_on_plane_by_face_center_and_point3, {ground, a, b}, false, id::polynet3},
        {id::tetrahedron_by_four_points3, {a, b}, false, id::subline3},
        {id::tetrahedron_by_four_points3, {a, b, c}, false, id::subplane3},
        {id::tetrahedron_by_four_points3, {a, b, c, point(0, 0, 1)}, false, id::polynet3},
        {id::polynet_convex_by_n_points3, {a, b}, false, id::subline3},
        {id::polynet_convex_by_n_points3, {a, b, c}, false, id::polynet3},
        {id::polynet_by_polygon_and_point3, {triangle, point(0, 0, 1)}, false, id::polynet3},
        {id::polynet_product_of_subplane_and_vector3, {vector, triangle}, false, id::polynet_product_of_subplane_and_vector3},
        {id::polynet_intersection_with_half_space3, {ground, point(0, 0, 1), box}, false, id::polynet3},
        {id::polynet_free_folding_from_polynet3, {box}, false, id::polynet_free_folding_from_polynet3},
    };
    for (const auto& k : cases) {
        // Has to be set before the offer, because the owner is asked while the step is making its
        // objects.
        refused = k.refusedClass;
        // The prototype lives in the document and not in the refusing owner, so it neither needs
        // acceptance nor shows up in the count. A new one for each case keeps an earlier step from
        // influencing the next.
        sDEObject* prototype = DECreateObject(k.prototypeClass, document, nullptr);
        Step step = offer(prototype, k.picks, {.hover = k.hover, .owner = owner});
        // A failed step answers -1, which differs from the 0 of a step that does not recognise its
        // picks. Without that difference, a case with unsuitable picks would look like a correct
        // refusal.
        EXPECT_EQ(step.answer, -1) << k.prototypeClass;
        EXPECT_TRUE(step.created.empty());
        EXPECT_TRUE(step.hints.empty());
        // The step's own list of created objects could be empty while something was left in the
        // owner, so the owner is counted as well.
        EXPECT_EQ(ownedCount(), 0) << k.prototypeClass;
    }
}


// An object's value in a case below: a free object of a kind read from its value text, a number,
// or a sphere.
struct Value {
    // Decides how the text is read: for a real it is the number, for a quadric the radius of a
    // sphere about the origin, and for other kinds the value text of the object. A quadric with
    // "2" is thus a sphere of radius 2.
    int kind;
    const wchar_t* text;
};

// One relation with inputs that compute properly at first, and the change that then makes one of
// them undefined. It is filled by position, like the rows of the large table.
struct UndefinedInputCase {
    int id;
    // Only a label for the failure messages in this test, which is why it carries no directory,
    // unlike the source in Kind.
    const wchar_t* source;
    int outputKind;
    int outputAttribute;
    int outputCount;
    // The attributes in order, each with the values to store in it. The objects are strung
    // together across attributes, and the index below counts in that list: for the vector sum,
    // index 2 is the second vector, because the origin takes 0.
    std::vector<std::pair<int, std::vector<Value>>> inputs;
    // The input, in attribute order, that becomes undefined, and the value it is moved to first.
    int undefined;
    // The text goes to the object's own value parsing and not through made(), so the radius
    // shorthand for spheres does not apply here. It has to lead to a different result than the
    // first value, or the test could not tell whether it was read.
    const wchar_t* moved;
};

// Helpers for following one figure through its life: make the inputs, undo one of them, look at
// what an output still holds, and save and reopen the whole document.
class UndefinedInputTest : public ConstructionTest {
protected:
    sDEObject* made(const Value& v)
    {
        if (v.kind == de::id::real)
            return number(std::stod(v.text));
        if (v.kind == id::quadric3)
            return sphere({0, 0, 0}, std::stod(v.text));
        sDEObject* object = make(v.kind, v.text);
        // The value text of a vector gives its components and not where it starts, so the origin
        // is sent as a separate element. It is put at (0,0,0,1) for each vector.
        if (v.kind == id::vector3) {
            DEElement origin{id::origin, L"(0,0,0,1)"};
            EXPECT_EQ(DEProcessMessage(object, de::id::parse_element, &origin), 1);
        }
        return object;
    }

    // The object gets another value, then loses its defined bit, as an output does when its own
    // inputs fail: what was computed from it must not follow the value it keeps.
    static void moveAndUndefine(sDEObject* object, const wchar_t* moved)
    {
        // Numbers take their value and their status through messages of their own, while other
        // objects read the new value from text. The status is sent after the value, so that it is
        // what remains in force.
        if (DEIsA(object, de::id::real) > 0) {
            // A number without a defined value has no value either, as a measure leaves it.
            double value = std::stod(moved);
            int noValue = 2;
            EXPECT_EQ(DEProcessMessage(object, de::id::engine_message_2146, &value), 1);
            EXPECT_EQ(DEProcessMessage(object, de::id::set_real_status, &noValue), 1);
        } else {
            DEElement value{de::id::value, moved};
            EXPECT_EQ(DEProcessMessage(object, de::id::parse_element, &value), 1) << moved;
        }
        // Cleared after the new value has been given, so that whatever setting a value does to
        // this bit cannot undo it. The notification comes last, when observers find the object in
        // its final state; it is what schedules the relation.
        DESetObjectStateBits(object, DE_STATE_DEFINED, 0);
        DENotifyObservers(object, 1);
    }

    // What the object holds, whether defined or not: a number's value, another object's stored
    // text as if it were defined.
    static std::string held(sDEObject* object)
    {
        // A number is compared in the form of std::to_string, with six decimals. The distance from
        // (0,0,0) to (3,4,0) is held as "5.000000"; had the moved point (6,8,0) been used, it
        // would read "10.000000".
        if (DEIsA(object, de::id::real) > 0) {
            double value = 0;
            return DEProcessMessage(object, de::id::get_double_value, &value) == 1 ? std::to_string(value) : "";
        }
        // Remembers the bit, since the object is marked as defined just for the time of saving.
        // Without restoring it, looking at an undefined output would make it defined, and the
        // document saved afterwards would differ.
        const int bits = DEGetObjectStateBits(object, DE_STATE_DEFINED);
        DESetObjectStateBits(object, DE_STATE_DEFINED, DE_STATE_DEFINED);
        std::string text = saved(object);
        DESetObjectStateBits(object, DE_STATE_DEFINED, bits);
        return text;
    }

    // Writes an object and what belongs to it as UTF-8 text. The tree is an intermediate form that
    // is released here, and an object that gives no tree yields an empty string.
    static std::string saved(sDEObject* object)
    {
        sDETreeRep* tree = DESerializeObject(object);
        if (!tree)
            return {};
        std::ostringstream bytes;
        DEOutStreamToUTF8Stream to(bytes);
        sDEOutStream stream = to.stream();
        EXPECT_EQ(DESerializeTreeRep(tree, &stream), 1);
        DEDestroyTreeRep(tree);
        return bytes.str();
    }

    // The text read as an open reads it: every relation recomputed, whatever values were stored.
    static sDEObject* opened(const std::string& text)
    {
        // Goes back from text to objects in two stages, first the tree and then the objects, and
        // gives null if the text cannot be parsed. The caller owns the returned root and has to
        // destroy it.
        sDETreeRep* tree = DEParseTreeRepFromString(text.data(), text.size());
        if (!tree)
            return nullptr;
        int status = -1;
        sDEObject* root = DEParseObjectChecked(tree, nullptr, 0, &status);
        // The tree is no longer needed once the objects have been made from it, so it is released
        // before the status is checked.
        DEDestroyTreeRep(tree);
        EXPECT_EQ(status, DE_PARSE_COMPLETE);
        std::vector<sDEObject*> found;
        DEObjectStreamToVector toFound(found);
        sDEObjectStream stream = toFound.stream();
        // The members are collected in a vector first and scheduled afterwards, and nothing runs
        // until DEProcessTasks, so the list does not change while it is being walked.
        DEGetMembersMatchingClass(root, de::id::object, &stream);
        for (sDEObject* member : found)
            DEScheduleOperate(member);
        DEProcessTasks(0);
        return root;
    }
};

// An input that is there but undefined makes every output undefined, whatever value the input
// still holds, and the figure saved then opens and saves the same bytes: one case of each way a
// relation computes (its own steps, a family's, two outputs, a measure, an image, a net, a point
// placed on a support).
TEST_F(UndefinedInputTest, AnUndefinedInputLeavesTheOutputsUndefinedAndUnread)
{
    // Each case moves its input to a value that would give another result. The middle of (0,0,0)
    // and (2,0,0) is (1,0,0); with the first point moved to (0,4,0) it would be (1,2,0), so an
    // output that followed the undefined input would be noticed.
    const std::vector<UndefinedInputCase> cases = {
        {id::line_by_two_points3, L"line-by-two-points3", id::line3, id::out_line, 1,
         {{id::in_points, {{id::point3, L"(0,0,0,1)"}, {id::point3, L"(1,0,0,1)"}}}}, 1, L"(0,1,0,1)"},
        {id::line_by_two_planes3, L"line-by-two-planes3", id::line3, id::out_line, 1,
         {{id::in_planes, {{id::plane3, L"(0,0,1,0)"}, {id::plane3, L"(1,0,0,0)"}}}}, 0, L"(0,1,0,0)"},
        {id::plane_by_three_points3, L"plane-by-three-points3", id::plane3, id::out_plane, 1,
         {{id::in_points, {{id::point3, L"(0,0,0,1)"}, {id::point3, L"(1,0,0,1)"}, {id::point3, L"(0,1,0,1)"}}}}, 2,
         L"(0,0,1,1)"},
        {id::point_middle_of_two_points3, L"point-middle-of-two-points3", id::point3, id::out_point, 1,
         {{id::in_points, {{id::point3, L"(0,0,0,1)"}, {id::point3, L"(2,0,0,1)"}}}}, 0, L"(0,4,0,1)"},
        {id::point_by_line_and_plane3, L"point-by-line-and-plane3", id::point3, id::out_point, 1,
         {{id::in_line, {{id::line3, L"(-1,0,0,0,0,0)"}}}, {id::in_plane, {{id::plane3, L"(1,0,0,-1)"}}}}, 1,
         L"(1,0,0,-2)"},
        {id::points_by_three_surfaces3, L"points-by-three-surfaces3", id::point3, id::out_points, 2,
         {{id::in_surfaces, {{id::plane3, L"(0,0,1,0)"}, {id::plane3, L"(0,1,0,0)"}, {id::quadric3, L"2"}}}}, 1,
         L"(0,1,0,-1)"},
        {id::point_by_three_numbers3, L"point-by-three-numbers3", id::point3, id::out_point, 1,
         {{id::in_coords, {{de::id::real, L"1"}, {de::id::real, L"2"}, {de::id::real, L"3"}}}}, 1, L"7"},
        {id::vector_sum_of_two_vectors3, L"vector-sum-of-two-vectors3", id::vector3, id::out_vector, 1,
         {{id::in_origin, {{id::point3, L"(0,0,0,1)"}}}, {id::in_vectors, {{id::vector3, L"(1,0,0)"}, {id::vector3, L"(0,1,0)"}}}},
         2, L"(0,0,3)"},
        {id::distance_between_two_objects3, L"distance-between-two-objects3", de::id::real, id::out_real, 1,
         {{id::in_objects, {{id::point3, L"(0,0,0,1)"}, {id::point3, L"(3,4,0,1)"}}}}, 1, L"(6,8,0,1)"},
        {id::object_image_by_translation3, L"object-image-by-translation3", id::point3, id::out_object, 1,
         {{id::in_vector, {{id::vector3, L"(1,2,3)"}}}, {id::in_object, {{id::point3, L"(1,1,1,1)"}}}}, 0, L"(0,0,5)"},
        {id::free_point_on_line3, L"free-point-on-line3", id::point3, id::out_point, 1,
         {{id::in_line, {{id::line3, L"(-1,0,0,0,0,0)"}}}}, 0, L"(0,1,0,0,0,0)"},
        {id::tetrahedron_by_four_points3, L"tetrahedron-by-four-points3", id::polynet3, id::out_polynet, 1,
         {{id::in_points,
           {{id::point3, L"(0,0,0,1)"}, {id::point3, L"(1,0,0,1)"}, {id::point3, L"(0,1,0,1)"}, {id::point3, L"(0,0,1,1)"}}}},
         3, L"(0,0,-1,1)"},
    };
    for (const UndefinedInputCase& c : cases) {
        // Each case gets an empty document, because the whole document is saved at the end and
        // must contain this figure alone. The fixture's member is replaced, so helpers that use it
        // work on the new one.
        DEDestroyObject(document);
        document = DECreateObject(de::id::object, nullptr, nullptr);
        sDEObject* relation = DECreateObject(c.id, document, nullptr);
        std::vector<sDEObject*> inputs;
        for (const auto& [attribute, values] : c.inputs) {
            std::vector<sDEObject*> objects;
            for (const Value& v : values)
                objects.push_back(made(v));
            DESetAttribute(relation, attribute, static_cast<int>(objects.size()), objects.data());
            // The flat list that c.undefined indexes, in the order of the attributes and of the
            // values within them.
            inputs.insert(inputs.end(), objects.begin(), objects.end());
        }
        std::vector<sDEObject*> outs;
        for (int i = 0; i < c.outputCount; ++i)
            outs.push_back(DECreateObject(c.outputKind, document, nullptr));
        DESetAttribute(relation, c.outputAttribute, c.outputCount, outs.data());
        // Links the relation so that it observes its inputs. The notification sent later from
        // moveAndUndefine would not reach it otherwise.
        DEProcessMessage(relation, de::id::link_attributes, nullptr);
        EXPECT_EQ(DEProcessMessage(relation, de::id::operate, nullptr), 1) << c.source;
        std::vector<std::string> before;
        for (sDEObject* out : outs) {
            // Must hold before the input is touched. If the outputs were undefined from the start,
            // the later check that they are undefined would pass without testing anything.
            ASSERT_TRUE(isDefined(out)) << c.source << ": the case computes nothing to begin with";
            // Kept to compare with what the output holds after the failed computation, which must
            // be the old value and not one derived from the moved input.
            before.push_back(held(out));
        }
        std::vector<sDEObject*> watchers;
        for (sDEObject* out : outs)
            watchers.push_back(observerOf(out));
        // Clears what the set-up has scheduled. Both the check on the relation and the checks on
        // the watchers below rely on finding only what the change to the input causes.
        DEProcessTasks(0);

        moveAndUndefine(inputs[static_cast<std::size_t>(c.undefined)], c.moved);
        EXPECT_TRUE(DEOperateScheduled(relation)) << c.source;
        // Operated directly instead of through the task queue so that the answer can be checked.
        // It is 1 because making the outputs undefined counts as handled.
        EXPECT_EQ(DEProcessMessage(relation, de::id::operate, nullptr), 1) << c.source;
        for (std::size_t i = 0; i < outs.size(); ++i) {
            EXPECT_FALSE(isDefined(outs[i])) << c.source;
            // Undefined outputs keep their last value; the relation may clear the defined state
            // but must not write new numbers. This is where a computation that ran first and
            // tested its inputs afterwards would show.
            EXPECT_EQ(held(outs[i]), before[i]) << c.source << ": the undefined input's value was read";
            EXPECT_TRUE(DEOperateScheduled(watchers[i])) << c.source << ": the output's observers did not hear of it";
        }
        // Lets the scheduled relation and watchers run, so the figure is settled before it is
        // saved.
        DEProcessTasks(0);
        // A real carries a status besides the defined bit, and 2 is the same status
        // moveAndUndefine gives a number without a value. Other outputs have no such status to ask
        // for.
        if (c.outputKind == de::id::real) {
            int status = 0;
            EXPECT_EQ(DEProcessMessage(outs[0], de::id::get_real_status, &status), 1);
            EXPECT_EQ(status, 2) << c.source << ": a measure of an undefined object has no value";
        }

        // Saved with the undefined input and the undefined outputs in it. Opening recomputes the
        // relations, so the second text equals the first only if that recomputation again leaves
        // the outputs undefined and their stored form unchanged.
        const std::string first = saved(document);
        sDEObject* again = opened(first);
        ASSERT_NE(again, nullptr) << c.source;
        const std::string second = saved(again);
        // The reopened figure is a root of its own, not a member of the document, so it is
        // destroyed here once its text has been taken.
        DEDestroyObject(again);
        EXPECT_EQ(second, first) << c.source;
    }
}

} // namespace
} // namespace g3::test
