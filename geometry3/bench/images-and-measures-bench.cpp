// Dragging a free point that 100 images and 100 measures depend on: translations, rotations,
// dilations and reflections of the point, and distances and angles with their marks. One drag
// step places the point and recomputes every image, number and mark; p95_over_budget is the 95th
// percentile of a step as a share of the 1/60 s a frame may take (the goal: at most 0.25).
#include "figures.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

using namespace bench;

// The figure hangs from one free point on a segment: its output point is an input of every image
// and measure, and timeDragSteps then moves it. Most relations are wired by relate, which also
// gathers their outputs in one vector. That vector serves to check, before and after the drag,
// that everything was computed, and a failed check marks the run as an error. The point gets its
// position before anything is built on it, because each relation is operated as soon as it is
// linked.
constexpr int images = 100;
constexpr int measures = 100;

// Serves as a rotation angle or a dilation factor. No relation computes it, so the defined bit is
// set by hand.
sDEObject* number(sDEObject* document, double value)
{
    sDEObject* r = DECreateObject(de::id::real, document, nullptr);
    DEProcessMessage(r, de::id::engine_message_2146, &value);
    DESetObjectStateBits(r, DE_STATE_DEFINED, DE_STATE_DEFINED);
    return r;
}

// Both points must be defined already, since the relation is operated at once. Neither depends on
// the dragged point, so the drag leaves the line where it is.
sDEObject* fixedLine(sDEObject* document, sDEObject* a, sDEObject* b)
{
    sDEObject* line = DECreateObject(g3::id::line3, document, nullptr);
    sDEObject* through = DECreateObject(g3::id::line_by_two_points3, document, nullptr);
    sDEObject* ends[2] = {a, b};
    DESetAttribute(through, g3::id::in_points, 2, ends);
    DESetAttribute(through, g3::id::out_line, 1, &line);
    DEProcessMessage(through, de::id::link_attributes, nullptr);
    DEProcessMessage(through, de::id::operate, nullptr);
    return line;
}

// A relation of the class with the inputs, its output of outputClass, and a second output when
// extraClass is not 0; linked and operated. The outputs are kept in outputs.
sDEObject* relate(std::vector<sDEObject*>& outputs, sDEObject* document, int classId,
                  std::initializer_list<std::pair<int, std::vector<sDEObject*>>> inputs, int outputAttribute,
                  int outputClass, int extraAttribute = 0, int extraClass = 0)
{
    sDEObject* r = DECreateObject(classId, document, nullptr);
    // Each pair is copied, because the elements of an initializer_list are const and data() on the
    // copy gives a plain pointer to the objects.
    for (auto [attribute, objects] : inputs)
        DESetAttribute(r, attribute, static_cast<int>(objects.size()), objects.data());
    sDEObject* out = DECreateObject(outputClass, document, nullptr);
    DESetAttribute(r, outputAttribute, 1, &out);
    outputs.push_back(out);
    // Images leave extraClass at 0 and add one output; measures pass a mark class and add two, the
    // number first and then its mark.
    if (extraClass) {
        sDEObject* extra = DECreateObject(extraClass, document, nullptr);
        DESetAttribute(r, extraAttribute, 1, &extra);
        outputs.push_back(extra);
    }
    // Linking comes after the last DESetAttribute, so that it covers the second output too.
    DEProcessMessage(r, de::id::link_attributes, nullptr);
    DEProcessMessage(r, de::id::operate, nullptr);
    return r;
}

