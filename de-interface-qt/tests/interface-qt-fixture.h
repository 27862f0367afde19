// A running engine with the library's classes registered, a console that keeps every message, and
// test classes under the interface module's ids that answer as each test says: menus, tools,
// tool bars, the application object with its settings, bitmaps with pixels of the test's own.
#ifndef KX3DE_INTERFACE_QT_TESTS_FIXTURE_H
#define KX3DE_INTERFACE_QT_TESTS_FIXTURE_H

#include "application/translator.h"
#include "de-test/recording-console.h"
#include "de-test/scripted-classes.h"
#include "de/de-streams.h"
#include "ids/ids.h"
#include "interface-qt/interface-qt.h"
#include "interface-qt/pictures.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class QWidget;

namespace deqt::test {

// Ids of the tests' own classes, above every id the modules use.
constexpr int kTargetClass = 9100;
constexpr int kTestBitmapClass = 9101;
constexpr int kTestWindowClass = 9102;

// The console and the scripted classes that every module's tests share.
using namespace de::testing;

// A message as a target received it.
struct Received {
    int message;
    sDEObject* menu;
    sDEObject* value;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GT(DEInitialize(L"h64", "lib"), 0);
        console.install();
    }

    void TearDown() override
    {
        clearResourceCache();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DETerminate();
        DESetConsole(nullptr);
        scripted() = ScriptedClasses{};
    }

    RecordingConsole console;
};

