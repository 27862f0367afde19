// Where texts are measured and drawn: a device hands out a QPainter for one pass, carries the
// text's base font and zoom, and, drawing offscreen, gives the picture back as bytes. The text
// kernel knows a device only by its opaque name.
#ifndef KX3DE_INTERFACE_QT_TEXT_KERNEL_RENDER_DEVICE_H
#define KX3DE_INTERFACE_QT_TEXT_KERNEL_RENDER_DEVICE_H

#include "de/de.h"

#include <QFont>

class QPainter;

struct sTKRenderDevice {};

namespace deqt {

class RenderDevice : public sTKRenderDevice {
public:
    virtual ~RenderDevice();
    virtual void setFont(const DEFontInfo* font, double zoom) = 0;
    // The painter of one pass, or null when the device cannot draw.
    virtual QPainter* getPainter() = 0;
    virtual void releasePainter();
    // A copy of the picture: width x height pixels of red, green, blue and alpha, the bottom row
    // first; with a colour, the colour with the ink's opacity.
    virtual bool getBitmap(int* width, int* height, const unsigned char** pixels, const unsigned char* colour);
    virtual double fontZoom() const = 0;

protected:
    // The device font: font's size times zoom, in single precision.
    static QFont zoomedFont(const DEFontInfo* font, double zoom);
};

} // namespace deqt

#endif
