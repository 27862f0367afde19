// A running engine with the interface module (and, when asked, the geometry module) loaded from
// the library folder as the host loads them, the application class registered, and windows of
// the tests' own in place of the toolkit's: each records what it receives and answers what a test
// scripts. The application directory is the build folder with its generated data files; HOME is
// a folder of the test's own.
#ifndef TIVRA_APP_TESTS_FIXTURE_H
#define TIVRA_APP_TESTS_FIXTURE_H

#include "app/application.h"
#include "ids/ids.h"

#include "de-test/recording-console.h"
#include "de-test/scripted-classes.h"
#include "de/de-streams.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace app::test {

// The console and the scripted classes that every module's tests share.
using namespace de::testing;

inline int count(sDEObject* object, int message)
{
    int n = 0;
    for (const auto& r : scripted().received)
        n += r.object == object && r.message == message ? 1 : 0;
    return n;
}

// The objects of a class that received the message, in order.
inline std::vector<Received> receivedByClass(int classId, int message)
{
    std::vector<Received> found;
    for (const auto& r : scripted().received)
        if (r.object && r.classId == classId && r.message == message)
            found.push_back(r);
    return found;
}

inline std::string contents(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A document that records what it receives.
inline constexpr int kRecordedDocument = 7100;

// The windows of the toolkit that the controller creates or keeps, each a class of the tests'.
inline constexpr int kWindowClasses[] = {id::application_window, id::document_window, id::message_box_dialog,
                                         id::file_dialog, id::template_selection_dialog, id::style_box,
                                         id::view_palette, id::animation_palette, id::expression_palette,
                                         id::replay_construction_palette, id::coordinates_palette,
                                         id::help_window, id::printer_interface, id::settings_dialog,
                                         id::toolbar_configuration_dialog};

class ApplicationTest : public ::testing::Test {
protected:
    // The modules the test loads; the geometry module's kinds replace any the test registers.
    virtual std::vector<const wchar_t*> modules() const { return {L"interface"}; }
    virtual void registerClassesOfTheTest() {}

    void SetUp() override
    {
        home = std::filesystem::temp_directory_path()
            / ("app-main-" + std::to_string(::getpid()) + "-"
               + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(home);
        std::filesystem::create_directories(home);
        const char* oldHome = std::getenv("HOME");
        savedHome = oldHome ? oldHome : "";
        hadHome = oldHome != nullptr;
        ::setenv("HOME", home.c_str(), 1);

        ASSERT_GT(DEInitialize(L"h64", KX3DE_LIBRARY_FOLDER), 0);
        console.install();
        for (const wchar_t* module : modules())
            ASSERT_GE(DELoadModule(module, nullptr, KX3DE_LIBRARY_FOLDER), 0);
        ASSERT_TRUE(registerWindowClasses());
        registerClassesOfTheTest();
        ASSERT_TRUE(Application::registerClass());
        scriptWindows();
        application = DECreateObject(id::application, nullptr, nullptr);
        ASSERT_NE(application, nullptr);
        const std::wstring dir = std::filesystem::path(TIVRA_APPLICATION_FOLDER).wstring();
        ASSERT_EQ(DEProcessMessage(application, id::set_application_dir, const_cast<wchar_t*>(dir.c_str())), 1);
        ASSERT_EQ(parse(L"etc/settings"), 1);
        ASSERT_EQ(parse(L"etc/strings_en_us"), 1);
    }

    void TearDown() override
    {
        if (application)
            DEDestroyObject(application);
        DETerminate();
        DESetConsole(nullptr);
        scripted() = ScriptedClasses{};
        if (hadHome)
            ::setenv("HOME", savedHome.c_str(), 1);
        else
            ::unsetenv("HOME");
        std::filesystem::remove_all(home);
    }

    static bool registerWindowClasses()
    {
        return registerScripted<id::application_window>(de::id::object)
            && registerScripted<id::document_window>(de::id::object)
            && registerScripted<id::message_box_dialog>(de::id::object)
            && registerScripted<id::file_dialog>(de::id::object)
            && registerScripted<id::template_selection_dialog>(de::id::object)
            && registerScripted<id::style_box>(de::id::object) && registerScripted<id::view_palette>(de::id::object)
            && registerScripted<id::animation_palette>(de::id::object)
            && registerScripted<id::expression_palette>(de::id::object)
            && registerScripted<id::replay_construction_palette>(de::id::object)
            && registerScripted<id::coordinates_palette>(de::id::object)
            && registerScripted<id::help_window>(de::id::object)
            && registerScripted<id::printer_interface>(de::id::object)
            && registerScripted<id::settings_dialog>(de::id::object)
            && registerScripted<id::toolbar_configuration_dialog>(de::id::object)
            && registerScripted<kRecordedDocument>(id::document);
    }

    // A document window stays out of its document's file and tells the application when its
    // document becomes active, as the toolkit's does when it comes to the front. Message boxes answer what boxAnswers says next
    // (8, Cancel, when nothing is left) and record each question.
    void scriptWindows()
    {
        answer(id::document_window, de::id::create_rep, [](sDEObject* window, void* data) {
            DESetObjectStateBits(window, DE_STATE_LEFT_OUT, DE_STATE_LEFT_OUT);
            return scripted().bases.at(id::document_window)(window, de::id::create_rep, data);
        });
        answer(id::document_window, id::activate_document, [](sDEObject* window, void*) {
            sDEObject* document = DEGetOwner(window);
            return DEProcessMessage(DEGetOwner(document), id::notify_document_activated, document);
        });
        answer(id::message_box_dialog, id::run_modal_dialog, [this](sDEObject*, void* data) {
            auto* box = static_cast<DEMessageBoxData*>(data);
            questions.push_back({box->buttons, box->kind, box->text ? box->text : L""});
            box->result = boxAnswers.empty() ? 8 : boxAnswers.front();
            if (!boxAnswers.empty())
                boxAnswers.erase(boxAnswers.begin());
            return 1;
        });
        answer(id::file_dialog, id::run_modal_dialog, [this](sDEObject*, void* data) {
            auto* dialog = static_cast<DEFileDialogData*>(data);
            dialogModes.push_back(dialog->mode);
            if (chosenPaths.empty())
                return 0;
            const std::wstring path = chosenPaths.front();
            chosenPaths.erase(chosenPaths.begin());
            dialog->outputName->putString(dialog->outputName->data, path.c_str(), static_cast<int>(path.size()));
            return 1;
        });
    }

    sDEObject* makeApplicationWindow()
    {
        sDEObject* window = DECreateObject(id::application_window, application, nullptr);
        EXPECT_NE(window, nullptr);
        return window;
    }

    // The application's menu item of the key, made when the menus have none.
    sDEObject* menuItem(const wchar_t* key)
    {
        const int itemId = DEGetStringIndex(key, 1);
        sDEObject* found = DEGetMemberByID(application, itemId);
        if (!found) {
            found = DECreateObject(id::menu, application, nullptr);
            DEAssignSpecificID(found, itemId);
        }
        return found;
    }

    Application& controller() { return **static_cast<Application**>(DEGetRep(application, id::application)); }

    std::wstring templatePath() const
    {
        return (std::filesystem::path(TIVRA_APPLICATION_FOLDER) / "templates" / "Empty.kx3").wstring();
    }

    // The item chosen from a menu, as the menu handler reports it.
    int choose(sDEObject* item)
    {
        DEMenuActivated activated{item, nullptr};
        return send(id::notify_menu_activated, &activated);
    }
    int choose(const wchar_t* key) { return choose(menuItem(key)); }

    static DEDocumentValues valuesOf(sDEObject* document)
    {
        DEDocumentValues values{};
        DEProcessMessage(document, id::get_document_values, &values);
        return values;
    }

    int parse(const wchar_t* name) { return DEProcessMessage(application, id::parse_application_file, const_cast<wchar_t*>(name)); }

    int send(int message, void* data = nullptr) { return DEProcessMessage(application, message, data); }

    sDEObject* activeDocument()
    {
        sDEObject* document = nullptr;
        send(id::get_active_document, &document);
        return document;
    }

    std::vector<sDEObject*> documents() const
    {
        std::vector<sDEObject*> found;
        DEObjectStreamToVector toFound(found);
        sDEObjectStream stream = toFound.stream();
        DEGetMembersMatchingClass(application, id::document, &stream);
        return found;
    }

    std::wstring setting(const wchar_t* key)
    {
        DESettingsStringData data{key, nullptr};
        return send(id::get_settings_string_value, &data) == 1 && data.value ? data.value : L"(unset)";
    }

    int setSetting(const wchar_t* key, const std::wstring& value)
    {
        DESettingsStringData data{key, value.c_str()};
        return send(id::set_settings_string_value, &data);
    }

    int setSetting(const wchar_t* key, int value)
    {
        DESettingsIntData data{key, value};
        return send(id::set_settings_int_value, &data);
    }

    static std::wstring fileName(sDEObject* object)
    {
        std::wstring name;
        DEOutStreamToString toName(name);
        sDEOutStream stream = toName.stream();
        DEProcessMessage(object, de::id::get_file_name, &stream);
        return name;
    }

    static bool dirty(sDEObject* document) { return DEProcessMessage(document, id::is_document_dirty, nullptr) == 1; }

    static void setDirty(sDEObject* document, bool dirty)
    {
        DEProcessMessage(document, id::set_document_dirty, dirty ? reinterpret_cast<void*>(1) : nullptr);
    }

    struct Question {
        unsigned buttons;
        int kind;
        std::wstring text;
    };

    RecordingConsole console;
    std::filesystem::path home;
    std::string savedHome;
    bool hadHome = false;
    sDEObject* application = nullptr;
    std::vector<int> boxAnswers;
    std::vector<Question> questions;
    std::vector<std::wstring> chosenPaths;
    std::vector<int> dialogModes;
};

// With the geometry module: figures of free points and lines that a test makes in a document of the
// Empty template.
class FigureTest : public ApplicationTest {
protected:
    std::vector<const wchar_t*> modules() const override { return {L"geometry3", L"interface"}; }

    static int key(const wchar_t* name) { return DEGetStringIndex(name, 0); }

    // A new document of the Empty template, as File > New opens it; the active one.
    sDEObject* newFromTemplate()
    {
        EXPECT_TRUE(controller().loadDocument(templatePath().c_str(), true));
        return activeDocument();
    }

    // A relation of the class with its inputs under inAttribute and a new output of outKind under
    // outAttribute, linked and operated; answers the relation, whose output is its outAttribute.
    sDEObject* relation(sDEObject* document, const wchar_t* classKey, const wchar_t* inAttribute,
                        std::vector<sDEObject*> inputs, const wchar_t* outKind, const wchar_t* outAttribute)
    {
        sDEObject* made = DECreateObject(key(classKey), document, nullptr);
        if (!inputs.empty())
            DESetAttribute(made, key(inAttribute), int(inputs.size()), inputs.data());
        sDEObject* out = DECreateObject(key(outKind), document, nullptr);
        DESetAttribute(made, key(outAttribute), 1, &out);
        DEAssignID(made);
        DEAssignID(out);
        DEProcessMessage(made, de::id::link_attributes, nullptr);
        DEProcessMessage(made, de::id::operate, nullptr);
        return made;
    }

    sDEObject* freePoint(sDEObject* document, std::array<double, 3> at)
    {
        sDEObject* made = relation(document, L"free_point_in_space3", nullptr, {}, L"point3", L"out_point");
        EXPECT_EQ(DEProcessMessage(made, key(L"set_affine_double_coordinates"), at.data()), 1);
        DEProcessTasks(0);
        return DEGetAttributeElement(made, key(L"out_point"), 0);
    }

    sDEObject* line(sDEObject* document, sDEObject* a, sDEObject* b)
    {
        sDEObject* made = relation(document, L"line_by_two_points3", L"in_points", {a, b}, L"line3", L"out_line");
        return DEGetAttributeElement(made, key(L"out_line"), 0);
    }

    std::array<double, 3> affine(sDEObject* point)
    {
        std::array<double, 3> xyz{};
        DEProcessMessage(point, key(L"get_affine_double_coordinates"), xyz.data());
        return xyz;
    }

    std::vector<sDEObject*> membersOf(sDEObject* owner, const wchar_t* kind)
    {
        std::vector<sDEObject*> found;
        DEObjectStreamToVector toFound(found);
        sDEObjectStream stream = toFound.stream();
        DEGetMembersMatchingClass(owner, key(kind), &stream);
        return found;
    }
};

} // namespace app::test

#endif
