// Dragging a vertex of a figure placed on the plane z = 0 about a centre: a vertex of a reference
// solid off the base plane (the largest solid the kernel has a net of), carried round the axis
// along its circle, and a vertex of the regular polygon {1000}, turned and scaled in the plane.
// One step is the drag event and the tasks, which recompute the figure. The floor recomputes the
// same figure with bare kernel calls. Counters: p95_ms, the 95th percentile of a step;
// p95_over_budget, its share of the 1/60 s a frame may take; p95_over_goal, its share of a
// quarter of that frame; ratio_to_floor, the mean step against the floor's.
#include "figures.h"

#include "de/de-streams.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace bench;

constexpr double goalMs = 0.25 * frameBudgetMs;
// The kept vertex of every figure starts this far from the centre.
constexpr double radius = 5;

// The element vertex_position of a kept vertex at (radius, 0, 0) of the plane.
std::wstring keptVertex(sDEObject* plane)
{
    const DEMathKernel* mk = DEGetMathKernelInstance();
    sMKPlane3* handle = nullptr;
    DEProcessMessage(plane, de::id::get_kernel_handle, &handle);
    sMKPoint3* p = mk->CreatePoint3();
    const double xyzw[4] = {radius, 0, 0, 1};
    mk->SetPointDoubleCoordinates3(xyzw, p);
    sMKPlaneParameter3* position = mk->CreatePlaneParameter3();
    sMKVector3* vector = mk->CreateVector3();
    const double v[3] = {radius, 0, 0};
    mk->SetVectorDoubleCoordinates3(v, vector);
    std::wstring text;
    MKOutStreamToString toText(text);
    sMKOutStream stream = toText.stream();
    mk->GetParameterFromPlanePoint3(p, handle, position);
    mk->SerializePlaneParameter3(position, &stream);
    mk->SerializeVector3(vector, &stream);
    mk->DestroyPoint3(p);
    mk->DestroyPlaneParameter3(position);
    mk->DestroyVector3(vector);
    return text;
}

// A figure of the class with its symbol element and a kept vertex, operated; its output.
sDEObject* placed(sDEObject* document, int classId, int outputKind, int outputAttribute, const wchar_t* symbol,
                  sDEObject*& relation)
{
    sDEObject* plane = groundPlane(document);
    relation = DECreateObject(classId, document, nullptr);
    sDEObject* centre = fixedPoint(document, 0, 0, 0);
    sDEObject* output = DECreateObject(outputKind, document, nullptr);
    DESetAttribute(relation, g3::id::in_plane, 1, &plane);
    DESetAttribute(relation, g3::id::in_center, 1, &centre);
    DESetAttribute(relation, outputAttribute, 1, &output);
    DEProcessMessage(relation, de::id::link_attributes, nullptr);
    const std::wstring kept = keptVertex(plane);
    for (DEElement e : {DEElement{g3::id::symbol, symbol}, DEElement{g3::id::vertex_position, kept.c_str()}})
        DEProcessMessage(relation, de::id::parse_element, &e);
    DEProcessMessage(relation, de::id::operate, nullptr);
    DEProcessTasks(0);
    return output;
}

// The engine with the module and a document, for one benchmark.
struct Engine {
    Engine()
    {
        DEInitialize(L"h64", "lib");
        InitModule();
        document = DECreateObject(de::id::object, nullptr, nullptr);
    }
    ~Engine()
    {
        DEDestroyObject(document);
        DETerminate();
    }
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    sDEObject* document;
};

// The floor's kernel values: the plane z = 0, the centre at the origin, a vertex, and the base
// polygon's plane and region.
struct FloorFrame {
    explicit FloorFrame(const DEMathKernel* kernel)
        : mk(kernel)
        , plane(mk->CreatePlane3())
        , basePlane(mk->CreatePlane3())
        , base(mk->CreatePlaneSubset3())
        , centre(mk->CreatePoint3())
        , vertex(mk->CreatePoint3())
    {
        const double abcd[4] = {0, 0, 1, 0};
        mk->SetPlaneDoubleCoordinates3(abcd, plane);
        const double origin[4] = {0, 0, 0, 1};
        mk->SetPointDoubleCoordinates3(origin, centre);
    }
    ~FloorFrame()
    {
        mk->DestroyPoint3(centre);
        mk->DestroyPoint3(vertex);
        mk->DestroyPlaneSubset3(base);
        mk->DestroyPlane3(basePlane);
        mk->DestroyPlane3(plane);
    }
    FloorFrame(const FloorFrame&) = delete;
    FloorFrame& operator=(const FloorFrame&) = delete;

