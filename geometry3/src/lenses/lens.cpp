// lens: the base of the lenses that give a 3D view its projection. It holds the zoom factor that
// a free lens drives; the lenses derived from it make the matrix.
#include "lenses/lens.h"

#include "de/de-message-proc.h"
#include "helpers/failure.h"

namespace g3 {

namespace {

struct Rep {
    double scale;
};

constexpr lens::Number<Rep> numbers[] = {{id::scale, &Rep::scale, 3}};
constinit lens::Kind<Rep> kind{id::lens, de::id::object, G3_SOURCE, Rep{1.0}, numbers, "rep2 != 0", "rep2 != 0"};

int getLensScale(sDEObject* object, void* data)
{
    auto* result = static_cast<double*>(data);
    if (G3_FAILS(result != nullptr, "result != 0"))
        return -1;
    Rep* rep = kind.repOf(object);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    *result = rep->scale;
    return 0;
}

// Only the free lens sets the scale, and it notifies the lens's observers itself.
int setLensScale(sDEObject* object, void* data)
{
    auto* src = static_cast<const double*>(data);
    if (G3_FAILS(src != nullptr, "src != 0"))
        return -1;
    Rep* dst = kind.repOf(object);
    if (G3_FAILS(dst != nullptr, "dst != 0"))
        return -1;
    dst->scale = *src;
    return 0;
}

int dispatch(sDEObject* object, int messageId, void* data)
{
    switch (messageId) {
    case id::get_lens_scale:
        return getLensScale(object, data);
    case id::set_lens_scale:
        return setLensScale(object, data);
    default:
        return kind.message(object, messageId, data);
    }
}

} // namespace

bool registerLensClass()
{
    return kind.registerClass(de::messageProc<dispatch>);
}

} // namespace g3
