// The figure the frame benchmark draws, and the tests that compare its pictures: N random points,
// N lines across a cube and N / 10 planes of the geometry module, seeded so that every run draws
// the same, in a 3D view of 20 x 15 cm tilted as a user looks at it. The module must be loaded
// and registerFigureClasses called once per engine start.
#ifndef KX3DE_INTERFACE_BENCH_FRAME_FIGURE_H
#define KX3DE_INTERFACE_BENCH_FRAME_FIGURE_H

#include "de/de.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

namespace frame_figure {

// Ids of the geometry module and the interface library that the figure names.
constexpr int kPoint3 = 5183;
constexpr int kLine3 = 5126;
constexpr int kPlane3 = 5173;
constexpr int kTransfo3 = 5274;
constexpr int kLens = 5125;
constexpr int kSetTransfo3 = 5257;
constexpr int kDocument = 6033;
constexpr int kGview3 = 6098;
constexpr int kLayers = 6113;
constexpr int kProjection = 6171;
constexpr int kClipping = 6021;
constexpr int kSurfaceClipping = 6242;
constexpr int kOptics = 6151;
constexpr int kSetViewValues = 6228;
// The figure's own classes: planes with a surface style, and a lens with a fixed matrix.
constexpr int kStyledPlane = 7300;
constexpr int kFixedLens = 7301;
constexpr int kGetLensMatrix = 5057;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
// The figure lies in the cube of half side 5; the view shows 20 x 15 cm.
constexpr double kHalf = 5.0;
// The figure is turned about the x axis, as a user looks at it. Seen square on, a plane faces the
// eye's frontal light and lies inside its highlight: ambient, diffuse and specular together then
// exceed full intensity in every channel and the plane shows white whatever its colour.
constexpr double kTiltDegrees = -60.0;
constexpr double kPi = 3.14159265358979323846;
constexpr DERGBA kPlaneColour = {120, 160, 220, 255};

inline DEMessageProc planeProc = nullptr;
inline DEMessageProc lensProc = nullptr;

inline int styledPlaneProc(sDEObject* object, int messageId, void* data)
{
    const int answer = planeProc(object, messageId, data);
    if (messageId == de::id::get_graphic_attributes && answer == 1) {
        auto* a = static_cast<DEGraphicAttributes*>(data);
        a->mask |= 128 | 512;
        a->surfaceStyle = 1;
        a->surfaceColorCount = 1;
        a->surfaceColors[0] = kPlaneColour;
    }
    return answer;
}

inline int fixedLensProc(sDEObject* object, int messageId, void* data)
{
    if (messageId == kGetLensMatrix) {
        const double orthographic[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -0.05, 0, 0, 0, 0, 1};
        std::copy(orthographic, orthographic + 16, static_cast<double*>(data));
        return 1;
    }
    return lensProc(object, messageId, data);
}

inline bool registerFigureClasses()
{
    planeProc = DEGetClassMessageProc(kPlane3);
    lensProc = DEGetClassMessageProc(kLens);
    return planeProc && lensProc && DERegisterClass(kStyledPlane, kPlane3, 0, styledPlaneProc) >= 0
           && DERegisterClass(kFixedLens, kLens, 0, fixedLensProc) >= 0;
}

struct Figure {
    std::vector<std::array<double, 3>> points;
    std::vector<std::array<double, 6>> segments;
    std::vector<double> planeHeights;
};

// Random points, segments across the cube and planes z = c, seeded so every run draws the same.
inline Figure makeFigure(int n)
{
    std::mt19937 random(12345u + static_cast<unsigned>(n));
    std::uniform_real_distribution<double> inside(-kHalf * 0.9, kHalf * 0.9);
    Figure f;
    for (int i = 0; i < n; ++i)
        f.points.push_back({inside(random), inside(random), inside(random)});
    for (int i = 0; i < n; ++i)
        f.segments.push_back({inside(random), inside(random), inside(random), inside(random), inside(random),
                              inside(random)});
    for (int i = 0; i < std::max(1, n / 10); ++i)
        f.planeHeights.push_back(inside(random));
    return f;
}

inline sDEObject* kernelObject(int classId, sDEObject* owner, void** handle)
{
    sDEObject* object = DECreateObject(classId, owner, nullptr);
    DEProcessMessage(object, de::id::get_kernel_handle, handle);
    DESetObjectStateBits(object, DE_STATE_DEFINED, DE_STATE_DEFINED);
    DEAssignID(object);
    return object;
}

// A document whose 3D view shows the figure; answers the view.
inline sDEObject* makeDocument(sDEObject* document, const Figure& f)
{
    const DEMathKernel* mk = DEGetMathKernelInstance();
    for (const auto& p : f.points) {
        void* h = nullptr;
        kernelObject(kPoint3, document, &h);
        const double xyzw[4] = {p[0], p[1], p[2], 1};
        mk->SetPointDoubleCoordinates3(xyzw, static_cast<sMKPoint3*>(h));
    }
    for (const auto& s : f.segments) {
        void* h = nullptr;
        kernelObject(kLine3, document, &h);
        sMKPoint3* a = mk->CreatePoint3();
        sMKPoint3* b = mk->CreatePoint3();
        const double xa[4] = {s[0], s[1], s[2], 1};
        const double xb[4] = {s[3], s[4], s[5], 1};
        mk->SetPointDoubleCoordinates3(xa, a);
        mk->SetPointDoubleCoordinates3(xb, b);
        mk->GetLineByTwoPoints3(a, b, static_cast<sMKLine3*>(h));
        mk->DestroyPoint3(a);
        mk->DestroyPoint3(b);
    }
    for (double z : f.planeHeights) {
        void* h = nullptr;
        kernelObject(kStyledPlane, document, &h);
        const double abcd[4] = {0, 0, 1, -z};
        mk->SetPlaneDoubleCoordinates3(abcd, static_cast<sMKPlane3*>(h));
    }
    sDEObject* view = DECreateObject(kGview3, document, nullptr);
    DEViewValues values{20, 15, 0, 0, false};
    DEProcessMessage(view, kSetViewValues, &values);
    sDEObject* layer = DECreateObject(de::id::layer, document, nullptr);
    DEElement one{de::id::value, L"1"};
    DEProcessMessage(layer, de::id::parse_element, &one);
    DESetAttribute(view, kLayers, 1, &layer);
    const double c = std::cos(kTiltDegrees * kPi / 180), s = std::sin(kTiltDegrees * kPi / 180);
    // Column by column, as OpenGL's glRotated about x would build it.
    const double tilt[16] = {1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1};
    const double box[16] = {1 / kHalf, 0, 0, 0, 0, 1 / kHalf, 0, 0, 0, 0, 1 / kHalf, 0, 0, 0, 0, 1};
    for (auto [attribute, matrix] : {std::pair{kProjection, tilt}, std::pair{kClipping, box},
                                     std::pair{kSurfaceClipping, box}}) {
        sDEObject* t = DECreateObject(kTransfo3, document, nullptr);
        DEProcessMessage(t, kSetTransfo3, const_cast<double*>(matrix));
        DESetAttribute(view, attribute, 1, &t);
    }
    sDEObject* lens = DECreateObject(kFixedLens, document, nullptr);
    DESetAttribute(view, kOptics, 1, &lens);
    return view;
}

// A document that holds the figure of n objects, and the box of its view; destroyed with it.
struct FigureDocument {
    explicit FigureDocument(int n)
        : document(DECreateObject(kDocument, nullptr, nullptr)),
          box{0, 0, kWidth, kHeight, makeDocument(document, makeFigure(n)), nullptr, nullptr, nullptr}
    {
    }
    ~FigureDocument() { DEDestroyObject(document); }
    FigureDocument(const FigureDocument&) = delete;
    FigureDocument& operator=(const FigureDocument&) = delete;

    sDEObject* document;
    DEBoxHierarchy box;
};

// A request that draws the view's box whole, or picks in it when a pick vector is given.
inline DERenderDocumentWorkspace wholeView(DEBoxHierarchy* box, DEPickVector* picks = nullptr)
{
    DERenderDocumentWorkspace request{};
    request.box = box;
    request.zoom = 1;
    request.clipWidth = kWidth;
    request.clipHeight = kHeight;
    request.height = kHeight;
    request.pickVector = picks;
    return request;
}

// Pixels of two pictures (RGBA bytes) with a channel more than 2 apart. Frames drawn from kept
// drawings place their vertices in double precision before OpenGL does in single precision, which
// may light a pixel on an edge differently: kRoundingPixels of them at most.
inline int pixelsApart(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
    if (a.size() != b.size())
        return static_cast<int>(std::max(a.size(), b.size()) / 4);
    int apart = 0;
    for (std::size_t i = 0; i < a.size(); i += 4) {
        bool differ = false;
        for (std::size_t c = 0; c < 4; ++c)
            differ = differ || std::abs(a[i + c] - b[i + c]) > 2;
        apart += differ;
    }
    return apart;
}
constexpr int kRoundingPixels = 4;

} // namespace frame_figure

#endif
