/*
 * Converts RGBA pictures to PNG bytes and back through libpng, entirely in memory. The public
 * functions own the buffers and a guard object for the libpng structs; the helpers between them
 * and libpng each arm their own setjmp and turn a jump into false. Decoding runs in two such
 * stages, header then rows, because the size check and the pixel allocation belong between them.
 * Both directions build their result in a local and hand it over last, so a failed call leaves the
 * caller's output as it was.
 */
#include "support/png-codec.h"

#include <png.h>

#include <cstring>

// libpng reports errors by longjmp. The functions that call setjmp hold only plain values, so
// that the jump skips no destructor; buffers are owned by their callers.

namespace de {

namespace {

// Ancillary chunks (text, colour profiles) are read into memory; a document does not choose how
// much.
constexpr png_alloc_size_t maxChunkBytes = 1 << 20;

// libpng requires that an error callback never returns. The 1 becomes the value of the setjmp
// armed last on this struct, which sends the helper to its return false.
void quietError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void quietWarning(png_structp, png_const_charp) {}

struct ReadSource {
    const unsigned char* bytes;
    std::size_t size;
    std::size_t at;
};

// The source pointer set by png_set_read_fn comes back through png_get_io_ptr. The position never
// passes the size, so the subtraction cannot wrap: with size 100 and at 90, a request for 20
// exceeds the 10 left and fails before anything is copied.
void readFromMemory(png_structp png, png_bytep out, png_size_t length)
{
    auto* source = static_cast<ReadSource*>(png_get_io_ptr(png));
    if (length > source->size - source->at)
        png_error(png, "truncated");
    std::memcpy(out, source->bytes + source->at, length);
    source->at += length;
}

struct WriteSink {
    std::vector<unsigned char>* bytes;
};

// An exception must not travel through libpng's C frames, so a failed insert is caught here and
// becomes a libpng error. png_error is called only after the handler has ended, since it leaves by
// longjmp.
void writeToMemory(png_structp png, png_bytep data, png_size_t length)
{
    auto* sink = static_cast<WriteSink*>(png_get_io_ptr(png));
    bool stored = true;
    try {
        sink->bytes->insert(sink->bytes->end(), data, data + length);
    } catch (...) {
        stored = false;
    }
    if (!stored)
        png_error(png, "out of memory");
}

void flushNothing(png_structp) {}

struct ReadStructs {
    png_structp png = nullptr;
    png_infop info = nullptr;
    // Also runs after a failed creation: info is still null when png_create_info_struct gave
    // nothing, and then no info pointer is passed.
    ~ReadStructs() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

struct WriteStructs {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~WriteStructs() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

struct Header {
    png_uint_32 width;
    png_uint_32 height;
    png_uint_32 hres;
    png_uint_32 vres;
};

// Reads up to the pixels and sets the transformations that give RGBA with 8 bits a channel.
bool readHeader(ReadStructs& s, ReadSource& source, Header& header)
{
    // Armed anew in each helper, as jumping to a setjmp whose function has already returned is
    // undefined.
    if (setjmp(png_jmpbuf(s.png)))
        return false;
    png_set_read_fn(s.png, &source, readFromMemory);
    // Bounds each side only; the whole surface is checked by decodePng once the header is known.
    png_set_user_limits(s.png, maxPictureSide, maxPictureSide);
    png_set_chunk_malloc_max(s.png, maxChunkBytes);
    png_read_info(s.png, s.info);
    header.width = png_get_image_width(s.png, s.info);
    header.height = png_get_image_height(s.png, s.info);
    int unit = 0;
    header.hres = header.vres = 0;
    // Without the metre as unit, pHYs gives only the shape of a pixel, so both values count as
    // unknown.
    if (!png_get_pHYs(s.png, s.info, &header.hres, &header.vres, &unit) || unit != PNG_RESOLUTION_METER)
        header.hres = header.vres = 0;
    png_byte colorType = png_get_color_type(s.png, s.info);
    // Expands palettes to RGB, grey below 8 bits to 8, and tRNS transparency to an alpha channel.
    png_set_expand(s.png);
    png_set_strip_16(s.png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(s.png);
    // An opaque alpha is added only where neither the colour type nor a tRNS chunk supplies one.
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(s.png, s.info, PNG_INFO_tRNS))
        png_set_add_alpha(s.png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(s.png);
    // Fixes the row layout from the transformations requested above, so they all have to come
    // first.
    png_read_update_info(s.png, s.info);
    // rowPointers spaces rows width * 4 bytes apart, 400 for a width of 100; any other layout
    // would make libpng write outside its row.
    return png_get_bit_depth(s.png, s.info) == 8 && png_get_channels(s.png, s.info) == 4
        && png_get_rowbytes(s.png, s.info) == std::size_t(header.width) * 4;
}

bool readRows(ReadStructs& s, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(s.png)))
        return false;
    png_read_image(s.png, rows);
    // Reads on to the end chunk, so that data cut off after the last pixel is refused too.
    png_read_end(s.png, nullptr);
    return true;
}

bool writeAll(WriteStructs& s, WriteSink& sink, const Picture& picture, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(s.png)))
        return false;
    png_set_write_fn(s.png, &sink, writeToMemory, flushNothing);
    png_set_IHDR(s.png, s.info, png_uint_32(picture.width), png_uint_32(picture.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (picture.hres > 0 && picture.vres > 0)
        png_set_pHYs(s.png, s.info, png_uint_32(picture.hres), png_uint_32(picture.vres), PNG_RESOLUTION_METER);
    png_set_rows(s.png, s.info, rows);
    png_write_png(s.png, s.info, PNG_TRANSFORM_IDENTITY, nullptr);
    return true;
}

std::vector<png_bytep> rowPointers(unsigned char* pixels, int width, int height)
{
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (std::size_t y = 0; y < rows.size(); ++y)
        rows[y] = pixels + y * std::size_t(width) * 4;
    return rows;
}

// Resolutions beyond an int are as good as unknown.
int resolution(png_uint_32 value)
{
    return value <= 0x7FFFFFFFu ? int(value) : 0;
}

} // namespace

bool isPictureSizeAllowed(long long width, long long height)
{
    // The sides are tested first, which keeps the product small. 16384 by 2048 is exactly 1 << 25
    // and passes; 16384 by 16384 has allowed sides but fails on the surface.
    return width > 0 && height > 0 && width <= maxPictureSide && height <= maxPictureSide
        && width * height <= maxPicturePixels;
}

bool encodePng(const Picture& picture, std::vector<unsigned char>& png)
{
    // libpng gets bare row pointers without lengths, so the pixel buffer must match the dimensions
    // exactly.
    if (!isPictureSizeAllowed(picture.width, picture.height)
        || picture.pixels.size() != std::size_t(picture.width) * std::size_t(picture.height) * 4)
        return false;
    WriteStructs s;
    s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
    if (!s.png || !(s.info = png_create_info_struct(s.png)))
        return false;
    // libpng reads the rows through non-const pointers but does not write them.
    std::vector<png_bytep> rows = rowPointers(const_cast<unsigned char*>(picture.pixels.data()), picture.width, picture.height);
    std::vector<unsigned char> bytes;
    WriteSink sink{&bytes};
    if (!writeAll(s, sink, picture, rows.data()))
        return false;
    png.swap(bytes);
    return true;
}

bool decodePng(const unsigned char* png, std::size_t size, Picture& picture)
{
    if (!png || size < 8 || png_sig_cmp(png, 0, 8) != 0)
        return false;
    ReadStructs s;
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
    if (!s.png || !(s.info = png_create_info_struct(s.png)))
        return false;
    ReadSource source{png, size, 0};
    Header header{};
    if (!readHeader(s, source, header) || !isPictureSizeAllowed(header.width, header.height))
        return false;
    Picture read;
    read.width = int(header.width);
    read.height = int(header.height);
    read.hres = resolution(header.hres);
    read.vres = resolution(header.vres);
    read.pixels.assign(std::size_t(read.width) * std::size_t(read.height) * 4, 0);
    std::vector<png_bytep> rows = rowPointers(read.pixels.data(), read.width, read.height);
    if (!readRows(s, rows.data()))
        return false;
    picture = std::move(read);
    return true;
}

} // namespace de
