// polar_point_by_line_and_conic3: the pole of a line with respect to a conic.
#include "constructions/polars.h"
#include "de/de-barrier.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

DEMessageProc baseProc = nullptr;

constexpr Class kClass{id::polar_point_by_line_and_conic3,
                       G3_SOURCE,
                       id::out_point,
                       id::point3,
                       {{id::in_line, 1, 0}, {id::in_conic, 1, 0}},
                       2,
                       L"pplc3_description_string",
                       false};

constexpr Polar kPolar{id::in_line,
                       id::line3,
                       id::in_conic,
                       id::conic3,
                       {L"pplc3_pole_of_x_string", L"pplc3_pole_with_respect_to_x_string",
                        L"pplc3_of_x_string", L"pplc3_with_respect_to_x_string"}};

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, baseProc, [&](const DEMathKernel& mk, sDEObject* out) {
        void* flat = nullptr;
        void* curved = nullptr;
        auto* made = kernelHandle<sMKPoint3>(out);
        if (!made || !polarInputs(relation, kPolar, &flat, &curved))
            return 0;
        return mk.GetPolarPointByLineAndConic3(static_cast<sMKLine3*>(flat), static_cast<sMKConic3*>(curved), made) > 0
            ? 1
            : 0;
    });
}

int dispatch(sDEObject* relation, int messageId, void* data)
{
    if (Answer a = protocol(kClass, baseProc, relation, messageId, data); a.handled)
        return a.value;
    switch (messageId) {
    case de::id::operate:
        return operate(relation, data);
    case de::id::process_constructor_input:
        return polarStep(kClass, kPolar, static_cast<DEProcessConstructorInput*>(data));
    case de::id::get_constructor_flags:
        return constructionFlags;
    default:
        return baseProc(relation, messageId, data);
    }
}

int polarPointByLineAndConic3MessageProc(sDEObject* relation, int messageId, void* data)
{
    return de::barrier(-1, [&] { return dispatch(relation, messageId, data); });
}

} // namespace

bool registerPolarPointByLineAndConic3Class()
{
    return construction::registerClass(kClass, 0, polarPointByLineAndConic3MessageProc, baseProc);
}

} // namespace g3
