// The graphic device on a real context: rendering modes, the highlight clock, and the kernel's
// primitive stream turned into display lists, tubes and slabs, watched through the recording
// layer; texts laid out and drawn by a stand-in text interface, and by the library's own; the
// per-context data; the solids.
#include "de-test/text-interface-double.h"
#include "gl-fixture.h"
#include "interface-qt/text-interface.h"
#include "rendering/gl-base-utils.h"
#include "rendering/gl-graphic-device.h"

#include <QFont>
#include <QFontMetrics>

#include <GL/gl.h>

namespace ui::test {
namespace {

// Used for all three matrices of the devices built here, so coordinates pass through unscaled and
// a test can compare what it sent with what was drawn, number for number.
constexpr double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// One layer with the count 1 beside it. As a namespace constant it outlives the devices that are
// handed its address.
constexpr int kLayer1[1] = {1};

// Builds devices on the fixture's context, streams primitives into them under the recorder, and
// sorts the recorded calls. Tests judge a primitive by the display lists it calls and the glBegin
// blocks it opens rather than by its pixels.
class DeviceTest : public GLTest {
protected:
    std::unique_ptr<de::DEGraphicDeviceToGL> device(int mode = 0)
    {
        // Scale 1.0 and the single layer of kLayer1; the mode decides which pass the device
        // believes it is drawing.
        return std::make_unique<de::DEGraphicDeviceToGL>(kIdentity, kIdentity, kIdentity, 1.0, 1, kLayer1, mode);
    }

    // The calls one primitive makes on a device in the mode.
    std::vector<gl::Call> draw(de::DEGraphicDeviceToGL& d, int kind, const std::vector<StreamVertex>& vertices,
                               int index = 0)
    {
        // Recording starts after the device is built and its attributes are set, so the result
        // holds the primitive's own calls and nothing from the setup.
        gl::startRecording();
        sendPrimitive(d, kind, vertices, index);
        return gl::stopRecording();
    }

    // Gives the called lists as offsets from the context's base, in call order and with repeats.
    // The base differs from context to context, the offsets do not. The subtraction is done in
    // double, so a list below the base shows as a negative number instead of wrapping round.
    static std::vector<double> lists(const std::vector<gl::Call>& calls, GLuint base)
    {
        std::vector<double> found;
        for (const gl::Call& c : gl::named(calls, "glCallList"))
            found.push_back(c.args[0] - base);
        return found;
    }

