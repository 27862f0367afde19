// quadric3: a drawn quadric surface, a sphere, a cone, a cylinder or a quadric that is one plane,
// with the axis, its bounding subset, the apex and the base plane that bounded cones and
// cylinders need. Its relation computes it and writes its subtype code; the kind writes no value.
#include "de/de-geometry-records.h"
#include "helpers/geometry3-utils.h"
#include "ids/ids.h"
#include "kinds/behaviour.h"
#include "kinds/coordinate-fields.h"
#include "kinds/implicit-objects.h"
#include "kinds/kinds.h"
#include "kinds/recording.h"
#include "kinds/subtypes.h"

#include <array>
#include <cmath>
#include <cwchar>
#include <optional>

namespace g3 {

namespace {

using Rep = DEQuadric3Info;

// Set up by registration, like the handlers that fall back to it; text fields and picks not
// answered here end there.
DEMessageProc baseProc = nullptr;
constexpr int classId = id::quadric3;

// Below this base-2 exponent a homogeneous weight or a radius counts as zero.
constexpr int kSmallExponent = -39;

Rep* repOf(sDEObject* object)
{
    return static_cast<Rep*>(DEGetRep(object, classId));
}

// This test gates the equation field, inversion and the dilation factor, which apply to no other
// quadric here.
bool isSphere(const Rep& rep)
{
    return rep.type == DE_QUADRIC_SPHERE;
}

// Bounded cones and cylinders, and spheres: the quadrics with an area and a volume.
bool isBounded(const Rep& rep)
{
    return rep.type == DE_QUADRIC_CONE || rep.type == DE_QUADRIC_BOUNDED_CYLINDER || isSphere(rep);
}

// Cones and cylinders, which carry an axis, its subset and a base plane.
bool hasAxis(const Rep& rep)
{
    // A range test: it holds only while the codes from cone to bounded cylinder are consecutive
    // and the sphere's lies outside them. A code inserted between them would count as having an
    // axis.
    return rep.type >= DE_QUADRIC_CONE && rep.type <= DE_QUADRIC_BOUNDED_CYLINDER;
}

bool isSmall(double value)
{
    // frexp gives a mantissa from 0.5 up to 1, so an exponent under -39 means a magnitude below
    // 2^-40, about 9.1e-13, whatever the sign. Thus 9e-13 is small and 1e-12 is not.
    int exponent = 0;
    std::frexp(value, &exponent);
    // Zero needs its own test, because frexp gives it the exponent 0, which would pass as large.
    return value == 0.0 || exponent < kSmallExponent;
}

// Codes 2 and 3 share one name, so the name cannot tell the two cylinders apart. Code 5 and
// unknown codes take the general name.
std::wstring typeName(const Rep& rep)
{
    switch (rep.type) {
    case 1:
        return L"cone3";
    case 2:
    case 3:
        return L"cylinder3";
    case 4:
        return L"sphere3";
    case 6:
        return L"one_plane_quadric3";
    default:
        return L"quadric3";
    }
}

// The handle fields stand in the same order as the kernel types in the template list, so a value
// added to one must be added at the same place in the other.
constexpr kind::RecordKind<Rep, sMKQuadric3, sMKLine3, sMKLineSubset3, sMKPoint3, sMKPlane3> kRecord{
    {classId, kind::surfaceCreationWord, nullptr, id::label_of_quadric3, 3},
    kind::handleFields(kind::field(&Rep::quadric, kind::quadric3Handle, "rep->quadric != 0"),
                       kind::field(&Rep::axis, kind::line3Handle, "rep->axis != 0"),
                       kind::field(&Rep::subset, kind::lineSubset3Handle, "rep->subset != 0"),
                       kind::field(&Rep::vertex, kind::point3Handle, "rep->vertex != 0"),
                       kind::field(&Rep::plane, kind::plane3Handle, "rep->plane != 0")),
    nullptr,
    // A copy takes the five values; the code stays this object's own.
    nullptr,
    nullptr,
    id::get_quadric3_info,
    id::set_quadric3_info,
    kind::takeFields<&Rep::type>,
    {},
    typeName};

// A sphere's "eqn": its equation, or that of the one plane the kernel reduced it to.
int writeEquation(sDEObject* object, const Rep& rep, const DEMathKernel& mk, const DEGetTextField& gtf)
{
    // An undefined sphere still has a text, a placeholder, and the field counts as answered.
    if (!kind::isDefined(object)) {
        kind::writeUndefined(object, L"undef_sphere_eqn_string", gtf.out);
        return 1;
    }
    // Filled with the centre in v[0] to v[2], its homogeneous weight in v[3] and the radius in
    // v[4]; for a sphere reduced to a plane, the same array holds the plane's coefficients.
    double v[5] = {};
    int r = mk.GetSphereDoubleCoordinates3(rep.quadric, v);
    // The base gets the request when the coordinates fail. It receives the same record as a plain
    // message argument, hence the cast.
    if (r < 0)
        return baseProc(object, de::id::get_text_field, const_cast<DEGetTextField*>(&gtf));
    if (r == 0)
        return kind::writePlaneEquation(object, gtf, v, false);
    // Brings the centre to weight 1: (2, 4, 6, 2) with radius 5 becomes (1, 2, 3, 1), and the
    // radius is not divided. A weight that counts as zero is left alone, since dividing by it
    // would blow the centre up.
    if (!isSmall(v[3])) {
        for (int i = 0; i < 3; ++i)
            v[i] *= 1.0 / v[3];
        // Set after the loop, which still divides by the old weight.
        v[3] = 1.0;
    }
    return kind::writeSphereEquation(object, gtf, v, v[4]);
}

int getTextField(sDEObject* object, void* data)
{
    auto* gtf = static_cast<DEGetTextField*>(data);
    if (G3_FAILS(gtf != nullptr && gtf->out != nullptr, "gtf != 0"))
        return -1;
    Rep* rep = repOf(object);
    const DEMathKernel* mk = kind::kernelFor(rep, G3_SOURCE, __LINE__);
    if (!mk)
        return -1;
    // The name may be null, so it is tested before the comparison. Any other field, and "eqn" on a
    // quadric that is not a sphere, goes to the base.
    if (gtf->name && std::wcscmp(gtf->name, L"eqn") == 0 && isSphere(*rep))
        return writeEquation(object, *rep, *mk, *gtf);
    return baseProc(object, de::id::get_text_field, data);
}

int getEditFieldName(sDEObject* object, void* data)
{
    auto [result, rep] = kind::recordAndRep<sDEOutStream, repOf>(object, data, "result != 0");
    if (!rep)
        return -1;
    // Zero says there is nothing to edit, which is not a failure.
    if (!isSphere(*rep))
        return 0;
    // Must stay the same name that getTextField compares with, or the field offered for editing
    // would have no equation behind it.
    kind::write(result, L"eqn");
    return 1;
}

// A quadric that is one plane is drawn as that plane; the temporary plane goes on every path.
int draw(const DEMathKernel& mk, const Rep& rep, DEGraphicDevice& dev, sMKPlane3* plane)
{
    // An answer of 1 means the quadric has collapsed and plane now holds the result. Any other
    // answer, a failure included, goes on to the quadric path.
    if (mk.GetPlaneOfDegeneratedQuadric3(rep.quadric, plane) == 1) {
        sMKPlaneSubset3* subset = mk.CreatePlaneSubset3();
        if (G3_FAILS(subset != nullptr, "pSub != 0"))
            return -1;
        // Clipping comes first because it sets the part of the plane that is then drawn; s keeps
        // the first failure and stops the second call.
        int s = mk.ClipPlaneSubset3(subset, plane, dev.surfaceClip);
        if (s >= 0)
            s = mk.DiscretizeGraphicPlane3(subset, plane, &dev.mkDevice);
        // Destroyed before s is tested, so the subset goes whether or not the drawing worked.
        mk.DestroyPlaneSubset3(subset);
        return G3_FAILS(s >= 0, "s >= 0") ? -1 : 0;
    }
    // The same create, clip, draw and destroy order as for the plane, with the quadric's own
    // subset type.
    sMKQuadricSubset3* subset = mk.CreateQuadricSubset3();
    if (G3_FAILS(subset != nullptr, "qSub != 0"))
        return -1;
    int s = mk.ClipQuadricSubset3(subset, rep.quadric, dev.surfaceClip);
    if (s >= 0)
        s = mk.DiscretizeGraphicQuadric3(subset, rep.quadric, &dev.mkDevice);
    mk.DestroyQuadricSubset3(subset);
    return G3_FAILS(s >= 0, "s >= 0") ? -1 : 0;
}

int draw(sDEObject* object, DEGraphicDevice& dev, const DEMathKernel& mk)
{
    Rep* rep = repOf(object);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    // Made for every quadric, since the kernel needs somewhere to write the plane before it can
    // say whether there is one.
    sMKPlane3* plane = mk.CreatePlane3();
    if (G3_FAILS(plane != nullptr, "plane != 0"))
        return -1;
    // The inner draw returns from several places; keeping the plane out here leaves a single point
    // where it is destroyed.
    int answer = draw(mk, *rep, dev, plane);
    mk.DestroyPlane3(plane);
    return answer;
}

// The code of a quadric3 into code: 1; 0 for another object; -1 when the quadric does not answer.
int quadricCode(sDEObject* object, int& code)
{
    // A failed class test counts as "not a quadric". On 0 and -1 the caller's code is left as it
    // was.
    if (DEIsA(object, classId) <= 0)
        return 0;
    Rep info{};
    if (DEProcessMessage(object, id::get_quadric3_info, &info) < 0)
        return -1;
    code = info.type;
    return 1;
}

// Pick kind 8 with no line: a circle, picked first, and a sphere, picked second.
int circleAndSphere(sDEObject* object, DECreateImplicitObjects* cio, DEPickInfo* pick)
{
    // Places in the pick, with -1 for not found. The order is checked at the end, so places are
    // kept rather than objects.
    int sphere = -1;
    int circle = -1;
    for (int i = 0; i < 2; ++i) {
        sDEObject* o = pick->objects[i];
        int code = 0;
        int isQuadric = quadricCode(o, code);
        if (isQuadric < 0)
            return -1;
        // Only the first sphere is taken. With two spheres the second falls through to the conic
        // test, fails it, and the pick goes to the base.
        if (isQuadric > 0 && code == DE_QUADRIC_SPHERE && sphere < 0) {
            sphere = i;
            continue;
        }
        // Reached when a circle was found first and the second object is no sphere; sphere is then
        // still -1 and the base gets the pick.
        if (circle >= 0)
            break;
        if (DEIsA(o, id::conic3) <= 0 && DEIsA(o, id::subconic3) <= 0)
            return baseProc(object, de::id::create_implicit_objects, cio);
        DESubconic3Info info{};
        if (DEProcessMessage(o, id::get_subconic3_info, &info) < 0)
            return -1;
        // Any one of the three conditions is enough: the conic is turned away only if its type is
        // neither 7 nor 1 and its arc type is not 1.
        if (info.type != 7 && info.type != 1 && info.arcType != 1)
            return baseProc(object, de::id::create_implicit_objects, cio);
        circle = i;
    }
    // A sphere picked before the circle gives sphere 0 and circle 1, and is left to the base, as
    // is a pick with either one missing.
    if (circle != 0 || sphere != 1)
        return baseProc(object, de::id::create_implicit_objects, cio);
    return kind::pointPair(cio, id::points_by_circle_and_sphere3,
                           {{id::in_sphere, {pick->objects[1]}}, {id::in_circle, {pick->objects[0]}}});
}

int lineOrCircle(sDEObject* object, DECreateImplicitObjects* cio, DEPickInfo* pick)
{
    int line = -1;
    int quadric = -1;
    for (int i = 0; i < 2; ++i) {
        // The first object with a kernel line becomes the line. A second line falls to the quadric
        // branch, fails the class test there and sends the pick on to circleAndSphere.
        if (line < 0 && de::getMKLine3(pick->objects[i])) {
            line = i;
        } else if (quadric < 0) {
            if (DEIsA(pick->objects[i], classId) <= 0)
                return circleAndSphere(object, cio, pick);
            quadric = i;
        }
    }
    // Two quadrics arrive here: the first sets quadric, the second matches neither branch, and
    // line stays -1.
    if (line < 0 || quadric < 0)
        return circleAndSphere(object, cio, pick);
    return kind::pointPair(cio, id::points_by_line_and_quadric3,
                           {{id::in_line, {pick->objects[line]}}, {id::in_quadric, {pick->objects[quadric]}}});
}

// Kinds 18 and 19: the conic where a plane cuts the quadric, or the circle of two spheres, and
// for 19 a free point on it.
int section(sDEObject* object, DECreateImplicitObjects* cio, DEPickInfo* pick)
{
    sDEObject* a = pick->objects[0];
    sDEObject* b = pick->objects[1];
    const bool withPoint = pick->kind == 19;
    int relationClass = id::conic_by_quadric_and_plane3;
    // One plane and one quadric in either order pass, whatever the quadric's code. Every other
    // pair must turn out to be two spheres.
    if (!((DEIsA(a, id::plane3) > 0 && DEIsA(b, classId) > 0) || (DEIsA(a, classId) > 0 && DEIsA(b, id::plane3) > 0))) {
        for (sDEObject* o : {a, b}) {
            int code = 0;
            int isQuadric = quadricCode(o, code);
            if (isQuadric < 0)
                return -1;
            // A single object that is not a sphere is enough to refuse: two planes stop at the
            // first, a sphere and a cone at the cone.
            if (isQuadric == 0 || code != DE_QUADRIC_SPHERE)
                return baseProc(object, de::id::create_implicit_objects, cio);
        }
        relationClass = id::circle_by_two_spheres3;
    }
    // The two spheres share one input, where their order is just the picking order. Plane and
    // quadric have separate inputs, so each is looked up by class again.
    kind::Made conic = relationClass == id::circle_by_two_spheres3
        ? kind::makeRelation(cio->owner, relationClass, {{id::in_spheres, {a, b}}}, id::conic3, id::out_conic)
        : kind::makeRelation(cio->owner, relationClass,
                             {{id::in_plane, {DEIsA(a, id::plane3) > 0 ? a : b}}, {id::in_quadric, {DEIsA(a, classId) > 0 ? a : b}}},
                             id::conic3, id::out_conic);
    if (!conic.relation)
        return -1;
    // Taken before the call below, which receives pick and may change these entries; the step for
    // the free point needs them as they were.
    const std::array<sDEObject*, 2> saved{pick->implicit[0], pick->implicit[1]};
    // Only 1 lets the work go on. Zero and failures are returned as they are, so no point is built
    // on a conic that did not pass.
    int answer = de::operateAndCheckImplicit(conic.output, conic.relation, pick);
    if (answer != 1)
        return answer;
    // Asked only to learn whether the conic answers; its values are not used.
    DEConic3Info info{};
    if (int asked = DEProcessMessage(conic.output, id::get_conic3_info, &info); asked < 0)
        return asked;
    // Kind 18 is finished with the conic itself.
    if (!withPoint)
        return 1;
    return kind::pointOnImplicitCurve(cio, pick, id::free_point_on_conic3, id::in_conic, saved);
}

constexpr kind::OneInputPick kPicks[] = {{25, id::free_point_on_quadric3, id::in_quadric, id::point3, id::out_point, true}};

// An empty result leaves the pick to the caller, kBehaviour's pick table; -1 would report a
// failure instead.
std::optional<int> otherPicks(sDEObject* object, DECreateImplicitObjects* cio, DEPickInfo* pick)
{
    switch (pick->kind) {
    // The one kind here that takes three objects; the others use the first two.
    case 6:
        return kind::pointPair(cio, id::points_by_three_surfaces3,
                               {{id::in_surfaces, {pick->objects[0], pick->objects[1], pick->objects[2]}}});
    case 8:
        return lineOrCircle(object, cio, pick);
    case 18:
    case 19:
        return section(object, cio, pick);
    default:
        return std::nullopt;
    }
}

// The code goes first; an undefined quadric image answers 0, a failed secondary image -1.
int imageOf(const DEMathKernel& mk, const sMKTransfo3* transfo, const Rep& source, Rep& target)
{
    if (G3_FAILS(source.quadric && target.quadric, "repSrc->quadric != 0 && repDst->quadric != 0"))
        return -1;
    target.type = source.type;
    int status = mk.GetQuadricImage3(transfo, source.quadric, target.quadric);
    if (G3_FAILS(status >= 0, "status >= 0"))
        return -1;
    // Stops before the axis and the plane, which would have no quadric to go with. The code is
    // already in place, so the undefined target still has its kind.
    if (status == 0)
        return 0;
    // Spheres and general quadrics are complete with the surface alone.
    if (!hasAxis(source))
        return 1;
    // The axis is transformed but its subset is copied unchanged. The two calls report success
    // differently: above zero for an image, exactly zero for a copy.
    if (G3_FAILS(mk.GetLineImage3(transfo, source.axis, target.axis) > 0, "status > 0")
        || G3_FAILS(mk.CopyLineSubset3(source.subset, target.subset) == 0, "status == 0"))
        return -1;
    // Only a cone has an apex to carry over; a cylinder's target vertex is not touched.
    if (source.type == DE_QUADRIC_CONE
        && G3_FAILS(mk.GetPointImage3(transfo, source.vertex, target.vertex) > 0, "status > 0"))
        return -1;
    // Every quadric with an axis gets this far, and its base plane must succeed before the whole
    // image counts as made.
    return G3_FAILS(mk.GetPlaneImage3(transfo, source.plane, target.plane) > 0, "status > 0") ? -1 : 1;
}

// Whether the quadric is one plane: the image of a sphere through the inversion's centre.
bool isOnePlane(const DEMathKernel& mk, const sMKQuadric3* quadric)
{
    // The plane exists only so that the kernel can answer. If it cannot be made the result is
    // "no", which applyInversion turns into 0.
    sMKPlane3* plane = mk.CreatePlane3();
    if (!plane)
        return false;
    bool onePlane = mk.GetPlaneOfDegeneratedQuadric3(quadric, plane) == 1;
    mk.DestroyPlane3(plane);
    return onePlane;
}

// A sphere's image is a sphere, or a plane when it passes through the centre; the kernel answers
// 0 for both the plane and a failure (a zero power), so the target is cleared first: a plane it
// held before must not pass for this image.
int applyInversion(sDEObject* object, void* data)
{
    auto* ai = static_cast<DEApplyInversion3*>(data);
    if (G3_FAILS(ai != nullptr, "ai != 0"))
        return -1;
    Rep* rep = repOf(object);
    if (G3_FAILS(rep != nullptr, "q3r != 0"))
        return -1;
    // Zero means that the inversion does not apply to this source or target, and the target is
    // left unchanged.
    if (!isSphere(*rep) || DEIsA(ai->target, classId) <= 0)
        return 0;
    Rep image{};
    // The answer is not tested, because image starts zeroed: if nothing was filled in, the null
    // test on image.quadric below catches it.
    DEProcessMessage(ai->target, id::get_quadric3_info, &image);
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (G3_FAILS(mk != nullptr, "mk != 0") || G3_FAILS(rep->quadric && image.quadric, "hinput != 0 && houtput != 0"))
        return -1;
    // A newly created quadric is copied over the target's and then dropped; the copy stays in the
    // target.
    sMKQuadric3* blank = mk->CreateQuadric3();
    if (!blank)
        return -1;
    int copied = mk->CopyQuadric3(blank, image.quadric);
    mk->DestroyQuadric3(blank);
    if (copied < 0)
        return -1;
    // Writes directly into the target's quadric, since image holds the target's own handle.
    int status = mk->GetSphereImageByInversion3(ai->center, ai->parameter, rep->quadric, image.quadric);
    if (status < 0)
        return -1;
    // Zero is accepted only with a plane to show for it: a sphere through the centre goes on, a
    // failed inversion leaves the cleared quadric and answers 0.
    if (status == 0 && !isOnePlane(*mk, image.quadric))
        return 0;
    // The sphere code is used even when the image is a plane. Drawing and the equation ask the
    // kernel, so they still show a plane.
    image.type = DE_QUADRIC_SPHERE;
    return DEProcessMessage(ai->target, id::set_quadric3_info, &image) < 0 ? -1 : 1;
}

int areaOf(const DEMathKernel& mk, sDEObject*, const Rep& rep, const DEComputeArea3& aca)
{
    return mk.GetAreaOfQuadric3(rep.quadric, aca.area);
}

int volumeOf(const DEMathKernel& mk, sDEObject*, const Rep& rep, const DEComputeVolume3& acv)
{
    return mk.GetVolumeOfQuadric3(rep.quadric, acv.volume);
}

int getBarycenter(sDEObject* object, void* data)
{
    sDEObject* argument = kind::barycenterPoint(data, G3_SOURCE, __LINE__);
    if (!argument)
        return -1;
    sMKPoint3* handle = nullptr;
    if (G3_FAILS(DEProcessMessage(argument, de::id::get_kernel_handle, &handle) == 1, "status == 1"))
        return -1;
    Rep* rep = repOf(object);
    const DEMathKernel* mk = kind::kernelFor(rep, G3_SOURCE, __LINE__);
    // The centre is written into the argument's own point, and the kernel's status is returned
    // unchanged.
    return mk ? mk->GetQuadricBarycenter(rep->quadric, nullptr, handle) : -1;
}

int queryBarycenter(sDEObject* object)
{
    Rep* rep = repOf(object);
    const DEMathKernel* mk = kind::kernelFor(rep, G3_SOURCE, __LINE__);
    if (!mk)
        return -1;
    // The kernel offers no question without a result, so the centre is computed into a throwaway
    // point. The answer is therefore the one getBarycenter would get from the same call.
    sMKPoint3* h = mk->CreatePoint3();
    if (G3_FAILS(h != nullptr, "h != 0"))
        return -1;
    int answer = mk->GetQuadricBarycenter(rep->quadric, nullptr, h);
    mk->DestroyPoint3(h);
    return answer;
}

// A sphere's radius into r: 1; 0 for no sphere or a radius too small to divide by.
int sphereRadius(const DEMathKernel& mk, const sMKQuadric3* quadric, double& r)
{
    double v[5] = {};
    // The kernel must answer exactly 1: a sphere reduced to a plane gives 0 and has no radius. On
    // 0 the caller's r is not written.
    if (mk.GetSphereDoubleCoordinates3(quadric, v) != 1 || isSmall(v[4]))
        return 0;
    r = v[4];
    return 1;
}

int getDilationFactor(sDEObject* object, void* data)
{
    Rep* rep = repOf(object);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    // Comes before the checks on data, so that a quadric without a factor answers 0 even to an
    // empty request.
    if (!isSphere(*rep))
        return 0;
    auto* gdf = static_cast<DEGetDilationFactor*>(data);
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (G3_FAILS(gdf != nullptr, "gdf != 0") || G3_FAILS(mk != nullptr, "mk != 0"))
        return -1;
    Rep other{};
    if (!gdf->reference || DEProcessMessage(gdf->reference, id::get_quadric3_info, &other) != 1)
        return -1;
    double r1 = 0;
    double r2 = 0;
    // The reference's code is not looked at; whether it is a sphere is left to the kernel. Both
    // radii are tested, though just the second is a divisor.
    if (sphereRadius(*mk, rep->quadric, r1) != 1 || sphereRadius(*mk, other.quadric, r2) != 1)
        return 0;
    // This radius over the reference's: 6 against 2 gives 3. The kernel reports success here as 0,
    // which becomes 1 for the caller.
    return mk->SetRealDoubleValue(r1 / r2, gdf->factor) == 0 ? 1 : -1;
}

// The answers that depend on the code alone.
int byCode(sDEObject*, const Rep& rep, int messageId, void* data)
{
    switch (messageId) {
    case id::query_define_dilation_factor:
        return isSphere(rep) ? 1 : 0;
    case id::query_inversion3_target:
        // The answer is a class id, not a plain yes: it names the class that applyInversion
        // accepts as its target.
        return isSphere(rep) ? classId : 0;
    case id::query_area3_target:
        // The stream is optional, and an unbounded quadric writes nothing to it.
        if (isBounded(rep) && data)
            kind::write(static_cast<sDEOutStream*>(data), L"surface_area");
        return isBounded(rep) ? 1 : 0;
    case id::query_volume3_target:
        return isBounded(rep) ? 1 : 0;
    default:
        // query_trace3_source and engine_message_2041: never.
        return 0;
    }
}

int ownMessage(sDEObject* object, int messageId, void* data)
{
    switch (messageId) {
    case de::id::get_edit_field_name:
        return getEditFieldName(object, data);
    case id::query_get_barycenter:
        // Asks the kernel instead of going through byCode, because the code alone does not settle
        // whether this quadric has a centre.
        return queryBarycenter(object);
    case de::id::engine_message_2041:
    case id::query_area3_target:
    case id::query_define_dilation_factor:
    case id::query_inversion3_target:
    case id::query_trace3_source:
    case id::query_volume3_target:
        return kind::byRep<repOf, byCode>(object, messageId, data);
    default:
        return baseProc(object, messageId, data);
    }
}

constexpr kind::Behaviour kBehaviour{.createImplicitObjects = kind::byPickTable<kPicks, otherPicks, baseProc>, .getTextField = getTextField,
                                     .render = kind::renderDefined<draw>, .applyInversion = applyInversion,
                                     .applyTransfo = kind::applyRecordTransfo<kRecord, imageOf>,
                                     .computeArea = kind::measuredBy<DEComputeArea3, repOf, areaOf>,
                                     .computeVolume = kind::measuredBy<DEComputeVolume3, repOf, volumeOf>,
                                     .getBarycenter = getBarycenter,
                                     .getDilationFactor = getDilationFactor, .own = ownMessage};

int fillSnapshot(const DEMathKernel& mk, sDEObject* o, kind::Snapshot& s)
{
    DEQuadric3Info info{};
    // Demands exactly 1, so an object that gives no full answer is not recorded. Only the surface
    // is kept; the axis, apex and base plane play no part in drawing it.
    if (DEProcessMessage(o, id::get_quadric3_info, &info) != 1)
        return -1;
    return kind::fillHandle(mk, info.quadric, s, kind::quadric3Handle);
}

using Snapshots = kind::HandleSnapshot<sMKQuadric3, kind::quadric3Handle, &DEMathKernel::GetQuadricImage3>;

// Over the whole quadric, as the kernel creates a subset.
int drawSnapshot(kind::Temporaries& t, DEGraphicDevice& dev, kind::Snapshot& s)
{
    // The subset is kept in t and released by its destructor, not here. It must not be clipped, or
    // a later snapshot drawn with the same t would no longer cover its whole quadric.
    sMKQuadricSubset3* full = t.get(t.quadric, &DEMathKernel::CreateQuadricSubset3, "tempQuadricSubset3 != 0");
    if (!full)
        return -1;
    return G3_FAILS(t.mk.DiscretizeGraphicQuadric3(full, kind::as<sMKQuadric3>(s.handle), &dev.mkDevice) >= 0,
                    "status >= 0")
               ? -1
               : 0;
}

constexpr kind::Recording kRecording{.classId = classId, .key = L"quadric3", .creationWord = 0x9380, .pickRank = 3,
                                     .fill = fillSnapshot, .destroy = Snapshots::destroy, .map = Snapshots::map,
                                     .draw = drawSnapshot};

} // namespace

// The size must match the record that repOf casts to.
bool registerQuadric3Class()
{
    return kind::registerRecorded<kRecord, kBehaviour, baseProc>(sizeof(Rep), kRecording);
}

} // namespace g3