void BM_DragImagesAndMeasures(benchmark::State& state)
{
    DEInitialize(L"h64", "lib");
    InitModule();
    sDEObject* document = DECreateObject(de::id::object, nullptr, nullptr);
    // This is the relation that places the point, not the point. Positions and drag input go to
    // it, while the dependents take moving, its output.
    sDEObject* dragged = freePointOn(document, g3::id::free_point_on_line3, g3::id::in_line, segment(document));
    const double start[4] = {1, 0, 0, 1};
    // (1, 0, 0) lies on the segment, which runs from (0, 0, 0) to (4, 0, 0).
    DEProcessMessage(dragged, de::id::set_position_from_coordinates, const_cast<double*>(start));
    DEProcessMessage(dragged, de::id::operate, nullptr);
    sDEObject* moving = DEGetAttributeElement(dragged, g3::id::out_point, 0);
    using namespace g3::id;
    std::vector<sDEObject*> outputs;
    for (int i = 0; i < images; ++i) {
        const double t = 0.1 * i;
        // The height of a stays between 2 and 4 and that of b is -1, so the two never coincide and
        // always span a line. For i = 0 they are (5, 0, 3) and (0, 2, -1).
        sDEObject* a = fixedPoint(document, 5 * std::cos(t), 5 * std::sin(t), 3 + std::sin(3 * t));
        sDEObject* b = fixedPoint(document, 2 * std::sin(t), 1 + std::cos(t), -1);
        // With 100 images, cases 0 to 3 come up 17 times each and the last two 16 times.
        switch (i % 6) {
        case 0:
            relate(outputs, document, object_image_by_translation3, {{in_object, {moving}}, {in_points, {a, b}}}, out_object, point3);
            break;
        case 1: {
            // As a document holds it: the way it turns is read first.
            sDEObject* r = DECreateObject(object_image_by_axis_and_angle_rotation3, document, nullptr);
            DEElement way{orientation, L"1"};
            DEProcessMessage(r, de::id::parse_element, &way);
            // relate has no place for a message between creating the relation and setting its
            // attributes, so this case is wired by hand and must add its output to the vector
            // itself.
            sDEObject* inputs[3] = {moving, fixedLine(document, a, b), number(document, 10 + i)};
            DESetAttribute(r, in_object, 1, &inputs[0]);
            DESetAttribute(r, in_axis, 1, &inputs[1]);
            DESetAttribute(r, in_angle, 1, &inputs[2]);
            sDEObject* out = DECreateObject(point3, document, nullptr);
            DESetAttribute(r, out_object, 1, &out);
            outputs.push_back(out);
            DEProcessMessage(r, de::id::link_attributes, nullptr);
            DEProcessMessage(r, de::id::operate, nullptr);
            break;
        }
        case 2:
            // The factor runs from 0.52 at i = 2 to 1.48 at i = 98. It is never 0, so the image
            // does not collapse onto the centre.
            relate(outputs, document, object_image_by_dilation3,
                   {{in_object, {moving}}, {in_center, {a}}, {in_factor, {number(document, 0.5 + 0.01 * i)}}}, out_object,
                   point3);
            break;
        case 3:
            relate(outputs, document, object_image_by_point_reflection3, {{in_object, {moving}}, {in_center, {a}}}, out_object, point3);
            break;
        case 4:
            relate(outputs, document, object_image_by_line_reflection3, {{in_object, {moving}}, {in_line, {fixedLine(document, a, b)}}},
                   out_object, point3);
            break;
        default:
            relate(outputs, document, object_image_by_axis_and_points_rotation3,
                   {{in_object, {moving}}, {in_axis, {fixedLine(document, a, b)}},
                    {in_points, {fixedPoint(document, 7, 0, 1), fixedPoint(document, 0, 7, -1)}}},
                   out_object, point3);
            break;
        }
    }
    for (int i = 0; i < measures; ++i) {
        const double t = 0.1 * i;
        sDEObject* a = fixedPoint(document, 5 * std::cos(t), 5 * std::sin(t), 3 + std::sin(3 * t));
        // Distances and angles alternate, 50 of each.
        if (i % 2 == 0)
            relate(outputs, document, distance_between_two_objects3, {{in_objects, {moving, a}}}, de::id::out_real, de::id::real,
                   out_distance_mark, distance_mark3);
        else
            relate(outputs, document, angle_by_three_points3, {{in_points, {moving, a, fixedPoint(document, -3, t, 2)}}},
                   de::id::out_real, de::id::real, out_angle_mark, angle_mark3);
    }
    // Work left from building is done here, so that the first timed step does not pay for it.
    DEProcessTasks(0);
    // Every image, number and mark is computed, before the drag and after it.
    auto allDefined = [&] {
        // all_of is true for an empty list, which is why the size is checked as well. An answer of
        // 0 or less counts as not defined.
        return std::ranges::all_of(
            outputs, [](sDEObject* o) { return DECheckObjectStateBits(o, DE_STATE_DEFINED, DE_STATE_DEFINED) > 0; });
    };
    // The expected size is 100 + 2 * 100 = 300. After SkipWithError the timing loop runs no
    // iterations, so timeDragSteps returns without counters and the teardown still happens.
    if (outputs.size() != images + 2 * measures || !allDefined())
        state.SkipWithError("not every image, number and mark is defined before the drag");

    timeDragSteps(state, dragged, moving, document);
    // This sees only the state that the last step left behind.
    if (!allDefined())
        state.SkipWithError("not every output is defined after the drag");
    DEDestroyObject(document);
    DETerminate();
}

BENCHMARK(BM_DragImagesAndMeasures)->Unit(benchmark::kMillisecond);

} // namespace
