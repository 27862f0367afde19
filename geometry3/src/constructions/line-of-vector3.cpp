// line_of_vector3: the line that carries a vector, through its origin along its direction, made
// when a pick on a vector stands for its line. A zero vector carries no line.
#include "constructions/construction.h"
#include "de/de-barrier.h"
#include "helpers/intersection-utils.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

DEMessageProc baseProc = nullptr;

constexpr Class kClass{id::line_of_vector3,
                       G3_SOURCE,
                       id::out_line,
                       id::line3,
                       {{id::in_vector, 1, id::vector3}},
                       1,
                       L"lov3_description_string",
                       true};

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, baseProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sDEObject* vector = input(relation, id::in_vector, 0, id::vector3);
        DEVector3Info info{};
        DESubline3Info subline{};
        if (!vector || DEProcessMessage(vector, id::get_vector3_info, &info) < 0
            || DEProcessMessage(vector, id::get_subline3_info, &subline) <= 0 || info.type == DE_SUBLINE_NULL_VECTOR
            || !info.pt || !info.vec)
            return 0;
        auto* line = kernelHandle<sMKLine3>(out);
        return line && mk.GetLineByPointAndVector3(info.pt, info.vec, line) > 0 ? 1 : 0;
    });
}

int isIncidentTo(sDEObject* relation, void* data)
{
    auto* x = static_cast<sDEObject*>(data);
    if (DEIsA(x, id::plane3) <= 0 && DEIsA(x, id::line3) <= 0)
        return 0;
    sDEObject* vector = input(relation, id::in_vector);
    if (!vector)
        return -1;
    if (int answer = DEProcessMessage(vector, de::id::is_incident_to, x); answer != 0)
        return answer;
    sDEObject* line = input(relation, id::out_line);
    std::vector<sDEObject*> common;
    if (!line || de::getCommonObjects(line, x, common) < 0)
        return -1;
    return contains(common, vector) ? 1 : 0;
}

int streamIncidentObjects(sDEObject* relation, void* data)
{
    auto* os = static_cast<sDEObjectStream*>(data);
    if (CONSTRUCTION_FAILS(kClass, os != nullptr, "os != 0"))
        return -1;
    sDEObject* vector = input(relation, id::in_vector, 0, id::vector3);
    if (!vector)
        return -1;
    handTo(os, vector);
    return DEProcessMessage(vector, de::id::stream_incident_objects, os) >= 0 ? 0 : -1;
}

int dispatch(sDEObject* relation, int messageId, void* data)
{
    if (Answer a = protocol(kClass, baseProc, relation, messageId, data); a.handled)
        return a.value;
    switch (messageId) {
    case de::id::operate:
        return operate(relation, data);
    case de::id::is_incident_to:
        return isIncidentTo(relation, data);
    case de::id::stream_incident_objects:
        return streamIncidentObjects(relation, data);
    default:
        return baseProc(relation, messageId, data);
    }
}

int lineOfVector3MessageProc(sDEObject* relation, int messageId, void* data)
{
    return de::barrier(-1, [&] { return dispatch(relation, messageId, data); });
}

} // namespace

bool registerLineOfVector3Class()
{
    return construction::registerClass(kClass, 0, lineOfVector3MessageProc, baseProc);
}

} // namespace g3
