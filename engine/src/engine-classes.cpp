#include "engine-classes.h"

#include "engine-keys.h"

namespace de {

namespace {

struct EngineClass {
    int id;
    int base;
    const ClassBehaviour* behaviour = nullptr;
};

// Bases come before the classes derived from them. Until a class handles messages of its own it
// answers as `object` does.
constexpr EngineClass kEngineClasses[] = {
    {2002, ids::object}, // engine_class_2002: animation member of a point
    {2007, ids::object}, // bitmap
    {2012, ids::object}, // color
    {2024, ids::object}, // expression
    {2025, ids::object}, // expression_evaluation
    {2062, ids::object}, // text: placed in a 3D view
    {2063, ids::object, &geometricObjectClass}, // geometric_object: base of the drawn kinds
    {2067, ids::object}, // engine_class_2067: style record
    {2083, ids::object}, // layer
    {2088, ids::object}, // label: base of the label relations
    {2030, 2088},        // default_label: a label without an anchor object
    {2095, ids::object}, // engine_class_2095: redefinition
    {2121, ids::object, &realClass}, // real
    {2123, ids::object}, // reference: its target in reference_target (2160)
    {2154, ids::object, &stringClass}, // string
    {2161, ids::object}, // engine_class_2161: rich text of text views, base of the history
};

} // namespace

void registerEngineClasses(ClassRegistry& classes)
{
    classes.add(ids::object, nullptr, 0, objectMessageProc);
    for (const auto& c : kEngineClasses)
        classes.add(c.id, classes.find(c.base), c.behaviour ? c.behaviour->repBytes : 0,
                    c.behaviour ? c.behaviour->proc : objectMessageProc);
}

} // namespace de
