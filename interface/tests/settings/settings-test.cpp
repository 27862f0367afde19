/*
 * Checks how the application object stores, finds, removes, saves and loads settings, nearly
 * always by sending it messages and comparing the answers. Keys are paths such as
 * app_settings/size, and a read that finds nothing usable under the plain name goes on to the same
 * name with a default_ prefix. Values are held as integer, double or text, and a numeric read can
 * turn a text into a number, so the order of reads within a test matters. File tests write into a
 * folder of their own, which teardown deletes.
 */
#include "interface-fixture.h"

#include "settings/settings.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace ui::test {
namespace {

// The helpers hand back the raw message answer so that tests can tell the outcomes apart: 1 for
// done or found, 0 for nothing found, -1 for a refused call.
class SettingsTest : public InterfaceTest {
protected:
    void TearDown() override
    {
        // The overload with an error code does not throw for a file system error, so a failed
        // clean-up cannot keep the base teardown from running.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        InterfaceTest::TearDown();
    }

    int setInt(const wchar_t* key, int value)
    {
        DESettingsIntData data{key, value};
        return DEProcessMessage(application, id::set_settings_int_value, &data);
    }

    int setDouble(const wchar_t* key, double value)
    {
        DESettingsDoubleData data{key, value};
        return DEProcessMessage(application, id::set_settings_double_value, &data);
    }

    int setString(const wchar_t* key, const wchar_t* value)
    {
        DESettingsStringData data{key, value};
        return DEProcessMessage(application, id::set_settings_string_value, &data);
    }

    // {answer, value}
    std::pair<int, int> getInt(const wchar_t* key)
    {
        // The -99 is a marker: if a read answers 1 without filling in the value, the comparison
        // shows -99 instead of a plausible number.
        DESettingsIntData data{key, -99};
        int answer = DEProcessMessage(application, id::get_settings_int_value, &data);
        return {answer, data.value};
    }

    std::pair<int, double> getDouble(const wchar_t* key)
    {
        DESettingsDoubleData data{key, -99};
        int answer = DEProcessMessage(application, id::get_settings_double_value, &data);
        return {answer, data.value};
    }

    std::pair<int, std::wstring> getString(const wchar_t* key)
    {
        DESettingsStringData data{key, nullptr};
        int answer = DEProcessMessage(application, id::get_settings_string_value, &data);
        // The text is copied into a wstring, so the result does not depend on the stored string
        // living on. A null pointer becomes a visible marker, since building a wstring from null
        // is undefined.
        return {answer, data.value ? data.value : L"(null)"};
    }

    int removeEntry(const wchar_t* key)
    {
        // The key itself is the message data here, with no record around it; the cast only removes
        // const for the call.
        return DEProcessMessage(application, id::remove_settings_entry, const_cast<wchar_t*>(key));
    }

    int checkBool(const wchar_t* key)
    {
        return DEProcessMessage(application, id::check_settings_bool_value, const_cast<wchar_t*>(key));
    }

    // A value as a settings file brings it: text in its group.
    void loadText(const wchar_t* key, const wchar_t* text)
    {
        int id = 0;
        // Going through parseElement instead of a typed setter is what leaves the value held as
        // text. A failed assertion in this helper ends only the helper, not the test that called
        // it.
        SettingsGroup* group = findGroupAndId(application, key, &id, true);
        ASSERT_NE(group, nullptr);
        ASSERT_EQ(parseElement(group->owner, id, text), 1);
    }

    // Walks the path one member at a time and gives null as soon as a step is missing. For
    // app_settings/g the loop looks up app_settings and cuts rest down to g, which the last line
    // then looks up in it.
    sDEObject* group(const wchar_t* path)
    {
        sDEObject* current = application;
        std::wstring rest = path;
        for (std::size_t slash; current && (slash = rest.find(L'/')) != std::wstring::npos; rest.erase(0, slash + 1))
            current = DEGetMemberByID(current, DEGetStringIndex(rest.substr(0, slash).c_str(), 0));
        return current ? DEGetMemberByID(current, DEGetStringIndex(rest.c_str(), 0)) : nullptr;
    }

