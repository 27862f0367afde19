// conic3: a drawn conic, a kernel conic and the plane that carries it, always computed by the
// relation that controls it, so it writes no value of its own. Its subtype code says what kind of
// conic the relation made (a circle is code 7, or 1 from a general conic construction); its mask
// filters the conics that a tool's prototype accepts.
#include "de/de-geometry-records.h"
#include "helpers/geometry3-utils.h"
#include "ids/ids.h"
#include "kinds/behaviour.h"
#include "kinds/implicit-objects.h"
#include "kinds/kinds.h"
#include "kinds/recording.h"
#include "kinds/subtypes.h"

#include <algorithm>
#include <cwchar>
#include <optional>

namespace g3 {

namespace {

using Rep = DEConic3Info;

// Registration and the routines below take this variable by reference as a template argument, so
// they read its value at each call and not the null it starts with.
DEMessageProc baseProc = nullptr;
constexpr int classId = id::conic3;

// These codes are positions in kSubtypeNames. Codes 1 and 7 both pass isCircle, but only 7 takes
// part in a dilation factor.
constexpr int kCircularCode = 1;
constexpr int kEllipseCode = 2;
constexpr int kCircleCode = 7;

// The position of a name is its subtype code, so the order must agree with the constants above and
// with typeName, and kSubtypeCount must follow the length of the table.
constexpr const wchar_t* kSubtypeNames[] = {L"undefined", L"circular",  L"ellipse", L"parabola", L"hyperbola",
                                            L"two_lines", L"one_line", L"circle",  L"general"};
constexpr int kSubtypeCount = 9;

// A new conic accepts every subtype until a document or a tool says otherwise.
bool acceptAllSubtypes(const DEMathKernel&, Rep& rep, void*)
{
    // All bits are set in -1, so a test of any single subtype bit succeeds.
    rep.subtypeMask = -1;
    return true;
}

// The result can be null, so the routines that call this test it before they use it.
Rep* repOf(sDEObject* object)
{
    return static_cast<Rep*>(DEGetRep(object, classId));
}

// This one test decides inversion, the centre and the form in which a snapshot is written and
// read, so a change here changes the recorded text too.
bool isCircle(int code)
{
    return code == kCircleCode || code == kCircularCode;
}

// Circles and ellipses: the conics with a length and an enclosed area.
bool isMeasured(int code)
{
    return isCircle(code) || code == kEllipseCode;
}

// Codes 0 and 8, and any code outside the table, fall back to the general name.
std::wstring typeName(const Rep& rep)
{
    switch (rep.type) {
    case 1:
        return L"circular3";
    case 2:
        return L"ellipse3";
    case 3:
        return L"parabola3";
    case 4:
        return L"hyperbola3";
    case 5:
        return L"two_lines_conic3";
    case 6:
        return L"one_line_conic3";
    case 7:
        return L"circle3";
    default:
        return L"conic3";
    }
}

// The record is constexpr with static storage because it serves as a template argument for the
// registration and for applyRecordTransfo. Both takeFields lists name the type alone, so the
// subtype mask is not among the fields they take.
constexpr kind::RecordKind<Rep, sMKConic3, sMKPlane3> kRecord{
    {classId, kind::curveCreationWord, nullptr, id::label_of_conic3, 2},
    kind::handleFields(kind::field(&Rep::conic, kind::conic3Handle, "rep->conic != 0"),
                       kind::field(&Rep::plane, kind::plane3Handle, "rep->plane != 0")),
    acceptAllSubtypes,
    kind::takeFields<&Rep::type>,
    nullptr,
    id::get_conic3_info,
    id::set_conic3_info,
    kind::takeFields<&Rep::type>,
    {&Rep::type, kSubtypeNames, kSubtypeCount},
    typeName};

// renderRep has already checked the device, the rep and the kernel, and calls this for a defined
// object only.
int draw(const DEMathKernel& mk, DEGraphicDevice& dev, const Rep& rep)
{
    return kind::drawClipped(mk, dev, kind::conicSubset3Handle, &DEMathKernel::ClipConicSubset3,
                             &DEMathKernel::DiscretizeGraphicConic3, nullptr, rep.conic, dev.curveClip,
                             G3_SOURCE);
}

// The code of a conic3, or false when the object is none or does not answer.
bool conicCode(sDEObject* object, int& code)
{
    if (DEIsA(object, classId) <= 0)
        return false;
    // The zeroed record gives code 0 if the object answers without filling it, since only a
    // negative answer counts as a failure here.
    Rep info{};
    if (DEProcessMessage(object, id::get_conic3_info, &info) < 0)
        return false;
    code = info.type;
    return true;
}

// Pick kind 7: the points where a line crosses a conic, or where two circles meet.
std::optional<int> crossings(sDEObject*, DECreateImplicitObjects* cio, DEPickInfo* pick)
{
    if (pick->kind != 7)
        return std::nullopt;
    int lineIndex = -1;
    int conicIndex = -1;
    // The first line found takes the line role and whatever else comes must be a conic. With a
    // conic then a line, the conic gets index 0 and the line index 1. With two lines, the second
    // is tried as a conic and the loop stops with no conic. With two conics, the second finds the
    // role taken and the loop stops with no line.
    for (int i = 0; i < 2; ++i) {
        if (lineIndex < 0 && de::getMKLine3(pick->objects[i])) {
            lineIndex = i;
        } else if (conicIndex < 0) {
            if (!de::getMKConic3(pick->objects[i]))
                break;
            conicIndex = i;
        } else {
            break;
        }
    }
    // The inputs are passed by role, so the order in which the two objects were picked makes no
    // difference.
    if (lineIndex >= 0 && conicIndex >= 0) {
        return kind::pointPair(cio, id::points_by_line_and_conic3,
                               {{id::in_line, {pick->objects[lineIndex]}}, {id::in_conic, {pick->objects[conicIndex]}}});
    }
    for (int i = 0; i < 2; ++i) {
        int code = 0;
        // This test comes first because it fills code, which the next test reads. A conic3 that
        // does not answer is a failure (-1), while an object of another kind, or a conic that is
        // not a circle, only leaves the pick unanswered.
        if (DEIsA(pick->objects[i], classId) > 0 && !conicCode(pick->objects[i], code))
            return -1;
        if (DEIsA(pick->objects[i], classId) <= 0 || !isCircle(code))
            return std::nullopt;
    }
    return kind::pointPair(cio, id::points_by_two_circles3, {{id::in_circles, {pick->objects[0], pick->objects[1]}}});
}

constexpr kind::OneInputPick kPicks[] = {{16, id::free_point_on_conic3, id::in_conic, id::point3, id::out_point, true}};

// Both images must be defined: an undefined conic image holds partial results that no one may use.
int imageOf(const DEMathKernel& mk, const sMKTransfo3* transfo, const Rep& source, Rep& target)
{
    // The status has three cases: negative is a failure, 0 an undefined image and positive a
    // defined one. A conic status of 1 with a plane status of 0 gives 0. If the plane fails, the
    // target's conic has already been written, so a caller must not use the target after -1.
    int conic = mk.GetConicImage3(transfo, source.conic, target.conic);
    if (G3_FAILS(conic >= 0, "status >= 0"))
        return -1;
    int plane = mk.GetPlaneImage3(transfo, source.plane, target.plane);
    if (G3_FAILS(plane >= 0, "status >= 0"))
        return -1;
    // The subtype is carried over unchanged, also when the answer is 0.
    target.type = source.type;
    return conic > 0 && plane > 0 ? 1 : 0;
}

// The image of a circle is a circle, or a line (-1) when the circle passes through the centre.
int applyInversion(sDEObject* object, void* data)
{
    // Without a record the answer is already settled, and it is returned as it stands.
    auto [ai, answer] = kind::inversionTo(classId, data, G3_SOURCE);
    if (!ai)
        return answer;
    // The target supplies the handles that the image is written into, which is why both conics are
    // checked before the kernel gets them.
    Rep image{};
    if (DEProcessMessage(ai->target, id::get_conic3_info, &image) < 0)
        return -1;
    Rep* rep = repOf(object);
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (G3_FAILS(rep != nullptr, "c3r != 0") || G3_FAILS(mk != nullptr, "mk != 0"))
        return -1;
    if (G3_FAILS(rep->conic != nullptr && image.conic != nullptr, "hconicSrc != 0 && hconicDst != 0"))
        return -1;
    if (!isCircle(rep->type))
        return -1;
    if (mk->GetCircleImageByInversion3(ai->center, ai->parameter, rep->conic, image.conic) != 1)
        return -1;
    // The image takes code 7 even when the source had code 1, so the target can then define a
    // dilation factor.
    image.type = kCircleCode;
    if (DEProcessMessage(ai->target, id::set_conic3_info, &image) < 0)
        return -1;
    // An inversion does not in general keep a circle in its plane, so the plane is derived from
    // the finished image and not from the source's plane.
    mk->GetPlaneOfConic3(image.conic, image.plane);
    return 1;
}

// measuredBy has checked that acl.length is there. The subtype is not tested here; measureTarget
// is where parabolas, hyperbolas and lines are turned down.
int lengthOf(const DEMathKernel& mk, sDEObject*, const Rep& rep, const DEComputeLength3& acl)
{
    return mk.GetLengthOfConic3(rep.conic, acl.length);
}

int areaOf(const DEMathKernel& mk, sDEObject*, const Rep& rep, const DEComputeArea3& aca)
{
    return mk.GetAreaOfConic3(rep.conic, aca.area);
}

// query_length3_target and query_area3_target: the quantity's name goes out when asked for.
int measureTarget(sDEObject* object, void* data, const wchar_t* name)
{
    Rep* rep = repOf(object);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    if (!isMeasured(rep->type))
        return 0;
    // A null data pointer is a plain question: the answer is still 1, but nothing is written.
    if (data)
        kind::write(static_cast<sDEOutStream*>(data), name);
    return 1;
}

// An ellipse gets 0 here, in step with the answer of byCode to query_get_barycenter. The two must
// change together.
int centreOf(const DEMathKernel& mk, const Rep& rep, sMKPoint3* point)
{
    if (!isCircle(rep.type))
        return 0;
    return mk.GetCenterOfConic3(rep.conic, point) < 0 ? -1 : 1;
}

// The radius of a circle into r: 1, 0 for a zero radius, -1 when the kernel gives none.
int radiusOf(const DEMathKernel& mk, const Rep& rep, sMKReal* temporary, double& r)
{
    // The caller owns temporary, which is overwritten. r is written only by the last step, so it
    // keeps its old value after a zero radius or a failed radius.
    if (mk.GetRadiusOfCircle3(rep.conic, temporary) != 1)
        return -1;
    if (mk.IsRealZero(temporary) != 0)
        return 0;
    return mk.GetRealDoubleValue(temporary, &r) == 0 ? 1 : -1;
}

int getDilationFactor(sDEObject* object, void* data)
{
    Rep* rep = repOf(object);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    // Code 1 is refused although isCircle accepts it, as in byCode. This test precedes the check
    // of the argument, so a conic of another code answers 0 even with null data.
    if (rep->type != kCircleCode)
        return 0;
    auto* gdf = static_cast<DEGetDilationFactor*>(data);
    const DEMathKernel* mk = kind::kernelFor(rep, G3_SOURCE, __LINE__);
    if (G3_FAILS(gdf != nullptr, "gdf != 0") || !mk)
        return -1;
    Rep other{};
    // The reference must answer exactly 1; an answer of 0, which conicCode would accept, is a
    // failure here.
    if (!gdf->reference || DEProcessMessage(gdf->reference, id::get_conic3_info, &other) != 1)
        return -1;
    return kind::writeFirstLengthRatio<radiusOf>(*mk, *rep, other, gdf->factor);
}

int getSubconicInfo(sDEObject* object, void* data)
{
    // The record is overwritten as a whole and receives the rep's own conic pointer, not a copy,
    // so it refers to the same conic as the object.
    auto [result, rep] = kind::recordAndRep<DESubconic3Info, repOf>(object, data, "result != 0");
    if (!rep)
        return -1;
    *result = DESubconic3Info{rep->conic, nullptr, rep->type, 0, rep->subtypeMask, 0, nullptr};
    return 1;
}

// The answers that depend on the code alone.
int byCode(sDEObject*, const Rep& rep, int messageId, void*)
{
    // The default case stands for query_get_barycenter, the one other message that ownMessage
    // sends here. Code 1 answers 0 to the dilation question, classId to the inversion question and
    // 1 to the barycenter question; code 2 answers 0 to all three.
    switch (messageId) {
    case id::query_define_dilation_factor:
        return rep.type == kCircleCode ? 1 : 0;
    case id::query_inversion3_target:
        return isCircle(rep.type) ? classId : 0;
    default:
        return isCircle(rep.type) ? 1 : 0;
    }
}

// dispatch calls this only after the record's protocol and the behaviour have left the message
// unhandled, so a message they answer would never reach a case added here.
int ownMessage(sDEObject* object, int messageId, void* data)
{
    switch (messageId) {
    case id::get_subconic3_info:
        return getSubconicInfo(object, data);
    case id::query_area3_target:
        return measureTarget(object, data, L"enclosed_area");
    case id::query_length3_target:
        return measureTarget(object, data, L"circumference");
    case id::query_define_dilation_factor:
    case id::query_get_barycenter:
    case id::query_inversion3_target:
        return kind::byRep<repOf, byCode>(object, messageId, data);
    // A conic without a controlling relation cannot be the source of a trace.
    case id::query_trace3_source:
        return DEGetControllingRelation(object) ? 1 : 0;
    default:
        return baseProc(object, messageId, data);
    }
}

// The routines not named stay null. Incidence therefore goes to the controlling relation, and
// element messages pass on through ownMessage to the base.
constexpr kind::Behaviour kBehaviour{.createImplicitObjects = kind::byPickTable<kPicks, crossings, baseProc>, .render = kind::renderRep<repOf, draw>,
                                     .applyInversion = applyInversion,
                                     .applyTransfo = kind::applyRecordTransfo<kRecord, imageOf>,
                                     .computeLength = kind::measuredBy<DEComputeLength3, repOf, lengthOf>,
                                     .computeArea = kind::measuredBy<DEComputeArea3, repOf, areaOf>,
                                     .getBarycenter = kind::barycenterBy<repOf, centreOf>,
                                     .getDilationFactor = getDilationFactor,
                                     .own = ownMessage};

// A snapshot holds the conic in handle, a subset in companion.
int fillSnapshot(const DEMathKernel& mk, sDEObject* o, kind::Snapshot& s)
{
    DEConic3Info info{};
    // The plane must be there too, although only the conic is handed on to the snapshot.
    if (DEProcessMessage(o, id::get_conic3_info, &info) != 1 || !info.conic || !info.plane)
        return -1;
    return kind::fillPair(mk, s, kind::conic3Handle, info.conic, kind::conicSubset3Handle, nullptr);
}

// Each word is paired with the destroyer of its own type, in the same order as fillSnapshot and
// mapSnapshot use for the pair.
void destroySnapshot(const DEMathKernel& mk, kind::Snapshot& s)
{
    kind::destroyWord(mk, s.handle, &DEMathKernel::DestroyConic3);
    kind::destroyWord(mk, s.companion, &DEMathKernel::DestroyConicSubset3);
}

int mapSnapshot(const DEMathKernel& mk, const sMKTransfo3* t, const kind::Snapshot& from, kind::Snapshot& to)
{
    if (!from.companion || !kind::ensurePair(mk, to, kind::conic3Handle, kind::conicSubset3Handle))
        return -1;
    // The subset is copied as it is; the transformation is applied to the conic alone.
    if (mk.CopyConicSubset3(kind::as<sMKConicSubset3>(from.companion), kind::as<sMKConicSubset3>(to.companion)) < 0)
        return -1;
    return kind::statusOk(mk.GetConicImage3(t, kind::as<sMKConic3>(from.handle), kind::as<sMKConic3>(to.handle))) ? 1
                                                                                                                 : -1;
}

int drawSnapshot(kind::Temporaries& t, DEGraphicDevice& dev, kind::Snapshot& s)
{
    sMKConicSubset3* clipped = t.get(t.conic, &DEMathKernel::CreateConicSubset3, "tempConicSubset3 != 0");
    if (!clipped)
        return -1;
    // Clipping works on a temporary copy. Clipping s.companion itself would leave the snapshot cut
    // to the present view, and a later drawing would start from the shortened curve.
    int status = t.mk.CopyConicSubset3(kind::as<sMKConicSubset3>(s.companion), clipped);
    // The clip runs only when the copy succeeded, so the single check below reports a failure of
    // either step.
    if (status >= 0)
        status = t.mk.ClipConicSubset3(clipped, kind::as<sMKConic3>(s.handle), dev.curveClip);
    if (G3_FAILS(status >= 0, "s >= 0"))
        return -1;
    return kind::discretized(t.mk.DiscretizeGraphicConic3(clipped, kind::as<sMKConic3>(s.handle), &dev.mkDevice));
}

// A circle is written as three of its points; any other conic as the kernel's text, unless a
// number of it is not finite.
bool writeSnapshot(kind::Temporaries& t, const kind::Snapshot& s, int subtype, std::wstring& text)
{
    if (isCircle(subtype)) {
        if (!t.circlePoints()
            || t.mk.GetThreePointsOnCircleConic3(kind::as<sMKConic3>(s.handle), t.points[0], t.points[1], t.points[2])
                   != 1)
            return false;
        // The points are appended one after another and the first failure stops the run, so text
        // may already hold some of them when the answer is false.
        return std::ranges::all_of(t.points,
                                   [&](sMKPoint3* p) { return kind::appendText(t.mk, p, kind::point3Value, text); });
    }
    // The conic goes into a string of its own first, so a refused one leaves text untouched. The
    // search is for substrings, so a negative infinity is caught as well.
    std::wstring conic;
    MKOutStreamToString toText(conic);
    sMKOutStream stream = toText.stream();
    if (t.mk.SerializeConic3(kind::as<sMKConic3>(s.handle), &stream) < 0 || conic.find(L"inf") != std::wstring::npos
        || conic.find(L"nan") != std::wstring::npos)
        return false;
    text += conic;
    return true;
}

bool readSnapshot(kind::Temporaries& t, kind::Snapshot& s, int subtype, const wchar_t*& text)
{
    if (!kind::ensurePair(t.mk, s, kind::conic3Handle, kind::conicSubset3Handle))
        return false;
    // The branch must match the one in writeSnapshot: the same subtype has to select the same
    // form, or the reader would take points for a conic.
    if (!isCircle(subtype))
        return t.mk.ParseConic3(kind::as<sMKConic3>(s.handle), text, &text) >= 0;
    if (!t.circlePoints())
        return false;
    // text is both the start and the place where the parser leaves its end, so each point is read
    // from where the one before it stopped.
    for (sMKPoint3* p : t.points)
        if (t.mk.ParsePoint3(p, text, &text) < 0)
            return false;
    return t.mk.GetCircleByThreePoints3(t.points[0], t.points[1], t.points[2], kind::as<sMKConic3>(s.handle)) == 1;
}

int recordedSubtype(sDEObject* o)
{
    DEConic3Info info{};
    // The answer is not tested: an object that fills nothing yields code 0 from the zeroed record.
    DEProcessMessage(o, id::get_conic3_info, &info);
    return info.type;
}

// Codes 1 and 7 share one recorded name, and the other codes have none.
const wchar_t* recordedSubtypeName(int subtype)
{
    return isCircle(subtype) ? L"circle" : nullptr;
}

// The name reads back as this one code whichever circle code was recorded. It must be a code that
// isCircle accepts, or readSnapshot would hand three points to the conic parser.
constexpr kind::SubtypeName kRecordedSubtypes[] = {{L"circle", DE_CONIC_CIRCLE}};

// Conics keep fewer snapshots: each is drawn as a whole curve.
constexpr kind::Recording kRecording{.classId = classId, .key = L"conic3", .creationWord = kind::curveCreationWord,
                                     .pickRank = 2, .capacityMember = L"trace3_size_default_conic",
                                     .defaultCapacity = 50, .subtypeOf = recordedSubtype,
                                     .subtypeName = recordedSubtypeName, .subtypeNames = kRecordedSubtypes,
                                     .fill = fillSnapshot, .destroy = destroySnapshot, .map = mapSnapshot,
                                     .draw = drawSnapshot, .write = writeSnapshot, .read = readSnapshot};

} // namespace

// The size given here must be that of the struct that repOf casts to.
bool registerConic3Class()
{
    return kind::registerRecorded<kRecord, kBehaviour, baseProc>(sizeof(Rep), kRecording);
}

} // namespace g3
