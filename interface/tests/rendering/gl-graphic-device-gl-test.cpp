// The graphic device on a real context: rendering modes, the highlight clock, and the kernel's
// primitive stream turned into display lists, tubes and slabs, watched through the recording
// layer; the per-context data; the solids.
#include "gl-fixture.h"
#include "rendering/gl-base-utils.h"
#include "rendering/gl-graphic-device.h"

#include <GL/gl.h>

namespace ui::test {
namespace {

constexpr double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr int kLayer1[1] = {1};

class DeviceTest : public GLTest {
protected:
    std::unique_ptr<de::DEGraphicDeviceToGL> device(int mode = 0)
    {
        return std::make_unique<de::DEGraphicDeviceToGL>(kIdentity, kIdentity, kIdentity, 1.0, 1, kLayer1, mode);
    }

    // The calls one primitive makes on a device in the mode.
    std::vector<gl::Call> draw(de::DEGraphicDeviceToGL& d, int kind, const std::vector<StreamVertex>& vertices,
                               int index = 0)
    {
        gl::startRecording();
        sendPrimitive(d, kind, vertices, index);
        return gl::stopRecording();
    }

    static std::vector<double> lists(const std::vector<gl::Call>& calls, GLuint base)
    {
        std::vector<double> found;
        for (const gl::Call& c : gl::named(calls, "glCallList"))
            found.push_back(c.args[0] - base);
        return found;
    }

