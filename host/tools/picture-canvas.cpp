/*
 * Turns shapes given in picture units into RGBA pixels. Lines, arcs and ellipses are sampled into
 * spots, and Canvas::dot scales a spot, adds the rim and hands the covered pixels to Canvas::ink.
 * shade goes its own way: it writes translucent pixels directly, and just where nothing was drawn.
 * Ink replaces what it meets, so later marks win over earlier ones, while shading yields to them.
 */
#include "picture-canvas.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace host::data {

void Canvas::dot(double x, double y, double radius)
{
    // The radius is scaled before grow is added, so the rim keeps its width in pixels: at size 64
    // a radius of 1 becomes 2 + grow.
    const double scale = double(size) / kPictureSize;
    x *= scale;
    y *= scale;
    radius = radius * scale + grow;
    // Scanning the whole canvas clips the dot: parts beyond the border meet no pixel, and ink gets
    // valid indices.
    for (int row = 0; row < size; ++row)
        for (int column = 0; column < size; ++column) {
            // Measured from the pixel's middle: at size 32 a dot of radius 2 at x = 16 takes
            // columns 14 to 17.
            const double dx = column + 0.5 - x;
            const double dy = row + 0.5 - y;
            if (dx * dx + dy * dy <= radius * radius)
                ink(column, row);
        }
}

void Canvas::stroke(double x0, double y0, double x1, double y1, double width)
{
    constexpr int kSteps = 64;
    for (int i = 0; i <= kSteps; ++i)
        dot(x0 + (x1 - x0) * i / kSteps, y0 + (y1 - y0) * i / kSteps, width / 2);
}

void Canvas::arc(double x, double y, double radius, double fromDegrees, double toDegrees, double width)
{
    // On a full circle of radius 13 the dots are 1.7 units apart; a larger radius or a thinner
    // line may show gaps.
    constexpr int kSteps = 48;
    for (int i = 0; i <= kSteps; ++i) {
        const double t = (fromDegrees + (toDegrees - fromDegrees) * i / kSteps) * kPi / 180;
        dot(x + radius * std::cos(t), y - radius * std::sin(t), width / 2);
    }
}

void Canvas::ink(int column, int row)
{
    // Does no range check: column and row must lie within 0 to size - 1, and pixels must hold size
    // * size * 4 bytes.
    unsigned char* pixel = pixels + (std::size_t(row) * std::size_t(size) + std::size_t(column)) * 4;
    std::copy(colour.begin(), colour.end(), pixel);
    pixel[3] = 0xFF;
}

void path(Canvas& c, std::initializer_list<Spot> spots, bool closed, double width)
{
    // Needs at least one spot, as the loop ends by comparing the spot after the current one with
    // the end.
    for (auto s = spots.begin(); s + 1 != spots.end(); ++s)
        c.stroke((*s)[0], (*s)[1], (*(s + 1))[0], (*(s + 1))[1], width);
    if (closed)
        c.stroke((*(spots.end() - 1))[0], (*(spots.end() - 1))[1], (*spots.begin())[0], (*spots.begin())[1], width);
}

void dots(Canvas& c, std::initializer_list<Spot> spots, double radius)
{
    for (const Spot& s : spots)
        c.dot(s[0], s[1], radius);
}

Spot onEllipse(double x, double y, double rx, double ry, double degrees)
{
    return {x + rx * std::cos(degrees * kPi / 180), y - ry * std::sin(degrees * kPi / 180)};
}

void ellipse(Canvas& c, double x, double y, double rx, double ry, double width)
{
    constexpr int kSteps = 96;
    for (int i = 0; i <= kSteps; ++i) {
        const Spot s = onEllipse(x, y, rx, ry, 360.0 * i / kSteps);
        c.dot(s[0], s[1], width / 2);
    }
}

void dashed(Canvas& c, Spot a, Spot b, double width)
{
    // Five dashes and four gaps make nine equal parts: the first dash covers 0 to 1/9 and the last
    // 8/9 to 1, so both ends are inked.
    constexpr int kDashes = 5;
    for (int i = 0; i < kDashes; ++i) {
        const double from = (2.0 * i) / (2 * kDashes - 1);
        const double to = (2.0 * i + 1) / (2 * kDashes - 1);
        c.stroke(a[0] + (b[0] - a[0]) * from, a[1] + (b[1] - a[1]) * from, a[0] + (b[0] - a[0]) * to,
                 a[1] + (b[1] - a[1]) * to, width);
    }
}

void arrowTo(Canvas& c, Spot from, Spot to, double width)
{
    c.stroke(from[0], from[1], to[0], to[1], width);
    // The two spots must differ, since the direction is divided by their distance.
    const double length = std::hypot(to[0] - from[0], to[1] - from[1]);
    const double ux = (to[0] - from[0]) / length, uy = (to[1] - from[1]) / length;
    // The barbs end 5 units back and 3 to either side: an arrow pointing right at (20, 16) gets
    // them at (15, 13) and (15, 19).
    for (double side : {-1.0, 1.0})
        c.stroke(to[0], to[1], to[0] - 5 * ux + side * 3 * uy, to[1] - 5 * uy - side * 3 * ux, width);
}

void shade(Canvas& c, const std::vector<Spot>& polygon)
{
    const double scale = double(c.size) / kPictureSize;
    for (int row = 0; row < c.size; ++row)
        for (int column = 0; column < c.size; ++column) {
            const double x = (column + 0.5) / scale, y = (row + 0.5) / scale;
            bool inside = false;
            // Even-odd rule: inside flips at every side crossed to the right of the pixel, so the
            // core of a {5/2} star stays unshaded. The first test also skips level sides, whose
            // height difference of 0 would be the divisor.
            for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
                if ((polygon[i][1] > y) != (polygon[j][1] > y)
                    && x < polygon[j][0] + (y - polygon[j][1]) * (polygon[i][0] - polygon[j][0]) / (polygon[i][1] - polygon[j][1]))
                    inside = !inside;
            unsigned char* pixel = c.pixels + (std::size_t(row) * std::size_t(c.size) + std::size_t(column)) * 4;
            // Skipping inked pixels keeps earlier lines whole, and a second shading does not
            // darken the first.
            if (inside && pixel[3] == 0) {
                pixel[0] = pixel[1] = pixel[2] = 0x20;
                pixel[3] = 0x50;
            }
        }
}

void closedPath(Canvas& c, const std::vector<Spot>& spots, double width)
{
    // The remainder joins the last spot to the first; an empty list draws nothing.
    for (std::size_t k = 0; k < spots.size(); ++k) {
        const Spot& a = spots[k];
        const Spot& b = spots[(k + 1) % spots.size()];
        c.stroke(a[0], a[1], b[0], b[1], width);
    }
}

} // namespace host::data
