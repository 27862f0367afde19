/*
 * Exercises the render devices, both bitmap-backed and painter-backed, and the calls that measure,
 * draw and pick text on them. Pictures are judged through a copy of the pixels, with broad tests
 * such as dark or red, so the results do not depend on exact glyph shapes. Measuring comes first
 * in the drawing and picking tests, because its width and height define the box and the points
 * that follow. Out-parameters are often preset to odd values to show whether a call wrote them.
 */
#include "text-kernel/bitmap.h"
#include "text-kernel/text-fixture.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <array>
#include <memory>

namespace deqt::test {
namespace {

using Rgba = std::array<unsigned char, 4>;

// A bitmap device's copy, row by row from the bottom.
struct Copy {
    int width = 0;
    int height = 0;
    // Points at memory obtained through TKIGetBitmap and is not freed here. The device has to stay
    // alive while pixels are read.
    const unsigned char* pixels = nullptr;

    Rgba at(int x, int rowFromBottom) const
    {
        // Four bytes per pixel and no padding between rows. In a copy 4 wide, at(0, 2) starts at
        // byte (2 * 4 + 0) * 4 = 32.
        const unsigned char* p = pixels + (std::size_t(rowFromBottom) * std::size_t(width) + std::size_t(x)) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
};

class RenderingTest : public TextTest {
protected:
    using Device = std::unique_ptr<sTKRenderDevice, int (*)(sTKRenderDevice*)>;

    static Device bitmap(int width, int height, const unsigned char* background = nullptr)
    {
        // The deleter is the kernel's own destroy call, so a device is released even when an
        // assertion leaves the test early.
        return Device(TKICreateBitmapDevice(width, height, background), TKIDestroyDevice);
    }

    // The device works on the caller's painter. The tests declare the painter before the device,
    // so it is destroyed after it.
    static Device painterDevice(QPainter& painter) { return Device(TKICreateQtDevice(&painter), TKIDestroyDevice); }

    // One pass of the device that paints what draw paints, and its copy.
    static Copy paint(sTKRenderDevice* device, const std::function<void(QPainter&)>& draw, const unsigned char* colour = nullptr)
    {
        auto& d = *static_cast<RenderDevice*>(device);
        // A device without pixels gives no painter, in which case draw is skipped.
        if (QPainter* p = d.getPainter())
            draw(*p);
        // The painter is given back before the copy is taken, so that drawing is finished when the
        // pixels are read.
        d.releasePainter();
        Copy copy;
        EXPECT_EQ(TKIGetBitmap(device, &copy.width, &copy.height, &copy.pixels, colour), 1);
        return copy;
    }

    static Copy copyOf(sTKRenderDevice* device, const unsigned char* colour = nullptr)
    {
        Copy copy;
        EXPECT_EQ(TKIGetBitmap(device, &copy.width, &copy.height, &copy.pixels, colour), 1);
        return copy;
    }