    static int begun(const std::vector<gl::Call>& calls, GLenum mode)
    {
        int n = 0;
        for (const gl::Call& c : gl::named(calls, "glBegin"))
            n += c.args[0] == mode;
        return n;
    }
};

TEST_F(DeviceTest, RenderingModesChooseTheKernelGroups)
{
    auto d = device();
    ASSERT_TRUE(d->isValid());
    for (auto [mode, flags] : {std::pair{11, 4}, std::pair{20, 3}, std::pair{4, 3}, std::pair{32, 7}, std::pair{0, 7}}) {
        d->setRenderingMode(mode);
        EXPECT_EQ(d->mkDevice.flags, flags) << mode;
    }
}

TEST_F(DeviceTest, TheHighlightBeatFollowsTheClock)
{
    double now = 0;
    DESetTimeSource([](void* data) { return *static_cast<double*>(data); }, &now);
    for (auto [ms, beat] : {std::pair{0.0, 0.0}, std::pair{250.0, 1.0}, std::pair{500.0, 0.0}, std::pair{125.0, 0.5}}) {
        now = ms;
        EXPECT_NEAR(device()->triangularBeat(2.0), beat, 1e-9) << ms;
    }
    DESetTimeSource(nullptr, nullptr);
}

TEST_F(DeviceTest, APointGetsItsMarkerUnlessItLiesAtInfinity)
{
    auto d = device();
    const GLuint base = d->glData->listBase;
    EXPECT_TRUE(lists(draw(*d, 1, {{{1, 2, 3, 0}}}), base).empty());
    EXPECT_EQ(lists(draw(*d, 1, {{{1, 2, 3, 1}}}), base), (std::vector<double>{0}));
    d->attributes.mask = 1;
    for (auto [style, list] : {std::pair{3, 2.0}, std::pair{1, 1.0}, std::pair{0, -1.0}}) {
        d->attributes.pointStyle = style;
        const auto drawn = lists(draw(*d, 1, {{{1, 2, 3, 1}}}), base);
        EXPECT_EQ(drawn, list < 0 ? std::vector<double>{} : std::vector<double>{list}) << style;
    }
}

TEST_F(DeviceTest, SurfacesNeedAStyle)
{
    auto d = device();
    const std::vector<StreamVertex> triangle = {{{0, 0, 0, 1}}, {{1, 0, 0, 1}}, {{0, 1, 0, 1}}};
    EXPECT_EQ(begun(draw(*d, 3, triangle), GL_TRIANGLES), 0);
    d->attributes.mask = 128;
    d->attributes.surfaceStyle = 1;
    EXPECT_EQ(begun(draw(*d, 3, triangle), GL_TRIANGLES), 1);
}

TEST_F(DeviceTest, ATriangleTakesTheColourOfItsIndex)
{
    auto d = device();
    d->attributes = surfaceAttributes({10, 10, 10, 255});
    d->attributes.surfaceColorCount = 3;
    d->attributes.surfaceColors[1] = {20, 30, 40, 255};
    d->attributes.surfaceColors[2] = {50, 60, 70, 255};
    const auto calls = draw(*d, 3, {{{0, 0, 0, 1}}, {{1, 0, 0, 1}}, {{0, 1, 0, 1}}}, 7);
    const auto colours = gl::named(calls, "glColor4ub");
    ASSERT_EQ(colours.size(), 1u);
    EXPECT_EQ(colours[0].args, (std::vector<double>{20, 30, 40, 255}));
    // A count the record cannot hold does not reach past its colours.
    d->attributes.surfaceColorCount = 0;
    EXPECT_EQ(gl::named(draw(*d, 3, {{{0, 0, 0, 1}}, {{1, 0, 0, 1}}, {{0, 1, 0, 1}}}, 7), "glColor4ub")[0].args,
              (std::vector<double>{102, 102, 204, 255}));
}

TEST_F(DeviceTest, OnlyColoursAnObjectGivesFadeBehindSurfaces)
{
    auto d = device(20);
    auto colourOf = [&] { return gl::named(draw(*d, 1, {{{0, 0, 0, 1}}}), "glColor4ub").at(0).args; };
    EXPECT_EQ(colourOf(), (std::vector<double>{204, 0, 0, 255}));
    d->attributes.mask = 4;
    d->attributes.pointColor = {1, 2, 3, 255};
    EXPECT_EQ(colourOf(), (std::vector<double>{1, 2, 3, 0x40}));
    d->setRenderingMode(4);
    EXPECT_EQ(colourOf(), (std::vector<double>{1, 2, 3, 255}));
    d->state = 16;
    EXPECT_EQ(colourOf(), (std::vector<double>{204, 204, 204, 255}));
}

TEST_F(DeviceTest, SpheresUseTheListOfTheirSize)
{
    auto d = device();
    d->attributes = surfaceAttributes({10, 10, 10, 255});
    const GLuint base = d->glData->listBase;
    for (auto [radius, list] : {std::pair{0.99, 3.0}, std::pair{1.0, 4.0}, std::pair{3.9, 5.0}, std::pair{8.0, 7.0}})
        EXPECT_EQ(lists(draw(*d, 9, {{{0, 0, 0, radius}}, {{0, 0, 0, 0}}}), base), (std::vector<double>{list}))
            << radius;
    // Inside a larger clipping sphere it is drawn whole; cut by one, only the part inside.
    EXPECT_EQ(lists(draw(*d, 9, {{{0, 0, 0, 1}}, {{0, 0, 0, 3}}}), base), (std::vector<double>{4}));
    const auto cut = draw(*d, 9, {{{0, 0, 0, 1}}, {{1, 0, 0, 1}}});
    EXPECT_TRUE(lists(cut, base).empty());
    EXPECT_EQ(begun(cut, GL_QUAD_STRIP), 40);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(DeviceTest, ArrowheadsCanUseUpAShortSegment)
{
    auto d = device(4);
    d->attributes.mask = 16;
    d->attributes.curveWidth = 0.1;
    const GLuint base = d->glData->listBase;
    // Five widths long, with both arrowheads (each six widths long): no shaft is left.
    const std::vector<StreamVertex> segment = {{{0, 0, 0, 1}}, {{0.5, 0, 0, 1}, {}, 3}};
    auto calls = draw(*d, 2, segment);
    EXPECT_EQ(begun(calls, GL_TRIANGLE_FAN), 2);
    EXPECT_TRUE(lists(calls, base).empty());
    // Behind surfaces a segment has no arrowheads and its whole shaft.
    d->setRenderingMode(20);
    calls = draw(*d, 2, segment);
    EXPECT_EQ(begun(calls, GL_TRIANGLE_FAN), 0);
    EXPECT_EQ(lists(calls, base), (std::vector<double>{8}));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_1D));
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
}

TEST_F(DeviceTest, ADegenerateConicArcLeavesNoTextureOn)
{
    auto d = device();
    d->attributes = surfaceAttributes({10, 10, 10, 255});
    // One piece whose first two points coincide.
    const double piece[9] = {1, 1, 1, 1, 1, 1, 2, 2, 2};
    const double textures[2] = {0, 1};
    for (int kind : {10, 11, 12}) {
        const MKGraphicDeviceData begin{1, kind, 0, nullptr, nullptr};
        d->mkDevice.process(d->mkDevice.context, &begin);
        const double apex[4] = {0, 0, 5, 1};
        const double plane[4] = {0, 0, 1, 0};
        if (kind >= 11) {
            const MKGraphicDeviceData first{3, 0, 0, apex, textures};
            d->mkDevice.process(d->mkDevice.context, &first);
        }
        if (kind == 12) {
            const MKGraphicDeviceData second{3, 0, 0, plane, textures};
            d->mkDevice.process(d->mkDevice.context, &second);
        }
        const MKGraphicDeviceData arc{3, 1, 0, piece, textures};
        gl::startRecording();
        d->mkDevice.process(d->mkDevice.context, &arc);
        const auto calls = gl::stopRecording();
        EXPECT_FALSE(gl::named(calls, "glEnable").empty()) << kind;
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_1D)) << kind;
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << kind;
        EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST)) << kind;
    }
}

