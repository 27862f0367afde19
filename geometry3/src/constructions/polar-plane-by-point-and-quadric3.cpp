// polar_plane_by_point_and_quadric3: the polar plane of a point with respect to a quadric.
#include "constructions/polars.h"
#include "de/de-barrier.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

DEMessageProc baseProc = nullptr;

constexpr Class kClass{id::polar_plane_by_point_and_quadric3,
                       G3_SOURCE,
                       id::out_plane,
                       id::plane3,
                       {{id::in_point, 1, 0}, {id::in_quadric, 1, 0}},
                       2,
                       L"pplbpaq3_description_string",
                       false};

constexpr Polar kPolar{id::in_point,
                       id::point3,
                       id::in_quadric,
                       id::quadric3,
                       {L"pplbpaq3_polar_plane_of_x_string", L"pplbpaq3_polar_plane_wrt_x_string",
                        L"pplbpaq3_of_x_string", L"pplbpaq3_wrt_x_string"}};

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, baseProc, [&](const DEMathKernel& mk, sDEObject* out) {
        void* flat = nullptr;
        void* curved = nullptr;
        auto* made = kernelHandle<sMKPlane3>(out);
        if (!made || !polarInputs(relation, kPolar, &flat, &curved))
            return 0;
        return mk.GetPolarPlaneByPointAndQuadric3(static_cast<sMKPoint3*>(flat), static_cast<sMKQuadric3*>(curved), made) > 0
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

int polarPlaneByPointAndQuadric3MessageProc(sDEObject* relation, int messageId, void* data)
{
    return de::barrier(-1, [&] { return dispatch(relation, messageId, data); });
}

} // namespace

bool registerPolarPlaneByPointAndQuadric3Class()
{
    return construction::registerClass(kClass, 0, polarPlaneByPointAndQuadric3MessageProc, baseProc);
}

} // namespace g3
