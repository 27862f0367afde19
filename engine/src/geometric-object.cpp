#include "engine-classes.h"

#include <cwchar>

namespace de {

namespace {

struct GeometricObjectRep {
    // The drawn kind's creation word: its low 16 bits are the graphic attributes it supports.
    int creationWord;
};

// Until styles apply, a kind that supports a surface style draws its surfaces plain: a device
// draws no surface without a style.
constexpr int plainSurfaceStyle = 1;

sDEObject* layerOf(sDEObject* object)
{
    return DEGetAttributeElement(object, id::engine_attribute_2064, 0);
}

// The value of the real an attribute holds; false without one.
bool realValue(sDEObject* object, int attributeId, double& value)
{
    sDEObject* real = DEGetAttributeElement(object, attributeId, 0);
    return real && DEIsA(real, id::real) > 0 && DEProcessMessage(real, id::get_double_value, &value) == 1;
}

// The highlight sizes (the pulse of objects just made) stand in for the drawn sizes while they are
// set: engine_attribute_2005 the point size, engine_attribute_2004 the curve width and
// engine_attribute_2006 the surface thickness, all in the device's units.
void applyHighlightSizes(sDEObject* object, DEGraphicAttributes* attributes)
{
    double value = 0;
    if (realValue(object, id::engine_attribute_2005, value)) {
        attributes->size = value;
        attributes->mask |= 2;
    }
    if (realValue(object, id::engine_attribute_2004, value)) {
        attributes->curveWidth = value;
        attributes->mask |= 16;
    }
    if (realValue(object, id::engine_attribute_2006, value)) {
        attributes->surfaceThickness = value;
        attributes->mask |= 256;
    }
}

int getGraphicAttributes(sDEObject* object, const GeometricObjectRep& rep, DEGraphicAttributes* attributes)
{
    if (DE_FAILS(attributes != nullptr, "ga != 0"))
        return -1;
    int layer = 0;
    if (sDEObject* layerObject = layerOf(object))
        if (DEProcessMessage(layerObject, id::get_int_value, &layer) <= 0)
            layer = 0;
    attributes->layer = layer;
    if (rep.creationWord & DE_GA_SURFACE_STYLE) {
        attributes->mask |= 128;
        attributes->surfaceStyle = plainSurfaceStyle;
    }
    applyHighlightSizes(object, attributes);
    return 1;
}

bool sameFont(const DEFontInfo& a, const DEFontInfo& b)
{
    const bool sameFamily = a.family == b.family || (a.family && b.family && std::wcscmp(a.family, b.family) == 0);
    return sameFamily && a.point == b.point && a.style == b.style;
}

// One more object's record into the merged one: a field that differs becomes null (no common
// value), the flags are united, and state[1] takes a hidden-parts word unlike the first's.
void mergeInto(DEGraphicAttributesInfo& merged, const DEGraphicAttributesInfo& next)
{
    merged.flags |= next.flags;
    sDEObject* DEGraphicAttributesInfo::* const fields[] = {
        &DEGraphicAttributesInfo::layer,        &DEGraphicAttributesInfo::pointStyle,
        &DEGraphicAttributesInfo::pointSize,    &DEGraphicAttributesInfo::pointColor,
        &DEGraphicAttributesInfo::curveStyle,   &DEGraphicAttributesInfo::curveRadius,
        &DEGraphicAttributesInfo::curveColor,   &DEGraphicAttributesInfo::surfaceStyle,
        &DEGraphicAttributesInfo::surfaceThickness, &DEGraphicAttributesInfo::surfaceColor,
        &DEGraphicAttributesInfo::labelColor,
    };
    for (auto field : fields)
        if (merged.*field != next.*field)
            merged.*field = nullptr;
    if (!sameFont(merged.labelFont, next.labelFont))
        merged.labelFont = DEFontInfo{};
    if (next.state[0] != merged.state[0])
        merged.state[1] = next.state[0];
}

// engine_message_2048: the merged record of a list of objects; 1 when at least one filled its own.
int mergeGraphicAttributes(DEGraphicAttributesList* list)
{
    if (DE_FAILS(list != nullptr && list->info != nullptr, "gal != 0"))
        return -1;
    bool filled = false;
    for (int i = 0; i < list->count && list->objects; ++i) {
        DEGraphicAttributesInfo one{};
        if (DEProcessMessage(list->objects[i], id::engine_message_2038, &one) != 1)
            continue;
        if (!filled) {
            *list->info = one;
            list->info->state[1] = one.state[0];
            filled = true;
        } else {
            mergeInto(*list->info, one);
        }
    }
    return filled ? 1 : 0;
}

int geometricObjectMessageProc(sDEObject* object, int messageId, void* data)
{
    if (!object && messageId == id::engine_message_2048)
        return mergeGraphicAttributes(static_cast<DEGraphicAttributesList*>(data));
    auto* rep = static_cast<GeometricObjectRep*>(DEGetRep(object, id::geometric_object));
    switch (messageId) {
    case id::create_rep:
        if (DE_FAILS(rep != nullptr, "rep != 0"))
            return -1;
        if (data)
            rep->creationWord = *static_cast<const int*>(data);
        break;
    case id::get_graphic_attributes:
        if (DE_FAILS(rep != nullptr, "rep != 0"))
            return -1;
        return getGraphicAttributes(object, *rep, static_cast<DEGraphicAttributes*>(data));
    case id::engine_message_2038: {
        // Of the style only the layer is the object's own so far.
        auto* info = static_cast<DEGraphicAttributesInfo*>(data);
        if (DE_FAILS(info != nullptr, "gai != 0"))
            return -1;
        info->layer = layerOf(object);
        return 1;
    }
    case id::engine_message_2136: {
        auto* info = static_cast<DEGraphicAttributesInfo*>(data);
        if (DE_FAILS(info != nullptr, "gai != 0"))
            return -1;
        if (info->layer)
            DESetAttribute(object, id::engine_attribute_2064, 1, &info->layer);
        return 1;
    }
    case id::engine_message_2111:
        return 1;
    default:
        break;
    }
    return objectMessageProc(object, messageId, data);
}

} // namespace

const ClassBehaviour geometricObjectClass{geometricObjectMessageProc, sizeof(GeometricObjectRep)};

} // namespace de