TEST_F(DeviceTest, APolylineOfTwoVerticesIsDrawnOnlyWhenTheSecondEndsIt)
{
    auto d = device();
    auto texturesEnabled = [&](int flag) {
        const auto calls = draw(*d, 13, {{{0, 0, 0, 1}}, {{1, 0, 0, 1}, {}, flag}});
        int n = 0;
        for (const gl::Call& c : gl::named(calls, "glEnable"))
            n += c.args[0] == GL_TEXTURE_1D;
        return n;
    };
    EXPECT_EQ(texturesEnabled(0), 0);
    EXPECT_EQ(texturesEnabled(1), 1);
}

TEST_F(DeviceTest, AnEndWithoutABeginIsReported)
{
    auto d = device();
    const MKGraphicDeviceData end{2, 0, 0, nullptr, nullptr};
    d->mkDevice.process(d->mkDevice.context, &end);
    EXPECT_TRUE(console.reported(L"src/gl-primitive-stream", L"dev->mActivePrimitive != MK_NO_PRIMITIVE"));
}

TEST_F(DeviceTest, WithoutAContextADeviceIsNotValid)
{
    context->doneCurrent();
    EXPECT_FALSE(device()->isValid());
    ASSERT_TRUE(context->makeCurrent(surface));
}

TEST_F(DeviceTest, EachContextKeepsItsOwnData)
{
    de::GLContextData* first = de::gGLContextDataMap.getContextData();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(de::gGLContextDataMap.getContextData(), first);
    QOpenGLContext other;
    other.setFormat(context->format());
    ASSERT_TRUE(other.create());
    ASSERT_TRUE(other.makeCurrent(surface));
    de::GLContextData* second = de::gGLContextDataMap.getContextData();
    EXPECT_NE(second, first);
    de::releaseGLContextData();
    EXPECT_FALSE(de::gGLContextDataMap.hasContextData());
    // Releasing again, or without a current context, does nothing.
    de::releaseGLContextData();
    other.doneCurrent();
    de::releaseGLContextData();
    ASSERT_TRUE(context->makeCurrent(surface));
    EXPECT_TRUE(de::gGLContextDataMap.hasContextData());
    EXPECT_TRUE(glIsList(first->listBase + 8));
    EXPECT_TRUE(glIsTexture(first->textures[21]));
}

TEST(TexturePatterns, DashesAndDiscsHaveTheirShapes)
{
    std::vector<unsigned char> texels(4 * 128 * 128);
    de::fillTexturePattern(3, texels.data());
    std::vector<int> opaque;
    for (int i = 0; i < 128; ++i)
        if (texels[4 * static_cast<std::size_t>(i) + 3] == 255)
            opaque.push_back(i);
    EXPECT_EQ(opaque.size(), 63u + 9u);
    EXPECT_EQ(opaque.front(), 0);
    EXPECT_EQ(opaque[5], 33);
    de::fillTexturePattern(16, texels.data());
    for (auto [col, row, alpha] : {std::tuple{64, 64, 255}, std::tuple{64, 90, 0}, std::tuple{32, 32, 255},
                                   std::tuple{5, 5, 0}, std::tuple{96, 96, 255}}) {
        const std::size_t t = 4 * static_cast<std::size_t>(row * 128 + col);
        EXPECT_EQ(texels[t + 3], alpha) << col << "," << row;
    }
    // The diamond at (32, 32) lies in the even square: yellow over the clear texel.
    const std::size_t diamond = 4 * static_cast<std::size_t>(32 * 128 + 32);
    EXPECT_EQ(texels[diamond + 2], 102);
}

