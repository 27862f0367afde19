// Pictures of the document through an offscreen OpenGL context on a real display, with a
// print-object double that paints each page or view in a colour of its own.
#include "printing/print-fixture.h"

#include "document/document-window.h"
#include "printing/offscreen-print.h"
#include "printing/print-progress.h"
#include "printing/qgl-offscreen-context.h"


#include <GL/gl.h>

namespace deqt::test {
namespace {

TEST(OffscreenContextTest, TheContextDrawsIntoItsBufferOfTheSizeAsked)
{
    // The caller owns the context that is returned, so it goes straight into a unique_ptr.
    std::unique_ptr<QGLOffscreenContext> context(QGLOffscreenContext::createOffscreenContext(1024, 1024, nullptr));
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->width(), 1024);
    EXPECT_EQ(context->height(), 1024);
    // OpenGL calls act on the current context, so the clear and the read below need this to
    // succeed.
    ASSERT_TRUE(context->makeCurrent());
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {};
    // Reads the far corner: 1023 is the last index of a 1024 wide buffer, so the red there shows
    // that the buffer has its full size.
    glReadPixels(1023, 1023, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
    context->doneCurrent();

    // A width or height of zero or less gives no context at all.
    EXPECT_EQ(QGLOffscreenContext::createOffscreenContext(0, 1024, nullptr), nullptr);
    EXPECT_EQ(QGLOffscreenContext::createOffscreenContext(1024, -1, nullptr), nullptr);
    // A context built directly has no buffer: both sizes are -1 and it cannot be made current.
    QGLOffscreenContext none;
    EXPECT_EQ(none.width(), -1);
    EXPECT_EQ(none.height(), -1);
    EXPECT_FALSE(none.makeCurrent());
}

class PictureTest : public PrintTest {};

TEST_F(PictureTest, PrintToBitmapFillsTheCallersBitmapWholeOrTileByTile)
{
    // The value is alpha, red, green, blue: FF, 20, 40, C0, the colour expected in the pixels
    // below.
    colors[view] = 0xFF2040C0;
    int progressShown = 0;
    struct Recording : PrintProgress {
        int* shown;
        void setPage(int, int) override {}
        void setProgress(int, int) override { ++*shown; }
        bool cancelled() const override { return false; }
    };
    // The factory is global and this one refers to a local counter, so the old one is kept and put
    // back before the test ends.
    PrintProgressFactory old = setPrintProgressFactory([&progressShown](QWidget*, bool bitmap) {
        EXPECT_TRUE(bitmap);
        auto progress = std::make_unique<Recording>();
        progress->shown = &progressShown;
        return std::unique_ptr<PrintProgress>(std::move(progress));
    });
    for (bool progressive : {false, true}) {
        SCOPED_TRACE(progressive);
        sDEObject* bitmap = DECreateObject(de::id::bitmap, application, nullptr);
        // Asks for 700 by 300 pixels at 96 dots per inch with factor 2, whole in the first round
        // and progressively in the second.
        DEPrintToBitmap request{document, nullptr, view, 700, 300, 96, 2, bitmap, progressive};
        ASSERT_EQ(DEProcessMessage(windowObject, id::print_to_bitmap, &request), 1);
        const QImage image = convertDEBitmapToImage(bitmap);
        ASSERT_EQ(image.size(), QSize(700, 300));
        EXPECT_EQ(image.pixelColor(0, 0), QColor(0x20, 0x40, 0xC0));
        // The opposite corners, up to the last pixel (699, 299), show that the drawing reaches the
        // whole bitmap.
        EXPECT_EQ(image.pixelColor(699, 299), QColor(0x20, 0x40, 0xC0));
        const PrintJob& job = created.back();
        EXPECT_EQ(job.init.tileSize, 1024);
        EXPECT_EQ(job.init.factor, 2);
        EXPECT_EQ(job.layout.flags, 1 | 2 | 4);
        // The layout counts in centimetres: 96 / 2.54 is about 37.8 dots per centimetre, and the
        // factor is not multiplied in.
        EXPECT_DOUBLE_EQ(job.layout.xResolution, 96 / 2.54);
        EXPECT_EQ(job.layout.view, view);
        DEDestroyObject(bitmap);
    }
    setPrintProgressFactory(old);
    EXPECT_GT(progressShown, 0);
    // Every print object went, and with them the rendering data of their contexts.
    EXPECT_GE(receivedBy(nullptr, id::glrelease_context_data).size(), 2u);
}

TEST_F(PictureTest, TheAreaDrawsItsVisiblePartOffscreenOnItsBackground)
{
    showActive();
    const QImage image = area->renderOffscreen();
    ASSERT_EQ(image.size(), area->size());
    EXPECT_EQ(image.pixelColor(5, 5), QColor(0x80, 0x80, 0x80));
    const PrintJob& job = created.back();
    EXPECT_EQ(job.init.factor, 1);
    // The picture starts at the scroll offset and is as wide as the area, so it covers the visible
    // part and not the whole document.
    EXPECT_EQ(job.init.x, area->xOffset());
    EXPECT_EQ(job.width, area->width());
    EXPECT_EQ(job.init.background[3], 255);
}

// Qt grabs an OpenGL widget by drawing it into its framebuffer, never through a redirected
// painter: a grab of the area is the document's own drawing, as the offscreen picture is.
TEST_F(PictureTest, AGrabOfTheAreaHoldsWhatTheDocumentDraws)
{
    // Scripted before the area is shown, so the document already draws this colour when the area
    // first paints.
    answer(id::document, id::glrender_document_workspace, [](sDEObject*, void*) {
        glClearColor(0x20 / 255.0f, 0x40 / 255.0f, 0xC0 / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        return 1;
    });
    showActive();
    const QImage picture = area->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    // Two points near opposite corners, a little inside the edges, tell a full drawing from one
    // that fills only a part.
    for (const QPoint at : {QPoint(2, 2), QPoint(picture.width() - 3, picture.height() - 3)})
        EXPECT_EQ(picture.pixelColor(at), QColor(0x20, 0x40, 0xC0)) << at.x() << "," << at.y();
}

} // namespace
} // namespace deqt::test
