/*
 * Checks the writing of element trees as XML and the reading of XML back into trees, through
 * strings, streams, byte buffers, files and file URLs. Expected trees are described as Element
 * values, which build() turns into real elements and read() makes again from a parsed tree, so
 * that whole trees compare with ==. The refusals matter as much as the round trips: bounds on
 * size, depth and new names, bad UTF-8 and unwritable ids must each give a null or zero answer and
 * an error in the fixture's console. Tests that count such messages clear the console first.
 */
#include "engine-fixture.h"
#include "temporary-folder.h"

#include <optional>
#include <string>
#include <vector>

namespace de::test {
namespace {

using XmlTest = EngineTest;

// A tree as a plain value, compared member by member. The optional text keeps an element without
// text apart from one whose text is empty.
struct Element {
    int id;
    std::optional<std::wstring> text;
    std::vector<Element> children;

    bool operator==(const Element&) const = default;
};

// Recurses through the children and hands each to its parent, so the caller destroys just the
// element returned.
sDETreeRep* build(const Element& e)
{
    sDETreeRep* element = DECreateTreeRep(e.id, e.text ? e.text->c_str() : nullptr);
    for (const Element& c : e.children)
        DEInsertTreeRepChild(element, build(c));
    return element;
}

// Copies the element and everything below it, but not its own siblings, so a subtree can be
// compared where it stands.
Element read(const sDETreeRep* tree)
{
    Element e{tree->id, tree->text ? std::optional<std::wstring>(tree->text) : std::nullopt, {}};
    for (const sDETreeRep* c = tree->child; c; c = c->next)
        e.children.push_back(read(c));
    return e;
}

// The stream's callback: data is the string given along with it, and the length rather than a
// terminator marks the end of a piece.
void appendTo(void* data, const wchar_t* text, int length)
{
    static_cast<std::wstring*>(data)->append(text, static_cast<std::size_t>(length));
}

// Collects what the writer streams. The cast is needed because the call takes a tree that is not
// const; answer receives the result for tests of failure and may be left null.
std::wstring serialized(const sDETreeRep* tree, int* answer = nullptr)
{
    std::wstring text;
    sDEOutStream out{appendTo, &text};
    int written = DESerializeTreeRep(const_cast<sDETreeRep*>(tree), &out);
    if (answer)
        *answer = written;
    return text;
}

// UTF-8 of wide text, as the caller of the reader hands it over.
std::string utf8(const std::wstring& text)
{
    std::string out;
    for (wchar_t w : text) {
        // Takes each wide character as a whole code point, so a character such as U+1F600 needs a
        // wchar_t of 32 bits. Nothing is checked here: a lone surrogate would simply fall into the
        // three-byte branch.
        auto c = static_cast<char32_t>(w);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // For U+00E9 the upper bits give 3 and the lower six 0x29, which makes the bytes C3
            // A9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // U+20AC splits into 2, 2 and 0x2C, which makes E2 82 AC.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            // U+1F600 splits into 0, 0x1F, 0x18 and 0, which makes F0 9F 98 80.
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Null when the text is refused; otherwise the caller owns the tree and destroys it.
sDETreeRep* parsed(const std::string& text)
{
    return DEParseTreeRepFromString(text.data(), text.size());
}

TEST_F(XmlTest, ElementsAreWrittenUnderTheirKeysAndReadBack)
{
    sDETreeRep* tree = build({id::object, std::nullopt,
                              {{id::value, L"1.000e-01", {}},
                               {id::in_objects, std::nullopt, {{id::x, L"a<b", {}}}}}});
    // Fixes the exact layout: two blanks for each level, an element with text on one line, and one
    // with children spread over several.
    EXPECT_EQ(serialized(tree), L"<object>\n"
                                L"  <value>1.000e-01</value>\n"
                                L"  <in_objects>\n"
                                L"    <x>a&lt;b</x>\n"
                                L"  </in_objects>\n"
                                L"</object>\n");
    DEDestroyTreeRep(tree);
}

TEST_F(XmlTest, WhatIsWrittenReadsBackUnchanged)
{
    // A key bound while the test runs, so the round trip covers a name that has no constant.
    const int created = DEGetStringIndex(L"language_string", 1);
    const Element original{
        id::object,
        L"text before the children",
        {
            {id::value, L"  blanks around  ", {}},
            {id::value, L" ", {}},
            {id::value, L"<&>\"' and \x1F600 and \u00e9", {}},
            {id::value, L"tab\tline\nreturn\r\x01 control", {}},
            {2066, L"no_hidden", {}},
            {created, std::nullopt, {}},
            {id::string, std::nullopt, {{id::x, L"1", {}}, {id::y, std::nullopt, {{id::value, L"deep", {}}}}}},
        }};
    sDETreeRep* tree = build(original);
    int answer = 0;
    std::wstring text = serialized(tree, &answer);
    EXPECT_EQ(answer, 1);
    // An id without a key is written as an underscore and its number. The comparison with the
    // original further down shows that the reader turns this name back into 2066.
    EXPECT_NE(text.find(L"<_2066>no_hidden</_2066>"), std::wstring::npos) << "an id without a key";
    EXPECT_NE(text.find(L"<language_string />"), std::wstring::npos);

    sDETreeRep* back = parsed(utf8(text));
    ASSERT_NE(back, nullptr);
    // Compares ids, order, nesting, blanks and control characters at once, as well as the
    // difference between no text and some.
    EXPECT_EQ(read(back), original);
    DEDestroyTreeRep(back);
    DEDestroyTreeRep(tree);
    EXPECT_TRUE(console.messages.empty());
}

// A buffer that records the sizes asked of it and takes at most limit bytes.
struct RecordedBuffer {
    std::string bytes;
    std::vector<std::size_t> sizes;
    std::size_t limit = std::string::npos;

    // The result points at this object, which therefore has to stay in place while the buffer is
    // in use.
    sDEByteBuffer buffer() { return {resize, this}; }

    // The size is noted before the limit is looked at, so a refused request is counted too. A
    // refusal leaves the bytes as they were, and growing may move them, which makes an earlier
    // pointer invalid.
    static char* resize(void* data, std::size_t size)
    {
        auto* self = static_cast<RecordedBuffer*>(data);
        self->sizes.push_back(size);
        if (size > self->limit)
            return nullptr;
        self->bytes.resize(size);
        return self->bytes.data();
    }
};

TEST_F(XmlTest, TheUtf8TextIsTheStreamedTextInABufferSizedOnce)
{
    std::vector<Element> many;
    // Thousands of children with an escape and a two-byte character each, so that an estimate
    // which is too small would fall behind and ask for more room.
    for (int i = 0; i < 3000; ++i)
        many.push_back({id::value, std::to_wstring(i) + L" & \u00e9", {}});
    const Element cases[] = {
        {id::object, std::nullopt, {}},
        {id::value, L"", {}},
        {id::object,
         L"text before the children",
         {{id::value, L"<&>\"' and \x1F600 and \u00e9", {}},
          {id::value, L"tab\tline\nreturn\r\x01 control \xD800 \x110000", {}},
          {id::string, std::nullopt, {{id::x, L"1", {}}, {id::y, std::nullopt, {{id::value, L"deep", {}}}}}}}},
        {id::object, std::nullopt, many},
    };
    for (const Element& e : cases) {
        sDETreeRep* tree = build(e);
        RecordedBuffer out;
        sDEByteBuffer buffer = out.buffer();
        EXPECT_EQ(DESerializeTreeRepToUTF8(tree, &buffer), 1);
        // The stream serves as the reference, so both ways of writing have to agree on escapes and
        // on characters that are not valid.
        EXPECT_EQ(out.bytes, utf8(serialized(tree)));
        ASSERT_EQ(out.sizes.size(), 2u) << "sized once, then cut to the text";
        // The first request is an upper bound made before the length is known. It may be too
        // large, but if it were too small, a third request would appear.
        EXPECT_GE(out.sizes[0], out.bytes.size());
        DEDestroyTreeRep(tree);
    }
    EXPECT_TRUE(console.messages.empty());
}

TEST_F(XmlTest, AUtf8TextThatFindsNoRoomIsNotWritten)
{
    sDETreeRep* tree = build({id::object, std::nullopt, {{id::value, L"text", {}}}});
    console.messages.clear();
    RecordedBuffer out;
    // With no byte allowed, the first real request is already refused.
    out.limit = 0;
    sDEByteBuffer buffer = out.buffer();
    EXPECT_EQ(DESerializeTreeRepToUTF8(tree, &buffer), 0);
    EXPECT_TRUE(out.bytes.empty());
    ASSERT_EQ(console.messages.size(), 1u);
    EXPECT_NE(console.messages[0].text.find(L"no room"), std::wstring::npos);
    // A missing buffer is a wrong call and answers -1, unlike the 0 for a buffer that found no
    // room.
    EXPECT_EQ(DESerializeTreeRepToUTF8(tree, nullptr), -1);
    DEDestroyTreeRep(tree);
}

TEST_F(XmlTest, ANameNotYetBoundGetsANewId)
{
    // A 0 as second argument only looks the name up and answers 0 for an unknown one, so this
    // shows that the name is new before the parse binds it.
    EXPECT_EQ(DEGetStringIndex(L"settings_key_from_a_file", 0), 0);
    sDETreeRep* tree = parsed("<object><settings_key_from_a_file>12</settings_key_from_a_file></object>");
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(tree->child, nullptr);
    EXPECT_EQ(tree->child->id, DEGetStringIndex(L"settings_key_from_a_file", 0));
    EXPECT_GT(tree->child->id, 0);
    DEDestroyTreeRep(tree);
}

TEST_F(XmlTest, TheReaderTakesCdataReferencesAndOtherEncodings)
{
    struct Case {
        std::string text;
        std::wstring expected;
    };
    // The byte E9 alone is no valid UTF-8 and is read as é thanks to the declared encoding.
    // Elsewhere the parts of a text, split by comments, instructions, CDATA or a child, have to
    // come out as one string.
    const Case cases[] = {
        {"<value>&#65;&#x42;&amp;&lt;&gt;&quot;&apos;</value>", L"AB&<>\"'"},
        {"<value><![CDATA[a<b&c]]></value>", L"a<b&c"},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><value>caf\xE9</value>", L"caf\u00e9"},
        {"\xEF\xBB\xBF<value>bom</value>", L"bom"},
        {"<!-- comment --><value a=\"ignored\">x<?pi?>y</value>", L"xy"},
        {"<value>&#x1F600;</value>", L"\x1F600"},
        {"<value>&amp;x<![CDATA[<]]>y</value>", L"&x<y"},
        // Text around an element is the outer element's; the inner one keeps its own.
        {"<value>a<value>b</value>c</value>", L"ac"},
        // Characters of every length among and after runs of ASCII longer than a word.
        {"<value>ascii run\xC3\xA9seven\xE2\x82\xAC and eight\xF0\x9F\x98\x80twelve bytes</value>",
         L"ascii run\u00e9seven\u20ac and eight\x1F600twelve bytes"},
    };
    for (const auto& c : cases) {
        sDETreeRep* tree = parsed(c.text);
        ASSERT_NE(tree, nullptr) << c.text;
        EXPECT_EQ(tree->id, id::value);
        ASSERT_NE(tree->text, nullptr) << c.text;
        EXPECT_EQ(std::wstring(tree->text), c.expected) << c.text;
        // Just the case with a nested value has a child. The dash stands for a missing text, so
        // that this shows as a mismatch and is not read through null.
        if (tree->child) {
            EXPECT_EQ(std::wstring(tree->child->text ? tree->child->text : L"-"), L"b") << c.text;
        }
        DEDestroyTreeRep(tree);
    }
    EXPECT_TRUE(console.messages.empty());
}

// A depth of 2 gives <x><x></x></x>, so the number counts the root as the first level.
std::string nested(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<x>";
    for (int i = 0; i < depth; ++i)
        text += "</x>";
    return text;
}

// Each refusal names its reason in one error message and builds nothing.
TEST_F(XmlTest, HostileTextIsRefusedWithAClearError)
{
    // Fully expanded, lol2 would be ten times ten copies of lol. The expected reason is the
    // declaration itself, so the text is refused before the entities come into play.
    const std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">"
                               "<!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">"
                               "<!ENTITY lol2 \"&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;\">]>"
                               "<lolz>&lol2;</lolz>";
    std::string huge = "<value>";
    // 100 << 20 is 104857600 bytes, well above the bound of 64 MB, in an otherwise well-formed
    // text.
    huge.append(std::size_t{100} << 20, 'a');
    huge += "</value>";
    struct Case {
        const char* what;
        std::string text;
        const wchar_t* reason;
    };
    // Among the encodings, C0 AF spells a slash in two bytes where one is enough, and E2 82 is a
    // three-byte character that lacks its last byte. The longer cases put the bad byte behind a
    // run of ASCII, so a reader that skips ahead by words has to notice it as well.
    const Case cases[] = {
        {"doctype", "<!DOCTYPE value><value>1</value>", L"document type declaration"},
        {"entity", "<value>&unknown;</value>", L"\"&unknown;\" is not accepted"},
        {"entity without end", "<value>a & b</value>", L"is not accepted"},
        {"reference to nothing", "<value>&#0;</value>", L"is not accepted"},
        {"billion laughs", laughs, L"document type declaration"},
        {"truncated", "<object><value>1</value><x>", L"not well-formed"},
        {"deep", nested(100000), L"nested deeper than 256"},
        {"big", huge, L"larger than 64 MB"},
        {"two roots", "<x/><y/>", L"more than its root"},
        {"empty", "", L"No document element"},
        {"not UTF-8", "<value>\xC3\x28</value>", L"not UTF-8"},
        {"overlong UTF-8", "<value>\xC0\xAF</value>", L"not UTF-8"},
        {"not UTF-8 after a long run", "<value>more than eight\xE2\x82</value>", L"not UTF-8"},
        {"not UTF-8 after escapes", "<value>&amp;more than eight\xFF</value>", L"not UTF-8"},
    };
    for (const auto& c : cases) {
        console.messages.clear();
        EXPECT_EQ(parsed(c.text), nullptr) << c.what;
        ASSERT_EQ(console.messages.size(), 1u) << c.what;
        EXPECT_EQ(console.messages[0].marker, DEError);
        EXPECT_NE(console.messages[0].text.find(L"DEParseTreeRepFromString: "), std::wstring::npos) << c.what;
        // Only a part of the message is compared, so its wording may change around the reason. The
        // narrowing copy is just for the printout.
        EXPECT_NE(console.messages[0].text.find(c.reason), std::wstring::npos)
            << c.what << ": " << std::string(console.messages[0].text.begin(), console.messages[0].text.end());
    }
}

// Each new name would stay bound for the engine's life, so a text binds a bounded number of them,
// and a refused text none.
TEST_F(XmlTest, NewNamesAreBoundedAndBoundOnlyForATextThatIsRead)
{
    std::string many = "<object>";
    // The upper end is included, which makes 65537 names, one more than a text may bind.
    for (int i = 0; i <= 65536; ++i)
        many += "<new_name_" + std::to_string(i) + "/>";
    many += "</object>";
    console.messages.clear();
    EXPECT_EQ(parsed(many), nullptr);
    ASSERT_EQ(console.messages.size(), 1u);
    EXPECT_NE(console.messages[0].text.find(L"more than 65536"), std::wstring::npos);
    // Even the first name, read long before the limit was passed, has to be unbound still.
    EXPECT_EQ(DEGetStringIndex(L"new_name_0", 0), 0);

    // The new name comes before the error, here nesting that is too deep and below an unknown
    // entity. Binding names while reading would leave it behind in both.
    EXPECT_EQ(parsed("<object><unbound_before_the_error/>" + nested(300) + "</object>"), nullptr);
    EXPECT_EQ(DEGetStringIndex(L"unbound_before_the_error", 0), 0);
    EXPECT_EQ(parsed("<object><unbound_before_the_error>&bad;</unbound_before_the_error></object>"), nullptr);
    EXPECT_EQ(DEGetStringIndex(L"unbound_before_the_error", 0), 0);

    // Takes out the last element, whose tag is 17 characters long. What remains are the names 0 to
    // 65535, exactly the number allowed.
    many.erase(many.rfind("<new_name_65536/>"), 17);
    sDETreeRep* tree = parsed(many);
    ASSERT_NE(tree, nullptr);
    EXPECT_GT(DEGetStringIndex(L"new_name_65535", 0), 0);
    int n = 0;
    // The ids are compared in document order, so names bound together at the end must still go to
    // their own elements.
    for (const sDETreeRep* c = tree->child; c; c = c->next, ++n)
        ASSERT_EQ(c->id, DEGetStringIndex((L"new_name_" + std::to_wstring(n)).c_str(), 0)) << n;
    EXPECT_EQ(n, 65536);
    DEDestroyTreeRep(tree);
}

// A reader's elements share memory; each must still outlive the rest when its caller keeps it.
TEST_F(XmlTest, PartsOfAReadTreeAreFreedOnTheirOwn)
{
    std::string text = "<object>";
    for (int i = 0; i < 5000; ++i)
        text += "<value>" + std::to_string(i) + "</value><in_objects><x>" + std::to_string(i) + "</x></in_objects>";
    text += "</object>";
    sDETreeRep* tree = parsed(text);
    ASSERT_NE(tree, nullptr);
    std::vector<sDETreeRep*> kept;
    // Follows the address of the link. After an element is taken out, slot stays where it is,
    // since it already leads to the next one; it moves on only past elements that are kept in the
    // tree.
    for (sDETreeRep** slot = &tree->child; *slot;) {
        sDETreeRep* element = *slot;
        if (element->id == id::in_objects) {
            *slot = element->next;
            // Makes the part a tree of its own; with the link intact, destroying it would reach
            // its former siblings.
            element->next = nullptr;
            kept.push_back(element);
        } else {
            slot = &element->next;
        }
    }
    // The 5000 values go first and the parts taken out are read afterwards, so memory released too
    // early along with the tree would be noticed.
    DEDestroyTreeRep(tree);
    ASSERT_EQ(kept.size(), 5000u);
    for (std::size_t i = 0; i < kept.size(); ++i) {
        ASSERT_NE(kept[i]->child, nullptr);
        EXPECT_EQ(std::wstring(kept[i]->child->text), std::to_wstring(i));
        DEDestroyTreeRep(kept[i]);
    }
}

TEST_F(XmlTest, NestingIsReadUpToTheBoundAndWrittenOnlyWithinIt)
{
    sDETreeRep* deepest = parsed(nested(256));
    ASSERT_NE(deepest, nullptr);
    int answer = 0;
    std::wstring text = serialized(deepest, &answer);
    EXPECT_EQ(answer, 1);
    // The root counts as a level: 256 elements inside each other are read, 257 are not.
    EXPECT_EQ(parsed(nested(257)), nullptr);

    // One level more than a reader takes is not written at all.
    sDETreeRep* leaf = deepest;
    // Walks down to level 256, so the element added next is on level 257.
    while (leaf->child)
        leaf = leaf->child;
    DEInsertTreeRepChild(leaf, DECreateTreeRep(id::x, nullptr));
    console.messages.clear();
    // Nothing at all reaches the stream, not even the levels within the bound, so the depth has to
    // be found out before writing starts.
    EXPECT_TRUE(serialized(deepest, &answer).empty());
    EXPECT_EQ(answer, 0);
    ASSERT_EQ(console.messages.size(), 1u);
    EXPECT_NE(console.messages[0].text.find(L"nested deeper than 256"), std::wstring::npos);
    DEDestroyTreeRep(deepest);
}

TEST_F(XmlTest, AnIdWhoseKeyCannotNameAnElementIsNotWritten)
{
    const int spaced = DEGetStringIndex(L"two words", 1);
    // A key with a blank in it is no XML name, and neither 0 nor a negative id leads to a name.
    for (int id : {spaced, 0, -3}) {
        console.messages.clear();
        sDETreeRep* tree = build({id::object, std::nullopt, {{id, L"1", {}}}});
        // Starts at a value the failing call does not give here, so the 0 below must have been
        // written by it.
        int answer = -1;
        EXPECT_TRUE(serialized(tree, &answer).empty());
        EXPECT_EQ(answer, 0);
        EXPECT_EQ(console.messages.size(), 1u);
        DEDestroyTreeRep(tree);
    }
    EXPECT_EQ(DESerializeTreeRep(nullptr, nullptr), -1);
}

TEST_F(XmlTest, FilesStartWithTheDeclarationAndAreReadByPathOrFileUrl)
{
    TemporaryFolder folder;
    // The blank in the name makes the URLs need an escape, while the local path is used as it is.
    const std::string path = folder.path("strings en.kx3");
    sDETreeRep* tree = build({id::object, std::nullopt, {{id::value, L"caf\u00e9", {}}}});
    ASSERT_EQ(DESerializeTreeRepToLocalFile(tree, folder.widePath("strings en.kx3").c_str()), 1);
    const std::string bytes = TemporaryFolder::contents(path);
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<object>\n", 0), 0u) << bytes;
    EXPECT_NE(bytes.find("caf\xC3\xA9"), std::string::npos);

    // Three spellings of one local file: an empty host, localhost, and no host part with the
    // scheme in capitals.
    for (std::string url : {"file://" + path, "file://localhost" + path, "FILE:" + path}) {
        std::string escaped;
        for (char c : url)
            escaped += c == ' ' ? std::string("%20") : std::string(1, c);
        sDETreeRep* back = DEParseTreeRepFromURL(escaped.c_str());
        ASSERT_NE(back, nullptr) << escaped;
        EXPECT_EQ(read(back), read(tree));
        DEDestroyTreeRep(back);
    }
    sDETreeRep* back = DEParseTreeRepFromLocalFile(folder.widePath("strings en.kx3").c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(read(back), read(tree));
    DEDestroyTreeRep(back);

    console.messages.clear();
    // Another scheme, a foreign host, a relative path, an escaped zero byte and a file that does
    // not exist. Each has to fail with one message, which gives the five counted below.
    for (std::string url : {std::string("http://example.com/a.kx3"), "file://elsewhere" + path,
                            std::string("file:relative.kx3"), std::string("file:///a%00b.kx3"),
                            std::string("file:///no/such/file.kx3")})
        EXPECT_EQ(DEParseTreeRepFromURL(url.c_str()), nullptr) << url;
    EXPECT_EQ(console.messages.size(), 5u);
    EXPECT_EQ(DEParseTreeRepFromLocalFile(folder.widePath("missing.kx3").c_str()), nullptr);
    EXPECT_EQ(DEParseTreeRepFromLocalFile(folder.widePath("").c_str()), nullptr) << "a folder";
    EXPECT_EQ(DESerializeTreeRepToLocalFile(tree, folder.widePath("no/such/folder.kx3").c_str()), 0);
    // Null arguments come after the count of messages, so the test fixes their answers and leaves
    // open whether they are reported.
    EXPECT_EQ(DEParseTreeRepFromURL(nullptr), nullptr);
    EXPECT_EQ(DEParseTreeRepFromLocalFile(nullptr), nullptr);
    EXPECT_EQ(DEParseTreeRepFromString(nullptr, 3), nullptr);
    EXPECT_EQ(DESerializeTreeRepToLocalFile(tree, nullptr), 0);
    DEDestroyTreeRep(tree);
}

TEST_F(XmlTest, AFileLargerThanTheBoundIsNotRead)
{
    TemporaryFolder folder;
    const std::string path = folder.path("big.kx3");
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("<value>", file);
        // A sparse file: its size is what counts.
        ASSERT_EQ(std::fseek(file, long{100} << 20, SEEK_CUR), 0);
        // Writing behind the gap is what gives the file its length: 7 bytes, 104857600 skipped and
        // 8 more, so 104857615 in all with hardly any disk space used.
        std::fputs("</value>", file);
        std::fclose(file);
    }
    console.messages.clear();
    EXPECT_EQ(DEParseTreeRepFromLocalFile(folder.widePath("big.kx3").c_str()), nullptr);
    ASSERT_EQ(console.messages.size(), 1u);
    EXPECT_NE(console.messages[0].text.find(L"larger than 64 MB"), std::wstring::npos);
}

} // namespace
} // namespace de::test
