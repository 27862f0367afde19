// A light of the 3D scene: its position and its specular, diffuse and ambient colours, four
// numbers each. Documents keep them as the kernel's tuple text; the renderer takes them as the
// floats OpenGL wants, in the order of DELightValues, which is not the rep's.
#include "de/de-message-proc.h"
#include "de/de-class-registration.h"
#include "helpers/failure.h"
#include "helpers/tree-elements.h"
#include "helpers/value-record.h"
#include "ids/ids.h"

#include <optional>
#include <string>

namespace ui {

namespace {

struct LightRep {
    double position[4];
    double specular[4];
    double diffuse[4];
    double ambient[4];
};

DEMessageProc baseProc = nullptr;

double* vectorOf(LightRep& rep, int elementId)
{
    switch (elementId) {
    case id::position:
        return rep.position;
    case id::specular:
        return rep.specular;
    case id::diffuse:
        return rep.diffuse;
    case id::ambient:
        return rep.ambient;
    default:
        return nullptr;
    }
}

int parseElement(sDEObject* light, LightRep& rep, const DEElement& element)
{
    double* vector = vectorOf(rep, element.id);
    if (!vector || !element.text)
        return baseProc(light, de::id::parse_element, const_cast<DEElement*>(&element));
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (UI_FAILS(mk != nullptr, "mk != 0"))
        return -1;
    return mk->ParseTuple4(vector, element.text, nullptr) == 0 ? 1 : 0;
}

// A vector with a number that is not finite has no text: it could not be read back.
std::optional<std::wstring> tupleText(const double* vector)
{
    std::wstring text;
    sMKOutStream sink{[](void* context, const wchar_t* t, int length) {
                          static_cast<std::wstring*>(context)->assign(t, static_cast<size_t>(length));
                      },
                      &text};
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (!mk || mk->SerializeTuple4(vector, &sink) != 0)
        return std::nullopt;
    return text;
}

bool serializeElements(const LightRep& rep, sDETreeRep* parent)
{
    const std::pair<int, const double*> vectors[] = {
        {id::position, rep.position},
        {id::diffuse, rep.diffuse},
        {id::specular, rep.specular},
        {id::ambient, rep.ambient}};
    for (auto [key, vector] : vectors)
        if (const std::optional<std::wstring> text = tupleText(vector); text && !appendElement(parent, key, text))
            return false;
    return true;
}

// The rep's four vectors and the record's, paired.
template <class Copy>
void eachPair(LightRep& rep, DELightValues& values, Copy copy)
{
    const std::pair<double*, float*> pairs[] = {{rep.position, values.position},
                                                {rep.ambient, values.ambient},
                                                {rep.diffuse, values.diffuse},
                                                {rep.specular, values.specular}};
    for (auto [doubles, floats] : pairs)
        for (int i = 0; i < 4; ++i)
            copy(doubles[i], floats[i]);
}

constexpr ValueRecord<LightRep> kValues{id::light, UI_SOURCE, LightRep{}, parseElement, serializeElements};

int process(sDEObject* light, int messageId, void* data)
{
    if (std::optional<int> answer = valueRecordMessage(kValues, baseProc, light, messageId, data))
        return *answer;
    if (messageId != id::get_light_value && messageId != id::set_light_value)
        return baseProc(light, messageId, data);
    auto* rep = static_cast<LightRep*>(DEGetRep(light, id::light));
    auto* values = static_cast<DELightValues*>(data);
    if (UI_FAILS(values != nullptr, "value != 0") || UI_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    if (messageId == id::get_light_value)
        eachPair(*rep, *values, [](double& d, float& f) { f = static_cast<float>(d); });
    else
        eachPair(*rep, *values, [](double& d, float& f) { d = f; });
    return 1;
}

} // namespace

bool registerLightClass()
{
    return de::registerClassOnBase(id::light, de::id::object, sizeof(LightRep), de::messageProc<process>, baseProc, UI_SOURCE,
                                   __LINE__);
}

} // namespace ui
