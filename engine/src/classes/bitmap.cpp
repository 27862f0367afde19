/*
 * Implements the bitmap class: an object that owns one picture and gives access to it as raw
 * pixels, as a PNG stream or as a document element. Messages arrive at bitmapMessageProc, which
 * picks the picture out of the rep and passes it to the matching helper. The picture exists from
 * create_rep to destroy_rep, and an empty pixel buffer stands for a bitmap without content.
 * Messages not answered here go on to the proc of the root object.
 */
#include "classes/engine-classes.h"

#include "engine.h"
#include "support/base64.h"
#include "support/byte-streams.h"
#include "support/png-codec.h"

#include <climits>
#include <string>
#include <vector>

namespace de {

namespace {

// The class registers just a byte count for its rep, so the picture, whose members need
// construction and destruction, sits behind an owned pointer.
struct BitmapRep {
    Picture* picture;
};

bool hasPixels(const Picture& picture)
{
    return !picture.pixels.empty();
}

int getBitmapData(const Picture& picture, DEBitmapData* data)
{
    if (DE_FAILS(data != nullptr, "bd != 0"))
        return -1;
    // An empty bitmap answers 0 and leaves the caller's record untouched.
    if (!hasPixels(picture))
        return 0;
    data->width = picture.width;
    data->height = picture.height;
    data->hres = picture.hres;
    data->vres = picture.vres;
    // The bitmap keeps its pixels; the caller reads them in place.
    data->pixels = const_cast<unsigned char*>(picture.pixels.data());
    return 1;
}

int allocateBitmapData(Picture& picture, DEBitmapData* data)
{
    if (DE_FAILS(data != nullptr, "bd != 0"))
        return -1;
    if (!isPictureSizeAllowed(data->width, data->height))
        return -1;
    Picture fresh;
    fresh.width = data->width;
    fresh.height = data->height;
    // A resolution that is not positive is stored as 0.
    fresh.hres = data->hres > 0 ? data->hres : 0;
    fresh.vres = data->vres > 0 ? data->vres : 0;
    // Four zeroed bytes per pixel, so 3 by 2 takes 24. The sizes are widened first because an int
    // product such as 30000 * 30000 * 4 would overflow.
    fresh.pixels.assign(std::size_t(fresh.width) * std::size_t(fresh.height) * 4, 0);
    picture = std::move(fresh);
    // The caller fills the bitmap through this pointer, which is good only until the picture is
    // replaced or destroyed.
    data->pixels = picture.pixels.data();
    return 1;
}

int writeBitmapPng(const Picture& picture, sDEByteStream* stream)
{
    Engine* engine = runningEngine();
    if (DE_FAILS(engine && stream && engine->byteStreams.owns(stream), "stream != 0"))
        return -1;
    if (!hasPixels(picture))
        return 0;
    std::vector<unsigned char> png;
    if (!encodePng(picture, png))
        return -1;
    return writeBytes(*stream, png.data(), png.size()) ? 1 : -1;
}

int serializePicture(const Picture& picture, sDETreeRep* parent)
{
    if (DE_FAILS(parent != nullptr, "parent != 0"))
        return -1;
    // Nothing to store is a success here, and no element is written; writeBitmapPng answers 0 in
    // the same case.
    if (!hasPixels(picture))
        return 1;
    std::vector<unsigned char> png;
    if (!encodePng(picture, png))
        return -1;
    DEInsertTreeRepChild(parent, DECreateTreeRep(id::engine_element_2105, base64Text(png.data(), png.size()).c_str()));
    return 1;
}

// The picture element: Base64 of PNG bytes. A damaged picture leaves the bitmap as it was.
int parsePicture(Picture& picture, const wchar_t* text)
{
    if (!text)
        return -1;
    std::optional<std::size_t> size = base64DecodedSize(text);
    if (!size || *size == 0)
        return -1;
    std::vector<unsigned char> png(*size);
    Base64Read read = readBase64(text, png.data(), png.size());
    // Fewer bytes than the computed size means that reading stopped early, so the text is refused.
    if (read.written != *size)
        return -1;
    // Decoding goes into a separate picture, which replaces the old one only once it has
    // succeeded.
    Picture decoded;
    if (!decodePng(png.data(), png.size(), decoded))
        return -1;
    picture = std::move(decoded);
    return 1;
}

int bitmapMessageProc(sDEObject* object, int messageId, void* data)
{
    auto* rep = static_cast<BitmapRep*>(DEGetRep(object, id::bitmap));
    if (messageId == id::create_rep) {
        if (DE_FAILS(rep != nullptr, "rep != 0"))
            return -1;
        rep->picture = new Picture;
        return objectMessageProc(object, messageId, data);
    }
    if (messageId == id::destroy_rep) {
        if (rep)
            delete rep->picture;
        return objectMessageProc(object, messageId, data);
    }
    if (!rep || !rep->picture)
        return objectMessageProc(object, messageId, data);
    Picture& picture = *rep->picture;
    switch (messageId) {
    case id::get_bitmap_data:
        return getBitmapData(picture, static_cast<DEBitmapData*>(data));
    case id::allocate_bitmap_data:
        return allocateBitmapData(picture, static_cast<DEBitmapData*>(data));
    case id::write_bitmap_png:
        return writeBitmapPng(picture, static_cast<sDEByteStream*>(data));
    case id::serialize_elements:
        if (serializePicture(picture, static_cast<sDETreeRep*>(data)) < 0)
            return -1;
        // After the picture is written, the base still gets the message; a failed encoding returns
        // before that.
        break;
    case id::parse_element:
    case id::take_back_element: {
        auto* element = static_cast<const DEElement*>(data);
        if (DE_FAILS(element != nullptr, "element != 0"))
            return -1;
        if (element->id != id::engine_element_2105)
            break;
        if (messageId == id::parse_element)
            return parsePicture(picture, element->text);
        // Only pixels are written: taken back, the bitmap has none.
        picture = Picture{};
        return 1;
    }
    default:
        break;
    }
    return objectMessageProc(object, messageId, data);
}

} // namespace

const ClassBehaviour bitmapClass{bitmapMessageProc, sizeof(BitmapRep)};

} // namespace de
