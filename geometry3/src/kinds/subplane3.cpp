// subplane3: a region of a plane (a half-plane, a sector, a triangle, a polygon, a regular
// polygon), a kernel plane and a subset of its parameter domain, with the subtype code and, for a
// regular polygon, the symbol {p, q} that its relation hands over. Its value is never stored: its
// relation recomputes it. Picks on it give its corners, its edges and what they meet, its plane
// and points on it.
#include "de/de-geometry-records.h"
#include "helpers/geometry3-utils.h"
#include "ids/ids.h"
#include "kinds/behaviour.h"
#include "kinds/implicit-objects.h"
#include "kinds/kinds.h"
#include "kinds/recording.h"
#include "kinds/subtypes.h"
#include "kinds/temporary-points.h"

#include <cmath>
#include <cwchar>
#include <string>
#include <vector>

namespace g3 {

namespace {

using Rep = DESubplane3Info;

DEMessageProc baseProc = nullptr;
constexpr int classId = id::subplane3;

constexpr const wchar_t* kSubtypeNames[] = {L"undefined",      L"half_plane",      L"sector", L"triangle",
                                            L"convex_polygon", L"general_polygon", L"general"};
constexpr int kSubtypeCount = 7;
// The regular-polygon name is built in a buffer of this many wide characters, its end included.
constexpr std::size_t kNameBuffer = 24;
// A polygon whose bounding box lies within this half-side is drawn whole, without clipping.
constexpr double kUnclippedHalfSide = 60.0;

// A new subplane is a whole plane until its relation says otherwise.
bool startWhole(const DEMathKernel&, Rep& rep, void*)
{
    rep.type = DE_SUBPLANE_PLANE;
    return true;
}

Rep* repOf(sDEObject* object)
{
    return static_cast<Rep*>(DEGetRep(object, classId));
}

bool isPolygon(const Rep& rep)
{
    return rep.type == DE_SUBPLANE_TRIANGLE || rep.type == DE_SUBPLANE_CONVEX_POLYGON || rep.type == DE_SUBPLANE_POLYGON;
}

bool isRegularPolygon(const Rep& rep)
{
    return rep.symbol.p != 0 || rep.symbol.q != 0;
}

// The regions with an area and a perimeter.
bool isMeasured(const Rep& rep)
{
    return rep.symbol.p >= 1 || isPolygon(rep);
}

// "p/q_rgon3" for a regular polygon, cut to its buffer whatever ints the symbol holds; else the
// name of the code.
std::wstring typeName(const Rep& rep)
{
    if (rep.symbol.p >= 1) {
        std::wstring name = std::to_wstring(rep.symbol.p) + L"/" + std::to_wstring(rep.symbol.q) + L"_rgon3";
        if (name.size() > kNameBuffer - 1)
            name.resize(kNameBuffer - 1);
        return name;
    }
    switch (rep.type) {
    case DE_SUBPLANE_HALF_PLANE:
        return L"half_plane3";
    case DE_SUBPLANE_SECTOR:
        return L"sector3";
    case DE_SUBPLANE_TRIANGLE:
        return L"triangle3";
    case DE_SUBPLANE_CONVEX_POLYGON:
        return L"convex_polygon3";
    case DE_SUBPLANE_POLYGON:
        return L"polygon3";
    default:
        return L"subplane3";
    }
}

constexpr kind::RecordKind<Rep, sMKPlane3, sMKPlaneSubset3> kRecord{
    {classId, kind::subplaneCreationWord, nullptr, id::label_of_subplane3, 3},
    kind::handleFields(kind::field(&Rep::plane, kind::plane3Handle, "rep->plane != 0"),
                       kind::field(&Rep::subset, kind::planeSubset3Handle, "rep->subset != 0")),
    startWhole,
    kind::takeFields<&Rep::type>,
    nullptr,
    id::get_subplane3_info,
    id::set_subplane3_info,
    kind::takeFields<&Rep::type, &Rep::symbol>,
    {&Rep::type, kSubtypeNames, kSubtypeCount},
    typeName};

// A small polygon is drawn whole; anything else is clipped first, a region bounded by segments
// against the line clipping volume, any other against the plane's.
int draw(const DEMathKernel& mk, DEGraphicDevice& dev, const Rep& rep)
{
    if (isPolygon(rep)) {
        double min[3] = {}, max[3] = {};
        int s = mk.GetSubplaneXYZBoundingBox(rep.plane, rep.subset, min, max);
        if (!G3_FAILS(s == 1, "s==1")) {
            bool small = true;
            for (int i = 0; i < 3; ++i)
                small = small && std::fabs(min[i]) < kUnclippedHalfSide && std::fabs(max[i]) < kUnclippedHalfSide;
            if (small)
                return G3_FAILS(mk.DiscretizeGraphicPlane3(rep.subset, rep.plane, &dev.mkDevice) >= 0, "s >= 0") ? -1 : 0;
        }
    }
    const bool bySegments = rep.type >= DE_SUBPLANE_SECTOR && rep.type <= DE_SUBPLANE_POLYGON;
    return kind::drawClipped(mk, dev, kind::planeSubset3Handle, &DEMathKernel::ClipPlaneSubset3,
                             &DEMathKernel::DiscretizeGraphicPlane3, rep.subset, rep.plane,
                             bySegments ? dev.curveClip : dev.surfaceClip, G3_SOURCE);
}

int createImplicitObjects(sDEObject* object, void* data)
{
    auto* cio = static_cast<DECreateImplicitObjects*>(data);
    DEPickInfo* pick = kind::pickOf(cio);
    if (!pick || G3_FAILS(repOf(object) != nullptr, "rep != 0"))
        return -1;
    if (pick->objects[0] == object && pick->objects[1] == object)
        return -1;
    sDEObject* other = pick->objects[0] != object ? pick->objects[0] : pick->objects[1];
    switch (pick->kind) {
    case 5:
        // A corner.
        return kind::implicitOutput(cio, pick, id::vertex_of_subplane3, {id::in_subplane, {object}}, id::point3,
                                    id::out_point, true);
    case 8:
        // A line through the region.
        if (!de::getMKLine3(other))
            break;
        if (kind::Made made = kind::makeRelation(cio->owner, id::point_by_line_and_plane3,
                                                 {{id::in_line, {other}}, {id::in_plane, {object}}}, id::point3,
                                                 id::out_point);
            made.relation)
            return de::operateAndCheckImplicit(made.output, made.relation, pick);
        return -1;
    case 9:
    case 10:
    case 13:
    case 15:
    case 17:
        return kind::partPick(object, {id::edge_of_subplane3, id::in_subplane, false}, cio, pick, other);
    case 18:
        // The crossing line of two planes.
        if (!de::getMKPlane3(pick->objects[0]) || !de::getMKPlane3(pick->objects[1]))
            break;
        if (kind::Made made = kind::makeRelation(cio->owner, id::line_by_two_planes3,
                                                 {{id::in_planes, {pick->objects[0], pick->objects[1]}}}, id::line3,
                                                 id::out_line);
            made.relation)
            return de::operateAndCheckImplicit(made.output, made.relation, pick);
        return -1;
    case 23:
        // The carrying plane.
        return kind::implicitOutput(cio, pick, id::plane_of_subplane3, {id::in_subplane, {object}}, id::plane3,
                                    id::out_plane, false);
    case 25:
        // A point on the region.
        return kind::implicitOutput(cio, pick, id::free_point_on_plane3, {id::in_plane, {object}}, id::point3,
                                    id::out_point, true);
    default:
        break;
    }
    return baseProc(object, de::id::create_implicit_objects, data);
}

int imageOf(const DEMathKernel& mk, const sMKTransfo3* transfo, const Rep& source, Rep& target)
{
    int status = mk.GetPlaneImage3(transfo, source.plane, target.plane);
    if (G3_FAILS(status >= 0, "status >= 0"))
        return -1;
    if (G3_FAILS(mk.CopyPlaneSubset3(source.subset, target.subset) >= 0, "status2 >= 0"))
        return -1;
    target.type = source.type;
    target.symbol = source.symbol;
    return status;
}

int areaOf(const DEMathKernel& mk, sDEObject*, const Rep& rep, const DEComputeArea3& aca)
{
    return mk.GetAreaOfSubplane3(rep.plane, rep.subset, aca.mode, aca.area);
}

int lengthOf(const DEMathKernel& mk, sDEObject*, const Rep& rep, const DEComputeLength3& acl)
{
    return mk.GetLengthOfSubplane3(rep.plane, rep.subset, acl.length);
}

// The mean of a polygon's corners; 0 for a polygon without corners or with one at infinity.
int centreOf(const DEMathKernel& mk, const Rep& rep, sMKPoint3* point)
{
    if (!isPolygon(rep))
        return 0;
    int n = 0;
    if (mk.GetNumberOfSubplaneVertices3(rep.plane, rep.subset, &n) != 1)
        return -1;
    if (n <= 0)
        return 0;
    kind::TemporaryPoints corners(mk, n);
    if (!corners.made() || mk.GetCoordinatesOfSubplaneVertices3(n, rep.plane, rep.subset, corners.points.data()) <= 0)
        return -1;
    double sum[3] = {};
    for (sMKPoint3* corner : corners.points) {
        double h[4];
        if (mk.GetPointDoubleCoordinates3(corner, h) < 0)
            return -1;
        if (kind::isAtInfinity(h[3]))
            return 0;
        const double inverse = 1.0 / h[3];
        for (int i = 0; i < 3; ++i)
            sum[i] += h[i] * inverse;
    }
    const double mean[4] = {sum[0] / n, sum[1] / n, sum[2] / n, 1.0};
    return mk.SetPointDoubleCoordinates3(mean, point) < 0 ? -1 : 1;
}

// The first side of a polygon: 1, 0 when it is zero, -1 when the kernel fails.
int firstSide(const DEMathKernel& mk, const Rep& rep, sMKReal* scratch, double& side)
{
    kind::TemporaryPoints corners(mk, 2);
    if (G3_FAILS(corners.made(), "vertex[i] != 0"))
        return -1;
    if (mk.GetCoordinatesOfSubplaneVertices3(2, rep.plane, rep.subset, corners.points.data()) != 1
        || mk.GetDistanceBetweenTwoPoints3(corners.points[0], corners.points[1], scratch) != 1)
        return -1;
    if (mk.IsRealZero(scratch) == 1)
        return 0;
    return mk.GetRealDoubleValue(scratch, &side) == 0 ? 1 : -1;
}

// The ratio of the sides of two regular polygons of one symbol.
int getDilationFactor(sDEObject* object, void* data)
{
    Rep* rep = repOf(object);
    const DEMathKernel* mk = kind::kernelFor(rep, G3_SOURCE, __LINE__);
    if (!mk)
        return -1;
    if (!isRegularPolygon(*rep))
        return 0;
    auto* gdf = static_cast<DEGetDilationFactor*>(data);
    if (G3_FAILS(gdf != nullptr, "gdf != 0"))
        return -1;
    Rep other{};
    if (!gdf->reference || DEProcessMessage(gdf->reference, id::get_subplane3_info, &other) != 1)
        return -1;
    if (other.symbol.p != rep->symbol.p || other.symbol.q != rep->symbol.q)
        return 0;
    return kind::writeFirstLengthRatio<firstSide>(*mk, *rep, other, gdf->factor);
}

// The answers that depend on the code and the symbol alone.
int byCode(sDEObject*, const Rep& rep, int messageId, void* data)
{
    switch (messageId) {
    case id::query_define_dilation_factor:
        return isRegularPolygon(rep) ? 1 : 0;
    case id::query_get_barycenter:
        return isPolygon(rep) ? 1 : 0;
    case id::query_length3_target:
        if (!isMeasured(rep))
            return 0;
        if (data)
            kind::write(static_cast<sDEOutStream*>(data), L"perimeter");
        return 1;
    default:
        return isMeasured(rep) ? 1 : 0;
    }
}

int ownMessage(sDEObject* object, int messageId, void* data)
{
    switch (messageId) {
    case id::query_area3_target:
    case id::query_define_dilation_factor:
    case id::query_get_barycenter:
    case id::query_length3_target:
        return kind::byRep<repOf, byCode>(object, messageId, data);
    case id::query_trace3_source:
        return DEGetControllingRelation(object) ? 1 : 0;
    default:
        return baseProc(object, messageId, data);
    }
}

constexpr kind::Behaviour kBehaviour{.createImplicitObjects = createImplicitObjects, .render = kind::renderRep<repOf, draw>,
                                     .applyTransfo = kind::applyRecordTransfo<kRecord, imageOf>,
                                     .computeLength = kind::measuredBy<DEComputeLength3, repOf, lengthOf>,
                                     .computeArea = kind::measuredBy<DEComputeArea3, repOf, areaOf>,
                                     .getBarycenter = kind::barycenterBy<repOf, centreOf>,
                                     .getDilationFactor = getDilationFactor, .own = ownMessage};

int fillSnapshot(const DEMathKernel& mk, sDEObject* o, kind::Snapshot& s)
{
    DESubplane3Info info{};
    if (!de::getSubplane3Info(o, &info) || !info.plane || !info.subset)
        return -1;
    if (kind::fillPair(mk, s, kind::plane3Handle, info.plane, kind::planeSubset3Handle, info.subset) < 0)
        return -1;
    s.subplaneType = info.type;
    return 1;
}

constexpr kind::Recording kRecording{.classId = classId, .key = L"subplane3", .creationWord = kind::netCreationWord,
                                     .pickRank = 3, .fill = fillSnapshot, .destroy = kind::destroyPlaneSnapshot,
                                     .map = kind::mapPlaneSnapshot, .draw = kind::drawPlaneSnapshot};

} // namespace

bool registerSubplane3Class()
{
    return kind::registerRecorded<kRecord, kBehaviour, baseProc>(sizeof(Rep), kRecording);
}

} // namespace g3
