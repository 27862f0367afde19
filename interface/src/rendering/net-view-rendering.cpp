/*
 * Unfolds a copy of a polyhedral net into one plane and either picks it with a ray or paints it.
 * renderGNetView3 drives the steps: the kernel streams the flat net through a callback into
 * Store2DMKDevice, and fitNet derives a turn and a centre from the stored edges. These go onto the
 * current matrices before pickNet or drawNet runs, since both work through them. The kernel's copy
 * lives only until the pick; drawing needs nothing but the stored vertices and the colours.
 */
#include "rendering/net-view-rendering.h"

#include "de/de-geometry-records.h"
#include "helpers/failure.h"
#include "ids/geometry-ids.h"
#include "ids/ids.h"
#include "rendering/gl-base-utils.h"
#include "rendering/gl-math.h"
#include "rendering/selection-picking.h"

#include <GL/gl.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace de {

namespace {

// Steps of 5 degrees cover 0 to 175. A half turn is enough, because the opposite direction has the
// same extent and the negated centre. The two constants must keep a product of 180, or the quarter
// turn in fitNet is no longer a right angle.
constexpr int kDirections = 36;
constexpr double kDirectionStep = 5.0;
// What high - low comes to when no vertex has moved the limits: -1e10 - 1e10.
constexpr double kEmptyExtent = -2e10;
constexpr double kFoldHalfWidth = 0.03;
constexpr double kOutlineHalfWidth = 0.05;
constexpr int kCapSteps = 8;
constexpr int kNetElementKind = 3;
constexpr int kOutlineFlag = 8;
constexpr int kNetPickKind = 21;

// The kernel values of one render: the net unfolded flat, released on every path.
class FlatNet {
public:
    explicit FlatNet(const DEMathKernel& mk) : mk(mk), net(mk.CreateNet3()), context(mk.CreateNetFoldingContext3()) {}
    ~FlatNet()
    {
        // Either creation can have failed alone, so each handle is tested by itself.
        if (net)
            mk.DestroyNet3(net);
        if (context)
            mk.DestroyNetFoldingContext3(context);
    }
    // A copy would destroy the same two handles a second time.
    FlatNet(const FlatNet&) = delete;
    FlatNet& operator=(const FlatNet&) = delete;

    bool made() const { return net && context; }

    // Copies the net and lays every face open into one plane.
    bool unfold(const sMKNet3* source)
    {
        // The context is taken from the copied net and then operated on that same copy, so the
        // source stays as it was. The chain stops at the first negative status.
        return !UI_FAILS(mk.CopyNet3(source, net) >= 0, "status >= 0")
            && !UI_FAILS(mk.GetNetFoldingContextFromFace3(net, -1, 1.0, context) >= 0, "status >= 0")
            && !UI_FAILS(mk.SetNetFoldingContextMappingToIdentity3(context) >= 0, "status >= 0")
            && !UI_FAILS(mk.OperateNetFoldingContext3(context, net) >= 0, "status >= 0");
    }