// The library registered, with the test classes, an application object with settings and a
// directory, and a target that records what the menus report.
class LibraryTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_EQ(InitModule(), 0);
        ASSERT_TRUE(registerScripted<id::application>(de::id::object));
        ASSERT_TRUE(registerScripted<id::menu>(de::id::object));
        ASSERT_TRUE(registerScripted<id::toolbar>(de::id::object));
        ASSERT_TRUE(registerScripted<id::toolset>(de::id::object));
        ASSERT_TRUE(registerScripted<id::tool>(de::id::object));
        ASSERT_TRUE(registerScripted<kTargetClass>(de::id::object));
        ASSERT_TRUE(registerScripted<kTestBitmapClass>(de::id::bitmap));

        answer(id::application, id::get_settings_int_value, [this](sDEObject*, void* data) {
            auto* query = static_cast<DESettingsIntData*>(data);
            auto found = settings.find(query->key);
            if (found == settings.end())
                return 0;
            query->value = found->second;
            return 1;
        });
        answer(id::application, id::set_settings_int_value, [this](sDEObject*, void* data) {
            auto* value = static_cast<DESettingsIntData*>(data);
            settings[value->key] = value->value;
            return 1;
        });
        answer(id::application, id::get_settings_string_value, [this](sDEObject*, void* data) {
            auto* query = static_cast<DESettingsStringData*>(data);
            auto found = strings.find(query->key);
            if (found == strings.end())
                return 0;
            query->value = found->second.c_str();
            return 1;
        });
        answer(id::application, id::set_settings_string_value, [this](sDEObject*, void* data) {
            auto* value = static_cast<DESettingsStringData*>(data);
            writtenStrings.emplace_back(value->key, value->value);
            strings[value->key] = value->value;
            return 1;
        });
        answer(id::application, id::get_application_dir, [this](sDEObject*, void* data) {
            if (applicationDir.empty())
                return 0;
            auto* out = static_cast<sDEOutStream*>(data);
            out->putString(out->data, applicationDir.data(), int(applicationDir.size()));
            return 1;
        });
        answer(id::menu, id::get_menu_info, [this](sDEObject* menu, void* data) {
            auto found = menus.find(menu);
            if (found == menus.end())
                return -1;
            *static_cast<DEMenuInfo*>(data) = found->second;
            return 1;
        });
        answer(id::tool, id::get_tool_info, [this](sDEObject* tool, void* data) {
            auto found = tools.find(tool);
            if (found != tools.end())
                *static_cast<DEToolInfo*>(data) = found->second;
            return 1;
        });
        answer(kTestBitmapClass, de::id::get_bitmap_data, [this](sDEObject* bitmap, void* data) {
            auto found = bitmaps.find(bitmap);
            if (found == bitmaps.end())
                return -1;
            auto* record = static_cast<DEBitmapData*>(data);
            record->width = found->second.width;
            record->height = found->second.height;
            record->pixels = found->second.pixels.data();
            return 1;
        });
        answer(kTargetClass, id::get_menu_value, [this](sDEObject*, void* data) {
            auto* value = static_cast<DEMenuValue*>(data);
            auto found = menuValues.find(value->menu);
            if (found == menuValues.end())
                return 0;
            if (found->second.second >= 0)
                value->state = unsigned(found->second.second);
            return found->second.first;
        });
        for (int message : {int(id::notify_menu_activated), int(id::notify_menu_highlighted), int(id::notify_menu_dehighlighted)})
            answer(kTargetClass, message, [this, message](sDEObject*, void* data) {
                auto* item = static_cast<DEMenuActivated*>(data);
                received.push_back({message, item->menu, item->value});
                return 1;
            });

        application = DECreateObject(id::application, nullptr, nullptr);
        target = DECreateObject(kTargetClass, application, nullptr);
        ASSERT_NE(application, nullptr);
        ASSERT_NE(target, nullptr);
    }

    void TearDown() override
    {
        // A translator left for the application would answer the next test's texts from the
        // destroyed object: the test that leaves one fails, and the next starts without it.
        if (KX3Translator::removeAppTranslator(application))
            ADD_FAILURE() << "a translator of the application was left installed";
        DEDestroyObject(application);
        EngineTest::TearDown();
    }

    // A window object of the application whose children are made under the widget that parent
    // answers when they ask.
    sDEObject* creationWindow(std::function<QWidget*()> parent)
    {
        EXPECT_TRUE(registerScripted<kTestWindowClass>(de::id::object));
        answer(kTestWindowClass, id::get_child_window_creation_data, [parent](sDEObject*, void* data) {
            static_cast<DEWindowCreationData*>(data)->parent = parent();
            return 0;
        });
        return DECreateObject(kTestWindowClass, application, nullptr);
    }

    // A member of the application bound to key.
    sDEObject* keyed(int classId, const wchar_t* key, sDEObject* owner = nullptr)
    {
        sDEObject* object = DECreateObject(classId, owner ? owner : application, nullptr);
        DEAssignSpecificID(object, DEGetStringIndex(key, 1));
        return object;
    }

    // The application's string under key, with the text; a second call for the key adds another,
    // which the lookups do not reach: change a text with setStringValue.
    sDEObject* setString(const wchar_t* key, const wchar_t* text)
    {
        sDEObject* s = keyed(de::id::string, key);
        DEProcessMessage(s, de::id::set_string_value, const_cast<wchar_t*>(text));
        return s;
    }

    static void setStringValue(sDEObject* s, const wchar_t* text)
    {
        DEProcessMessage(s, de::id::set_string_value, const_cast<wchar_t*>(text));
    }

    sDEObject* string(const wchar_t* text)
    {
        sDEObject* s = DECreateObject(de::id::string, application, nullptr);
        DEProcessMessage(s, de::id::set_string_value, const_cast<wchar_t*>(text));
        return s;
    }

    // A width × height bitmap of one RGBA colour; key names it when given.
    sDEObject* bitmap(int width, int height, std::array<unsigned char, 4> rgba, const wchar_t* key = nullptr)
    {
        sDEObject* b = key ? keyed(kTestBitmapClass, key) : DECreateObject(kTestBitmapClass, application, nullptr);
        Pixels& p = bitmaps[b];
        p.width = width;
        p.height = height;
        for (int i = 0; i < width * height; ++i)
            p.pixels.insert(p.pixels.end(), rgba.begin(), rgba.end());
        return b;
    }

    // A menu object with the text (null: none), accelerator, state and children.
    sDEObject* menu(const wchar_t* text, std::vector<sDEObject*> children = {}, unsigned state = 0,
                    const wchar_t* accelerator = nullptr, const wchar_t* key = nullptr)
    {
        sDEObject* m = key ? keyed(id::menu, key) : DECreateObject(id::menu, application, nullptr);
        DEMenuInfo info{};
        info.text = text ? string(text) : nullptr;
        info.accelerator = accelerator ? string(accelerator) : nullptr;
        info.state = state;
        menus[m] = info;
        if (!children.empty())
            DESetAttribute(m, id::submenus, int(children.size()), children.data());
        return m;
    }

    std::vector<Received> receivedOf(int message) const
    {
        std::vector<Received> found;
        for (const Received& r : received)
            if (r.message == message)
                found.push_back(r);
        return found;
    }

    struct Pixels {
        int width = 0;
        int height = 0;
        std::vector<unsigned char> pixels;
    };

    sDEObject* application = nullptr;
    sDEObject* target = nullptr;
    std::map<std::wstring, int> settings;
    std::map<std::wstring, std::wstring> strings;
    // Every string setting written, in order.
    std::vector<std::pair<std::wstring, std::wstring>> writtenStrings;
    std::wstring applicationDir;
    std::map<sDEObject*, DEMenuInfo> menus;
    std::map<sDEObject*, DEToolInfo> tools;
    std::map<sDEObject*, Pixels> bitmaps;
    // Per menu object: the answer of get_menu_value and the state it writes (-1: none).
    std::map<sDEObject*, std::pair<int, int>> menuValues;
    std::vector<Received> received;
};

} // namespace deqt::test

#endif