    void placeVertex(double x, double y)
    {
        const double at[4] = {x, y, 0, 1};
        mk->SetPointDoubleCoordinates3(at, vertex);
    }

    const DEMathKernel* mk;
    sMKPlane3* plane;
    sMKPlane3* basePlane;
    sMKPlaneSubset3* base;
    sMKPoint3* centre;
    sMKPoint3* vertex;
};

struct Ray {
    double origin[3];
    double direction[3];
};

// Sends the drag's start, then one drag event per iteration with the tasks, then its end; the
// floor is timed apart after each step.
void timeDrag(benchmark::State& state, sDEObject* relation, sDEObject* output, const std::function<Ray(long)>& rayOf,
              const std::function<void()>& floor)
{
    DEPickVector pv{};
    pv.hasRay = true;
    DEInputEvent event{};
    event.pickVector = &pv;
    DEProcessManipulatorInput pmi{};
    pmi.event = &event;
    auto send = [&](int kind, long step) {
        const Ray ray = rayOf(step);
        std::copy(ray.origin, ray.origin + 3, pv.origin);
        std::copy(ray.direction, ray.direction + 3, pv.direction);
        event.kind = kind;
        return DEProcessMessage(relation, de::id::process_manipulator_input, &pmi);
    };
    if (send(4, 0) != 1) {
        state.SkipWithError("the vertex was not grabbed");
        return;
    }
    std::vector<double> times, floorTimes;
    long step = 0;
    long moved = 0;
    for (auto _ : state) {
        ++step;
        auto begin = std::chrono::steady_clock::now();
        moved += send(5, step) == 1 ? 1 : 0;
        DEProcessTasks(0);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
        state.PauseTiming();
        begin = std::chrono::steady_clock::now();
        floor();
        floorTimes.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
        state.ResumeTiming();
    }
    send(6, step);
    if (DECheckObjectStateBits(output, DE_STATE_DEFINED, DE_STATE_DEFINED) <= 0)
        state.SkipWithError("the figure is not defined after the drag");
    if (times.empty())
        return;
    const double p95 = percentile95(times);
    state.counters["p95_ms"] = p95;
    state.counters["p95_over_budget"] = p95 / frameBudgetMs;
    state.counters["p95_over_goal"] = p95 / goalMs;
    state.counters["ratio_to_floor"] = mean(times) / mean(floorTimes);
    state.counters["moved_share"] = double(moved) / double(std::max<long>(step, 1));
}

// The turn of a drag step about the axis: small steps back and forth over a quarter turn.
double turnOf(long step)
{
    const long phase = step % 200;
    return 0.0078 * double(phase < 100 ? phase : 200 - phase);
}

