// subline3: a bounded or half-bounded piece of a line, a segment, a ray or a segment whose ends
// coincide: a kernel line, a subset of its parameter range, the subtype code and the end points
// that its relation hands over. Only a segment is stored, as its two end points, and rebuilt from
// them; rays and point-like segments are recomputed by their relations.
#include "de/de-geometry-records.h"
#include "helpers/geometry3-utils.h"
#include "helpers/vertex-array-utils.h"
#include "ids/ids.h"
#include "kinds/behaviour.h"
#include "kinds/curve-part.h"
#include "kinds/implicit-objects.h"
#include "kinds/kinds.h"
#include "kinds/recording.h"
#include "kinds/line-like.h"
#include "kinds/subtypes.h"
#include "kinds/vertex-markers.h"
#include "registration/registration.h"

#include <cwchar>

namespace g3 {

namespace {

using Rep = DESubline3Info;

DEMessageProc baseProc = nullptr;
constexpr int classId = id::subline3;

constexpr const wchar_t* kSubtypeNames[] = {L"undefined", L"point",  L"segment",    L"ray",
                                            L"general",   L"vector", L"null-vector"};
constexpr int kSubtypeCount = 7;

Rep* repOf(sDEObject* object)
{
    return static_cast<Rep*>(DEGetRep(object, classId));
}

bool isSegment(const Rep& rep)
{
    return rep.type == DE_SUBLINE_SEGMENT;
}

// A segment, or one whose ends coincide: the pieces with a length and a middle.
bool isBounded(const Rep& rep)
{
    return rep.type == DE_SUBLINE_POINT || rep.type == DE_SUBLINE_SEGMENT;
}

std::wstring typeName(const Rep& rep)
{
    switch (rep.type) {
    case DE_SUBLINE_POINT:
    case DE_SUBLINE_SEGMENT:
        return L"segment3";
    case DE_SUBLINE_RAY:
        return L"ray3";
    default:
        return L"subline3";
    }
}

constexpr auto kRecord = kind::curvePartRecord<&Rep::type>(
    classId, id::label_of_subline3,
    kind::handleFields(kind::field(&Rep::line, kind::line3Handle, "rep->line != 0"),
                       kind::field(&Rep::subset, kind::lineSubset3Handle, "rep->subset != 0")),
    id::get_subline3_info, id::set_subline3_info, kSubtypeNames, kSubtypeCount, typeName);

// The segment between the two end points read back to back from the text, its code included:
// false when either point cannot be read or the kernel makes no segment of them.
bool readSegment(const DEMathKernel& mk, Rep& rep, const wchar_t* text)
{
    sMKPoint3* p1 = mk.CreatePoint3();
    sMKPoint3* p2 = mk.CreatePoint3();
    int code = 0;
    if (!G3_FAILS(p1 && p2, "p1!=0 && p2!=0")) {
        const wchar_t* end = text;
        if (mk.ParsePoint3(p1, end, &end) >= 0 && mk.ParsePoint3(p2, end, &end) >= 0) {
            int r = mk.GetSegmentByTwoPoints3(p1, p2, rep.line, rep.subset);
            if (r > 0 && resizeVertexArray(rep.nVertices, rep.vertices, 2) && mk.CopyPoint3(p1, rep.vertices[0]) >= 0
                && mk.CopyPoint3(p2, rep.vertices[1]) >= 0)
                code = r;
        }
    }
    for (sMKPoint3* p : {p1, p2})
        if (p)
            mk.DestroyPoint3(p);
    if (code > 0)
        rep.type = code;
    return code > 0;
}

// A segment is stored as its two end points.
constexpr auto serializeElements = kind::serializeEndPoints<repOf, isSegment, 2, baseProc>;

int draw(const DEMathKernel& mk, DEGraphicDevice& dev, const Rep& rep)
{
    if (rep.type == DE_SUBLINE_POINT)
        return 0;
    if (kind::drawClipped(mk, dev, kind::lineSubset3Handle, &DEMathKernel::ClipLineSubset3,
                          &DEMathKernel::DiscretizeGraphicLine3, rep.subset, rep.line, dev.curveClip,
                          G3_SOURCE) < 0)
        return -1;
    kind::drawVertexMarkers(mk, dev, std::vector<sMKPoint3*>(rep.vertices, rep.vertices + rep.nVertices));
    return 0;
}

// An end point, the carrying line and a point on it; two lines that cross make the point where
// they meet.
constexpr kind::OneInputPick kPicks[] = {
    {5, id::vertex_of_subline3, id::in_subline, id::point3, id::out_point, true},
    {14, id::line_of_subline3, id::in_subline, id::line3, id::out_line, false},
    {16, id::free_point_on_line3, id::in_line, id::point3, id::out_point, true},
};

// The target's code and end points follow even when the line's image is undefined; the answer
// is whether it is defined.
constexpr auto applyTransfo = kind::applyCurvePartTransfo<kRecord, &Rep::line, &Rep::subset, &Rep::type,
                                                          &DEMathKernel::GetLineImage3, &DEMathKernel::CopyLineSubset3>;

int lengthOf(const DEMathKernel& mk, sDEObject*, const Rep& rep, const DEComputeLength3& acl)
{
    if (rep.type == DE_SUBLINE_POINT)
        return mk.SetRealDoubleValue(0.0, acl.length) < 0 ? -1 : 1;
    return mk.GetLengthOfSubline3(rep.line, rep.subset, acl.length);
}

// The point itself, or the middle of a segment; 0 for other pieces and for a piece that holds
// fewer end points than its code needs.
int centreOf(const DEMathKernel& mk, const Rep& rep, sMKPoint3* point)
{
    if (rep.type == DE_SUBLINE_POINT && rep.nVertices >= 1)
        return mk.CopyPoint3(rep.vertices[0], point) < 0 ? -1 : 1;
    if (isSegment(rep) && rep.nVertices >= 2)
        return mk.GetMiddleOfTwoPoints3(rep.vertices[0], rep.vertices[1], point) < 0 ? -1 : 1;
    return 0;
}

int getDilationFactor(sDEObject* object, void* data)
{
    Rep* rep = repOf(object);
    if (G3_FAILS(rep != nullptr, "rep != 0") || !isSegment(*rep))
        return 0;
    auto* gdf = static_cast<DEGetDilationFactor*>(data);
    if (G3_FAILS(gdf != nullptr, "gdf != 0"))
        return -1;
    Rep other{};
    if (!gdf->reference || DEProcessMessage(gdf->reference, id::get_subline3_info, &other) != 1)
        return -1;
    return kind::writeLengthRatio(rep->line, rep->subset, other.line, other.subset, gdf->factor);
}

// The answers that depend on the code alone.
int byCode(sDEObject* object, const Rep& rep, int messageId, void*)
{
    switch (messageId) {
    case id::query_define_dilation_factor:
        return isSegment(rep) ? 1 : 0;
    case id::query_trace3_source:
        return isSegment(rep) && DEGetControllingRelation(object) ? 1 : 0;
    default:
        return isBounded(rep) ? 1 : 0;
    }
}

int ownMessage(sDEObject* object, int messageId, void* data)
{
    switch (messageId) {
    case id::query_define_dilation_factor:
    case id::query_get_barycenter:
    case id::query_length3_target:
    case id::query_trace3_source:
        return kind::byRep<repOf, byCode>(object, messageId, data);
    default:
        return baseProc(object, messageId, data);
    }
}

constexpr kind::Behaviour kBehaviour{.parseElement = kind::valueElement<repOf, readSegment, baseProc>, .serializeElements = serializeElements,
                                     .createImplicitObjects = kind::byPickTable<kPicks, kind::linesCrossing, baseProc>, .render = kind::renderRep<repOf, draw>,
                                     .applyTransfo = applyTransfo, .computeDistance = kind::computeDistance<kRecord>,
                                     .computeLength = kind::measuredBy<DEComputeLength3, repOf, lengthOf>,
                                     .getBarycenter = kind::barycenterBy<repOf, centreOf>,
                                     .getDilationFactor = getDilationFactor, .own = ownMessage};

int fillSnapshot(const DEMathKernel& mk, sDEObject* o, kind::Snapshot& s)
{
    DESubline3Info info{};
    if (!de::getSubline3Info(o, &info) || !info.line || !info.subset)
        return -1;
    if (kind::fillPair(mk, s, kind::line3Handle, info.line, kind::lineSubset3Handle, info.subset) < 0)
        return -1;
    return kind::copyVertices(s, info.nVertices, info.vertices) ? 1 : -1;
}

// A segment or ray is written as its two ends.
bool writeSnapshot(kind::Temporaries& t, const kind::Snapshot& s, int, std::wstring& text)
{
    if (!s.vertices || s.vertices->count < 2)
        return false;
    return kind::appendText(t.mk, s.vertices->points[0], kind::point3Value, text)
           && kind::appendText(t.mk, s.vertices->points[1], kind::point3Value, text);
}

bool readSnapshot(kind::Temporaries& t, kind::Snapshot& s, int subtype, const wchar_t*& text)
{
    if (!kind::ensureVertices(s) || !resizeVertexArray(s.vertices->count, s.vertices->points, 2))
        return false;
    sMKPoint3** ends = s.vertices->points;
    if (t.mk.ParsePoint3(ends[0], text, &text) < 0 || t.mk.ParsePoint3(ends[1], text, &text) < 0)
        return false;
    if (!kind::ensurePair(t.mk, s, kind::line3Handle, kind::lineSubset3Handle))
        return false;
    auto* line = kind::as<sMKLine3>(s.handle);
    auto* subset = kind::as<sMKLineSubset3>(s.companion);
    const int made = subtype == DE_SUBLINE_RAY ? t.mk.GetRayByTwoPoints3(ends[0], ends[1], line, subset)
                                               : t.mk.GetSegmentByTwoPoints3(ends[0], ends[1], line, subset);
    return made > 0;
}

int recordedSubtype(sDEObject* o)
{
    DESubline3Info info{};
    DEProcessMessage(o, id::get_subline3_info, &info);
    return info.type;
}

const wchar_t* recordedSubtypeName(int subtype)
{
    return subtype == DE_SUBLINE_RAY ? L"ray" : subtype == DE_SUBLINE_SEGMENT ? L"segment" : nullptr;
}

constexpr kind::SubtypeName kRecordedSubtypes[] = {{L"ray", DE_SUBLINE_RAY}, {L"segment", DE_SUBLINE_SEGMENT}};

constexpr kind::Recording kRecording{.classId = classId, .key = L"subline3", .creationWord = kind::sublineCreationWord,
                                     .pickRank = 2, .deviceFlag = 2, .subtypeOf = recordedSubtype,
                                     .subtypeName = recordedSubtypeName, .subtypeNames = kRecordedSubtypes,
                                     .fill = fillSnapshot, .destroy = kind::destroyLineSnapshot,
                                     .map = kind::mapLineSnapshot, .draw = kind::drawLineSnapshot,
                                     .write = writeSnapshot, .read = readSnapshot};

} // namespace

bool registerSubline3Class()
{
    return kind::registerRecorded<kRecord, kBehaviour, baseProc>(sizeof(Rep), kRecording);
}

} // namespace g3
