/*
 * Tests bitmap objects through the messages that allocate, read, write and parse their pixels.
 * Pixels travel as RGBA bytes, are encoded as PNG, and sit as Base64 text in a picture element of
 * the serialized tree; the fixture's helpers go either way along that path. The later tests feed
 * in PNGs made with libpng or deliberately damaged ones, and check that a refused picture or size
 * leaves earlier pixels alone. Bitmaps are collected in the fixture, which destroys them at the
 * end of each test.
 */
#include "engine-fixture.h"
#include "temporary-folder.h"

#include <png.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

namespace de::test {
namespace {

using Bytes = std::vector<unsigned char>;

// Owns the bitmaps that the tests create. They are destroyed before the base fixture is torn down,
// so a test must not destroy one itself.
class BitmapTest : public EngineTest {
protected:
    void TearDown() override
    {
        for (sDEObject* b : bitmaps_)
            DEDestroyObject(b);
        EngineTest::TearDown();
    }

    // Makes a bitmap without pixels and records it for TearDown. Asking it for its data answers 0
    // until a size is allocated or a picture parsed.
    sDEObject* bitmap()
    {
        bitmaps_.push_back(DECreateObject(id::bitmap, nullptr, nullptr));
        return bitmaps_.back();
    }

    // A bitmap of the given RGBA pixels, rows from the top.
    sDEObject* bitmap(int width, int height, const Bytes& pixels, int hres = 0, int vres = 0)
    {
        // Allocation takes only the size and resolution. A second message then returns a pointer
        // to the object's own storage, which is filled directly, so pixels must hold exactly width
        // * height * 4 bytes, 16 for a 2 by 2 bitmap.
        sDEObject* b = bitmap();
        DEBitmapData data{width, height, hres, vres, nullptr};
        EXPECT_EQ(DEProcessMessage(b, id::allocate_bitmap_data, &data), 1);
        DEBitmapData filled{};
        EXPECT_EQ(DEProcessMessage(b, id::get_bitmap_data, &filled), 1);
        std::memcpy(filled.pixels, pixels.data(), pixels.size());
        return b;
    }

    // Pass 0 as expectedAnswer for a bitmap without pixels; the zeroed structure then shows a null
    // pixel pointer.
    static DEBitmapData dataOf(sDEObject* b, int expectedAnswer = 1)
    {
        DEBitmapData data{};
        EXPECT_EQ(DEProcessMessage(b, id::get_bitmap_data, &data), expectedAnswer);
        return data;
    }

    static Bytes pixelsOf(sDEObject* b)
    {
        DEBitmapData data = dataOf(b);
        // The factors are widened before multiplying so that the byte count is not computed in
        // int. Rows follow each other without padding, four bytes to a pixel.
        return data.pixels ? Bytes(data.pixels, data.pixels + std::size_t(data.width) * std::size_t(data.height) * 4) : Bytes{};
    }

    // The text of the picture element a bitmap writes.
    static std::wstring pictureText(sDEObject* b)
    {
        // Looks through the direct children of the serialized object and copies the text before
        // the tree is destroyed. Without a picture element the result is empty.
        sDETreeRep* tree = DESerializeObject(b);
        std::wstring text;
        for (sDETreeRep* e = tree ? tree->child : nullptr; e; e = e->next)
            if (e->id == id::engine_element_2105 && e->text)
                text = e->text;
        DEDestroyTreeRep(tree);
        return text;
    }

    static std::wstring base64Of(const Bytes& bytes)
    {
        std::wstring text;
        // The lambda captures nothing, so it can serve as a plain function pointer; the string
        // reaches it through the data pointer. Appending works however many pieces the writer
        // sends.
        sDEOutStream out{[](void* d, const wchar_t* t, int n) { static_cast<std::wstring*>(d)->append(t, std::size_t(n)); },
                         &text};
        DEWriteBase64Data(bytes.data(), static_cast<int>(bytes.size()), &out);
        return text;
    }

    static Bytes bytesOf(const std::wstring& base64)
    {
        // The check yields the decoded size, which sizes the buffer before anything is read. For
        // refused text the buffer stays empty.
        int size = DECheckBase64Data(base64.c_str());
        Bytes bytes(size > 0 ? std::size_t(size) : 0);
        const wchar_t* cursor = base64.c_str();
        EXPECT_EQ(DEReadBase64Data(size, bytes.data(), &cursor), size);
        return bytes;
    }

    // What parse_element of a picture element with this text answers.
    static int parsePicture(sDEObject* b, const std::wstring& text)
    {
        DEElement element{id::engine_element_2105, text.c_str()};
        return DEProcessMessage(b, id::parse_element, &element);
    }

