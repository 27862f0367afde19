// angle_by_three_points3: the angle at the second of three points, between the rays to the other
// two, in degrees, with an arc or, for a right angle, a square at the vertex. The third point may
// lie where the first does: the angle is then zero.
#include "helpers/intersection-utils.h"
#include "helpers/kernel-temporaries.h"
#include "measures/angle.h"

#include <algorithm>
#include <cmath>

namespace g3 {

namespace {

using namespace construction;
using namespace measure;
using namespace angle;

constexpr measure::Class kClass = angleClass(id::angle_by_three_points3, G3_SOURCE,
                                              {{id::in_points, 3, id::point3}}, true, false,
                                              L"angle_by_three_points_label_string");

// Within this many degrees of 90 an angle is drawn as right.
constexpr double rightTolerance = 0.001;

// A direction across d: its largest component and the larger of the other two swap places, one
// of them negated.
Vector across(const Vector& d)
{
    int i = 0;
    for (int k = 1; k < 3; ++k)
        if (std::fabs(d[k]) > std::fabs(d[i]))
            i = k;
    const int j1 = (i + 1) % 3;
    const int j2 = (i + 2) % 3;
    const int j = std::fabs(d[j2]) > std::fabs(d[j1]) ? j2 : j1;
    Vector n{0, 0, 0};
    n[i] = d[j];
    n[j] = -d[i];
    return n;
}

// The mark of the angle ABC at B = point 1, A = point 0, C = point 2: arms of the shorter side's
// length, at most 1, and a bisector point on the arc between their ends.
bool abtp3_setAngleMark(sDEObject* mark, sDEObject* relation, bool right)
{
    if (!mark || !relation)
        return false;
    const DEMathKernel* mk = kernel(kClass.relation);
    if (!mk)
        return false;
    Vector a, b, c;
    Vector* places[3] = {&a, &b, &c};
    for (int k = 0; k < 3; ++k) {
        auto* p = kernelHandle<sMKPoint3>(input(relation, id::in_points, k, id::point3));
        if (!p || !affine(*mk, p, places[k]->data()))
            return false;
    }
    Vector u = a - b;
    Vector v = c - b;
    const double r = std::min({length(u), length(v), 1.0});
    if (!normalise(u) || !normalise(v))
        return false;
    u = r * u;
    v = r * v;
    Vector w = u + v;
    if (!normalise(w)) {
        // A straight angle: the arms lie along the line, the bisector across it.
        TemporaryLine3 line(mk);
        sMKPoint3* pa = kernelHandle<sMKPoint3>(input(relation, id::in_points, 0, id::point3));
        sMKPoint3* pc = kernelHandle<sMKPoint3>(input(relation, id::in_points, 2, id::point3));
        Vector d;
        if (!line || mk->GetLineByTwoPoints3(pa, pc, line.get()) <= 0 || !direction(*mk, line.get(), d) || !normalise(d))
            return false;
        w = across(d);
        if (!normalise(w))
            return false;
        u = r * d;
        v = -r * d;
    }
    w = r * w;
    if (right) {
        u = squareSide * u;
        v = squareSide * v;
    }
    return setMark(mark, right, b, u, w, v);
}

int operate(sDEObject* relation, void* data)
{
    return measure::operate(kClass, relation, data, baseProc, [&](const DEMathKernel* mk, sMKReal* value, sDEObject* mark) {
        sMKPoint3* p[3] = {};
        for (int k = 0; k < 3; ++k)
            p[k] = kernelHandle<sMKPoint3>(input(relation, id::in_points, k, id::point3));
        // The vertex comes first.
        if (!value || !p[0] || !p[1] || !p[2] || mk->GetAngleByThreePoints3(p[1], p[0], p[2], degrees, value) < 1)
            return Outcome{noValue, false};
        double degreesValue = 0;
        mk->GetRealDoubleValue(value, &degreesValue);
        const bool right = std::fabs(degreesValue - 90.0) < rightTolerance;
        return Outcome{usable, abtp3_setAngleMark(mark, relation, right)};
    });
}

Step describe(sDEObject* relation, void* data)
{
    return construction::describe(kClass.relation, relation, data, L"abtp3_description_string",
                                  {{id::in_points, 0, 0}, {id::in_points, 1, 0}, {id::in_points, 2, 0}});
}

// The same vertex, and the same outer points in either order.
bool sameAngle(sDEObject* relation, sDEObject* other)
{
    auto at = [](sDEObject* r, int k) { return input(r, id::in_points, k); };
    if (at(relation, 1) != at(other, 1))
        return false;
    const bool same = at(relation, 0) == at(other, 0) && at(relation, 2) == at(other, 2);
    const bool swapped = at(relation, 0) == at(other, 2) && at(relation, 2) == at(other, 0);
    return same || swapped;
}

// A point pick that differs from the earlier ones; the third may coincide with the first in
// value, for an angle of zero.
bool takes(const DEProcessConstructorInput* pci, int index)
{
    sDEObject* pick = pickAt(pci, index);
    if (!isPoint(pick))
        return false;
    for (int earlier = 0; earlier < index; ++earlier) {
        sDEObject* other = pickAt(pci, earlier);
        if (pick == other || de::areOutputsEqual(pick, other) == 1)
            return false;
        if (!(index == 2 && earlier == 0) && de::sameNumericalObjects(pick, other) == 1)
            return false;
    }
    return true;
}

void showSegment(DEProcessConstructorInput* pci, sDEObject* from, sDEObject* to)
{
    kind::Made hint = kind::makeRelation(pci->owner, id::segment_by_two_points3, {{id::in_points, {from, to}}},
                                         id::subline3, id::out_subline);
    if (!hint.relation)
        return;
    handTo(pci->hints, hint.relation);
    handTo(pci->hints, hint.output);
}

int processConstructorInput(void* data)
{
    auto* pci = static_cast<DEProcessConstructorInput*>(data);
    if (auto early = measure::opening(kClass, pci, 3))
        return *early;
    for (int i = 0; i < pci->nInput; ++i)
        if (!takes(pci, i))
            return 0;
    sDEObject** picks = pci->input;
    if (pci->nInput == 1) {
        pci->prompt = promptOf(L"abtp3_angle_by_x_string");
        return 1;
    }
    if (pci->nInput == 2) {
        pci->prompt = promptOf(L"abtp3_defined_in_x_string");
        if (pci->hover)
            showSegment(pci, picks[0], picks[1]);
        return 1;
    }
    pci->prompt = promptOf(L"abtp3_and_by_x_string");
    if (pci->hover) {
        showSegment(pci, picks[1], picks[0]);
        showSegment(pci, picks[1], picks[2]);
    }
    return complete(kClass, pci, {{id::in_points, {picks[0], picks[1], picks[2]}}}, nullptr, true);
}

constexpr measure::Behaviour kBehaviour{operate, describe, processConstructorInput, incidentWhenSame<sameAngle>, true};

} // namespace

bool registerAngleByThreePoints3Class()
{
    return measure::registerClass<kClass, kBehaviour>();
}

} // namespace g3
