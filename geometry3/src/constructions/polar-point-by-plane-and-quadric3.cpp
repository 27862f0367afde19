// polar_point_by_plane_and_quadric3: the pole of a plane with respect to a quadric.
#include "constructions/polars.h"
#include "de/de-barrier.h"
#include "ids/ids.h"

namespace g3 {

namespace {

using namespace construction;

DEMessageProc baseProc = nullptr;

constexpr Class kClass{id::polar_point_by_plane_and_quadric3,
                       G3_SOURCE,
                       id::out_point,
                       id::point3,
                       {{id::in_plane, 1, 0}, {id::in_quadric, 1, 0}},
                       2,
                       L"pppq3_description_string",
                       false};

constexpr Polar kPolar{id::in_plane,
                       id::plane3,
                       id::in_quadric,
                       id::quadric3,
                       {L"pppq3_pole_of_x_string", L"pppq3_pole_with_respect_to_x_string",
                        L"pppq3_of_x_string", L"pppq3_with_respect_to_x_string"}};

int operate(sDEObject* relation, void* data)
{
    return construction::operate(kClass, relation, data, baseProc, [&](const DEMathKernel& mk, sDEObject* out) {
        void* flat = nullptr;
        void* curved = nullptr;
        auto* made = kernelHandle<sMKPoint3>(out);
        if (!made || !polarInputs(relation, kPolar, &flat, &curved))
            return 0;
        return mk.GetPolarPointByPlaneAndQuadric3(static_cast<sMKPlane3*>(flat), static_cast<sMKQuadric3*>(curved), made) > 0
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

int polarPointByPlaneAndQuadric3MessageProc(sDEObject* relation, int messageId, void* data)
{
    return de::barrier(-1, [&] { return dispatch(relation, messageId, data); });
}

} // namespace

bool registerPolarPointByPlaneAndQuadric3Class()
{
    return construction::registerClass(kClass, 0, polarPointByPlaneAndQuadric3MessageProc, baseProc);
}

} // namespace g3
