// polynet_intersection_with_half_space3: the part of a closed convex polynet on the side of a
// plane where a point lies, closed by the cut face.
#include "constructions/construction.h"
#include "de/de-barrier.h"
#include "helpers/geometry3-utils.h"
#include "helpers/intersection-utils.h"
#include "ids/ids.h"
#include "polynets/polynets.h"

namespace g3 {

namespace {

using namespace construction;

DEMessageProc baseProc = nullptr;

constexpr Class kClass{id::polynet_intersection_with_half_space3,
                       G3_SOURCE,
                       id::out_polynet,
                       id::polynet3,
                       {{id::in_point, 1, id::point3}, {id::in_plane, 1, 0}, {id::in_polynet, 1, id::polynet3}},
                       3,
                       L"piwhs3_cut_description_string",
                       false};

// The description names the inputs as stored, whatever they are.
constexpr Element kPolynet{id::in_polynet, 0, 0};
constexpr Element kPlane{id::in_plane, 0, 0};
constexpr Element kPoint{id::in_point, 0, 0};

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, baseProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sDEObject* source = input(relation, id::in_polynet, 0, id::polynet3);
        sMKPoint3* side = de::getMKPoint3(input(relation, id::in_point));
        sMKPlane3* plane = de::getMKPlane3(input(relation, id::in_plane));
        return source ? polynet::cutByHalfSpace(mk, out, source, plane, side) : 0;
    });
}

int streamIncidentObjects(sDEObject* relation, void* data)
{
    auto* stream = static_cast<sDEObjectStream*>(data);
    if (CONSTRUCTION_FAILS(kClass, stream != nullptr, "os != 0"))
        return -1;
    sDEObject* source = input(relation, id::in_polynet, 0, id::polynet3);
    sDEObject* plane = input(relation, id::in_plane);
    if (!source || !plane || !input(relation, id::in_point))
        return -1;
    std::vector<sDEObject*> common;
    if (de::getCommonObjects(source, plane, common) < 0)
        return -1;
    for (sDEObject* object : common)
        handTo(stream, object);
    return 0;
}

// Whether the point lies on the plane: 1, 0, or -1 when either cannot be read.
int pointOnPlane(sDEObject* point, sDEObject* plane)
{
    const DEMathKernel* mk = kernel(kClass);
    if (!mk)
        return -1;
    auto* p = kernelHandle<sMKPoint3>(point);
    DESubplane3Info info{};
    int r = p ? DEProcessMessage(plane, id::get_subplane3_info, &info) : -1;
    if (CONSTRUCTION_FAILS(kClass, r >= 0, "r >= 0"))
        return -1;
    return mk->IsPointOnPlane3(p, info.plane) == 1 ? 1 : 0;
}

int processConstructorInput(void* data)
{
    auto* pci = static_cast<DEProcessConstructorInput*>(data);
    if (std::optional<int> early = opening(kClass, pci))
        return *early;
    if (pci->nInput > 3)
        return 0;
    int point = -1;
    int plane = -1;
    int net = -1;
    for (int i = 0; i < pci->nInput; ++i) {
        sDEObject* pick = pickAt(pci, i);
        if (point < 0 && isPoint(pick)) {
            point = i;
            pci->prompt = promptOf(L"piwhs3_cut_by_half_space_containing_x_string");
        } else if (plane < 0 && (DEIsA(pick, id::plane3) > 0 || DEIsA(pick, id::subplane3) > 0)) {
            plane = i;
            pci->prompt = promptOf(L"piwhs3_cut_by_half_space_defined_by_x_string");
        } else if (net < 0 && DEIsA(pick, id::polynet3) > 0) {
            if (!polynet::isClosedConvex(polynet::typeOf(pick)))
                return 0;
            net = i;
            pci->prompt = promptOf(L"piwhs3_cut_x_string");
        } else {
            return 0;
        }
    }
    if (point >= 0 && plane >= 0)
        if (int on = pointOnPlane(pickAt(pci, point), pickAt(pci, plane)); on != 0)
            return on < 0 ? -1 : 0;
    if (pci->nInput < 3)
        return 1;
    return polynet::makeSolid(pci->owner, kClass.id,
                              {{id::in_polynet, {pci->input[net]}},
                               {id::in_point, {pci->input[point]}},
                               {id::in_plane, {pci->input[plane]}}},
                              pci->created)
            == 1
        ? 2
        : -1;
}

int dispatch(sDEObject* relation, int messageId, void* data)
{
    if (messageId == de::id::get_text_field)
        return kind::answer(describe(kClass, relation, data, kClass.descriptionKey, {kPolynet, kPlane, kPoint}), baseProc,
                            relation, messageId, data);
    if (Answer a = protocol(kClass, baseProc, relation, messageId, data); a.handled)
        return a.value;
    switch (messageId) {
    case de::id::operate:
        return operate(relation, data);
    case de::id::stream_incident_objects:
        return streamIncidentObjects(relation, data);
    case de::id::process_constructor_input:
        return processConstructorInput(data);
    case de::id::get_constructor_flags:
        return constructionFlags;
    default:
        return baseProc(relation, messageId, data);
    }
}

int polynetIntersectionWithHalfSpace3MessageProc(sDEObject* relation, int messageId, void* data)
{
    return de::barrier(-1, [&] { return dispatch(relation, messageId, data); });
}

} // namespace

bool registerPolynetIntersectionWithHalfSpace3Class()
{
    return construction::registerClass<polynetIntersectionWithHalfSpace3MessageProc>(kClass, 0, baseProc);
}

} // namespace g3