    std::vector<sDEObject*> bitmaps_;
};

// Four different alpha values: 255, 128, 0 and 40. The fully transparent pixel still has blue 255,
// so a round trip that multiplied colours by alpha or dropped hidden colours would not compare
// equal.
const Bytes twoByTwo = {
    255, 0, 0, 255, 0, 255, 0, 128, //
    0, 0, 255, 0, 10, 20, 30, 40,
};

TEST_F(BitmapTest, PixelsGoThroughPngInThePictureElementAndComeBackTheSame)
{
    sDEObject* original = bitmap(2, 2, twoByTwo, 3937, 3937);
    sDETreeRep* tree = DESerializeObject(original);
    sDEObject* copy = DEParseObject(tree, nullptr, 0);
    DEDestroyTreeRep(tree);
    ASSERT_NE(copy, nullptr);
    // The copy came from the parser and not from bitmap(), so it has to be recorded by hand to be
    // destroyed.
    bitmaps_.push_back(copy);
    DEBitmapData data = dataOf(copy);
    EXPECT_EQ(data.width, 2);
    EXPECT_EQ(data.height, 2);
    EXPECT_EQ(data.hres, 3937);
    EXPECT_EQ(data.vres, 3937);
    EXPECT_EQ(pixelsOf(copy), twoByTwo);
    // png_sig_cmp answers 0 for a match and reads eight bytes, hence the size assertion before it.
    Bytes png = bytesOf(pictureText(original));
    ASSERT_GE(png.size(), 8u);
    EXPECT_EQ(png_sig_cmp(png.data(), 0, 8), 0) << "the element holds PNG bytes";
}

TEST_F(BitmapTest, WritingPngIntoAByteStreamWritesTheSameBytesAsThePictureElement)
{
    TemporaryFolder folder;
    sDEObject* b = bitmap(2, 2, twoByTwo);
    sDEByteStream* stream = DEGetByteStreamToLocalFile(folder.widePath("out.png").c_str());
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(DEProcessMessage(b, id::write_bitmap_png, stream), 1);
    // The stream is closed before the file is read back, so that the comparison sees the complete
    // file.
    DEDestroyByteStreamToLocalFile(stream);
    std::string file = TemporaryFolder::contents(folder.path("out.png"));
    EXPECT_EQ(Bytes(file.begin(), file.end()), bytesOf(pictureText(b)));

    stream = DEGetByteStreamToLocalFile(folder.widePath("empty.png").c_str());
    EXPECT_EQ(DEProcessMessage(bitmap(), id::write_bitmap_png, stream), 0) << "a bitmap without pixels writes nothing";
    DEDestroyByteStreamToLocalFile(stream);
    // A zeroed block that no engine function handed out as a stream. It must be told apart from a
    // real one and answered with -1, the same as null, whereas a bitmap without pixels answers 0.
    alignas(8) char notAStream[32] = {};
    EXPECT_EQ(DEProcessMessage(b, id::write_bitmap_png, notAStream), -1);
    EXPECT_EQ(DEProcessMessage(b, id::write_bitmap_png, nullptr), -1);
}

TEST_F(BitmapTest, SizesOutsideTheBoundsAreNotAllocated)
{
    sDEObject* b = bitmap(2, 2, twoByTwo);
    // Covers zero and negative sides, one side that is too long, and a total that is too large:
    // 16384 x 16384 pixels at four bytes each is 2^30 bytes.
    for (auto [w, h] : {std::pair{0, 5}, {5, 0}, {-1, 5}, {16385, 1}, {16384, 16384}}) {
        DEBitmapData data{w, h, 0, 0, nullptr};
        EXPECT_EQ(DEProcessMessage(b, id::allocate_bitmap_data, &data), -1) << w << "x" << h;
    }
    EXPECT_EQ(pixelsOf(b), twoByTwo) << "a refused size keeps the pixels";
    DEBitmapData empty = dataOf(bitmap(), 0);
    EXPECT_EQ(empty.pixels, nullptr);
    EXPECT_EQ(pictureText(bitmap()), L"") << "a bitmap without pixels writes no picture";
}

// A PNG of one of libpng's formats, made with its own writer.
Bytes pngOf(png_uint_32 format, int width, int height, const void* pixels)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.format = format;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    png_alloc_size_t size = 0;
    // With no buffer, libpng only reports the size needed. The second call writes into a buffer of
    // that size and the result is then cut to the bytes really written. A row stride of 0 means
    // tightly packed rows.
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr));
    Bytes png(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, png.data(), &size, 0, pixels, 0, nullptr));
    png.resize(size);
    return png;
}

