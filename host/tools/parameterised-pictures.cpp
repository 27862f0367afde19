/*
 * Turns a name such as "regular:5/2" into marks on a Canvas. drawParameterised splits the name at
 * its first colon and picks the picture by the part before it. A polygon's symbol becomes spots on
 * an ellipse, joined in order. A solid's name goes to the kernel, whose net is copied out as
 * turned corner points, so that the drawing needs no kernel object. drawSolid then measures those
 * points, fits them into a square and strokes the faces that look at the eye. Failures travel back
 * as false.
 */
#include "parameterised-pictures.h"

#include "de/de.h"
#include "de/de-kernel-temporaries.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cwchar>
#include <string>
#include <vector>

namespace host::data {

namespace {

// The vertices of the regular polygon {p/q} about a centre, the first at the top; the vertices in
// the order its sides join them.
std::vector<Spot> regularPolygon(int p, int q, double x, double y, double rx, double ry)
{
    // Vertex k stands at 90 + 360kq/p degrees, so q is the step around the ellipse: {5/2} goes to
    // 90, 234, 378 degrees and so on, which joins into a star without sorting. Unequal radii give
    // the polygon seen aslant.
    std::vector<Spot> spots;
    for (int k = 0; k < p; ++k)
        spots.push_back(onEllipse(x, y, rx, ry, 90 + 360.0 * k * q / p));
    return spots;
}

// The symbol "p" or "p/q" after the prefix of a shape's name.
bool readPolygonSymbol(std::wstring_view text, int& p, int& q)
{
    // Without a slash, find answers npos, the first part is then the whole text, and q becomes 1.
    // The parts are copied because wcstol needs a terminated string, which a view does not
    // promise.
    const std::size_t slash = text.find(L'/');
    const std::wstring first(text.substr(0, slash));
    const std::wstring second = slash == std::wstring_view::npos ? L"1" : std::wstring(text.substr(slash + 1));
    wchar_t* end = nullptr;
    p = int(std::wcstol(first.c_str(), &end, 10));
    q = int(std::wcstol(second.c_str(), &end, 10));
    // A part without digits reads as 0 and is refused here. 2q < p keeps out steps of half a turn
    // or more: 5/2 passes with 4 < 5, 4/2 fails with 4 < 4, and 5/3 would be the star 5/2 run
    // backwards.
    return p >= 3 && p <= 12 && q >= 1 && 2 * q < p;
}

// The reference solid of the kernel as the pictures show it: its faces as the kernel folds them,
// turned to be seen from aside and above, and fitted into a square.
struct SolidView {
    // One list of corners for a face, in the net's order; a corner is {across, up, away from the
    // eye}.
    std::vector<std::vector<std::array<double, 3>>> faces;
    // Stays false on every early return, even when some faces were already copied, so test this
    // and not whether faces is empty.
    bool made = false;
};

SolidView referenceSolid(std::wstring_view name)
{
    SolidView view;
    const DEMathKernel* mk = DEGetMathKernelInstance();
    MKReferencePolyhedronSymbol symbol{};
    const std::wstring text(name);
    de::Temporary<sMKNet3, &DEMathKernel::CreateNet3, &DEMathKernel::DestroyNet3> net(mk);
    de::TemporaryPoint3 vertex(mk);
    // The order of the tests matters: the kernel is called through mk after mk and both
    // temporaries have been tested.
    if (!mk || !net || !vertex || mk->ParseReferencePolyhedronSymbol(&symbol, text.c_str(), nullptr) < 0
        || mk->GetReferencePolyhedron3(&symbol, net.get()) < 1)
        return view;
    constexpr double kAzimuth = 25 * kPi / 180, kElevation = 20 * kPi / 180;
    for (int f = 0; f < mk->GetNetNFaces(net.get()); ++f) {
        std::vector<std::array<double, 3>> face;
        MKRegularPolygonSymbol corners{};
        double h[4];
        if (mk->GetNetFaceSymbol(net.get(), f, &corners) < 0)
            return view;
        for (int k = 0; k < corners.p; ++k) {
            // h is homogeneous: the point is the first three numbers divided by h[3], so a zero
            // there has no place in the picture and gives up the whole solid.
            if (mk->GetNetVertex3(net.get(), f, k, vertex.get()) < 1 || mk->GetPointDoubleCoordinates3(vertex.get(), h) < 0
                || h[3] == 0)
                return view;
            // The kernel folds the solid below its first face; the pictures stand it on that face.
            const double x = h[0] / h[3], y = h[1] / h[3], z = -h[2] / h[3];
            // First a turn by the azimuth about z, then, in the corner pushed below, a tilt by the
            // elevation about the across axis. Both are rotations, so lengths keep their
            // proportions.
            const double x1 = x * std::cos(kAzimuth) - y * std::sin(kAzimuth);
            const double y1 = x * std::sin(kAzimuth) + y * std::cos(kAzimuth);
            // Across, up, and away from the eye.
            face.push_back({x1, z * std::cos(kElevation) - y1 * std::sin(kElevation), y1 * std::cos(kElevation) + z * std::sin(kElevation)});
        }
        view.faces.push_back(face);
    }
    view.made = !view.faces.empty();
    return view;
}

// Whether the face turns towards the eye, which looks along +z: Newell's normal, turned outwards
// from the solid's centre.
bool turnsTowardsEye(const std::vector<std::array<double, 3>>& face, const std::array<double, 3>& centre)
{
    // A square (0,0,0), (1,0,0), (1,1,0), (0,1,0) gives the normal (0,0,2), twice its area. With
    // the solid's centre at z = 1, outwards is -2, so the normal points inwards and is taken
    // reversed: the face looks towards low z, where the eye is, and counts as turned to it. With
    // the centre at z = -1 it is hidden.
    std::array<double, 3> normal{}, middle{};
    for (std::size_t i = 0; i < face.size(); ++i) {
        const auto& a = face[i];
        const auto& b = face[(i + 1) % face.size()];
        normal[0] += (a[1] - b[1]) * (a[2] + b[2]);
        normal[1] += (a[2] - b[2]) * (a[0] + b[0]);
        normal[2] += (a[0] - b[0]) * (a[1] + b[1]);
        for (int k = 0; k < 3; ++k)
            middle[std::size_t(k)] += a[std::size_t(k)] / double(face.size());
    }
    // The sign against the centre decides which way is out, so the corners may run either way
    // round; negating z in referenceSolid mirrors the solid and swaps that sense. A face seen
    // edge-on gives 0 and does not count.
    const double outwards = (middle[0] - centre[0]) * normal[0] + (middle[1] - centre[1]) * normal[1] + (middle[2] - centre[2]) * normal[2];
    const double towardsEye = outwards < 0 ? normal[2] : -normal[2];
    return towardsEye > 0;
}

} // namespace

bool drawSolid(Canvas& c, std::wstring_view name, double left, double top, double side, bool shadeFirst, bool withDots)
{
    const SolidView solid = referenceSolid(name);
    if (!solid.made)
        return false;
    // The mean runs over face corners, so a vertex shared by several faces weighs several times: a
    // cube has 24 corners here for its 8 vertices. It serves as an inner point for
    // turnsTowardsEye.
    std::array<double, 3> centre{};
    std::size_t count = 0;
    double low[2] = {1e300, 1e300}, high[2] = {-1e300, -1e300};
    for (const auto& face : solid.faces)
        for (const auto& v : face) {
            for (int k = 0; k < 3; ++k)
                centre[std::size_t(k)] += v[std::size_t(k)];
            ++count;
            for (int k = 0; k < 2; ++k) {
                low[k] = std::min(low[k], v[std::size_t(k)]);
                high[k] = std::max(high[k], v[std::size_t(k)]);
            }
        }
    for (double& value : centre)
        value /= double(count);
    // The larger extent fills the side and the smaller one is centred. The box is taken over
    // hidden faces too, so dots on their vertices also have their centres inside the square.
    const double scale = side / std::max(high[0] - low[0], high[1] - low[1]);
    auto place = [&](const std::array<double, 3>& v) {
        // Up is positive in the solid and y grows downwards on the canvas, hence the minus in the
        // second coordinate.
        return Spot{left + side / 2 + (v[0] - (low[0] + high[0]) / 2) * scale, top + side / 2 - (v[1] - (low[1] + high[1]) / 2) * scale};
    };
    for (std::size_t f = 0; f < solid.faces.size(); ++f) {
        const auto& face = solid.faces[f];
        std::vector<Spot> spots;
        for (const auto& v : face)
            spots.push_back(place(v));
        // Must come before the strokes of this and later faces: shade fills clear pixels, and the
        // opaque strokes then replace its ink. The first face is shaded even when it is turned
        // away.
        if (shadeFirst && f == 0)
            shade(c, spots);
        if (turnsTowardsEye(face, centre))
            closedPath(c, spots, 1.5);
        // Outside the test above, so vertices that belong to hidden faces are dotted as well.
        if (withDots)
            for (const Spot& s : spots)
                c.dot(s[0], s[1], 2);
    }
    return true;
}

bool drawParameterised(Canvas& c, std::wstring_view shape)
{
    const std::size_t colon = shape.find(L':');
    if (colon == std::wstring_view::npos)
        return false;
    const std::wstring_view kind = shape.substr(0, colon), parameter = shape.substr(colon + 1);
    int p = 0, q = 0;
    // A symbol that does not read falls through the remaining kinds to the false at the end.
    if (kind == L"regular" && readPolygonSymbol(parameter, p, q)) {
        const std::vector<Spot> polygon = regularPolygon(p, q, 16, 17, 13, 13);
        closedPath(c, polygon);
        dots(c, {{16, 17}}, 2);
        dots(c, {polygon[0]});
        return true;
    }
    if (kind == L"axis_regular" && readPolygonSymbol(parameter, p, q)) {
        // The flat ellipse, 14 by 6, shows the polygon lying across the upright axis. Its first
        // vertex is at (16, 12), on the axis itself.
        const std::vector<Spot> polygon = regularPolygon(p, q, 16, 18, 14, 6);
        c.stroke(16, 1, 16, 31, kThinWidth);
        closedPath(c, polygon);
        dots(c, {polygon[0]});
        return true;
    }
    if (kind == L"solid_on_polygon")
        return drawSolid(c, parameter, 2, 2, 28, true, false);
    if (kind == L"solid_on_plane") {
        // The plane spans y from 22 to 30 and the solid's square ends at y = 23, so a solid that
        // fills its height stands just over the back edge.
        path(c, {{1, 30}, {7, 22}, {31, 22}, {25, 30}}, true, 1.5);
        return drawSolid(c, parameter, 6, 1, 22, false, false);
    }
    return false;
}

} // namespace host::data
