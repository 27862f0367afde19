// sphere_by_center_and_point3: the sphere about a centre through a point. A kernel answer of 0,
// a centre at infinity, leaves the kernel's degenerate form, a plane, and counts as a sphere.
#include "constructions/spheres.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

// Builds a sphere from two input points and states how a tool picks them. operate reads the
// output's quadric record, lets the kernel fill the quadric it holds, and sends the record back
// marked as a sphere. The element and role tables feed the shared pick step, the same-construction
// test and the roots. The register function binds kBehaviour to kClass, which is how the framework
// reaches all of this.
constexpr Class kClass = classRecord(id::sphere_by_center_and_point3, G3_SOURCE, {id::out_quadric, id::quadric3},
                                     {{id::in_center, 1, id::point3}, {id::in_point, 1, id::point3}},
                                     L"sbcap3_description_string");

constexpr Element kCenter{id::in_center, 0, id::point3};
constexpr Element kPoint{id::in_point, 0, id::point3};

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, objectProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sMKPoint3* points[2] = {};
        DEQuadric3Info info{};
        // The record is read before the kernel call because the kernel writes into info.quadric.
        // Only a negative kernel answer stops here; an answer of 0 goes on to writeSphere.
        if (!readQuadric(out, 0, info) || !inputPoints(relation, {kCenter, kPoint}, points)
            || mk.GetSphereByCenterAndPoint3(points[0], points[1], info.quadric) < 0)
            return 0;
        return writeSphere(out, info) > 0 ? 1 : 0;
    });
}

constexpr Element kSame[] = {kCenter, kPoint};

constexpr Role kRoles[] = {{id::in_center, isPoint}, {id::in_point, isPoint}};
constexpr const wchar_t* kPrompts[] = {L"sbcap3_sphere_centered_on_x_string", L"sbcap3_and_by_x_string"};
constexpr Picks kPicks{kRoles, kPrompts, Distinct::points};

constexpr Element kRoots[] = {kPoint, kCenter};
// The centre is a root but is left out here, as it does not lie on the sphere.
constexpr Element kOnOutput[] = {kPoint};
constexpr Behaviour kBehaviour{.operate = operate,
                               .isIncidentTo = sameConstructionAs<kClass, kSame>,
                               .onOutput = kOnOutput,
                               .roots = kRoots,
                               .processConstructorInput = bound<rolePicks, kClass, kPicks>};

} // namespace

bool registerSphereByCenterAndPoint3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
