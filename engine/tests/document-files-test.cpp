/*
 * XML texts are written into a temporary folder, read into trees and applied to objects that
 * already exist, so the tests see what a read changes in a live object. applyFile is the shared
 * path: file to tree, tree to object, tree destroyed. The results are checked through string
 * lookups from deep inside a document, through a class procedure that keeps raw element texts, and
 * through nested groups that write themselves out and are read again. A class has to be
 * registered, and its name bound to its id, before a file that names it is applied.
 */
#include "document-fixture.h"
#include "temporary-folder.h"

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace de::test {
namespace {

void writeFile(const std::string& path, const std::string& text)
{
    // The stream is a temporary, so the text is flushed and the file closed when this statement
    // ends, before applyFile opens it. Writing to the same path again truncates the old text.
    std::ofstream(path, std::ios::binary) << text;
}

// Applies the file to the object as the application applies its initialisation files.
int applyFile(const TemporaryFolder& folder, const std::string& name, sDEObject* object)
{
    sDETreeRep* tree = DEParseTreeRepFromLocalFile(folder.widePath(name).c_str());
    // Without a tree there is nothing to apply; -100 then shows in the failed assertion and tells
    // this case from a tree that was applied in part.
    if (!tree)
        return -100;
    int answer = DEParseObjectElements(tree, object, nullptr);
    // The tree belongs to this function and goes whatever the answer was, so the answer is kept
    // first.
    DEDestroyTreeRep(tree);
    return answer;
}

// Keys and values are inserted as they are, so the caller must pass text already escaped for XML:
// "Untitled &amp; new" in the file is read as "Untitled & new".
std::string stringFile(const std::vector<std::pair<std::string, std::string>>& strings)
{
    // The root is a plain `object`, yet it applies to the application, whose class is registered
    // on top of id::object.
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<object>\n";
    for (const auto& [key, value] : strings)
        text += "  <string><object_id>" + key + "</object_id><value>" + value + "</value></string>\n";
    return text + "</object>\n";
}

std::vector<sDEObject*> stringMembers(sDEObject* owner)
{
    CollectedObjects collected;
    // The class filter keeps out the documents that the application also owns, so the count covers
    // the strings alone.
    DEGetMembersMatchingClass(owner, id::string, &collected.stream);
    return collected.objects;
}

using StringFilesTest = DocumentTest;

TEST_F(StringFilesTest, AppliedStringsAreFoundFromDeepInsideAndReplacedWhenAppliedAgain)
{
    TemporaryFolder folder;
    writeFile(folder.path("strings_en_us.kx3"), stringFile({{"language_string", "English"},
                                                            {"lbtp3_description_string", "line through ${0} and ${1}"},
                                                            {"document_string", "Untitled &amp; new"}}));
    ASSERT_EQ(applyFile(folder, "strings_en_us.kx3", application), DE_PARSE_COMPLETE);

    sDEObject* document = make(documentClass, application);
    sDEObject* a = point(document, 1);
    sDEObject* relation = sum(document, {a}, point(document, 0));
    // The strings belong to the application, three owners above this object (relation, document,
    // application), so a lookup from here has to climb the owners.
    sDEObject* inRelation = make(id::object, relation);
    std::wstring text;
    EXPECT_TRUE(de::appendStringValue(inRelation, L"lbtp3_description_string", text));
    EXPECT_EQ(text, L"line through ${0} and ${1}");
    // The lookup appends to the text, so it is emptied before each further call; otherwise the
    // comparison would see both values joined.
    text.clear();
    EXPECT_TRUE(de::appendStringValue(document, L"document_string", text));
    EXPECT_EQ(text, L"Untitled & new");

    // The same keys again, with new texts: one member per key, holding the new text.
    writeFile(folder.path("strings_en_us.kx3"), stringFile({{"language_string", "English (US)"},
                                                            {"lbtp3_description_string", "line by ${0} and ${1}"},
                                                            {"document_string", "Untitled"}}));
    ASSERT_EQ(applyFile(folder, "strings_en_us.kx3", application), DE_PARSE_COMPLETE);
    // Three and not six: the second read found the members by their keys and changed them.
    EXPECT_EQ(stringMembers(application).size(), 3u);
    text.clear();
    EXPECT_TRUE(de::appendStringValue(inRelation, L"lbtp3_description_string", text));
    EXPECT_EQ(text, L"line by ${0} and ${1}");
    text.clear();
    EXPECT_TRUE(de::appendStringValue(application, L"language_string", text));
    EXPECT_EQ(text, L"English (US)");
}

// The texts of a file reach parse_element as they were written: the parse helpers read them.
struct ReceivedTexts {
    std::map<int, std::wstring> texts;
};

// A class procedure is a plain function without room for test state, so the texts go into one
// static object. It outlives a test and has to be reset before a read.
ReceivedTexts& received()
{
    static ReceivedTexts r;
    return r;
}

int textKeepingProc(sDEObject* object, int message, void* data)
{
    if (message == id::parse_element) {
        auto* element = static_cast<DEElement*>(data);
        // An element without text is kept as "(null)", which tells it from an element with empty
        // text. If an id comes twice, the later text wins.
        received().texts[element->id] = element->text ? element->text : L"(null)";
        // Answering 1 without asking the base class takes the element, so names unknown to the
        // base class still leave the read complete.
        return 1;
    }
    return DEGetClassMessageProc(id::object)(object, message, data);
}

TEST_F(StringFilesTest, ElementTextsReachTheParseHelpersUnchanged)
{
    constexpr int keeper = 7621;
    // The element `text_keeper` is found by its name, so the name is bound to the class id before
    // the file is read.
    ASSERT_GT(DESetStringIndex(L"text_keeper", keeper), 0);
    ASSERT_GT(DERegisterClass(keeper, id::object, 0, textKeepingProc), 0);
    TemporaryFolder folder;
    // The panning text starts with two blanks and ends in a word, so trimming or early number
    // reading on the way to the class would show.
    writeFile(folder.path("menus.kx3"), "<object><text_keeper><object_id>edit_menu</object_id>"
                                        "<menu_state>grayed checked separator</menu_state>"
                                        "<layout_grid_size>1.000e-01</layout_grid_size>"
                                        "<panning>  0.5 -2.25 trailing</panning>"
                                        "</text_keeper></object>");
    received() = {};
    ASSERT_EQ(applyFile(folder, "menus.kx3", application), DE_PARSE_COMPLETE);
    auto& texts = received().texts;

    static const wchar_t* const stateNames[] = {L"grayed", L"checked", L"separator"};
    int bits = 0;
    // Each name stands for the bit at its place in the list: grayed 1, checked 2, separator 4,
    // together 7. The answer is the number of names matched.
    EXPECT_EQ(DEParseBitset(texts.at(DEGetStringIndex(L"menu_state", 0)).c_str(), nullptr, 3, stateNames, &bits), 3);
    EXPECT_EQ(bits, 7);
    double size = 0;
    EXPECT_EQ(DEParseDouble(texts.at(DEGetStringIndex(L"layout_grid_size", 0)).c_str(), nullptr, &size), 1);
    EXPECT_EQ(size, 0.1);
    const std::wstring& panning = texts.at(DEGetStringIndex(L"panning", 0));
    EXPECT_EQ(panning, L"  0.5 -2.25 trailing");
    const wchar_t* at = panning.c_str();
    double first = 0, second = 0;
    // The same pointer is passed as start and as end, so each call goes on where the last one
    // stopped: the first skips the blanks and reads 0.5, the second reads -2.25, and " trailing"
    // remains.
    EXPECT_EQ(DEParseDouble(at, &at, &first), 1);
    EXPECT_EQ(DEParseDouble(at, &at, &second), 1);
    EXPECT_EQ(first, 0.5);
    EXPECT_EQ(second, -2.25);
    EXPECT_EQ(std::wstring(at), L" trailing");
}

// Settings as the application keeps them: each group keeps its values as text and writes them
// back itself, answering below 0 after writing.
struct SettingsRep {
    std::map<int, std::wstring>* values;
};

int settingsProc(sDEObject* object, int message, void* data)
{
    auto* rep = static_cast<SettingsRep*>(DEGetRep(object, 7622));
    switch (message) {
    case id::create_rep:
        rep->values = new std::map<int, std::wstring>;
        // Leaving the switch instead of returning lets the base class see this message too, as
        // with destroy_rep.
        break;
    case id::destroy_rep:
        delete rep->values;
        break;
    case id::parse_element: {
        auto* element = static_cast<DEElement*>(data);
        // An element without text is left to the base class, and the map stays as it was.
        if (!element->text)
            break;
        (*rep->values)[element->id] = element->text;
        return 1;
    }
    // The elements come out in the order of their ids, not in the order of the file that was read.
    // The base class is not asked after the -1.
    case id::serialize_elements:
        for (const auto& [valueId, text] : *rep->values)
            DEInsertTreeRepChild(static_cast<sDETreeRep*>(data), DECreateTreeRep(valueId, text.c_str()));
        return -1;
    default:
        break;
    }
    return DEGetClassMessageProc(id::object)(object, message, data);
}

TEST_F(StringFilesTest, NestedSettingsGroupsSurviveASaveAndALoad)
{
    constexpr int settingsClass = 7622;
    ASSERT_GT(DESetStringIndex(L"test_settings", settingsClass), 0);
    ASSERT_GT(DERegisterClass(settingsClass, id::object, sizeof(SettingsRep), settingsProc), 0);
    TemporaryFolder folder;
    // The outer element is the settings object itself. Inner `test_settings` elements become
    // members, and the other elements become values of the group around them.
    writeFile(folder.path("settings.kx3"),
              "<test_settings>"
              "<test_settings><object_id>app_settings</object_id><layout_anchor_size>8</layout_anchor_size>"
              "<test_settings><object_id>text_font</object_id><font_point>14</font_point></test_settings>"
              "</test_settings>"
              "<test_settings><object_id>default_app_settings</object_id><language>en_us</language></test_settings>"
              "</test_settings>");
    sDEObject* settings = DECreateObject(settingsClass, nullptr, nullptr);
    ASSERT_EQ(applyFile(folder, "settings.kx3", settings), DE_PARSE_COMPLETE);
    sDEObject* appSettings = DEGetMemberByID(settings, DEGetStringIndex(L"app_settings", 0));
    ASSERT_NE(appSettings, nullptr);
    sDEObject* textFont = DEGetMemberByID(appSettings, DEGetStringIndex(L"text_font", 0));
    ASSERT_NE(textFont, nullptr);
    EXPECT_EQ(DEGetObjectStateBits(textFont, DE_STATE_LEFT_OUT), 0) << "read groups are written again";
    auto* fontValues = static_cast<SettingsRep*>(DEGetRep(textFont, settingsClass))->values;
    EXPECT_EQ(fontValues->at(id::font_point), L"14");

    // The defaults are left out of the file, as the settings code marks them.
    DESetObjectStateBits(DEGetMemberByID(settings, DEGetStringIndex(L"default_app_settings", 0)), DE_STATE_LEFT_OUT,
                         DE_STATE_LEFT_OUT);
    // The mark has to be set before this call, since the tree is built from the state bits of that
    // moment.
    sDETreeRep* tree = DESerializeObject(settings);
    ASSERT_EQ(DESerializeTreeRepToLocalFile(tree, folder.widePath("saved.kx3").c_str()), 1);
    DEDestroyTreeRep(tree);
    const std::string saved = TemporaryFolder::contents(folder.path("saved.kx3"));
    EXPECT_EQ(saved.find("default_app_settings"), std::string::npos);
    EXPECT_NE(saved.find("<font_point>14</font_point>"), std::string::npos);

    // A new object starts with an empty map, so the 14 found below can only come from the saved
    // file.
    sDEObject* fresh = DECreateObject(settingsClass, nullptr, nullptr);
    ASSERT_EQ(applyFile(folder, "saved.kx3", fresh), DE_PARSE_COMPLETE);
    sDEObject* freshFont =
        DEGetMemberByID(DEGetMemberByID(fresh, DEGetStringIndex(L"app_settings", 0)), DEGetStringIndex(L"text_font", 0));
    ASSERT_NE(freshFont, nullptr);
    EXPECT_EQ(static_cast<SettingsRep*>(DEGetRep(freshFont, settingsClass))->values->at(id::font_point), L"14");
    // Both settings objects were made without an owner, so the application's destruction in
    // TearDown does not reach them.
    DEDestroyObject(fresh);
    DEDestroyObject(settings);
}

} // namespace
} // namespace de::test
