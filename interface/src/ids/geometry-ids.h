// Ids of the geometry module that the library names. Modules reach each other only through engine
// messages, so the library keeps the few ids it sends or tests for here, as documents fix them.
#ifndef KX3DE_INTERFACE_GEOMETRY_IDS_H
#define KX3DE_INTERFACE_GEOMETRY_IDS_H

namespace ui::geometry {

constexpr int angle_mark3 = 5003;
constexpr int area_of_object3 = 5007;
constexpr int arrowhint3 = 5008;
constexpr int clear_trace3 = 5018;
constexpr int conic3 = 5026;
constexpr int distance_mark3 = 5035;
constexpr int free_crystal_ball3 = 5043;
constexpr int free_lens = 5044;
constexpr int free_point_in_space3 = 5045;
constexpr int free_point_on_conic3 = 5046;
constexpr int free_point_on_line3 = 5047;
constexpr int free_point_on_plane3 = 5048;
constexpr int free_point_on_quadric3 = 5049;
constexpr int get_affine_double_coordinates = 5050;
constexpr int get_barycenter = 5052;
constexpr int get_conic3_info = 5053;
constexpr int get_lens_matrix = 5057;
constexpr int get_polynet3_info = 5060;
constexpr int get_size_trace3 = 5062;
constexpr int get_subconic3_info = 5063;
constexpr int get_subline3_info = 5064;
constexpr int get_subplane3_info = 5065;
constexpr int get_transfo3_double_value = 5066;
constexpr int in_center = 5074;
constexpr int in_line = 5082;
constexpr int in_plane = 5087;
constexpr int in_polynet = 5091;
constexpr int length_of_object3 = 5124;
constexpr int lens = 5125;
constexpr int line3 = 5126;
constexpr int out_lens = 5153;
constexpr int out_point = 5158;
constexpr int out_points = 5159;
constexpr int out_transfo = 5167;
constexpr int plane3 = 5173;
constexpr int point3 = 5183;
constexpr int pointhint3 = 5192;
constexpr int polynet3 = 5206;
constexpr int query_accept_locked_bit = 5217;
constexpr int query_get_barycenter = 5223;
constexpr int query_set_affine_double_coordinates_target = 5226;
constexpr int query_set_affine_double_coordinates_values = 5227;
constexpr int query_set_projection_center = 5228;
constexpr int set_affine_double_coordinates = 5241;
constexpr int set_arrowhint_info = 5243;
constexpr int set_fpis_creation_info = 5246;
constexpr int set_pointhint_info = 5248;
constexpr int set_projection_center = 5251;
constexpr int set_size_trace3 = 5253;
constexpr int subconic3 = 5263;
constexpr int subline3 = 5264;
constexpr int subplane3 = 5265;
constexpr int trace3 = 5272;
constexpr int trace_of_object3 = 5273;
constexpr int transfo3 = 5274;
constexpr int vector3 = 5279;
constexpr int volume_of_object3 = 5289;

// The intersections that make two points: a label goes to one of their points.
constexpr int points_by_circle_and_sphere3 = 5193;
constexpr int points_by_line_and_conic3 = 5194;
constexpr int points_by_line_and_quadric3 = 5195;
constexpr int points_by_plane_and_conic3 = 5196;
constexpr int points_by_three_surfaces3 = 5197;
constexpr int points_by_two_circles3 = 5198;
constexpr int points_by_two_coplanar_circles3 = 5199;

// Relations that cut or fold a net: the net they take goes to the hidden layer.
constexpr int polynet_free_folding_from_polynet3 = 5210;
constexpr int polynet_intersection_with_half_space3 = 5211;
constexpr int polynet_intersection_with_visible_half_space3 = 5212;

} // namespace ui::geometry

#endif
