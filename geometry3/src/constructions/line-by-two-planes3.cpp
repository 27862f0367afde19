// line_by_two_planes3: the line where two planes meet, undefined for parallel planes. The output
// may be a line or a line piece.
#include "constructions/construction.h"
#include "helpers/intersection-utils.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

constexpr Class kClass = classRecord(id::line_by_two_planes3, G3_SOURCE, {id::out_line, 0}, {{id::in_planes, 2, 0}},
                                     L"lbtpl3_description_string");

// A plane input, dereferenced; anything but a plane or plane piece counts as missing.
sDEObject* planeInput(sDEObject* relation, int index)
{
    sDEObject* plane = input(relation, id::in_planes, index);
    return DEIsA(plane, id::plane3) > 0 || DEIsA(plane, id::subplane3) > 0 ? plane : nullptr;
}

int operate(sDEObject* relation, void* data)
{
    sDEObject* out = output(kClass, relation);
    if (DEIsA(out, id::line3) <= 0 && DEIsA(out, id::subline3) <= 0)
        return 0;
    const DEMathKernel* mk = kernel(kClass);
    if (!mk)
        return -1;
    sDEObject* planes[2] = {planeInput(relation, 0), planeInput(relation, 1)};
    bool defined = planes[0] && planes[1];
    DESubplane3Info info[2]{};
    for (int i = 0; i < 2 && defined; ++i)
        defined = DEProcessMessage(planes[i], id::get_subplane3_info, &info[i]) >= 0 && info[i].plane;
    sMKLine3* line = defined ? outputLine(out, 0) : nullptr;
    defined = line && mk->GetLineByTwoPlanes3(info[0].plane, info[1].plane, line) > 0;
    if (!setDefined(kClass, out, defined))
        return -1;
    return objectProc(relation, de::id::operate, data);
}

int isIncidentTo(sDEObject* relation, void* data)
{
    auto* x = static_cast<sDEObject*>(data);
    sDEObject* planes[2] = {input(relation, id::in_planes, 0), input(relation, id::in_planes, 1)};
    if (!planes[0] || !planes[1])
        return -1;
    if (x == planes[0] || x == planes[1])
        return 1;
    for (sDEObject* plane : planes)
        if (DEProcessMessage(plane, de::id::is_incident_to, x) == 1)
            return 1;
    if (DEIsA(x, id::line3) > 0) {
        std::vector<sDEObject*> common;
        if (de::getCommonObjects(planes[0], planes[1], common) < 0)
            return -1;
        if (contains(common, x))
            return 1;
    }
    return 0;
}

// What lies on both planes lies on their line; the planes themselves do not.
constexpr Element kPlanes[] = {{id::in_planes, 0, 0}, {id::in_planes, 1, 0}};

constexpr Role kRoles[] = {{id::in_planes, isPlane}, {id::in_planes, isPlane}};
constexpr const wchar_t* kPrompts[] = {L"lbtpl3_line_by_x_string", L"lbtpl3_and_x_string"};
// The record takes a line piece too, but the tool makes a line.
constexpr Picks kPicks{kRoles, kPrompts, Distinct::objects, nullptr, nullptr,
                       [](const Class& c, DEProcessConstructorInput* pci, std::span<const PickedInput> inputs) {
                           return completeWith(c, pci, inputs, id::line3);
                       }};

constexpr Behaviour kBehaviour{.operate = operate,
                               .isIncidentTo = isIncidentTo,
                               .streamIncidentObjects = streamCommonObjectsOf<kClass, kPlanes>,
                               .processConstructorInput = bound<rolePicks, kClass, kPicks>};

} // namespace

bool registerLineByTwoPlanes3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
