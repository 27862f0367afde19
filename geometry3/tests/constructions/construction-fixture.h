// Constructions as a construction tool drives them: prototypes that are offered pick steps, and
// the relations and outputs those steps create, linked and operated as the tool does. The prompt
// keys are bound first, so that a prompt that names the wrong key, or none, reads differently.
#ifndef KX3DE_GEOMETRY3_TESTS_CONSTRUCTION_FIXTURE_H
#define KX3DE_GEOMETRY3_TESTS_CONSTRUCTION_FIXTURE_H

#include "geometry3-fixture.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace g3::test {

constexpr const wchar_t* kPromptKeys[] = {
    L"lbtp3_line_by_x_string",
    L"lbtp3_and_x_string",
    L"lbtpl3_line_by_x_string",
    L"lbtpl3_and_x_string",
    L"lpatlbp3_line_parallel_to_x_string",
    L"lpatlbp3_line_parallel_by_x_string",
    L"lpatlbp3_to_x_string",
    L"lpatlbp3_by_x_string",
    L"lpetlbp3_perpendicular_line_by_x_string",
    L"lpetlbp3_perpendicular_line_to_x_string",
    L"lpetlbp3_by_x_string",
    L"lpetlbp3_to_x_string",
    L"lptlipbp3_perpendicular_line_by_x_string",
    L"lptlipbp3_perpendicular_line_to_x_string",
    L"lptlipbp3_perpendicular_line_in_x_string",
    L"lptlipbp3_by_x_string",
    L"lptlipbp3_to_x_string",
    L"lptlipbp3_in_x_string",
    L"lptpbp3_perpendicular_to_x_string",
    L"lptpbp3_perpendicular_by_x_string",
    L"lptpbp3_to_x_string",
    L"lptpbp3_by_x_string",
    L"plbtp3_plane_by_x_string",
    L"plbtp3_by_x_string",
    L"plbtp3_and_by_x_string",
    L"pbbtp3_plane_by_x_string",
    L"pbbtp3_by_x_string",
    L"pbbtp3_and_by_x_string",
    L"plblap3_plane_by_x_string",
    L"plblap3_and_by_x_string",
    L"plbtcl3_plane_containing_x_string",
    L"plbtcl3_and_x_string",
    L"plptplbp3_plane_parallel_to_x_string",
    L"plptplbp3_plane_parallel_by_x_string",
    L"plptplbp3_to_x_string",
    L"plptplbp3_by_x_string",
    L"ppbos_bisector_of_x_string",
    L"ppbotp_bisector_of_x_string",
    L"ppbotp_and_of_x_string",
    L"plptlbp3_plane_perpendicular_to_x_string",
    L"plptlbp3_plane_perpendicular_by_x_string",
    L"plptlbp3_to_x_string",
    L"plptlbp3_by_x_string",
    L"hpblap3_half_plane_by_x_string",
    L"hpblap3_half_plane_limited_by_x_string",
    L"hpblap3_and_by_x_string",
    L"hpblap3_and_limited_by_x_string",
    L"hpbtp3_half_plane_by_x_string",
    L"hpbtp3_by_x_string",
    L"hpbtp3_and_by_x_string",
    L"pblp3_intersection_of_x_string",
    L"pblp3_with_x_string",
    L"pbtp3_intersection_of_x_string",
    L"pbtp3_with_x_string",
    L"pbtp3_and_x_string",
    L"pbtcl3_intersection_of_x_string",
    L"pbtcl3_with_x_string",
    L"pbtn3_point_with_first_coord_x_string",
    L"pbtn3_second_coord_x_string",
    L"pbtn3_third_coord_x_string",
    L"pmos3_middle_of_x_string",
    L"pmotp3_midpoint_of_x_string",
    L"pmotp3_and_x_string",
    L"vbtp3_vector_by_x_string",
    L"vbtp3_and_x_string",
    L"vsotv3_vector_sum_with_x_as_origin_string",
    L"vsotv3_vector_sum_of_x_string",
    L"vsotv3_of_x_string",
    L"vsotv3_with_x_as_origin_string",
    L"vsotv3_and_x_string",
    L"vcpotv3_vector_crossprod_with_x_as_origin_string",
    L"vcpotv3_vector_crossprod_of_x_string",
    L"vcpotv3_of_x_string",
    L"vcpotv3_with_x_as_origin_string",
    L"vcpotv3_and_x_string",
    L"rbtp3_ray_by_x_string",
    L"rbtp3_and_x_string",
    L"sbtp3_segment_by_x_string",
    L"sbtp3_and_x_string",
    L"sbtp3_sector_by_x_string",
    L"sbtp3_by_x_string",
    L"sbtp3_and_by_x_string",
    L"tbtp3_triangle_by_x_string",
    L"tbtp3_by_x_string",
    L"tbtp3_and_by_x_string",
    L"bbtp3_box_by_x_string",
    L"bbtp3_and_by_x_string",
};

