// circle_on_plane_by_center_and_point3: in a plane, the circle about a centre through a point,
// both of which the tool takes only on the plane.
#include "constructions/circles.h"
#include "helpers/geometry3-utils.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

// in_plane carries 0 where the two points carry id::point3, and it may hold a plane piece, which
// getTextField tests for.
constexpr Class kClass = classRecord(id::circle_on_plane_by_center_and_point3, G3_SOURCE, {id::out_conic, id::conic3},
                                     {{id::in_center, 1, id::point3}, {id::in_point, 1, id::point3}, {id::in_plane, 1, 0}},
                                     L"copbcap3_description_string");

// The input that, beside plane and centre, sets one circle of this class apart; incidence,
// description and roots share it.
constexpr Element kPoint{id::in_point, 0, id::point3};

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, objectProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sMKPlane3* plane = de::getMKPlane3(input(relation, id::in_plane));
        sMKPoint3* centre = de::getMKPoint3(input(relation, id::in_center, 0, id::point3));
        sMKPoint3* point = de::getMKPoint3(input(relation, id::in_point, 0, id::point3));
        DEConic3Info info{};
        // The output's record is read last, once all three inputs have a handle, because the
        // kernel then writes the circle into info.conic.
        if (!plane || !centre || !point || !readConic(out, info))
            return 0;
        // The stored plane is asked from the finished conic, not copied from in_plane.
        return circleInItsPlane(mk, out, info, mk.GetCircleOnPlaneByCenterAndPoint3(plane, centre, point, info.conic));
    });
}

// A plane piece gives the key that names its support plane.
int getTextField(sDEObject* relation, void* data)
{
    const wchar_t* key = DEIsA(input(relation, id::in_plane), id::subplane3) > 0 ? L"cospbcap3_description_string"
                                                                                 : kClass.descriptionKey;
    // describeInPlane yields a Step, which kind::answer turns into the int this message returns.
    return kind::answer(describeInPlane(kClass, relation, data, key, kPoint), objectProc, relation,
                        de::id::get_text_field, data);
}

// The order is that of PlaneStepPrompts: piece, plane, centre, point. All four have one type, so a
// swap would compile and show the wrong text.
constexpr PlaneStepPrompts kPrompts{L"copbcap3_circle_in_the_support_plane_of_x_string", L"copbcap3_circle_in_x_string",
                                    L"copbcap3_centered_on_x_string", L"copbcap3_by_x_string"};

// The plane, then the centre, then the point, each point on the plane.
int processConstructorInput(sDEObject*, void* data)
{
    auto* pci = static_cast<DEProcessConstructorInput*>(data);
    if (std::optional<int> early = opening(kClass, pci))
        return *early;
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (CONSTRUCTION_FAILS(kClass, mk != nullptr, "mk!=0"))
        return -1;
    // Answers 0 and 1 go back to the tool as they are, while 2 is internal and means complete may
    // run. A plane alone gives 1, a plane and a centre on it 1, a third pick equal to the centre
    // 0.
    const int step = planeCentreAndPointPicks(*mk, pci, kPrompts);
    if (step < 2)
        return step;
    // Inputs are matched by attribute, not position: pick 0 is the plane although the class record
    // lists it last.
    return complete(kClass, pci,
                    {{id::in_center, {pci->input[1]}}, {id::in_point, {pci->input[2]}}, {id::in_plane, {pci->input[0]}}});
}

constexpr Element kRoots[] = {kPoint, kCircleCenter};
// The centre is a root but does not lie on the circle, so it is left out here.
constexpr Element kOnOutput[] = {kPoint};

// Moving either root could take it off the plane, hence the constraint to the input plane.
constexpr Behaviour kBehaviour{.operate = operate,
                               .isIncidentTo = bound<inPlaneIsIncidentTo, kClass, kPoint>,
                               .onOutput = kOnOutput,
                               .roots = kRoots,
                               .constrained = true,
                               .processConstructorInput = processConstructorInput,
                               .translationConstraint = withinInputPlane,
                               .textField = getTextField};

} // namespace

bool registerCircleOnPlaneByCenterAndPoint3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
