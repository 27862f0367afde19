// angle_by_line_and_plane3: the angle between a line and a plane, in degrees, with a unit arc at
// their meeting point from the line's foot in the plane to the line, or a square when the line
// stands perpendicular on the plane.
#include "helpers/kernel-temporaries.h"
#include "measures/angle.h"

#include <cmath>

namespace g3 {

namespace {

using namespace construction;
using namespace measure;
using namespace angle;

// Marked, with the dimension not sent first. The inputs have separate ids, so line and plane are
// told apart by role and not by position.
constexpr measure::Class kClass = angleClass(id::angle_by_line_and_plane3, G3_SOURCE,
                                              {{id::in_line, 1, id::line3}, {id::in_plane, 1, id::plane3}}, true, false,
                                              L"angle_by_line_and_plane_label_string");

// A direction in the plane of normal n: its largest component and the next one swap places, one
// of them negated.
Vector across(const Vector& n)
{
    // The result is perpendicular to n because the two products cancel: -n[j]*n[i] + n[i]*n[j] =
    // 0. Starting from the largest component keeps the result from vanishing for a nonzero n. For
    // n = (0, 0, 1), i is 2 and j is 0, which gives (1, 0, 0).
    int i = 0;
    for (int k = 1; k < 3; ++k)
        if (std::fabs(n[k]) > std::fabs(n[i]))
            i = k;
    const int j = (i + 1) % 3;
    Vector a{0, 0, 0};
    a[i] = -n[j];
    a[j] = n[i];
    return a;
}

// The meeting point O, the line's direction d turned to the plane's side of the normal n, and the
// foot F of the perpendicular from O + d.
bool frame(const DEMathKernel& mk, sMKLine3* line, sMKPlane3* plane, Vector& o, Vector& d, Vector& f)
{
    TemporaryLine3 perpendicular(&mk);
    TemporaryVector3 normal(&mk);
    TemporaryPoint3 meeting(&mk), top(&mk), foot(&mk);
    if (!perpendicular || !normal || !meeting || !top || !foot)
        return false;
    // Without one finite meeting point there is no vertex to draw at, so a line parallel to the
    // plane gets no mark.
    if (mk.GetPointByLineAndPlane3(plane, line, meeting.get()) != 1 || !affine(mk, meeting.get(), o.data()))
        return false;
    double abcd[4];
    if (mk.GetPlaneDoubleCoordinates3(plane, abcd) < 0)
        return false;
    // The first three plane coordinates are the normal. It has to be of unit length for the sign
    // test and for the perpendicular through O + d.
    Vector n{abcd[0], abcd[1], abcd[2]};
    if (!normalise(n) || mk.SetVectorDoubleCoordinates3(n.data(), normal.get()) < 0)
        return false;
    if (!direction(mk, line, d) || !normalise(d))
        return false;
    // Turning d to the normal's side keeps the drawn angle at 90 degrees or less. With n = (0, 0,
    // 1) and d = (0, 0.6, -0.8) the product is -0.8, so d becomes (0, -0.6, 0.8) and the foot lies
    // at O + (0, -0.6, 0).
    if (d[0] * n[0] + d[1] * n[1] + d[2] * n[2] < 0)
        d = -1.0 * d;
    // The weight 1.0 makes O + d a finite point one unit from O, so the foot is never further than
    // one unit from O.
    const Vector q = o + d;
    const double xyzw[4] = {q[0], q[1], q[2], 1.0};
    return mk.SetPointDoubleCoordinates3(xyzw, top.get()) >= 0
        && mk.GetLineByPointAndVector3(top.get(), normal.get(), perpendicular.get()) == 1
        && mk.GetPointByLineAndPlane3(plane, perpendicular.get(), foot.get()) == 1 && affine(mk, foot.get(), f.data());
}

bool ablap3_setAngleMark(sDEObject* mark, sDEObject* relation)
{
    if (!mark || !relation)
        return false;
    const DEMathKernel* mk = kernel(kClass.relation);
    if (!mk)
        return false;
    auto* line = kernelHandle<sMKLine3>(input(relation, id::in_line, 0, id::line3));
    auto* plane = kernelHandle<sMKPlane3>(input(relation, id::in_plane, 0, id::plane3));
    Vector o, d, f;
    if (!line || !plane || !frame(*mk, line, plane, o, d, f))
        return false;
    double abcd[4];
    mk->GetPlaneDoubleCoordinates3(plane, abcd);
    Vector a = f - o;
    bool right = false;
    // The foot falls on O when the line is perpendicular to the plane, so f - o has no usable
    // direction. Every direction in the plane is then at 90 degrees to the line, and across picks
    // one of them for the first arm.
    if (!normalise(a)) {
        Vector n{abcd[0], abcd[1], abcd[2]};
        normalise(n);
        a = across(n);
        if (!normalise(a))
            return false;
        right = true;
    }
    Vector b = d;
    normalise(b);
    // The sum of two unit vectors halves the angle between them. It cannot vanish here, as the
    // arms are at most 90 degrees apart and the sum is at least about 1.41 long.
    Vector w = a + b;
    normalise(w);
    // Only the arms shrink; w keeps length 1 and becomes the square's far corner. Arms (1, 0, 0)
    // and (0, 0, 1) turn into (0.707, 0, 0) and (0, 0, 0.707), whose sum is w.
    if (right) {
        a = squareSide * a;
        b = squareSide * b;
    }
    return setMark(mark, right, o, a, w, b);
}

int operate(sDEObject* relation, void* data)
{
    return measure::operate(kClass, relation, data, baseProc, [&](const DEMathKernel* mk, sMKReal* value, sDEObject* mark) {
        auto* line = kernelHandle<sMKLine3>(input(relation, id::in_line, 0, id::line3));
        auto* plane = kernelHandle<sMKPlane3>(input(relation, id::in_plane, 0, id::plane3));
        if (!value || !line || !plane || mk->GetAngleByLineAndPlane3(line, plane, degrees, value) < 1)
            return Outcome{noValue, false};
        // The number stays usable when the mark cannot be set; the second field reports the mark
        // on its own.
        return Outcome{usable, ablap3_setAngleMark(mark, relation)};
    });
}

Step describe(sDEObject* relation, void* data)
{
    return construction::describe(kClass.relation, relation, data, L"ablap3_description_string",
                                  {{id::in_line, 0, 0}, {id::in_plane, 0, 0}});
}

bool sameLineAndPlane(sDEObject* relation, sDEObject* other)
{
    return input(relation, id::in_line) == input(other, id::in_line)
        && input(relation, id::in_plane) == input(other, id::in_plane);
}

int processConstructorInput(void* data)
{
    auto* pci = static_cast<DEProcessConstructorInput*>(data);
    if (auto early = measure::opening(kClass, pci, 2))
        return *early;
    // The picks may come in either order, but each role is filled once, so a second line or a
    // second plane is refused. After two accepted picks both indices are therefore set.
    int line = -1, plane = -1;
    for (int i = 0; i < pci->nInput; ++i) {
        sDEObject* pick = pickAt(pci, i);
        if (line < 0 && DEIsA(pick, id::line3) > 0)
            line = i;
        else if (plane < 0 && DEIsA(pick, id::plane3) > 0)
            plane = i;
        else
            return 0;
    }
    if (pci->nInput == 1) {
        pci->prompt = promptOf(L"ablap3_angle_by_x_string");
        return 1;
    }
    pci->prompt = promptOf(L"ablap3_and_x_string");
    // The inputs are handed over by role, so picking the plane first builds the same relation as
    // picking the line first.
    return complete(kClass, pci, {{id::in_line, {pci->input[line]}}, {id::in_plane, {pci->input[plane]}}}, nullptr, true);
}

constexpr measure::Behaviour kBehaviour{operate, describe, processConstructorInput, incidentWhenSame<sameLineAndPlane>,
                                        true};

} // namespace

bool registerAngleByLineAndPlane3Class()
{
    return measure::registerClass<kClass, kBehaviour>();
}

} // namespace g3