    // Counts the blocks opened in one mode. An empty result therefore means "nothing of this
    // shape", not "nothing drawn": a primitive may still have called a list.
    static int begun(const std::vector<gl::Call>& calls, GLenum mode)
    {
        int n = 0;
        for (const gl::Call& c : gl::named(calls, "glBegin"))
            n += c.args[0] == mode;
        return n;
    }
};

// The flags are bits: 1 for points, 2 for curves, 4 for surfaces. Mode 11 takes surfaces alone, 20
// and 4 take points and curves (1 + 2 = 3), 32 and 0 take all three. One device goes through every
// mode, so flags left over from the mode before would show: 20 after 11 must give 3, not 7.
TEST_F(DeviceTest, RenderingModesChooseTheKernelGroups)
{
    auto d = device();
    ASSERT_TRUE(d->isValid());
    for (auto [mode, flags] : {std::pair{11, 4}, std::pair{20, 3}, std::pair{4, 3}, std::pair{32, 7}, std::pair{0, 7}}) {
        d->setRenderingMode(mode);
        EXPECT_EQ(d->mkDevice.flags, flags) << mode;
    }
}

// At two beats a second a period lasts 500 ms: the value climbs from 0 to 1 in the first 250 ms,
// passing 0.5 at 125, and is back at 0 at 500.
TEST_F(DeviceTest, TheHighlightBeatFollowsTheClock)
{
    double now = 0;
    // The lambda captures nothing, so it can serve as a plain function pointer; the time reaches
    // it through the data pointer, and setting now is enough to move the clock.
    DESetTimeSource([](void* data) { return *static_cast<double*>(data); }, &now);
    for (auto [ms, beat] : {std::pair{0.0, 0.0}, std::pair{250.0, 1.0}, std::pair{500.0, 0.0}, std::pair{125.0, 0.5}}) {
        now = ms;
        // Every time gets a new device, so the test holds whether the clock is read when the
        // device is built or when the beat is asked for.
        EXPECT_NEAR(device()->triangularBeat(2.0), beat, 1e-9) << ms;
    }
    // The source points at a local variable, so it has to be taken away before the test returns,
    // or later clock readings would use a dead address.
    DESetTimeSource(nullptr, nullptr);
}

// The fourth coordinate is the weight: 0 puts the point at infinity, where no marker can stand,
// and 1 makes it an ordinary point.
TEST_F(DeviceTest, APointGetsItsMarkerUnlessItLiesAtInfinity)
{
    auto d = device();
    const GLuint base = d->glData->listBase;
    EXPECT_TRUE(lists(draw(*d, 1, {{{1, 2, 3, 0}}}), base).empty());
    EXPECT_EQ(lists(draw(*d, 1, {{{1, 2, 3, 1}}}), base), (std::vector<double>{0}));
    // Mask bit 1 makes the point's style count; until it is set, the point above takes list 0.
    // Style 3 then picks list 2, style 1 list 1, and style 0 draws nothing, written as -1 in the
    // table.
    d->attributes.mask = 1;
    for (auto [style, list] : {std::pair{3, 2.0}, std::pair{1, 1.0}, std::pair{0, -1.0}}) {
        d->attributes.pointStyle = style;
        const auto drawn = lists(draw(*d, 1, {{{1, 2, 3, 1}}}), base);
        EXPECT_EQ(drawn, list < 0 ? std::vector<double>{} : std::vector<double>{list}) << style;
    }
}

// The device is in mode 0, whose flags include surfaces, so the first triangle is dropped for want
// of a style and not because of the pass. Mask bit 128 is what makes surfaceStyle count.
TEST_F(DeviceTest, SurfacesNeedAStyle)
{
    auto d = device();
    const std::vector<StreamVertex> triangle = {{{0, 0, 0, 1}}, {{1, 0, 0, 1}}, {{0, 1, 0, 1}}};
    EXPECT_EQ(begun(draw(*d, 3, triangle), GL_TRIANGLES), 0);
    d->attributes.mask = 128;
    d->attributes.surfaceStyle = 1;
    EXPECT_EQ(begun(draw(*d, 3, triangle), GL_TRIANGLES), 1);
}

// The index runs round the colours the object has: with three of them, index 7 takes 7 % 3 = 1,
// the second colour.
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
    // With a count of 0 there is no remainder to take. The triangle gets 102, 102, 204, which is
    // none of the colours still standing in the record.
    EXPECT_EQ(gl::named(draw(*d, 3, {{{0, 0, 0, 1}}, {{1, 0, 0, 1}}, {{0, 1, 0, 1}}}, 7), "glColor4ub")[0].args,
              (std::vector<double>{102, 102, 204, 255}));
}

// Mode 20 draws what lies behind surfaces. There the built-in red keeps alpha 255, while a colour
// given through mask bit 4 drops to 0x40; in mode 4 the same colour is opaque again. State 16
// replaces even a given colour with grey.
TEST_F(DeviceTest, OnlyColoursAnObjectGivesFadeBehindSurfaces)
{
    auto d = device(20);
    // Taking the colour with at(0) makes a point that sets no colour fail with an exception
    // instead of reading past an empty vector.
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

// The first vertex holds the centre and, as its fourth number, the radius; the second holds a
// clipping sphere in the same way, with radius 0 for none. A limit belongs to the larger size:
// 0.99 still uses list 3, 1.0 already list 4.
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
    // Two unit spheres with centres 1 apart cross, so the ready-made lists, which hold whole
    // spheres, cannot serve. The part inside is built on the spot, here from 40 strips.
    const auto cut = draw(*d, 9, {{{0, 0, 0, 1}}, {{1, 0, 0, 1}}});
    EXPECT_TRUE(lists(cut, base).empty());
    EXPECT_EQ(begun(cut, GL_QUAD_STRIP), 40);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

// Each arrowhead is drawn as one triangle fan and the shaft as a call of the tube list, offset 8,
// so counting the two tells which parts of the segment were drawn.
TEST_F(DeviceTest, ArrowheadsCanUseUpAShortSegment)
{
    auto d = device(4);
    d->attributes.mask = 16;
    d->attributes.curveWidth = 0.1;
    const GLuint base = d->glData->listBase;
    // Five widths long, with both arrowheads (each six widths long): no shaft is left.
    const std::vector<StreamVertex> segment = {{{0, 0, 0, 1}}, {{0.5, 0, 0, 1}, {}, 3}};
    // The heads want 2 x 0.6 = 1.2 of a length of 0.5. Both are still drawn, and the shaft, which
    // would have a negative length, is left out.
    auto calls = draw(*d, 2, segment);
    EXPECT_EQ(begun(calls, GL_TRIANGLE_FAN), 2);
    EXPECT_TRUE(lists(calls, base).empty());
    // Behind surfaces a segment has no arrowheads and its whole shaft.
    d->setRenderingMode(20);
    calls = draw(*d, 2, segment);
    EXPECT_EQ(begun(calls, GL_TRIANGLE_FAN), 0);
    EXPECT_EQ(lists(calls, base), (std::vector<double>{8}));
    // The shaft is drawn with a texture and an alpha test of its own. Left on, they would change
    // the look of whatever is drawn next.
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_1D));
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
}

// Coinciding points give the arc no usable direction, so drawing breaks off part of the way. The
// states switched on before that point must be switched off on this path too.
TEST_F(DeviceTest, ADegenerateConicArcLeavesNoTextureOn)
{
    auto d = device();
    d->attributes = surfaceAttributes({10, 10, 10, 255});
    // One piece whose first two points coincide.
    const double piece[9] = {1, 1, 1, 1, 1, 1, 2, 2, 2};
    const double textures[2] = {0, 1};
    for (int kind : {10, 11, 12}) {
        // The first number of a record is its step: 1 begins a primitive, 3 sends a vertex, 2 ends
        // it. Kind 10 needs just the piece, kind 11 an apex before it, and kind 12 an apex and
        // then a plane.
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
        // The 1 in second place marks the vertex that completes the arc and carries the piece,
        // three points in nine numbers. Drawing happens on this record, so recording starts right
        // before it.
        const MKGraphicDeviceData arc{3, 1, 0, piece, textures};
        gl::startRecording();
        d->mkDevice.process(d->mkDevice.context, &arc);
        const auto calls = gl::stopRecording();
        // Shows that drawing got far enough to enable something; without this the checks below
        // would also pass for an arc that was dropped at once.
        EXPECT_FALSE(gl::named(calls, "glEnable").empty()) << kind;
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_1D)) << kind;
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << kind;
        EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST)) << kind;
    }
}

// Two vertices could be the start of a longer line, so the device waits for a third or for the
// flag that ends the line. Flag 1 on the second vertex settles it.
TEST_F(DeviceTest, APolylineOfTwoVerticesIsDrawnOnlyWhenTheSecondEndsIt)
{
    auto d = device();
    // Counts how often the line texture is switched on, which stands for the number of times a
    // piece of the polyline is really drawn.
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
    // The report is looked up by its source and the text of the failed condition, so rewording
    // that check in the library means changing this line as well.
    EXPECT_TRUE(console.reported(L"src/gl-primitive-stream", L"dev->mActivePrimitive != MK_NO_PRIMITIVE"));
}