    const DEMathKernel& mk;
    sMKNet3* net;
    sMKNetFoldingContext3* context;
};

// The angle is in degrees. The centre is measured in the turned frame, along the angle and along
// the angle plus 90 degrees.
struct Fit {
    double angle;
    double centreX, centreY;
};

// The direction (a multiple of 5 degrees) along which the net's proportions come nearest to the
// view's, preferring directions in which the net fits; its bounding box is centred.
Fit fitNet(const std::list<Store2DMKDevice::VertexData>& edges, double w, double h)
{
    double centre[kDirections], extent[kDirections];
    for (int a = 0; a < kDirections; ++a) {
        const double radians = a * kDirectionStep * std::numbers::pi / 180;
        const double c = std::cos(radians), s = std::sin(radians);
        double low = 1e10, high = -1e10;
        for (const auto& v : edges) {
            const double p = v.x * c + v.y * s;
            low = std::fmin(low, p);
            high = std::fmax(high, p);
        }
        centre[a] = edges.empty() ? 0 : (low + high) / 2;
        extent[a] = edges.empty() ? kEmptyExtent : high - low;
    }
    // Eighteen steps of 5 degrees are a right angle. Past 175 degrees the index wraps: for 100
    // degrees, index 20, the perpendicular is 38 % 36 = 2, which is 10 degrees instead of 190.
    const int quarter = kDirections / 2;
    auto across = [&](int a) { return (a + quarter) % kDirections; };
    bool anyFits = false;
    for (int a = 0; a < kDirections; ++a)
        anyFits = anyFits || (extent[a] <= w && extent[across(a)] <= h);
    int best = -1;
    double bestDistance = 0;
    for (int a = 0; a < kDirections; ++a) {
        // When no direction fits, none is skipped, so best is set in either case.
        if (anyFits && !(extent[a] <= w && extent[across(a)] <= h))
            continue;
        // A 6 by 3 net in an 8 by 4 view scores |3/6 - 4/8| = 0 at 0 degrees; at 90 degrees its
        // height of 6 exceeds 4 and the direction is passed over.
        const double distance = std::fabs(extent[across(a)] / extent[a] - h / w);
        if (best < 0 || distance < bestDistance) {
            best = a;
            bestDistance = distance;
        }
    }
    const double y = centre[across(best)];
    // From 90 degrees on, the wrapped perpendicular points the opposite way, so the centre
    // measured along it changes sign.
    return {best * kDirectionStep, centre[best], best * kDirectionStep >= 90 ? -y : y};
}

// The ray comes from the current OpenGL matrices, so the caller must have applied the fit first. A
// miss, or a vector without room, adds no entry; a hit makes the net the sole entry.
void pickNet(const FlatNet& flat, sDEObject* net, DEGLRenderView* renderView)
{
    setPickVectorFromGLProjection(renderView);
    DEPickVector& pv = *renderView->pickVector;
    sMKPickingRay ray{pv.origin, pv.direction, DE_PICKING_DISTANCE3, DE_PICKING_LAMBDA3};
    sMKNetElement element{};
    if (flat.mk.PickNetElement3(flat.net, kNetElementKind, &ray, &element) <= 0 || pv.nMax < 1 || !pv.entries)
        return;
    pv.n = 1;
    pv.entries[0] = DEPickInfo{};
    pv.entries[0].kind = kNetPickKind;
    pv.entries[0].objects[0] = net;
}

// With the depth test off, the painting order alone decides what shows in the net's plane.
// Lighting is off so that glColor sets the colours directly.
void drawNet(const Store2DMKDevice& store, const DEGraphicAttributes& attributes, const DEViewInfo& info)
{
    const DERGBA& bg = info.attrValues.color;
    glClearColor(bg.r / 255.0f, bg.g / 255.0f, bg.b / 255.0f, bg.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_DEPTH_TEST);
    glShadeModel(GL_FLAT);
    const DERGBA& face = attributes.surfaceColors[0];
    glColor4ub(face.r, face.g, face.b, face.a);
    glBegin(GL_TRIANGLES);
    for (const auto& v : store.triangles) {
        const double xy[2] = {v.x, v.y};
        glVertex2dv(xy);
    }
    glEnd();
    const DERGBA& curve = attributes.curveColor;
    glColor4ub(curve.r, curve.g, curve.b, curve.a);
    // Fold lines first, the outline over them.
    for (bool outline : {false, true})
        for (auto it = store.edges.begin(); it != store.edges.end();) {
            // Edge vertices are stored in pairs, start then end; a last one without a partner is
            // dropped. The first vertex's flag decides for the whole edge.
            const auto& a = *it++;
            if (it == store.edges.end())
                break;
            const auto& b = *it++;
            if (((a.flag & kOutlineFlag) != 0) != outline)
                continue;
            const double p0[2] = {a.x, a.y}, p1[2] = {b.x, b.y};
            glRender2DSegment(p0, p1, outline ? kOutlineHalfWidth : kFoldHalfWidth, kCapSteps);
        }
}

} // namespace

// The device keeps this as its callback context, so a copied store would still deliver into the
// original.
Store2DMKDevice::Store2DMKDevice() : mkDevice{0, 0, 20.0, 2.0, 2 | 4, &Store2DMKDevice::mkProcess, this} {}

void Store2DMKDevice::mkProcess(void* context, const MKGraphicDeviceData* record)
{
    auto* device = static_cast<Store2DMKDevice*>(context);
    if (!device || !record)
        return;
    switch (record->kind) {
    case 1:
        device->primitive = record->type;
        break;
    case 2:
        device->primitive = 0;
        break;
    case 3: {
        if (!record->point)
            return;
        // Points are homogeneous: (4, 2, 0, 2) is stored as (2, 1). The third coordinate is
        // dropped because the net already lies flat.
        const double w = record->point[3];
        const VertexData v{record->point[0] / w, record->point[1] / w, record->type, record->data};
        if (device->primitive == 2)
            device->edges.push_back(v);
        else if (device->primitive == 3)
            device->triangles.push_back(v);
        break;
    }
    default:
        break;
    }
}

