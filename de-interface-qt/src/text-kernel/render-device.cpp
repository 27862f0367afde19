/*
 * Carries out the calls on opaque render devices by casting the handle to RenderDevice and using
 * its virtual methods. A caller creates a device over a painter or a bitmap, sets its font,
 * measures or draws with it and destroys it in the end.
 */
#include "text-kernel/render-device.h"

#include "text-kernel/bitmap.h"
#include "text-kernel/painter.h"
#include "text-kernel/text-kernel.h"
#include "utils/events.h"

namespace deqt {

RenderDevice::~RenderDevice() = default;

void RenderDevice::releasePainter() {}

bool RenderDevice::getBitmap(int* width, int* height, const unsigned char** pixels, const unsigned char*)
{
    *width = 0;
    *height = 0;
    *pixels = nullptr;
    return false;
}

QFont RenderDevice::zoomedFont(const DEFontInfo* font, double zoom)
{
    QFont zoomed = convertDEFont(font);
    // A font of 12 points at zoom 1.5 asks for 18.
    setPointSizeWhereValid(zoomed, static_cast<float>(zoomed.pointSizeF() * zoom));
    return zoomed;
}

sTKRenderDevice* TKICreateQtDevice(QPainter* painter)
{
    return new Painter(painter);
}

sTKRenderDevice* TKICreateBitmapDevice(int width, int height, const unsigned char* background)
{
    return new Bitmap(width, height, background);
}

int TKISetFont(sTKRenderDevice* device, const DEFontInfo* font, double zoom)
{
    if (!device)
        return -1;
    static_cast<RenderDevice*>(device)->setFont(font, zoom);
    return 1;
}

int TKIGetBitmap(sTKRenderDevice* device, int* width, int* height, const unsigned char** pixels, const unsigned char* colour)
{
    if (!device || !width || !height || !pixels)
        return 0;
    return static_cast<RenderDevice*>(device)->getBitmap(width, height, pixels, colour) ? 1 : 0;
}

int TKIDestroyDevice(sTKRenderDevice* device)
{
    // The cast is needed: the opaque base has no virtual destructor, RenderDevice has one. A null
    // device deletes nothing and still answers 1.
    delete static_cast<RenderDevice*>(device);
    return 1;
}

} // namespace deqt
