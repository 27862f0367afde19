// pointhint3: a short-lived hint that shows where a point sits in space while the user constructs:
// marks where a circle around the point's foot crosses the unit grid of the ground plane, the foot
// and the point, and marks at whole heights up from the foot. Not saved, never a relation.
#include "de/de-barrier.h"
#include "de/de-geometry-records.h"
#include "ids/ids.h"
#include "kinds/kinds.h"

#include <cmath>

namespace g3 {

namespace {

using Rep = DEPointhintInfo;

DEMessageProc baseProc = nullptr;
constexpr int classId = id::pointhint3;
// The kinds of the curve and surface families pass this word too.
constexpr int creationWord = 0x1903f;
// Marks per pass: a point far out, or a radius that large, would otherwise loop for ever once
// adding 1 no longer changes the mark's place.
constexpr int kMaxMarksPerPass = 1000;

Rep* repOf(sDEObject* object)
{
    return static_cast<Rep*>(DEGetRep(object, classId));
}

class Marks {
public:
    explicit Marks(const MKGraphicDevice& device) : mDevice(device) {}

    void begin(int type)
    {
        const MKGraphicDeviceData record{1, type, 0, nullptr, nullptr};
        mDevice.process(mDevice.context, &record);
    }
    void end()
    {
        const MKGraphicDeviceData record{2, 0, 0, nullptr, nullptr};
        mDevice.process(mDevice.context, &record);
    }
    void vertex(double x, double y, double z)
    {
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
            return;
        const double point[4] = {x, y, z, 1.0};
        const MKGraphicDeviceData record{3, 0, 0, point, &mParameter};
        mDevice.process(mDevice.context, &record);
    }
    void setParameter(double p) { mParameter = p; }

private:
    const MKGraphicDevice& mDevice;
    double mParameter = 0;
};

// Where the circle of radius r around the foot crosses the lines at whole values of one axis;
// across is the foot's coordinate on that axis, along its coordinate on the other.
template <class Send>
void crossings(double across, double r, Send send)
{
    int marks = 0;
    for (double u = std::floor(across - r); u <= std::ceil(across + r) + 0.001 && marks < kMaxMarksPerPass;
         u += 1, ++marks)
        if (const double h = r * r - (u - across) * (u - across); h >= 0)
            send(u, std::sqrt(h));
}

int render(sDEObject* object, void* data)
{
    auto* dev = static_cast<DEGraphicDevice*>(data);
    if (G3_FAILS(dev != nullptr, "dev != 0"))
        return -1;
    const Rep* rep = repOf(object);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    if (!kind::isDefined(object) || dev->mkDevice.process == nullptr)
        return 0;
    const double cx = rep->x, cy = rep->y, cz = rep->z, r = rep->radius;
    Marks marks(dev->mkDevice);
    if (dev->mkDevice.flags & 2) {
        marks.begin(2);
        crossings(cx, r, [&](double u, double h) {
            marks.setParameter(cy - h);
            marks.vertex(u, cy - h, 0);
            marks.setParameter(cy + h);
            marks.vertex(u, cy + h, 0);
        });
        crossings(cy, r, [&](double u, double h) {
            marks.setParameter(cx - h);
            marks.vertex(cx - h, u, 0);
            marks.setParameter(cx + h);
            marks.vertex(cx + h, u, 0);
        });
        marks.vertex(cx, cy, 0);
        marks.vertex(cx, cy, cz);
        marks.end();
    }
    if (dev->mkDevice.flags & 1) {
        marks.begin(1);
        const double step = cz > 0 ? 1.0 : -1.0;
        if (std::fabs(cz) > 0) {
            double t = 0;
            int sent = 0;
            do {
                marks.vertex(cx, cy, t);
                t += step;
            } while (std::fabs(cz) > std::fabs(t) && ++sent < kMaxMarksPerPass);
        }
        marks.end();
    }
    return 0;
}

int setInfo(sDEObject* object, void* data)
{
    Rep* rep = repOf(object);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    if (G3_FAILS(data != nullptr, "xrep != 0"))
        return -1;
    *rep = *static_cast<const Rep*>(data);
    return 1;
}

int copyFrom(sDEObject* object, void* data)
{
    auto [source, rep] = kind::recordAndRep<sDEObject, repOf>(object, data, "xobject != 0");
    if (!rep)
        return -1;
    const Rep* xrep = repOf(source);
    if (G3_FAILS(xrep != nullptr, "xrep != 0"))
        return -1;
    *rep = *xrep;
    return baseProc(object, de::id::copy_from, data);
}

int createRep(sDEObject* object)
{
    Rep* rep = repOf(object);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    *rep = {0, 0, 0, 5.0};
    DESetObjectStateBits(object, DE_STATE_DEFINED, DE_STATE_DEFINED);
    int word = creationWord;
    return baseProc(object, de::id::create_rep, &word);
}

int dispatch(sDEObject* object, int messageId, void* data)
{
    switch (messageId) {
    case de::id::copy_from:
        return copyFrom(object, data);
    case de::id::create_rep:
        return createRep(object);
    case de::id::get_pick_rank:
        return 3;
    case de::id::render:
        return render(object, data);
    case id::set_pointhint_info:
        return setInfo(object, data);
    default:
        return baseProc(object, messageId, data);
    }
}

int pointhint3MessageProc(sDEObject* object, int messageId, void* data)
{
    return de::barrier(-1, [&] { return dispatch(object, messageId, data); });
}

} // namespace

bool registerPointhint3Class()
{
    return kind::registerKind(classId, de::id::geometric_object, sizeof(Rep), pointhint3MessageProc, baseProc);
}

} // namespace g3
