#include "helpers/intersection-utils.h"

#include "de/de-streams.h"
#include "helpers/failure.h"
#include "helpers/geometry3-utils.h"
#include "helpers/zero.h"
#include "ids/ids.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <memory_resource>
#include <vector>

namespace de {

namespace {

using Homogeneous = std::array<double, 4>;

template <class Objects>
int appendObject(Objects& target, sDEObject* object)
{
    target.push_back(object);
    return 1;
}

// The objects that the controlling relation of object streams as lying on its output; false when
// the relation fails.
template <class Objects>
bool incidentObjects(sDEObject* object, Objects& incident)
{
    sDEObject* relation = DEGetControllingRelation(object);
    if (!relation)
        return true;
    streams::ObjectStreamTo<Objects, appendObject<Objects>> toIncident(incident);
    sDEObjectStream stream = toIncident.stream();
    return DEProcessMessage(relation, id::stream_incident_objects, &stream) >= 0;
}

// Those objects whose own construction puts them on other as well.
template <class Objects>
void appendIncidentTo(const Objects& incident, sDEObject* other, Objects& out)
{
    for (sDEObject* q : incident) {
        sDEObject* relation = q ? DEGetControllingRelation(q) : nullptr;
        if (relation && DEProcessMessage(relation, id::is_incident_to, other) == 1)
            out.push_back(q);
    }
}

template <class Objects>
int commonObjects(sDEObject* a, sDEObject* b, Objects& out)
{
    if (!a || !b)
        return -1;
    out.clear();
    Objects onA(out.get_allocator());
    Objects onB(out.get_allocator());
    if (!incidentObjects(a, onA))
        return -1;
    appendIncidentTo(onA, b, out);
    if (!incidentObjects(b, onB))
        return -1;
    appendIncidentTo(onB, a, out);
    for (sDEObject* p : onA)
        for (sDEObject* q : onB)
            if (p && p == q)
                out.push_back(p);
    return static_cast<int>(out.size());
}

bool normalized(Homogeneous& p)
{
    const double length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2] + p[3] * p[3]);
    if (g3::isZero(length, g3::intersectionExponentBound))
        return false;
    for (double& x : p)
        x /= length;
    return true;
}

// p and -p are one point: the candidate takes the known point's sign at the first coordinate
// where both are non-zero and their signs differ.
void matchSign(const Homogeneous& known, Homogeneous& candidate)
{
    for (int i = 0; i < 4; ++i)
        if (known[i] != 0 && candidate[i] != 0 && (known[i] < 0) != (candidate[i] < 0)) {
            for (double& x : candidate)
                x = -x;
            return;
        }
}

double distance(const Homogeneous& a, const Homogeneous& b)
{
    double sum = 0;
    for (int i = 0; i < 4; ++i)
        sum += (a[i] - b[i]) * (a[i] - b[i]);
    return std::sqrt(sum);
}

} // namespace

int sameNumericalObjects(sDEObject* a, sDEObject* b)
{
    a = DEDereference(a);
    b = DEDereference(b);
    if (!a || !b || DEIsA(a, g3::id::point3) <= 0 || DEIsA(b, g3::id::point3) <= 0)
        return 0;
    sMKPoint3* pa = getMKPoint3(a);
    sMKPoint3* pb = getMKPoint3(b);
    if (!pa || !pb)
        return 0;
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (G3_FAILS(mk != nullptr, "mk != 0"))
        return -1;
    int equal = mk->ArePointsEqual3(pa, pb);
    return equal < 0 ? -1 : equal == 1 ? 1 : 0;
}

int getCommonObjects(sDEObject* a, sDEObject* b, std::vector<sDEObject*>& out)
{
    return commonObjects(a, b, out);
}

int undefineKnownIntersectionPoints(sDEObject* a, sDEObject* b, int stride, int count, double* points, bool* defined)
{
    if (count <= 0 || !points || !defined)
        return -1;
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (G3_FAILS(mk != nullptr, "mk != 0"))
        return -1;
    // Every intersection asks this on every step, of a handful of objects: the lists live on the
    // stack unless a figure puts unusually many objects on its inputs.
    std::array<std::byte, 1024> room;
    std::pmr::monotonic_buffer_resource arena(room.data(), room.size());
    std::pmr::vector<sDEObject*> common(&arena);
    if (commonObjects(a, b, common) < 0)
        return -1;
    std::pmr::vector<Homogeneous> known(&arena);
    for (sDEObject* object : common) {
        if (DEIsA(object, g3::id::point3) <= 0)
            continue;
        sMKPoint3* handle = nullptr;
        Homogeneous p;
        if (DEProcessMessage(object, id::get_kernel_handle, &handle) < 0 || mk->GetPointDoubleCoordinates3(handle, p.data()) != 0)
            return -1;
        known.push_back(p);
    }
    std::pmr::vector<int> candidates(&arena);
    for (int i = 0; i < count; ++i)
        if (defined[i])
            candidates.push_back(i);
    for (Homogeneous k : known) {
        if (!normalized(k))
            return -1;
        int nearest = -1;
        double best = 0;
        for (int i : candidates) {
            const double* computed = points + static_cast<std::ptrdiff_t>(stride) * i;
            Homogeneous c{computed[0], computed[1], computed[2], computed[3]};
            if (!normalized(c))
                return -1;
            matchSign(k, c);
            const double d = distance(c, k);
            // Only a distance nearer by more than the tolerance replaces the earlier candidate.
            if (nearest < 0 || (d - best < 0 && !g3::isZero(d - best, g3::intersectionExponentBound))) {
                nearest = i;
                best = d;
            }
        }
        if (nearest >= 0)
            defined[nearest] = false;
    }
    return 0;
}

} // namespace de
