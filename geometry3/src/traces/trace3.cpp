// trace3: a drawn object that keeps the last values of one other object, a ring of snapshots.
// Each snapshot owns private copies of the recorded object's kernel handles; they are created the
// first time a slot is written and overwritten in place when the ring wraps, so steady recording
// allocates nothing. Ring rule: a write goes to slot iStack, then iStack grows, count follows it
// up to sizeStack and iStack wraps to 0; age order is iStack .. count - 1, then 0 .. iStack - 1.
// What differs between the recorded kinds is one row of the kinds table below.
#include "de/de-barrier.h"
#include "de/de-geometry-records.h"
#include "de/de-streams.h"
#include "helpers/failure.h"
#include "helpers/geometry3-utils.h"
#include "helpers/vertex-array-utils.h"
#include "ids/ids.h"
#include "kinds/kinds.h"
#include "kinds/vertex-markers.h"
#include "traces/trace3.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <utility>

namespace g3 {

using trace::Rep;
using trace::Snapshot;
using trace::VertexArray;

namespace {

DEMessageProc baseProc = nullptr;
constexpr int classId = id::trace3;
constexpr int defaultCapacity = 250;
constexpr int defaultConicCapacity = 50;
// A document names the capacity of the ring it brings; past this it may not choose the allocation.
constexpr int maxDocumentCapacity = 100000;
constexpr int subtypeSegment = DE_SUBLINE_SEGMENT;
constexpr int subtypeRay = DE_SUBLINE_RAY;
constexpr int subtypeCircle = DE_CONIC_CIRCLE;

Rep* repOf(sDEObject* object)
{
    return static_cast<Rep*>(DEGetRep(object, classId));
}

bool isCircle(int subtype)
{
    return subtype == DE_CONIC_CIRCULAR || subtype == DE_CONIC_CIRCLE;
}

// The kernel handle of a slot word, created on first use; false after a report.
template <class H>
bool ensure(const DEMathKernel& mk, void*& word, H* (*DEMathKernel::*create)(), const char* text)
{
    if (!word)
        word = (mk.*create)();
    return DEFailsHere(word != nullptr, G3_SOURCE, __LINE__, text) == 0;
}

template <class H>
H* as(void* word)
{
    return static_cast<H*>(word);
}

template <class H>
void destroyWord(const DEMathKernel& mk, void*& word, int (*DEMathKernel::*destroy)(H*))
{
    if (word)
        (mk.*destroy)(as<H>(word));
    word = nullptr;
}

bool ensureVertices(Snapshot& s)
{
    if (!s.vertices)
        s.vertices = static_cast<VertexArray*>(std::calloc(1, sizeof(VertexArray)));
    return !G3_FAILS(s.vertices != nullptr, "zoo != 0");
}

void destroyVertices(Snapshot& s)
{
    if (!s.vertices)
        return;
    clearVertexArray(s.vertices->count, s.vertices->points);
    std::free(s.vertices);
    s.vertices = nullptr;
}

bool copyVertices(Snapshot& s, int count, sMKPoint3* const* points)
{
    return ensureVertices(s) && copyVertexArray(s.vertices->count, s.vertices->points, count, points);
}

// The temporaries of one call: render's subsets, the writer's and reader's three circle points.
struct Temporaries {
    const DEMathKernel& mk;
    sMKLineSubset3* line = nullptr;
    sMKConicSubset3* conic = nullptr;
    sMKPlaneSubset3* plane = nullptr;
    sMKQuadricSubset3* quadric = nullptr;
    sMKPoint3* points[3] = {};

    explicit Temporaries(const DEMathKernel& mk) : mk(mk) {}
    Temporaries(const Temporaries&) = delete;
    Temporaries& operator=(const Temporaries&) = delete;
    ~Temporaries()
    {
        if (line)
            mk.DestroyLineSubset3(line);
        if (conic)
            mk.DestroyConicSubset3(conic);
        if (plane)
            mk.DestroyPlaneSubset3(plane);
        if (quadric)
            mk.DestroyQuadricSubset3(quadric);
        for (sMKPoint3* p : points)
            if (p)
                mk.DestroyPoint3(p);
    }

    template <class H>
    H* get(H*& field, H* (*DEMathKernel::*create)(), const char* text)
    {
        if (!field)
            field = (mk.*create)();
        return DEFailsHere(field != nullptr, G3_SOURCE, __LINE__, text) == 0 ? field : nullptr;
    }

