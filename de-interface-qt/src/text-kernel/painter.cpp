/*
 * Lends out a QPainter it does not own and sets the zoomed font on it; without a painter only the
 * zoom is kept.
 */
#include "text-kernel/painter.h"

#include <QPainter>

namespace deqt {

Painter::Painter(QPainter* painter)
    : painter_(painter)
{
}

void Painter::setFont(const DEFontInfo* font, double zoom)
{
    zoom_ = zoom;
    if (painter_)
        painter_->setFont(zoomedFont(font, zoom));
}

QPainter* Painter::getPainter()
{
    return painter_;
}

double Painter::fontZoom() const
{
    return zoom_;
}

} // namespace deqt
