// Pictures as PNG bytes. A picture is RGBA, 8 bits a channel, rows from the top, with its
// resolutions in pixels per metre (0 when unknown). The decoder takes any PNG and turns it into
// that form; it refuses damaged or truncated data and pictures beyond the size bounds before it
// allocates their pixels.
#ifndef KX3DE_PNG_CODEC_H
#define KX3DE_PNG_CODEC_H

#include <cstddef>
#include <vector>

namespace de {

struct Picture {
    int width = 0;
    int height = 0;
    int hres = 0;
    int vres = 0;
    std::vector<unsigned char> pixels;
};

// Bounds on pictures, whatever their source: a side and the whole surface.
constexpr int maxPictureSide = 16384;
constexpr long long maxPicturePixels = 1LL << 25;

bool isPictureSizeAllowed(long long width, long long height);

bool encodePng(const Picture& picture, std::vector<unsigned char>& png);
bool decodePng(const unsigned char* png, std::size_t size, Picture& picture);

} // namespace de

#endif
