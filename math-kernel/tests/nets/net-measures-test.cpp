/*
 * Checks the area and volume queries on nets against values worked out by hand. The tests fill a
 * net through a builder, pass it with a kernel real to a measure call, and read both the return
 * code and the real. The net's volume field is the state they share: -1 means that nothing is
 * stored, volume mode 0 prefers a stored value, and mode 1 works from the faces.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kx3mk/mk-core.h"
#include "kx3mk/mk-linear-algebra.h"
#include "nets/net-test-support.h"

using namespace net_test;

namespace {

class NetMeasures : public StartedKernel {};

struct RealHandle {
    RealHandle()
        : handle(MKCreateReal())
    {
        // No area or volume can equal -7, so a test can tell a real that a failed call left alone
        // from one that was set to 0.
        MKSetRealDoubleValue(-7, handle);
    }
    ~RealHandle() { MKDestroyReal(handle); }
    double value() const
    {
        double x = 0;
        MKGetRealDoubleValue(handle, &x);
        return x;
    }
    sMKReal* handle;
};

void unitBox(NetHandle& net)
{
    const Point3 a = point3(0, 0, 0), b = point3(1, 1, 1);
    // A failed assertion returns from this helper alone; the calling test runs on with whatever
    // the net then holds.
    ASSERT_EQ(MKGetXYZBoxByTwoPoints3(handle(a), handle(b), net.get()), 3);
}

void unitHullCube(NetHandle& net)
{
    const Points corners{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    ASSERT_EQ(MKGetConvexHullByNPoints3(corners.size(), corners.data(), net.get()), 4);
}

} // namespace

TEST_F(NetMeasures, UnitCubeHasAreaSixAndVolumeOne)
{
    const std::vector<std::pair<const char*, std::function<void(NetHandle&)>>> cubes = {
        {"box", unitBox}, {"hull", unitHullCube}};
    for (const auto& [name, make] : cubes) {
        SCOPED_TRACE(name);
        NetHandle net;
        make(net);
        RealHandle area, volume;
        EXPECT_EQ(MKGetAreaOfPolynet3(net.get(), 0, area.handle), 1);
        EXPECT_NEAR(area.value(), 6, kTolerance);
        // Nothing is stored, so mode 0 computes it too, and does not store it.
        EXPECT_EQ(net->volume, -1);
        for (int mode : {0, 1}) {
            EXPECT_EQ(MKGetVolumeOfPolynet3(net.get(), mode, volume.handle), 1);
            EXPECT_NEAR(volume.value(), 1, kTolerance);
        }
        // Mode 1 has not stored its result either, so a volume query does not change the net.
        EXPECT_EQ(net->volume, -1);
    }
}

TEST_F(NetMeasures, BuildersStoreTheirVolume)
{
    const Points square{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    mk::LinearAlgebra::Vector3 v;
    v.x = v.y = 0;
    v.z = 2;
    // The handle refers to v itself, so the later change of v.z reaches the next prism call
    // without a new handle.
    const auto* vector = mk::toHandle<sMKVector3>(&v);
    NetHandle net;
    ASSERT_EQ(MKGetPrismByPolygonAndVector3(square.size(), square.data(), vector, net.get()), 4);
    EXPECT_NEAR(net->volume, 2, kTolerance);
    // Mode 0 answers what is stored, mode 1 what the faces enclose: a stored value is trusted.
    net->volume = 5;
    RealHandle volume;
    EXPECT_EQ(MKGetVolumeOfPolynet3(net.get(), 0, volume.handle), 1);
    // Compared exactly, since a stored value comes back without arithmetic.
    EXPECT_EQ(volume.value(), 5);
    EXPECT_EQ(MKGetVolumeOfPolynet3(net.get(), 1, volume.handle), 1);
    EXPECT_NEAR(volume.value(), 2, kTolerance);

    const Point3 apex = point3(0.3, 0.2, 3);
    ASSERT_EQ(MKGetPyramidByPolygonAndPoint3(square.size(), square.data(), handle(apex), true, net.get()), 4);
    // Base area 1 times height 3, divided by 3, gives 1; the apex being off centre does not
    // matter. The builder also replaces the 5 planted above.
    EXPECT_NEAR(net->volume, 1, kTolerance);

    // A flat prism stores 0, which mode 0 answers without computing.
    v.z = 0;
    ASSERT_EQ(MKGetPrismByPolygonAndVector3(square.size(), square.data(), vector, net.get()), 1);
    // A stored 0 is a real answer, distinct from the -1 of a net with no stored volume.
    EXPECT_EQ(net->volume, 0);
    EXPECT_EQ(MKGetVolumeOfPolynet3(net.get(), 0, volume.handle), 1);
    EXPECT_EQ(volume.value(), 0);
    // Its area counts both sides.
    RealHandle area;
    EXPECT_EQ(MKGetAreaOfPolynet3(net.get(), 0, area.handle), 1);
    EXPECT_NEAR(area.value(), 2, kTolerance);
}

// The volume does not depend on which way the faces turn: a net turned inside out by a
// reflection gives the same.
TEST_F(NetMeasures, VolumeIsNeverNegative)
{
    NetHandle net;
    unitBox(net);
    // Swapping two corners reverses a triangle's winding, so a plain signed sum would give -1
    // here.
    for (const auto& f : net->faces) {
        for (auto& t : f->triangles)
            std::swap(t.vertices[1], t.vertices[2]);
    }
    RealHandle volume;
    EXPECT_EQ(MKGetVolumeOfPolynet3(net.get(), 1, volume.handle), 1);
    EXPECT_NEAR(volume.value(), 1, kTolerance);
}

TEST_F(NetMeasures, ModesHandlesAndEmptyNets)
{
    NetHandle net, empty;
    unitBox(net);
    RealHandle real;
    EXPECT_EQ(MKGetAreaOfPolynet3(net.get(), 1, real.handle), -1);
    EXPECT_EQ(real.value(), -7);
    EXPECT_EQ(MKGetVolumeOfPolynet3(net.get(), 2, real.handle), -1);
    EXPECT_EQ(MKGetAreaOfPolynet3(nullptr, 0, real.handle), -1);
    EXPECT_EQ(MKGetVolumeOfPolynet3(net.get(), 0, nullptr), -1);
    // An empty net is no failure: the call answers 1 and overwrites the -7 with 0.
    EXPECT_EQ(MKGetAreaOfPolynet3(empty.get(), 0, real.handle), 1);
    EXPECT_EQ(real.value(), 0);
    EXPECT_EQ(MKGetVolumeOfPolynet3(empty.get(), 1, real.handle), 1);
    EXPECT_EQ(real.value(), 0);

    // A face whose polygon cannot be built fails the area, which keeps the 0 written first.
    net->faces[2]->edges[1]->next = nullptr;
    EXPECT_EQ(MKGetAreaOfPolynet3(net.get(), 0, real.handle), -1);
    EXPECT_EQ(real.value(), 0);
}
