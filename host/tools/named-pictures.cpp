/*
 * Paints the small pictures of the data files by name. drawPicture looks a name up in a sorted
 * constant table, whose rows pair it with a function that paints on a Canvas; a name without a row
 * goes on to drawParameterised. The paint functions share no state and use fixed coordinates
 * centred about 16, 16, with y growing downwards and angles in degrees counterclockwise from the
 * right. Shapes that several rows need are helpers above the table.
 */
#include "named-pictures.h"

#include "de/de-sorted-table.h"
#include "parameterised-pictures.h"

#include <array>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

namespace host::data {

namespace {

// A plane seen aslant, as the plane tool shows it.
void ground(Canvas& c, double width = kLineWidth)
{
    // The corners average to 16, 16, and the rows that draw on this plane place their circles,
    // lines and dots by that centre, so moving a corner means moving those too.
    path(c, {{4, 24}, {12, 8}, {28, 8}, {20, 24}}, true, width);
}

void sphere(Canvas& c, double x, double y, double r)
{
    ellipse(c, x, y, r, r);
    // The equator is a third as high as the outline. The sphere_four_points row repeats this ratio
    // to set dots on it, so the two must change together.
    ellipse(c, x, y, r, r / 3, kThinWidth);
}

// The cube that several pictures show, front face at left, top of the side, its depth up and right.
void cube(Canvas& c, double left, double top, double side, double depth, double width = kLineWidth)
{
    // With left 3, top 11, side 16 and depth 8, the front face spans 3 to 19 across and 11 to 27
    // down, and the far top right corner lies at 27, 3.
    const double right = left + side, bottom = top + side;
    path(c, {{left, top}, {right, top}, {right, bottom}, {left, bottom}}, true, width);
    // The two open paths start and end on corners of the front face, so the nine visible edges are
    // drawn once each and the three hidden ones not at all.
    path(c, {{left, top}, {left + depth, top - depth}, {right + depth, top - depth}, {right, top}}, false, width);
    path(c, {{right + depth, top - depth}, {right + depth, bottom - depth}, {right, bottom}}, false, width);
}

// The cube and the plane that cuts it, shaded where it meets the cube.
void cutCube(Canvas& c)
{
    cube(c, 3, 11, 16, 8);
    // Each corner of the shading lies on an edge or a corner of the cube drawn just above: 19, 11
    // is the front face's top right corner and 27, 3 the one behind it. Other numbers for the cube
    // need other corners here.
    shade(c, {{3, 19}, {19, 11}, {27, 3}, {27, 9}, {19, 21}, {3, 27}});
    c.stroke(1, 24, 31, 7, kLineWidth);
}

// The tangents from a point to a circle touch it where the polar of the point crosses it.
std::array<Spot, 2> tangentPoints(Spot centre, double radius, Spot from)
{
    // The point must lie outside the circle, or on it: nearer than the radius, the acos below gets
    // an argument above 1 and both spots come out as NaN.
    const double dx = from[0] - centre[0], dy = from[1] - centre[1];
    const double distance = std::hypot(dx, dy);
    // The radius to a touching point is perpendicular to the tangent, so the angle at the centre
    // has the cosine radius / distance. For radius 8 and distance 18 it is about 63.6 degrees to
    // either side of the direction to the point.
    const double toward = std::atan2(dy, dx), spread = std::acos(radius / distance);
    // The order matters to the caller: with the point straight to the right, the first spot is the
    // lower one on the screen, because y grows downwards.
    return {Spot{centre[0] + radius * std::cos(toward + spread), centre[1] + radius * std::sin(toward + spread)},
            Spot{centre[0] + radius * std::cos(toward - spread), centre[1] + radius * std::sin(toward - spread)}};
}

// Arrows from a centre to its four sides, reach units long.
void drawFourArrows(Canvas& canvas, double x, double y, double reach)
{
    // The head scales with the arrow: a reach of 13 gives barbs that go back and aside by about
    // 4.3 each, at 45 degrees to the shaft.
    const double head = reach / 3;
    // The list takes its type from the first pair, which is why only that one is spelled out. One
    // of dx and dy is zero in each pair, so the barbs below can use the swapped pair as the
    // sideways direction.
    for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        const double tipX = x + dx * reach, tipY = y + dy * reach;
        canvas.stroke(x, y, tipX, tipY, kLineWidth);
        path(canvas, {{tipX - dx * head + dy * head, tipY - dy * head + dx * head}, {tipX, tipY},
                      {tipX - dx * head - dy * head, tipY - dy * head - dx * head}});
    }
}

// One row of the table: a picture's name and the function that paints it. The function is a plain
// pointer, to which a lambda converts only if it captures nothing, so a row gets all it needs from
// the canvas and its own constants.
struct NamedPicture {
    std::wstring_view name;
    void (*paint)(Canvas&);
};

// Every picture the data files name, one row each, sorted by name: the tools' pictures, each
// showing what its tool makes, the menus' and toolbar's own, and the colour cursors'.
constexpr NamedPicture kNamedPictures[] = {
    {L"angle", [](Canvas& c) {
         // Two arms and the arc between them.
         c.stroke(4, 27, 29, 27, 2);
         c.stroke(4, 27, 24, 7, 2);
         // The second arm goes 20 right and 20 up, which is 45 degrees, the angle where the arc
         // ends.
         c.arc(4, 27, 14, 0, 45, 2);
     }},
    {L"arc", [](Canvas& c) {
         c.arc(16, 22, 13, 10, 170, kLineWidth);
         // The dots take the centre, radius and end angles of the arc, so they sit on its two ends
         // and its top at 16, 9.
         dots(c, {onEllipse(16, 22, 13, 13, 10), onEllipse(16, 22, 13, 13, 90), onEllipse(16, 22, 13, 13, 170)});
     }},
    {L"arc_angle", [](Canvas& c) {
         c.arc(6, 26, 22, 0, 70, kLineWidth);
         dashed(c, {6, 26}, {28, 26});
         dashed(c, {6, 26}, onEllipse(6, 26, 22, 22, 70));
         c.arc(6, 26, 7, 0, 70, kThinWidth);
         // The spot 28, 26 is the arc's start, 22 right of the centre at 6, 26; the other is its
         // end at 70 degrees.
         dots(c, {{28, 26}, onEllipse(6, 26, 22, 22, 70)});
     }},
    {L"area", [](Canvas& c) {
         shade(c, {{4, 27}, {28, 27}, {18, 6}});
         path(c, {{4, 27}, {28, 27}, {18, 6}}, true);
     }},
    {L"arrow", [](Canvas& c) {
         c.stroke(9, 5, 9, 25, 3);
         c.stroke(9, 5, 23, 19, 3);
         c.stroke(9, 25, 23, 19, 3);
         c.stroke(15, 21, 20, 28, 3);
     }},
    {L"axis_circle", [](Canvas& c) {
         c.stroke(16, 1, 16, 31, kThinWidth);
         ellipse(c, 16, 17, 13, 5);
         // The circle's rightmost spot: 16 + 13 = 29.
         dots(c, {{29, 17}});
     }},
    {L"bisector_plane", [](Canvas& c) {
         path(c, {{28, 27}, {4, 27}, {22, 5}});
         path(c, {{8, 18}, {30, 9}, {30, 20}, {8, 29}}, true, kThinWidth);
         dots(c, {{28, 27}, {4, 27}, {22, 5}});
     }},
    {L"box", [](Canvas& c) {
         cube(c, 3, 16, 14, 8);
         c.stroke(17, 16, 25, 16, kLineWidth);
         dots(c, {{3, 30}, {25, 8}});
     }},
    {L"circle", [](Canvas& c) {
         ellipse(c, 16, 16, 12, 12);
         // Three spots 120 degrees apart on the circle itself.
         dots(c, {onEllipse(16, 16, 12, 12, 90), onEllipse(16, 16, 12, 12, 210), onEllipse(16, 16, 12, 12, 330)});
     }},
    {L"cone", [](Canvas& c) {
         ellipse(c, 16, 25, 12, 4);
         // The sides start at the ends of the base ellipse, 16 - 12 = 4 and 16 + 12 = 28, so the
         // outline closes.
         path(c, {{4, 25}, {16, 3}, {28, 25}});
         dots(c, {{16, 3}});
     }},
    {L"conic_lines", [](Canvas& c) {
         ellipse(c, 16, 16, 10, 6, kThinWidth);
         for (double t : {20.0, 90.0, 160.0, 235.0, 305.0}) {
             const Spot s = onEllipse(16, 16, 10, 6, t);
             // The derivative of the spot by its angle gives the tangent's direction; dy has a
             // minus sign because y grows downwards.
             const double dx = -10 * std::sin(t * kPi / 180), dy = -6 * std::cos(t * kPi / 180);
             // Scales the direction to length 8, so each tangent is 16 long wherever it touches.
             // At 90 degrees the direction is -10, 0 and k is 0.8, which gives a stroke between x
             // = 24 and x = 8 at y = 10.
             const double k = 8 / std::hypot(dx, dy);
             c.stroke(s[0] - dx * k, s[1] - dy * k, s[0] + dx * k, s[1] + dy * k, kLineWidth);
         }
     }},
    {L"conic_points", [](Canvas& c) {
         ellipse(c, 16, 16, 14, 8);
         for (double t : {30.0, 100.0, 170.0, 240.0, 310.0})
             dots(c, {onEllipse(16, 16, 14, 8, t)});
     }},
    {L"convex_hull", [](Canvas& c) {
         path(c, {{4, 20}, {12, 4}, {27, 7}, {29, 22}, {14, 29}}, true, 1.5);
         // Only three of the five corners are joined to the inner point.
         for (const Spot& corner : {Spot{4, 20}, Spot{27, 7}, Spot{14, 29}})
             c.stroke(16, 16, corner[0], corner[1], kThinWidth);
         dots(c, {{16, 16}, {4, 20}, {12, 4}, {27, 7}, {29, 22}, {14, 29}}, 2);
     }},
    {L"coordinates", [](Canvas& c) {
         dots(c, {{6, 9}}, 3);
         c.stroke(9, 12, 13, 16, kThinWidth);
         // The middle line is shorter, ending at 24 instead of 29. Comparing doubles for equality
         // is exact here, since y is one of the literals in the list.
         for (double y : {12.0, 19.0, 26.0})
             c.stroke(14, y, y == 19.0 ? 24 : 29, y, 3);
     }},
    {L"copy", [](Canvas& c) {
         cube(c, 2, 7, 10, 4, 1.5);
         dashed(c, {18, 28}, {29, 28});
         dashed(c, {29, 28}, {29, 17});
         dots(c, {{18, 28}, {29, 28}, {29, 17}});
         arrowTo(c, {10, 22}, {17, 22}, 1.5);
     }},
    {L"cross_product", [](Canvas& c) {
         arrowTo(c, {8, 25}, {28, 25}, 1.5);
         arrowTo(c, {8, 25}, {20, 16}, 1.5);
         arrowTo(c, {8, 25}, {8, 3});
         path(c, {{8, 21}, {12, 21}, {12, 25}}, false, 1);
     }},
    {L"crystal_ball", [](Canvas& c) {
         // A ball with its equator and a meridian.
         ellipse(c, 16, 16, 13, 13);
         ellipse(c, 16, 16, 13, 4);
         ellipse(c, 16, 16, 4, 13);
     }},
    {L"cut", cutCube},
    {L"cylinder", [](Canvas& c) {
         ellipse(c, 16, 7, 10, 3.5);
         ellipse(c, 16, 25, 10, 3.5);
         // The sides join the ends of the two ellipses, 10 to either side of x = 16.
         path(c, {{6, 7}, {6, 25}});
         path(c, {{26, 7}, {26, 25}});
         dashed(c, {16, 1}, {16, 31});
     }},
    {L"dilation", [](Canvas& c) {
         // A centre, a short and a long segment on one ray.
         c.dot(5, 27, 3);
         c.stroke(5, 27, 28, 4, 1);
         c.stroke(12, 20, 12, 12, 2);
         c.stroke(24, 8, 24, 24, 2);
     }},
    {L"distance", [](Canvas& c) {
         // A dimension line between two ticks.
         c.stroke(5, 8, 5, 26, 2);
         c.stroke(27, 8, 27, 26, 2);
         c.stroke(5, 16, 27, 16, 2);
     }},
    {L"dotprod", [](Canvas& c) {
         arrowTo(c, {5, 26}, {26, 26});
         arrowTo(c, {5, 26}, {17, 7});
         dots(c, {{26, 13}}, 3);
     }},
    {L"drag", [](Canvas& c) {
         // The arrow with a cross of four arrows below it: what is under it moves.
         path(c, {{2, 2}, {2, 22}, {8, 17}, {12, 26}, {15, 25}, {11, 16}, {18, 16}}, true);
         // The arrows reach from 17 to 31 both ways, which keeps them below and to the right of
         // the pointer's outline.
         drawFourArrows(c, 24, 24, 7);
     }},
    {L"expression", [](Canvas& c) {
         // A letter x and an equals sign: a calculation.
         c.stroke(4, 9, 14, 23, 2);
         c.stroke(14, 9, 4, 23, 2);
         c.stroke(18, 13, 28, 13, 2);
         c.stroke(18, 19, 28, 19, 2);
     }},
    {L"half_plane", [](Canvas& c) {
         shade(c, {{4, 27}, {14, 5}, {31, 5}, {31, 27}});
         // Only the slanted edge of the shaded area gets a line; the other three stay open, so the
         // area seems to go on.
         c.stroke(4, 27, 14, 5, 3);
         dots(c, {{24, 17}});
     }},
    {L"implicit", [](Canvas& c) {
         // The centre lies low, at y = 34, so the arc is a shallow cap: y = 14 at its top and
         // about 25.5 at its ends, near x = -2 and x = 34.
         c.arc(16, 34, 20, 25, 155, kLineWidth);
         dots(c, {onEllipse(16, 34, 20, 20, 65)}, 3.5);
     }},
    {L"intersection", [](Canvas& c) {
         path(c, {{3, 27}, {29, 7}});
         path(c, {{3, 9}, {29, 25}});
         // Both lines pass through 16, 17, the first falling from 27 to 7 and the second going
         // from 9 to 25, each halfway there.
         dots(c, {{16, 17}}, 3.5);
     }},
    {L"inversion", [](Canvas& c) {
         // A circle, a point inside and its image outside.
         c.arc(16, 16, 9, 0, 360, 2);
         c.dot(19, 16, 3);
         c.dot(29, 16, 3);
     }},
    {L"line", [](Canvas& c) {
         c.stroke(3, 27, 29, 5, 2);
         c.dot(9, 22, 4);
         c.dot(23, 10, 4);
     }},
    {L"line_plane_angle", [](Canvas& c) {
         ground(c);
         c.stroke(16, 16, 27, 2, kLineWidth);
         dashed(c, {16, 16}, {27, 16});
         // The line goes 11 right and 14 up from the centre, about 52 degrees, so the arc ends on
         // it.
         c.arc(16, 16, 7, 0, 52, kThinWidth);
     }},
    {L"line_point_plane", [](Canvas& c) {
         ground(c, kThinWidth);
         path(c, {{2, 20}, {26, 11}});
         dots(c, {{19, 20}});
     }},
    {L"measure", [](Canvas& c) {
         // A ruler.
         c.stroke(3, 20, 29, 20, 2);
         // Five ticks at x = 4, 10, 16, 22 and 28; the even ones reach up to y = 11, the odd ones
         // only to 15.
         for (int tick = 0; tick <= 4; ++tick)
             c.stroke(4 + 6 * tick, 20, 4 + 6 * tick, tick % 2 ? 15 : 11, 2);
     }},
    {L"measure_transfer", [](Canvas& c) {
         c.stroke(3, 5, 19, 5, kLineWidth);
         for (double x : {3.0, 11.0, 19.0})
             c.stroke(x, 2, x, 8, kThinWidth);
         arrowTo(c, {19, 8}, {19, 20}, 1.5);
         path(c, {{1, 25}, {31, 25}});
         // The dots repeat the ends of the ruler above, x = 3 and x = 19, so the same length of 16
         // appears on the lower line.
         dots(c, {{3, 25}, {19, 25}});
     }},
    {L"midpoint", [](Canvas& c) {
         path(c, {{3, 24}, {29, 8}});
         dots(c, {{3, 24}, {29, 8}}, 1.8);
         // The mean of the two ends, drawn larger than they are.
         dots(c, {{16, 16}}, 3.5);
     }},
    {L"net", [](Canvas& c) {
         // Six squares with sides of 7, their top left corners 7 apart, so that neighbours share
         // an edge; a new side needs new corners as well.
         for (const Spot& cell : {Spot{12, 1}, Spot{5, 8}, Spot{12, 8}, Spot{19, 8}, Spot{12, 15}, Spot{12, 22}})
             path(c, {cell, {cell[0] + 7, cell[1]}, {cell[0] + 7, cell[1] + 7}, {cell[0], cell[1] + 7}}, true, 1.5);
     }},
    {L"numbers_point", [](Canvas& c) {
         arrowTo(c, {6, 26}, {29, 26}, kThinWidth);
         arrowTo(c, {6, 26}, {6, 3}, kThinWidth);
         arrowTo(c, {6, 26}, {17, 17}, kThinWidth);
         dots(c, {{23, 11}}, 3);
         // The dashed lines drop from the point to its feet on the two axes, y = 26 and x = 6.
         dashed(c, {23, 11}, {23, 26});
         dashed(c, {23, 11}, {6, 11});
     }},
    {L"panning", [](Canvas& c) { drawFourArrows(c, 16, 16, 13); }},
    {L"parallel", [](Canvas& c) {
         path(c, {{2, 20}, {22, 4}});
         path(c, {{10, 28}, {30, 12}});
         // The second line is the first moved by 8, 8, and the dot lies on it: 10 to the right of
         // its start, it has risen by 8.
         dots(c, {{20, 20}});
     }},
    {L"pen", [](Canvas& c) {
         // A pen whose tip, at the bottom left, is the hot spot.
         path(c, {{5, 23}, {3, 29}, {9, 27}, {28, 8}, {24, 4}}, true);
     }},
    {L"perpendicular", [](Canvas& c) {
         path(c, {{2, 26}, {30, 26}});
         path(c, {{16, 26}, {16, 3}});
         path(c, {{16, 21}, {21, 21}, {21, 26}}, false, 1);
         dots(c, {{16, 9}});
     }},
    {L"perpendicular_bisector", [](Canvas& c) {
         path(c, {{12, 2}, {20, 7}, {20, 30}, {12, 25}}, true, kThinWidth);
         path(c, {{2, 17}, {30, 17}});
         dots(c, {{2, 17}, {30, 17}});
         // The middle of the segment, where it meets the plane halfway between the plane's sides
         // at 12 and 20.
         dots(c, {{16, 17}}, 1.5);
     }},
    {L"plane", [](Canvas& c) {
         c.stroke(4, 24, 12, 8, 2);
         c.stroke(12, 8, 28, 8, 2);
         c.stroke(28, 8, 20, 24, 2);
         c.stroke(20, 24, 4, 24, 2);
     }},
    {L"plane_circle", [](Canvas& c) {
         ground(c, kThinWidth);
         ellipse(c, 16, 16, 8, 4);
         dots(c, {{16, 16}}, 1.8);
         // On the rim of the ellipse, 8 to the right of its centre; the radius in the row below
         // leaves this dot out and draws a separate segment instead.
         dots(c, {{24, 16}}, 2);
     }},
    {L"plane_circle_radius", [](Canvas& c) {
         ground(c, kThinWidth);
         ellipse(c, 16, 16, 8, 4);
         dots(c, {{16, 16}}, 1.8);
         c.stroke(20, 3, 30, 3, kLineWidth);
         dots(c, {{20, 3}, {30, 3}}, 1.6);
     }},
    {L"plane_reflection", [](Canvas& c) {
         path(c, {{12, 2}, {20, 8}, {20, 30}, {12, 24}}, true);
         // The mean of the two dots is 16, 16, which is also the centre of the plane.
         dots(c, {{5, 14}, {27, 18}}, 3);
     }},
    {L"planes_line", [](Canvas& c) {
         path(c, {{1, 25}, {9, 11}, {31, 11}, {23, 25}}, true, kThinWidth);
         path(c, {{13, 2}, {19, 7}, {19, 30}, {13, 25}}, true, kThinWidth);
         c.stroke(16, 4, 16, 28, 3);
     }},
    {L"point", [](Canvas& c) { c.dot(16, 16, 6); }},
    {L"point_reflection", [](Canvas& c) {
         dashed(c, {5, 22}, {27, 10});
         c.arc(16, 16, 2.5, 0, 360, kThinWidth);
         // The dots lie opposite each other about the ring at 16, 16: 11 across and 6 up or down.
         dots(c, {{5, 22}, {27, 10}}, 3.5);
     }},
    {L"polar", [](Canvas& c) {
         const Spot centre{11, 17}, pole{29, 17};
         ellipse(c, centre[0], centre[1], 8, 8, 1.5);
         // The pole is 18 from the centre and the radius is 8, so the call's precondition holds.
         // The touching spots come out at x of about 14.6 and y of about 24.2 and 9.8.
         const auto touch = tangentPoints(centre, 8, pole);
         for (const Spot& t : touch)
             c.stroke(pole[0], pole[1], t[0], t[1], kThinWidth);
         // The line through both touching spots, drawn 4 longer at either end. Adding to the first
         // and subtracting from the second works only because the first is the lower one; swapped,
         // the line would shrink.
         c.stroke(touch[0][0], touch[0][1] + 4, touch[1][0], touch[1][1] - 4, kLineWidth + 0.5);
         dots(c, {pole});
     }},
    {L"polygon", [](Canvas& c) {
         path(c, {{4, 22}, {10, 6}, {25, 5}, {29, 20}, {15, 28}}, true);
         dots(c, {{4, 22}, {10, 6}, {25, 5}, {29, 20}, {15, 28}}, 2);
     }},
    {L"popup_arrow", [](Canvas& c) {
         // A small triangle pointing down in the lower right corner, over the tool's own picture.
         for (int row = 0; row < 5; ++row)
             c.stroke(23 + row, 25 + row, 31 - row, 25 + row, 1);
     }},
    {L"prism", [](Canvas& c) {
         path(c, {{3, 28}, {19, 28}, {10, 21}}, true);
         path(c, {{13, 12}, {29, 12}, {20, 5}}, true);
         // The upper triangle is the lower one moved by 10, -16, so these three edges are
         // parallel.
         for (const auto& [a, b] : {std::pair{Spot{3, 28}, Spot{13, 12}}, {Spot{19, 28}, Spot{29, 12}}, {Spot{10, 21}, Spot{20, 5}}})
             c.stroke(a[0], a[1], b[0], b[1], kLineWidth);
     }},
    {L"pyramid", [](Canvas& c) {
         path(c, {{3, 25}, {19, 29}, {29, 22}, {13, 19}}, true);
         for (const Spot& corner : {Spot{3, 25}, Spot{19, 29}, Spot{29, 22}, Spot{13, 19}})
             c.stroke(16, 3, corner[0], corner[1], kLineWidth);
         dots(c, {{16, 3}}, 2);
     }},
    {L"ray", [](Canvas& c) {
         c.stroke(4, 26, 31, 4, kLineWidth);
         // The line runs on past the second dot but stops at the first, which sets this picture
         // apart from segment.
         dots(c, {{4, 26}, {17, 15}});
     }},
    {L"redefinition", [](Canvas& c) {
         c.arc(6, 23, 3, 0, 360, 1.5);
         dots(c, {{26, 23}}, 3.5);
         // The arc belongs to a circle of radius 10 about 16, 23 that passes through the ring at 6
         // and the dot at 26; it stops 20 degrees short of either to leave them clear.
         c.arc(16, 23, 10, 20, 160, 1.5);
         // The arrow follows the last 15 degrees of the arc, so its head points along the curve
         // towards the dot.
         arrowTo(c, onEllipse(16, 23, 10, 10, 35), onEllipse(16, 23, 10, 10, 20), 1.5);
     }},
    {L"reflection", [](Canvas& c) {
         // A mirror and a point on either side.
         c.stroke(16, 3, 16, 29, 2);
         c.dot(8, 12, 4);
         c.dot(24, 12, 4);
     }},
    {L"rotation", [](Canvas& c) {
         // A quarter arc about a centre, from a point to its image.
         c.dot(8, 24, 3);
         c.arc(8, 24, 16, 0, 90, 2);
         // The arc's two ends: 8 + 16 = 24 at 0 degrees, and 24 - 16 = 8 at 90.
         c.dot(24, 24, 4);
         c.dot(8, 8, 4);
     }},
    {L"rotation_by_points", [](Canvas& c) {
         dots(c, {{6, 26}}, 2.5);
         c.arc(6, 26, 20, 0, 90, kThinWidth);
         dashed(c, {6, 26}, {26, 26});
         dashed(c, {6, 26}, {6, 6});
         dots(c, {{26, 26}, {6, 6}, onEllipse(6, 26, 20, 20, 45)}, 3);
     }},
    {L"section", [](Canvas& c) {
         ellipse(c, 16, 16, 13, 13, 1.5);
         ellipse(c, 16, 19, 12, 4, 3);
     }},
    {L"sector", [](Canvas& c) {
         std::vector<Spot> wedge{{5, 27}};
         // Shades the arc as a polygon: the apex, then twelve spots 5 degrees apart. Counting in
         // whole degrees makes the loop hit 55 exactly, where the outline's second side ends.
         for (int degrees = 0; degrees <= 55; degrees += 5)
             wedge.push_back(onEllipse(5, 27, 24, 24, degrees));
         shade(c, wedge);
         path(c, {{29, 27}, {5, 27}, onEllipse(5, 27, 24, 24, 55)});
         // Besides the apex, one dot on each side at distance 17 from it, within the sides' length
         // of 24.
         dots(c, {{5, 27}, {22, 27}, onEllipse(5, 27, 17, 17, 55)}, 2);
     }},
    {L"segment", [](Canvas& c) {
         path(c, {{5, 25}, {27, 7}});
         dots(c, {{5, 25}, {27, 7}}, 3);
     }},
    {L"separator", [](Canvas& c) { c.stroke(16, 4, 16, 28, 3); }},
    {L"solid", [](Canvas& c) {
         // A cube seen from the front, above and aside: the application's own picture.
         c.stroke(5, 12, 21, 12, 2);
         c.stroke(21, 12, 21, 28, 2);
         c.stroke(21, 28, 5, 28, 2);
         c.stroke(5, 28, 5, 12, 2);
         c.stroke(5, 12, 12, 5, 2);
         c.stroke(21, 12, 28, 5, 2);
         c.stroke(21, 28, 28, 21, 2);
         c.stroke(12, 5, 28, 5, 2);
         c.stroke(28, 5, 28, 21, 2);
     }},
    {L"sphere", [](Canvas& c) {
         sphere(c, 16, 16, 13);
         c.stroke(16, 16, 25, 7, kThinWidth);
         dots(c, {{16, 16}}, 2);
         // Close to the outline at 45 degrees, which passes through about 25.2, 6.8.
         dots(c, {{25, 7}}, 2.5);
     }},
    {L"sphere_four_points", [](Canvas& c) {
         sphere(c, 16, 16, 13);
         // Two dots on the outline and two on the equator. The divisor is 3.0 because 13 / 3 in
         // integers is 4, not the 4.33 that sphere draws; 250 and 320 degrees fall on the lower
         // half of the equator.
         dots(c, {onEllipse(16, 16, 13, 13, 60), onEllipse(16, 16, 13, 13, 160), onEllipse(16, 16, 13, 13 / 3.0, 250),
                  onEllipse(16, 16, 13, 13 / 3.0, 320)});
     }},
    {L"sphere_inversion", [](Canvas& c) {
         sphere(c, 13, 17, 10);
         dashed(c, {13, 17}, {30, 8});
         dots(c, {{18, 14.5}, {30, 8}}, 2.5);
     }},
    {L"sphere_radius", [](Canvas& c) {
         sphere(c, 13, 19, 11);
         dots(c, {{13, 19}}, 2);
         c.stroke(21, 3, 31, 3, kLineWidth);
         dots(c, {{21, 3}, {31, 3}}, 1.6);
     }},
    {L"spheres_circle", [](Canvas& c) {
         ellipse(c, 11, 16, 9, 9, kThinWidth);
         ellipse(c, 21, 16, 9, 9, kThinWidth);
         // The two circles cross at x = 16, about 7.5 above and below the middle, so an ellipse
         // with a half height of 7 stands for the circle they share.
         ellipse(c, 16, 16, 2.5, 7, 2.5);
     }},
    {L"swept_cylinder", [](Canvas& c) {
         ellipse(c, 10, 24, 8, 3);
         ellipse(c, 22, 8, 8, 3);
         // The upper ellipse is the lower one moved by 12, -16; the sides join their leftmost and
         // rightmost spots.
         path(c, {{2, 24}, {14, 8}});
         path(c, {{18, 24}, {30, 8}});
         arrowTo(c, {3, 10}, {10, 1}, 1.5);
     }},
    {L"tetrahedron", [](Canvas& c) { drawSolid(c, L"tetra", 3, 3, 26, false, true); }},
    {L"trace", [](Canvas& c) {
         // Six dots from 160 down to 50 degrees, left to right, with sizes growing from 1 to 3.
         for (int k = 0; k < 6; ++k)
             dots(c, {onEllipse(16, 30, 14, 22, 160 - 22 * k)}, 1 + 0.4 * k);
     }},
    {L"translation", [](Canvas& c) {
         // A point and its image, the arrow between them.
         c.dot(7, 22, 4);
         c.dot(25, 10, 4);
         c.stroke(11, 19, 20, 13, 2);
         c.stroke(20, 13, 15, 12, 2);
         c.stroke(20, 13, 18, 18, 2);
     }},
    {L"trashcan", [](Canvas& c) {
         // A bin with its lid and handle.
         c.stroke(6, 8, 26, 8, 2);
         c.stroke(13, 5, 19, 5, 2);
         c.stroke(8, 9, 10, 28, 2);
         c.stroke(24, 9, 22, 28, 2);
         c.stroke(10, 28, 22, 28, 2);
         for (int stripe : {13, 16, 19})
             c.stroke(stripe, 12, stripe, 25, 1);
     }},
    {L"triangle", [](Canvas& c) {
         path(c, {{4, 26}, {28, 26}, {13, 5}}, true);
         dots(c, {{4, 26}, {28, 26}, {13, 5}}, 2);
     }},
    {L"two_lines_plane", [](Canvas& c) {
         ground(c, kThinWidth);
         path(c, {{5, 21}, {27, 11}});
         // The two lines cross at 16, 16, the centre of the plane.
         path(c, {{9, 11}, {23, 21}});
     }},
    {L"vector", [](Canvas& c) {
         arrowTo(c, {5, 26}, {27, 6});
         dots(c, {{5, 26}});
     }},
    {L"vector_sum", [](Canvas& c) {
         arrowTo(c, {4, 27}, {19, 27}, 1.5);
         arrowTo(c, {4, 27}, {13, 9}, 1.5);
         dashed(c, {19, 27}, {28, 9});
         dashed(c, {13, 9}, {28, 9});
         // The ends of the two thin arrows, added from their common start, give this one: 4 + 15 +
         // 9 = 28 and 27 + 0 - 18 = 9. The dashed lines complete the parallelogram.
         arrowTo(c, {4, 27}, {28, 9}, 2.5);
     }},
    {L"visible_cut", [](Canvas& c) {
         cutCube(c);
         arrowTo(c, {22, 24}, {30, 30}, 1.5);
     }},
    {L"volume", [](Canvas& c) {
         cube(c, 4, 12, 16, 8);
         // Exactly the front face of the cube above: 4 + 16 = 20 and 12 + 16 = 28.
         shade(c, {{4, 12}, {20, 12}, {20, 28}, {4, 28}});
     }},
};
// The lookup in drawPicture relies on this order, so a misplaced or repeated row stops the build.
// An underscore sorts before the lower-case letters, which puts plane_reflection ahead of
// planes_line.
static_assert(de::isStrictlyAscending(kNamedPictures, &NamedPicture::name),
              "the pictures are sorted by name, each name once");

} // namespace

// The answer tells the caller whether there was anything to paint; addBitmap drops the picture
// when it is false. A cursor is painted by two calls on the same pixels, first its rim and then
// its ink.
bool drawPicture(Canvas& c, std::wstring_view shape)
{
    // The table comes first, so a row here takes precedence over a parameterised picture of the
    // same name.
    if (const NamedPicture* picture = de::findInSortedTable(kNamedPictures, shape, &NamedPicture::name)) {
        picture->paint(c);
        return true;
    }
    return drawParameterised(c, shape);
}

} // namespace host::data
