// A system_clipboard member of an owner that counts the clear_clipboard messages it is sent, as
// the application's clipboard object would receive them.
#ifndef KX3DE_INTERFACE_QT_TESTS_CLIPBOARD_FIXTURE_H
#define KX3DE_INTERFACE_QT_TESTS_CLIPBOARD_FIXTURE_H

#include "interface-qt-fixture.h"

namespace deqt::test {

class ClipboardUnderTest {
public:
    static constexpr int kOwnerClass = 9120;

    // Made under parent; false when the classes refused.
    bool make(sDEObject* parent)
    {
        if (!registerScripted<kOwnerClass>(de::id::object))
            return false;
        answer(kOwnerClass, id::clear_clipboard, [this](sDEObject*, void*) {
            ++clears;
            return 1;
        });
        owner = DECreateObject(kOwnerClass, parent, nullptr);
        clipboard = DECreateObject(id::system_clipboard, owner, nullptr);
        return clipboard != nullptr;
    }

    int set(int kind, const char* text) const
    {
        DEClipboardData data{DEClipboardDataType(kind), const_cast<char*>(text)};
        return DEProcessMessage(clipboard, id::set_clipboard_data, &data);
    }

    int send(int message) const { return DEProcessMessage(clipboard, message, nullptr); }

    sDEObject* owner = nullptr;
    sDEObject* clipboard = nullptr;
    int clears = 0;
};

} // namespace deqt::test

#endif
