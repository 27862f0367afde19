// What the tests of the free points on a curve or a surface share: a relation linked to its
// support and point as the tools leave them, pick rays, drag steps, text fields and the supports
// themselves.
#ifndef KX3DE_GEOMETRY3_TESTS_FREE_POINT_FIXTURE_H
#define KX3DE_GEOMETRY3_TESTS_FREE_POINT_FIXTURE_H

#include "geometry3-fixture.h"
#include "helpers/geometry3-utils.h"

#include <algorithm>

namespace g3::test {

struct Ray {
    std::array<double, 3> origin;
    std::array<double, 3> direction;
};

inline DEPickVector pickVector(const Ray& ray)
{
    DEPickVector pv{};
    pv.hasRay = true;
    std::copy(ray.origin.begin(), ray.origin.end(), pv.origin);
    std::copy(ray.direction.begin(), ray.direction.end(), pv.direction);
    return pv;
}

// One pick step of the point tool on a free point's prototype.
struct PickStep {
    int answer;
    int prompt;
    std::vector<sDEObject*> created;
};

inline double testClock = 0;

class FreePointTest : public ModuleTest {
protected:
    FreePointTest(int classId, int supportAttribute)
        : classId_(classId)
        , supportAttribute_(supportAttribute)
    {
    }

    void TearDown() override
    {
        DESetTimeSource(nullptr, nullptr);
        ModuleTest::TearDown();
    }

    // A relation on the support (none when null) and its point, linked as the tools leave them.
    sDEObject* freePoint(sDEObject* support)
    {
        sDEObject* relation = DECreateObject(classId_, document, nullptr);
        sDEObject* p = DECreateObject(id::point3, document, nullptr);
        if (support)
            DESetAttribute(relation, supportAttribute_, 1, &support);
        DESetAttribute(relation, id::out_point, 1, &p);
        DEProcessMessage(relation, de::id::link_attributes, nullptr);
        return relation;
    }

    int place(sDEObject* relation, const Ray& ray)
    {
        DEPickVector pv = pickVector(ray);
        return DEProcessMessage(relation, de::id::set_position_from_pick_vector, &pv);
    }

    int placeAt(sDEObject* relation, std::array<double, 4> xyzw)
    {
        return DEProcessMessage(relation, de::id::set_position_from_coordinates, xyzw.data());
    }

    sDEObject* output(sDEObject* relation) { return DEGetAttributeElement(relation, id::out_point, 0); }

    bool defined(sDEObject* relation)
    {
        DEProcessMessage(relation, de::id::operate, nullptr);
        return DECheckObjectStateBits(output(relation), DE_STATE_DEFINED, DE_STATE_DEFINED) > 0;
    }

    void expectAt(sDEObject* relation, std::array<double, 3> expected, const char* what = "", double tolerance = 1e-9)
    {
        ASSERT_TRUE(defined(relation)) << what;
        const auto h = coordinates(output(relation));
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(h[i] / h[3], expected[i], tolerance) << what << " coordinate " << i;
    }

    int dragStep(sDEObject* relation, int kind, const Ray& ray)
    {
        DEPickVector pv = pickVector(ray);
        DEInputEvent event{};
        event.kind = kind;
        event.pickVector = &pv;
        DEProcessManipulatorInput pmi{};
        pmi.event = &event;
        pmi.object = output(relation);
        pmi.owner = document;
        return DEProcessMessage(relation, de::id::process_manipulator_input, &pmi);
    }

    std::wstring textField(sDEObject* relation, const wchar_t* name, int* answer)
    {
        Pieces out;
        DEGetTextField gtf{};
        gtf.name = name;
        gtf.out = &out.stream;
        *answer = DEProcessMessage(relation, de::id::get_text_field, &gtf);
        return out.all();
    }

    // The elements the relation writes, by id and text.
    std::vector<std::pair<int, std::wstring>> written(sDEObject* relation)
    {
        std::vector<std::pair<int, std::wstring>> elements;
        sDETreeRep* parent = DECreateTreeRep(de::id::object, nullptr);
        EXPECT_EQ(DEProcessMessage(relation, de::id::serialize_elements, parent), 1);
        for (sDETreeRep* e = parent->child; e; e = e->next)
            elements.emplace_back(e->id, e->text ? e->text : L"");
        DEDestroyTreeRep(parent);
        return elements;
    }

    // One step of the point tool on a prototype of the class: the picks so far, and the ray.
    PickStep offer(std::vector<sDEObject*> picks, const Ray* ray)
    {
        if (!prototype_)
            prototype_ = DECreateObject(classId_, document, nullptr);
        DEPickVector pv = ray ? pickVector(*ray) : DEPickVector{};
        DEInputEvent event{};
        event.kind = 1;
        event.pickVector = &pv;
        PickStep step{};
        DEObjectStreamToVector toCreated(step.created);
        sDEObjectStream created = toCreated.stream();
        DEProcessConstructorInput pci{};
        pci.nInput = static_cast<int>(picks.size());
        pci.input = picks.data();
        pci.event = &event;
        pci.owner = document;
        pci.created = &created;
        pci.prompt = -7;
        step.answer = DEProcessMessage(prototype_, de::id::process_constructor_input, &pci);
        step.prompt = pci.prompt;
        return step;
    }

    void useTestClock(double ms)
    {
        testClock = ms;
        DESetTimeSource([](void*) { return testClock; }, nullptr);
    }

    // A defined conic3 of the code, the circle of that radius about the centre in the plane
    // z = centre's z, as its relation leaves it.
    sDEObject* circle(std::array<double, 3> centre, double radius, int code = DE_CONIC_CIRCLE)
    {
        sDEObject* c = DECreateObject(id::conic3, document, nullptr);
        DEConic3Info info{};
        EXPECT_EQ(DEProcessMessage(c, id::get_conic3_info, &info), 1);
        sDEObject* p = plane(0, 0, 1, -centre[2]);
        sMKReal* r = mk->CreateReal();
        mk->SetRealDoubleValue(radius, r);
        EXPECT_EQ(mk->GetCircleOnPlaneByCenterAndRadius3(de::getMKPlane3(p),
                                                         pointHandle(point(centre[0], centre[1], centre[2])), r,
                                                         info.conic),
                  1);
        mk->DestroyReal(r);
        EXPECT_GE(mk->GetPlaneOfConic3(info.conic, info.plane), 0);
        info.type = code;
        EXPECT_EQ(DEProcessMessage(c, id::set_conic3_info, &info), 1);
        DESetObjectStateBits(c, DE_STATE_DEFINED, DE_STATE_DEFINED);
        return c;
    }

    // A defined sphere, as its relation leaves it.
    sDEObject* sphere(std::array<double, 3> centre, double radius)
    {
        sDEObject* q = DECreateObject(id::quadric3, document, nullptr);
        DEQuadric3Info info{};
        EXPECT_EQ(DEProcessMessage(q, id::get_quadric3_info, &info), 1);
        sMKReal* r = mk->CreateReal();
        mk->SetRealDoubleValue(radius, r);
        EXPECT_EQ(mk->GetSphereByCenterAndRadius3(pointHandle(point(centre[0], centre[1], centre[2])), r, info.quadric),
                  1);
        mk->DestroyReal(r);
        info.type = DE_QUADRIC_SPHERE;
        EXPECT_EQ(DEProcessMessage(q, id::set_quadric3_info, &info), 1);
        DESetObjectStateBits(q, DE_STATE_DEFINED, DE_STATE_DEFINED);
        return q;
    }

private:
    int classId_;
    int supportAttribute_;
    sDEObject* prototype_ = nullptr;
};

} // namespace g3::test

#endif
