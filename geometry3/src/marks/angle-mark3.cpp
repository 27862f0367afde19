// angle_mark3: an arc at the vertex of an angle, from the end of one arm through the bisector to
// the end of the other, or for a right angle the two outer sides of a square.
#include "de/de-barrier.h"
#include "de/de-kernel-temporaries.h"
#include "helpers/kernel-temporaries.h"
#include "ids/ids.h"
#include "kinds/behaviour.h"
#include "marks/mark.h"

namespace g3 {

namespace {

using Rep = DEAngleMark3Info;
using TemporaryConic3 = de::Temporary<sMKConic3, &DEMathKernel::CreateConic3, &DEMathKernel::DestroyConic3>;
using TemporaryConicSubset3 =
    de::Temporary<sMKConicSubset3, &DEMathKernel::CreateConicSubset3, &DEMathKernel::DestroyConicSubset3>;

// Bound by reference as a template argument, so the dispatch reads its value at each message
// rather than the null it starts with.
DEMessageProc baseProc = nullptr;
constexpr mark::Kind kKind{{id::angle_mark3, kind::curveCreationWord, nullptr, id::label_of_angle_mark3, 2},
                           id::get_angle_mark3_info,
                           id::set_angle_mark3_info};

// The kernel takes the point the arc passes through third, after both ends. The arc must be built
// before it is clipped to the device's curveClip, and clipped before it is drawn; the first
// failing step skips the rest and gives false.
bool drawArc(const DEMathKernel& mk, const DEGraphicDevice& dev, const sMKPoint3* first, const sMKPoint3* through,
             const sMKPoint3* second)
{
    TemporaryConic3 conic(&mk);
    TemporaryConicSubset3 arc(&mk);
    return conic && arc && mk.GetCircleArcByThreePoints3(first, second, through, nullptr, conic.get(), arc.get()) > 0
        && mk.ClipConicSubset3(arc.get(), conic.get(), dev.curveClip) >= 0
        && mk.DiscretizeGraphicConic3(arc.get(), conic.get(), &dev.mkDevice) >= 0;
}

int draw(sDEObject* object, DEGraphicDevice& dev, const DEMathKernel& mk)
{
    Rep* rep = mark::repOf<Rep>(kKind, object);
    if (G3_FAILS(rep != nullptr, "rep != 0"))
        return -1;
    const double* corners[3] = {rep->firstArm, rep->bisector, rep->secondArm};
    TemporaryPoint3 points[3] = {TemporaryPoint3(&mk), TemporaryPoint3(&mk), TemporaryPoint3(&mk)};
    bool valid = true;
    for (int i = 0; i < 3; ++i) {
        const double xyzw[4] = {corners[i][0], corners[i][1], corners[i][2], 1.0};
        valid = valid && points[i] && mk.SetPointDoubleCoordinates3(xyzw, points[i].get()) >= 0;
    }
    // A circle needs three distinct points, so the pairs 0-1, 1-2 and 2-0 are compared; an answer
    // other than 0, an error included, rules the arc out.
    for (int i = 0; valid && i < 3; ++i)
        valid = mk.ArePointsEqual3(points[i].get(), points[(i + 1) % 3].get()) == 0;
    // The square comes straight from the record's coordinates and needs no circle. The bisector
    // corner is sent twice because the vertices go in pairs, one for each side; valid still
    // decides the answer.
    if (rep->right) {
        const MKGraphicDevice& device = dev.mkDevice;
        mark::begin(device, 2);
        mark::vertex(device, rep->firstArm, 0);
        mark::vertex(device, rep->bisector, 1.0);
        mark::vertex(device, rep->bisector, 1.0);
        mark::vertex(device, rep->secondArm, 0);
        mark::end(device);
    } else if (valid) {
        valid = drawArc(mk, dev, points[0].get(), points[1].get(), points[2].get());
    }
    return valid ? 0 : -1;
}

constexpr mark::Behaviour<Rep> kBehaviour{kind::renderDefined<draw>};

} // namespace

bool registerAngleMark3Class()
{
    return mark::registerKind<kKind, kBehaviour, baseProc>();
}

} // namespace g3
