// polar_line_by_point_and_conic3: the polar line of a point with respect to a conic.
#include "constructions/polars.h"
#include "de/de-barrier.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

DEMessageProc baseProc = nullptr;

constexpr Class kClass{id::polar_line_by_point_and_conic3,
                       G3_SOURCE,
                       id::out_line,
                       id::line3,
                       {{id::in_point, 1, 0}, {id::in_conic, 1, 0}},
                       2,
                       L"plbpac3_description_string",
                       false};

constexpr Polar kPolar{id::in_point,
                       id::point3,
                       id::in_conic,
                       id::conic3,
                       {L"plbpac3_polar_line_of_x_string", L"plbpac3_polar_line_wrt_x_string",
                        L"plbpac3_of_x_string", L"plbpac3_wrt_x_string"}};

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, baseProc, [&](const DEMathKernel& mk, sDEObject* out) {
        void* flat = nullptr;
        void* curved = nullptr;
        auto* made = kernelHandle<sMKLine3>(out);
        if (!made || !polarInputs(relation, kPolar, &flat, &curved))
            return 0;
        return mk.GetPolarLineByPointAndConic3(static_cast<sMKPoint3*>(flat), static_cast<sMKConic3*>(curved), made) > 0
            ? 1
            : 0;
    });
}

int dispatch(sDEObject* relation, int messageId, void* data)
{
    // No description of its own: the base names it.
    if (messageId == de::id::get_text_field)
        return baseProc(relation, messageId, data);
    if (Answer a = protocol(kClass, baseProc, relation, messageId, data); a.handled)
        return a.value;
    switch (messageId) {
    case de::id::operate:
        return operate(relation, data);
    case de::id::stream_incident_objects:
        return streamPointOnCurve(kClass, kPolar, relation, data);
    case de::id::process_constructor_input:
        return polarStep(kClass, kPolar, static_cast<DEProcessConstructorInput*>(data));
    case de::id::get_constructor_flags:
        return constructionFlags;
    default:
        return baseProc(relation, messageId, data);
    }
}

int polarLineByPointAndConic3MessageProc(sDEObject* relation, int messageId, void* data)
{
    return de::barrier(-1, [&] { return dispatch(relation, messageId, data); });
}

} // namespace

bool registerPolarLineByPointAndConic3Class()
{
    return construction::registerClass(kClass, 0, polarLineByPointAndConic3MessageProc, baseProc);
}

} // namespace g3
