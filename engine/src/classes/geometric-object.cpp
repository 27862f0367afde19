#include "classes/engine-classes.h"
#include "engine.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <iterator>
#include <string>
#include <unordered_map>

namespace de {

namespace {

// An object's style: its layer and the value and colour objects of its style record are
// attributes (written with the document as references); the label font and the hidden-parts
// state are the rep's and travel as elements.
struct GeometricObjectRep {
    // The drawn kind's creation word: its low 16 bits are the graphic attributes it supports.
    int creationWord;
    // The family is owned (allocated with new[]); null while the object has no label font.
    DEFontInfo labelFont;
    // 1 when the object's hidden parts are not drawn.
    int hiddenParts;
};

// The style record's object fields and the attributes that store them. The keys are bound to ids
// on first use, so documents name them; the last field is the label colour.
struct StyleField {
    sDEObject* DEGraphicAttributesInfo::* field;
    const wchar_t* key;
};

constexpr StyleField kStyleFields[] = {
    {&DEGraphicAttributesInfo::pointStyle, L"point_style"},
    {&DEGraphicAttributesInfo::pointSize, L"point_size"},
    {&DEGraphicAttributesInfo::pointColor, L"point_color"},
    {&DEGraphicAttributesInfo::curveStyle, L"curve_style"},
    {&DEGraphicAttributesInfo::curveRadius, L"curve_radius"},
    {&DEGraphicAttributesInfo::curveColor, L"curve_color"},
    {&DEGraphicAttributesInfo::surfaceStyle, L"surface_style"},
    {&DEGraphicAttributesInfo::surfaceThickness, L"surface_thickness"},
    {&DEGraphicAttributesInfo::surfaceColor, L"surface_color"},
    {&DEGraphicAttributesInfo::labelColor, L"label_color"},
};
constexpr std::size_t kStyleFieldCount = std::size(kStyleFields);
constexpr std::size_t kLabelColor = kStyleFieldCount - 1;
static_assert(kStyleFields[kLabelColor].field == &DEGraphicAttributesInfo::labelColor);

constexpr wchar_t kHiddenPartsKey[] = L"hidden_parts";
constexpr int kHiddenPartsNotDrawn = 1;
constexpr int kHiddenPartsChanged = 2;

// The attribute id of a style field. Every drawn object asks for all of them on every frame, so
// each key is bound on first use and its id kept: an engine never rebinds a key, so the id holds
// for the engine's life, and a later engine binds the key afresh.
int styleAttribute(std::size_t field)
{
    static unsigned long long life = 0;
    static int ids[kStyleFieldCount] = {};
    const Engine* engine = runningEngine();
    if (!engine)
        return 0;
    if (engine->life != life) {
        life = engine->life;
        std::fill(std::begin(ids), std::end(ids), 0);
    }
    if (ids[field] == 0)
        ids[field] = DEGetStringIndex(kStyleFields[field].key, 1);
    return ids[field];
}

sDEObject* storedStyle(sDEObject* object, std::size_t field)
{
    const int attribute = styleAttribute(field);
    return attribute > 0 ? DEGetAttributeElement(object, attribute, 0) : nullptr;
}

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

// A style value object holds a number: a style as an int, a size as a double.
bool styleInt(sDEObject* value, int& out)
{
    return value && DEProcessMessage(value, id::get_int_value, &out) == 1;
}

bool styleDouble(sDEObject* value, double& out)
{
    return value && DEProcessMessage(value, id::get_double_value, &out) == 1 && std::isfinite(out);
}

bool styleColor(sDEObject* color, DERGBA& out)
{
    unsigned char rgb[4] = {0, 0, 0, 255};
    if (!color || DEProcessMessage(color, id::get_color_rgb, rgb) != 1)
        return false;
    out = {rgb[0], rgb[1], rgb[2], 255};
    return true;
}

// The device values of the style values an object stores (a drawn object, or a style of the
// settings); a field without a value keeps what the record holds (its mask bit stays as it was).
void applyStyleValues(sDEObject* object, DEGraphicAttributes* a)
{
    DEGraphicAttributesInfo style{};
    for (std::size_t f = 0; f < kStyleFieldCount; ++f)
        style.*kStyleFields[f].field = storedStyle(object, f);
    if (styleInt(style.pointStyle, a->pointStyle))
        a->mask |= 1;
    if (styleDouble(style.pointSize, a->size))
        a->mask |= 2;
    if (styleColor(style.pointColor, a->pointColor))
        a->mask |= 4;
    if (styleInt(style.curveStyle, a->curveStyle))
        a->mask |= 8;
    if (styleDouble(style.curveRadius, a->curveWidth))
        a->mask |= 16;
    if (styleColor(style.curveColor, a->curveColor))
        a->mask |= 32;
    if (styleInt(style.surfaceStyle, a->surfaceStyle))
        a->mask |= 128;
    if (styleDouble(style.surfaceThickness, a->surfaceThickness))
        a->mask |= 256;
    if (styleColor(style.surfaceColor, a->surfaceColors[0])) {
        a->surfaceColorCount = 1;
        a->mask |= 512;
    }
    styleColor(style.labelColor, a->textColor);
}

// The stored style, with the label font and the hidden-parts state of the rep.
void applyStoredStyle(sDEObject* object, const GeometricObjectRep& rep, DEGraphicAttributes* a)
{
    applyStyleValues(object, a);
    if (rep.labelFont.family)
        a->textFont = rep.labelFont;
    if (rep.hiddenParts & kHiddenPartsNotDrawn)
        a->flags |= 1;
}

// The settings object that engine_message_2091 named, while it lives.
sDEObject* styleSource()
{
    const Engine* engine = runningEngine();
    if (!engine || !engine->styleSource.object)
        return nullptr;
    return engine->objects.isLive(engine->styleSource.object, engine->styleSource.serial) ? engine->styleSource.object
                                                                                         : nullptr;
}

// A kind's styles in the settings: its own style and its hidden-parts style.
enum KindStyleSuffix : std::size_t { kOwnStyle, kHiddenStyle, kKindStyleSuffixes };
constexpr const wchar_t* kKindStyleSuffix[kKindStyleSuffixes] = {L"_style", L"_hidden_style"};

// The ids of a class's style keys in the settings, per suffix: the user's ("point3_style") and
// the default ("default_point3_style"); 0 for a class without a key. The hidden-part pass asks
// for them for every drawn object on every frame, so they are bound once per class and kept for
// the engine's life, as the style fields' ids are.
struct KindStyleKeys {
    int user[kKindStyleSuffixes] = {};
    int fallback[kKindStyleSuffixes] = {};
};

const KindStyleKeys& kindStyleKeys(const Engine& engine, int classId)
{
    static unsigned long long life = 0;
    static std::unordered_map<int, KindStyleKeys> bound;
    if (engine.life != life) {
        life = engine.life;
        bound.clear();
    }
    auto [keys, added] = bound.try_emplace(classId);
    if (const wchar_t* key = added ? DEGetString(classId) : nullptr)
        for (std::size_t s = 0; s < kKindStyleSuffixes; ++s) {
            keys->second.user[s] = DEGetStringIndex((key + std::wstring(kKindStyleSuffix[s])).c_str(), 1);
            keys->second.fallback[s] =
                DEGetStringIndex((L"default_" + std::wstring(key) + kKindStyleSuffix[s]).c_str(), 1);
        }
    return keys->second;
}

sDEObject* styleMember(sDEObject* settings, int key)
{
    return key > 0 ? DEGetMemberByID(settings, key) : nullptr;
}

// The style that the settings keep under the suffix for the nearest class of the object's chain
// that has one: the user's before the default.
sDEObject* kindStyle(sDEObject* object, KindStyleSuffix suffix)
{
    sDEObject* settings = styleSource();
    if (!settings || object->cls->id == id::engine_class_2067)
        return nullptr;
    const Engine& engine = *runningEngine();
    for (const ClassInfo* c = object->cls; c; c = c->base) {
        const KindStyleKeys& keys = kindStyleKeys(engine, c->id);
        sDEObject* style = styleMember(settings, keys.user[suffix]);
        if (!style)
            style = styleMember(settings, keys.fallback[suffix]);
        if (style && DEGetRep(style, id::geometric_object))
            return style;
    }
    return nullptr;
}

// The pass that draws what lies behind surfaces asks with this mode.
constexpr int kHiddenPartPass = 2;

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
    applyStoredStyle(object, rep, attributes);
    // Behind surfaces, the kind's hidden-parts style of the settings replaces what it has values for.
    if (attributes->mode == kHiddenPartPass)
        if (sDEObject* hidden = kindStyle(object, kHiddenStyle))
            applyStyleValues(hidden, attributes);
    applyHighlightSizes(object, attributes);
    return 1;
}

int getStyleRecord(sDEObject* object, const GeometricObjectRep& rep, DEGraphicAttributesInfo* info)
{
    if (DE_FAILS(info != nullptr, "gai != 0"))
        return -1;
    // The supported attributes, and 0x10000 for kinds whose lines are curves rather than borders.
    info->flags = rep.creationWord & 0x1ffff;
    info->layer = layerOf(object);
    for (std::size_t f = 0; f < kStyleFieldCount; ++f)
        info->*kStyleFields[f].field = storedStyle(object, f);
    info->labelFont = rep.labelFont;
    info->state[0] = rep.hiddenParts & kHiddenPartsNotDrawn;
    return 1;
}

void setLabelFont(GeometricObjectRep& rep, const DEFontInfo& font)
{
    const std::size_t length = std::wcslen(font.family);
    auto* family = new wchar_t[length + 1];
    std::wmemcpy(family, font.family, length + 1);
    delete[] rep.labelFont.family;
    rep.labelFont = {family, font.point, font.style};
}

// Only the record's non-null fields apply; the hidden-parts state only when the record says it
// changed, so that a record read from a mixed selection does not impose the first object's state.
int applyStyleRecord(sDEObject* object, GeometricObjectRep& rep, const DEGraphicAttributesInfo* info)
{
    if (DE_FAILS(info != nullptr, "gai != 0"))
        return -1;
    if (info->layer) {
        sDEObject* layer = info->layer;
        DESetAttribute(object, id::engine_attribute_2064, 1, &layer);
    }
    for (std::size_t f = 0; f < kStyleFieldCount; ++f)
        if (sDEObject* value = info->*kStyleFields[f].field)
            DESetAttribute(object, styleAttribute(f), 1, &value);
    if (info->labelFont.family)
        setLabelFont(rep, info->labelFont);
    if (info->state[0] & kHiddenPartsChanged)
        rep.hiddenParts = info->state[0] & kHiddenPartsNotDrawn;
    return 1;
}

int parseStyleElement(GeometricObjectRep& rep, const DEElement* element)
{
    if (DE_FAILS(element != nullptr, "element != 0"))
        return -1;
    if (element->id == DEGetStringIndex(kHiddenPartsKey, 0))
        return element->text && DEParseInt(element->text, nullptr, &rep.hiddenParts) == 1 ? 1 : -1;
    return parseFont(element, &rep.labelFont);
}

// The label font and the hidden parts are written only while set: either taken back is unset.
int takeBackStyleElement(GeometricObjectRep& rep, const DEElement* element)
{
    if (DE_FAILS(element != nullptr, "element != 0"))
        return -1;
    if (element->id == DEGetStringIndex(kHiddenPartsKey, 0)) {
        rep.hiddenParts = 0;
        return 1;
    }
    if (element->id != id::font_family && element->id != id::font_point && element->id != id::font_style)
        return 0;
    delete[] rep.labelFont.family;
    rep.labelFont = DEFontInfo{};
    return 1;
}

void serializeStyle(const GeometricObjectRep& rep, sDETreeRep* parent)
{
    if (!parent)
        return;
    if (rep.labelFont.family)
        serializeFont(parent, &rep.labelFont);
    if (rep.hiddenParts)
        DEInsertTreeRepChild(parent, DECreateTreeRep(DEGetStringIndex(kHiddenPartsKey, 1),
                                                     std::to_wstring(rep.hiddenParts).c_str()));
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

// A new drawn object takes the kind's style of the settings.
void applyDefaultStyle(sDEObject* object, GeometricObjectRep& rep)
{
    sDEObject* style = kindStyle(object, kOwnStyle);
    if (!style)
        return;
    DEGraphicAttributesInfo info{};
    getStyleRecord(style, *static_cast<GeometricObjectRep*>(DEGetRep(style, id::geometric_object)), &info);
    // The style's hidden-parts state applies as well.
    info.state[0] |= kHiddenPartsChanged;
    applyStyleRecord(object, rep, &info);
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
    if (!object && messageId == id::engine_message_2091) {
        if (Engine* engine = runningEngine(); engine && data) {
            auto* settings = static_cast<sDEObject*>(data);
            engine->styleSource = {settings, settings->serial};
        }
        return 0;
    }
    auto* rep = static_cast<GeometricObjectRep*>(DEGetRep(object, id::geometric_object));
    switch (messageId) {
    case id::create_rep:
        if (DE_FAILS(rep != nullptr, "rep != 0"))
            return -1;
        if (data)
            rep->creationWord = *static_cast<const int*>(data);
        applyDefaultStyle(object, *rep);
        break;
    case id::destroy_rep:
        if (rep) {
            delete[] rep->labelFont.family;
            rep->labelFont.family = nullptr;
        }
        break;
    case id::parse_element:
    case id::take_back_element:
        if (rep) {
            const auto* element = static_cast<const DEElement*>(data);
            const int answer = messageId == id::parse_element ? parseStyleElement(*rep, element)
                                                               : takeBackStyleElement(*rep, element);
            if (answer != 0)
                return answer;
        }
        break;
    case id::serialize_elements:
        if (rep)
            serializeStyle(*rep, static_cast<sDETreeRep*>(data));
        break;
    case id::get_graphic_attributes:
        if (DE_FAILS(rep != nullptr, "rep != 0"))
            return -1;
        return getGraphicAttributes(object, *rep, static_cast<DEGraphicAttributes*>(data));
    case id::engine_message_2038:
        if (DE_FAILS(rep != nullptr, "rep != 0"))
            return -1;
        return getStyleRecord(object, *rep, static_cast<DEGraphicAttributesInfo*>(data));
    case id::engine_message_2136:
        if (DE_FAILS(rep != nullptr, "rep != 0"))
            return -1;
        return applyStyleRecord(object, *rep, static_cast<const DEGraphicAttributesInfo*>(data));
    case id::engine_message_2111:
        return 1;
    default:
        break;
    }
    return objectMessageProc(object, messageId, data);
}

} // namespace

void applyLabelStyle(sDEObject* text, DEGraphicAttributes* attributes)
{
    // A text's own label style first; a name label shows in its labelled object's otherwise.
    sDEObject* labelled = nullptr;
    if (sDEObject* relation = DEGetControllingRelation(text); relation && DEIsA(relation, id::label) > 0)
        labelled = DEGetAttributeElement(relation, id::in_object, 0);
    for (sDEObject* source : {text, labelled}) {
        if (sDEObject* color = source ? storedStyle(source, kLabelColor) : nullptr)
            if (styleColor(color, attributes->textColor))
                break;
    }
    for (sDEObject* source : {text, labelled}) {
        auto* rep = source ? static_cast<GeometricObjectRep*>(DEGetRep(source, id::geometric_object)) : nullptr;
        if (rep && rep->labelFont.family) {
            attributes->textFont = rep->labelFont;
            break;
        }
    }
}

const ClassBehaviour geometricObjectClass{geometricObjectMessageProc, sizeof(GeometricObjectRep)};

} // namespace de