// Texts on a 128 x 64 viewport, so that pixel sizes and margins are exact in normalised
// coordinates (a pixel is 1 / 64 wide and 1 / 32 high), with the clock held where the glow's bias
// is 0.5. The texts are laid out 32 x 16 pixels: 0.5 x 0.5 in normalised coordinates.
class TextTest : public DeviceTest {
protected:
    static constexpr int kW = 128;
    static constexpr int kH = 64;
    // The alpha of 200 differs from the 255 of an opaque frame and from the 0x40 and 0x20 of faded
    // texts, so a test can tell which rule chose the alpha.
    static constexpr DERGBA kInk = {10, 120, 30, 200};

    void SetUp() override
    {
        DeviceTest::SetUp();
        registerTextInterfaceDouble();
        DESetTimeSource([](void* data) { return *static_cast<double*>(data); }, &now);
        glViewport(0, 0, kW, kH);
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        text = textInterface().makeText(32, 16);
    }

    void TearDown() override
    {
        // The clock reads a member of this fixture, which is destroyed soon after, so the source
        // is withdrawn here.
        DESetTimeSource(nullptr, nullptr);
        DeviceTest::TearDown();
    }

    std::unique_ptr<de::DEGraphicDeviceToGL> textDevice(int mode, int state = 0)
    {
        // Scale 1.5 and size 2 are both different from 1, so their product, a font zoom of 3,
        // proves that both were used.
        auto d = std::make_unique<de::DEGraphicDeviceToGL>(kIdentity, kIdentity, kIdentity, 1.5, 1, kLayer1, mode);
        d->state = state;
        d->attributes.textColor = kInk;
        d->attributes.size = 2;
        return d;
    }

    // The text anchored at the position (or at none) and moved by (dx, dy), with pick pointers.
    DETextGraphicDeviceData record(double* position, double dx, double dy)
    {
        // The record points at the fixture's pickedElement and anchor instead of copying them: a
        // test sets the member anchor to change what the next text sees.
        return {text, position, dx, dy, position != nullptr, &pickedElement, &anchor};
    }

    std::vector<gl::Call> drawText(de::DEGraphicDeviceToGL& d, DETextGraphicDeviceData t)
    {
        textInterface().messages.clear();
        gl::startRecording();
        d.textProcess(d.data, &t);
        return gl::stopRecording();
    }

    // The vertices of each glBegin(mode) ... glEnd.
    static std::vector<std::vector<std::vector<double>>> shapes(const std::vector<gl::Call>& calls, GLenum mode)
    {
        // The nesting is shape, then vertex, then coordinate. A block in another mode is skipped
        // whole, and a matching block without vertices still counts as an empty shape.
        std::vector<std::vector<std::vector<double>>> found;
        bool inside = false;
        for (const gl::Call& c : calls) {
            if (c.name == "glBegin") {
                inside = c.args[0] == mode;
                if (inside)
                    found.emplace_back();
            } else if (c.name == "glEnd") {
                inside = false;
            } else if (inside && c.name == "glVertex3d") {
                found.back().push_back(c.args);
            }
        }
        return found;
    }

    static void expectNear(const std::vector<double>& got, const std::vector<double>& want, const std::string& what)
    {
        // The length is checked first because the loop indexes both vectors. An ASSERT leaves this
        // helper but not the calling test, which goes on with its next check.
        ASSERT_EQ(got.size(), want.size()) << what;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], want[i], 1e-12) << what << " [" << i << "]";
    }

    // Whether a pixel of the viewport (y upward) is in the text colour.
    bool inked(int x, int y)
    {
        // The viewport lies in the lower left corner of a surface kHeight pixels tall, while pixel
        // counts its rows from the top; hence the flip uses kHeight and not kH. The colour has to
        // match exactly, so blended edges do not count as ink.
        const auto p = pixel(x, kHeight - 1 - y);
        return p[0] == kInk.r && p[1] == kInk.g && p[2] == kInk.b;
    }

    // A beat of 2 stands at its peak of 1 at 250 ms, which makes the glow's bias 1 - 0.5 = 0.5.
    double now = 250;
    sTKHandle* text = nullptr;
    int pickedElement = 0;
    int anchor = 0;
};

