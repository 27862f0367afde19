// A document read from a file carries the values its objects had when it was written; after the
// engine recomputes them, a point on a curve or one solution of an intersection may come out
// elsewhere. The upgrade remembers where every named point and polynet edge was, recomputes, and
// then moves points back or swaps intersection solutions until the figure matches the file.
#include "app/application.h"

#include "helpers/engine-calls.h"
#include "helpers/failure.h"
#include "ids/ids.h"

#include "de/de-geometry-records.h"

#include <array>
#include <cmath>
#include <cwchar>
#include <map>

namespace app {

namespace {

// Builds up to this one wrote documents that need their links made again.
constexpr int kLastOldBuild = 316;
constexpr int kBuildWithoutVersion = 241;
constexpr int kCurrentBuild = 318;
constexpr double kTaskBudgetInMS = 200;
constexpr int kRecomputeSteps = 21;
constexpr int kRepairSteps = 6;

using Coordinates = std::array<double, 4>;

// What the file said about one named object: points fill `point` and `handle`, edges fill `ends`.
// `object` is a plain pointer, so the object must outlive the repairs.
struct Snapshot {
    sDEObject* object = nullptr;
    bool edge = false;
    bool defined = false;
    sMKPoint3* handle = nullptr;
    Coordinates point{};
    std::array<Coordinates, 2> ends{};
};

// Takes the number after the first parenthesis of the version text: "(316)" gives 316 and still
// counts as old, "(317)" does not. Without any text the build is 241 and so old; if no number can
// be read it is 318, and the links stay as they are.
int buildNumber(sDEObject* document)
{
    DEDocumentValues values{};
    if (send(document, id::get_document_values, &values) < 1)
        return kCurrentBuild;
    if (!values.versionText)
        return kBuildWithoutVersion;
    const wchar_t* open = std::wcschr(values.versionText, L'(');
    int build = 0;
    if (!open || DEParseInt(open + 1, nullptr, &build) != 1)
        return kCurrentBuild;
    return build;
}

// `steps` is an upper limit, as the loop ends early once the engine returns 0 or less. The
// recompute gets at most 21 slices of 200 ms, 4200 ms in all, and one repair at most 6, or 1200
// ms.
void runTasks(int steps)
{
    int step = 0;
    while (step++ < steps && DEProcessTasks(kTaskBudgetInMS) > 0)
        continue;
}

bool readCoordinates(const DEMathKernel* mk, const sMKPoint3* handle, Coordinates& xyzw)
{
    return handle && mk->GetPointDoubleCoordinates3(handle, xyzw.data()) == 0;
}

// The point's kernel handle, or null when it has none.
sMKPoint3* kernelHandle(sDEObject* point)
{
    sMKPoint3* handle = nullptr;
    return DEProcessMessage(point, de::id::get_kernel_handle, &handle) >= 0 ? handle : nullptr;
}

// Proportional homogeneous coordinates match: the mean of the 2x2 minors is below 2^-20.
bool positionsMatch(const Coordinates& a, const Coordinates& b)
{
    double sum = 0;
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            sum += std::fabs(b[i] * a[j] - a[i] * b[j]);
    const double mean = sum / 6;
    // frexp gives a fraction from 0.5 up to 1 and a power of two, so an exponent of -20 or less
    // means a mean below 2^-20. Zero gets exponent 0 and needs its own test. For (1,2,3,1) and
    // (2,4,6,2), one point at two scales, all minors are 0, the first being 2*2 - 1*4.
    int exponent = 0;
    std::frexp(mean, &exponent);
    return mean == 0 || exponent <= -20;
}

bool isOneOf(sDEObject* object, std::initializer_list<int> classes)
{
    for (int classId : classes)
        if (DEIsA(object, classId) > 0)
            return true;
    return false;
}

// Runs before the snapshots, so none of them can point to a part destroyed here. A subline or
// subplane goes if it has neither an ID nor the left-out state, and in old documents also if no
// relation controls it.
void removeStrayParts(sDEObject* document, bool old)
{
    sDEObjectSet* set = DECreateObjectSet();
    if (!set)
        return;
    for (sDEObject* member : membersOf(document, 0)) {
        if (!isOneOf(member, {id::subline3, id::subplane3}))
            continue;
        const bool unnamedHelper = DEGetID(member) == 0 && DEGetObjectStateBits(member, DE_STATE_LEFT_OUT) == 0;
        if (unnamedHelper || (old && !DEGetControllingRelation(member)))
            DEInsertObjectInSet(set, member);
    }
    DEExtendSetToOutputs(set);
    // One at a time: destroying an object may take others of the set with it, and each leaves the set.
    for (;;) {
        sDEObject* first = nullptr;
        sDEObjectStream stream{[](void* data, sDEObject* object) {
                                   *static_cast<sDEObject**>(data) = object;
                                   return 0;
                               },
                               &first};
        DEGetObjectsInSet(set, &stream);
        if (!first)
            break;
        DEDestroyObject(first);
    }
    DEDestroyObjectSet(set);
}

// The key is the negated ID, so the ordered map yields high IDs first: 3 and 7 are stored as -3
// and -7, and 7 is repaired before 3.
std::map<int, Snapshot> takeSnapshots(sDEObject* document, const DEMathKernel* mk)
{
    std::map<int, Snapshot> snapshots;
    for (sDEObject* point : membersOf(document, id::point3)) {
        if (DEGetID(point) == 0)
            continue;
        Snapshot s{point};
        s.defined = DEGetObjectStateBits(point, DE_STATE_DEFINED) != 0;
        if (s.defined) {
            s.handle = kernelHandle(point);
            // A point without a handle counts as undefined, as it does in restorePoint. If its
            // coordinates cannot be read it gets no snapshot and is left alone later.
            if (!s.handle)
                s.defined = false;
            else if (!readCoordinates(mk, s.handle, s.point))
                continue;
        }
        snapshots[-DEGetID(point)] = s;
    }
    for (sDEObject* edge : membersOf(document, id::edge_of_polynet3)) {
        if (DEGetID(edge) == 0)
            continue;
        sDEObject* subline = DEGetAttributeElement(edge, id::out_subline, 0);
        if (DEIsA(subline, id::subline3) <= 0)
            continue;
        // Only a segment with both vertices has two ends to put back; other sublines get no
        // snapshot.
        DESubline3Info info{};
        if (send(subline, id::get_subline3_info, &info) <= 0 || info.type != DE_SUBLINE_SEGMENT || info.nVertices < 2
            || !info.vertices)
            continue;
        Snapshot s{edge, true, true};
        if (!readCoordinates(mk, info.vertices[0], s.ends[0]) || !readCoordinates(mk, info.vertices[1], s.ends[1]))
            continue;
        snapshots[-DEGetID(edge)] = s;
    }
    return snapshots;
}

// Reads the outputs as 1, 0 and stores them as 0, 1, so the two points trade solutions, and a
// second call restores the order. The relation is recomputed here because restorePoint reads the
// new position right afterwards.
void swapOutputs(sDEObject* relation)
{
    std::array<sDEObject*, 2> outputs{DEGetAttributeElement(relation, id::out_points, 1),
                                      DEGetAttributeElement(relation, id::out_points, 0)};
    DESetAttribute(relation, id::out_points, 2, outputs.data());
    DEScheduleOperate(relation);
    runTasks(kRepairSteps);
}

void restorePoint(const Snapshot& s, const DEMathKernel* mk)
{
    sDEObject* relation = DEGetControllingRelation(s.object);
    if (!relation)
        return;
    bool definedNow = DEGetObjectStateBits(s.object, DE_STATE_DEFINED) != 0;
    Coordinates now{};
    if (definedNow) {
        sMKPoint3* handle = kernelHandle(s.object);
        if (!handle)
            definedNow = false;
        else if (!readCoordinates(mk, handle, now))
            return;
    }
    // Done if the point was and is undefined, or is defined at the same place. A change between
    // defined and undefined goes on to the repair.
    if (s.defined == definedNow && (!s.defined || positionsMatch(s.point, now)))
        return;
    if (isOneOf(relation, {id::free_point_on_conic3, id::free_point_on_line3, id::free_point_on_plane3,
                           id::vertex_of_polynet3, id::vertex_of_subline3, id::vertex_of_subplane3})) {
        if (!s.defined)
            return;
        Coordinates stored = s.point;
        send(relation, de::id::set_position_from_coordinates, stored.data());
        DEScheduleOperate(relation);
        runTasks(kRepairSteps);
    } else if (isOneOf(relation, {id::points_by_circle_and_sphere3, id::points_by_line_and_conic3,
                                  id::points_by_line_and_quadric3, id::points_by_plane_and_conic3,
                                  id::points_by_two_circles3, id::points_by_two_coplanar_circles3})) {
        // Moves both points at once. If the file had P and Q where the recompute gave Q and P, the
        // swap made for one point also settles the other, which then matches and is not swapped
        // again.
        swapOutputs(relation);
        // If the point is undefined now or was so in the file, there are no two positions to
        // compare, and the swap stays.
        if (DEGetObjectStateBits(s.object, DE_STATE_DEFINED) == 0 || !s.handle)
            return;
        sMKPoint3* handle = kernelHandle(s.object);
        Coordinates swapped{};
        if (handle && readCoordinates(mk, handle, swapped) && !positionsMatch(s.point, swapped))
            swapOutputs(relation);
    }
}

void restoreEdge(const Snapshot& s)
{
    // The first end fills slots 0 to 3, the second 4 to 7. Unlike points, edges are sent back
    // without a comparison.
    std::array<double, 8> ends{};
    std::copy(s.ends[0].begin(), s.ends[0].end(), ends.begin());
    std::copy(s.ends[1].begin(), s.ends[1].end(), ends.begin() + 4);
    send(s.object, de::id::set_position_from_coordinates, ends.data());
    runTasks(kRepairSteps);
}

// Gives -1 without a document or kernel, otherwise 1. The snapshots must come before the
// recompute, which replaces the positions read from the file, and the foldings are repaired last,
// when points and edges have been put back.
int upgrade(sDEObject* document)
{
    if (APP_FAILS(document != nullptr, "document != 0"))
        return -1;
    const DEMathKernel* mk = DEGetMathKernelInstance();
    if (APP_FAILS(mk != nullptr, "mk != 0"))
        return -1;
    const bool old = buildNumber(document) <= kLastOldBuild;
    if (old)
        for (sDEObject* member : membersOf(document, 0))
            send(member, de::id::link_attributes);
    removeStrayParts(document, old);
    const std::map<int, Snapshot> snapshots = takeSnapshots(document, mk);
    send(document, id::queue_document_tasks);
    runTasks(kRecomputeSteps);
    for (const auto& [key, s] : snapshots) {
        if (s.edge)
            restoreEdge(s);
        else
            restorePoint(s, mk);
    }
    for (sDEObject* folding : membersOf(document, id::polynet_free_folding_from_polynet3))
        send(folding, id::compatibility_repair_folding_context);
    DEProcessTasks(0);
    return 1;
}

} // namespace

} // namespace app

int de::operateNewDocument(sDEObject* document)
{
    return app::upgrade(document);
}