void BM_SolidOnAPlaneVertexDrag(benchmark::State& state)
{
    Engine engine;
    const DEMathKernel* mk = DEGetMathKernelInstance();
    sDEObject* relation = nullptr;
    sDEObject* output = placed(engine.document, g3::id::reference_polynet_on_plane_by_face_center_and_point3,
                               g3::id::polynet3, g3::id::out_polynet, L"icosidodeca", relation);
    DEPolynet3Info info{};
    DEProcessMessage(output, g3::id::get_polynet3_info, &info);
    // The vertex off the plane farthest from the axis: a ray from outside towards the axis at its
    // height meets it first.
    double best[3] = {0, 0, 0};
    double bestRadius = -1;
    sMKPoint3* p = mk->CreatePoint3();
    for (int face = 0; face < mk->GetNetNFaces(info.handle); ++face)
        for (int k = 0; mk->GetNetVertex3(info.handle, face, k, p) == 1; ++k) {
            double h[4] = {};
            mk->GetPointDoubleCoordinates3(p, h);
            const double x = h[0] / h[3], y = h[1] / h[3], z = h[2] / h[3];
            if (std::fabs(z) > 1 && std::hypot(x, y) > bestRadius) {
                bestRadius = std::hypot(x, y);
                best[0] = x;
                best[1] = y;
                best[2] = z;
            }
        }
    mk->DestroyPoint3(p);
    state.counters["faces"] = mk->GetNetNFaces(info.handle);
    const double start = std::atan2(best[1], best[0]);
    auto rayOf = [&](long step) {
        const double a = start + turnOf(step);
        const double u[2] = {std::cos(a), std::sin(a)};
        return Ray{{bestRadius * u[0] + 20 * u[0], bestRadius * u[1] + 20 * u[1], best[2]}, {-u[0], -u[1], 0}};
    };

    // The floor: the solid built, its face put on the base polygon and its net mapped there.
    FloorFrame frame(mk);
    sMKNet3* solid = mk->CreateNet3();
    sMKNet3* image = mk->CreateNet3();
    sMKTransfo3* similitude = mk->CreateTransfo3();
    std::vector<sMKPoint3*> corners(10), from(3);
    for (auto* points : {&corners, &from})
        for (auto& c : *points)
            c = mk->CreatePoint3();
    long floorStep = 0;
    auto floor = [&] {
        const double a = turnOf(++floorStep);
        frame.placeVertex(radius * std::cos(a), radius * std::sin(a));
        const MKReferencePolyhedronSymbol symbol{18};
        mk->GetReferencePolyhedron3(&symbol, solid);
        MKRegularPolygonSymbol face{0, 0};
        mk->GetNetFaceSymbol(solid, 0, &face);
        mk->GetRegularPolygonOnPlaneByCenterAndPoint3(&face, frame.plane, frame.centre, frame.vertex, frame.basePlane,
                                                      frame.base);
        mk->GetCoordinatesOfSubplaneVertices3(face.p, frame.basePlane, frame.base, corners.data());
        for (int k = 0; k < 3; ++k)
            mk->GetNetVertex3(solid, 0, k, from[k]);
        mk->GetSimilitudeByTwoTriangles3(from.data(), corners.data(), similitude);
        mk->GetNetImage3(similitude, solid, image);
    };
    timeDrag(state, relation, output, rayOf, floor);
    for (auto* points : {&corners, &from})
        for (auto& c : *points)
            mk->DestroyPoint3(c);
    mk->DestroyTransfo3(similitude);
    mk->DestroyNet3(image);
    mk->DestroyNet3(solid);
}

void BM_ThousandGonVertexDrag(benchmark::State& state)
{
    Engine engine;
    sDEObject* relation = nullptr;
    sDEObject* output = placed(engine.document, g3::id::regular_polygon_on_plane_by_center_and_point3, g3::id::subplane3,
                               g3::id::out_subplane, L"{1000}", relation);
    // Straight down onto a point of the plane turned and drawn in and out about the centre.
    auto rayOf = [](long step) {
        const double a = turnOf(step);
        const double r = radius * (1 + 0.2 * std::sin(a));
        return Ray{{r * std::cos(a), r * std::sin(a), 10}, {0, 0, -1}};
    };
    FloorFrame frame(DEGetMathKernelInstance());
    long floorStep = 0;
    auto floor = [&] {
        const Ray ray = rayOf(++floorStep);
        frame.placeVertex(ray.origin[0], ray.origin[1]);
        const MKRegularPolygonSymbol symbol{1000, 1};
        frame.mk->GetRegularPolygonOnPlaneByCenterAndPoint3(&symbol, frame.plane, frame.centre, frame.vertex,
                                                            frame.basePlane, frame.base);
    };
    timeDrag(state, relation, output, rayOf, floor);
}

BENCHMARK(BM_SolidOnAPlaneVertexDrag)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThousandGonVertexDrag)->Unit(benchmark::kMillisecond);

} // namespace