    bool circlePoints()
    {
        for (sMKPoint3*& p : points)
            if (!get(p, &DEMathKernel::CreatePoint3, "p != 0"))
                return false;
        return true;
    }
};

// What a trace does with the snapshots of one recorded kind. fill copies the object's value into
// a slot (1, or -1 when the object gives none); destroy frees a slot's handles; map writes the
// image of a source slot into a target slot; draw sends one snapshot to the device; write appends
// its text (false when it cannot be written); read takes one snapshot from the text.
struct RecordedKind {
    int classId;
    const wchar_t* key;
    int mask;
    int pickRank;
    int (*fill)(const DEMathKernel&, sDEObject*, Snapshot&);
    void (*destroy)(const DEMathKernel&, Snapshot&);
    int (*map)(const DEMathKernel&, const sMKTransfo3*, const Snapshot&, Snapshot&);
    int (*draw)(Temporaries&, DEGraphicDevice&, Snapshot&);
    bool (*write)(Temporaries&, const Snapshot&, int subtype, std::wstring&);
    bool (*read)(Temporaries&, Snapshot&, int subtype, const wchar_t*&);
};

// --- shared steps of the rows ---

bool statusOk(int status)
{
    return !G3_FAILS(status >= 0, "status >= 0");
}

int discretized(int status)
{
    return G3_FAILS(status >= 0, "s >= 0") ? -1 : 0;
}

bool writeNothing(Temporaries&, const Snapshot&, int, std::wstring&)
{
    return false;
}

bool readNothing(Temporaries&, Snapshot&, int, const wchar_t*&)
{
    return false;
}

template <class H>
bool appendText(const DEMathKernel& mk, const void* handle, const kind::ValueFunctions<H>& f, std::wstring& text)
{
    return kind::appendValueText(mk, as<H>(const_cast<void*>(handle)), f, text) == Written::yes;
}

template <class H>
bool parseInto(const DEMathKernel& mk, void*& word, const kind::ValueFunctions<H>& f, const wchar_t*& text)
{
    return ensure(mk, word, f.create, "a != 0") && (mk.*f.parse)(as<H>(word), text, &text) >= 0;
}

void sendPoint(const DEGraphicDevice& dev, const double* h)
{
    const MKGraphicDeviceData records[] = {{1, 1, 0, nullptr, nullptr}, {3, 0, 0, h, nullptr}, {2, 0, 0, nullptr, nullptr}};
    for (const MKGraphicDeviceData& r : records)
        dev.mkDevice.process(dev.mkDevice.context, &r);
}

// --- point3 ---

int fillPoint(const DEMathKernel& mk, sDEObject* o, Snapshot& s)
{
    sMKPoint3* p = de::getMKPoint3(o);
    if (!p || !ensure(mk, s.handle, &DEMathKernel::CreatePoint3, "a != 0"))
        return -1;
    return mk.CopyPoint3(p, as<sMKPoint3>(s.handle)) < 0 ? -1 : 1;
}

void destroyPoint(const DEMathKernel& mk, Snapshot& s)
{
    destroyWord(mk, s.handle, &DEMathKernel::DestroyPoint3);
}

int mapPoint(const DEMathKernel& mk, const sMKTransfo3* t, const Snapshot& from, Snapshot& to)
{
    if (!ensure(mk, to.handle, &DEMathKernel::CreatePoint3, "a != 0"))
        return -1;
    return statusOk(mk.GetPointImage3(t, as<sMKPoint3>(from.handle), as<sMKPoint3>(to.handle))) ? 1 : -1;
}

// Points are not clipped.
int drawPoint(Temporaries& t, DEGraphicDevice& dev, Snapshot& s)
{
    double h[4];
    if (t.mk.GetPointDoubleCoordinates3(as<sMKPoint3>(s.handle), h) < 0)
        return -1;
    sendPoint(dev, h);
    return 0;
}

bool writePoint(Temporaries& t, const Snapshot& s, int, std::wstring& text)
{
    return appendText(t.mk, s.handle, kind::point3Value, text);
}

bool readPoint(Temporaries& t, Snapshot& s, int, const wchar_t*& text)
{
    return parseInto(t.mk, s.handle, kind::point3Value, text);
}

// --- vector3: the origin in handle, the vector in companion ---

int fillVector(const DEMathKernel& mk, sDEObject* o, Snapshot& s)
{
    DEVector3Info info{};
    if (DEProcessMessage(o, id::get_vector3_info, &info) != 1 || !info.vec || !info.pt)
        return -1;
    if (!ensure(mk, s.handle, &DEMathKernel::CreatePoint3, "a != 0")
        || !ensure(mk, s.companion, &DEMathKernel::CreateVector3, "sub != 0"))
        return -1;
    if (mk.CopyPoint3(info.pt, as<sMKPoint3>(s.handle)) < 0 || mk.CopyVector3(info.vec, as<sMKVector3>(s.companion)) < 0)
        return -1;
    return 1;
}

void destroyVector(const DEMathKernel& mk, Snapshot& s)
{
    destroyWord(mk, s.handle, &DEMathKernel::DestroyPoint3);
    destroyWord(mk, s.companion, &DEMathKernel::DestroyVector3);
}

int mapVector(const DEMathKernel& mk, const sMKTransfo3* t, const Snapshot& from, Snapshot& to)
{
    if (!from.companion || mapPoint(mk, t, from, to) < 0 || !ensure(mk, to.companion, &DEMathKernel::CreateVector3, "sub != 0"))
        return -1;
    return statusOk(mk.GetVectorImage3(t, as<sMKVector3>(from.companion), as<sMKVector3>(to.companion))) ? 1 : -1;
}

// A snapshot whose origin is outside the view is left out; the others still draw.
int drawVector(Temporaries& t, DEGraphicDevice& dev, Snapshot& s)
{
    if (t.mk.ClipPoint3(as<sMKPoint3>(s.handle), dev.curveClip) <= 0)
        return 0;
    kind::drawVector(t.mk, dev.mkDevice, as<sMKPoint3>(s.handle), as<sMKVector3>(s.companion));
    return 0;
}

bool writeVector(Temporaries& t, const Snapshot& s, int, std::wstring& text)
{
    return appendText(t.mk, s.handle, kind::point3Value, text) && appendText(t.mk, s.companion, kind::vector3Value, text);
}

bool readVector(Temporaries& t, Snapshot& s, int, const wchar_t*& text)
{
    return parseInto(t.mk, s.handle, kind::point3Value, text) && parseInto(t.mk, s.companion, kind::vector3Value, text);
}

// --- line3 and subline3: the line in handle, its subset in companion, a subline's ends ---

int fillLine(const DEMathKernel& mk, sDEObject* o, Snapshot& s)
{
    sMKLine3* line = de::getMKLine3(o);
    if (!line || !ensure(mk, s.handle, &DEMathKernel::CreateLine3, "a != 0")
        || !ensure(mk, s.companion, &DEMathKernel::CreateLineSubset3, "sub != 0"))
        return -1;
    return mk.CopyLine3(line, as<sMKLine3>(s.handle)) < 0 ? -1 : 1;
}

int fillSubline(const DEMathKernel& mk, sDEObject* o, Snapshot& s)
{
    DESubline3Info info{};
    if (!de::getSubline3Info(o, &info) || !info.line || !info.subset)
        return -1;
    if (!ensure(mk, s.handle, &DEMathKernel::CreateLine3, "a != 0")
        || !ensure(mk, s.companion, &DEMathKernel::CreateLineSubset3, "sub != 0"))
        return -1;
    if (mk.CopyLine3(info.line, as<sMKLine3>(s.handle)) < 0
        || mk.CopyLineSubset3(info.subset, as<sMKLineSubset3>(s.companion)) < 0)
        return -1;
    return copyVertices(s, info.nVertices, info.vertices) ? 1 : -1;
}

void destroyLine(const DEMathKernel& mk, Snapshot& s)
{
    destroyWord(mk, s.handle, &DEMathKernel::DestroyLine3);
    destroyWord(mk, s.companion, &DEMathKernel::DestroyLineSubset3);
    destroyVertices(s);
}

int mapLine(const DEMathKernel& mk, const sMKTransfo3* t, const Snapshot& from, Snapshot& to)
{
    if (!from.companion || !ensure(mk, to.handle, &DEMathKernel::CreateLine3, "a != 0")
        || !ensure(mk, to.companion, &DEMathKernel::CreateLineSubset3, "sub != 0"))
        return -1;
    if (!statusOk(mk.GetLineImage3(t, as<sMKLine3>(from.handle), as<sMKLine3>(to.handle)))
        || mk.CopyLineSubset3(as<sMKLineSubset3>(from.companion), as<sMKLineSubset3>(to.companion)) < 0)
        return -1;
    if (!from.vertices)
        return 1;
    if (!ensureVertices(to) || !resizeVertexArray(to.vertices->count, to.vertices->points, from.vertices->count))
        return -1;
    for (int i = 0; i < from.vertices->count; ++i)
        if (!statusOk(mk.GetPointImage3(t, from.vertices->points[i], to.vertices->points[i])))
            return -1;
    return 1;
}

// The clipped line, then the ends inside the view as points when the device draws points.
int drawLine(Temporaries& t, DEGraphicDevice& dev, Snapshot& s)
{
    sMKLineSubset3* clipped = t.get(t.line, &DEMathKernel::CreateLineSubset3, "tempLineSubset3 != 0");
    if (!clipped)
        return -1;
    int status = t.mk.CopyLineSubset3(as<sMKLineSubset3>(s.companion), clipped);
    if (status >= 0)
        status = t.mk.ClipLineSubset3(clipped, as<sMKLine3>(s.handle), dev.curveClip);
    if (G3_FAILS(status >= 0, "s >= 0"))
        return -1;
    if (discretized(t.mk.DiscretizeGraphicLine3(clipped, as<sMKLine3>(s.handle), &dev.mkDevice)) < 0)
        return -1;
    if ((dev.mkDevice.flags & 1) && s.vertices && s.vertices->count > 0)
        kind::drawVertexMarkers(t.mk, dev, std::vector<sMKPoint3*>(s.vertices->points, s.vertices->points + s.vertices->count));
    return 0;
}

bool writeLine(Temporaries& t, const Snapshot& s, int, std::wstring& text)
{
    return appendText(t.mk, s.handle, kind::line3Value, text);
}

bool readLine(Temporaries& t, Snapshot& s, int, const wchar_t*& text)
{
    return parseInto(t.mk, s.handle, kind::line3Value, text)
           && ensure(t.mk, s.companion, &DEMathKernel::CreateLineSubset3, "sub != 0");
}

bool writeSubline(Temporaries& t, const Snapshot& s, int, std::wstring& text)
{
    if (!s.vertices || s.vertices->count < 2)
        return false;
    return appendText(t.mk, s.vertices->points[0], kind::point3Value, text)
           && appendText(t.mk, s.vertices->points[1], kind::point3Value, text);
}

bool readSubline(Temporaries& t, Snapshot& s, int subtype, const wchar_t*& text)
{
    if (!ensureVertices(s) || !resizeVertexArray(s.vertices->count, s.vertices->points, 2))
        return false;
    sMKPoint3** ends = s.vertices->points;
    if (t.mk.ParsePoint3(ends[0], text, &text) < 0 || t.mk.ParsePoint3(ends[1], text, &text) < 0)
        return false;
    if (!ensure(t.mk, s.handle, &DEMathKernel::CreateLine3, "a != 0")
        || !ensure(t.mk, s.companion, &DEMathKernel::CreateLineSubset3, "sub != 0"))
        return false;
    auto* line = as<sMKLine3>(s.handle);
    auto* subset = as<sMKLineSubset3>(s.companion);
    const int made = subtype == subtypeRay ? t.mk.GetRayByTwoPoints3(ends[0], ends[1], line, subset)
                                           : t.mk.GetSegmentByTwoPoints3(ends[0], ends[1], line, subset);
    return made > 0;
}

// --- conic3: the conic in handle, a subset in companion ---

int fillConic(const DEMathKernel& mk, sDEObject* o, Snapshot& s)
{
    DEConic3Info info{};
    if (DEProcessMessage(o, id::get_conic3_info, &info) != 1 || !info.conic || !info.plane)
        return -1;
    if (!ensure(mk, s.handle, &DEMathKernel::CreateConic3, "a != 0")
        || !ensure(mk, s.companion, &DEMathKernel::CreateConicSubset3, "sub != 0"))
        return -1;
    return mk.CopyConic3(info.conic, as<sMKConic3>(s.handle)) < 0 ? -1 : 1;
}

void destroyConic(const DEMathKernel& mk, Snapshot& s)
{
    destroyWord(mk, s.handle, &DEMathKernel::DestroyConic3);
    destroyWord(mk, s.companion, &DEMathKernel::DestroyConicSubset3);
}

int mapConic(const DEMathKernel& mk, const sMKTransfo3* t, const Snapshot& from, Snapshot& to)
{
    if (!from.companion || !ensure(mk, to.handle, &DEMathKernel::CreateConic3, "a != 0")
        || !ensure(mk, to.companion, &DEMathKernel::CreateConicSubset3, "sub != 0"))
        return -1;
    if (mk.CopyConicSubset3(as<sMKConicSubset3>(from.companion), as<sMKConicSubset3>(to.companion)) < 0)
        return -1;
    return statusOk(mk.GetConicImage3(t, as<sMKConic3>(from.handle), as<sMKConic3>(to.handle))) ? 1 : -1;
}

int drawConic(Temporaries& t, DEGraphicDevice& dev, Snapshot& s)
{
    sMKConicSubset3* clipped = t.get(t.conic, &DEMathKernel::CreateConicSubset3, "tempConicSubset3 != 0");
    if (!clipped)
        return -1;
    int status = t.mk.CopyConicSubset3(as<sMKConicSubset3>(s.companion), clipped);
    if (status >= 0)
        status = t.mk.ClipConicSubset3(clipped, as<sMKConic3>(s.handle), dev.curveClip);
    if (G3_FAILS(status >= 0, "s >= 0"))
        return -1;
    return discretized(t.mk.DiscretizeGraphicConic3(clipped, as<sMKConic3>(s.handle), &dev.mkDevice));
}

// A circle is written as three of its points; any other conic as the kernel's text, unless a
// number of it is not finite.
bool writeConic(Temporaries& t, const Snapshot& s, int subtype, std::wstring& text)
{
    if (isCircle(subtype)) {
        if (!t.circlePoints()
            || t.mk.GetThreePointsOnCircleConic3(as<sMKConic3>(s.handle), t.points[0], t.points[1], t.points[2]) != 1)
            return false;
        return std::ranges::all_of(t.points, [&](sMKPoint3* p) { return appendText(t.mk, p, kind::point3Value, text); });
    }
    std::wstring conic;
    MKOutStreamToString toText(conic);
    sMKOutStream stream = toText.stream();
    if (t.mk.SerializeConic3(as<sMKConic3>(s.handle), &stream) < 0 || conic.find(L"inf") != std::wstring::npos
        || conic.find(L"nan") != std::wstring::npos)
        return false;
    text += conic;
    return true;
}

bool readConic(Temporaries& t, Snapshot& s, int subtype, const wchar_t*& text)
{
    if (!ensure(t.mk, s.handle, &DEMathKernel::CreateConic3, "a != 0")
        || !ensure(t.mk, s.companion, &DEMathKernel::CreateConicSubset3, "sub != 0"))
        return false;
    if (!isCircle(subtype))
        return t.mk.ParseConic3(as<sMKConic3>(s.handle), text, &text) >= 0;
    if (!t.circlePoints())
        return false;
    for (sMKPoint3* p : t.points)
        if (t.mk.ParsePoint3(p, text, &text) < 0)
            return false;
    return t.mk.GetCircleByThreePoints3(t.points[0], t.points[1], t.points[2], as<sMKConic3>(s.handle)) == 1;
}

// --- plane3 and subplane3: the plane in handle, its subset in companion, a region's type ---

int fillPlane(const DEMathKernel& mk, sDEObject* o, Snapshot& s)
{
    sMKPlane3* plane = de::getMKPlane3(o);
    if (!plane || !ensure(mk, s.handle, &DEMathKernel::CreatePlane3, "a != 0")
        || !ensure(mk, s.companion, &DEMathKernel::CreatePlaneSubset3, "sub != 0"))
        return -1;
    return mk.CopyPlane3(plane, as<sMKPlane3>(s.handle)) < 0 ? -1 : 1;
}

int fillSubplane(const DEMathKernel& mk, sDEObject* o, Snapshot& s)
{
    DESubplane3Info info{};
    if (!de::getSubplane3Info(o, &info) || !info.plane || !info.subset)
        return -1;
    if (!ensure(mk, s.handle, &DEMathKernel::CreatePlane3, "a != 0")
        || !ensure(mk, s.companion, &DEMathKernel::CreatePlaneSubset3, "sub != 0"))
        return -1;
    if (mk.CopyPlane3(info.plane, as<sMKPlane3>(s.handle)) < 0
        || mk.CopyPlaneSubset3(info.subset, as<sMKPlaneSubset3>(s.companion)) < 0)
        return -1;
    s.subplaneType = info.type;
    return 1;
}

void destroyPlane(const DEMathKernel& mk, Snapshot& s)
{
    destroyWord(mk, s.handle, &DEMathKernel::DestroyPlane3);
    destroyWord(mk, s.companion, &DEMathKernel::DestroyPlaneSubset3);
    s.subplaneType = 0;
}

int mapPlane(const DEMathKernel& mk, const sMKTransfo3* t, const Snapshot& from, Snapshot& to)
{
    if (!from.companion || !ensure(mk, to.handle, &DEMathKernel::CreatePlane3, "a != 0")
        || !ensure(mk, to.companion, &DEMathKernel::CreatePlaneSubset3, "sub != 0"))
        return -1;
    if (mk.CopyPlaneSubset3(as<sMKPlaneSubset3>(from.companion), as<sMKPlaneSubset3>(to.companion)) < 0)
        return -1;
    to.subplaneType = from.subplaneType;
    return statusOk(mk.GetPlaneImage3(t, as<sMKPlane3>(from.handle), as<sMKPlane3>(to.handle))) ? 1 : -1;
}

bool isPolygonType(int type)
{
    return type == DE_SUBPLANE_TRIANGLE || type == DE_SUBPLANE_CONVEX_POLYGON || type == DE_SUBPLANE_POLYGON;
}

// A polygon well inside the view draws unclipped; anything else is clipped, regions bounded by
// lines as curves, whole planes and half planes as surfaces.
int drawPlane(Temporaries& t, DEGraphicDevice& dev, Snapshot& s)
{
    auto* plane = as<sMKPlane3>(s.handle);
    auto* subset = as<sMKPlaneSubset3>(s.companion);
    if (isPolygonType(s.subplaneType)) {
        double lo[3], hi[3];
        if (G3_FAILS(t.mk.GetSubplaneXYZBoundingBox(plane, subset, lo, hi) == 1, "s==1"))
            return -1;
        const bool inside = std::ranges::all_of(lo, [](double v) { return std::abs(v) < 60; })
                            && std::ranges::all_of(hi, [](double v) { return std::abs(v) < 60; });
        if (inside)
            return discretized(t.mk.DiscretizeGraphicPlane3(subset, plane, &dev.mkDevice));
    }
    sMKPlaneSubset3* clipped = t.get(t.plane, &DEMathKernel::CreatePlaneSubset3, "tempPlaneSubset3 != 0");
    if (!clipped)
        return -1;
    const bool curveClipped = s.subplaneType >= DE_SUBPLANE_SECTOR && s.subplaneType <= DE_SUBPLANE_POLYGON;
    int status = t.mk.CopyPlaneSubset3(subset, clipped);
    if (status >= 0)
        status = t.mk.ClipPlaneSubset3(clipped, plane, curveClipped ? dev.curveClip : dev.surfaceClip);
    if (G3_FAILS(status >= 0, "s >= 0"))
        return -1;
    return discretized(t.mk.DiscretizeGraphicPlane3(clipped, plane, &dev.mkDevice));
}

// --- polynet3 and quadric3: one handle ---

int fillNet(const DEMathKernel& mk, sDEObject* o, Snapshot& s)
{
    DEPolynet3Info info{};
    if (!de::getPolynet3Info(o, &info) || !info.handle || !ensure(mk, s.handle, &DEMathKernel::CreateNet3, "a != 0"))
        return -1;
    return mk.CopyNet3(info.handle, as<sMKNet3>(s.handle)) < 0 ? -1 : 1;
}

void destroyNet(const DEMathKernel& mk, Snapshot& s)
{
    destroyWord(mk, s.handle, &DEMathKernel::DestroyNet3);
}

int mapNet(const DEMathKernel& mk, const sMKTransfo3* t, const Snapshot& from, Snapshot& to)
{
    if (!ensure(mk, to.handle, &DEMathKernel::CreateNet3, "a != 0"))
        return -1;
    return statusOk(mk.GetNetImage3(t, as<sMKNet3>(from.handle), as<sMKNet3>(to.handle))) ? 1 : -1;
}

int drawNet(Temporaries& t, DEGraphicDevice& dev, Snapshot& s)
{
    return discretized(t.mk.DiscretizeGraphicNet3(as<sMKNet3>(s.handle), &dev.mkDevice));
}

int fillQuadric(const DEMathKernel& mk, sDEObject* o, Snapshot& s)
{
    DEQuadric3Info info{};
    if (DEProcessMessage(o, id::get_quadric3_info, &info) != 1 || !info.quadric
        || !ensure(mk, s.handle, &DEMathKernel::CreateQuadric3, "a != 0"))
        return -1;
    return mk.CopyQuadric3(info.quadric, as<sMKQuadric3>(s.handle)) < 0 ? -1 : 1;
}

void destroyQuadric(const DEMathKernel& mk, Snapshot& s)
{
    destroyWord(mk, s.handle, &DEMathKernel::DestroyQuadric3);
}

int mapQuadric(const DEMathKernel& mk, const sMKTransfo3* t, const Snapshot& from, Snapshot& to)
{
    if (!ensure(mk, to.handle, &DEMathKernel::CreateQuadric3, "a != 0"))
        return -1;
    return statusOk(mk.GetQuadricImage3(t, as<sMKQuadric3>(from.handle), as<sMKQuadric3>(to.handle))) ? 1 : -1;
}

// Over the whole quadric, as the kernel creates a subset.
int drawQuadric(Temporaries& t, DEGraphicDevice& dev, Snapshot& s)
{
    sMKQuadricSubset3* full = t.get(t.quadric, &DEMathKernel::CreateQuadricSubset3, "tempQuadricSubset3 != 0");
    if (!full)
        return -1;
    return G3_FAILS(t.mk.DiscretizeGraphicQuadric3(full, as<sMKQuadric3>(s.handle), &dev.mkDevice) >= 0, "status >= 0")
               ? -1
               : 0;
}

// The kinds a trace records, in the order their keys are matched on reading. The masks of the
// surfaces are the trace's own, not those the kinds pass at their creation.
constexpr RecordedKind kinds[] = {
    {id::point3, L"point3", 0x9007, 1, fillPoint, destroyPoint, mapPoint, drawPoint, writePoint, readPoint},
    {id::line3, L"line3", 0x19038, 2, fillLine, destroyLine, mapLine, drawLine, writeLine, readLine},
    {id::subline3, L"subline3", 0x1903f, 2, fillSubline, destroyLine, mapLine, drawLine, writeSubline, readSubline},
    {id::vector3, L"vector3", 0x1903f, 2, fillVector, destroyVector, mapVector, drawVector, writeVector, readVector},
    {id::conic3, L"conic3", 0x19038, 2, fillConic, destroyConic, mapConic, drawConic, writeConic, readConic},
    {id::plane3, L"plane3", 0x193b8, 3, fillPlane, destroyPlane, mapPlane, drawPlane, writeNothing, readNothing},
    {id::subplane3, L"subplane3", 0x193bf, 3, fillSubplane, destroyPlane, mapPlane, drawPlane, writeNothing,
     readNothing},
    {id::polynet3, L"polynet3", 0x193bf, 3, fillNet, destroyNet, mapNet, drawNet, writeNothing, readNothing},
    {id::quadric3, L"quadric3", 0x9380, 3, fillQuadric, destroyQuadric, mapQuadric, drawQuadric, writeNothing,
     readNothing},
};

const RecordedKind* kindOf(int recordedClass)
{
    auto found = std::ranges::find(kinds, recordedClass, &RecordedKind::classId);
    return found == std::end(kinds) ? nullptr : found;
}

// --- the ring ---

void applyRingRule(Rep& rep)
{
    ++rep.iStack;
    rep.count = std::max(rep.count, rep.iStack);
    if (rep.iStack == rep.sizeStack)
        rep.iStack = 0;
}

// Calls f for each filled slot in age order, oldest first.
template <class F>
void forEachByAge(const Rep& rep, F&& f)
{
    for (int i = rep.iStack; i < rep.count; ++i)
        f(rep.stack[i]);
    for (int i = 0; i < rep.iStack; ++i)
        f(rep.stack[i]);
}

int memberInt(sDEObject* trace, const wchar_t* name, int& value)
{
    const int nameId = DEGetStringIndex(name, 0);
    sDEObject* member = nameId > 0 ? DEGetMemberByID(DEGetTopOwner(trace), nameId) : nullptr;
    return member ? DEProcessMessage(member, de::id::get_int_value, &value) : 0;
}

int capacityFor(const Rep& rep, int size, sDEObject* trace)
{
    if (size > 1)
        return size;
    const bool conic = rep.objectClassID == id::conic3;
    int value = 0;
    if (trace && memberInt(trace, conic ? L"trace3_size_default_conic" : L"trace3_size_default", value) == 1 && value > 1)
        return value;
    return conic ? defaultConicCapacity : defaultCapacity;
}

int prepareRepStack(Rep* rep, int size, sDEObject* trace)
{
    if (!rep)
        return 0;
    if (rep->stack)
        return 1;
    rep->iStack = 0;
    rep->count = 0;
    rep->sizeStack = capacityFor(*rep, size, trace);
    rep->stack = static_cast<Snapshot*>(std::calloc(static_cast<std::size_t>(rep->sizeStack), sizeof(Snapshot)));
    if (G3_FAILS(rep->stack != nullptr, "rep->stack != 0")) {
        rep->sizeStack = 0;
        return 0;
    }
    return 1;
}

// A slot of a trace that is not bound to a kind should hold nothing.
void destroySlot(const DEMathKernel& mk, const RecordedKind* k, Snapshot& s)
{
    if (k) {
        k->destroy(mk, s);
        return;
    }
    if (s.handle || s.companion || s.vertices)
        static_cast<void>(G3_FAILS(false, "0"));
    s = Snapshot{};
}

int destroyRepStack(Rep* rep)
{
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (!rep || !mk)
        return 0;
    if (rep->stack) {
        const RecordedKind* k = kindOf(rep->objectClassID);
        for (int i = 0; i < rep->sizeStack; ++i)
            destroySlot(*mk, k, rep->stack[i]);
        std::free(rep->stack);
    }
    rep->stack = nullptr;
    rep->sizeStack = 0;
    rep->count = 0;
    rep->iStack = 0;
    return 1;
}

int setRepClassID(Rep* rep, int recordedClass, sDEObject* trace)
{
    if (!rep || recordedClass <= 0)
        return 0;
    if (rep->objectClassID != 0)
        return 1;
    rep->objectClassID = recordedClass;
    if (const RecordedKind* k = kindOf(recordedClass); k && trace) {
        int mask = k->mask;
        baseProc(trace, de::id::create_rep, &mask);
    }
    return 1;
}

bool isDefined(sDEObject* object)
{
    return DECheckObjectStateBits(object, DE_STATE_DEFINED, DE_STATE_DEFINED) > 0;
}

// --- messages ---

int createRep(sDEObject* trace)
{
    Rep* rep = repOf(trace);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    *rep = Rep{};
    int mask = 0;
    return baseProc(trace, de::id::create_rep, &mask);
}

int destroyRep(sDEObject* trace, void* data)
{
    if (Rep* rep = repOf(trace)) {
        destroyRepStack(rep);
        rep->objectClassID = 0;
    }
    return baseProc(trace, de::id::destroy_rep, data);
}

// Whether the object's value, saved and read back, has the text of the newest snapshot. An open
// recomputes the relation that feeds the trace with the value the trace saved last; recorded
// again, each open and save of a document grew its trace by one snapshot. The value is compared
// as a document brings it back, since that is how the newest snapshot came: a circle is saved as
// three of its points and rebuilt through them.
bool repeatsNewest(const DEMathKernel& mk, const Rep& rep, const RecordedKind& k, sDEObject* o)
{
    if (rep.count == 0)
        return false;
    const Snapshot& newest = rep.stack[(rep.iStack + rep.sizeStack - 1) % rep.sizeStack];
    Snapshot value{}, back{};
    Temporaries t(mk);
    std::wstring newestText, valueText, backText;
    bool repeats = k.fill(mk, o, value) >= 0 && k.write(t, value, rep.subtype, valueText);
    const wchar_t* text = valueText.c_str();
    repeats = repeats && k.read(t, back, rep.subtype, text) && k.write(t, back, rep.subtype, backText)
              && k.write(t, newest, rep.subtype, newestText) && backText == newestText;
    k.destroy(mk, value);
    k.destroy(mk, back);
    return repeats;
}

int pushObject(sDEObject* trace, void* data)
{
    auto* o = static_cast<sDEObject*>(data);
    if (G3_FAILS(o != nullptr, "o != 0"))
        return -1;
    if (!isDefined(o))
        return 0;
    const int recordedClass = DEGetClass(o);
    if (G3_FAILS(recordedClass > 0, "classID > 0"))
        return -1;
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (G3_FAILS(mk != nullptr, "mk != 0"))
        return -1;
    Rep* rep = repOf(trace);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    int r = setRepClassID(rep, recordedClass, trace);
    if (G3_FAILS(r == 1 && rep->objectClassID == recordedClass, "(r==1) && (rep->objectClassID == classID)"))
        return -1;
    r = prepareRepStack(rep, rep->sizeStack, trace);
    if (G3_FAILS(r == 1 && rep->stack != nullptr, "(r==1) && (rep->stack != 0)"))
        return -1;
    if (G3_FAILS(rep->iStack >= 0, "rep->iStack>=0") || G3_FAILS(rep->iStack < rep->sizeStack, "rep->iStack<rep->sizeStack"))
        return -1;
    const RecordedKind* k = kindOf(recordedClass);
    if (!k)
        return -1;
    if (std::exchange(rep->read, false) && repeatsNewest(*mk, *rep, *k, o))
        return 1;
    if (k->fill(*mk, o, rep->stack[rep->iStack]) < 0)
        return -1;
    applyRingRule(*rep);
    return 1;
}

int initializeClassId(sDEObject* trace, void* data)
{
    auto* o = static_cast<sDEObject*>(data);
    if (G3_FAILS(o != nullptr, "o != 0"))
        return -1;
    Rep* rep = repOf(trace);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    const int recordedClass = DEGetClass(o);
    if (G3_FAILS(recordedClass > 0, "classID > 0"))
        return -1;
    int r = setRepClassID(rep, recordedClass, trace);
    if (G3_FAILS(r == 1 && rep->objectClassID == recordedClass, "(r==1) && (rep->objectClassID == classID)"))
        return -1;
    rep->subtype = 0;
    if (recordedClass == id::subline3) {
        DESubline3Info info{};
        DEProcessMessage(o, id::get_subline3_info, &info);
        rep->subtype = info.type;
    } else if (recordedClass == id::conic3) {
        DEConic3Info info{};
        DEProcessMessage(o, id::get_conic3_info, &info);
        rep->subtype = info.type;
    }
    destroyRepStack(rep);
    prepareRepStack(rep, 0, trace);
    return 1;
}

int clear(sDEObject* trace)
{
    Rep* rep = repOf(trace);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    const int size = rep->sizeStack;
    destroyRepStack(rep);
    prepareRepStack(rep, size, trace);
    DENotifyObservers(trace, 1);
    return 1;
}

// The newest min(n, old count) snapshots move into the new ring in age order; when the old ring
// holds more than n the walk wraps and the exchange hands the older ones back to be freed.
int setSize(sDEObject* trace, void* data)
{
    auto* n = static_cast<const int*>(data);
    if (!n || *n < 2)
        return -1;
    Rep* rep = repOf(trace);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    if (*n == rep->sizeStack)
        return 0;
    Rep old = *rep;
    rep->stack = nullptr;
    destroyRepStack(rep);
    prepareRepStack(rep, *n, trace);
    if (rep->stack && old.stack)
        forEachByAge(old, [&](Snapshot& s) {
            std::swap(s, rep->stack[rep->iStack]);
            applyRingRule(*rep);
        });
    destroyRepStack(&old);
    DENotifyObservers(trace, 1);
    return 1;
}

int applyTransfo(sDEObject* trace, void* data)
{
    auto* at = static_cast<DEApplyTransfo3*>(data);
    if (G3_FAILS(at != nullptr, "at != 0") || G3_FAILS(at->transfo != nullptr, "at->transfo != 0")
        || G3_FAILS(at->target != nullptr, "at->result != 0"))
        return -1;
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (G3_FAILS(mk != nullptr, "mk != 0"))
        return -1;
    if (DEIsA(at->target, classId) <= 0)
        return 0;
    Rep* src = repOf(trace);
    Rep* dst = repOf(at->target);
    if (G3_FAILS(src != nullptr, "repSrc != 0") || G3_FAILS(dst != nullptr, "repDst != 0")
        || G3_FAILS(src->stack != nullptr, "repSrc->stack!=0") || G3_FAILS(src->objectClassID != 0, "repSrc->objectClassID!=0"))
        return -1;
    if (!dst->stack || src->count == 0 || src->sizeStack != dst->sizeStack) {
        destroyRepStack(dst);
        prepareRepStack(dst, src->sizeStack, at->target);
        if (G3_FAILS(dst->stack != nullptr, "repDst->stack!=0"))
            return -1;
    }
    setRepClassID(dst, src->objectClassID, at->target);
    if (G3_FAILS(src->objectClassID == dst->objectClassID, "repSrc->objectClassID == repDst->objectClassID"))
        return -1;
    const RecordedKind* k = kindOf(src->objectClassID);
    if (!k)
        return -1;
    dst->subtype = src->subtype;
    dst->iStack = 0;
    dst->count = 0;
    const int n = std::min(src->sizeStack, dst->sizeStack);
    for (int i = 0; i < n && src->stack[i].handle; ++i) {
        if (k->map(*mk, at->transfo, src->stack[i], dst->stack[i]) < 0)
            return -1;
        ++dst->count;
    }
    return 1;
}

int render(sDEObject* trace, void* data)
{
    auto* dev = static_cast<DEGraphicDevice*>(data);
    if (G3_FAILS(dev != nullptr, "dev != 0"))
        return -1;
    if (!trace || !isDefined(trace))
        return 0;
    Rep* rep = repOf(trace);
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (G3_FAILS(rep != nullptr, "rep != 0") || G3_FAILS(mk != nullptr, "mk != 0"))
        return -1;
    const RecordedKind* k = kindOf(rep->objectClassID);
    if (!rep->stack || !k)
        return -1;
    const int flags = dev->mkDevice.flags;
    const bool isLine = k->classId == id::line3 || k->classId == id::subline3;
    if ((k->classId == id::point3 && !(flags & 1)) || (isLine && !(flags & 2)) || !dev->mkDevice.process)
        return 0;
    Temporaries t(*mk);
    for (int i = 0; i < rep->count; ++i)
        if (k->draw(t, *dev, rep->stack[i]) < 0)
            return -1;
    return 0;
}

// Every snapshot's text back to back, or nothing when one of them cannot be written.
bool snapshotsText(const DEMathKernel& mk, const Rep& rep, const RecordedKind& k, std::wstring& text)
{
    Temporaries t(mk);
    bool written = true;
    auto range = [&](int from, int to) {
        for (int i = from; i < to && written && rep.stack[i].handle; ++i)
            written = k.write(t, rep.stack[i], rep.subtype, text);
    };
    range(rep.iStack, rep.count);
    range(0, rep.iStack);
    return written;
}

const wchar_t* subtypeName(const Rep& rep)
{
    if (rep.objectClassID == id::subline3)
        return rep.subtype == subtypeRay ? L"ray" : rep.subtype == subtypeSegment ? L"segment" : nullptr;
    if (rep.objectClassID == id::conic3 && isCircle(rep.subtype))
        return L"circle";
    return nullptr;
}

// The ring's shape comes before its snapshots, so that a reader in document order, which empties
// the ring on class_name and size, keeps them.
int serializeElements(sDEObject* trace, void* data)
{
    auto* parent = static_cast<sDETreeRep*>(data);
    if (G3_FAILS(parent != nullptr, "value != 0"))
        return -1;
    Rep* rep = repOf(trace);
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (G3_FAILS(rep != nullptr, "rep != 0") || G3_FAILS(mk != nullptr, "mk != 0"))
        return -1;
    const RecordedKind* k = kindOf(rep->objectClassID);
    if (G3_FAILS(kind::appendTextElement(parent, id::class_name, k ? k->key : L"undefined") == Written::yes, "ve != 0"))
        return -1;
    if (const wchar_t* name = subtypeName(*rep))
        kind::appendTextElement(parent, id::subtype_name, name);
    // A trace without a ring yet writes the capacity its ring will have, as reading class_name
    // back prepares one: written as 0, it read back as a ring of that capacity, and each save of
    // the document differed from the one before.
    const int capacity = rep->stack ? rep->sizeStack : capacityFor(*rep, 0, trace);
    if (G3_FAILS(kind::appendTextElement(parent, id::size, std::to_wstring(capacity)) == Written::yes, "ve != 0"))
        return -1;
    std::wstring text;
    if (rep->stack && k && snapshotsText(*mk, *rep, *k, text))
        if (G3_FAILS(kind::appendTextElement(parent, de::id::value, text) == Written::yes, "ve != 0"))
            return -1;
    return baseProc(trace, de::id::serialize_elements, data);
}

int readClassName(sDEObject* trace, Rep& rep, const wchar_t* text)
{
    destroyRepStack(&rep);
    prepareRepStack(&rep, 0, trace);
    rep.objectClassID = 0;
    const RecordedKind* bound = nullptr;
    for (const RecordedKind& k : kinds)
        if (text && DEParseWord(text, nullptr, k.key) == 1) {
            bound = &k;
            break;
        }
    if (bound)
        setRepClassID(&rep, bound->classId, trace);
    const bool defined = bound != nullptr || rep.noHidden;
    DESetObjectStateBits(trace, DE_STATE_DEFINED, defined ? DE_STATE_DEFINED : 0);
    DENotifyObservers(trace, 1);
    // "undefined" is what the writer saves for a trace that has recorded no kind yet.
    return bound || (text && DEParseWord(text, nullptr, L"undefined") == 1) ? 1 : 0;
}

int readSubtypeName(sDEObject* trace, Rep& rep, const wchar_t* text)
{
    const std::pair<const wchar_t*, int> names[] = {{L"ray", subtypeRay}, {L"segment", subtypeSegment}, {L"circle", subtypeCircle}};
    for (const auto& [name, code] : names)
        if (text && DEParseWord(text, nullptr, name) == 1) {
            rep.subtype = code;
            break;
        }
    DENotifyObservers(trace, 1);
    return 1;
}

int readSize(sDEObject* trace, Rep& rep, const wchar_t* text)
{
    int n = 0;
    if (text && DEParseInt(text, nullptr, &n) == 1 && n > 1) {
        if (n > maxDocumentCapacity)
            return 0;
        destroyRepStack(&rep);
        prepareRepStack(&rep, n, trace);
    }
    DENotifyObservers(trace, 1);
    return 1;
}

int readValue(sDEObject* trace, Rep& rep, const wchar_t* text)
{
    rep.iStack = 0;
    rep.count = 0;
    const DEMathKernel* mk = DEGetMathKernelInstance();
    const RecordedKind* k = kindOf(rep.objectClassID);
    if (mk && k && rep.stack && text) {
        Temporaries t(*mk);
        while (k->read(t, rep.stack[rep.iStack], rep.subtype, text))
            applyRingRule(rep);
    }
    rep.read = rep.count > 0;
    DENotifyObservers(trace, 1);
    return 1;
}

int parseElement(sDEObject* trace, void* data)
{
    auto* element = static_cast<DEElement*>(data);
    if (G3_FAILS(element != nullptr, "element != 0"))
        return -1;
    Rep* rep = repOf(trace);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    switch (element->id) {
    case 2066:
        if (element->text && DEParseWord(element->text, nullptr, L"no_hidden") == 1)
            rep->noHidden = true;
        return baseProc(trace, de::id::parse_element, data);
    case id::class_name:
        return readClassName(trace, *rep, element->text);
    case id::subtype_name:
        return readSubtypeName(trace, *rep, element->text);
    case id::size:
        return readSize(trace, *rep, element->text);
    case de::id::value:
        return readValue(trace, *rep, element->text);
    default:
        return baseProc(trace, de::id::parse_element, data);
    }
}

int byRep(sDEObject* trace, int messageId)
{
    Rep* rep = repOf(trace);
    if (!rep)
        return messageId == id::get_size_trace3 ? -1 : 0;
    const RecordedKind* k = kindOf(rep->objectClassID);
    switch (messageId) {
    case de::id::get_pick_rank:
        return k ? k->pickRank : 0;
    case id::get_size_trace3:
        return rep->sizeStack;
    default:
        return k ? 1 : 0;
    }
}

int dispatch(sDEObject* trace, int messageId, void* data)
{
    switch (messageId) {
    case de::id::create_rep:
        return createRep(trace);
    case de::id::destroy_rep:
        return destroyRep(trace, data);
    case de::id::copy_from:
        static_cast<void>(G3_FAILS(false, "0"));
        return -1;
    case de::id::parse_element:
        return parseElement(trace, data);
    case de::id::serialize_elements:
        return serializeElements(trace, data);
    case de::id::is_incident_to:
        return kind::forwardToRelation(trace, messageId, data);
    case de::id::get_label_class:
        static_cast<void>(G3_FAILS(false, "0"));
        return 0;
    // Traces carry no label: a key typed over one with the arrow tool must not start a name label,
    // which would ask the label class above.
    case de::id::engine_message_2111:
        return 0;
    case de::id::get_pick_rank:
    case id::get_size_trace3:
    case id::query_transfo3_target:
        return byRep(trace, messageId);
    case de::id::render:
        return render(trace, data);
    case id::apply_transfo3:
        return applyTransfo(trace, data);
    case id::clear_trace3:
        return clear(trace);
    case id::initialize_classid_trace3:
        return initializeClassId(trace, data);
    case id::push_object_in_trace3:
        return pushObject(trace, data);
    case id::set_size_trace3:
        return setSize(trace, data);
    default:
        return baseProc(trace, messageId, data);
    }
}

} // namespace

bool registerTrace3Class()
{
    return kind::registerKind(classId, de::id::geometric_object, sizeof(Rep), de::messageProc<dispatch>, baseProc);
}

} // namespace g3
