// A palette double of n colours: colour i is (i, 2i, 3i), laid out by the type, base and width
// the test gives.
#ifndef KX3DE_INTERFACE_QT_TESTS_PALETTE_FIXTURE_H
#define KX3DE_INTERFACE_QT_TESTS_PALETTE_FIXTURE_H

#include "interface-qt-fixture.h"

#include <string>
#include <vector>

namespace deqt::test {

class PaletteTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        ASSERT_TRUE(registerScripted<id::palette>(de::id::object));
        // Answers -1 until there are colours. The pointer and count are taken from the vector at
        // each request, so a test may replace entries after makeColors, but the pointer handed out
        // is valid only until the vector is resized.
        answer(id::palette, id::get_palette_value, [this](sDEObject*, void* data) {
            if (colors.empty())
                return -1;
            *static_cast<DEPaletteValue*>(data) = value;
            static_cast<DEPaletteValue*>(data)->colors = colors.data();
            static_cast<DEPaletteValue*>(data)->count = int(colors.size());
            return 0;
        });
        palette = DECreateObject(id::palette, application, nullptr);
    }

    void makeColors(int n, int type = 0, int itemSize = 6, int base = 0, int width = 0)
    {
        colors.clear();
        for (int i = 0; i < n; ++i) {
            sDEObject* color = DECreateObject(de::id::color, application, nullptr);
            // Colour 2 is parsed from the text "2 4 6".
            const std::wstring text = std::to_wstring(i) + L" " + std::to_wstring(2 * i) + L" " + std::to_wstring(3 * i);
            DEElement element{de::id::value, text.c_str()};
            DEProcessMessage(color, de::id::parse_element, &element);
            colors.push_back(color);
        }
        value = DEPaletteValue{nullptr, n, type, itemSize, base, width};
    }

    // Red, green and blue are packed one byte each: colour 5 is 0x050A0F. Beyond index 85 the blue
    // part, 3i, no longer fits its byte.
    static unsigned valueOf(int i) { return unsigned(i) << 16 | unsigned(2 * i) << 8 | unsigned(3 * i); }

    sDEObject* palette = nullptr;
    std::vector<sDEObject*> colors;
    DEPaletteValue value{};
};

} // namespace deqt::test

#endif