TEST_F(TextTest, TheSelectionPassDrawsTheBoxAsAQuadAndPicksInTheTextsFrame)
{
    // Modelview: translation (0.5, 0, -4); projection: scale (0.5, 0.25, -0.5).
    const double modelView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5, 0, -4, 1};
    const double projection[16] = {0.5, 0, 0, 0, 0, 0.25, 0, 0, 0, 0, -0.5, 0, 0, 0, 0, 1};
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(projection);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(modelView);
    // Here ox, oy and oz give the box's lower left corner as drawn. Weighted: (1, 2, 8.5) / 2 is
    // (0.5, 1, 4.25); the modelview moves it to (1, 1, 0.25), the projection scales it to (0.5,
    // 0.25, -0.125), and the offset brings it to (0.75, 0).
    struct Case {
        const char* what;
        std::vector<double> position;
        // At infinity the weight of 0 cancels the translation as well as the division: (1, 2, 0.5)
        // is only scaled, to (0.5, 0.5, -0.25), and the offset brings it to (0.75, 0.25).
        double ox, oy, oz;
    };
    // Offsets (0.5, -1) move the box by (0.25, -0.25); the depth is pulled by 0.3 x -0.5.
    const Case cases[] = {
        {"weighted", {1, 2, 8.5, 2}, 0.75, 0, -0.125 - 0.15},
        {"at infinity, not divided", {1, 2, 0.5, 0}, 0.75, 0.25, -0.25 - 0.15},
        {"no position: the eye axis at the model's depth, depth 0", {}, 0.25, -0.25, -0.15},
    };
    auto d = textDevice(32, 8);
    // State 8 with an anchor other than 0 is what makes an ordinary pass highlight the anchor.
    // Both are set here so that the check for no highlight means something.
    anchor = 5;
    for (const Case& c : cases) {
        // The record wants a pointer to changeable numbers, so the constant case is copied. An
        // empty position is turned into null explicitly, since data() of an empty vector need not
        // be null.
        std::vector<double> position = c.position;
        const auto calls = drawText(*d, record(position.empty() ? nullptr : position.data(), 0.5, -1));
        const auto quads = shapes(calls, GL_QUADS);
        ASSERT_EQ(quads.size(), 1u) << c.what;
        // The text's 32 x 16 pixels are 32 / 64 by 16 / 32, so 0.5 each way, going round from the
        // lower left corner.
        const double corners[4][2] = {{c.ox, c.oy}, {c.ox + 0.5, c.oy}, {c.ox + 0.5, c.oy + 0.5}, {c.ox, c.oy + 0.5}};
        for (int i = 0; i < 4; ++i)
            expectNear(quads[0][static_cast<std::size_t>(i)], {corners[i][0], corners[i][1], c.oz}, c.what);
        // The viewport's lower-left corner, x from the text's left edge, y down from its top.
        auto& picks = textInterface().picks;
        ASSERT_EQ(picks.size(), 1u) << c.what;
        EXPECT_EQ(picks[0].handle, text);
        // In the weighted case the left edge is at 128 x 1.75 / 2 = 112 pixels, giving x = -112,
        // and the lower edge at 64 x 1 / 2 = 32, giving y = 32 + 16 = 48.
        EXPECT_EQ(picks[0].x, -static_cast<int>(std::trunc(kW * (c.ox + 1) / 2))) << c.what;
        EXPECT_EQ(picks[0].y, static_cast<int>(std::trunc(kH * (c.oy + 1) / 2)) + 16) << c.what;
        // The element goes to a place that is neither of the caller's two integers; those receive
        // the facet and the internal id.
        EXPECT_NE(picks[0].element, nullptr);
        EXPECT_NE(picks[0].element, &pickedElement);
        EXPECT_NE(picks[0].element, &anchor);
        EXPECT_EQ(picks[0].facet, &pickedElement);
        EXPECT_EQ(picks[0].internalId, &anchor);
        picks.clear();
        // Picking highlights no anchor and draws no pixels.
        EXPECT_EQ(textInterface().count(de::id::tk_modify_anchor_style), 0) << c.what;
        EXPECT_EQ(textInterface().count(de::id::tk_render_text), 0) << c.what;
        EXPECT_TRUE(gl::named(calls, "glDrawPixels").empty()) << c.what;
    }
    // The matrices are as they were.
    double after[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, after);
    EXPECT_EQ(std::vector<double>(after, after + 16), std::vector<double>(modelView, modelView + 16));
    glGetDoublev(GL_PROJECTION_MATRIX, after);
    EXPECT_EQ(std::vector<double>(after, after + 16), std::vector<double>(projection, projection + 16));
    // Without both pick pointers the box is still drawn, and nothing is picked.
    DETextGraphicDeviceData unpicked = record(nullptr, 0, 0);
    // One missing pointer of the two is enough to stop the picking; the other is still set here.
    unpicked.anchor = nullptr;
    EXPECT_EQ(shapes(drawText(*d, unpicked), GL_QUADS).size(), 1u);
    EXPECT_TRUE(textInterface().picks.empty());
}

TEST_F(TextTest, TheLeaderJoinsTheAnchorToTheNearestCornerOrEdgeMidpoint)
{
    // The anchor is the viewport's centre; the offset places the box. Its frame lies two pixels
    // (1 / 32 across, 1 / 16 up) outside the box: 0.5625 x 0.625.
    enum Target { c0, m0, c1, m1, c2, m2, c3, m3 };
    // The targets run round the frame from its lower left corner, corners and edge midpoints in
    // turn. The order of the enum must stay that of the coordinate table in the loop, which it
    // indexes.
    struct Case {
        const char* what;
        double dx, dy;
        Target target;
    };
    const Case cases[] = {
        {"box up right", 0.25, 0.25, c0},
        {"box above", -0.25, 0.25, m0},
        {"box up left", -0.75, 0.25, c1},
        {"box left", -0.75, -0.25, m1},
        {"box down left", -0.75, -0.75, c2},
        {"box below", -0.25, -0.75, m2},
        {"box down right", 0.25, -0.75, c3},
        {"box right", 0.25, -0.25, m3},
        // Equally near: the candidate tested first stays.
        {"corner and midpoint tie", 1.0 / 32 - 0.5625 / 4, 0.25, c0},
        {"midpoint and corner tie", 1.0 / 32 - 3 * 0.5625 / 4, 0.25, m0},
    };
    // State 4 in mode 4 asks for the frame, and with a position for the leader as well, without
    // the glow or the anchor highlight.
    auto d = textDevice(4, 4);
    double origin[4] = {0, 0, 0, 1};
    for (const Case& c : cases) {
        const auto strips = shapes(drawText(*d, record(origin, c.dx, c.dy)), GL_LINE_STRIP);
        ASSERT_EQ(strips.size(), 2u) << c.what;
        // The margin of two pixels is added on both sides: 0.5 + 2 / 32 = 0.5625 across and 0.5 +
        // 2 / 16 = 0.625 up. These are exact binary fractions, so the ties are true ties and the
        // vertices can be compared with ==.
        const double x0 = c.dx - 1.0 / 32, y0 = c.dy - 1.0 / 16, bx = 0.5625, by = 0.625;
        const double oz = 0.3;
        const std::vector<std::vector<double>> frame = {
            {x0, y0, oz}, {x0 + bx, y0, oz}, {x0 + bx, y0 + by, oz}, {x0, y0 + by, oz}, {x0, y0, oz}};
        EXPECT_EQ(strips[0], frame) << c.what;
        const double targets[8][2] = {{x0, y0},           {x0 + bx / 2, y0}, {x0 + bx, y0},      {x0 + bx, y0 + by / 2},
                                      {x0 + bx, y0 + by}, {x0 + bx / 2, y0 + by}, {x0, y0 + by}, {x0, y0 + by / 2}};
        const std::vector<std::vector<double>> leader = {{0, 0, oz}, {targets[c.target][0], targets[c.target][1], oz}};
        EXPECT_EQ(strips[1], leader) << c.what;
    }
    // Without a position there is no anchor to lead from.
    EXPECT_EQ(shapes(drawText(*d, record(nullptr, 0.25, 0.25)), GL_LINE_STRIP).size(), 1u);
}