TEST_F(BitmapTest, PicturesOfOtherColourTypesBecomeRgba)
{
    const unsigned char gray[2] = {0, 200};
    const unsigned char rgb[6] = {1, 2, 3, 4, 5, 6};
    struct Case {
        const char* what;
        Bytes png;
        Bytes rgba;
    };
    // A grey value is copied to red, green and blue, and missing alpha becomes opaque: 200 turns
    // into 200, 200, 200, 255.
    const Case cases[] = {
        {"grey", pngOf(PNG_FORMAT_GRAY, 2, 1, gray), {0, 0, 0, 255, 200, 200, 200, 255}},
        {"rgb", pngOf(PNG_FORMAT_RGB, 2, 1, rgb), {1, 2, 3, 255, 4, 5, 6, 255}},
    };
    for (const auto& c : cases) {
        sDEObject* b = bitmap();
        ASSERT_EQ(parsePicture(b, base64Of(c.png)), 1) << c.what;
        EXPECT_EQ(pixelsOf(b), c.rgba) << c.what;
    }
}

// The PNG with its header's width replaced, and the header's checksum made right again.
Bytes withWidth(Bytes png, png_uint_32 width)
{
    // Signature (8), then the header chunk: length (4), type (4), width at 16.
    for (int i = 0; i < 4; ++i)
        png[16 + std::size_t(i)] = static_cast<unsigned char>(width >> (24 - 8 * i));
    // The checksum covers the chunk type and its 13 data bytes, 17 in all from offset 12, and is
    // stored right after them at 29, high byte first. Without it a changed picture would be
    // refused for its checksum and the width would never be tested.
    uLong crc = crc32(0, png.data() + 12, 17);
    for (int i = 0; i < 4; ++i)
        png[29 + std::size_t(i)] = static_cast<unsigned char>(crc >> (24 - 8 * i));
    return png;
}

TEST_F(BitmapTest, DamagedPicturesAreRefusedAndLeaveTheBitmapAsItWas)
{
    sDEObject* b = bitmap(2, 2, twoByTwo);
    Bytes png = bytesOf(pictureText(b));
    struct Case {
        const char* what;
        std::wstring text;
    };
    // Ordered by how far reading gets: the Base64, the signature, the chunks, then the header's
    // size. A width of 20000 exceeds the longest side, while 3000 claims far longer rows than the
    // two-pixel ones that were compressed.
    std::vector<Case> cases = {
        {"no Base64", L"not base64!"},
        {"empty", L""},
        {"not a PNG", base64Of({1, 2, 3, 4, 5, 6, 7, 8, 9, 10})},
        {"signature only", base64Of(Bytes(png.begin(), png.begin() + 8))},
        {"truncated", base64Of(Bytes(png.begin(), png.end() - 20))},
        {"wider than any picture", base64Of(withWidth(png, 20000))},
        {"wider than its data", base64Of(withWidth(png, 3000))},
    };
    for (const auto& c : cases) {
        // Both 0 and negative answers count as refusal here. What matters is that the old pixels
        // survive, so a new picture may only replace them once it has been read completely.
        EXPECT_LT(parsePicture(b, c.text), 1) << c.what;
        EXPECT_EQ(pixelsOf(b), twoByTwo) << c.what;
    }
    // Every single damaged byte: refused or read, never a crash or a read outside the data.
    for (std::size_t i = 8; i < png.size(); ++i) {
        Bytes damaged = png;
        // Exclusive-or with a nonzero value changes the byte whatever it was. The loop starts at
        // 8, behind the signature.
        damaged[i] ^= 0x5A;
        // A fresh bitmap each time, so that pixels from an earlier round cannot pass for the
        // result of this one.
        sDEObject* target = bitmap();
        if (parsePicture(target, base64Of(damaged)) == 1) {
            // Reading every pixel lets the sanitizer check that they were all allocated.
            DEBitmapData data = dataOf(target);
            EXPECT_EQ(pixelsOf(target).size(), std::size_t(data.width) * std::size_t(data.height) * 4);
        }
    }
}

TEST_F(BitmapTest, ADocumentWithADamagedPictureReadsAsPartial)
{
    sDETreeRep* tree = DECreateTreeRep(id::bitmap, nullptr);
    // "AAAA" is valid Base64 for three zero bytes but no PNG, so the failure arises in the picture
    // and not in the text decoding. The object is still created, without pixels, and the status
    // reports the loss.
    DEInsertTreeRepChild(tree, DECreateTreeRep(id::engine_element_2105, L"AAAA"));
    int status = 0;
    sDEObject* b = DEParseObjectChecked(tree, nullptr, 0, &status);
    DEDestroyTreeRep(tree);
    ASSERT_NE(b, nullptr);
    bitmaps_.push_back(b);
    EXPECT_EQ(status, DE_PARSE_PARTIAL);
    dataOf(b, 0);
}

} // namespace
} // namespace de::test