    // Stops at the first pixel that passes. A copy without pixels gives false.
    static bool anyPixel(const Copy& copy, const std::function<bool(const Rgba&)>& test)
    {
        for (int y = 0; y < copy.height; ++y)
            for (int x = 0; x < copy.width; ++x)
                if (test(copy.at(x, y)))
                    return true;
        return false;
    }
};

TEST_F(RenderingTest, BitmapDevicesFillTheirBackgroundAndCopyRowsFromTheBottom)
{
    // Alpha is 0 on purpose: the expected fill is still opaque red, so a background's alpha has no
    // effect. A null background gives opaque white.
    const unsigned char red[4] = {255, 0, 0, 0};
    const std::pair<const unsigned char*, Rgba> fills[] = {{nullptr, {255, 255, 255, 255}}, {red, {255, 0, 0, 255}}};
    for (auto [background, expected] : fills) {
        Device d = bitmap(4, 3, background);
        const Copy copy = paint(d.get(), [](QPainter&) {});
        ASSERT_EQ(copy.width, 4);
        ASSERT_EQ(copy.height, 3);
        // Opposite corners are enough to show that the fill reaches the whole picture and that
        // both dimensions are right.
        EXPECT_EQ(copy.at(0, 0), expected);
        EXPECT_EQ(copy.at(3, 2), expected);
    }

    Device d = bitmap(4, 3);
    // Black on the picture's bottom row, pure red at its top-left corner.
    const Copy plain = paint(d.get(), [](QPainter& p) {
        // Painter rows count from the top: in a picture 3 high, y = 2 is the bottom row and
        // becomes row 0 of the copy. The red corner at y = 0 becomes row 2.
        p.fillRect(0, 2, 4, 1, Qt::black);
        p.fillRect(0, 0, 1, 1, QColor(255, 0, 0));
    });
    EXPECT_EQ(plain.at(1, 0), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(plain.at(0, 2), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(plain.at(1, 1), (Rgba{255, 255, 255, 255}));
    const unsigned char blue[4] = {0, 0, 255, 255};
    const Copy tinted = copyOf(d.get(), blue);
    EXPECT_NE(tinted.pixels, nullptr);
    // With a colour given, the pixels carry that colour and darkness turns into alpha: black text
    // becomes opaque blue, the white background fully transparent.
    EXPECT_EQ(tinted.at(1, 0), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(tinted.at(1, 1), (Rgba{0, 0, 255, 0}));
    const unsigned char translucent[4] = {0, 0, 255, 254};
    // Only a full alpha of 255 gives an opaque result. One step less gives 63, which is 254 / 4
    // without the remainder, and not a value near 254.
    EXPECT_EQ(copyOf(d.get(), translucent).at(1, 0), (Rgba{0, 0, 255, 63}));

    // A device without pixels draws nothing and copies nothing.
    Device empty = bitmap(0, 5);
    EXPECT_EQ(static_cast<RenderDevice*>(empty.get())->getPainter(), nullptr);
    // Values the call would not produce for this device. They must survive, because a failed copy
    // leaves its out-parameters alone.
    int w = 7, h = 7;
    const unsigned char* pixels = red;
    EXPECT_EQ(TKIGetBitmap(empty.get(), &w, &h, &pixels, nullptr), 0);
    EXPECT_EQ(w, 7);
    EXPECT_EQ(pixels, red);
    // Destroying a null device is accepted and counts as success.
    EXPECT_EQ(TKIDestroyDevice(nullptr), 1);
}

TEST_F(RenderingTest, FontsTakeTheZoom)
{
    Device d = bitmap(8, 8);
    const DEFontInfo twelve{L"Helvetica", 12, 1};
    EXPECT_EQ(TKISetFont(d.get(), &twelve, 2.0), 1);
    const QFont& font = static_cast<Bitmap*>(d.get())->font();
    // The zoom multiplies the point size: 12 * 2.0 = 24. The last field of the font info makes the
    // font bold.
    EXPECT_EQ(font.pointSizeF(), 24);
    EXPECT_TRUE(font.bold());
    EXPECT_EQ(static_cast<RenderDevice*>(d.get())->fontZoom(), 2.0);
    const DEFontInfo none{nullptr, 0, 0};
    TKISetFont(d.get(), &none, 1.5);
    // A null name and a size of 0 fall back to Qt's default font, which is zoomed as well. The
    // cast rounds the expected value to the float precision of the stored size.
    EXPECT_EQ(static_cast<Bitmap*>(d.get())->font().pointSizeF(), float(QFont().pointSizeF() * 1.5));
    // A zoom of 0 leaves the size alone instead of asking Qt for an empty font.
    TKISetFont(d.get(), &twelve, 0);
    EXPECT_EQ(static_cast<Bitmap*>(d.get())->font().pointSizeF(), 12);
    int copied = 0, height = 0;
    const unsigned char* pixels = nullptr;
    QImage image(4, 4, QImage::Format_RGB32);
    QPainter painter(&image);
    Device screen = painterDevice(painter);
    EXPECT_EQ(TKIGetBitmap(screen.get(), &copied, &height, &pixels, nullptr), 0) << "a painter has no picture to copy";
    EXPECT_EQ(pixels, nullptr);
    TKISetFont(screen.get(), &twelve, 2.0);
    // On a painter device the font goes straight to the caller's painter.
    EXPECT_EQ(painter.font().pointSizeF(), 24);
}

TEST_F(RenderingTest, MeasuringLaysOutOnlyWhatChangedExceptOnPrinters)
{
    sTKHandle* h = text(L"A<ts3ind>1</ts3ind> = 2 and some more words");
    RichText& rt = *of(h).richText;
    int w = 0, height = 0;
    // The temporary device lives until the end of the full expression, so its raw pointer is valid
    // during the call. Having no width, it cannot be measured on.
    EXPECT_EQ(TKIGetTextBoundingRect(h, bitmap(0, 16).get(), &w, &height), -1);
    EXPECT_EQ(TKIGetTextBoundingRect(h, nullptr, nullptr, &height), -1);

    QImage image(200, 200, QImage::Format_RGB32);
    QPainter screenPainter(&image);
    Device screen = painterDevice(screenPainter);
    // The width goes both ways: in, the space available; out, the space used. It has to be set
    // again before each call that should start from a given width.
    w = 1000;
    ASSERT_EQ(TKIGetTextBoundingRect(h, screen.get(), &w, &height), 1);
    EXPECT_GT(w, 0);
    EXPECT_LT(w, 1000);
    EXPECT_GT(height, 0);
    const int used = w, tall = height, layouts = rt.layoutCount();
    // Offering the original width or exactly the used width breaks no line differently, so the
    // layout count must stay put for both.
    for (int again : {1000, used}) {
        w = again;
        TKIGetTextBoundingRect(h, screen.get(), &w, &height);
        EXPECT_EQ(rt.layoutCount(), layouts) << again;
        EXPECT_EQ(w, used);
    }
    // Without a device the last layout's size, even when the text went out of date.
    TKITextParse(h, L"x");
    // A width that would force a new layout if it were taken into account. Without a device it is
    // replaced by the earlier result.
    w = 3;
    EXPECT_EQ(TKIGetTextBoundingRect(h, nullptr, &w, &height), 1);
    EXPECT_EQ(w, used);
    EXPECT_EQ(height, tall);

    QTemporaryDir folder;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // Format and file have to be set before the painter is created, because constructing it on the
    // printer starts the print job.
    printer.setOutputFileName(folder.filePath(QStringLiteral("text.pdf")));
    QPainter printPainter(&printer);
    Device print = painterDevice(printPainter);
    for (int i = 0; i < 2; ++i) {
        const int before = rt.layoutCount();
        w = 1000;
        EXPECT_EQ(TKIGetTextBoundingRect(h, print.get(), &w, &height), 1);
        EXPECT_EQ(rt.layoutCount(), before + 1) << "a printer lays out every time";
    }
    printPainter.end();
}

TEST_F(RenderingTest, AutomaticWidthBreaksLongTextsIntoAShapelyBlock)
{
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    Device d = painterDevice(painter);
    // The widest an automatic layout may become: eighty times the advance of an x in the painter's
    // font.
    const int most = 80 * painter.fontMetrics().horizontalAdvance(u'x');
    // A width of 0 asks for the automatic width, and so does the -1 used for the long paragraph.
    int w = 0, height = 0;
    ASSERT_EQ(TKIGetTextBoundingRect(text(L"word"), d.get(), &w, &height), 1);
    // A short text keeps its natural width. The tolerance of 1 allows for rounding to whole
    // pixels.
    EXPECT_NEAR(w, painter.fontMetrics().horizontalAdvance(QStringLiteral("word")), 1);
    std::wstring paragraph;
    // 200 words of six characters each give 1200 characters, far more than one line of the
    // permitted width can hold.
    for (int i = 0; i < 200; ++i)
        paragraph += L"words ";
    w = -1;
    ASSERT_EQ(TKIGetTextBoundingRect(text(paragraph.c_str()), d.get(), &w, &height), 1);
    EXPECT_LE(w, most);
    EXPECT_GT(height, painter.fontMetrics().height() * 3);
    // Between 5/3 and 2 times as wide as tall: the width is the root of 5/3 of the area, or of
    // twice the area when that left the block too tall.
    EXPECT_GE(double(w) / height, 1.2) << w << " x " << height;
    EXPECT_LE(double(w) / height, 2.2) << w << " x " << height;
}

TEST_F(RenderingTest, DrawingLeavesInkInsideTheMeasuredBoxOnly)
{
    sTKHandle* h = text(L"Tivra <b>3D</b>");
    Device measure = bitmap(32, 32);
    int w = 1000, height = 0;
    ASSERT_EQ(TKIGetTextBoundingRect(h, measure.get(), &w, &height), 1);
    // Twenty more in both directions, with the text placed at 10, 10, leaves a margin of 10 on
    // each side where stray ink would show.
    Device d = bitmap(w + 20, height + 20);
    ASSERT_EQ(TKIRenderText(h, d.get(), 10, 10, 10, 10, w, height, false), 1);
    const Copy copy = copyOf(d.get());
    // Black text on white is grey at its edges. Counting only the darker half as ink ignores faint
    // smoothing, and one channel is enough for greys.
    auto ink = [](const Rgba& p) { return p[0] < 128; };
    bool inside = false;
    for (int y = 0; y < copy.height; ++y)
        for (int x = 0; x < copy.width; ++x) {
            // The copy counts rows from the bottom and the drawing from the top. For a copy 40
            // high, row 0 is 39 from the top.
            const int top = copy.height - 1 - y;
            const bool in = x >= 10 && x < 10 + w && top >= 10 && top < 10 + height;
            if (ink(copy.at(x, y))) {
                EXPECT_TRUE(in) << x << "," << top;
                inside = true;
            }
        }
    // Without this an empty picture would pass, because the loop checks only pixels that have ink.
    EXPECT_TRUE(inside);
    EXPECT_EQ(TKIRenderText(h, nullptr, 0, 0, 0, 0, 0, 0, false), -1);
    EXPECT_EQ(TKIRenderText(h, bitmap(0, 0).get(), 0, 0, 0, 0, 0, 0, false), -1);
    // Without a clip the whole text is drawn.
    Device whole = bitmap(w, height);
    ASSERT_EQ(TKIRenderText(h, whole.get(), 0, 0, 0, 0, 0, 0, false), 1);
    EXPECT_TRUE(anyPixel(copyOf(whole.get()), ink));
}

TEST_F(RenderingTest, PickingFindsTheElementUnderAPoint)
{
    sTKHandle* h = text(L"ab <t3anchor index=7 facet=desc>Point</t3anchor> cd");
    Device d = bitmap(32, 32);
    int w = 1000, height = 0;
    ASSERT_EQ(TKIGetTextBoundingRect(h, d.get(), &w, &height), 1);
    // The metrics come from the font of the device that laid the text out, so the computed
    // position agrees with it. The painter is given back once the font has been read.
    QFontMetrics metrics(static_cast<RenderDevice*>(d.get())->getPainter()->font());
    static_cast<RenderDevice*>(d.get())->releasePainter();
    const int y = height / 2;
    // The advance of "ab P" ends at the right edge of the P. Two pixels less lies inside that
    // letter, the first of the anchor.
    const int onPoint = metrics.horizontalAdvance(QStringLiteral("ab P")) - 2;
    int element = -5, facet = -5, kxid = -5;
    EXPECT_EQ(TKIPickTextElement(h, 1, y, &element, &facet, &kxid), 0) << "plain text";
    EXPECT_EQ(facet, 0);
    EXPECT_EQ(kxid, -1);
    // A miss on plain text resets the facet to 0 and the kxid to -1 but does not write the
    // element.
    EXPECT_EQ(element, -5);
    EXPECT_EQ(TKIPickTextElement(h, onPoint, y, &element, &facet, &kxid), 1);
    // The element is the anchor's index attribute, whereas the kxid is the number given during
    // reading, 1 for the first anchor.
    EXPECT_EQ(element, 7);
    EXPECT_EQ(facet, DEGetStringIndex(L"desc", 0));
    EXPECT_EQ(kxid, 1);
    EXPECT_EQ(TKIPickTextElement(h, w + 5, y, &element, &facet, &kxid), 0) << "outside";
    EXPECT_EQ(TKIPickTextElement(h, onPoint, -1, &element, &facet, &kxid), 0);
    EXPECT_EQ(TKIPickTextElement(h, 1, y, &element, nullptr, &kxid), -1);
    // The refusal of the null facet is also reported on the console, where it is matched by the
    // text of the failed condition.
    EXPECT_TRUE(console.reported(L"src/text-kernel", L"text != 0 && facet != 0 && internalID != 0"));

    // A restyled element is rebuilt first when the text went out of date.
    TKIInvalidateText(h);
    EXPECT_EQ(TKIModifyAnchorStyle(h, 1, 3, 1), 1);
    EXPECT_EQ(TKICheckUptodate(h), 1);
    // The text holds a single anchor, so there is no number 2 and nothing is restyled.
    EXPECT_EQ(TKIModifyAnchorStyle(h, 2, 3, 1), 0);
}

TEST_F(RenderingTest, HostileMarkupLoadsNoFileAndKeepsDeepText)
{
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("red.png"));
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    // The picture must really exist: if the file were missing, the absence of red would prove
    // nothing about loading.
    ASSERT_TRUE(red.save(picture));
    std::wstring markup;
    setTo(markup, QStringLiteral("x<img src=\"") + picture + QStringLiteral("\" width=40 height=40>y<a href=\"file://") + picture +
                      QStringLiteral("\">z</a>"));
    sTKHandle* h = text(markup.c_str());
    Device d = bitmap(200, 100);
    ASSERT_EQ(TKIRenderText(h, d.get(), 0, 0, 0, 0, 200, 100, false), 1);
    EXPECT_FALSE(anyPixel(copyOf(d.get()), [](const Rgba& p) { return p[0] > 200 && p[1] < 80 && p[2] < 80; }));
    // The image leaves no character behind, and the link contributes its text alone.
    EXPECT_EQ(of(h).richText->plainText(), QStringLiteral("xyz"));

    // Deep enough that one level of recursion per tag could exhaust the stack, in reading, drawing
    // or clean-up.
    const int depth = 100000;
    std::wstring deep;
    for (int i = 0; i < depth; ++i)
        deep += L"<b>";
    deep += L"deep";
    for (int i = 0; i < depth; ++i)
        deep += L"</b>";
    sTKHandle* nested = text(deep.c_str());
    Device drawn = bitmap(100, 40);
    ASSERT_EQ(TKIRenderText(nested, drawn.get(), 0, 0, 0, 0, 100, 40, false), 1);
    EXPECT_EQ(of(nested).richText->plainText(), QStringLiteral("deep"));
    EXPECT_TRUE(anyPixel(copyOf(drawn.get()), [](const Rgba& p) { return p[0] < 128; }));
    // Serializing returns the source exactly, with each of the nested tags, even though the reader
    // bounds its nesting.
    EXPECT_EQ(written([&](sDEOutStream* out) { return TKITextSerialize(nested, out); }).first, deep);

    // Runs that would have every tag or entity searched to the end of the text read in one pass.
    const std::pair<QString, QString> runs[] = {{QStringLiteral("a<"), QStringLiteral("<")}, {QStringLiteral("&b"), QStringLiteral("&")}};
    // An unclosed < or & is kept as text. The run is 200,000 characters long, so searching from
    // each of its 100,000 openings to the end would take about ten billion steps.
    for (const auto& [unit, kept] : runs) {
        RichText rt;
        rt.setText(unit.repeated(depth));
        EXPECT_EQ(rt.plainText().count(kept), depth);
    }
    // Live objects nested in one another share their closing tag.
    std::wstring objects;
    for (int i = 0; i < depth; ++i)
        objects += L"<t3object a=1>";
    objects += L"</t3object>";
    // One closing tag serves 100,000 openings, and parsing still succeeds.
    EXPECT_EQ(TKITextParse(text(), objects.c_str()), 1);
}

} // namespace
} // namespace deqt::test
