// A render device over a QPainter that its caller owns and keeps begun on a widget or a printer
// for the device's life.
#ifndef KX3DE_INTERFACE_QT_TEXT_KERNEL_PAINTER_H
#define KX3DE_INTERFACE_QT_TEXT_KERNEL_PAINTER_H

#include "text-kernel/render-device.h"

namespace deqt {

class Painter : public RenderDevice {
public:
    explicit Painter(QPainter* painter);
    void setFont(const DEFontInfo* font, double zoom) override;
    QPainter* getPainter() override;
    double fontZoom() const override;

private:
    QPainter* painter_;
    double zoom_ = 1.0;
};

} // namespace deqt

#endif