TEST_F(TextTest, TheFrameTheLeaderAndTheTextShowOnScreen)
{
    auto d = textDevice(4, 4);
    // An opaque colour reaches the page unmixed, which inked needs for its exact comparison.
    d->attributes.textColor.a = 255;
    double origin[4] = {0, 0, 0, 1};
    drawText(*d, record(origin, 0.25, 0.25));
    // The text's pixels from (80, 40) to (111, 55); its frame two pixels out, from (78, 38) to
    // (114, 58); the leader from the centre (64, 32) to the frame's corner.
    EXPECT_TRUE(inked(80, 40));
    EXPECT_TRUE(inked(111, 55));
    EXPECT_FALSE(inked(112, 48));
    EXPECT_FALSE(inked(80, 56));
    EXPECT_FALSE(inked(79, 48)) << "margin";
    // The frame's line runs along the border between two pixel columns, so either one may take the
    // ink; the same goes for the rows of its upper edge.
    EXPECT_TRUE(inked(78, 48) || inked(77, 48)) << "frame";
    EXPECT_TRUE(inked(96, 58) || inked(96, 57)) << "frame";
    for (int x : {67, 71, 75}) {
        // The leader climbs 6 pixels over 14, so at x = 71 it is at 32 + 3 = 35. One row either
        // way is allowed for how a line is rasterised, and the last check below makes sure that
        // the ink follows the slope.
        const int y = static_cast<int>(std::lround(32 + (x - 64) * 6.0 / 14));
        EXPECT_TRUE(inked(x, y - 1) || inked(x, y) || inked(x, y + 1)) << "leader at " << x;
    }
    EXPECT_FALSE(inked(71, 32));
}

TEST_F(TextTest, ATextHalfOutsideTheViewportIsCutNotShifted)
{
    auto d = textDevice(4);
    d->attributes.textColor.a = 255;
    // The box from x = -16 to 16 pixels, y from 32 to 48.
    drawText(*d, record(nullptr, -1.25, 0));
    auto& tk = textInterface();
    // The first request is the device that measures, the second the one that is drawn on. That one
    // covers just the visible half, 16 of the text's 32 pixels.
    ASSERT_EQ(tk.deviceRequests.size(), 2u);
    EXPECT_EQ(tk.deviceRequests[1].width, 16);
    EXPECT_EQ(tk.deviceRequests[1].height, 16);
    EXPECT_EQ(tk.backgrounds[1], (Rgba{255, 255, 255, 0}));
    ASSERT_EQ(tk.renders.size(), 1u);
    // The text starts 16 pixels to the left of the bitmap, so its right half falls into it.
    // Starting it at 0 would show the left half in the wrong place.
    const DETKRenderText& r = tk.renders[0];
    EXPECT_EQ(std::vector<int>({r.x, r.y, r.clipX, r.clipY, r.clipWidth, r.clipHeight}),
              std::vector<int>({-16, 0, -16, 0, 32, 16}));
    EXPECT_TRUE(inked(0, 32));
    EXPECT_TRUE(inked(15, 47));
    EXPECT_FALSE(inked(16, 40));
    EXPECT_FALSE(inked(8, 48));
    // Wholly outside, it is measured and nothing more.
    tk.deviceRequests.clear();
    const auto calls = drawText(*d, record(nullptr, -3, 0));
    EXPECT_EQ(tk.deviceRequests.size(), 1u);
    EXPECT_TRUE(gl::named(calls, "glDrawPixels").empty());
}

