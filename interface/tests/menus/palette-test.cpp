/*
 * Checks a palette object through the messages it answers: parsing its elements, getting and
 * setting its value record, and serializing it into a tree. The fixture's helpers wrap one message
 * each and, apart from the parsing one, check the answer themselves, so a test states only what
 * differs. The first test follows the type from text to record and back to text; the second
 * follows where the colours come from and how they survive a set.
 */
#include "interface-fixture.h"

#include <string>

namespace ui::test {
namespace {

class PaletteTest : public InterfaceTest {
protected:
    sDEObject* color(sDEObject* owner, const char* rgb)
    {
        // The element only points at the text, so the wide copy must outlive the message. Widening
        // char by char suits plain ASCII digits and spaces.
        sDEObject* c = make(de::id::color, owner);
        std::wstring text(rgb, rgb + std::char_traits<char>::length(rgb));
        DEElement value{de::id::value, text.c_str()};
        EXPECT_EQ(DEProcessMessage(c, de::id::parse_element, &value), 1);
        return c;
    }

    // Hands back the raw answer, as callers expect different ones: 1 for text taken, 0 for a bad
    // number, -1 for an unknown type name.
    static int parse(sDEObject* palette, int elementId, const wchar_t* text)
    {
        DEElement element{elementId, text};
        return DEProcessMessage(palette, de::id::parse_element, &element);
    }

    static DEPaletteValue value(sDEObject* palette, int answer = 0)
    {
        // Zeroed first, so that a test can still read the fields after a failing answer.
        DEPaletteValue v{};
        EXPECT_EQ(DEProcessMessage(palette, id::get_palette_value, &v), answer);
        return v;
    }

    // The elements the palette writes, as "key=text" joined by spaces.
    std::wstring written(sDEObject* palette, int answer = 0)
    {
        sDETreeRep* parent = DECreateTreeRep(id::palette, nullptr);
        EXPECT_EQ(DEProcessMessage(palette, de::id::serialize_elements, parent), answer);
        std::wstring text;
        for (const sDETreeRep* e = parent->child; e; e = e->next)
            text += std::to_wstring(e->id) + L"=" + (e->text ? e->text : L"") + L" ";
        // The text has been copied out by now; the elements go with their parent.
        DEDestroyTreeRep(parent);
        return text;
    }
};

TEST_F(PaletteTest, TheTypeIsReadExactlyAndOnlyADefinedPaletteIsWritten)
{
    // The rows run in order on one palette: a refused text must leave the type the row before it
    // set, hence 2 in the last two.
    const struct {
        const wchar_t* text;
        int answer;
        int type;
    } types[] = {{L"Hexagonal", 1, 1}, {L"Rectangular", 1, 2}, {L"hexagonal", -1, 2}, {L"", -1, 2}};
    sDEObject* palette = make(id::palette, application);
    // Without a colour within reach, get_palette_value answers -1 and the helper's check for 0
    // would fail.
    color(application, "1 2 3");
    for (const auto& t : types) {
        EXPECT_EQ(parse(palette, id::palette_type, t.text), t.answer) << t.text;
        EXPECT_EQ(value(palette).type, t.type) << t.text;
    }

    // Only the item size read: the palette stays undefined and writes nothing of its own.
    sDEObject* sized = make(id::palette, application);
    EXPECT_EQ(parse(sized, id::palette_item_size, L"14"), 1);
    EXPECT_EQ(parse(sized, id::palette_hexa_base, L"x"), 0) << "the number parser's answer";
    EXPECT_EQ(written(sized, 1), L"");

    EXPECT_EQ(parse(sized, id::palette_type, L"Hexagonal"), 1);
    EXPECT_EQ(parse(sized, id::palette_hexa_base, L"7"), 1);
    EXPECT_EQ(written(sized), std::to_wstring(id::palette_item_size) + L"=14 " + std::to_wstring(id::palette_type)
                                  + L"=Hexagonal " + std::to_wstring(id::palette_hexa_base) + L"=7 ");
    EXPECT_EQ(parse(sized, id::palette_type, L"Rectangular"), 1);
    EXPECT_EQ(parse(sized, id::palette_rect_width, L"9"), 1);
    // The base of 7 read earlier is left out, since only the current type's measures are written.
    EXPECT_EQ(written(sized), std::to_wstring(id::palette_item_size) + L"=14 " + std::to_wstring(id::palette_type)
                                  + L"=Rectangular " + std::to_wstring(id::palette_rect_width) + L"=9 ");

    // A defined palette of another type cannot be written; its item size already is.
    DEPaletteValue odd{nullptr, 0, 3, 5, 0, 0};
    // Setting accepts the unknown type 3; only writing refuses it.
    EXPECT_EQ(DEProcessMessage(sized, id::set_palette_value, &odd), 0);
    EXPECT_EQ(written(sized, -1), std::to_wstring(id::palette_item_size) + L"=5 ");
}

TEST_F(PaletteTest, ColoursComeFromTheListOrElseFromTheOwner)
{
    sDEObject* holder = make(cls::recorded_object, application);
    sDEObject* palette = make(id::palette, holder);
    EXPECT_EQ(value(palette, -1).count, 0) << "no colour at all";
    // Braced initializers run left to right, so the array holds the colours in creation order, the
    // order expected back.
    sDEObject* owned[] = {color(holder, "255 0 0"), color(holder, "0 255 0"), color(holder, "0 0 255")};
    DEPaletteValue fromOwner = value(palette);
    ASSERT_EQ(fromOwner.count, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(fromOwner.colors[i], owned[i]);

    // The first colour belongs to the application, not the holder, so a count of 2 shows that the
    // list replaces the owner's three colours.
    sDEObject* listed[] = {color(application, "9 9 9"), owned[1]};
    DESetAttribute(palette, id::palette_colors, 2, listed);
    DEPaletteValue fromList = value(palette);
    ASSERT_EQ(fromList.count, 2);
    EXPECT_EQ(fromList.colors[0], listed[0]);

    // Set with the record get gave: the colours it pointed at are kept, not read from freed memory.
    fromList.type = 2;
    fromList.rectWidth = 4;
    EXPECT_EQ(DEProcessMessage(palette, id::set_palette_value, &fromList), 0);
    ASSERT_EQ(DEGetAttributeSize(palette, id::palette_colors), 2);
    EXPECT_EQ(DEGetAttributeElement(palette, id::palette_colors, 0), listed[0]);
    EXPECT_EQ(DEGetAttributeElement(palette, id::palette_colors, 1), listed[1]);
    const DEPaletteValue again = value(palette);
    EXPECT_EQ(again.type, 2);
    EXPECT_EQ(again.rectWidth, 4);

    EXPECT_LT(DEProcessMessage(palette, id::get_palette_value, nullptr), 0);
    EXPECT_LT(DEProcessMessage(palette, id::set_palette_value, nullptr), 0);
    // Twelve colours are allowed on the one attribute, where the plain object class refuses even
    // two.
    DEQueryAttributeArity many{12, id::palette_colors};
    EXPECT_EQ(DEProcessMessage(palette, de::id::query_attribute_arity, &many), 1);
}

} // namespace
} // namespace ui::test
