#include "classes/engine-classes.h"

#include <charconv>

namespace de {

std::wstring numberText(double value)
{
    char digits[64];
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    return std::wstring(digits, error == std::errc() ? end : digits);
}

namespace {

struct EngineClass {
    int id;
    int base;
    const ClassBehaviour* behaviour = nullptr;
};

// Bases come before the classes derived from them. Until a class handles messages of its own it
// answers as its base does.
constexpr EngineClass kEngineClasses[] = {
    {id::engine_class_2002, id::object, &animationClass}, // animation member of a point
    {id::bitmap, id::object, &bitmapClass},
    {id::color, id::object, &colorClass},
    {id::expression, id::object, &expressionClass}, // text of a typed expression
    {id::expression_evaluation, id::object, &expressionEvaluationClass},
    {id::geometric_object, id::object, &geometricObjectClass}, // base of the drawn kinds
    {id::text, id::geometric_object, &textClass}, // placed in a 3D view
    {id::engine_class_2067, id::geometric_object}, // style record
    {id::layer, id::object, &layerClass},
    {id::label, id::object, &labelClass}, // base of the label relations
    {id::default_label, id::label, &defaultLabelClass}, // a label without an anchor object
    {id::engine_class_2095, id::object, &redefinitionClass}, // redefinition
    {id::real, id::object, &realClass},
    {id::reference, id::object}, // its target in reference_target
    {id::string, id::object, &stringClass},
    {id::engine_class_2161, id::object, &engineClass2161}, // rich text of text views, base of the history
};

} // namespace

void registerEngineClasses(ClassRegistry& classes)
{
    classes.add(id::object, nullptr, 0, objectMessageProc);
    for (const auto& c : kEngineClasses) {
        const ClassInfo* base = classes.find(c.base);
        classes.add(c.id, base, c.behaviour ? c.behaviour->repBytes : 0, c.behaviour ? c.behaviour->proc : base->proc);
    }
}

} // namespace de
