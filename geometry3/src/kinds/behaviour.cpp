/*
 * Answers messages for a kind from the routines its Behaviour supplies. Fixed answers and
 * incidence are settled first in a switch; other ids are looked up in a table that pairs each with
 * a member of Behaviour. An id without a routine yields notHandled, so the caller can pass the
 * message on.
 */
#include "kinds/behaviour.h"

#include "ids/ids.h"

namespace g3::kind {

namespace {

// Holds a pointer to a member, so one constant table serves every Behaviour.
struct Route {
    int messageId;
    Routine Behaviour::*routine;
};

constexpr Route routes[] = {
    {de::id::parse_element, &Behaviour::parseElement},
    {de::id::serialize_elements, &Behaviour::serializeElements},
    {de::id::create_implicit_objects, &Behaviour::createImplicitObjects},
    {de::id::get_text_field, &Behaviour::getTextField},
    {de::id::render, &Behaviour::render},
    {id::apply_inversion3, &Behaviour::applyInversion},
    {id::apply_transfo3, &Behaviour::applyTransfo},
    {id::compute_distance3, &Behaviour::computeDistance},
    {id::compute_length3, &Behaviour::computeLength},
    {id::compute_area3, &Behaviour::computeArea},
    {id::compute_volume3, &Behaviour::computeVolume},
    {id::get_barycenter, &Behaviour::getBarycenter},
    {id::get_dilation_factor, &Behaviour::getDilationFactor},
};

} // namespace

Answer behave(const Behaviour& b, sDEObject* object, int messageId, void* data)
{
    switch (messageId) {
    case de::id::is_incident_to:
        if (b.isIncidentTo)
            return {true, b.isIncidentTo(object, data)};
        // Without its own test, an object leaves incidence to its relation.
        return {true, forwardToRelation(object, messageId, data)};
    case de::id::stream_incident_objects:
        return {true, forwardToRelation(object, messageId, data)};
    case id::query_transfo3_target:
        return {true, 1};
    default:
        break;
    }
    for (const Route& route : routes) {
        if (route.messageId != messageId)
            continue;
        Routine routine = b.*route.routine;
        // A null routine counts as not handled, the same as an unknown id.
        return routine ? Answer{true, routine(object, data)} : notHandled;
    }
    return notHandled;
}

} // namespace g3::kind
