// Polyhedra built by their constructions for the tests of the polynet relations, and what a test
// reads back of a polynet: its type and the places of its face vertices.
#ifndef KX3DE_GEOMETRY3_TESTS_POLYNET_FIXTURE_H
#define KX3DE_GEOMETRY3_TESTS_POLYNET_FIXTURE_H

#include "constructions/construction-fixture.h"

namespace g3::test {

// Gives derived tests a workspace in which polynets are built through real construction steps and
// then read back through engine messages. SetUp extends that of ConstructionTest and binds the
// prompt keys the steps refer to. Reading runs through info: it fetches the polynet's record, from
// which type takes the code and vertex takes the net handle before asking the kernel for
// coordinates. The static helpers turn attributes and object lists into plain vectors, so that
// tests can compare them with expected values.
class PolynetTest : public ConstructionTest {
protected:
    void SetUp() override
    {
        ConstructionTest::SetUp();
        bindKeys({L"pcbnp3_convex_by_x_string", L"pcbnp3_convex_and_by_x_string", L"pcbnp3_polynet_end_string",
                  L"pcbtp3_polynet_copy_by_x_string", L"pcbtp3_by_x_string", L"pcbtp3_and_by_x_string",
                  L"piwhs3_cut_by_half_space_containing_x_string", L"piwhs3_cut_by_half_space_defined_by_x_string",
                  L"piwhs3_cut_x_string", L"piwvhs3_cut_by_half_space_defined_by_x_string", L"piwvhs3_cut_x_string",
                  L"piwvhs3_defined_by_x_string", L"piwvhs3_x_string", L"pposav_prism_by_x_string",
                  L"pposav_prism_of_x_string", L"pposav_by_x_string", L"pposav_of_x_string",
                  L"pbpap_pyramid_with_vertex_x_string", L"pbpap_pyramid_with_base_x_string",
                  L"pbpap_with_vertex_x_string", L"pbpap_with_base_x_string", L"tbfp3_tetrahedron_by_x_string",
                  L"tbfp3_by_x_string", L"tbfp3_and_by_x_string", L"pfffp_net_of_x_string",
                  L"arrow_hover_manipulation_string"});
    }

    // The tetrahedron (0,0,0), (1,0,0), (0,1,0), (0,0,1), or on the points given.
    sDEObject* tetrahedron(std::vector<sDEObject*> corners = {})
    {
        if (corners.empty())
            corners = {point(0, 0, 0), point(1, 0, 0), point(0, 1, 0), point(0, 0, 1)};
        return construct(id::tetrahedron_by_four_points3, std::move(corners));
    }

    DEPolynet3Info info(sDEObject* polynet)
    {
        // The record starts zeroed, so a message that fails leaves type 0 and a null handle
        // instead of garbage. The expectation only records the failure; the caller still carries
        // on with this record.
        DEPolynet3Info record{};
        EXPECT_EQ(DEProcessMessage(polynet, id::get_polynet3_info, &record), 1);
        return record;
    }

    int type(sDEObject* polynet) { return info(polynet).type; }

    // A polynet of that type whose net is a copy of the source's.
    sDEObject* retyped(sDEObject* source, int code)
    {
        sDEObject* net = DECreateObject(id::polynet3, document, nullptr);
        // The net is copied into the new object's own handle first; the record sent afterwards has
        // a null handle and brings only the type code. No relation computes this object, so its
        // defined bit is set by hand.
        EXPECT_GE(mk->CopyNet3(info(source).handle, info(net).handle), 0);
        DEPolynet3Info record{code, nullptr, 0};
        DEProcessMessage(net, id::set_polynet3_info, &record);
        DESetObjectStateBits(net, DE_STATE_DEFINED, DE_STATE_DEFINED);
        return net;
    }

    // The affine place of a vertex of a face of the net.
    std::array<double, 3> vertex(sMKNet3* net, int face, int k)
    {
        sMKPoint3* p = mk->CreatePoint3();
        // Presetting NaN with weight 1 makes unread coordinates come out as NaN, which near never
        // accepts. The division by weight below turns homogeneous (2, 4, 6, 2) into (1, 2, 3).
        double xyzw[4] = {NAN, NAN, NAN, 1};
        EXPECT_GE(mk->GetNetVertex3(net, face, k, p), 1);
        mk->GetPointDoubleCoordinates3(p, xyzw);
        mk->DestroyPoint3(p);
        return {xyzw[0] / xyzw[3], xyzw[1] / xyzw[3], xyzw[2] / xyzw[3]};
    }

    std::array<double, 3> vertex(sDEObject* polynet, int face, int k) { return vertex(info(polynet).handle, face, k); }

    static bool near(std::array<double, 3> a, std::array<double, 3> b, double tolerance = 1e-9)
    {
        // The tolerance applies to each coordinate separately, not to the distance, and a
        // difference equal to it already fails.
        return std::fabs(a[0] - b[0]) < tolerance && std::fabs(a[1] - b[1]) < tolerance && std::fabs(a[2] - b[2]) < tolerance;
    }

    static std::vector<sDEObject*> attribute(sDEObject* object, int id)
    {
        std::vector<sDEObject*> elements;
        for (int i = 0; i < DEGetAttributeSize(object, id); ++i)
            elements.push_back(DEGetAttributeElement(object, id, i));
        return elements;
    }

    // Order and duplicates are kept, so comparing the result with a literal list also checks the
    // order in which objects were created.
    static std::vector<int> classes(const std::vector<sDEObject*>& objects)
    {
        std::vector<int> ids;
        for (sDEObject* o : objects)
            ids.push_back(DEGetClass(o));
        return ids;
    }
};

} // namespace g3::test

#endif
