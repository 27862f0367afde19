// sphere_by_center_and_radius3: the sphere about a centre whose radius is a number or the length
// of a segment or a vector. A radius segment from the centre hands its far end as lying on the
// sphere.
#include "constructions/spheres.h"
#include "helpers/geometry3-utils.h"
#include "helpers/kernel-temporaries.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

// Makes a sphere from a centre point and an object that stands for a length, and runs the tool
// that collects the two. operate turns the radius object into a kernel real with radiusValue, has
// the kernel build the quadric and writes it back. The tool sorts its picks with centreAndRadius,
// words the prompt after the latest pick and completes at the second. The incident stream and the
// description text are left to the shared radius helpers.
constexpr Class kClass = classRecord(id::sphere_by_center_and_radius3, G3_SOURCE, {id::out_quadric, id::quadric3},
                                     {{id::in_center, 1, id::point3}, {id::in_radius, 1, 0}},
                                     L"sbcas3_description_string");

constexpr Element kCenter{id::in_center, 0, id::point3};
constexpr Element kAnyCenter{id::in_center, 0, 0};
constexpr Element kRadius{id::in_radius, 0, 0};

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, objectProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sMKPoint3* centre = de::getMKPoint3(input(relation, id::in_center));
        sDEObject* radius = input(relation, id::in_radius);
        if (!centre || !radius)
            return 0;
        TemporaryReal r(&mk);
        DEQuadric3Info info{};
        // r is tested first, since radiusValue writes through it. The quadric record has to answer
        // at least 1 here.
        if (!r || !radiusValue(mk, radius, r.get()) || !readQuadric(out, 1, info))
            return 0;
        const int made = mk.GetSphereByCenterAndRadius3(centre, r.get(), info.quadric);
        // Written whatever the kernel answered, so the record is marked a sphere even when made is
        // 0 or negative; the return value alone tells whether the sphere is defined. A radius of 0
        // also gets this far.
        writeSphere(out, info);
        return made > 0 ? 1 : 0;
    });
}

constexpr Element kSame[] = {kCenter, kRadius};

// The far end of a radius segment drawn from the centre lies on the sphere.
int streamIncidentObjects(sDEObject* relation, void* data)
{
    return streamFarEndOfRadius(kClass, relation, data, false);
}

// One centre and one radius, in either order.
int processConstructorInput(sDEObject*, void* data)
{
    auto* pci = static_cast<DEProcessConstructorInput*>(data);
    const DEMathKernel* mk = nullptr;
    // When the opening settles the step, its answer is returned as it is; mk is dereferenced only
    // after that.
    if (std::optional<int> early = openingWithKernel(kClass, pci, 2, mk))
        return *early;
    // Both places must start at -1: centreAndRadius fills a place only while it is negative and
    // refuses a second pick of the same role.
    int centre = -1;
    int radius = -1;
    Radius radiusKind = Radius::none;
    if (!centreAndRadius(*mk, pci, 0, centre, radius, radiusKind))
        return 0;
    const bool last = pci->nInput == 2;
    // The prompt speaks of the latest pick. With a segment picked first and a point second, radius
    // is 0, centre is 1 and latest is 1, so the "and centered on" prompt is chosen.
    const int latest = pci->nInput - 1;
    if (latest == centre)
        pci->prompt = promptOf(last ? L"sbcar3_and_centered_on_x_string" : L"sbcar3_sphere_centered_on_x_string");
    else if (radiusKind == Radius::value)
        pci->prompt = promptOf(last ? L"sbcar3_and_with_x_value_as_radius_string"
                                    : L"sbcar3_sphere_with_x_value_as_radius_string");
    else
        pci->prompt = promptOf(last ? L"sbcar3_and_with_x_length_as_radius_string"
                                    : L"sbcar3_sphere_with_x_length_as_radius_string");
    if (!last)
        return 1;
    // Inputs are handed over by role, not by pick order: in the same example in_center receives
    // input[1] and in_radius input[0].
    return complete(kClass, pci, {{id::in_center, {pci->input[centre]}}, {id::in_radius, {pci->input[radius]}}});
}

constexpr Element kRoots[] = {kCenter};

int textField(sDEObject* relation, void* data)
{
    return describeByRadius(kClass, objectProc, relation, data, L"sbcar3_description_string", kClass.descriptionKey,
                            {kAnyCenter, kRadius});
}

constexpr Behaviour kBehaviour{.operate = operate,
                               .isIncidentTo = sameConstructionAs<kClass, kSame>,
                               .streamIncidentObjects = streamIncidentObjects,
                               .roots = kRoots,
                               .processConstructorInput = processConstructorInput,
                               .textField = textField};

} // namespace

bool registerSphereByCenterAndRadius3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
