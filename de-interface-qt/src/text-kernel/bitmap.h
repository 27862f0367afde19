// A render device that owns an offscreen picture of a size fixed at creation. Every pass starts
// on a picture filled with the background colour; the picture's copy stays valid until the next
// copy or the device's end.
#ifndef KX3DE_INTERFACE_QT_TEXT_KERNEL_BITMAP_H
#define KX3DE_INTERFACE_QT_TEXT_KERNEL_BITMAP_H

#include "text-kernel/render-device.h"

#include <QColor>
#include <QFont>

#include <memory>

class QPixmap;

namespace deqt {

class Bitmap : public RenderDevice {
public:
    // White unless background gives red, green and blue; its fourth byte has no effect.
    Bitmap(int width, int height, const unsigned char* background);
    ~Bitmap() override;
    void setFont(const DEFontInfo* font, double zoom) override;
    QPainter* getPainter() override;
    void releasePainter() override;
    bool getBitmap(int* width, int* height, const unsigned char** pixels, const unsigned char* colour) override;
    double fontZoom() const override;
    const QFont& font() const { return font_; }

private:
    std::unique_ptr<QPixmap> pixmap_;
    std::unique_ptr<QPainter> painter_;
    std::unique_ptr<unsigned char[]> copy_;
    QFont font_;
    double zoom_ = 1.0;
    QColor background_ = Qt::white;
};

} // namespace deqt

#endif