inline bool isDefined(sDEObject* object)
{
    return DECheckObjectStateBits(object, DE_STATE_DEFINED, DE_STATE_DEFINED) > 0;
}

class ConstructionTest : public ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        for (const wchar_t* key : kPromptKeys)
            ASSERT_GT(DEGetStringIndex(key, 1), 0) << key;
    }

    static int prompt(const wchar_t* key) { return DEGetStringIndex(key, 0); }

    // Binds more prompt keys, as SetUp binds the shared ones.
    static void bindKeys(std::initializer_list<const wchar_t*> keys)
    {
        for (const wchar_t* key : keys)
            ASSERT_GT(DEGetStringIndex(key, 1), 0) << key;
    }

    sDEObject* reference(sDEObject* target)
    {
        sDEObject* r = DECreateObject(de::id::reference, document, nullptr);
        DESetAttribute(r, de::id::reference_target, 1, &target);
        return r;
    }

    // A number of that value and real status, defined.
    sDEObject* number(double value, int status = 0)
    {
        sDEObject* r = DECreateObject(de::id::real, document, nullptr);
        EXPECT_EQ(DEProcessMessage(r, de::id::engine_message_2146, &value), 1);
        EXPECT_EQ(DEProcessMessage(r, de::id::set_real_status, &status), 1);
        DESetObjectStateBits(r, DE_STATE_DEFINED, DE_STATE_DEFINED);
        return r;
    }

    // A free vector of those components at the origin.
    sDEObject* vector(std::array<double, 3> v)
    {
        sDEObject* vec = DECreateObject(id::vector3, document, nullptr);
        std::wstring text = L"(" + std::to_wstring(v[0]) + L"," + std::to_wstring(v[1]) + L"," + std::to_wstring(v[2]) + L")";
        DEElement value{de::id::value, text.c_str()};
        DEElement origin{id::origin, L"(0,0,0,1)"};
        EXPECT_EQ(DEProcessMessage(vec, de::id::parse_element, &value), 1);
        EXPECT_EQ(DEProcessMessage(vec, de::id::parse_element, &origin), 1);
        return vec;
    }

    sDEObject* sphere(std::array<double, 3> centre, double radius)
    {
        sDEObject* q = DECreateObject(id::quadric3, document, nullptr);
        DEQuadric3Info info{};
        EXPECT_EQ(DEProcessMessage(q, id::get_quadric3_info, &info), 1);
        sMKReal* r = mk->CreateReal();
        mk->SetRealDoubleValue(radius, r);
        EXPECT_EQ(mk->GetSphereByCenterAndRadius3(pointHandle(point(centre[0], centre[1], centre[2])), r, info.quadric), 1);
        mk->DestroyReal(r);
        info.type = DE_QUADRIC_SPHERE;
        EXPECT_EQ(DEProcessMessage(q, id::set_quadric3_info, &info), 1);
        DESetObjectStateBits(q, DE_STATE_DEFINED, DE_STATE_DEFINED);
        return q;
    }

    // What one pick step answered and made.
    struct Step {
        int answer = 0;
        int prompt = 0;
        std::vector<sDEObject*> created;
        std::vector<sDEObject*> hints;
    };

    struct Offer {
        int modifiers = 0;
        bool hover = false;
        // The prompt the record holds before the step, to see whether the step sets it.
        int promptBefore = -7;
        // The owner of what the step makes; the document when null.
        sDEObject* owner = nullptr;
        // The event's pick vector, the current pick's place in it, and the view box it fell in.
        DEPickVector* pickVector = nullptr;
        int pickIndex = -1;
        DEBoxHierarchy* viewBox = nullptr;
        // The event the document sends when the user presses Return or Enter.
        bool finish = false;
    };

    // One pick step offered to a prototype, with the picks so far (the current one last).
    Step offer(sDEObject* prototype, std::vector<sDEObject*> picks, Offer how)
    {
        DEInputEvent event{};
        event.kind = how.finish ? 12 : how.hover ? 3 : 1;
        event.modifiers = how.modifiers;
        event.pickVector = how.pickVector;
        event.viewBox = how.viewBox;
        Step step;
        DEObjectStreamToVector toCreated(step.created);
        DEObjectStreamToVector toHints(step.hints);
        sDEObjectStream created = toCreated.stream();
        sDEObjectStream hints = toHints.stream();
        DEProcessConstructorInput pci{};
        pci.nInput = static_cast<int>(picks.size());
        pci.input = picks.data();
        pci.event = &event;
        pci.pickIndex = how.pickIndex;
        pci.owner = how.owner ? how.owner : document;
        pci.hover = how.hover ? 1 : 0;
        pci.created = &created;
        pci.hints = &hints;
        pci.prompt = how.promptBefore;
        step.answer = DEProcessMessage(prototype, de::id::process_constructor_input, &pci);
        step.prompt = pci.prompt;
        return step;
    }

    Step offer(sDEObject* prototype, std::vector<sDEObject*> picks) { return offer(prototype, std::move(picks), Offer{}); }

    // The tool's part after a step that made objects: the relation links its attributes and
    // operates once.
    static void settle(const Step& step)
    {
        if (step.created.empty())
            return;
        DEProcessMessage(step.created.front(), de::id::link_attributes, nullptr);
        DEProcessMessage(step.created.front(), de::id::operate, nullptr);
    }

    // The output of a construction completed with these picks, linked and operated; null when
    // the last step did not complete.
    sDEObject* construct(int classId, std::vector<sDEObject*> picks)
    {
        sDEObject* prototype = DECreateObject(classId, document, nullptr);
        Step step = offer(prototype, std::move(picks));
        DEDestroyObject(prototype);
        if (step.answer != 2 || step.created.size() != 2)
            return nullptr;
        settle(step);
        return step.created[1];
    }

    // A relation of the class with the inputs set and its output made, as a document would read it.
    sDEObject* relation(int classId, std::initializer_list<std::pair<int, std::vector<sDEObject*>>> inputs, int outputKind,
                        int outputAttribute)
    {
        sDEObject* r = DECreateObject(classId, document, nullptr);
        for (auto [attribute, objects] : inputs)
            DESetAttribute(r, attribute, static_cast<int>(objects.size()), objects.data());
        sDEObject* out = DECreateObject(outputKind, document, nullptr);
        DESetAttribute(r, outputAttribute, 1, &out);
        DEProcessMessage(r, de::id::link_attributes, nullptr);
        return r;
    }

    // A relation that takes the object as input, so that notifying the object schedules it.
    sDEObject* observerOf(sDEObject* object)
    {
        sDEObject* observer = DECreateObject(de::id::object, document, nullptr);
        DESetAttribute(observer, id::in_object, 1, &object);
        DELinkInputAttribute(observer, id::in_object);
        return observer;
    }

    // A free point in space at (x, y, z), linked and operated as a document reads one.
    sDEObject* freePoint(double x, double y, double z)
    {
        sDEObject* r = DECreateObject(id::free_point_in_space3, document, nullptr);
        sDEObject* p = DECreateObject(id::point3, document, nullptr);
        DESetAttribute(r, id::out_point, 1, &p);
        DEProcessMessage(r, de::id::link_attributes, nullptr);
        double xyz[3] = {x, y, z};
        EXPECT_EQ(DEProcessMessage(r, id::set_affine_double_coordinates, xyz), 1);
        DEProcessMessage(r, de::id::operate, nullptr);
        return p;
    }

    // Moves a free point and recomputes what depends on it.
    void moveFree(sDEObject* p, double x, double y, double z)
    {
        double xyz[3] = {x, y, z};
        EXPECT_EQ(DEProcessMessage(DEGetControllingRelation(p), id::set_affine_double_coordinates, xyz), 1);
        DEProcessTasks(0);
    }

    // The affine coordinates of a point, NaN where it is at infinity.
    std::array<double, 3> at(sDEObject* p)
    {
        const auto h = coordinates(p);
        return {h[0] / h[3], h[1] / h[3], h[2] / h[3]};
    }

    void moveTo(sDEObject* p, double x, double y, double z)
    {
        const double xyzw[4] = {x, y, z, 1};
        mk->SetPointDoubleCoordinates3(xyzw, pointHandle(p));
        DENotifyObservers(p, 1);
    }

    // Distances from a point's kernel value to a line's and to a plane's.
    double distanceToLine(sDEObject* p, sDEObject* l)
    {
        sMKLine3* line = nullptr;
        DEProcessMessage(l, de::id::get_kernel_handle, &line);
        sMKPoint3* foot = mk->CreatePoint3();
        sMKReal* d = mk->CreateReal();
        double value = NAN;
        if (mk->GetDistanceBetweenPointAndLine3(pointHandle(p), line, nullptr, foot, d) >= 0)
            mk->GetRealDoubleValue(d, &value);
        mk->DestroyPoint3(foot);
        mk->DestroyReal(d);
        return value;
    }

    double distanceToPlane(sDEObject* p, sDEObject* pl)
    {
        sMKPlane3* plane = nullptr;
        DEProcessMessage(pl, de::id::get_kernel_handle, &plane);
        double abcd[4] = {};
        mk->GetPlaneDoubleCoordinates3(plane, abcd);
        const auto xyzw = coordinates(p);
        const double n = std::sqrt(abcd[0] * abcd[0] + abcd[1] * abcd[1] + abcd[2] * abcd[2]);
        return std::fabs(abcd[0] * xyzw[0] + abcd[1] * xyzw[1] + abcd[2] * xyzw[2] + abcd[3] * xyzw[3])
            / (n * std::fabs(xyzw[3]));
    }

    // The text a relation gives for the field "desc".
    std::wstring description(sDEObject* r, const wchar_t* prefix = nullptr)
    {
        Pieces out;
        DEGetTextField gtf{};
        gtf.name = L"desc";
        gtf.prefix = prefix;
        gtf.out = &out.stream;
        EXPECT_EQ(DEProcessMessage(r, de::id::get_text_field, &gtf), 1);
        return out.all();
    }

    std::vector<sDEObject*> streamed(sDEObject* r, int messageId, int* answer = nullptr)
    {
        std::vector<sDEObject*> objects;
        DEObjectStreamToVector to(objects);
        sDEObjectStream stream = to.stream();
        int a = DEProcessMessage(r, messageId, &stream);
        if (answer)
            *answer = a;
        return objects;
    }

    // The text of an element the relation writes of its own; empty when it writes none.
    static std::wstring writtenElement(sDEObject* relation, int elementId)
    {
        sDETreeRep* tree = DECreateTreeRep(de::id::object, nullptr);
        EXPECT_GE(DEProcessMessage(relation, de::id::serialize_elements, tree), 0);
        std::wstring text;
        for (sDETreeRep* e = tree->child; e; e = e->next)
            if (e->id == elementId && e->text)
                text = e->text;
        DEDestroyTreeRep(tree);
        return text;
    }
};

} // namespace g3::test

#endif