TEST_F(TextTest, PassesAndStatesChooseAlphaFrameAndGlow)
{
    // In mode 4, state 4 brings the frame, 8 the frame and the glow, 32 the glow alone. Mode 20
    // drops them all and fades the text to 0x40. Stippling fades it to 0x20, and the last case
    // shows that this wins over mode 20.
    struct Case {
        int mode, state;
        bool stipple;
        int alpha;
        bool frame, glow;
    };
    const Case cases[] = {
        {4, 0, false, kInk.a, false, false},   {4, 4, false, kInk.a, true, false},
        {4, 8, false, kInk.a, true, true},     {4, 32, false, kInk.a, false, true},
        {20, 4 | 8 | 32, false, 0x40, false, false}, {4, 0, true, 0x20, false, false},
        {20, 8, true, 0x20, false, false},
    };
    double origin[4] = {0, 0, 0, 1};
    for (const Case& c : cases) {
        const std::string what = "mode " + std::to_string(c.mode) + " state " + std::to_string(c.state)
            + (c.stipple ? " stippled" : "");
        auto d = textDevice(c.mode, c.state);
        if (c.stipple)
            glEnable(GL_POLYGON_STIPPLE);
        auto& tk = textInterface();
        tk.bitmapColours.clear();
        const auto calls = drawText(*d, record(origin, 0.25, 0.25));
        // Switched off before the first ASSERT, so that a failure cannot leave the stipple on.
        glDisable(GL_POLYGON_STIPPLE);
        ASSERT_EQ(tk.bitmapColours.size(), 1u) << what;
        EXPECT_EQ(tk.bitmapColours[0], (Rgba{kInk.r, kInk.g, kInk.b, static_cast<unsigned char>(c.alpha)})) << what;
        // Two strips, because the record has a position: the frame and the leader.
        EXPECT_EQ(shapes(calls, GL_LINE_STRIP).size(), c.frame ? 2u : 0u) << what;
        if (c.frame) {
            EXPECT_EQ(gl::named(calls, "glColor4ub").at(0).args, (std::vector<double>{10, 120, 30, 255})) << what;
        }
        // The glow biases the drawn pixels by beat(2) - 0.5, and no later drawing.
        std::vector<double> before, after;
        bool drawn = false;
        for (const gl::Call& call : calls) {
            // The flag turns at the glDrawPixels call itself, so the biases set for the text and
            // those put back afterwards land in separate lists.
            drawn = drawn || call.name == "glDrawPixels";
            if (call.name == "glPixelTransferf")
                (drawn ? after : before).push_back(call.args[1]);
        }
        EXPECT_EQ(before, (c.glow ? std::vector<double>{0.5, 0.5, 0.5} : std::vector<double>{})) << what;
        EXPECT_EQ(after, (c.glow ? std::vector<double>{0, 0, 0} : std::vector<double>{})) << what;
        EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST)) << what;
        EXPECT_FALSE(glIsEnabled(GL_BLEND)) << what;
    }
}

TEST_F(TextTest, TheAnchorIsHighlightedWhileTheTextIsRendered)
{
    using namespace de::id;
    auto& d = textInterface();
    double origin[4] = {0, 0, 0, 1};
    anchor = 5;
    auto fast = textDevice(4, 8);
    // The highlight goes on before measuring and off after rendering, so the box is measured in
    // the same look as the text is drawn in. It is off again before the bitmap is fetched, and the
    // measuring device is destroyed before the second is created.
    drawText(*fast, record(origin, 0.25, 0.25));
    EXPECT_EQ(d.messages, (std::vector<int>{tk_create_bitmap_device, tk_set_font, tk_modify_anchor_style,
                                            tk_get_text_bounding_rect, tk_destroy_device,
                                            tk_create_bitmap_device, tk_set_font, tk_render_text,
                                            tk_modify_anchor_style, tk_get_bitmap, tk_destroy_device}));
    ASSERT_EQ(d.anchorStyles.size(), 2u);
    EXPECT_EQ(std::vector<int>({d.anchorStyles[0].anchor, d.anchorStyles[0].style, int(d.anchorStyles[0].value),
                                d.anchorStyles[1].anchor, d.anchorStyles[1].style, int(d.anchorStyles[1].value)}),
              std::vector<int>({5, 3, 1, 5, 3, 0}));
    // Both devices get the font at the device's scale times the text's size.
    ASSERT_EQ(d.fonts.size(), 2u);
    EXPECT_EQ(d.fonts[0].zoom, 3.0);
    EXPECT_EQ(d.fonts[1].zoom, 3.0);
    EXPECT_TRUE(d.devices.empty()) << "every device is destroyed";
    // Wholly outside the viewport the highlight is switched off all the same.
    d.anchorStyles.clear();
    // The highlight was switched on before measuring showed that nothing is visible, so this early
    // way out has to undo it; otherwise the text itself would stay highlighted.
    drawText(*fast, record(origin, -3, 0));
    ASSERT_EQ(d.anchorStyles.size(), 2u);
    EXPECT_EQ(d.anchorStyles[1].value, 0u);
    // Only a fast highlight with an anchor asks for it.
    d.anchorStyles.clear();
    // State 4 with anchor 5 fails on the state, and the next text, state 8 with anchor 0, fails on
    // the anchor. The temporary device lives until the end of the statement, long enough for the
    // drawing.
    drawText(*textDevice(4, 4), record(origin, 0.25, 0.25));
    anchor = 0;
    drawText(*fast, record(origin, 0.25, 0.25));
    EXPECT_TRUE(d.anchorStyles.empty());
    // The text blinks in the second half of every second.
    for (auto [ms, blink] : {std::pair{250.0, false}, std::pair{625.0, true}}) {
        now = ms;
        d.renders.clear();
        drawText(*textDevice(4), record(origin, 0.25, 0.25));
        ASSERT_EQ(d.renders.size(), 1u);
        EXPECT_EQ(d.renders[0].cursor, blink) << ms;
    }
}

