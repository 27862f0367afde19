// An engine that records what the instance asks of it, in order, and answers as a test says:
// module loads, the application class, the application object and its file parsing.
#ifndef KX3DE_BROWSER_PLUGIN_TESTS_RECORDING_ENGINE_H
#define KX3DE_BROWSER_PLUGIN_TESTS_RECORDING_ENGINE_H

#include "app-instance.h"
#include "ids.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace tivra::test {

// The engine functions below are static and carry no state, so their log and the answers a test
// sets sit here; what a test leaves alone answers by the defaults.
struct Recording {
    std::vector<std::wstring> calls;
    std::vector<std::wstring> console;
    // Answers by module name; a name not listed answers 0.
    std::map<std::wstring, int> moduleAnswers;
    // Answers by file name, ahead of fileAnswer: with only b listed, as 0, parsing a gives the
    // default 1 and parsing b gives 0.
    std::map<std::wstring, int> fileAnswers;
    std::map<std::wstring, std::wstring> settings;
    int initializeAnswer = 1;
    int classRegistered = 0;
    bool registerAnswer = true;
    bool createsApplication = true;
    int setDirAnswer = 0;
    int fileAnswer = 1;
};

inline Recording& recording()
{
    // One object for the whole process: calls and answers carry over from test to test until a
    // test assigns a fresh Recording.
    static Recording r;
    return r;
}

inline sDEObject* fakeApplication()
{
    // Only the address counts: it is not null and is the same at each call. There is no sDEObject
    // behind it, so nothing may read through the pointer.
    static char object;
    return reinterpret_cast<sDEObject*>(&object);
}

inline std::wstring wide(const char* text)
{
    return QString::fromUtf8(text).toStdWString();
}

// A recorded class or message by its key in the engine's or the interface's list, so that the
// expected calls read as the instance's code does; an id that no list names by its number.
inline std::wstring keyOf(int id)
{
    // Built at the first call and kept. emplace leaves an existing entry alone, so where two keys
    // share a number the first listed wins, and the engine's list goes before the interface's.
    static const std::map<int, std::wstring> keys = [] {
        std::map<int, std::wstring> listed;
// Each line of the list becomes one emplace; the empty wide literal in front makes the stringised
// key wide as well.
#define DE_ID(key, value) listed.emplace(value, L"" #key);
#include "de/de-ids.def"
#undef DE_ID
#define UI_KEY(key, value) listed.emplace(value, L"" #key);
#include "de/de-interface-keys.def"
#undef UI_KEY
        return listed;
    }();
    const auto found = keys.find(id);
    return found == keys.end() ? std::to_wstring(id) : found->second;
}

struct RecordingEngine {
    static void mark(void*, int marker)
    {
        // An error mark opens a new console entry and other marks leave no trace, so the console
        // holds one text per error.
        if (marker == DEError)
            recording().console.emplace_back();
    }
    static void write(void*, const wchar_t* text, int length)
    {
        // Joins the entry opened by the latest error mark, so several writes make one text; a mark
        // has to come before the first write. The length is taken as given, not from a closing
        // zero.
        recording().console.back().append(text, std::size_t(length));
    }

    static int setConsole(const sDEConsole* console)
    {
        recording().calls.push_back(console ? L"setConsole" : L"setConsole default");
        return 1;
    }
    // Whoever asks for the current console gets mark and write, so what it prints through them
    // lands in the recording.
    static void getConsole(sDEConsole* console) { *console = sDEConsole{mark, write, nullptr}; }
    static int initialize(const wchar_t* name, const char* folder)
    {
        recording().calls.push_back(L"initialize " + std::wstring(name) + L" " + wide(folder));
        return recording().initializeAnswer;
    }
    static int loadModule(const wchar_t* name, void** handle, const char*)
    {
        recording().calls.push_back(L"load " + std::wstring(name));
        *handle = nullptr;
        auto found = recording().moduleAnswers.find(name);
        return found == recording().moduleAnswers.end() ? 0 : found->second;
    }
    static int unloadModule(const wchar_t* name)
    {
        recording().calls.push_back(L"unload " + std::wstring(name));
        return 0;
    }
    static int isClassA(int classId, int baseId)
    {
        // The same answer for whatever pair is asked; the log tells the pairs apart.
        recording().calls.push_back(L"isClassA " + keyOf(classId) + L" " + keyOf(baseId));
        return recording().classRegistered;
    }
    static sDEObject* createObject(int classId, sDEObject*, void*)
    {
        recording().calls.push_back(L"create " + keyOf(classId));
        return recording().createsApplication ? fakeApplication() : nullptr;
    }
    static void destroyObject(sDEObject*) { recording().calls.push_back(L"destroy application"); }
    static int processMessage(sDEObject*, int messageId, void* data)
    {
        Recording& r = recording();
        switch (messageId) {
        case id::set_application_dir:
            r.calls.push_back(L"set_application_dir " + std::wstring(static_cast<const wchar_t*>(data)));
            return r.setDirAnswer;
        case id::parse_application_file: {
            const std::wstring name = static_cast<const wchar_t*>(data);
            r.calls.push_back(L"parse " + name);
            auto found = r.fileAnswers.find(name);
            return found == r.fileAnswers.end() ? r.fileAnswer : found->second;
        }
        case id::io_settings:
            r.calls.push_back(L"io_settings");
            return 0;
        case id::get_settings_string_value: {
            auto* value = static_cast<DESettingsStringData*>(data);
            // Lookups are not logged, so expected calls need not list them. A missing key answers
            // 0 and leaves the caller's value as it was.
            auto found = r.settings.find(value->key);
            if (found == r.settings.end())
                return 0;
            // Points into the recording's own string, so it holds only until that setting is
            // changed or the recording is replaced.
            value->value = found->second.c_str();
            return 1;
        }
        case id::set_settings_double_value: {
            auto* value = static_cast<DESettingsDoubleData*>(data);
            // The log has the key alone here, while an int setting is logged with its value.
            r.calls.push_back(L"set " + std::wstring(value->key));
            return 1;
        }
        case id::set_settings_int_value: {
            auto* value = static_cast<DESettingsIntData*>(data);
            r.calls.push_back(L"set " + std::wstring(value->key) + L" " + std::to_wstring(value->value));
            return 1;
        }
        default:
            // A message without a case of its own still shows in the log, by its key, and answers
            // 0.
            r.calls.push_back(L"message " + keyOf(messageId));
            return 0;
        }
    }
    static int processClassMessage(int classId, int messageId, void*)
    {
        recording().calls.push_back(L"class message " + keyOf(messageId) + L" to " + keyOf(classId));
        return 1;
    }
    static int processTasks(double budget)
    {
        // The cast cuts the fraction: a budget of 12.7 is logged as "tasks 12".
        recording().calls.push_back(L"tasks " + std::to_wstring(int(budget)));
        return 0;
    }
    static void terminate() { recording().calls.push_back(L"terminate"); }

    // Stands outside the calls table below, but logs to the same list, so its place among the
    // engine calls can be checked.
    static bool registerClasses()
    {
        recording().calls.push_back(L"register classes");
        return recording().registerAnswer;
    }

    // Filled by position: the order here has to follow the members of EngineCalls.
    static constexpr EngineCalls calls{setConsole,  getConsole,    initialize,    loadModule,
                                       unloadModule, isClassA,     createObject,  destroyObject,
                                       processMessage, processClassMessage, processTasks, terminate};
};

} // namespace tivra::test

#endif
