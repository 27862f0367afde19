/*
 * Checks the engine's built-in object classes from outside, by sending messages to objects and
 * comparing the answers and the data written back. A value usually goes in through a message, an
 * attribute or parsed XML, and is then read back directly, as text, as drawing attributes, or
 * after the holder has been serialised to a tree and parsed again. Classes a test adds must be
 * registered before an object of them is made. Members go with the holder they were made in, while
 * objects without a holder and trees are destroyed by the test itself.
 */
#include "engine-fixture.h"

#include "de/de-streams.h"

#include <cmath>
#include <string>
#include <tuple>

namespace de::test {
namespace {

using EngineClassesTest = EngineTest;

// Receives the pieces of text an output stream delivers. Exactly `length` characters are appended,
// so a piece needs no terminating null and several pieces add up in the same string. The length
// must not be negative, since the cast would turn it into a huge count.
void appendTo(void* data, const wchar_t* text, int length)
{
    static_cast<std::wstring*>(data)->append(text, static_cast<std::size_t>(length));
}

// Asks an object for one named text field and returns what it wrote. An empty result is a valid
// answer, so only a negative one counts as a failure. The check is an EXPECT, because an ASSERT
// cannot be used in a function that returns a value.
std::wstring textField(sDEObject* object, const wchar_t* name, int precision)
{
    std::wstring text;
    // The stream keeps a pointer to the local string, so both have to live until the message has
    // returned.
    sDEOutStream out{appendTo, &text};
    DEGetTextField field{};
    field.name = name;
    field.precision = precision;
    field.out = &out;
    EXPECT_GE(DEProcessMessage(object, id::get_text_field, &field), 0);
    return text;
}

// Follows one real through its states: without a value, set by message, changed through its kernel
// handle, given a status, shown as text, and finally holding a number too large for an int. The
// steps build on each other, so moving one changes what the later ones expect.
TEST_F(EngineClassesTest, ARealHoldsAKernelValueAStatusAndADimension)
{
    sDEObject* r = DECreateObject(id::real, nullptr, nullptr);
    ASSERT_NE(r, nullptr);
    // Starts at a value that is not expected, so a message that answers 1 without writing the
    // status is noticed. A real without a value reports 2, and setting a value turns that into 0.
    int status = -1;
    EXPECT_EQ(DEProcessMessage(r, id::get_real_status, &status), 1);
    EXPECT_EQ(status, 2);

    double value = 2.5;
    EXPECT_EQ(DEProcessMessage(r, id::engine_message_2146, &value), 1);
    EXPECT_EQ(DEProcessMessage(r, id::get_real_status, &status), 1);
    EXPECT_EQ(status, 0);
    double read = 0;
    EXPECT_EQ(DEProcessMessage(r, id::get_double_value, &read), 1);
    EXPECT_EQ(read, 2.5);
    // 2.5 has to become 3. Rounding halves to the even neighbour would give 2, and so would
    // cutting off the fraction.
    int rounded = 0;
    EXPECT_EQ(DEProcessMessage(r, id::get_int_value, &rounded), 1);
    EXPECT_EQ(rounded, 3);

    // The handle refers to the value the real itself uses and is no copy: -1.25 written through
    // the math kernel is what the next get_double_value returns. The test does not free it.
    sMKReal* handle = nullptr;
    EXPECT_EQ(DEProcessMessage(r, id::get_kernel_handle, &handle), 1);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(DEGetMathKernelInstance()->SetRealDoubleValue(-1.25, handle), 0);
    EXPECT_EQ(DEProcessMessage(r, id::get_double_value, &read), 1);
    EXPECT_EQ(read, -1.25);

    int measured = 1;
    EXPECT_EQ(DEProcessMessage(r, id::set_real_status, &measured), 1);
    EXPECT_EQ(DEProcessMessage(r, id::get_real_status, &status), 1);
    EXPECT_EQ(status, 1);
    int dimension[3] = {1, 0, 0};
    EXPECT_EQ(DEProcessMessage(r, id::set_real_dimension, dimension), 1);

    // The value as text only while the object is defined.
    EXPECT_NE(textField(r, L"x", 3).find(L"undefined_real"), std::wstring::npos);
    // The same request now gives the number instead of the undefined text, although the value has
    // not changed since; only the state bit has.
    DESetObjectStateBits(r, DE_STATE_DEFINED, DE_STATE_DEFINED);
    EXPECT_EQ(textField(r, L"x", 3), L"-1.250");
    // Precision counts decimals: -1.25 gives -1.250 with 3 and -1 with 0. A request for 500 is not
    // an error but is cut to 17 decimals.
    EXPECT_EQ(textField(r, L"x", 0), L"-1");
    EXPECT_EQ(textField(r, L"x", 500), L"-1.25000000000000000");
    // A field the real has no text for gives an empty string, and textField still expects an
    // answer that is not negative.
    EXPECT_EQ(textField(r, L"type", 3), L"");

    // 1e300 is a valid double but does not fit an int. The conversion must fail with a negative
    // answer and leave the output alone, so `rounded` still holds the 3 from the earlier read.
    double huge = 1e300;
    EXPECT_EQ(DEProcessMessage(r, id::engine_message_2146, &huge), 1);
    EXPECT_LT(DEProcessMessage(r, id::get_int_value, &rounded), 0);
    EXPECT_EQ(rounded, 3);
    EXPECT_LT(DEProcessMessage(r, id::get_double_value, nullptr), 0);
    DEDestroyObject(r);
}

// The precision and approximation a real is shown with: {value, 0} records, kept through a write.
TEST_F(EngineClassesTest, ARealKeepsThePrecisionAndApproximationItIsShownWith)
{
    sDEObject* holder = DECreateObject(id::object, nullptr, nullptr);
    // Made inside the holder, the real is written along with it and destroyed with it. The id
    // given next is what finds it again in the copy read back.
    sDEObject* r = DECreateObject(id::real, holder, nullptr);
    DEAssignSpecificID(r, DEGetStringIndex(L"measure", 1));
    double value = 2.0 / 3.0;
    DEProcessMessage(r, id::engine_message_2146, &value);
    DESetObjectStateBits(r, DE_STATE_DEFINED, DE_STATE_DEFINED);
    // The message fills in the first number of the record; -9 is there to show that it was really
    // written. A real nobody has set answers with a precision of 1.
    int record[2] = {-9, 0};
    EXPECT_EQ(DEProcessMessage(r, id::get_numerical_precision, record), 1);
    EXPECT_EQ(record[0], 1);
    // A precision of -1 means the request has none, so the real's own 1 applies and 2/3 is shown
    // as 0.7.
    EXPECT_EQ(textField(r, L"x", -1), L"0.7") << "a text without precision of its own shows the real's";

    // Accepted values answer 1 and values out of range answer 0. Precision is tried just outside
    // its limits, with -1 and 18, and the approximation flag with 2.
    const struct {
        int message;
        int value;
        int answer;
    } sets[] = {{id::set_numerical_precision, 4, 1}, {id::set_numerical_precision, -1, 0},
                {id::set_numerical_precision, 18, 0}, {id::set_allow_approx, 0, 1}, {id::set_allow_approx, 2, 0}};
    for (const auto& s : sets) {
        int in[2] = {s.value, 0};
        EXPECT_EQ(DEProcessMessage(r, s.message, in), s.answer) << s.message << " " << s.value;
    }
    // The refused -1 and 18 must have left the accepted 4 in place, which gives 0.6667.
    EXPECT_EQ(textField(r, L"x", -1), L"0.6667");
    EXPECT_LT(DEProcessMessage(r, id::get_allow_approx, nullptr), 0);

    sDETreeRep* written = DESerializeObject(holder);
    int status = -1;
    sDEObject* again = DEParseObjectChecked(written, nullptr, 0, &status);
    DEDestroyTreeRep(written);
    ASSERT_NE(again, nullptr);
    sDEObject* r2 = DEGetMemberByID(again, DEGetStringIndex(L"measure", 0));
    // Both records start with something other than the expected result, 0 against 4 and 1 against
    // 0, so a message that writes nothing cannot pass.
    int precision[2] = {0, 0};
    int approx[2] = {1, 0};
    EXPECT_EQ(DEProcessMessage(r2, id::get_numerical_precision, precision), 1);
    EXPECT_EQ(DEProcessMessage(r2, id::get_allow_approx, approx), 1);
    EXPECT_EQ(precision[0], 4);
    EXPECT_EQ(approx[0], 0);
    DEDestroyObject(again);
    DEDestroyObject(holder);
}

// A number of its own is saved with its value and comes back with it; the text must be one
// finite number, and a value that could not be read back is not written.
TEST_F(EngineClassesTest, ARealOfItsOwnIsSavedWithItsValue)
{
    // Values that are easily damaged on the way through text: 0.1 has no exact binary form, 1e300
    // and 5e-324 lie near the ends of the double range, and -0.0 carries only its sign. Each must
    // come back exactly, not just closely.
    for (double value : {2.5, -4.0, 0.1, 1e300, -0.0, 5e-324}) {
        sDEObject* holder = DECreateObject(id::object, nullptr, nullptr);
        sDEObject* r = DECreateObject(id::real, holder, nullptr);
        DEAssignSpecificID(r, DEGetStringIndex(L"speed", 1));
        DEProcessMessage(r, id::engine_message_2146, &value);
        sDETreeRep* written = DESerializeObject(holder);
        int status = -1;
        sDEObject* again = DEParseObjectChecked(written, nullptr, 0, &status);
        DEDestroyTreeRep(written);
        EXPECT_EQ(status, DE_PARSE_COMPLETE) << value;
        sDEObject* r2 = DEGetMemberByID(again, DEGetStringIndex(L"speed", 0));
        double read = 7;
        int realStatus = -1;
        EXPECT_EQ(DEProcessMessage(r2, id::get_double_value, &read), 1);
        EXPECT_EQ(DEProcessMessage(r2, id::get_real_status, &realStatus), 1);
        // -0.0 and 0.0 compare equal, so the sign needs a check of its own beside the comparison
        // of values.
        EXPECT_EQ(std::signbit(read), std::signbit(value));
        EXPECT_EQ(read, value);
        EXPECT_EQ(realStatus, 0) << value;
        EXPECT_NE(DEGetObjectStateBits(r2, DE_STATE_DEFINED), 0) << "a number read is defined";
        DEDestroyObject(again);
        DEDestroyObject(holder);
    }

    sDEObject* holder = DECreateObject(id::object, nullptr, nullptr);
    sDEObject* r = DECreateObject(id::real, holder, nullptr);
    // Writes the real's elements into a fresh scratch tree and returns the answer with the number
    // of value elements found. Both are needed: an answer of 1 with no element means there was
    // nothing to store, while -1 means the value was refused.
    auto valueElements = [r] {
        sDETreeRep* parent = DECreateTreeRep(id::real, nullptr);
        const int answer = DEProcessMessage(r, id::serialize_elements, parent);
        int count = 0;
        for (const sDETreeRep* c = parent->child; c; c = c->next)
            count += c->id == id::value;
        DEDestroyTreeRep(parent);
        return std::pair{answer, count};
    };
    EXPECT_EQ(valueElements().second, 0) << "a number without a value";

    // From here on 1.5 is the known good value that the refused texts must not disturb.
    double one = 1.5;
    DEProcessMessage(r, id::engine_message_2146, &one);
    EXPECT_EQ(valueElements().second, 1);
    // The texts cover words, a number beyond the double range, values that are not finite, two
    // numbers, a decimal comma, an empty text and a lone sign. Each answers -1, and the real still
    // reads 1.5 afterwards, so nothing is stored before the whole text has been accepted.
    for (const wchar_t* bad : {L"abc", L"1e999", L"nan", L"inf", L"1 2", L"1,5", L"", L"-"}) {
        DEElement element{id::value, bad};
        EXPECT_EQ(DEProcessMessage(r, id::parse_element, &element), -1) << bad;
        double read = 0;
        EXPECT_EQ(DEProcessMessage(r, id::get_double_value, &read), 1);
        EXPECT_EQ(read, 1.5) << bad;
    }
    // Blanks around a number are allowed, unlike the blank inside "1 2" above.
    DEElement blanks{id::value, L"  -3.25  "};
    EXPECT_EQ(DEProcessMessage(r, id::parse_element, &blanks), 1);

    // A NaN may be set in memory and is refused only when written: the answer is -1 and the tree
    // gets no value element.
    double nan = NAN;
    DEProcessMessage(r, id::engine_message_2146, &nan);
    EXPECT_EQ(valueElements(), (std::pair{-1, 0})) << "a value that cannot be read back";

    // A number a relation computes is computed again after a read: its value is not saved.
    DEProcessMessage(r, id::engine_message_2146, &one);
    // 1.5 has been put back before this, so the value missing below is due to the relation and not
    // to the NaN. Setting the real as output attribute is followed by linking it, after which the
    // relation controls it.
    sDEObject* relation = DECreateObject(id::object, holder, nullptr);
    DESetAttribute(relation, id::out_real, 1, &r);
    DELinkOutputAttribute(relation, id::out_real);
    ASSERT_EQ(DEGetControllingRelation(r), relation);
    // Leaving out a computed value is a success with nothing to store, hence 1 and not the -1 of
    // the NaN.
    EXPECT_EQ(valueElements(), (std::pair{1, 0}));
    DEDestroyObject(holder);
}

// A string is readable from the start and gives an empty text until it is set. Setting a null
// pointer empties it again and is no error.
TEST_F(EngineClassesTest, AStringHoldsItsText)
{
    sDEObject* s = DECreateObject(id::string, nullptr, nullptr);
    std::wstring text;
    EXPECT_TRUE(de::appendStringValue(s, text));
    EXPECT_EQ(text, L"");
    // The message takes a plain pointer, hence the cast. The text includes a character outside the
    // basic plane, which takes two units where wchar_t has 16 bits.
    EXPECT_EQ(DEProcessMessage(s, id::set_string_value, const_cast<wchar_t*>(L"menu \U0001F600")), 1);
    EXPECT_TRUE(de::appendStringValue(s, text));
    EXPECT_EQ(text, L"menu \U0001F600");
    EXPECT_EQ(DEProcessMessage(s, id::set_string_value, nullptr), 1);
    // appendStringValue adds to the string it is given, so the earlier text must go first, or the
    // empty value could not be told from the old one.
    text.clear();
    EXPECT_TRUE(de::appendStringValue(s, text));
    EXPECT_EQ(text, L"");
    DEDestroyObject(s);
}

// Checks what a drawn object answers when no style has been attached, and how its layer number
// follows from the object set as its layer attribute.
TEST_F(EngineClassesTest, DrawnObjectsHaveDefaultAttributesOnTheirLayer)
{
    constexpr int kPoint = 7601;
    // The new class shares the message procedure of geometric_object, so what is tested is the
    // base behaviour under another class id. Registration must come before the first object of the
    // class.
    ASSERT_GT(DERegisterClass(kPoint, id::geometric_object, 8, DEGetClassMessageProc(id::geometric_object)), 0);
    int creationWord = 0x9007;
    sDEObject* p = DECreateObject(kPoint, nullptr, &creationWord);
    ASSERT_NE(p, nullptr);
    // Bits in the mask tell which of the drawing values were supplied. A mask of 0 therefore means
    // an object without styles, whatever the other fields hold.
    DEGraphicAttributes attributes{};
    EXPECT_EQ(DEProcessMessage(p, id::get_graphic_attributes, &attributes), 1);
    EXPECT_EQ(attributes.mask, 0);
    EXPECT_EQ(attributes.layer, 0);

    // A real serves as the layer here, and its value 4 becomes the layer number. The attribute
    // only refers to it: the real has no holder and is destroyed separately below.
    sDEObject* layer = DECreateObject(id::real, nullptr, nullptr);
    double number = 4;
    DEProcessMessage(layer, id::engine_message_2146, &number);
    DESetAttribute(p, id::engine_attribute_2064, 1, &layer);
    EXPECT_EQ(DEProcessMessage(p, id::get_graphic_attributes, &attributes), 1);
    EXPECT_EQ(attributes.layer, 4);

    // Three of these messages accept a null pointer. A request for the drawing attributes has
    // nowhere to write its answer then, so it must fail.
    EXPECT_GE(DEProcessMessage(p, id::engine_message_2111, nullptr), 1);
    EXPECT_EQ(DEProcessMessage(p, id::engine_message_2116, nullptr), 0);
    EXPECT_EQ(DEProcessMessage(p, id::render, nullptr), 0);
    EXPECT_LT(DEProcessMessage(p, id::get_graphic_attributes, nullptr), 0);
    DEDestroyObject(layer);
    DEDestroyObject(p);
    // The creation word is optional: a geometric object can also be made without one.
    sDEObject* plain = DECreateObject(id::geometric_object, nullptr, nullptr);
    EXPECT_NE(plain, nullptr);
    DEDestroyObject(plain);
}

// Whether an object has a surface is read from its creation word, so all four objects can share
// one class and differ only in that word.
TEST_F(EngineClassesTest, KindsWithSurfacesDrawThemPlainUntilTheyHaveAStyle)
{
    constexpr int kDrawn = 7602;
    ASSERT_GT(DERegisterClass(kDrawn, id::geometric_object, 0, DEGetClassMessageProc(id::geometric_object)), 0);
    struct Case {
        int creationWord;
        bool surface;
    };
    // The creation words of a point, a line, a plane and a subplane.
    const Case cases[] = {{0x9007, false}, {0x19038, false}, {0x293b8, true}, {0x293bf, true}};
    for (const auto& c : cases) {
        int word = c.creationWord;
        sDEObject* o = DECreateObject(kDrawn, nullptr, &word);
        DEGraphicAttributes attributes{};
        EXPECT_EQ(DEProcessMessage(o, id::get_graphic_attributes, &attributes), 1);
        // Bit 128 of the mask says that a surface style is supplied. It must be set for the plane
        // and the subplane although no style has been attached, and stay clear for the point and
        // the line.
        EXPECT_EQ((attributes.mask & 128) != 0, c.surface) << std::hex << c.creationWord;
        if (c.surface) {
            EXPECT_GE(attributes.surfaceStyle, 1) << "style 0 draws nothing";
        }
        DEDestroyObject(o);
    }
}

// Sizes can be given as reals set directly as attributes, without a style record. They apply to a
// drawn object and, for the text size, to a text object as well.
TEST_F(EngineClassesTest, HighlightSizesStandInForTheDrawnSizes)
{
    constexpr int kDrawn = 7604;
    ASSERT_GT(DERegisterClass(kDrawn, id::geometric_object, 0, DEGetClassMessageProc(id::geometric_object)), 0);
    int word = 0x293bf;
    sDEObject* o = DECreateObject(kDrawn, nullptr, &word);
    sDEObject* text = DECreateObject(id::text, nullptr, nullptr);
    // Pairs each attribute with a different number, so a size that ends up in the wrong field
    // shows as a wrong value.
    const struct {
        int attribute;
        double value;
    } sizes[] = {{id::engine_attribute_2005, 0.15}, {id::engine_attribute_2004, 0.075}, {id::engine_attribute_2006, 0.03}};
    std::vector<sDEObject*> reals;
    for (const auto& s : sizes) {
        sDEObject* real = DECreateObject(id::real, nullptr, nullptr);
        // A local copy is needed because the table is const and the message takes a pointer to
        // data it could change.
        double v = s.value;
        DEProcessMessage(real, id::engine_message_2146, &v);
        DESetAttribute(o, s.attribute, 1, &real);
        reals.push_back(real);
    }
    DEGraphicAttributes attributes{};
    EXPECT_EQ(DEProcessMessage(o, id::get_graphic_attributes, &attributes), 1);
    // The three mask bits have to appear together with the sizes, since a size without its bit
    // does not count as supplied.
    EXPECT_EQ(attributes.mask & (2 | 16 | 256), 2 | 16 | 256);
    EXPECT_EQ(attributes.size, 0.15);
    EXPECT_EQ(attributes.curveWidth, 0.075);
    EXPECT_EQ(attributes.surfaceThickness, 0.03);

    // The same real serves two objects at once. Clearing the attribute removes only the text's
    // reference, and its size falls back to 1.0.
    DESetAttribute(text, id::engine_attribute_2005, 1, &reals[0]);
    DEGraphicAttributes textAttributes{};
    EXPECT_EQ(DEProcessMessage(text, id::get_graphic_attributes, &textAttributes), 1);
    EXPECT_EQ(textAttributes.size, 0.15);
    DEClearAttribute(text, id::engine_attribute_2005);
    EXPECT_EQ(DEProcessMessage(text, id::get_graphic_attributes, &textAttributes), 1);
    EXPECT_EQ(textAttributes.size, 1.0);

    // The reals were made without a holder and are merely referred to, so the test keeps them in a
    // list and destroys each one itself.
    for (auto* r : reals)
        DEDestroyObject(r);
    DEDestroyObject(text);
    DEDestroyObject(o);
}

// A style record is read from one object with one message and applied to another with a second.
// This test follows the layer through both, which the record carries as an object pointer and not
// as a number.
TEST_F(EngineClassesTest, TheStyleRecordOfADrawnObjectCarriesItsLayer)
{
    constexpr int kDrawn = 7603;
    ASSERT_GT(DERegisterClass(kDrawn, id::geometric_object, 0, DEGetClassMessageProc(id::geometric_object)), 0);
    int word = 0x293b8;
    sDEObject* from = DECreateObject(kDrawn, nullptr, &word);
    sDEObject* to = DECreateObject(kDrawn, nullptr, &word);
    sDEObject* layer = DECreateObject(id::layer, nullptr, nullptr);
    DESetAttribute(from, id::engine_attribute_2064, 1, &layer);

    // As a construction copies the record of one object to another.
    DEGraphicAttributesInfo info{};
    EXPECT_EQ(DEProcessMessage(from, id::engine_message_2038, &info), 1);
    EXPECT_EQ(info.layer, layer);
    EXPECT_EQ(DEProcessMessage(to, id::engine_message_2136, &info), 1);
    // The target refers to the very same layer object; no copy of it is made.
    EXPECT_EQ(DEGetAttributeElement(to, id::engine_attribute_2064, 0), layer);

    // A record without a layer leaves the layer alone.
    DEGraphicAttributesInfo none{};
    // The flags are set but every object pointer is null. A null field means "not given", so it
    // must not clear what the object already has.
    none.flags = DE_GA_POINT_STYLE;
    EXPECT_EQ(DEProcessMessage(to, id::engine_message_2136, &none), 1);
    EXPECT_EQ(DEGetAttributeElement(to, id::engine_attribute_2064, 0), layer);
    EXPECT_LT(DEProcessMessage(to, id::engine_message_2038, nullptr), 0);
    EXPECT_LT(DEProcessMessage(to, id::engine_message_2136, nullptr), 0);
    for (sDEObject* o : {from, to, layer})
        DEDestroyObject(o);
}

// Parses XML text into a tree that the caller destroys. Several callers pass a literal, whose
// temporary string is gone before the tree is used, so the tree must not point into the text.
sDETreeRep* treeOf(const std::string& xml)
{
    return DEParseTreeRepFromString(xml.data(), xml.size());
}

// Writes a tree out as XML text. The tree stays with the caller, who can go on reading it or parse
// it.
std::wstring xmlOf(sDETreeRep* tree)
{
    std::wstring text;
    sDEOutStream out{appendTo, &text};
    DESerializeTreeRep(tree, &out);
    return text;
}

// Two drawn objects in one holder with the style values beside them, as a document holds them.
TEST_F(EngineClassesTest, StylesAreStoredMergedDrawnAndWrittenWithTheObject)
{
    constexpr int kPoint = 7605;
    ASSERT_GT(DERegisterClass(kPoint, id::geometric_object, 0, DEGetClassMessageProc(id::geometric_object)), 0);
    const std::string xml = "<object>"
                            "<real><object_id>large_point_style</object_id></real>"
                            "<color><object_id>red</object_id><value>255 0 0</value></color>"
                            "<color><object_id>blue</object_id><value>0 0 255</value></color>"
                            "<color><object_id>green</object_id><value>0 255 0</value></color>"
                            "</object>";
    sDETreeRep* tree = treeOf(xml);
    int status = -1;
    sDEObject* holder = DEParseObjectChecked(tree, nullptr, 0, &status);
    DEDestroyTreeRep(tree);
    ASSERT_NE(holder, nullptr);
    // The 0 asks for the number of a key without creating one, in contrast to the 1 used where new
    // ids are assigned.
    auto member = [&](sDEObject* owner, const wchar_t* key) { return DEGetMemberByID(owner, DEGetStringIndex(key, 0)); };
    sDEObject* style = member(holder, L"large_point_style");
    // The style real has no value in the XML, so its number is set here. The points refer to the
    // real, and the 3 shows up later as their drawn point style.
    double three = 3;
    DEProcessMessage(style, id::engine_message_2146, &three);
    int word = 0x9007;
    sDEObject* a = DECreateObject(kPoint, holder, &word);
    sDEObject* b = DECreateObject(kPoint, holder, &word);
    DEAssignSpecificID(a, DEGetStringIndex(L"a", 1));
    DEAssignSpecificID(b, DEGetStringIndex(L"b", 1));
    // Both points share the style object but differ in colour, which prepares the merge below: one
    // field that agrees and one that does not.
    for (auto [object, color] : {std::pair{a, L"red"}, std::pair{b, L"blue"}}) {
        DEGraphicAttributesInfo info{};
        info.pointStyle = style;
        info.pointColor = member(holder, color);
        EXPECT_EQ(DEProcessMessage(object, id::engine_message_2136, &info), 1);
    }

    // The list names the record to fill, the number of objects and the objects. It goes to the
    // class and not to an object, because the question concerns them all. Fields that agree
    // survive and the others become null; the flags equal the creation word both points were made
    // with.
    DEGraphicAttributesInfo merged{};
    sDEObject* both[] = {a, b};
    DEGraphicAttributesList list{&merged, 2, both};
    EXPECT_EQ(DEProcessClassMessage(id::geometric_object, id::engine_message_2048, &list), 1);
    EXPECT_EQ(merged.flags, 0x9007);
    EXPECT_EQ(merged.pointStyle, style);
    EXPECT_EQ(merged.pointColor, nullptr) << "red and blue have no common colour";

    // A record holding only a colour changes the colour and keeps the style.
    DEGraphicAttributesInfo green{};
    green.pointColor = member(holder, L"green");
    for (sDEObject* o : both)
        EXPECT_EQ(DEProcessMessage(o, id::engine_message_2136, &green), 1);
    DEFontInfo times{L"Times", 14, 2};
    DEGraphicAttributesInfo font{};
    font.labelFont = times;
    // In a state field, 2 says that a state is given and 1 is the state itself. Here 2 | 1
    // switches hidden parts off, while a plain 0 changes nothing. Reading the record back gives
    // just 1.
    font.state[0] = 2 | 1;
    EXPECT_EQ(DEProcessMessage(a, id::engine_message_2136, &font), 1);

    auto drawn = [](sDEObject* o) {
        DEGraphicAttributes attributes{};
        EXPECT_EQ(DEProcessMessage(o, id::get_graphic_attributes, &attributes), 1);
        return attributes;
    };
    // Holds all that is expected of point a, so that it can be checked both before the save and on
    // the copy read back. An ASSERT that fails here leaves only this lambda, not the test.
    auto checkA = [&](sDEObject* object) {
        DEGraphicAttributes attributes = drawn(object);
        EXPECT_EQ(attributes.mask & (1 | 4), 1 | 4);
        EXPECT_EQ(attributes.pointStyle, 3);
        EXPECT_EQ(attributes.pointColor.r, 0);
        EXPECT_EQ(attributes.pointColor.g, 255);
        EXPECT_EQ(attributes.pointColor.b, 0);
        EXPECT_EQ(attributes.flags & 1, 1) << "hidden parts are not drawn";
        DEGraphicAttributesInfo info{};
        EXPECT_EQ(DEProcessMessage(object, id::engine_message_2038, &info), 1);
        ASSERT_NE(info.labelFont.family, nullptr);
        EXPECT_EQ(std::wstring(info.labelFont.family), L"Times");
        EXPECT_EQ(info.labelFont.point, 14);
        EXPECT_EQ(info.labelFont.style, 2);
        EXPECT_EQ(info.state[0], 1);
    };
    checkA(a);
    // Point b received the green colour but not the record with the font and the state, so its
    // hidden parts are still drawn.
    EXPECT_EQ(drawn(b).flags & 1, 0);

    // A record that did not change the hidden-parts state leaves it.
    DEGraphicAttributesInfo unchanged{};
    EXPECT_EQ(DEProcessMessage(a, id::engine_message_2136, &unchanged), 1);
    EXPECT_EQ(drawn(a).flags & 1, 1);

    // Written and read back, the style references and the font survive.
    sDETreeRep* written = DESerializeObject(holder);
    ASSERT_NE(written, nullptr);
    sDEObject* again = DEParseObjectChecked(written, nullptr, 0, &status);
    DEDestroyTreeRep(written);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(status, DE_PARSE_COMPLETE);
    sDEObject* a2 = member(again, L"a");
    ASSERT_NE(a2, nullptr);
    // A real keeps no value of its own in a document; the application's style values hold theirs.
    DEProcessMessage(member(again, L"large_point_style"), id::engine_message_2146, &three);
    checkA(a2);
    DEGraphicAttributesInfo info{};
    EXPECT_EQ(DEProcessMessage(a2, id::engine_message_2038, &info), 1);
    // The references must lead to members of the new holder. Comparing with members of `again`
    // also catches a pointer that still leads into the old one.
    EXPECT_EQ(info.pointStyle, member(again, L"large_point_style"));
    EXPECT_EQ(info.pointColor, member(again, L"green"));

    // A label text takes its labelled object's label colour.
    sDEObject* text = DECreateObject(id::text, holder, nullptr);
    sDEObject* label = DECreateObject(id::default_label, holder, nullptr);
    // The label ties the two together: `a` is the object it labels and `text` is the text it
    // controls. The link message must follow both attributes, since only then does the text have a
    // controlling relation through which the colour is found.
    DESetAttribute(label, id::in_object, 1, &a);
    DESetAttribute(label, id::label_text, 1, &text);
    DEGraphicAttributesInfo labelColor{};
    labelColor.labelColor = member(holder, L"blue");
    DEProcessMessage(a, id::engine_message_2136, &labelColor);
    DEProcessMessage(label, id::link_attributes, nullptr);
    ASSERT_EQ(DEGetControllingRelation(text), label);
    EXPECT_EQ(drawn(text).textColor.b, 255);
    // The record with the label colour held no font, so the Times set earlier on point a must
    // still be there and reach the text in the same way.
    EXPECT_EQ(std::wstring(drawn(text).textFont.family), L"Times");
    DEDestroyObject(again);
    DEDestroyObject(holder);
}

// Value objects of initialisation files: each writes and reads its value as a `value` element.
TEST_F(EngineClassesTest, StringsLayersAndColoursAreReadAndWrittenAsValues)
{
    // Covers a text with a four-byte UTF-8 character, an empty value, a negative layer and a
    // colour whose text starts with a blank. All of them must parse completely.
    const std::string xml = "<object>"
                            "<string><object_id>language_string</object_id><value>English \xF0\x9F\x98\x80</value></string>"
                            "<string><object_id>empty_string</object_id><value></value></string>"
                            "<layer><object_id>hidden_layer</object_id><value>-2</value></layer>"
                            "<color><object_id>white</object_id><value> 255 128 0</value></color>"
                            "</object>";
    sDETreeRep* tree = treeOf(xml);
    ASSERT_NE(tree, nullptr);
    int status = -1;
    sDEObject* holder = DEParseObjectChecked(tree, nullptr, 0, &status);
    DEDestroyTreeRep(tree);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(status, DE_PARSE_COMPLETE);

    std::wstring text;
    EXPECT_TRUE(de::appendStringValue(holder, L"language_string", text));
    EXPECT_EQ(text, L"English \U0001F600");
    // The call succeeds because the string exists, yet it adds nothing. "kept" shows that an empty
    // value neither fails nor clears the caller's text.
    text = L"kept";
    EXPECT_TRUE(de::appendStringValue(holder, L"empty_string", text));
    EXPECT_EQ(text, L"kept");
    int layer = 0;
    EXPECT_EQ(DEProcessMessage(DEGetMemberByID(holder, DEGetStringIndex(L"hidden_layer", 0)), id::get_int_value, &layer), 1);
    EXPECT_EQ(layer, -2);
    // The fourth byte is a guard: the message may write three components only, so the 7 must
    // survive.
    unsigned char rgb[4] = {0, 0, 0, 7};
    sDEObject* white = DEGetMemberByID(holder, DEGetStringIndex(L"white", 0));
    EXPECT_EQ(DEProcessMessage(white, id::get_color_rgb, rgb), 1);
    EXPECT_EQ(rgb[0], 255);
    EXPECT_EQ(rgb[1], 128);
    EXPECT_EQ(rgb[2], 0);
    EXPECT_EQ(rgb[3], 7);

    // A string's text is the sibling after its id, as the language list reads string files.
    sDETreeRep* written = DESerializeObject(holder);
    // Relies on members being written in the order they were read, which puts the first string at
    // the front of the tree.
    const sDETreeRep* first = written->child;
    ASSERT_EQ(first->id, id::string);
    EXPECT_EQ(std::wstring(first->child->text), L"language_string");
    EXPECT_EQ(first->child->next->id, id::value);
    EXPECT_EQ(std::wstring(first->child->next->text), L"English \U0001F600");
    std::wstring again = xmlOf(written);
    EXPECT_NE(again.find(L"<value>255 128 0</value>"), std::wstring::npos);
    EXPECT_NE(again.find(L"<value>-2</value>"), std::wstring::npos);
    DEDestroyTreeRep(written);
    DEDestroyObject(holder);

    // Each text has one fault: no number, too few components, a component above 255, a negative
    // one, or no text at all. A bad value must not lose the object, so parsing still returns it
    // and reports the fault through the partial status.
    for (const char* bad : {"<layer><value>two</value></layer>", "<color><value>1 2</value></color>",
                            "<color><value>256 0 0</value></color>", "<color><value>0 -1 0</value></color>",
                            "<layer><value/></layer>"}) {
        sDETreeRep* t = treeOf(bad);
        sDEObject* o = DEParseObjectChecked(t, nullptr, 0, &status);
        EXPECT_NE(o, nullptr) << bad;
        EXPECT_EQ(status, DE_PARSE_PARTIAL) << bad;
        // The object goes before its tree here and after it elsewhere. Both orders have to work,
        // so an object may not depend on the tree it was read from.
        DEDestroyObject(o);
        DEDestroyTreeRep(t);
    }
}

// An animated object's animation member keeps its record and stores it as one value.
TEST_F(EngineClassesTest, TheAnimationMemberKeepsItsRecordWholeOrNotAtAll)
{
    sDEObject* holder = DECreateObject(id::object, nullptr, nullptr);
    sDEObject* member = DECreateObject(id::engine_class_2002, holder, nullptr);
    // The six fields are written in this order as one text, the booleans as 1 or 0, which gives "1
    // 2.5 0 1 1000 0" below.
    DEAnimationData given{true, 2.5, 0, true, 1000.0, false};
    EXPECT_EQ(DEProcessMessage(member, id::engine_message_2131, &given), 1);
    DEAnimationData read{};
    EXPECT_EQ(DEProcessMessage(member, id::get_animation_data, &read), 1);
    EXPECT_TRUE(read.animated && read.reverse && !read.restart);
    EXPECT_EQ(read.speed, 2.5);
    EXPECT_EQ(read.lastStepTime, 1000.0);

    sDETreeRep* written = DESerializeObject(holder);
    std::wstring xml = xmlOf(written);
    EXPECT_NE(xml.find(L"<value>1 2.5 0 1 1000 0</value>"), std::wstring::npos) << xml;
    int status = -1;
    sDEObject* again = DEParseObjectChecked(written, nullptr, 0, &status);
    DEDestroyTreeRep(written);
    EXPECT_EQ(status, DE_PARSE_COMPLETE);
    DEAnimationData reloaded{};
    std::vector<sDEObject*> members;
    // The member has no id of its own, so it is looked up by class. The adapter collects what the
    // stream delivers in the vector, and both must exist for as long as the stream is used.
    DEObjectStreamToVector toMembers(members);
    sDEObjectStream stream = toMembers.stream();
    DEGetMembersMatchingClass(again, id::engine_class_2002, &stream);
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(DEProcessMessage(members[0], id::get_animation_data, &reloaded), 1);
    EXPECT_EQ(reloaded.speed, 2.5);
    EXPECT_TRUE(reloaded.reverse);
    DEDestroyObject(again);

    // A text that is not a whole record leaves the record as it was.
    for (const wchar_t* bad : {L"1 2.5 0 1 1000", L"1 2.5 0 1 1000 0 7", L"2 2.5 0 1 1000 0", L"1 2.5 2 1 1000 0",
                               L"1 nan 0 1 1000 0", L"1 1e999 0 1 1000 0", L"yes 2.5 0 1 1000 0", L""}) {
        DEElement element{id::value, bad};
        EXPECT_EQ(DEProcessMessage(member, id::parse_element, &element), 0) << bad;
        EXPECT_EQ(DEProcessMessage(member, id::get_animation_data, &read), 1);
        EXPECT_EQ(read.speed, 2.5) << bad;
    }

    // A record that could not be read back is not written.
    given.speed = INFINITY;
    DEProcessMessage(member, id::engine_message_2131, &given);
    sDETreeRep* refused = DECreateTreeRep(id::engine_class_2002, nullptr);
    EXPECT_EQ(DEProcessMessage(member, id::serialize_elements, refused), -1);
    EXPECT_EQ(refused->child, nullptr);
    DEDestroyTreeRep(refused);
    DEDestroyObject(holder);
}

// A style key gets an id when a drawn object first needs it, in every run of the engine afresh
// and to whatever id comes next. An object drawn before it has a style, and objects of a later
// run, in which the key has another id, still find their styles.
TEST_F(EngineClassesTest, StylesAreFoundWhateverIdTheirKeysGetInEachRun)
{
    constexpr int kPoint = 7605;
    // Kept outside the loop so that the second run can prove that its id really differs. With
    // equal ids the test would pass without testing anything.
    int firstId = 0;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        if (run > 0) {
            // The holder is destroyed at the end of each pass, so no object of the first run is
            // left when the engine stops. String ids start afresh afterwards, and the class is
            // registered again in each pass.
            DETerminate();
            ASSERT_GT(DEInitialize(L"h64", "lib"), 0);
            console.install();
            // Other names take the ids that came next in the first run.
            for (const wchar_t* key : {L"first_other_name", L"second_other_name", L"third_other_name"})
                ASSERT_GT(DEGetStringIndex(key, 1), 0);
        }
        ASSERT_GT(DERegisterClass(kPoint, id::geometric_object, 0, DEGetClassMessageProc(id::geometric_object)), 0);
        sDETreeRep* tree = treeOf("<object><color><object_id>red</object_id><value>255 0 0</value></color></object>");
        int status = -1;
        sDEObject* holder = DEParseObjectChecked(tree, nullptr, 0, &status);
        DEDestroyTreeRep(tree);
        ASSERT_NE(holder, nullptr);
        int word = 0x9007;
        sDEObject* point = DECreateObject(kPoint, holder, &word);
        // Drawing comes before the style on purpose. If the failed search for the key were
        // remembered, the second drawing below would miss the colour.
        DEGraphicAttributes plain{};
        EXPECT_EQ(DEProcessMessage(point, id::get_graphic_attributes, &plain), 1);
        EXPECT_EQ(plain.mask & 4, 0);

        DEGraphicAttributesInfo info{};
        info.pointColor = DEGetMemberByID(holder, DEGetStringIndex(L"red", 0));
        ASSERT_NE(info.pointColor, nullptr);
        EXPECT_EQ(DEProcessMessage(point, id::engine_message_2136, &info), 1);
        // Looking up with 0 creates nothing, so a positive result shows that applying the record
        // is what gave the key its id.
        const int bound = DEGetStringIndex(L"point_color", 0);
        EXPECT_GT(bound, 0);
        if (run == 0)
            firstId = bound;
        else
            EXPECT_NE(bound, firstId) << "the run is to bind the key to another id";
        DEGraphicAttributes styled{};
        EXPECT_EQ(DEProcessMessage(point, id::get_graphic_attributes, &styled), 1);
        // Bit 4 stands for the point colour. It was clear in the first drawing and must be set
        // now, in the second run too, where the key has another id.
        EXPECT_EQ(styled.mask & 4, 4);
        EXPECT_EQ(styled.pointColor.r, 255);
        EXPECT_EQ(styled.pointColor.b, 0);
        DEDestroyObject(holder);
    }
}

// The style records of the settings dialog are drawn objects for the tests that tell them apart,
// and answer the start-up message as every object does.
TEST_F(EngineClassesTest, StyleRecordsAreDrawnObjectsThatAnswerTheStartUpMessageWithZero)
{
    EXPECT_GT(DEIsClassA(id::engine_class_2067, id::geometric_object), 0);
    EXPECT_EQ(DEGetClassMessageProc(id::engine_class_2067), DEGetClassMessageProc(id::geometric_object));
    sDEObject* application = DECreateObject(id::object, nullptr, nullptr);
    // The message goes to the class, so no style record has to exist yet. The object passed along
    // is the one that later holds the records.
    EXPECT_EQ(DEProcessClassMessage(id::engine_class_2067, id::engine_message_2091, application), 0);
    int flags = 0x1007;
    sDEObject* style = DECreateObject(id::engine_class_2067, application, &flags);
    ASSERT_NE(style, nullptr);
    EXPECT_GT(DEIsA(style, id::geometric_object), 0);
    DEDestroyObject(application);
}

// What the settings dialog keeps as the style of a kind reaches the objects of that kind made
// afterwards: the user's style before the default, through the nearest class of the chain.
TEST_F(EngineClassesTest, NewDrawnObjectsTakeTheStyleTheSettingsKeepForTheirKind)
{
    constexpr int kKind = 7604;
    constexpr int kDerived = 7605;
    // Ties the name to the class id. The keys used below, styled_kind_style and
    // default_styled_kind_style, contain this name. The derived class is given none, so its
    // objects can find a style only through their base class.
    ASSERT_GT(DESetStringIndex(L"styled_kind", kKind), 0);
    ASSERT_GT(DERegisterClass(kKind, id::geometric_object, 0, DEGetClassMessageProc(id::geometric_object)), 0);
    ASSERT_GT(DERegisterClass(kDerived, kKind, 0, DEGetClassMessageProc(id::geometric_object)), 0);
    sDEObject* settings = DECreateObject(id::object, nullptr, nullptr);
    // Makes an object inside the settings under a key, creating the key if needed. All of these go
    // when the settings are destroyed.
    auto keyed = [settings](int classId, const wchar_t* key) {
        sDEObject* o = DECreateObject(classId, settings, nullptr);
        DEAssignSpecificID(o, DEGetStringIndex(key, 1));
        return o;
    };
    sDEObject* large = keyed(id::real, L"large_size");
    sDEObject* small = keyed(id::real, L"small_size");
    auto styleWith = [&](const wchar_t* key, sDEObject* size, int hidden) {
        DEGraphicAttributesInfo record{};
        record.pointSize = size;
        // The 2 marks the state as given, so a `hidden` of 0 is a definite choice and not a
        // missing one.
        record.state[0] = hidden | 2;
        EXPECT_EQ(DEProcessMessage(keyed(id::engine_class_2067, key), id::engine_message_2136, &record), 1);
    };
    auto pointSizeOf = [](sDEObject* o) {
        DEGraphicAttributesInfo read{};
        EXPECT_EQ(DEProcessMessage(o, id::engine_message_2038, &read), 1);
        return read.pointSize;
    };

    // Before the settings are named, nothing is styled.
    styleWith(L"default_styled_kind_style", small, 0);
    sDEObject* before = DECreateObject(kKind, nullptr, nullptr);
    EXPECT_EQ(pointSizeOf(before), nullptr);
    // This message tells the engine which object holds the styles. The default style already
    // existed, but objects made before this point do not receive it.
    ASSERT_EQ(DEProcessClassMessage(id::engine_class_2067, id::engine_message_2091, settings), 0);
    sDEObject* fromDefault = DECreateObject(kDerived, nullptr, nullptr);
    EXPECT_EQ(pointSizeOf(fromDefault), small);

    // This style is added after the settings were named and still takes effect, so the styles are
    // looked up when an object is made and not gathered beforehand.
    styleWith(L"styled_kind_style", large, 1);
    sDEObject* fromUser = DECreateObject(kDerived, nullptr, nullptr);
    EXPECT_EQ(pointSizeOf(fromUser), large);
    DEGraphicAttributes drawn{};
    ASSERT_EQ(DEProcessMessage(fromUser, id::get_graphic_attributes, &drawn), 1);
    EXPECT_EQ(drawn.flags & 1, 1) << "the style's hidden parts state applies";
    // A style record is not styled itself, and other kinds are not.
    EXPECT_EQ(pointSizeOf(keyed(id::engine_class_2067, L"another_style")), nullptr);
    sDEObject* otherKind = DECreateObject(id::geometric_object, nullptr, nullptr);
    EXPECT_EQ(pointSizeOf(otherKind), nullptr);

    // Once the settings are gone, new objects are plain again.
    DEDestroyObject(settings);
    // The engine must not go on using the destroyed settings: an object made now gets no style,
    // and making it must not reach into them.
    sDEObject* after = DECreateObject(kKind, nullptr, nullptr);
    EXPECT_EQ(pointSizeOf(after), nullptr);
    // These objects were made without a holder and outlive the settings, although two of them took
    // sizes that were members there.
    for (sDEObject* o : {before, fromDefault, fromUser, otherKind, after})
        DEDestroyObject(o);
}

// The hidden-part pass (mode 2) draws an object with what the settings keep as the hidden-parts
// style of its kind, read as it is drawn: the user's before the default, through the nearest class
// of the chain; a value the style lacks stays the object's own, and the other passes are not
// touched.
TEST_F(EngineClassesTest, TheHiddenPartPassDrawsWithTheHiddenStyleOfTheKind)
{
    constexpr int kKind = 7604;
    constexpr int kDerived = 7605;
    constexpr int kHiddenPass = 2;
    ASSERT_GT(DESetStringIndex(L"hidden_kind", kKind), 0);
    ASSERT_GT(DERegisterClass(kKind, id::geometric_object, 0, DEGetClassMessageProc(id::geometric_object)), 0);
    ASSERT_GT(DERegisterClass(kDerived, kKind, 0, DEGetClassMessageProc(id::geometric_object)), 0);
    sDETreeRep* tree = treeOf("<object><color><object_id>red</object_id><value>255 0 0</value></color>"
                              "<color><object_id>blue</object_id><value>0 0 255</value></color>"
                              "<color><object_id>grey</object_id><value>128 128 128</value></color>"
                              "<real><object_id>thick</object_id><value>0.2</value></real>"
                              "<real><object_id>dashed</object_id><value>2</value></real></object>");
    int status = -1;
    sDEObject* settings = DEParseObjectChecked(tree, nullptr, 0, &status);
    DEDestroyTreeRep(tree);
    ASSERT_NE(settings, nullptr);
    // Looks up the colours and reals that the XML supplied. They belong to the settings, so styles
    // and the drawn object merely refer to them.
    auto named = [settings](const wchar_t* key) { return DEGetMemberByID(settings, DEGetStringIndex(key, 0)); };
    auto styleWith = [settings](const wchar_t* key, const DEGraphicAttributesInfo& record) {
        sDEObject* style = DECreateObject(id::engine_class_2067, settings, nullptr);
        DEAssignSpecificID(style, DEGetStringIndex(key, 1));
        EXPECT_EQ(DEProcessMessage(style, id::engine_message_2136, const_cast<DEGraphicAttributesInfo*>(&record)), 1);
    };
    ASSERT_EQ(DEProcessClassMessage(id::engine_class_2067, id::engine_message_2091, settings), 0);
    int word = 0x9007;
    // Made while no style for its kind exists, so the blue set next is its only value. Whatever
    // else appears later must come from a hidden style.
    sDEObject* line = DECreateObject(kDerived, nullptr, &word);
    DEGraphicAttributesInfo own{};
    own.curveColor = named(L"blue");
    ASSERT_EQ(DEProcessMessage(line, id::engine_message_2136, &own), 1);
    // The mode is an input inside a structure that otherwise receives the answer, so it has to be
    // set before the message is sent.
    auto drawn = [line](int mode) {
        DEGraphicAttributes a{};
        a.mode = mode;
        EXPECT_EQ(DEProcessMessage(line, id::get_graphic_attributes, &a), 1);
        return a;
    };
    auto colourOf = [](const DEGraphicAttributes& a) { return std::tuple{a.curveColor.r, a.curveColor.g, a.curveColor.b}; };

    // Without a hidden style the pass draws the object's own values.
    EXPECT_EQ(colourOf(drawn(kHiddenPass)), std::tuple(0, 0, 255));

    // Made after the object, the default hidden style of its base kind still applies.
    DEGraphicAttributesInfo defaults{};
    defaults.curveColor = named(L"red");
    defaults.curveStyle = named(L"dashed");
    styleWith(L"default_hidden_kind_hidden_style", defaults);
    const DEGraphicAttributes hidden = drawn(kHiddenPass);
    EXPECT_EQ(colourOf(hidden), std::tuple(255, 0, 0));
    // In the mask, 8 stands for the curve style, 16 for its width and 32 for its colour. The
    // default style gives a colour and dashes but no width, so 8 and 32 are set and 16 is clear.
    EXPECT_EQ(hidden.mask & (8 | 32), 8 | 32);
    EXPECT_EQ(hidden.curveStyle, 2);
    EXPECT_EQ(hidden.mask & 16, 0) << "a value the style lacks is not given";
    // Passes 0 and 1 must still show blue. The hidden style is laid over the answer for one
    // request and is not stored in the object.
    for (int mode : {0, 1})
        EXPECT_EQ(colourOf(drawn(mode)), std::tuple(0, 0, 255)) << "mode " << mode;

    // The user's hidden style comes before the default, field by field over the object's own.
    DEGraphicAttributesInfo user{};
    // Gives a colour and a thickness but no dashes. `curveRadius` refers to the real with 0.2,
    // which is then drawn as the curve width.
    user.curveColor = named(L"grey");
    user.curveRadius = named(L"thick");
    styleWith(L"hidden_kind_hidden_style", user);
    const DEGraphicAttributes chosen = drawn(kHiddenPass);
    EXPECT_EQ(colourOf(chosen), std::tuple(128, 128, 128));
    EXPECT_DOUBLE_EQ(chosen.curveWidth, 0.2);
    // The two hidden styles are not merged: once the user's is found, the default is not asked for
    // the missing curve style. The object has none of its own either, so the bit is clear.
    EXPECT_EQ(chosen.mask & 8, 0) << "the default's dashes are not the user's";

    // The object still refers to the blue colour inside the settings, so it is destroyed before
    // them.
    DEDestroyObject(line);
    DEDestroyObject(settings);
}

} // namespace
} // namespace de::test
