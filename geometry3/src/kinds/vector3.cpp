// vector3: a bound vector, a direction with a length drawn from an origin to its tip. Besides its
// kernel vector it keeps the origin, the carrying line and the segment from the origin to the tip,
// so that it stands wherever a segment-like object is expected. Only the vector and the origin
// are stored; reading either rebuilds the line and the segment.
#include "de/de-geometry-records.h"
#include "helpers/geometry3-utils.h"
#include "ids/ids.h"
#include "kinds/behaviour.h"
#include "kinds/coordinate-fields.h"
#include "kinds/implicit-objects.h"
#include "kinds/kinds.h"
#include "kinds/recording.h"
#include "kinds/line-like.h"
#include "kinds/vertex-markers.h"
#include "registration/registration.h"

#include <cmath>
#include <cwchar>

namespace g3 {

namespace {

using Rep = DEVector3Info;

// Stays null until registerVector3Class names it to registerRecorded. The handlers below pass on
// to it what they do not answer themselves, so none of them may run before registration.
DEMessageProc baseProc = nullptr;
constexpr int classId = id::vector3;
constexpr int vectorType = DE_SUBLINE_VECTOR;
constexpr int nullVectorType = DE_SUBLINE_NULL_VECTOR;

// The template list and the handle fields go in the same order: vector, origin, line, segment. The
// type is a plain int and so is listed apart, under takeFields. The 0 after get_vector3_info fills
// the slot where subplane3 names its set message. Here the type is changed through
// set_vector3_type instead.
constexpr kind::RecordKind<Rep, sMKVector3, sMKPoint3, sMKLine3, sMKLineSubset3>
    kRecord{{classId, kind::sublineCreationWord, L"coords", id::label_of_vector3, 2},
            kind::handleFields(kind::field(&Rep::vec, kind::vector3Handle, "rep->vec != 0"),
                               kind::field(&Rep::pt, kind::point3Handle, "rep->pt != 0"),
                               kind::field(&Rep::line, kind::line3Handle, "rep->line != 0"),
                               kind::field(&Rep::subset, kind::lineSubset3Handle, "rep->subset != 0")),
            nullptr, kind::takeFields<&Rep::type>, nullptr, id::get_vector3_info, 0, nullptr, {}, nullptr};

Rep* repOf(sDEObject* object)
{
    return static_cast<Rep*>(DEGetRep(object, classId));
}

// value is the vector, origin its origin; either rebuilds the line and the segment.
int parseElement(sDEObject* object, void* data)
{
    auto* element = static_cast<DEElement*>(data);
    if (G3_FAILS(element != nullptr, "element != 0"))
        return -1;
    // An element with another id, or one of these two without text, belongs to the base class.
    // Past this test the id is one of the two and the text is not null, which the choice of parser
    // below relies on.
    if ((element->id != de::id::value && element->id != id::origin) || !element->text)
        return baseProc(object, de::id::parse_element, data);
    Rep* rep = repOf(object);
    const DEMathKernel* mk = kind::kernelFor(rep, G3_SOURCE, __LINE__);
    if (!mk)
        return -1;
    // The text is parsed straight into the record's own handle, with no temporary in between.
    int rc = element->id == de::id::value ? mk->ParseVector3(rep->vec, element->text, nullptr)
                                          : mk->ParsePoint3(rep->pt, element->text, nullptr);
    // Both handles go in whichever element has just arrived. When value and origin come one after
    // the other, the first call builds with the current state of the other handle and the second
    // call builds again with both read, so their order does not change the final line and segment.
    if (rc >= 0)
        mk->GetSegmentByPointAndVector3(rep->pt, rep->vec, rep->line, rep->subset);
    // Text that cannot be parsed makes the vector undefined, which stops serializeElements,
    // isIncidentTo and getTextField from using the record. Observers are told in both cases,
    // because losing the value is a change too.
    DESetObjectStateBits(object, DE_STATE_DEFINED, rc >= 0 ? DE_STATE_DEFINED : 0);
    DENotifyObservers(object, 1);
    // Bad text answers 0. The answer -1 is for a null element or when no kernel or record is at
    // hand.
    return rc >= 0 ? 1 : 0;
}

int serializeElements(sDEObject* object, void* data)
{
    // An undefined vector writes neither element but still goes on to the base class, which has
    // its own elements to add.
    if (kind::isDefined(object)) {
        auto* parent = static_cast<sDETreeRep*>(data);
        if (G3_FAILS(parent != nullptr, "value != 0"))
            return -1;
        Rep* rep = repOf(object);
        const DEMathKernel* mk = kind::kernelFor(rep, G3_SOURCE, __LINE__);
        // The tests stop at the first failure: if the vector cannot be written, the origin is not
        // tried and the base class is not called.
        if (!mk || !kind::appendCheckedElement(*mk, rep->vec, parent, kind::vector3Value, de::id::value)
            || !kind::appendCheckedElement(*mk, rep->pt, parent, kind::point3Value, id::origin))
            return -1;
    }
    return baseProc(object, de::id::serialize_elements, data);
}

// 1 when the kernel says 1, -1 when it fails, 0 to go on with the next test.
int incidence(int kernelAnswer)
{
    return kernelAnswer < 0 ? -1 : kernelAnswer == 1 ? 1 : 0;
}

// Without a relation, the vector lies on a plane or a line that holds its carrying line, and
// on a vector equal in components whatever the origins. An undefined vector lies on nothing: its
// zero line would otherwise lie on every plane.
int isIncidentTo(sDEObject* object, void* data)
{
    // A controlled vector leaves the whole question to its relation, before its own state is
    // looked at. The geometric tests below are thus reached only by a vector without a relation.
    if (sDEObject* relation = DEGetControllingRelation(object))
        return DEProcessMessage(relation, de::id::is_incident_to, data);
    Rep* rep = repOf(object);
    const DEMathKernel* mk = kind::kernelFor(rep, G3_SOURCE, __LINE__);
    if (!mk)
        return -1;
    auto* other = static_cast<sDEObject*>(data);
    if (!kind::isDefined(object) || !other)
        return 0;
    if (DEIsA(other, id::plane3) == 1) {
        DESubplane3Info info{};
        if (DEProcessMessage(other, id::get_subplane3_info, &info) < 0)
            return -1;
        // Only the plane of the answer is used. The subset is ignored, so a vector outside the
        // bounds of a region still lies on it when its carrying line is in the region's plane.
        return incidence(mk->IsLineOnPlane3(rep->line, info.plane));
    }
    if (DEIsA(other, id::line3) == 1) {
        DESubline3Info info{};
        if (DEProcessMessage(other, id::get_subline3_info, &info) < 0)
            return -1;
        // The carrying lines are compared and the segments are not, so the position of the vector
        // along the line does not matter.
        return incidence(mk->AreLinesEqual3(rep->line, info.line));
    }
    if (DEIsA(other, classId) == 1) {
        Rep info{};
        if (DEProcessMessage(other, id::get_vector3_info, &info) < 0)
            return -1;
        return incidence(mk->AreVectorsEqual3(rep->vec, info.vec));
    }
    return 0;
}

// The components, or false when the kernel cannot read them.
bool componentsOf(const DEMathKernel& mk, const Rep& rep, double* xyz)
{
    return mk.GetVectorDoubleCoordinates3(rep.vec, xyz) >= 0;
}

int getTextField(sDEObject* object, void* data)
{
    // A null field record means that the request is already settled, and answer holds what to
    // return.
    auto [gtf, answer] = kind::ownTextField(object, data, L"coords", baseProc, G3_SOURCE);
    if (!gtf)
        return answer;
    if (!kind::isDefined(object)) {
        kind::writeUndefined(object, L"undef_vector_eqn_string", gtf->out);
        return 1;
    }
    Rep* rep = repOf(object);
    const DEMathKernel* mk = kind::kernelFor(rep, G3_SOURCE, __LINE__);
    if (!mk)
        return -1;
    // The array starts as 0, 0, 0, 1 so that writeCoordinates gets set numbers even when
    // componentsOf returns false.
    double h[4] = {0, 0, 0, 1};
    componentsOf(*mk, *rep, h);
    return kind::writeCoordinates(object, *gtf, h);
}

// Answers 1 with xyz filled, 0 when the kernel cannot read the vector, -1 without a record or
// kernel. Both the reading and the setting of a coordinate field in ownMessage go through it.
int readComponents(sDEObject* object, double* xyz)
{
    Rep* rep = repOf(object);
    const DEMathKernel* mk = kind::kernelFor(rep, G3_SOURCE, __LINE__);
    if (!mk)
        return -1;
    return componentsOf(*mk, *rep, xyz) ? 1 : 0;
}

// Ties the affine coordinate messages to the vector handle, not to the origin: the numbers they
// exchange are components, not the position of the tip.
constexpr kind::AffineValue<Rep, sMKVector3> kComponents{repOf, &Rep::vec, "rep->vec != 0", componentsOf};

int draw(sDEObject* object, DEGraphicDevice& dev, const DEMathKernel& mk)
{
    Rep* rep = repOf(object);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    // Only the origin is tested against the clipping volume. A vector that starts outside is not
    // drawn at all, even if its tip would be in view. A failing clip also answers 0 here, so it is
    // not reported as a drawing error.
    if (mk.ClipPoint3(rep->pt, dev.curveClip) < 1)
        return 0;
    kind::drawVector(mk, dev.mkDevice, rep->pt, rep->vec);
    return 0;
}

int imageOf(const DEMathKernel& mk, const sMKTransfo3* transfo, const Rep& source, Rep& target)
{
    target.type = source.type;
    // The four calls run in this order and all of them run even if an early one fails; the
    // statuses are looked at afterwards. The segment's subset is copied unchanged and is then read
    // against the image line. The type is copied too, so a null vector keeps its code.
    const int statuses[] = {
        mk.GetPointImage3(transfo, source.pt, target.pt),
        mk.GetVectorImage3(transfo, source.vec, target.vec),
        mk.GetLineImage3(transfo, source.line, target.line),
        mk.CopyLineSubset3(source.subset, target.subset),
    };
    for (int status : statuses)
        if (G3_FAILS(status >= 0, "status >= 0"))
            return -1;
    return 1;
}

int lengthOf(const DEMathKernel& mk, sDEObject*, const Rep& rep, const DEComputeLength3& acl)
{
    // The length of a null vector is set to zero from its type alone, without asking the kernel to
    // measure its segment. A kernel status of 0 or more becomes the answer 1.
    if (rep.type == nullVectorType) {
        int s = mk.SetRealDoubleValue(0.0, acl.length);
        return s < 0 ? s : 1;
    }
    return mk.GetLengthOfSubline3(rep.line, rep.subset, acl.length);
}

int getDilationFactor(sDEObject* object, void* data)
{
    Rep* rep = repOf(object);
    auto* gdf = static_cast<DEGetDilationFactor*>(data);
    if (G3_FAILS(rep != nullptr, "rep != 0") || G3_FAILS(gdf != nullptr, "gdf != 0"))
        return -1;
    Rep reference{};
    if (!gdf->reference || DEProcessMessage(gdf->reference, id::get_vector3_info, &reference) != 1)
        return -1;
    // This vector's segment goes first and the reference's second, and the order decides which way
    // the ratio runs. The reference must have answered get_vector3_info with 1, so an object
    // without a vector record ends in -1 above.
    return kind::writeLengthRatio(rep->line, rep->subset, reference.line, reference.subset, gdf->factor);
}

int getBarycenter(sDEObject* object, void* data)
{
    Rep* rep = repOf(object);
    if (G3_FAILS(rep != nullptr, "rep != 0") || G3_FAILS(rep->pt != nullptr, "rep->pt != 0"))
        return -1;
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (G3_FAILS(mk != nullptr, "mk != 0"))
        return -1;
    sDEObject* argument = kind::barycenterPoint(data, G3_SOURCE, __LINE__);
    sMKPoint3* handle = nullptr;
    if (!argument || DEProcessMessage(argument, de::id::get_kernel_handle, &handle) != 1)
        return -1;
    // The answer is the origin, not the middle of the segment: for components (2, 0, 0) drawn from
    // (1, 1, 1) it gives (1, 1, 1), not (2, 1, 1). It is copied into the caller's point, so the
    // record keeps its own handle.
    return mk->CopyPoint3(rep->pt, handle) < 0 ? -1 : 1;
}

int getSublineInfo(sDEObject* object, void* data)
{
    auto [result, rep] = kind::recordAndRep<DESubline3Info, repOf>(object, data, "result != 0");
    if (!rep)
        return -1;
    // These are the record's own handles, not copies: the reader must not destroy them. The vertex
    // list is left empty, and the type keeps its vector code, by which a reader can tell a vector
    // from a plain segment.
    result->line = rep->line;
    result->subset = rep->subset;
    result->type = rep->type;
    result->nVertices = 0;
    result->vertices = nullptr;
    return 1;
}

// Constructions only ever store a vector (5) or a null vector (6); the segment codes 1 and 2
// that some hand over are reported and mapped.
int setVectorType(sDEObject* object, void* data)
{
    auto [type, rep] = kind::recordAndRep<const int, repOf>(object, data, "type != 0");
    if (!rep)
        return -1;
    // The code is stored first and then replaced in the two cases below. Any other code stays as
    // it came, and the answer is still 1.
    rep->type = *type;
    // A point is a segment of no length, so it maps to the null vector, and a true segment maps to
    // the vector. The type matters later: lengthOf and the picks of the tip and the line test it.
    // G3_FAILS serves here only to report, hence the discarded result.
    if (*type == DE_SUBLINE_POINT) {
        static_cast<void>(G3_FAILS(false, "0"));
        rep->type = nullVectorType;
    } else if (*type == DE_SUBLINE_SEGMENT) {
        static_cast<void>(G3_FAILS(false, "0"));
        rep->type = vectorType;
    }
    return 1;
}

int createImplicitObjects(sDEObject* object, void* data)
{
    auto* cio = static_cast<DECreateImplicitObjects*>(data);
    DEPickInfo* pick = kind::pickOf(cio);
    Rep* rep = repOf(object);
    if (!pick || G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    switch (pick->kind) {
    // A null vector's tip coincides with its origin, so no separate vertex is offered. The 0 ends
    // the pick without asking the base class.
    case 5:
        // The tip.
        if (rep->type == nullVectorType)
            return 0;
        return kind::implicitOutput(cio, pick, id::vertex_of_vector3, {id::in_vector, {object}}, id::point3,
                                    id::out_point, true);
    // When the two picked objects are not both lines, the break hands the pick to the base class.
    case 7:
        if (!kind::areBothLines(pick))
            break;
        return kind::crossingOfTwoLines(cio, pick);
    case 14:
        // The carrying line; a null vector has none.
        if (rep->type == nullVectorType)
            return 0;
        return kind::implicitOutput(cio, pick, id::line_of_vector3, {id::in_vector, {object}}, id::line3, id::out_line,
                                    false);
    case 16:
        // The vector itself is the argument of in_line, not its carrying line, so no line object
        // has to be built first.
        return kind::implicitOutput(cio, pick, id::free_point_on_line3, {id::in_line, {object}}, id::point3, id::out_point,
                                    true);
    default:
        break;
    }
    return baseProc(object, de::id::create_implicit_objects, data);
}

int ownMessage(sDEObject* object, int messageId, void* data)
{
    switch (messageId) {
    // The relation is asked because it determines the vector's value.
    case id::query_set_affine_double_coordinates_target:
        return kind::forwardToRelation(object, messageId, data);
    case de::id::get_real_field:
        return kind::getCoordinateField(object, data, readComponents);
    case de::id::set_text_field:
        return kind::setCoordinateField(object, data, readComponents);
    case id::get_affine_double_coordinates:
        return kind::getAffineCoordinates<kComponents>(object, data);
    case id::set_affine_double_coordinates:
        return kind::setAffineCoordinates<kComponents>(object, data);
    case id::get_subline3_info:
        return getSublineInfo(object, data);
    // Answered without looking at the type, so a null vector says yes too; its length is then 0.
    // Nothing is written to data, unlike in subplane3, which names its length "perimeter".
    case id::query_define_dilation_factor:
    case id::query_get_barycenter:
    case id::query_length3_target:
        return 1;
    case id::query_set_affine_double_coordinates_values: {
        auto* coords = static_cast<const double*>(data);
        if (G3_FAILS(coords != nullptr, "coords != 0"))
            return -1;
        return kind::areWithinThreshold(object, coords);
    }
    // A vector without a relation is no source for a trace.
    case id::query_trace3_source:
        return DEGetControllingRelation(object) ? 1 : 0;
    case id::set_vector3_type:
        return setVectorType(object, data);
    default:
        return baseProc(object, messageId, data);
    }
}

// draw does not test the defined bit itself; it is reached through renderDefined. ownMessage takes
// the messages that have no slot of their own here.
constexpr kind::Behaviour kBehaviour{.parseElement = parseElement, .serializeElements = serializeElements,
                                     .createImplicitObjects = createImplicitObjects, .isIncidentTo = isIncidentTo,
                                     .getTextField = getTextField, .render = kind::renderDefined<draw>,
                                     .applyTransfo = kind::applyRecordTransfo<kRecord, imageOf>,
                                     .computeDistance = kind::computeDistance<kRecord>, 
                                     .computeLength = kind::measuredBy<DEComputeLength3, repOf, lengthOf>,
                                     .getBarycenter = getBarycenter, .getDilationFactor = getDilationFactor,
                                     .own = ownMessage};

// A snapshot holds the origin in handle, the vector in companion.
int fillSnapshot(const DEMathKernel& mk, sDEObject* o, kind::Snapshot& s)
{
    DEVector3Info info{};
    if (DEProcessMessage(o, id::get_vector3_info, &info) != 1 || !info.vec || !info.pt)
        return -1;
    // The line and the segment are left out, since drawing a snapshot needs only the origin and
    // the vector. Each snapshot function below relies on this order of the pair.
    return kind::fillPair(mk, s, kind::point3Handle, info.pt, kind::vector3Handle, info.vec);
}

using PointSnapshot = kind::HandleSnapshot<sMKPoint3, kind::point3Handle, &DEMathKernel::GetPointImage3>;

void destroySnapshot(const DEMathKernel& mk, kind::Snapshot& s)
{
    PointSnapshot::destroy(mk, s);
    // The companion is an untyped word, so it has to be destroyed by the call for the kind that
    // fillSnapshot put there, a vector.
    kind::destroyWord(mk, s.companion, &DEMathKernel::DestroyVector3);
}

int mapSnapshot(const DEMathKernel& mk, const sMKTransfo3* t, const kind::Snapshot& from, kind::Snapshot& to)
{
    // The origin is mapped first, and a failure there leaves the target's vector untouched. The
    // target may come without a vector, so ensure provides one before the image is written into
    // it.
    if (!from.companion || PointSnapshot::map(mk, t, from, to) < 0
        || !kind::ensure(mk, to.companion, &DEMathKernel::CreateVector3, "sub != 0"))
        return -1;
    return kind::statusOk(mk.GetVectorImage3(t, kind::as<sMKVector3>(from.companion), kind::as<sMKVector3>(to.companion)))
               ? 1
               : -1;
}

// A snapshot whose origin is outside the view is left out; the others still draw.
int drawSnapshot(kind::Temporaries& t, DEGraphicDevice& dev, kind::Snapshot& s)
{
    if (t.mk.ClipPoint3(kind::as<sMKPoint3>(s.handle), dev.curveClip) <= 0)
        return 0;
    kind::drawVector(t.mk, dev.mkDevice, kind::as<sMKPoint3>(s.handle), kind::as<sMKVector3>(s.companion));
    return 0;
}

bool writeSnapshot(kind::Temporaries& t, const kind::Snapshot& s, int, std::wstring& text)
{
    // The origin comes first and the vector second. readSnapshot must take them in the same order,
    // because the text holds no names to tell them apart.
    return kind::appendText(t.mk, s.handle, kind::point3Value, text)
           && kind::appendText(t.mk, s.companion, kind::vector3Value, text);
}

bool readSnapshot(kind::Temporaries& t, kind::Snapshot& s, int, const wchar_t*& text)
{
    // text is a reference that moves on as it is read, so the vector is parsed from where the
    // origin ended. If the origin fails, the vector is not tried.
    return kind::parseInto(t.mk, s.handle, kind::point3Value, text)
           && kind::parseInto(t.mk, s.companion, kind::vector3Value, text);
}

// Unlike subplane3, this kind supplies write and read, so its snapshots can go to text and back.
constexpr kind::Recording kRecording{.classId = classId, .key = L"vector3", .creationWord = kind::sublineCreationWord,
                                     .pickRank = 2, .fill = fillSnapshot, .destroy = destroySnapshot, .map = mapSnapshot,
                                     .draw = drawSnapshot, .write = writeSnapshot, .read = readSnapshot};

} // namespace

bool registerVector3Class()
{
    // baseProc is passed as a template argument, so registration works on the variable itself and
    // not on its present null value.
    return kind::registerRecorded<kRecord, kBehaviour, baseProc>(sizeof(Rep), kRecording);
}

} // namespace g3
