/*
 * Checks how a light turns its four vectors into texts and back. The values travel three ways that
 * must agree: a record set and read by messages, elements written to text and parsed from it, and
 * a copy from another light. The elements are written in another order than the record's, so an
 * index into one does not serve for the other.
 */
#include "interface-fixture.h"

#include <cstring>
#include <limits>

namespace ui::test {
namespace {

class LightTest : public InterfaceTest {};

TEST_F(LightTest, VectorTextsReadOnlyInTheKernelsTupleForm)
{
    sDEObject* light = make(id::light);
    struct Case {
        const wchar_t* text;
        int answer;
    };
    // A space is accepted before a number but not before a comma or the closing bracket; three
    // numbers, or a missing bracket, are refused.
    const Case cases[] = {{L"( 1, 2,3,4)", 1}, {L"(1 ,2,3,4)", 0}, {L"(1,2,3,4 )", 0}, {L"(1,2,3)", 0},
                          {L"(1,2,3,4", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(parseElement(light, id::ambient, c.text), c.answer) << c.text;
    // An element without a text goes to the object class and leaves the vector.
    parseElement(light, id::position, nullptr);
    DELightValues values{};
    ASSERT_EQ(DEProcessMessage(light, id::get_light_value, &values), 1);
    EXPECT_EQ(values.ambient[0], 1.0f);
    EXPECT_EQ(values.ambient[3], 4.0f);
    EXPECT_EQ(values.position[0], 0.0f);
}

TEST_F(LightTest, ANewLightWritesFourZeroVectorsAndKeepsWhatIsSet)
{
    sDEObject* light = make(id::light);
    const Serialized fresh = serializeElements(light);
    EXPECT_GE(fresh.answer, 0);
    const std::vector<std::pair<std::wstring, std::wstring>> zero = {
        {L"position", L"(0,0,0,0)"},
        {L"diffuse", L"(0,0,0,0)"},
        {L"specular", L"(0,0,0,0)"},
        {L"ambient", L"(0,0,0,0)"}};
    EXPECT_EQ(fresh.elements, zero);

    // The record's order is position, ambient, diffuse, specular.
    DELightValues set{{1, 2, 3, 0}, {0.5f, 0.25f, 0.75f, 1}, {0.1f, 0.2f, 0.3f, 1}, {1, 1, 1, 1}};
    ASSERT_EQ(DEProcessMessage(light, id::set_light_value, &set), 1);
    DELightValues got{};
    ASSERT_EQ(DEProcessMessage(light, id::get_light_value, &got), 1);
    EXPECT_EQ(std::memcmp(&got, &set, sizeof got), 0);
    const Serialized written = serializeElements(light);
    ASSERT_EQ(written.elements.size(), 4u);
    EXPECT_EQ(written.elements[0].second, L"(1,2,3,0)");
    // Element 2 is specular, the last member of the record, and element 3 is ambient, its second.
    EXPECT_EQ(written.elements[2].second, L"(1,1,1,1)");
    EXPECT_EQ(written.elements[3].second, L"(0.5,0.25,0.75,1)");

    // Read back into another light, and copied with the object.
    sDEObject* other = make(id::light);
    // The keys written name the ids that are parsed, so the elements go back in without
    // translation.
    for (const auto& [key, text] : written.elements)
        EXPECT_EQ(parseElement(other, DEGetStringIndex(key.c_str(), 0), text.c_str()), 1);
    sDEObject* copy = make(id::light);
    EXPECT_NE(DEProcessMessage(copy, de::id::copy_from, other), -1);
    EXPECT_EQ(serializeElements(copy).elements, written.elements);

    // A colour that is not finite has no text, and the others are still written.
    set.diffuse[1] = std::numeric_limits<float>::infinity();
    // Only diffuse holds the infinity, so three of the four elements remain, and the answer is
    // still not negative.
    DEProcessMessage(light, id::set_light_value, &set);
    const Serialized partial = serializeElements(light);
    EXPECT_GE(partial.answer, 0);
    EXPECT_EQ(partial.elements.size(), 3u);

    EXPECT_EQ(DEProcessMessage(light, id::get_light_value, nullptr), -1);
    EXPECT_TRUE(console.reported(L"src/light", L"value != 0"));
}

} // namespace
} // namespace ui::test
