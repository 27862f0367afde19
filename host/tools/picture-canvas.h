// The canvas the application's pictures are drawn on, so that the data files need no picture files
// of their own: straight RGBA pixels, a square side pixels wide. Shapes are given on a square of
// kPictureSize units, y downwards, and scaled to the side; every mark is a union of round dots, so
// a picture comes out the same at every size and on every machine.
#ifndef TIVRA_TOOLS_PICTURE_CANVAS_H
#define TIVRA_TOOLS_PICTURE_CANVAS_H

#include <array>
#include <initializer_list>
#include <vector>

namespace host::data {

constexpr int kPictureSize = 32;
constexpr double kPi = 3.14159265358979323846;
constexpr double kLineWidth = 2;
constexpr double kThinWidth = 1.2;

struct Canvas {
    unsigned char* pixels;
    int size = kPictureSize;
    std::array<unsigned char, 3> colour{0x20, 0x20, 0x20};
    // Added to every dot's radius, in pixels: a wider pass drawn first gives a shape its rim.
    double grow = 0;

    void dot(double x, double y, double radius);
    void stroke(double x0, double y0, double x1, double y1, double width);
    // Degrees counted anticlockwise from the x axis, with y growing downwards.
    void arc(double x, double y, double radius, double fromDegrees, double toDegrees, double width);
    void ink(int column, int row);
};

// A spot on the square of kPictureSize units.
using Spot = std::array<double, 2>;

void path(Canvas& c, std::initializer_list<Spot> spots, bool closed = false, double width = kLineWidth);
void closedPath(Canvas& c, const std::vector<Spot>& spots, double width = kLineWidth);
void dots(Canvas& c, std::initializer_list<Spot> spots, double radius = 2.5);
Spot onEllipse(double x, double y, double rx, double ry, double degrees);
void ellipse(Canvas& c, double x, double y, double rx, double ry, double width = kLineWidth);
void dashed(Canvas& c, Spot a, Spot b, double width = kThinWidth);
void arrowTo(Canvas& c, Spot from, Spot to, double width = kLineWidth);
// Translucent ink over the inside of the polygon, so that lines under it still show.
void shade(Canvas& c, const std::vector<Spot>& polygon);

} // namespace host::data

#endif
