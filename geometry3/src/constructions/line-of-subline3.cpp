// line_of_subline3: the whole line that carries a segment, ray or line piece, made when a pick
// on a line piece stands for its line. A segment whose ends coincide carries no line.
#include "constructions/construction.h"
#include "de/de-barrier.h"
#include "helpers/intersection-utils.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

DEMessageProc baseProc = nullptr;

constexpr Class kClass{id::line_of_subline3,
                       G3_SOURCE,
                       id::out_line,
                       id::line3,
                       {{id::in_subline, 1, id::subline3}},
                       1,
                       L"losl3_description_string",
                       true};

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, baseProc, [&](const DEMathKernel& mk, sDEObject* out) {
        sDEObject* subline = input(relation, id::in_subline, 0, id::subline3);
        DESubline3Info info{};
        if (!subline || DEProcessMessage(subline, id::get_subline3_info, &info) < 0 || !info.line
            || info.type == DE_SUBLINE_POINT)
            return 0;
        auto* line = kernelHandle<sMKLine3>(out);
        return line && mk.CopyLine3(info.line, line) >= 0 ? 1 : 0;
    });
}

int isIncidentTo(sDEObject* relation, void* data)
{
    auto* x = static_cast<sDEObject*>(data);
    if (DEIsA(x, id::plane3) <= 0 && DEIsA(x, id::line3) <= 0)
        return 0;
    sDEObject* subline = input(relation, id::in_subline);
    if (!subline)
        return -1;
    if (DEIsA(x, id::line3) > 0) {
        sDEObject* other = DEGetControllingRelation(x);
        if (DEIsA(other, kClass.id) > 0 && input(other, id::in_subline) == subline)
            return 1;
    }
    if (int answer = DEProcessMessage(subline, de::id::is_incident_to, x); answer != 0)
        return answer;
    sDEObject* line = input(relation, id::out_line);
    std::vector<sDEObject*> common;
    if (!line || de::getCommonObjects(line, x, common) < 0)
        return -1;
    return contains(common, subline) ? 1 : 0;
}

int streamIncidentObjects(sDEObject* relation, void* data)
{
    auto* os = static_cast<sDEObjectStream*>(data);
    if (CONSTRUCTION_FAILS(kClass, os != nullptr, "os != 0"))
        return -1;
    sDEObject* subline = input(relation, id::in_subline, 0, id::subline3);
    if (!subline)
        return -1;
    handTo(os, subline);
    return DEProcessMessage(subline, de::id::stream_incident_objects, os) >= 0 ? 0 : -1;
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

int lineOfSubline3MessageProc(sDEObject* relation, int messageId, void* data)
{
    return de::barrier(-1, [&] { return dispatch(relation, messageId, data); });
}

} // namespace

bool registerLineOfSubline3Class()
{
    return construction::registerClass(kClass, 0, lineOfSubline3MessageProc, baseProc);
}

} // namespace g3
