// conic_by_quadric_and_plane3: the section of a quadric by a plane. Every plane section of a
// sphere is a circle, so the section of a sphere is stored as one; another section takes its
// affine kind.
#include "constructions/conics.h"
#include "constructions/spheres.h"
#include "de/de-streams.h"
#include "helpers/intersection-utils.h"

#include <cwchar>
#include <string>

namespace g3 {

namespace {

using namespace construction;

constexpr Class kClass = classRecord(id::conic_by_quadric_and_plane3, G3_SOURCE, {id::out_conic, id::conic3},
                                     {{id::in_quadric, 1, 0}, {id::in_plane, 1, 0}}, L"cbqap3_description_string");

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, objectProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sDEObject* quadric = input(relation, id::in_quadric, 0, id::quadric3);
        sDEObject* plane = input(relation, id::in_plane, 0, id::plane3);
        DEConic3Info info{};
        DEQuadric3Info q{};
        if (!quadric || !plane || !readConic(out, info) || !readQuadric(quadric, 0, q))
            return 0;
        sMKPlane3* cut = nullptr;
        if (DEProcessMessage(plane, de::id::get_kernel_handle, &cut) < 0
            || mk.GetConicByQuadricAndPlane3(q.quadric, cut, info.conic) < 1
            || mk.GetPlaneOfConic3(info.conic, info.plane) < 0 || !readQuadric(quadric, 0, q))
            return 0;
        info.type = q.type == DE_QUADRIC_SPHERE ? DE_CONIC_CIRCLE : affineType(mk, info.conic);
        DEProcessMessage(out, id::set_conic3_info, &info);
        return 1;
    });
}

// On the quadric, the plane or whatever holds either; the same as another conic on both.
int isIncidentTo(sDEObject* relation, void* data)
{
    auto* other = static_cast<sDEObject*>(data);
    sDEObject* quadric = input(relation, id::in_quadric, 0, id::quadric3);
    sDEObject* plane = input(relation, id::in_plane, 0, id::plane3);
    if (!quadric || !plane)
        return -1;
    if (other == quadric || other == plane || DEProcessMessage(plane, de::id::is_incident_to, other) == 1
        || DEProcessMessage(quadric, de::id::is_incident_to, other) == 1)
        return 1;
    if (DEIsA(other, id::conic3) <= 0)
        return 0;
    for (sDEObject* carrier : {plane, quadric}) {
        const int on = DEProcessMessage(other, de::id::is_incident_to, carrier);
        if (on <= 0)
            return on < 0 ? -1 : 0;
    }
    return 1;
}

// What lies on both the quadric and the plane by their definitions lies on the section.
constexpr Element kCarriers[] = {{id::in_quadric, 0, id::quadric3}, {id::in_plane, 0, id::plane3}};

// "implicit_def": the text registered for sections of the quadric's type, none when there is no
// text.
int implicitDefinition(sDEObject* relation, DEGetTextField* gtf)
{
    sDEObject* quadric = input(relation, id::in_quadric, 0, id::quadric3);
    if (!quadric)
        return 0;
    std::wstring type;
    DEOutStreamToString toType(type);
    sDEOutStream typeOut = toType.stream();
    DEGetTextField ask{};
    ask.name = L"type";
    ask.out = &typeOut;
    if (int answer = DEProcessMessage(quadric, de::id::get_text_field, &ask); answer < 1)
        return answer;
    const std::wstring key = L"conic_by_" + type + L"_and_plane3_implicit_string";
    std::wstring text;
    if (!de::appendStringValue(relation, key.c_str(), text))
        return 0;
    kind::write(gtf->out, text);
    return 1;
}

int getTextField(sDEObject* relation, void* data)
{
    auto* gtf = static_cast<DEGetTextField*>(data);
    if (gtf && gtf->out && gtf->name && std::wcscmp(gtf->name, L"implicit_def") == 0)
        return implicitDefinition(relation, gtf);
    return kind::answer(construction::getTextField(kClass, relation, data), objectProc, relation, de::id::get_text_field,
                        data);
}

// One quadric and one plane, in either order.
constexpr Role kRoles[] = {{id::in_quadric, isQuadric}, {id::in_plane, isPlane}};
constexpr const wchar_t* kPrompts[] = {L"cbqap3_conic_by_x_string", L"cbqap3_and_x_string"};
constexpr Picks kPicks{kRoles, kPrompts};

constexpr Behaviour kBehaviour{.operate = operate,
                               .isIncidentTo = isIncidentTo,
                               .streamIncidentObjects = streamCommonObjectsOf<kClass, kCarriers>,
                               .processConstructorInput = bound<rolePicks, kClass, kPicks>,
                               .textField = getTextField};

} // namespace

bool registerConicByQuadricAndPlane3Class() { return construction::registerClass<kClass, kBehaviour>(); }

} // namespace g3
