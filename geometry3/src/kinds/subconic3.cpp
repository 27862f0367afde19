// subconic3: a part of a conic, in this system a circle arc: the whole conic, the part of it that
// is drawn and the arc's three vertices (its start, a point it passes through and its end). Its
// relation sets it, or the document gives it as the three vertices.
#include "de/de-geometry-records.h"
#include "helpers/geometry3-utils.h"
#include "helpers/vertex-array-utils.h"
#include "ids/ids.h"
#include "kinds/behaviour.h"
#include "kinds/curve-part.h"
#include "kinds/implicit-objects.h"
#include "kinds/kinds.h"
#include "kinds/subtypes.h"
#include "kinds/temporary-points.h"
#include "kinds/vertex-markers.h"

#include <cwchar>
#include <optional>
#include <string>

namespace g3 {

namespace {

using Rep = DESubconic3Info;

DEMessageProc baseProc = nullptr;
constexpr int classId = id::subconic3;

constexpr int kArcCode = 1;
constexpr const wchar_t* kSubtypeNames[] = {L"undefined", L"circle_arc"};
constexpr int kSubtypeCount = 2;
// The vertices of an arc: its start, the point it passes through, its end.
constexpr int kStart = 0;
constexpr int kPassing = 1;
constexpr int kEnd = 2;
constexpr int kArcVertices = 3;

Rep* repOf(sDEObject* object)
{
    return static_cast<Rep*>(DEGetRep(object, classId));
}

bool isArc(const Rep& rep)
{
    return rep.arcType == kArcCode;
}

std::wstring typeName(const Rep& rep)
{
    return isArc(rep) ? L"circle_arc3" : L"subconic3";
}

constexpr auto kRecord = kind::curvePartRecord<&Rep::arcType>(
    classId, id::label_of_subconic3,
    kind::handleFields(kind::field(&Rep::conic, kind::conic3Handle, "rep->conic != 0"),
                       kind::field(&Rep::subset, kind::conicSubset3Handle, "rep->subset != 0")),
    id::get_subconic3_info, id::set_subconic3_info, kSubtypeNames, kSubtypeCount, typeName);

bool hasArcVertices(const Rep& rep)
{
    return rep.nVertices >= kArcVertices && rep.vertices;
}

// The arc through the three points read back to back from the text, in the order start, passing
// point, end: true when all three are read and make an arc.
bool readArc(const DEMathKernel& mk, Rep& rep, const wchar_t* text)
{
    kind::TemporaryPoints p(mk, kArcVertices);
    if (G3_FAILS(p.made(), "p[i]!=0"))
        return false;
    const wchar_t* end = text;
    for (sMKPoint3* point : p.points)
        if (mk.ParsePoint3(point, end, &end) < 0)
            return false;
    if (mk.GetCircleArcByThreePoints3(p.points[kStart], p.points[kEnd], p.points[kPassing], nullptr, rep.conic, rep.subset)
        <= 0)
        return false;
    if (!copyVertexArray(rep.nVertices, rep.vertices, kArcVertices, p.points.data()))
        return false;
    rep.arcType = kArcCode;
    return true;
}

// A defined arc is stored as its three vertices.
bool storedAsVertices(const Rep& rep)
{
    return isArc(rep) && hasArcVertices(rep);
}

constexpr auto serializeElements = kind::serializeEndPoints<repOf, storedAsVertices, kArcVertices, baseProc>;

// The arc inside the view, then, with the points flag, markers at its start and end.
int draw(const DEMathKernel& mk, DEGraphicDevice& dev, const Rep& rep)
{
    if (kind::drawClipped(mk, dev, kind::conicSubset3Handle, &DEMathKernel::ClipConicSubset3,
                          &DEMathKernel::DiscretizeGraphicConic3, rep.subset, rep.conic, dev.curveClip,
                          G3_SOURCE) < 0)
        return -1;
    if (hasArcVertices(rep))
        kind::drawVertexMarkers(mk, dev, {rep.vertices[kStart], rep.vertices[kEnd]});
    return 0;
}

// A circle or a circle arc: -1 when the object does not answer.
int isCircular(sDEObject* object)
{
    Rep info{};
    if (DEProcessMessage(object, id::get_subconic3_info, &info) < 0)
        return -1;
    return info.type == 1 || info.type == 7 || info.arcType == kArcCode ? 1 : 0;
}

// Pick kind 7: a line and a conic, or two circles or arcs, meet in two points.
std::optional<int> crossings(sDEObject*, DECreateImplicitObjects* cio, DEPickInfo* pick)
{
    if (pick->kind != 7)
        return std::nullopt;
    sDEObject* a = pick->objects[0];
    sDEObject* b = pick->objects[1];
    if ((de::getMKLine3(a) && de::getMKConic3(b)) || (de::getMKConic3(a) && de::getMKLine3(b))) {
        const bool lineFirst = de::getMKLine3(a) != nullptr;
        return kind::pointPair(cio, id::points_by_line_and_conic3,
                               {{id::in_line, {lineFirst ? a : b}}, {id::in_conic, {lineFirst ? b : a}}});
    }
    if (!de::getMKConic3(a) || !de::getMKConic3(b))
        return std::nullopt;
    for (sDEObject* o : {a, b}) {
        int circular = isCircular(o);
        if (circular < 0)
            return -1;
        if (circular == 0)
            return std::nullopt;
    }
    return kind::pointPair(cio, id::points_by_two_circles3, {{id::in_circles, {a, b}}});
}

constexpr kind::OneInputPick kPicks[] = {
    {5, id::vertex_of_subconic3, id::in_subconic, id::point3, id::out_point, true},
    {14, id::conic_of_subconic3, id::in_subconic, id::conic3, id::out_conic, false},
    {16, id::free_point_on_conic3, id::in_conic, id::point3, id::out_point, true},
};

// The arc is rebuilt from the mapped vertices when there are three; an undefined subconic has
// none to rebuild it from.
void rebuildArc(const DEMathKernel& mk, Rep& rep)
{
    if (hasArcVertices(rep))
        mk.GetCircleArcByThreePoints3(rep.vertices[kStart], rep.vertices[kEnd], rep.vertices[kPassing], nullptr, rep.conic,
                                      rep.subset);
}

constexpr auto applyTransfo = kind::applyCurvePartTransfo<kRecord, &Rep::conic, &Rep::subset, &Rep::arcType,
                                                          &DEMathKernel::GetConicImage3, &DEMathKernel::CopyConicSubset3,
                                                          rebuildArc>;

int lengthOf(const DEMathKernel& mk, sDEObject* object, const Rep& rep, const DEComputeLength3& acl)
{
    if (!isArc(rep) || !kind::isDefined(object))
        return -1;
    return mk.GetLengthOfConicArc3(rep.conic, rep.subset, acl.length);
}

int ownMessage(sDEObject* object, int messageId, void* data)
{
    switch (messageId) {
    case id::query_length3_target: {
        Rep* rep = repOf(object);
        return G3_FAILS(rep != nullptr, "rep != 0") ? -1 : (isArc(*rep) ? 1 : 0);
    }
    case id::get_dilation_factor:
    case id::query_define_dilation_factor:
    case id::query_distance3_source:
    case id::query_distance3_target:
        return 0;
    default:
        return baseProc(object, messageId, data);
    }
}

constexpr kind::Behaviour kBehaviour{.parseElement = kind::valueElement<repOf, readArc, baseProc>, .serializeElements = serializeElements,
                                     .createImplicitObjects = kind::byPickTable<kPicks, crossings, baseProc>, .render = kind::renderRep<repOf, draw>,
                                     .applyTransfo = applyTransfo, .computeLength = kind::measuredBy<DEComputeLength3, repOf, lengthOf>,
                                     .own = ownMessage};

} // namespace

bool registerSubconic3Class()
{
    return kind::registerKind(classId, de::id::geometric_object, sizeof(Rep),
                              de::messageProc<kind::proc<kRecord, kBehaviour, baseProc>>, baseProc);
}

} // namespace g3