// Texts of the library's own text interface, drawn black at unit zoom with the clock where the
// glow adds nothing.
class RealTextTest : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        ASSERT_TRUE(deqt::registerTextInterfaceClass());
        DESetTimeSource([](void* data) { return *static_cast<double*>(data); }, &now);
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    void TearDown() override
    {
        // The fixture owns the texts made through text(), so tests must not destroy them
        // themselves.
        for (sTKHandle* t : texts)
            TKDestroyText(t);
        DESetTimeSource(nullptr, nullptr);
        DeviceTest::TearDown();
    }

    sTKHandle* text(const wchar_t* markup)
    {
        sTKHandle* t = TKCreateText(nullptr);
        // Kept before it is parsed, so a text whose markup fails is destroyed as well.
        texts.push_back(t);
        EXPECT_EQ(TKTextParse(t, markup), 1);
        return t;
    }

    std::unique_ptr<de::DEGraphicDeviceToGL> textDevice(int state)
    {
        auto d = device(4);
        d->state = state;
        d->attributes.textColor = {0, 0, 0, 255};
        // Size 1 at the device's scale of 1.0 gives the zoom of 1.0 that measured uses; if they
        // differed, the measured box would not fit the drawn text.
        d->attributes.size = 1;
        return d;
    }

    // The text's size as drawText measures it.
    static std::pair<int, int> measured(sTKHandle* t, const DEGraphicAttributes& attributes)
    {
        sTKRenderDevice* m = TKCreateBitmapDevice(16, 16, nullptr);
        TKSetFont(m, &attributes.textFont, 1.0);
        int w = 1000, h = 0;
        TKGetTextBoundingRect(t, m, &w, &h);
        TKDestroyDevice(m);
        return {w, h};
    }

    // Counts the pixels darker than the white page, inside and outside the rectangle (x, y
    // from the viewport's lower left corner, y upward).
    std::pair<int, int> ink(int x, int y, int w, int h)
    {
        std::vector<unsigned char> rgba(std::size_t(kWidth) * kHeight * 4);
        // Rows come back from the bottom up, so y needs no flip here, unlike in pixel. Four bytes
        // a pixel also leave no padding between rows.
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        int inside = 0, outside = 0;
        for (int row = 0; row < kHeight; ++row)
            for (int column = 0; column < kWidth; ++column) {
                // Black on white is grey at its edges, so the red channel alone tells how dark a
                // pixel is. Faint edges above 200 pass as page.
                if (rgba[(std::size_t(row) * kWidth + std::size_t(column)) * 4] > 200)
                    continue;
                (column >= x && column < x + w && row >= y && row < y + h ? inside : outside) += 1;
            }
        return {inside, outside};
    }

    // At 125 ms the beat is 0.5 and the bias 0.5 - 0.5 = 0. At other times the glow of state 8
    // could lighten or darken the text and change the count of dark pixels.
    double now = 125;
    std::vector<sTKHandle*> texts;
};

TEST_F(RealTextTest, ARealTextLeavesInkInsideItsMeasuredBoxOnly)
{
    auto d = textDevice(0);
    sTKHandle* t = text(L"A<ts3ind>1</ts3ind> = 2, on one line");
    const auto [w, h] = measured(t, d->attributes);
    ASSERT_GT(w, 0);
    EXPECT_LT(h, 2 * QFontMetrics(QFont()).lineSpacing()) << "a short label is not broken into lines";
    // Without a position the offsets alone place the box: -0.5 lies (-0.5 + 1) / 2 = a quarter of
    // the way across and up the viewport.
    DETextGraphicDeviceData record{t, nullptr, -0.5, -0.5, false, nullptr, nullptr};
    d->textProcess(d->data, &record);
    // The box's lower left corner at (-0.5, -0.5) in normalised coordinates.
    const auto [inside, outside] = ink(kWidth / 4, kHeight / 4, w, h);
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
}

TEST_F(RealTextTest, APickedAnchorIsUnderlinedWhileItIsDrawn)
{
    sTKHandle* t = text(L"<t3anchor index=0 facet=x>ABC</t3anchor> def");
    int picked = 0, anchor = 1;
    auto drawn = [&](int withAnchor) {
        // Ink of the drawing before would add to the count, so each drawing starts on a clean
        // page.
        glClear(GL_COLOR_BUFFER_BIT);
        anchor = withAnchor;
        DETextGraphicDeviceData record{t, nullptr, -0.5, -0.5, false, &picked, &anchor};
        auto d = textDevice(8);
        d->textProcess(d->data, &record);
        // The rectangle is the whole surface, so the first count is all the ink there is.
        return ink(0, 0, kWidth, kHeight).first;
    };
    const int plain = drawn(0);
    EXPECT_GT(drawn(1), plain);
    EXPECT_EQ(drawn(0), plain) << "the underline goes once the text is drawn";
}

TEST_F(TextTest, TextsThatCannotBeDrawnLeaveNoTrace)
{
    using namespace de::id;
    double origin[4] = {0, 0, 0, 1};
    auto& tk = textInterface();
    // A message in refused gets the answer 0, as if the text interface had failed there; 0 in that
    // field refuses nothing. The lists then show how far the drawing went and that a device
    // already created is still destroyed. State 8 asks for no highlight here because anchor is 0.
    struct Case {
        const char* what;
        int mode;
        int refused;
        std::vector<int> messages;
    };
    const Case cases[] = {
        {"no texts in the pass", 8 | 4, 0, {}},
        {"no measuring device", 4, tk_create_bitmap_device, {tk_create_bitmap_device}},
        {"no bitmap", 4, tk_get_bitmap,
         {tk_create_bitmap_device, tk_set_font, tk_get_text_bounding_rect, tk_destroy_device, tk_create_bitmap_device,
          tk_set_font, tk_render_text, tk_get_bitmap, tk_destroy_device}},
    };
    for (const Case& c : cases) {
        // A refusal from the case before must not reach this one.
        tk.answers.clear();
        if (c.refused)
            tk.answers[c.refused] = 0;
        const auto calls = drawText(*textDevice(c.mode, 8), record(origin, 0.25, 0.25));
        EXPECT_EQ(tk.messages, c.messages) << c.what;
        EXPECT_TRUE(gl::named(calls, "glDrawPixels").empty()) << c.what;
        EXPECT_TRUE(tk.devices.empty()) << c.what;
    }
    tk.answers.clear();
    // A zero-size viewport draws nothing and asks nothing.
    glViewport(0, 0, 0, 0);
    auto calls = drawText(*textDevice(4, 8), record(origin, 0.25, 0.25));
    EXPECT_TRUE(tk.messages.empty());
    EXPECT_TRUE(gl::named(calls, "glBegin").empty());
    EXPECT_TRUE(gl::named(calls, "glDrawPixels").empty());
    // A null text or device.
    glViewport(0, 0, kW, kH);
    DETextGraphicDeviceData none = record(origin, 0, 0);
    none.text = nullptr;
    EXPECT_TRUE(drawText(*textDevice(4), none).empty());
    EXPECT_TRUE(tk.messages.empty());
    DETextGraphicDeviceData t = record(origin, 0, 0);
    // A static function, so it can be called without a device; the null is caught by a check that
    // is reported on the console.
    de::DEGraphicDeviceToGL::textProcess(nullptr, &t);
    EXPECT_TRUE(console.reported(L"src/gl-graphic-device", L"dev != 0"));
}

