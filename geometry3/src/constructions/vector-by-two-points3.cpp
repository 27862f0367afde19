// vector_by_two_points3: the vector from an origin to an end point. The vector is told its type
// whenever both points could be read, so an undefined vector reports 0. Typed coordinates move
// the end when it is a free point in space, to the origin plus the typed vector.
#include "constructions/construction.h"
#include "constructions/vectors.h"
#include "helpers/geometry3-utils.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

constexpr Class kClass = classRecord(id::vector_by_two_points3, G3_SOURCE, {id::out_vector, id::vector3},
                                     {{id::in_origin, 1, 0}, {id::in_end, 1, 0}}, L"vbtp3_description_string");

constexpr Element kOrigin{id::in_origin, 0, id::point3};
constexpr Element kEnd{id::in_end, 0, id::point3};

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, objectProc, [&](const DEMathKernel& mk, sDEObject* out) {
        DEVector3Info info{};
        sMKPoint3* p[2] = {};
        // info hands over the output's own kernel objects, so the calls below write the vector,
        // its start and its segment in place. Nothing is written unless this and both points are
        // read.
        if (DEProcessMessage(out, id::get_vector3_info, &info) < 0 || !inputPoints(relation, {kOrigin, kEnd}, p))
            return 0;
        const bool vector = mk.GetVectorByTwoPoints3(p[0], p[1], info.vec) > 0;
        const bool start = mk.CopyPoint3(p[0], info.pt) >= 0;
        const int t = mk.GetSegmentByTwoPoints3(p[0], p[1], info.line, info.subset);
        // Told before the results are combined, so a vector whose t is 0 or negative does not keep
        // the type of an earlier run.
        setVectorType(out, t);
        // Coincident points, for which t is 1, are not refused here: a vector of length zero
        // counts as defined if the other two calls succeeded.
        return vector && start && t >= 1 ? 1 : 0;
    });
}

// Answers 1 for incident, 0 for not and -1 when it cannot tell. An x that holds segments is first
// tested against the two points; otherwise, or when that test gives 0, only a vector of this class
// on the same points counts.
int isIncidentTo(sDEObject* relation, void* data)
{
    auto* x = static_cast<sDEObject*>(data);
    sDEObject* origin = input(relation, id::in_origin, 0, id::point3);
    sDEObject* end = input(relation, id::in_end, 0, id::point3);
    int holds = holdsSegments(x);
    if (holds < 0)
        return -1;
    if (holds == 1) {
        if (!origin || !end)
            return -1;
        // The end is asked only when the origin lies on x. A point off x gives 0, which falls
        // through to the comparison below; a negative answer ends the test.
        int onX = DEProcessMessage(origin, de::id::is_incident_to, x);
        if (onX == 1)
            onX = DEProcessMessage(end, de::id::is_incident_to, x);
        if (onX < 0)
            return -1;
        if (onX == 1)
            return 1;
    }
    sDEObject* other = DEGetControllingRelation(x);
    if (DEIsA(x, id::vector3) <= 0 || DEIsA(other, kClass.id) <= 0)
        return 0;
    // Points are compared by identity and by role, so the vector from A to B does not match the
    // one from B to A.
    return origin && origin == input(other, id::in_origin, 0, id::point3) && end == input(other, id::in_end, 0, id::point3)
        ? 1
        : 0;
}

// Only an end that is a free point in space takes typed coordinates.
sDEObject* typedEnd(sDEObject* relation)
{
    sDEObject* end = input(relation, id::in_end, 0, id::point3);
    return DEIsA(DEGetControllingRelation(end), id::free_point_in_space3) > 0 ? end : nullptr;
}

int querySetAffineDoubleCoordinatesTarget(sDEObject* relation, void* data)
{
    sDEObject* end = typedEnd(relation);
    return end ? DEProcessMessage(end, id::query_set_affine_double_coordinates_target, data) : -1;
}

// Reads the typed numbers as components relative to the origin, which stays put: with the origin
// at (1, 2, 3), typing (4, 0, -1) sends the end to (5, 2, 2).
int setAffineDoubleCoordinates(sDEObject* relation, void* data)
{
    auto* typed = static_cast<const double*>(data);
    if (CONSTRUCTION_FAILS(kClass, typed != nullptr, "coords != 0"))
        return -1;
    const DEMathKernel* mk = kernel(kClass);
    sDEObject* origin = input(relation, id::in_origin, 0, id::point3);
    sDEObject* end = typedEnd(relation);
    sMKPoint3* o = nullptr;
    if (!mk || !end || !origin || DEProcessMessage(origin, de::id::get_kernel_handle, &o) != 1 || !o)
        return -1;
    double xyz[3] = {};
    if (!affineCoordinates(*mk, o, xyz))
        return -1;
    for (int i = 0; i < 3; ++i)
        xyz[i] += typed[i];
    // Anything but 1 is a failure here, an answer of 0 included, and the vector is then not
    // scheduled.
    if (DEProcessMessage(end, id::set_affine_double_coordinates, xyz) != 1)
        return -1;
    DEScheduleOperate(relation);
    return 1;
}

constexpr Role kRoles[] = {{id::in_origin, isPoint}, {id::in_end, isPoint}};
constexpr const wchar_t* kPrompts[] = {L"vbtp3_vector_by_x_string", L"vbtp3_and_x_string"};
constexpr Picks kPicks{kRoles, kPrompts, Distinct::points};

constexpr Element kRoots[] = {kOrigin, kEnd};

// The first member says whether the message was answered here; it stays true even when the value
// is -1.
Answer own(sDEObject* relation, int messageId, void* data)
{
    switch (messageId) {
    case id::query_set_affine_double_coordinates_target:
        return {true, querySetAffineDoubleCoordinatesTarget(relation, data)};
    case id::set_affine_double_coordinates:
        return {true, setAffineDoubleCoordinates(relation, data)};
    default:
        return {false, 0};
    }
}

constexpr Behaviour kBehaviour{.operate = operate,
                               .isIncidentTo = isIncidentTo,
                               .onOutput = kRoots,
                               .roots = kRoots,
                               .processConstructorInput = bound<rolePicks, kClass, kPicks>,
                               .own = own};

} // namespace

bool registerVectorByTwoPoints3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
