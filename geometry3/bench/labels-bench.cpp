// The document's label search: the interface tries picks around the pointer until a label takes
// one, each try a placement (set_label_anchor_from_pick), an operate and an anchor request. One
// benchmark per label class times tries whose rays fail to place or anchor the label where the
// class can fail (taken_share 0), tries that the class always takes, and tries on a plane and a
// triangle seen edge-on, which slide the label. tries_5000_over_goal is the time of 5,000 tries as
// a share of 30 frame budgets (0.5 s); the goal is at most 1.
#include "figures.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>

namespace {

using namespace bench;

constexpr double goalMs = 30 * frameBudgetMs;
constexpr int triesPerSearch = 5000;

// The text must be in the form the class itself parses, since the value goes in through its own
// parse_element handler. No relation computes this object, so its defined state is set by hand.
sDEObject* valued(sDEObject* document, int classId, const wchar_t* text)
{
    sDEObject* o = DECreateObject(classId, document, nullptr);
    DEElement value{de::id::value, text};
    DEProcessMessage(o, de::id::parse_element, &value);
    DESetObjectStateBits(o, DE_STATE_DEFINED, DE_STATE_DEFINED);
    return o;
}

// Unlike valued, this lets a relation compute the net from two opposite corners of a unit cube.
// Input and output are both attached before link_attributes, and operate comes last because it
// fills the net that is returned.
sDEObject* box(sDEObject* document)
{
    sDEObject* relation = DECreateObject(g3::id::box_by_two_points3, document, nullptr);
    sDEObject* net = DECreateObject(g3::id::polynet3, document, nullptr);
    sDEObject* corners[2] = {fixedPoint(document, 0, 0, 0), fixedPoint(document, 1, 1, 1)};
    DESetAttribute(relation, g3::id::in_points, 2, corners);
    DESetAttribute(relation, g3::id::out_polynet, 1, &net);
    DEProcessMessage(relation, de::id::link_attributes, nullptr);
    DEProcessMessage(relation, de::id::operate, nullptr);
    return net;
}

sDEObject* vector(sDEObject* document)
{
    sDEObject* v = valued(document, g3::id::vector3, L"(3,0,0)");
    // The origin is a separate element from the value, so it takes a second parse on the same
    // object.
    DEElement origin{g3::id::origin, L"(0,0,0,1)"};
    DEProcessMessage(v, de::id::parse_element, &origin);
    return v;
}

sDEObject* distanceMark(sDEObject* document)
{
    sDEObject* mark = DECreateObject(g3::id::distance_mark3, document, nullptr);
    DEDistanceMark3Info info{{0, 0, 0}, {1, 0, 0}, {0, 0, 0.8}};
    DEProcessMessage(mark, g3::id::set_distance_mark3_info, &info);
    return mark;
}

// The kernel writes straight into the conic's own handles: get_conic3_info fills the zeroed info
// with them, the calls below compute into them, and set_conic3_info hands the result back with its
// type.
sDEObject* circle(sDEObject* document)
{
    const DEMathKernel* mk = DEGetMathKernelInstance();
    sDEObject* c = DECreateObject(g3::id::conic3, document, nullptr);
    DEConic3Info info{};
    DEProcessMessage(c, g3::id::get_conic3_info, &info);
    // This handle and the centre's are borrowed from document objects, so only the real created
    // here is destroyed.
    sMKPlane3* base = nullptr;
    DEProcessMessage(groundPlane(document), de::id::get_kernel_handle, &base);
    sMKPoint3* centre = nullptr;
    DEProcessMessage(fixedPoint(document, 0, 0, 0), de::id::get_kernel_handle, &centre);
    sMKReal* r = mk->CreateReal();
    mk->SetRealDoubleValue(1, r);
    mk->GetCircleOnPlaneByCenterAndRadius3(base, centre, r, info.conic);
    mk->DestroyReal(r);
    // The plane is derived from the conic, so the circle must be computed first.
    mk->GetPlaneOfConic3(info.conic, info.plane);
    info.type = 7;
    DEProcessMessage(c, g3::id::set_conic3_info, &info);
    DESetObjectStateBits(c, DE_STATE_DEFINED, DE_STATE_DEFINED);
    return c;
}

// Works as circle does, through the quadric's own handle, but needs no base plane.
sDEObject* sphere(sDEObject* document)
{
    const DEMathKernel* mk = DEGetMathKernelInstance();
    sDEObject* q = DECreateObject(g3::id::quadric3, document, nullptr);
    DEQuadric3Info info{};
    DEProcessMessage(q, g3::id::get_quadric3_info, &info);
    sMKPoint3* centre = nullptr;
    DEProcessMessage(fixedPoint(document, 0, 0, 0), de::id::get_kernel_handle, &centre);
    sMKReal* r = mk->CreateReal();
    mk->SetRealDoubleValue(1, r);
    mk->GetSphereByCenterAndRadius3(centre, r, info.quadric);
    mk->DestroyReal(r);
    info.type = DE_QUADRIC_SPHERE;
    DEProcessMessage(q, g3::id::set_quadric3_info, &info);
    DESetObjectStateBits(q, DE_STATE_DEFINED, DE_STATE_DEFINED);
    return q;
}

struct Case {
    int labelClass;
    // A plain function pointer, so the table can hold only named functions and lambdas without
    // captures. It is called once the benchmark's document exists.
    sDEObject* (*object)(sDEObject* document);
    // Where the tries' rays start, falling along direction.
    std::array<double, 3> origin;
    std::array<double, 3> direction;
};

// A row's index is the benchmark's argument, so reordering rows renumbers the results. Rays
// falling from (9, 9, 5) pass well outside the unit circle, the sphere and the box, and the
// plane's ray runs parallel to it at height 5.
const Case kCases[] = {
    {g3::id::label_of_point3, [](sDEObject* d) { return fixedPoint(d, 1, 2, 3); }, {0, 0, 5}, {0, 0, -1}},
    {g3::id::label_of_vector3, vector, {0, 0, 5}, {0, 0, -1}},
    {g3::id::label_of_distance_mark3, distanceMark, {0, 0, 5}, {0, 0, -1}},
    {g3::id::label_of_angle_mark3, [](sDEObject* d) { return fixedPoint(d, 0, 0, 0); }, {0, 0, 5}, {0, 0, -1}},
    {g3::id::label_of_line3, [](sDEObject* d) { return valued(d, g3::id::subline3, L"(0,0,0,1)(4,0,0,1)"); }, {9, 9, 5}, {0, 0, -1}},
    {g3::id::label_of_subline3, [](sDEObject* d) { return valued(d, g3::id::subline3, L"(1,1,1,1)(1,1,1,1)"); }, {9, 9, 5}, {0, 0, -1}},
    {g3::id::label_of_subconic3, [](sDEObject* d) { return valued(d, g3::id::subconic3, L"(1,0,0,1)(0,1,0,1)(-1,0,0,1)"); },
     {9, 9, 5}, {0, 0, -1}},
    {g3::id::label_of_conic3, circle, {9, 9, 5}, {0, 0, -1}},
    {g3::id::label_of_quadric3, sphere, {9, 9, 5}, {0, 0, -1}},
    {g3::id::label_of_plane3, groundPlane, {9, 9, 5}, {1, 0, 0}},
    {g3::id::label_of_subplane3, triangle, {3, -10, 0.1}, {0, 1, 0}},
    {g3::id::label_of_polynet3, box, {9, 9, 5}, {0, 0, -1}},
};

void BM_LabelPlacementTries(benchmark::State& state)
{
    const Case& c = kCases[state.range(0)];
    // Each call starts and ends its own engine, because the library may call this function several
    // times while it settles the iteration count.
    DEInitialize(L"h64", "lib");
    InitModule();
    sDEObject* document = DECreateObject(de::id::object, nullptr, nullptr);
    sDEObject* label = DECreateObject(c.labelClass, document, nullptr);
    sDEObject* object = c.object(document);
    DESetAttribute(label, g3::id::in_object, 1, &object);
    DEProcessMessage(label, de::id::link_attributes, nullptr);
    DEProcessMessage(label, de::id::operate, nullptr);
    // The label is placed once on its object first, as the search starts from a label in place.
    DEPickVector pv{};
    pv.hasRay = true;
    const double above[3] = {0.5, 0.2, 5};
    const double down[3] = {0, 0, -1};
    std::copy(above, above + 3, pv.origin);
    std::copy(down, down + 3, pv.direction);
    DEProcessMessage(label, de::id::set_label_anchor_from_pick, &pv);
    DEProcessMessage(label, de::id::operate, nullptr);
    // Only the direction is replaced here, as the loop rewrites the origin on every try.
    std::copy(c.direction.begin(), c.direction.end(), pv.direction);
    long tries = 0;
    long taken = 0;
    double anchor[4];
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // The search walks around the pointer: the ray moves a little each try.
        const double step = 0.001 * double(tries++ % 100);
        // The offset runs from 0 to 0.099 along x and then repeats: try 250 is shifted by 0.05.
        pv.origin[0] = c.origin[0] + step;
        pv.origin[1] = c.origin[1];
        pv.origin[2] = c.origin[2];
        const int placed = DEProcessMessage(label, de::id::set_label_anchor_from_pick, &pv);
        // Operate runs even when the placement failed, so its cost counts in every try.
        DEProcessMessage(label, de::id::operate, nullptr);
        // The anchor is requested only after a successful placement, so a try that fails to place
        // sends one message fewer.
        taken += placed == 1 && DEProcessMessage(label, de::id::get_label_anchor, anchor) == 1 ? 1 : 0;
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    // At 0.05 ms a try, 5,000 tries take 250 ms, which is 0.5 of the 500 ms goal. The max avoids
    // dividing by zero if the loop never ran.
    state.counters["tries_5000_over_goal"] = ms / double(std::max<long>(tries, 1)) * triesPerSearch / goalMs;
    state.counters["taken_share"] = double(taken) / double(std::max<long>(tries, 1));
    DEDestroyObject(document);
    DETerminate();
}

// DenseRange includes both ends, hence the minus one: 12 rows give arguments 0 to 11.
BENCHMARK(BM_LabelPlacementTries)->DenseRange(0, int(std::size(kCases)) - 1)->Unit(benchmark::kMicrosecond);

} // namespace