TEST_F(DeviceTest, WithoutAContextADeviceIsNotValid)
{
    context->doneCurrent();
    EXPECT_FALSE(device()->isValid());
    // Made current again, so that the rest of the fixture runs with its own context as in the
    // other tests.
    ASSERT_TRUE(context->makeCurrent(surface));
}

TEST_F(DeviceTest, EachContextKeepsItsOwnData)
{
    de::GLContextData* first = de::gGLContextDataMap.getContextData();
    // Data is made on the first request in a context and found again on later ones, so the same
    // pointer comes back.
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(de::gGLContextDataMap.getContextData(), first);
    QOpenGLContext other;
    other.setFormat(context->format());
    ASSERT_TRUE(other.create());
    ASSERT_TRUE(other.makeCurrent(surface));
    de::GLContextData* second = de::gGLContextDataMap.getContextData();
    EXPECT_NE(second, first);
    de::releaseGLContextData();
    // Asks without making the data, which getContextData would do.
    EXPECT_FALSE(de::gGLContextDataMap.hasContextData());
    // Releasing again, or without a current context, does nothing.
    de::releaseGLContextData();
    other.doneCurrent();
    de::releaseGLContextData();
    ASSERT_TRUE(context->makeCurrent(surface));
    EXPECT_TRUE(de::gGLContextDataMap.hasContextData());
    // List and texture names mean something only in their own context, so this is asked after the
    // first one is current again. The first data must survive the release of the second: its tube
    // list and its texture are still there.
    EXPECT_TRUE(glIsList(first->listBase + 8));
    EXPECT_TRUE(glIsTexture(first->textures[21]));
}

TEST(TexturePatterns, DashesAndDiscsHaveTheirShapes)
{
    // Four bytes a texel for the full 128 x 128 square. Pattern 3 is read from its first 128
    // texels alone, with the alpha in the fourth byte.
    std::vector<unsigned char> texels(4 * 128 * 128);
    de::fillTexturePattern(3, texels.data());
    std::vector<int> opaque;
    for (int i = 0; i < 128; ++i)
        if (texels[4 * static_cast<std::size_t>(i) + 3] == 255)
            opaque.push_back(i);
    EXPECT_EQ(opaque.size(), 63u + 9u);
    EXPECT_EQ(opaque.front(), 0);
    // Just five opaque texels come before 33; a shifted dash would change this even if the total
    // of 72 stayed right.
    EXPECT_EQ(opaque[5], 33);
    de::fillTexturePattern(16, texels.data());
    for (auto [col, row, alpha] : {std::tuple{64, 64, 255}, std::tuple{64, 90, 0}, std::tuple{32, 32, 255},
                                   std::tuple{5, 5, 0}, std::tuple{96, 96, 255}}) {
        const std::size_t t = 4 * static_cast<std::size_t>(row * 128 + col);
        EXPECT_EQ(texels[t + 3], alpha) << col << "," << row;
    }
    // The diamond at (32, 32) lies in the even square: yellow over the clear texel.
    const std::size_t diamond = 4 * static_cast<std::size_t>(32 * 128 + 32);
    // Offset 2 is the blue byte. It is what tells the yellow from a plain white or clear texel.
    EXPECT_EQ(texels[diamond + 2], 102);
}

TEST(SphereIntersection, RelativePositions)
{
    struct Case {
        double c2x, r1, r2;
        int answer;
    };
    // The answer is 1 when the surfaces cross (1 + 2 > 2.5 > 2 - 1) and -1 when the second sphere
    // lies inside the first. It is 0 when the first lies inside the second, when they are apart,
    // and when they merely touch, as at 3 = 1 + 2.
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
    // The centre of the circle they share lies at (d² + r1² - r2²) / 2d = (6.25 + 1 - 4) / 5 =
    // 0.65 from the first centre.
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
    // One call breaks four rules at once: no centre, radius 0, face 6 where 0 to 5 exist, and no
    // subdivisions. All four have to be reported, so the checks may not stop at the first.
    de::glRenderXYZSphereFace(nullptr, 0, 6, 0, true, true);
    EXPECT_TRUE(gl::stopRecording().empty());
    for (const wchar_t* text : {L"face >= 0 && face < 6", L"n>0", L"center != 0", L"radius > 0.0"})
        EXPECT_TRUE(console.reported(L"src/gl-base-utils", text)) << text;
    // False means that nothing needs cutting and the caller is left to draw the whole sphere: the
    // clipping sphere of radius 3 contains it, and radius 0 means no clipping. True, as for radius
    // 0.5 below, means the sphere is dealt with, even though none of its surface lies inside and
    // nothing is sent.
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
    // A thickness of 0.5 turns the one triangle into two sheets of three vertices, so vertices 0
    // and 3 are the same corner on either sheet. Each sheet is moved by the full 0.5, not by half
    // of it.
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
        // The mean of the vertices sent must be the centre, which catches a corner that is missing
        // or misplaced on one side. If nothing were sent, 0 / 0 would give a NaN and the
        // comparison would fail.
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
