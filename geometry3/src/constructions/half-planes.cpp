/*
 * Compares half-planes by what defines them and hands a subplane its type. sameBorderAndSide
 * settles the side point through matches first, and only then looks at the border.
 */
#include "constructions/half-planes.h"

#include "helpers/intersection-utils.h"
#include "ids/ids.h"

namespace g3::construction {

bool matches(sDEObject* a, sDEObject* b)
{
    return a == b || DEProcessMessage(a, de::id::is_incident_to, b) == 1;
}

void setSubplaneType(sDEObject* output, int type)
{
    DESubplane3Info info{};
    info.type = type;
    DEProcessMessage(output, id::set_subplane3_info, &info);
}

int sameBorderAndSide(sDEObject* line, sDEObject* point, sDEObject* border0, sDEObject* border1, sDEObject* side)
{
    if (!point || !border0 || !border1 || !side)
        return -1;
    if (!matches(point, side))
        return 0;
    if (!line)
        return -1;
    if (DEProcessMessage(border0, de::id::is_incident_to, line) == 1
        && DEProcessMessage(border1, de::id::is_incident_to, line) == 1)
        return 1;
    // Reached when a border point does not itself report the line; the line's own incident objects
    // may still list both.
    std::vector<sDEObject*> onLine;
    if (!incidentObjects(line, onLine))
        return -1;
    return contains(onLine, border0) && contains(onLine, border1) ? 1 : 0;
}

} // namespace g3::construction
