// sphere_by_four_points3: the sphere through four points. Four coplanar points make the kernel
// answer 0 with their plane, the degenerate sphere, which counts as one.
#include "constructions/spheres.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

// Fits a sphere to four input points and offers the tool that picks them one by one. operate hands
// the points and the output's quadric to the kernel and sends the record back marked as a sphere.
// The table kPoints serves as the kernel's input list, the points on the output, the roots and the
// elements compared between two such spheres, so a change to it reaches all four uses.
constexpr Class kClass = classRecord(id::sphere_by_four_points3, G3_SOURCE, {id::out_quadric, id::quadric3},
                                     {{id::in_points, 4, id::point3}}, L"sbfp3_description_string");

constexpr auto kPoints = elementsOf<4>(id::in_points, id::point3);

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, objectProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sMKPoint3* p[4] = {};
        DEQuadric3Info info{};
        // Only a negative kernel answer stops here. After an answer of 0 the record is still
        // written, and the result then depends on set_quadric3_info.
        if (!readQuadric(out, 0, info) || !inputPoints(relation, kPoints, p)
            || mk.GetSphereByFourPoints3(p[0], p[1], p[2], p[3], info.quadric) < 0)
            return 0;
        return writeSphere(out, info) > 0 ? 1 : 0;
    });
}

constexpr Role kRoles[] = {
    {id::in_points, isPoint}, {id::in_points, isPoint}, {id::in_points, isPoint}, {id::in_points, isPoint}};
constexpr const wchar_t* kPrompts[] = {L"sbfp3_sphere_by_x_string", L"sbfp3_by_x_string", L"sbfp3_by_x_string",
                                       L"sbfp3_and_by_x_string"};
constexpr Picks kPicks{kRoles, kPrompts, Distinct::points};

// The class's key alone, without its four points.
int textField(sDEObject* relation, void* data)
{
    return kind::answer(describe(kClass, relation, data, kClass.descriptionKey, {}), objectProc, relation,
                        de::id::get_text_field, data);
}

// The comparison ignores order, because the sphere through A, B, C, D is also the one through D,
// B, A, C.
constexpr Behaviour kBehaviour{.operate = operate,
                               .isIncidentTo = sameConstructionInAnyOrderAs<kClass, kPoints>,
                               .onOutput = kPoints,
                               .roots = kPoints,
                               .processConstructorInput = bound<rolePicks, kClass, kPicks>,
                               .textField = textField};

} // namespace

bool registerSphereByFourPoints3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
