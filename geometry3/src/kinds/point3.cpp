// point3: a point of space, one kernel Point3 of homogeneous coordinates. The relation that
// controls a point decides where it lies; the point draws itself, answers its coordinates as
// numbers and text, takes typed coordinates through that relation, and moves along a segment or
// a circle when its free point relation is animated.
#include "de/de-geometry-records.h"
#include "de/de-streams.h"
#include "helpers/geometry3-utils.h"
#include "helpers/zero.h"
#include "ids/ids.h"
#include "kinds/behaviour.h"
#include "kinds/coordinate-fields.h"
#include "kinds/kinds.h"
#include "kinds/recording.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <optional>
#include <vector>

namespace g3 {

namespace {

using Rep = kind::HandleRep<sMKPoint3>;
using Homogeneous = double[4];

// Null until registerPoint3Class passes it to registerKind. The dispatch default and the text
// field helper both pass messages on through it, so the class must be registered before a point
// gets any message.
DEMessageProc baseProc = nullptr;
constexpr int classId = id::point3;
// The speed a point must exceed, in either direction, for query_is_animated to answer 1. It does
// not hold back an animation step.
constexpr double animatedSpeed = 1e-6;

constexpr kind::HandleKind<sMKPoint3> kKind{
    {classId, kind::pointCreationWord, L"coords", id::label_of_point3, 1}, kind::point3Value, "dstRep != 0", "srcRep != 0",
    1};

// Null when the object has no rep of this class, so callers check the result or leave that to
// kernelFor. It is also a template argument of the shared helpers, which find the rep through it.
Rep* repOf(sDEObject* object)
{
    return static_cast<Rep*>(DEGetRep(object, classId));
}

// x, y and z over w, or false for a point at infinity.
bool affineOf(const Homogeneous h, double* xyz)
{
    // The test has to come before the division. (2, 4, 6, 2) gives 1, 2, 3, while (1, 0, 0, 0)
    // returns false and leaves xyz unwritten.
    if (isZero(h[3]))
        return false;
    const double inverse = 1.0 / h[3];
    for (int i = 0; i < 3; ++i)
        xyz[i] = h[i] * inverse;
    return true;
}

int draw(sDEObject* object, DEGraphicDevice& dev, const DEMathKernel& mk)
{
    Rep* rep = repOf(object);
    if (G3_FAILS(rep != nullptr, "rep != 0") || G3_FAILS(rep->handle != nullptr, "h != 0"))
        return -1;
    // A device without bit 1 in its flags gets no records, and that is answered with 0 rather than
    // as a failure.
    if (!(dev.mkDevice.flags & 1))
        return 0;
    if (G3_FAILS(dev.mkDevice.process != nullptr, "dev != 0"))
        return -1;
    Homogeneous h;
    if (G3_FAILS(mk.GetPointDoubleCoordinates3(rep->handle, h) >= 0, "r >= 0"))
        return -1;
    // The device expects the records in this order: 1 opens, 3 carries the vertex, 2 closes. The
    // records hold a pointer to h and no copy, so h has to live until the last process call
    // returns.
    const MKGraphicDeviceData begin{1, 1, 0, nullptr, nullptr};
    const MKGraphicDeviceData vertex{3, 0, 0, h, nullptr};
    const MKGraphicDeviceData end{2, 0, 0, h, nullptr};
    for (const MKGraphicDeviceData* record : {&begin, &vertex, &end})
        dev.mkDevice.process(dev.mkDevice.context, record);
    return 0;
}

// 1 on, 0 not on, -1 on a kernel error.
int incidence(int kernelAnswer)
{
    // Kernel answers other than 1 that are not negative count as not on: 1 gives 1, 0 or 2 gives
    // 0, and -3 gives -1.
    return kernelAnswer < 0 ? -1 : kernelAnswer == 1 ? 1 : 0;
}

// A controlled point leaves the question to its relation, and the numeric kernel tests further
// down are reached only by a point without one.
int isIncidentTo(sDEObject* object, void* data)
{
    if (sDEObject* relation = DEGetControllingRelation(object)) {
        // A nonzero answer, errors included, is final. Only 0 leads to the second question, which
        // names the point itself because a relation can have more than one output.
        int answer = DEProcessMessage(relation, de::id::is_incident_to, data);
        if (answer != 0)
            return answer;
        sDEObject* pair[2] = {object, static_cast<sDEObject*>(data)};
        return DEProcessMessage(relation, de::id::is_output_incident_to, pair);
    }
    Rep* rep = repOf(object);
    const DEMathKernel* mk = kind::kernelFor(rep, G3_SOURCE, __LINE__);
    if (!mk)
        return -1;
    auto* other = static_cast<sDEObject*>(data);
    if (G3_FAILS(other != nullptr, "obj != 0"))
        return -1;
    // The plane, line and point branches each ask the other object for its kernel handle by
    // message, so this code needs no knowledge of the other class's rep. An object of a different
    // class is answered with 0, not with an error.
    if (DEIsA(other, id::plane3) == 1) {
        DESubplane3Info info{};
        if (DEProcessMessage(other, id::get_subplane3_info, &info) < 0)
            return -1;
        return incidence(mk->IsPointOnPlane3(rep->handle, info.plane));
    }
    if (DEIsA(other, id::line3) == 1) {
        DESubline3Info info{};
        if (DEProcessMessage(other, id::get_subline3_info, &info) < 0)
            return -1;
        return incidence(mk->IsPointOnLine3(rep->handle, info.line));
    }
    if (DEIsA(other, id::point3) == 1) {
        sMKPoint3* handle = nullptr;
        if (DEProcessMessage(other, de::id::get_kernel_handle, &handle) < 0)
            return -1;
        return incidence(mk->ArePointsEqual3(rep->handle, handle));
    }
    return 0;
}

// The kernel's answer to reading the point's homogeneous coordinates into h; nothing, after a
// report, without the rep or the kernel.
std::optional<int> readHomogeneous(sDEObject* object, Homogeneous& h)
{
    // Two kinds of failure stay apart here: an empty optional means the kernel could not be asked,
    // a negative value means it was asked and failed. readAffine turns the first into -1 and the
    // second into 0.
    Rep* rep = repOf(object);
    const DEMathKernel* mk = kind::kernelFor(rep, G3_SOURCE, __LINE__);
    if (!mk)
        return std::nullopt;
    return mk->GetPointDoubleCoordinates3(rep->handle, h);
}

int getTextField(sDEObject* object, void* data)
{
    auto [gtf, answer] = kind::ownTextField(object, data, L"coords", baseProc, G3_SOURCE);
    // Without a record the request is already settled, and answer is the result to pass on.
    if (!gtf)
        return answer;
    // An undefined point still has a text, so this answers 1 and must come before the coordinates
    // are read.
    if (!kind::isDefined(object)) {
        kind::writeUndefined(object, L"undef_point_eqn_string", gtf->out);
        return 1;
    }
    Homogeneous h{};
    if (!readHomogeneous(object, h))
        return -1;
    return kind::writeCoordinates(object, *gtf, h);
}

// The affine coordinates; none for a point at infinity.
int readAffine(sDEObject* object, double* xyz)
{
    Homogeneous h;
    std::optional<int> read = readHomogeneous(object, h);
    if (!read)
        return -1;
    // The order matters: h is only looked at once the kernel has filled it. A failed read and a
    // point at infinity both give 0.
    return *read >= 0 && affineOf(h, xyz) ? 1 : 0;
}

// The same reading as readAffine, but for helpers that already hold the kernel and the rep. Every
// failure becomes false.
bool affineValue(const DEMathKernel& mk, const Rep& rep, double* xyz)
{
    Homogeneous h;
    return mk.GetPointDoubleCoordinates3(rep.handle, h) >= 0 && affineOf(h, xyz);
}

// Serves as template argument for both reading and setting affine coordinates, so the two find the
// handle and convert it in the same way.
constexpr kind::AffineValue<Rep, sMKPoint3> kAffine{repOf, &Rep::handle, "rep->handle != 0", affineValue};

int querySetAffineDoubleCoordinatesValues(sDEObject* object, void* data)
{
    auto* coords = static_cast<const double*>(data);
    if (G3_FAILS(coords != nullptr, "coords != 0"))
        return -1;
    return kind::areWithinThreshold(object, coords);
}

// Makes a free point relation at the point's present place and ties the point to it as output. The
// caller receives the relation through data.
int createFreePoint(sDEObject* object, void* data)
{
    auto* cfr = static_cast<sDEObject**>(data);
    if (G3_FAILS(cfr != nullptr, "cfr != 0"))
        return -1;
    // Answers 0 with *cfr untouched, since an undefined point has no place to start from.
    if (!kind::isDefined(object))
        return 0;
    Homogeneous h{};
    if (!readHomogeneous(object, h))
        return -1;
    // h goes in as creation data, so the relation starts from the coordinates the point has now
    // and the point does not jump.
    sDEObject* relation = DECreateObject(id::free_point_in_space3, nullptr, h);
    if (!relation)
        return -1;
    *cfr = relation;
    DESetAttribute(relation, id::out_point, 1, &object);
    return 1;
}

// Whether the point's free point relation can carry it along: on a segment, or on a circle or an
// arc of one.
bool canAnimate(sDEObject* object)
{
    sDEObject* relation = DEGetControllingRelation(object);
    if (!relation)
        return false;
    // The info is trusted only when the message answers above 0. A line that is not a segment
    // gives false, because the travel needs two ends.
    if (DEIsA(relation, id::free_point_on_line3) > 0) {
        sDEObject* line = DELookupAttributeElement(relation, id::in_line, 0, 1, 0);
        DESubline3Info info{};
        return line && DEProcessMessage(line, id::get_subline3_info, &info) > 0 && info.type == DE_SUBLINE_SEGMENT;
    }
    if (DEIsA(relation, id::free_point_on_conic3) > 0) {
        sDEObject* conic = DELookupAttributeElement(relation, id::in_conic, 0, 1, 0);
        DESubconic3Info info{};
        // One of the three marks is enough: a full circle, a circular type, or arc type 1. Other
        // conics give false.
        return conic && DEProcessMessage(conic, id::get_subconic3_info, &info) > 0
            && (info.type == DE_CONIC_CIRCLE || info.type == DE_CONIC_CIRCULAR || info.arcType == 1);
    }
    return false;
}

// Serves three messages: the query only reports, while the step and engine_message_2103 both move
// the point, the latter with a restart. The animation data comes from a member object of the
// point, not from the caller.
int animate(sDEObject* object, int messageId)
{
    if (!canAnimate(object))
        return 0;
    std::vector<sDEObject*> members;
    DEObjectStreamToVector toMembers(members);
    sDEObjectStream stream = toMembers.stream();
    // The stream appends to members, so both must outlive this call. Only the first match is used.
    DEGetMembersMatchingClass(object, de::id::engine_class_2002, &stream);
    sDEObject* adObject = members.empty() ? nullptr : members.front();
    if (G3_FAILS(adObject != nullptr, "adObject!=0"))
        return 0;
    DEAnimationData ad{};
    if (DEProcessMessage(adObject, de::id::get_animation_data, &ad) != 1)
        return 0;
    if (G3_FAILS(ad.animationSpeedUnit >= 0 && ad.animationSpeedUnit < DE_ANIMATION_SPEED_UNIT_COUNT,
                 "ad.animationSpeedUnit>=0 && ad.animationSpeedUnit<DE_ANIMATION_SPEED_UNIT_COUNT"))
        return -1;
    // Returns before the relation is asked to step, so a query never moves the point. A speed of
    // -0.5 counts as animated, because only its size is compared.
    if (messageId == de::id::query_is_animated)
        return ad.animated && std::fabs(ad.speed) > animatedSpeed ? 1 : 0;
    if (messageId == de::id::engine_message_2103)
        ad.restart = true;
    // The relation works on the local copy ad. Only after it answers 1 is that same record sent
    // back to the animation object, so a failed step leaves the object's data as it was.
    if (DEProcessMessage(DEGetControllingRelation(object), de::id::animation_step, &ad) != 1)
        return 0;
    DEProcessMessage(adObject, de::id::engine_message_2131, &ad);
    return 1;
}

int applyInversion(sDEObject* object, void* data)
{
    auto [ai, answer] = kind::inversionTo(classId, data, G3_SOURCE);
    if (!ai)
        return answer;
    Rep* source = repOf(object);
    const DEMathKernel* mk = kind::kernelFor(source, G3_SOURCE, __LINE__);
    Rep* target = repOf(ai->target);
    if (!mk || G3_FAILS(target != nullptr, "rep != 0"))
        return -1;
    if (G3_FAILS(source->handle && target->handle, "hSrc != 0 && hDst != 0"))
        return -1;
    // The image is written straight into the target's own kernel handle, which is why both handles
    // are checked first. Any answer but 1, zero included, becomes -1.
    return mk->GetPointImageByInversion3(ai->center, ai->parameter, source->handle, target->handle) == 1 ? 1 : -1;
}

// The caller supplies the kernel objects for both nearest points and for the distance, and this
// fills them in. They may be partly written when the answer is -1.
int computeDistance(sDEObject* object, void* data)
{
    auto* acd = static_cast<DEComputeDistance3*>(data);
    if (G3_FAILS(acd != nullptr, "acd != 0"))
        return -1;
    const DEMathKernel* mk = kind::kernelFor(repOf(object), G3_SOURCE, __LINE__);
    if (!mk || !acd->other || !acd->point || !acd->otherPoint || !acd->distance)
        return -1;
    sMKPoint3* self = de::getMKPoint3(object);
    // The nearest point on a point is the point itself, so this side is settled before the other
    // object's class is known.
    if (!self || mk->CopyPoint3(self, acd->point) < 0)
        return -1;
    sDEObject* other = acd->other;
    if (DEIsA(other, id::point3) > 0) {
        sMKPoint3* point = de::getMKPoint3(other);
        if (!point || mk->CopyPoint3(point, acd->otherPoint) < 0)
            return -1;
        return mk->GetDistanceBetweenTwoPoints3(self, point, acd->distance);
    }
    // The subset travels with the line, and likewise with the plane below, so the kernel can take
    // the bounds of a part into account. The kernel also writes the nearest point on the other
    // object.
    if (DEIsA(other, id::line3) > 0 || DEIsA(other, id::subline3) > 0 || DEIsA(other, id::vector3) > 0) {
        DESubline3Info info{};
        if (!de::getSubline3Info(other, &info))
            return -1;
        return mk->GetDistanceBetweenPointAndLine3(self, info.line, info.subset, acd->otherPoint, acd->distance);
    }
    if (DEIsA(other, id::plane3) > 0 || DEIsA(other, id::subplane3) > 0) {
        DESubplane3Info info{};
        if (!de::getSubplane3Info(other, &info))
            return -1;
        return mk->GetDistanceBetweenPointAndPlane3(self, info.plane, info.subset, acd->otherPoint, acd->distance);
    }
    return -1;
}

// The distance from the centre to a point into real; 1, 0 for a zero distance, -1 on failure.
int distanceFromCenter(const DEMathKernel* mk, sMKPoint3* center, sMKPoint3* point, sMKReal* real, double& value)
{
    // real is scratch space that each call overwrites, so one real serves both distances. value is
    // written only on the way to 1.
    if (mk->GetDistanceBetweenTwoPoints3(center, point, real) != 1)
        return -1;
    // The kernel's own zero test decides, before the conversion to double, so the caller does not
    // divide by a distance the kernel holds to be zero.
    if (mk->IsRealZero(real) == 1)
        return 0;
    return mk->GetRealDoubleValue(real, &value) < 0 ? -1 : 1;
}

// The factor is this point's distance from the centre over the reference point's: 6 and 3 give 2.
// Being a ratio of distances, it carries no sign for points on opposite sides of the centre.
int getDilationFactor(sDEObject* object, void* data)
{
    auto [gdf, rep, mk] = kind::opening<DEGetDilationFactor, repOf>(object, data, "gdf != 0");
    if (!mk)
        return -1;
    sMKReal* l = mk->CreateReal();
    if (G3_FAILS(l != nullptr, "l != 0"))
        return -1;
    sMKPoint3* reference = nullptr;
    sMKPoint3* center = nullptr;
    double fromThis = 0, fromReference = 0;
    // From here on failures are carried in answer instead of returned, so that the real is
    // destroyed on every path.
    int answer = DEProcessMessage(gdf->reference, de::id::get_kernel_handle, &reference) == 1
            && DEProcessMessage(gdf->center, de::id::get_kernel_handle, &center) == 1
        ? distanceFromCenter(mk, center, rep->handle, l, fromThis)
        : -1;
    // Runs only after a nonzero first distance. If either distance is zero the answer is 0 and
    // gdf->factor stays unwritten.
    if (answer == 1)
        answer = distanceFromCenter(mk, center, reference, l, fromReference);
    if (answer == 1 && mk->SetRealDoubleValue(fromThis / fromReference, gdf->factor) < 0)
        answer = -1;
    mk->DestroyReal(l);
    return answer;
}

// The barycenter of a single point, in the form barycenterBy calls: the coordinates are copied
// into the caller's point and the rep keeps its handle.
int itself(const DEMathKernel& mk, const Rep& rep, sMKPoint3* point)
{
    return mk.CopyPoint3(rep.handle, point) < 0 ? -1 : 1;
}

// A class accepted here needs a matching branch in computeDistance, which otherwise ends in -1.
int queryDistance3Target(void* data)
{
    auto* o = static_cast<sDEObject*>(data);
    if (G3_FAILS(o != nullptr, "o != 0"))
        return -1;
    return DEIsA(o, id::point3) > 0 || DEIsA(o, id::line3) > 0 || DEIsA(o, id::plane3) > 0 ? 1 : 0;
}

int dispatch(sDEObject* object, int messageId, void* data)
{
    // The shared protocol comes first, so a case below for a message it handles would never be
    // reached.
    if (kind::Answer a = kind::handleProtocol(kKind, baseProc, object, messageId, data); a.handled)
        return a.value;
    switch (messageId) {
    case de::id::create_free_point:
        return createFreePoint(object, data);
    case de::id::is_incident_to:
        return isIncidentTo(object, data);
    case de::id::get_real_field:
        return kind::getCoordinateField(object, data, readAffine);
    case de::id::get_text_field:
        return getTextField(object, data);
    case de::id::animation_step:
    case de::id::engine_message_2103:
    case de::id::query_is_animated:
        return animate(object, messageId);
    case de::id::engine_message_2116:
        return 1;
    case de::id::render:
        return kind::renderDefined<draw>(object, data);
    case de::id::set_text_field:
        return kind::setCoordinateField(object, data, readAffine);
    case de::id::query_can_animate:
        return canAnimate(object) ? 1 : 0;
    case id::apply_inversion3:
        return applyInversion(object, data);
    case id::apply_transfo3:
        return kind::applyTransfo(classId, object, data, &DEMathKernel::GetPointImage3);
    case id::compute_distance3:
        return computeDistance(object, data);
    case id::get_affine_double_coordinates:
        return kind::getAffineCoordinates<kAffine>(object, data);
    case id::get_barycenter:
        return kind::barycenterBy<repOf, itself>(object, data);
    case id::get_dilation_factor:
        return getDilationFactor(object, data);
    // These capabilities hold for every point, whatever its state or relation, so neither the
    // object nor data is looked at.
    case id::query_define_dilation_factor:
    case id::query_distance3_source:
    case id::query_get_barycenter:
    case id::query_transfo3_target:
        return 1;
    case id::query_distance3_target:
        return queryDistance3Target(data);
    // Names the class an inverted point has. It must agree with the class applyInversion passes to
    // inversionTo.
    case id::query_inversion3_target:
        return classId;
    case id::query_set_affine_double_coordinates_target: {
        // Whether typed coordinates can be taken is the relation's decision, so the message goes
        // on unchanged. A point without a relation answers 0.
        sDEObject* relation = DEGetControllingRelation(object);
        return relation ? DEProcessMessage(relation, messageId, data) : 0;
    }
    case id::query_set_affine_double_coordinates_values:
        return querySetAffineDoubleCoordinatesValues(object, data);
    case id::query_trace3_source:
        // A trace needs something that drives the point, so one without a controlling relation is
        // no source.
        return DEGetControllingRelation(object) ? 1 : 0;
    case id::set_affine_double_coordinates:
        return kind::setAffineCoordinates<kAffine>(object, data);
    default:
        return baseProc(object, messageId, data);
    }
}

int fillSnapshot(const DEMathKernel& mk, sDEObject* o, kind::Snapshot& s)
{
    return kind::fillHandle(mk, de::getMKPoint3(o), s, kind::point3Handle);
}

using Snapshots = kind::HandleSnapshot<sMKPoint3, kind::point3Handle, &DEMathKernel::GetPointImage3>;

// Points are not clipped.
int drawSnapshot(kind::Temporaries& t, DEGraphicDevice& dev, kind::Snapshot& s)
{
    // Works from the snapshot's handle instead of a live object. The closing record carries no
    // coordinates here, unlike the one in draw.
    double h[4];
    if (t.mk.GetPointDoubleCoordinates3(kind::as<sMKPoint3>(s.handle), h) < 0)
        return -1;
    const MKGraphicDeviceData records[] = {{1, 1, 0, nullptr, nullptr}, {3, 0, 0, h, nullptr}, {2, 0, 0, nullptr, nullptr}};
    for (const MKGraphicDeviceData& r : records)
        dev.mkDevice.process(dev.mkDevice.context, &r);
    return 0;
}

// Must use the same value description as readSnapshot, or recorded text could not be read back.
// The unnamed int is not needed, as a point is a single handle.
bool writeSnapshot(kind::Temporaries& t, const kind::Snapshot& s, int, std::wstring& text)
{
    return kind::appendText(t.mk, s.handle, kind::point3Value, text);
}

bool readSnapshot(kind::Temporaries& t, kind::Snapshot& s, int, const wchar_t*& text)
{
    return kind::parseInto(t.mk, s.handle, kind::point3Value, text);
}

// The creation word is the one in kKind, and deviceFlag matches the bit that draw tests.
constexpr kind::Recording kRecording{.classId = classId, .key = L"point3", .creationWord = kind::pointCreationWord,
                                     .pickRank = 1, .deviceFlag = 1, .fill = fillSnapshot, .destroy = Snapshots::destroy,
                                     .map = Snapshots::map, .draw = drawSnapshot, .write = writeSnapshot,
                                     .read = readSnapshot};

} // namespace

// sizeof(Rep) sets the storage that repOf later casts to, so the two must name the same type.
bool registerPoint3Class()
{
    return kind::registerKind(classId, de::id::geometric_object, sizeof(Rep), de::messageProc<dispatch>, baseProc,
                              kRecording);
}

} // namespace g3
