/*
 * Draws into a pixmap and copies the result out as four bytes per pixel, bottom row first. setFont
 * has to come before getPainter, which hands the stored font to the new painter and clears the
 * picture. getBitmap reads whatever the last pass left and keeps the copy itself, so callers do
 * not free it.
 */
#include "text-kernel/bitmap.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace deqt {

// A negative size is clamped to 0, which makes a null pixmap; getPainter then answers null and
// getBitmap false.
Bitmap::Bitmap(int width, int height, const unsigned char* background)
    : pixmap_(std::make_unique<QPixmap>(std::max(width, 0), std::max(height, 0)))
{
    if (background)
        background_ = QColor(background[0], background[1], background[2]);
}

Bitmap::~Bitmap()
{
    releasePainter();
}

void Bitmap::setFont(const DEFontInfo* font, double zoom)
{
    zoom_ = zoom;
    font_ = zoomedFont(font, zoom);
}

QPainter* Bitmap::getPainter()
{
    if (pixmap_->isNull())
        return nullptr;
    // The previous painter has to end first, since a pixmap takes only one active painter at a
    // time.
    releasePainter();
    painter_ = std::make_unique<QPainter>(pixmap_.get());
    painter_->setFont(font_);
    painter_->fillRect(0, 0, pixmap_->width(), pixmap_->height(), background_);
    return painter_.get();
}

void Bitmap::releasePainter()
{
    painter_.reset();
}

bool Bitmap::getBitmap(int* width, int* height, const unsigned char** pixels, const unsigned char* colour)
{
    const QImage image = pixmap_->toImage().convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        return false;
    const int w = image.width();
    const int h = image.height();
    copy_ = std::make_unique_for_overwrite<unsigned char[]>(std::size_t(w) * std::size_t(h) * 4);
    // Ink is what is not white: its opacity is read from the red channel.
    const bool full = colour && colour[3] == 255;
    for (int row = 0; row < h; ++row) {
        const auto* source = reinterpret_cast<const QRgb*>(image.constScanLine(row));
        // Rows are turned upside down: with h = 3, source row 0 is written to target row 2.
        unsigned char* target = copy_.get() + std::size_t(h - 1 - row) * std::size_t(w) * 4;
        for (int column = 0; column < w; ++column, target += 4) {
            const QRgb pixel = source[column];
            if (colour) {
                const int ink = 255 - qRed(pixel);
                target[0] = colour[0];
                target[1] = colour[1];
                target[2] = colour[2];
                // Without full opacity the ink is quartered: a red value of 55 gives ink 200,
                // stored as 200 when colour[3] is 255 and as 50 otherwise.
                target[3] = static_cast<unsigned char>(full ? ink : ink >> 2);
            } else {
                target[0] = static_cast<unsigned char>(qRed(pixel));
                target[1] = static_cast<unsigned char>(qGreen(pixel));
                target[2] = static_cast<unsigned char>(qBlue(pixel));
                target[3] = 255;
            }
        }
    }
    *width = w;
    *height = h;
    *pixels = copy_.get();
    return true;
}

double Bitmap::fontZoom() const
{
    return zoom_;
}

} // namespace deqt