    int io(const std::filesystem::path& path, bool write)
    {
        // The record holds a bare pointer, so the wide string needs a name that outlives the call.
        const std::wstring text = path.wstring();
        DEIOSettings data{text.c_str(), write};
        return DEProcessMessage(application, id::io_settings, &data);
    }

    // Makes the folder but not the file, so a path from here can be written to, yet is still
    // missing until something writes it.
    std::filesystem::path file(const char* name)
    {
        std::filesystem::create_directories(folder);
        return folder / name;
    }

    static std::string contents(const std::filesystem::path& path)
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Set while the fixture is constructed, when the current test is already known. The test's
    // name keeps the tests of this fixture out of each other's files.
    std::filesystem::path folder = std::filesystem::temp_directory_path()
        / ("interface-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-"
           + ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(SettingsTest, AUserValueHidesTheDefaultUntilItIsRemoved)
{
    ASSERT_EQ(setInt(L"default_app_settings/layout_anchor_size", 6), 1);
    EXPECT_EQ(getInt(L"app_settings/layout_anchor_size"), std::make_pair(1, 6));
    ASSERT_EQ(setInt(L"app_settings/layout_anchor_size", 8), 1);
    EXPECT_EQ(getInt(L"app_settings/layout_anchor_size"), std::make_pair(1, 8));
    // Only the 8 goes; the 6 under the default group was never overwritten, so it shows again.
    ASSERT_EQ(removeEntry(L"app_settings/layout_anchor_size"), 1);
    EXPECT_EQ(getInt(L"app_settings/layout_anchor_size"), std::make_pair(1, 6));
    // Removing a user value leaves the default.
    EXPECT_EQ(removeEntry(L"app_settings/layout_anchor_size"), 1);
    EXPECT_EQ(getInt(L"app_settings/layout_anchor_size"), std::make_pair(1, 6));
}

TEST_F(SettingsTest, ATextBecomesANumberAtItsFirstNumericReadAndNeverGoesBack)
{
    loadText(L"app_settings/size", L"12");
    // The string read has to come before the integer read, which changes how the value is held.
    EXPECT_EQ(getString(L"app_settings/size"), std::make_pair(1, std::wstring(L"12")));
    EXPECT_EQ(getInt(L"app_settings/size"), std::make_pair(1, 12));
    // Held as an integer now: a string read finds nothing, nor does a double read.
    EXPECT_EQ(getString(L"app_settings/size").first, 0);
    EXPECT_EQ(getDouble(L"app_settings/size").first, 0);
    // The default's text stands in.
    loadText(L"default_app_settings/size", L"20");
    // The user's 12 is still there as an integer, but a string read passes over it and finds the
    // default's text.
    EXPECT_EQ(getString(L"app_settings/size"), std::make_pair(1, std::wstring(L"20")));

    loadText(L"app_settings/grid", L"0.5");
    EXPECT_EQ(getDouble(L"app_settings/grid"), std::make_pair(1, 0.5));
    // The double read has fixed grid as a double, and there is no default to fall back on.
    EXPECT_EQ(getInt(L"app_settings/grid").first, 0);

    // A text that is no number stays text; the read goes on to the default.
    loadText(L"app_settings/speed", L"fast");
    loadText(L"default_app_settings/speed", L"4");
    // The user's text cannot be read as a number, so the answer 4 comes from the default's text.
    EXPECT_EQ(getInt(L"app_settings/speed"), std::make_pair(1, 4));
    EXPECT_EQ(getString(L"app_settings/speed"), std::make_pair(1, std::wstring(L"fast")));
}

TEST_F(SettingsTest, BooleansAreIntegers)
{
    loadText(L"app_settings/flag", L"true");
    // The word true is not an integer, and no default exists yet. Once the default is 1, the same
    // check passes over the text and answers 1.
    EXPECT_EQ(checkBool(L"app_settings/flag"), 0);
    ASSERT_EQ(setInt(L"default_app_settings/flag", 1), 1);
    EXPECT_EQ(checkBool(L"app_settings/flag"), 1);
    ASSERT_EQ(setInt(L"app_settings/other", 0), 1);
    EXPECT_EQ(checkBool(L"app_settings/other"), 0);
    // A missing setting answers 0 just as a stored 0 does, so this message cannot tell the two
    // apart.
    EXPECT_EQ(checkBool(L"app_settings/no_such_setting_anywhere"), 0);
}

TEST_F(SettingsTest, WritingUnderAMissingGroupMakesItAndAKeyWithoutSlashIsTheObjectsOwn)
{
    ASSERT_EQ(setDouble(L"app_settings/g/v", 2.5), 1);
    sDEObject* g = group(L"app_settings/g");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(DEGetOwner(g), group(L"app_settings"));
    EXPECT_GT(DEIsA(g, id::settings), 0);
    EXPECT_EQ(stateBits(g, DE_STATE_LEFT_OUT), 0);
    EXPECT_EQ(getDouble(L"app_settings/g/v"), std::make_pair(1, 2.5));

    // Without a slash the default_ prefix goes on the value's own name instead of on a group's:
    // default_width answers for width until width itself is written.
    ASSERT_EQ(setString(L"default_width", L"wide"), 1);
    EXPECT_EQ(getString(L"width"), std::make_pair(1, std::wstring(L"wide")));
    ASSERT_EQ(setString(L"width", L"narrow"), 1);
    EXPECT_EQ(getString(L"width"), std::make_pair(1, std::wstring(L"narrow")));
    int valueId = 0;
    const SettingsGroup* own = static_cast<SettingsRep*>(DEGetRep(application, id::settings))->group;
    // The lookup must end in the group held by the application's own settings rep, with the id of
    // the whole key.
    EXPECT_EQ(findGroupAndId(application, L"width", &valueId, false), own);
    EXPECT_EQ(valueId, id::width);
}

TEST_F(SettingsTest, KeysThatNameNoGroupAreNotFoundAndCannotBeWritten)
{
    EXPECT_EQ(getInt(L"never_named_group/value").first, 0);
    EXPECT_EQ(getString(L"app_settings/never_named_value").first, 0);
    // A member that is no settings object holds no values.
    sDEObject* other = make(cls::recorded_object, application);
    // Named so that the lookup does find a member; the refusal then comes from its class and not
    // from a missing name.
    name(other, L"not_a_group");
    EXPECT_EQ(setInt(L"not_a_group/value", 1), -1);
    EXPECT_EQ(getInt(L"not_a_group/value").first, 0);
    EXPECT_EQ(removeEntry(L"not_a_group/value"), 0);
    // The settings file could not bring back a number that is not finite.
    EXPECT_EQ(setDouble(L"app_settings/scale", std::nan("")), -1);
    EXPECT_EQ(setDouble(L"app_settings/scale", INFINITY), -1);
    EXPECT_TRUE(console.reported(L"src/settings", L"isfinite(doubleData->value)"));
    // The refused writes must leave nothing behind, not even a partly made value.
    EXPECT_EQ(getDouble(L"app_settings/scale").first, 0);
}

TEST_F(SettingsTest, ValuesAreWrittenIntegersFirstThenDoublesThenTextsEachInAscendingId)
{
    // Written in an order unlike the expected one, so the result cannot merely echo the order of
    // writing. Doubles come out with four significant digits: 0.123456 becomes 1.235e-01.
    ASSERT_EQ(setString(L"y", L"text"), 1);
    ASSERT_EQ(setDouble(L"x", 0.123456), 1);
    ASSERT_EQ(setDouble(L"width", 0.1), 1);
    ASSERT_EQ(setInt(L"height", -7), 1);
    ASSERT_EQ(setDouble(L"number", -1e300), 1);
    Serialized s = serializeElements(application);
    EXPECT_EQ(s.answer, 1);
    // The three doubles follow their ids, not the alphabet: x, then number, then width.
    const std::vector<std::pair<std::wstring, std::wstring>> expected = {
        {L"height", L"-7"},
        {L"x", L"1.235e-01"},
        {L"number", L"-1.000e+300"},
        {L"width", L"1.000e-01"},
        {L"y", L"text"},
    };
    EXPECT_EQ(s.elements, expected);
}

TEST_F(SettingsTest, TheFileLeavesOutDefaultsDocumentsAndWindowsAndEndsWithTheVersion)
{
    ASSERT_EQ(setDouble(L"app_settings/layout_grid_size", 0.1), 1);
    ASSERT_EQ(setInt(L"app_settings/text_font/font_point", 12), 1);
    ASSERT_EQ(setInt(L"default_app_settings/layout_anchor_size", 6), 1);
    ASSERT_EQ(setString(L"own_value", L"kept"), 1);
    make(cls::window, application);
    // Records of the settings dialog go by their names as groups do.
    name(make(de::id::engine_class_2067, application), L"dialog_record");
    name(make(de::id::engine_class_2067, application), L"default_dialog_record");
    sDEObject* unnamed = make(id::settings, application);
    // One member starts with the bit set, so the comparison after the save would catch a save that
    // simply clears the bit everywhere.
    DESetObjectStateBits(unnamed, DE_STATE_LEFT_OUT, DE_STATE_LEFT_OUT);
    const std::vector<sDEObject*> before = members(application);
    std::vector<int> bits;
    for (sDEObject* m : before)
        bits.push_back(stateBits(m, DE_STATE_LEFT_OUT));

    const auto path = file("settings.kx3");
    ASSERT_EQ(io(path, true), 1);
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(stateBits(before[i], DE_STATE_LEFT_OUT), bits[i]) << i;

    const std::string text = contents(path);
    EXPECT_NE(text.find("<layout_grid_size>1.000e-01</layout_grid_size>"), std::string::npos) << text;
    EXPECT_NE(text.find("<font_point>12</font_point>"), std::string::npos) << text;
    EXPECT_NE(text.find("<own_value>kept</own_value>"), std::string::npos) << text;
    // The plain app_settings group may appear, so the search is for the prefixed name.
    EXPECT_EQ(text.find("default_app_settings"), std::string::npos) << text;
    EXPECT_EQ(text.find("document"), std::string::npos) << text;
    EXPECT_EQ(text.find("<window"), std::string::npos) << text;
    EXPECT_NE(text.find("<object_id>dialog_record</object_id>"), std::string::npos) << text;
    EXPECT_EQ(text.find("default_dialog_record"), std::string::npos) << text;
    sDETreeRep* tree = DEParseTreeRepFromLocalFile(path.wstring().c_str());
    ASSERT_NE(tree, nullptr);
    const auto children = childrenOf(tree);
    ASSERT_FALSE(children.empty());
    // Both the place and the exact text count: the version must be the last child, and a change to
    // the version string has to be made here too.
    EXPECT_EQ(children.back(), std::make_pair(std::wstring(L"tivraml_version"), std::wstring(L"2.1.2 (318,Darwin)")));
    DEDestroyTreeRep(tree);
}

TEST_F(SettingsTest, AFileReadBackGivesItsValuesAsText)
{
    ASSERT_EQ(setDouble(L"app_settings/layout_grid_size", 0.123456), 1);
    ASSERT_EQ(setInt(L"app_settings/trace_size_big", 5), 1);
    const auto path = file("settings.kx3");
    ASSERT_EQ(io(path, true), 1);

    // With the group gone, the values read below can only come from the file.
    DEDestroyObject(group(L"app_settings"));
    ASSERT_EQ(io(path, false), 1);
    // Read as a string first, because the double read after it converts the text.
    EXPECT_EQ(getString(L"app_settings/layout_grid_size"), std::make_pair(1, std::wstring(L"1.235e-01")));
    // Four significant digits survive a save and load.
    EXPECT_EQ(getDouble(L"app_settings/layout_grid_size"), std::make_pair(1, 0.1235));
    EXPECT_EQ(getInt(L"app_settings/trace_size_big"), std::make_pair(1, 5));
    // Loading must bring back one settings member and not add a second beside it.
    EXPECT_EQ(members(application, id::settings).size(), 1u);
}

TEST_F(SettingsTest, MissingOrUnwritableFilesChangeNothing)
{
    EXPECT_EQ(io(file("missing.kx3"), false), 0);
    ASSERT_EQ(setInt(L"default_app_settings/v", 1), 1);
    // Kept to show that a save which fails leaves the bit of a default group clear, just as a
    // successful one restores it.
    sDEObject* defaults = group(L"default_app_settings");
    EXPECT_EQ(io(folder / "no-such-folder" / "settings.kx3", true), 0);
    EXPECT_EQ(stateBits(defaults, DE_STATE_LEFT_OUT), 0);
    // A tree of another class cannot apply.
    const auto path = file("document.kx3");
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read.
    std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<page></page>\n";
    EXPECT_EQ(io(path, false), -1);
}

// The defaults the application ships, as the build writes them.
TEST_F(SettingsTest, TheApplicationsSettingsFileGivesTheDefaults)
{
    // Depends on the settings file in the built application folder, so changing a shipped default
    // means changing the values below. They arrive as text, and each read picks the type.
    ASSERT_EQ(io(std::filesystem::path(TIVRA_APPLICATION_FOLDER) / "etc" / "settings.kx3", false), 1);
    EXPECT_EQ(getInt(L"app_settings/layout_anchor_size"), std::make_pair(1, 4));
    EXPECT_EQ(getDouble(L"app_settings/arrow_tool_mouse_speed_threshold"), std::make_pair(1, 4.0));
    EXPECT_EQ(getInt(L"app_settings/high_bitmap_quality"), std::make_pair(1, 100));
    EXPECT_EQ(getString(L"app_settings/language"), std::make_pair(1, std::wstring(L"en_us")));
    EXPECT_EQ(getInt(L"default_app_settings/plugin_limitation"), std::make_pair(1, 0));
}

TEST_F(SettingsTest, NullRecordsAreRefused)
{
    // Each message is paired with the text of the check that refuses null. The report is looked up
    // by that text, so the spacing has to match, as in the entry for io_settings.
    const std::pair<int, const wchar_t*> messages[] = {
        {id::check_settings_bool_value, L"key != 0"},       {id::get_settings_double_value, L"doubleData != 0"},
        {id::get_settings_int_value, L"intData != 0"},      {id::get_settings_string_value, L"stringData != 0"},
        {id::io_settings, L"ioSettings!=0"},               {id::remove_settings_entry, L"key != 0"},
        {id::set_settings_double_value, L"doubleData != 0"}, {id::set_settings_int_value, L"intData != 0"},
        {id::set_settings_string_value, L"stringData != 0"}, {de::id::parse_element, L"element != 0"},
        {de::id::serialize_elements, L"value != 0"},       {de::id::query_accept_member, L"qam != 0"},
    };
    for (const auto& [message, text] : messages) {
        EXPECT_EQ(DEProcessMessage(application, message, nullptr), -1) << message;
        EXPECT_TRUE(console.reported(L"src/settings", text)) << text;
    }
    // The text of a string write is copied, so it must be there.
    EXPECT_EQ(setString(L"app_settings/name", nullptr), -1);
    EXPECT_TRUE(console.reported(L"src/settings", L"stringData->value != 0"));
    // An element without text is not a value.
    EXPECT_EQ(parseElement(application, id::width, nullptr), 0);
}

} // namespace
} // namespace ui::test
