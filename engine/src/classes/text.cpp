#include "classes/engine-classes.h"

#include "support/rich-text.h"

#include "de/de-streams.h"

#include <array>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <utility>
#include <vector>
#include <string>

namespace de {

namespace {

// A text placed in a 3D view: at the anchor its label gives it, or without one at the view's
// centre, moved by its offset in view units. The last selection pass leaves what it picked in
// the text, which answers engine_message_2045 with it; the drawing passes after it highlight the
// anchor picked.
struct TextRep {
    RichText rich;
    double offset[2];
    double anchor[4];
    bool anchored;
    int pickedFacet;
    int pickedAnchor;
};

constexpr DERGBA defaultTextColor{0, 0, 0, 255};
constexpr DEFontInfo defaultTextFont{L"Helvetica", 10, 0};
constexpr double defaultTextSize = 1.0;

int setTextPosition(TextRep& rep, const double* position)
{
    if (DE_FAILS(position != nullptr, "pos != 0"))
        return -1;
    // Positions are written with the document, which holds only finite numbers.
    if (!std::isfinite(position[0]) || !std::isfinite(position[1]))
        return -1;
    rep.offset[0] = position[0];
    rep.offset[1] = position[1];
    return 1;
}

void serializeOffset(const TextRep& rep, sDETreeRep* parent)
{
    DEInsertTreeRepChild(parent, DECreateTreeRep(id::x, numberText(rep.offset[0]).c_str()));
    DEInsertTreeRepChild(parent, DECreateTreeRep(id::y, numberText(rep.offset[1]).c_str()));
}

std::wstring markupOf(sDEObject* object, TextRep& rep)
{
    std::wstring markup;
    sTKHandle* handle = textHandle(object, rep.rich);
    DEOutStreamToString toMarkup(markup);
    sDEOutStream out = toMarkup.stream();
    DETKTextSerialize record{handle, &out};
    if (handle)
        DEProcessClassMessage(id::text_interface, id::tk_text_serialize, &record);
    return markup;
}

int writeType(sDEObject* object, const DEGetTextField* field)
{
    const wchar_t* key = DEGetString(DEGetClass(object));
    if (!key)
        return 0;
    field->out->putString(field->out->data, key, static_cast<int>(std::wcslen(key)));
    return 1;
}

// The object behind the text's live value of that index: what its label shows (the label's
// engine_attribute_2078 element, else the labelled object). Only a label's texts have one.
sDEObject* shownObject(sDEObject* text, int index)
{
    sDEObject* label = DEGetControllingRelation(text);
    if (index != 0 || !label || DEIsA(label, id::label) <= 0)
        return nullptr;
    sDEObject* shown = DEGetAttributeElement(label, id::engine_attribute_2078, 0);
    if (!shown)
        shown = DEGetAttributeElement(label, id::in_object, 0);
    return shown != text ? shown : nullptr;
}

// "type": the class's key. "value": what the user typed, without the live value that may follow
// it, as the construction history writes an object's name from its name label. Other fields are
// those of what a label's text shows as its live value.
int getTextField(sDEObject* object, TextRep& rep, DEGetTextField* field)
{
    if (DE_FAILS(field != nullptr && field->out && field->out->putString, "gtf != 0"))
        return -1;
    if (field->name && std::wcscmp(field->name, L"type") == 0)
        return writeType(object, field);
    if (field->name && std::wcscmp(field->name, L"value") == 0) {
        std::wstring markup = markupOf(object, rep);
        if (const std::size_t live = markup.find(L"<t3object"); live != std::wstring::npos)
            markup.erase(live);
        field->out->putString(field->out->data, markup.c_str(), static_cast<int>(markup.size()));
        return 1;
    }
    sDEObject* shown = shownObject(object, field->index);
    return shown ? DEProcessMessage(shown, id::get_text_field, field) : 0;
}

int setTextField(sDEObject* object, DESetTextField* field)
{
    if (DE_FAILS(field != nullptr, "stf != 0"))
        return -1;
    sDEObject* shown = shownObject(object, field->index);
    return shown ? DEProcessMessage(shown, id::set_text_field, field) : 0;
}

int render(sDEObject* object, TextRep& rep, DEGraphicDevice* device)
{
    if (DE_FAILS(device != nullptr && device->textProcess, "dev != 0"))
        return -1;
    sTKHandle* handle = textHandle(object, rep.rich);
    if (!handle)
        return 0;
    DETextGraphicDeviceData text{handle,         rep.anchored ? rep.anchor : nullptr, rep.offset[0], rep.offset[1],
                                 rep.anchored, &rep.pickedFacet,                     &rep.pickedAnchor};
    device->textProcess(device->data, &text);
    return 1;
}

int getGraphicAttributes(sDEObject* object, DEGraphicAttributes* attributes)
{
    if (DE_FAILS(attributes != nullptr, "ga != 0"))
        return -1;
    int layer = 0;
    if (sDEObject* layerObject = DEGetAttributeElement(object, id::engine_attribute_2064, 0))
        if (DEProcessMessage(layerObject, id::get_int_value, &layer) <= 0)
            layer = 0;
    attributes->layer = layer;
    attributes->size = defaultTextSize;
    // While a text pulses, engine_attribute_2005 holds the factor of its size.
    if (sDEObject* real = DEGetAttributeElement(object, id::engine_attribute_2005, 0)) {
        double factor = 1.0;
        if (DEIsA(real, id::real) > 0 && DEProcessMessage(real, id::get_double_value, &factor) == 1)
            attributes->size = defaultTextSize * factor;
    }
    attributes->textColor = defaultTextColor;
    attributes->textFont = defaultTextFont;
    applyLabelStyle(object, attributes);
    return 1;
}

// A column-major 4 x 4 matrix applied to a homogeneous point, as OpenGL applies it.
std::array<double, 4> transform(const double* m, const double* p)
{
    std::array<double, 4> q{};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            q[row] += m[4 * column + row] * p[column];
    return q;
}

// Where the lower-left corner of the text's box lies in a 3D view, in view units from the view's
// centre with y upwards: the anchor taken through the view's model and lens matrices as the view
// draws it (a text without anchor stands at the centre of the picture, on the eye's axis), then
// moved by the offset. The view is a module's class, asked by its key so that the engine needs no
// module to be loaded.
int getPositionInView(const TextRep& rep, DELabelPositionInfo* position)
{
    if (DE_FAILS(position != nullptr, "lpi != 0"))
        return -1;
    position->x = position->y = 0;
    const int getGView3Info = DEGetStringIndex(L"get_gview3_info", 0);
    DEGView3Info info{};
    if (!position->view || getGView3Info <= 0 || DEProcessMessage(position->view, getGView3Info, &info) != 1)
        return 0;
    std::array<double, 4> q{};
    if (rep.anchored) {
        q = transform(info.lensMatrix, transform(info.modelMatrix, rep.anchor).data());
    } else {
        const double axis[4] = {0, 0, info.modelMatrix[14], 1};
        q = transform(info.lensMatrix, axis);
    }
    if (q[3] == 0 || info.lensMatrix[0] == 0 || info.lensMatrix[5] == 0)
        return 0;
    const double x = q[0] / q[3] / info.lensMatrix[0] + rep.offset[0];
    const double y = q[1] / q[3] / info.lensMatrix[5] + rep.offset[1];
    if (!std::isfinite(x) || !std::isfinite(y))
        return 0;
    position->x = x;
    position->y = y;
    return 1;
}

// Where the value of a word (" precision=", " approx=") of each live value's tag starts and ends.
std::vector<std::pair<std::size_t, std::size_t>> tagValues(const std::wstring& markup, const std::wstring& word)
{
    std::vector<std::pair<std::size_t, std::size_t>> found;
    for (std::size_t tag = markup.find(L"<t3object"); tag != std::wstring::npos;
         tag = markup.find(L"<t3object", tag + 1)) {
        const std::size_t end = markup.find(L'>', tag);
        const std::size_t at = markup.find(word, tag);
        if (end == std::wstring::npos || at == std::wstring::npos || at > end)
            continue;
        const std::size_t from = at + word.size();
        std::size_t to = from;
        while (to < end && (std::iswdigit(markup[to]) || markup[to] == L'-'))
            ++to;
        found.emplace_back(from, to);
    }
    return found;
}

// get_numerical_precision, get_allow_approx: {value, 0} from the first live value that names it.
int getTagValue(sDEObject* object, TextRep& rep, const std::wstring& word, void* data)
{
    if (DE_FAILS(data != nullptr, "data != 0"))
        return -1;
    const std::wstring markup = markupOf(object, rep);
    const auto values = tagValues(markup, word);
    if (values.empty())
        return 0;
    int value = 0;
    if (DEParseInt(markup.substr(values[0].first, values[0].second - values[0].first).c_str(), nullptr, &value) != 1)
        return 0;
    static_cast<int*>(data)[0] = value;
    static_cast<int*>(data)[1] = 0;
    return 1;
}

// set_numerical_precision, set_allow_approx: every live value that names the word takes the value.
int setTagValue(sDEObject* object, TextRep& rep, const std::wstring& word, void* data)
{
    if (DE_FAILS(data != nullptr, "data != 0"))
        return -1;
    std::wstring markup = markupOf(object, rep);
    const auto values = tagValues(markup, word);
    if (values.empty())
        return 0;
    const std::wstring value = std::to_wstring(static_cast<const int*>(data)[0]);
    // From the last, so that the earlier places stay valid.
    for (auto v = values.rbegin(); v != values.rend(); ++v)
        markup.replace(v->first, v->second - v->first, value);
    DETKTextParse record{textHandle(object, rep.rich), markup.c_str()};
    if (DEProcessClassMessage(id::text_interface, id::tk_text_parse, &record) < 0)
        return 0;
    invalidateText(rep.rich);
    DENotifyObservers(object, 1);
    return 1;
}

int textMessageProc(sDEObject* object, int messageId, void* data)
{
    auto* rep = static_cast<TextRep*>(DEGetRep(object, id::text));
    if (!rep)
        return geometricObjectClass.proc(object, messageId, data);
    if (std::optional<int> answer = richTextMessage(object, rep->rich, messageId, data))
        return *answer;
    switch (messageId) {
    case id::set_text_position:
        return setTextPosition(*rep, static_cast<const double*>(data));
    case id::serialize_elements:
        serializeOffset(*rep, static_cast<sDETreeRep*>(data));
        break;
    case id::parse_element: {
        auto* element = static_cast<const DEElement*>(data);
        int axis = element->id == id::x ? 0 : element->id == id::y ? 1 : -1;
        if (axis < 0)
            break;
        return element->text && DEParseDouble(element->text, nullptr, &rep->offset[axis]) == 1 ? 1 : -1;
    }
    case id::get_numerical_precision:
        return getTagValue(object, *rep, L" precision=", data);
    case id::set_numerical_precision:
        return setTagValue(object, *rep, L" precision=", data);
    case id::get_allow_approx:
        return getTagValue(object, *rep, L" approx=", data);
    case id::set_allow_approx:
        return setTagValue(object, *rep, L" approx=", data);
    case id::get_text_field:
        return getTextField(object, *rep, static_cast<DEGetTextField*>(data));
    case id::set_text_field:
        return setTextField(object, static_cast<DESetTextField*>(data));
    case id::get_graphic_attributes:
        return getGraphicAttributes(object, static_cast<DEGraphicAttributes*>(data));
    case id::render:
        return render(object, *rep, static_cast<DEGraphicDevice*>(data));
    case id::engine_message_2045:
        if (DE_FAILS(data != nullptr, "field != 0"))
            return -1;
        *static_cast<int*>(data) = rep->pickedFacet > 0 ? rep->pickedFacet : 0;
        return rep->pickedFacet > 0 ? rep->pickedFacet : 0;
    case id::engine_message_2039:
        return 1;
    case id::engine_message_2046:
        return getPositionInView(*rep, static_cast<DELabelPositionInfo*>(data));
    case id::get_pick_rank:
        return 4;
    default:
        break;
    }
    return geometricObjectClass.proc(object, messageId, data);
}

} // namespace

void placeText(sDEObject* text, const double* anchor)
{
    auto* rep = static_cast<TextRep*>(DEGetRep(text, id::text));
    if (!rep)
        return;
    rep->anchored = anchor != nullptr;
    for (int i = 0; i < 4; ++i)
        rep->anchor[i] = anchor ? anchor[i] : 0;
    invalidateText(rep->rich);
}

const ClassBehaviour textClass{textMessageProc, sizeof(TextRep)};

} // namespace de
