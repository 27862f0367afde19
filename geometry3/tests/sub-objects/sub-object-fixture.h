// Supports of every kind a vertex, edge or face relation takes, the relation made on one of them
// as a document reads it, and the element text it writes.
#ifndef KX3DE_GEOMETRY3_TESTS_SUB_OBJECT_FIXTURE_H
#define KX3DE_GEOMETRY3_TESTS_SUB_OBJECT_FIXTURE_H

#include "constructions/construction-fixture.h"

#include <array>
#include <string>
#include <vector>

namespace g3::test {

class SubObjectTest : public ConstructionTest {
protected:
    sDEObject* valued(int classId, const wchar_t* text)
    {
        sDEObject* s = DECreateObject(classId, document, nullptr);
        DEElement value{de::id::value, text};
        EXPECT_EQ(DEProcessMessage(s, de::id::parse_element, &value), 1) << text;
        DESetObjectStateBits(s, DE_STATE_DEFINED, DE_STATE_DEFINED);
        return s;
    }

    sDEObject* segment(const wchar_t* ends) { return valued(id::subline3, ends); }

    // The half circle through (1,0,0), (0,1,0) and (-1,0,0).
    sDEObject* halfCircle() { return valued(id::subconic3, L"(1,0,0,1)(0,1,0,1)(-1,0,0,1)"); }

    // The polygon of those corners.
    sDEObject* polygon(std::vector<std::array<double, 3>> corners)
    {
        sDEObject* s = DECreateObject(id::subplane3, document, nullptr);
        DESubplane3Info info{};
        EXPECT_EQ(DEProcessMessage(s, id::get_subplane3_info, &info), 1);
        std::vector<sMKPoint3*> points;
        for (const auto& c : corners) {
            const double xyzw[4] = {c[0], c[1], c[2], 1};
            points.push_back(mk->CreatePoint3());
            mk->SetPointDoubleCoordinates3(xyzw, points.back());
        }
        DESubplane3Info x{};
        x.type = mk->GetPolygonByNPoints3(static_cast<int>(points.size()), points.data(), info.plane, info.subset,
                                          &x.symbol);
        EXPECT_GT(x.type, 0);
        EXPECT_EQ(DEProcessMessage(s, id::set_subplane3_info, &x), 1);
        for (sMKPoint3* p : points)
            mk->DestroyPoint3(p);
        DESetObjectStateBits(s, DE_STATE_DEFINED, DE_STATE_DEFINED);
        return s;
    }

    sDEObject* square() { return polygon({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}); }

    // The box on the corners (0,0,0) and (1,1,1).
    sDEObject* box() { return construct(id::box_by_two_points3, {point(0, 0, 0), point(1, 1, 1)}); }

    // A relation of the class on the support, with a new output of its kind.
    sDEObject* on(int classId, int supportAttribute, sDEObject* support, int outputKind, int outputAttribute)
    {
        return relation(classId, {{supportAttribute, {support}}}, outputKind, outputAttribute);
    }

    sDEObject* outputOf(sDEObject* r, int attribute) { return DELookupAttributeElement(r, attribute, 0, 0, 0); }

    // A pick vector that holds only a ray.
    DEPickVector ray(std::array<double, 3> origin, std::array<double, 3> direction)
    {
        DEPickVector pv{};
        pv.hasRay = true;
        for (int i = 0; i < 3; ++i) {
            pv.origin[i] = origin[i];
            pv.direction[i] = direction[i];
        }
        return pv;
    }

    int pick(sDEObject* r, DEPickVector pv) { return DEProcessMessage(r, de::id::set_position_from_pick_vector, &pv); }

    // The text of the one `position` element the relation writes.
    std::wstring position(sDEObject* r)
    {
        std::wstring text;
        sDETreeRep* parent = DECreateTreeRep(de::id::object, nullptr);
        EXPECT_EQ(DEProcessMessage(r, de::id::serialize_elements, parent), 1);
        int n = 0;
        for (sDETreeRep* e = parent->child; e; e = e->next, ++n) {
            EXPECT_EQ(e->id, id::position);
            text = e->text ? e->text : L"";
        }
        EXPECT_EQ(n, 1);
        DEDestroyTreeRep(parent);
        return text;
    }

    int read(sDEObject* r, const wchar_t* text)
    {
        DEElement e{id::position, text};
        return DEProcessMessage(r, de::id::parse_element, &e);
    }

    std::wstring field(sDEObject* r, const wchar_t* name, const wchar_t* prefix = nullptr)
    {
        Pieces out;
        DEGetTextField gtf{};
        gtf.name = name;
        gtf.prefix = prefix;
        gtf.out = &out.stream;
        EXPECT_EQ(DEProcessMessage(r, de::id::get_text_field, &gtf), 1);
        return out.all();
    }

    void expectAt(sDEObject* p, std::array<double, 3> expected)
    {
        ASSERT_TRUE(isDefined(p));
        const auto xyz = at(p);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(xyz[i], expected[i], 1e-9) << i;
    }
};

} // namespace g3::test

#endif