void glRender2DSegment(const double* p0, const double* p1, double w, int n)
{
    const double dx = p1[0] - p0[0], dy = p1[1] - p0[1];
    const double length = std::hypot(dx, dy);
    int exponent = 0;
    std::frexp(length, &exponent);
    // frexp reports exponent 0 for a zero length, hence the separate test. An exponent below -39
    // means a length under 2^-40, too short to divide by for a direction.
    if (length == 0 || exponent < -39)
        return;
    // u runs along the segment and v across it, both of length w. From (0, 0) to (2, 0) with w =
    // 0.05, u is (0.05, 0) and v is (0, -0.05).
    const double ux = dx * w / length, uy = dy * w / length;
    const double vx = uy, vy = -ux;
    glBegin(GL_QUADS);
    glVertex2d(p0[0] - vx, p0[1] - vy);
    glVertex2d(p0[0] + vx, p0[1] + vy);
    glVertex2d(p1[0] + vx, p1[1] + vy);
    glVertex2d(p1[0] - vx, p1[1] - vy);
    glEnd();
    // Half discs away from the segment: around p0 towards -u, around p1 towards +u.
    for (double side : {-1.0, 1.0}) {
        const double* centre = side < 0 ? p0 : p1;
        glBegin(GL_TRIANGLE_FAN);
        glVertex2d(centre[0], centre[1]);
        // The rim goes from v through u to -v in 2n steps. side negates both vectors, which turns
        // the half disc round without reversing its winding.
        for (int i = 0; i <= 2 * n; ++i) {
            const RingStep s = ringStep(n, i);
            glVertex2d(centre[0] + side * (s.cos * vx + s.sin * ux), centre[1] + side * (s.cos * vy + s.sin * uy));
        }
        glEnd();
    }
}

bool renderGNetView3(sDEObject* view, sDEObject* net, DEGLRenderView* renderView)
{
    if (UI_FAILS(renderView != nullptr && view != nullptr && net != nullptr, "rv != 0 && view != 0 && target != 0"))
        return false;
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (UI_FAILS(mk != nullptr, "mk != 0"))
        return false;
    DEPolynet3Info netInfo{};
    if (DEIsA(net, ui::geometry::polynet3) <= 0 || DECheckObjectStateBits(net, DE_STATE_DEFINED, DE_STATE_DEFINED) < 1
        || DEProcessMessage(net, ui::geometry::get_polynet3_info, &netInfo) < 1)
        return false;
    Store2DMKDevice store;
    {
        // The inner scope releases the kernel values before anything is drawn, while the pick
        // still needs the flat net.
        FlatNet flat(*mk);
        if (UI_FAILS(flat.made(), "mkNetCopy != 0 && mkContextCopy != 0") || !flat.unfold(netInfo.handle))
            return false;
        if (UI_FAILS(mk->DiscretizeGraphicNet3(flat.net, &store.mkDevice) >= 0, "status >= 0"))
            return false;
        DEViewValues values{};
        if (UI_FAILS(DEProcessMessage(view, ui::id::get_view_values, &values) >= 0, "status >= 0"))
            return false;
        const Fit fit = fitNet(store.edges, values.width, values.height);
        store.angle = fit.angle;
        store.centre[0] = fit.centreX;
        store.centre[1] = fit.centreY;
        glMatrixMode(GL_PROJECTION);
        // Multiplies the projection already there: x and y pass unchanged, and z from -2 to 2 fits
        // the clip range.
        glOrtho(-1, 1, -1, 1, -2, 2);
        glMatrixMode(GL_MODELVIEW);
        // OpenGL applies the later call to a vertex first: the net is turned, then moved by a
        // centre that is given in the turned frame.
        glTranslated(-fit.centreX, -fit.centreY, 0);
        glRotated(-fit.angle, 0, 0, 1);
        if (renderView->pickVector) {
            pickNet(flat, net, renderView);
            return true;
        }
    }
    DEViewInfo info{};
    if (UI_FAILS(DEProcessMessage(view, ui::id::get_view_info, &info) > 0, "status>0"))
        return false;
    DEGraphicAttributes attributes{};
    DEProcessMessage(net, de::id::get_graphic_attributes, &attributes);
    drawNet(store, attributes, info);
    return true;
}

} // namespace de