TEST(SphereIntersection, RelativePositions)
{
    struct Case {
        double c2x, r1, r2;
        int answer;
    };
    const double origin[3] = {0, 0, 0};
    for (Case c : {Case{2.5, 1, 2, 1}, Case{0, 3, 1, -1}, Case{0, 1, 3, 0}, Case{5, 1, 2, 0}, Case{3, 1, 2, 0},
                   Case{0.5, 3, 1, -1}, Case{0.5, 1, 3, 0}}) {
        const double c2[3] = {c.c2x, 0, 0};
        double out[3] = {};
        EXPECT_EQ(de::getSphereIntersection(origin, c.r1, c2, c.r2, out), c.answer) << c.c2x << " " << c.r1 << " "
                                                                                    << c.r2;
    }
    const double c2[3] = {2.5, 0, 0};
    double out[3];
    de::getSphereIntersection(origin, 1, c2, 2, out);
    EXPECT_NEAR(out[0], 0.65, 1e-12);
}

class SolidsTest : public GLTest {};

TEST_F(SolidsTest, DegenerateSolidsDrawNothing)
{
    const double p[3] = {1, 2, 3};
    const double zero[3] = {0, 0, 0};
    gl::startRecording();
    de::glRenderCylinder(p, p, 1, 4, 1, true, true, 0, 1);
    EXPECT_EQ(de::glRenderConicArrowHead(p, zero, 1, 1, 4, true), 0);
    de::glRenderXYZSphereFace(nullptr, 0, 6, 0, true, true);
    EXPECT_TRUE(gl::stopRecording().empty());
    for (const wchar_t* text : {L"face >= 0 && face < 6", L"n>0", L"center != 0", L"radius > 0.0"})
        EXPECT_TRUE(console.reported(L"src/gl-base-utils", text)) << text;
    EXPECT_FALSE(de::glRenderBigSphere(zero, 1, zero, 3, 4, 4, true, true));
    EXPECT_FALSE(de::glRenderBigSphere(zero, 1, zero, 0, 4, 4, true, true));
    gl::startRecording();
    EXPECT_TRUE(de::glRenderBigSphere(zero, 1, zero, 0.5, 4, 4, true, true));
    EXPECT_TRUE(gl::stopRecording().empty());
}

TEST_F(SolidsTest, APlainTriangleSendsItsThreeVertices)
{
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {0, 1, 0};
    const double t[2] = {0, 0};
    gl::startRecording();
    de::glRenderTriangle(a, b, c, 0, false, false, t, t, t);
    auto calls = gl::stopRecording();
    EXPECT_EQ(gl::named(calls, "glVertex3d").size(), 3u);
    EXPECT_TRUE(gl::named(calls, "glNormal3d").empty());
    gl::startRecording();
    de::glRenderTriangle(a, b, c, 0.5, true, false, t, t, t);
    calls = gl::stopRecording();
    const auto vertices = gl::named(calls, "glVertex3d");
    ASSERT_EQ(vertices.size(), 6u);
    // The two sheets lie on either side of the triangle.
    EXPECT_DOUBLE_EQ(vertices[0].args[2] + vertices[3].args[2], 0.0);
    EXPECT_DOUBLE_EQ(std::abs(vertices[0].args[2]), 0.5);
}

TEST_F(SolidsTest, MarkersLieAroundTheirCentre)
{
    const double centre[3] = {1, 2, 3};
    for (int solid = 0; solid < 2; ++solid) {
        gl::startRecording();
        if (solid == 0)
            de::glRenderXYZOctahedron(centre, 0.5, true);
        else
            de::glRenderXYZCube(centre, 0.5, true);
        double sum[3] = {};
        const auto vertices = gl::named(gl::stopRecording(), "glVertex3d");
        for (const gl::Call& v : vertices)
            for (int i = 0; i < 3; ++i) {
                sum[i] += v.args[static_cast<std::size_t>(i)];
                EXPECT_LE(std::abs(v.args[static_cast<std::size_t>(i)] - centre[i]), 0.5 + 1e-12);
            }
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(sum[i] / static_cast<double>(vertices.size()), centre[i], 1e-12) << solid;
    }
}

} // namespace
} // namespace ui::test
