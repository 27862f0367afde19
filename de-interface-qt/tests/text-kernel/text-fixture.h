// A running engine with the text interface registered, and an owner whose objects answer the
// live values a test gives them: get_text_field by index and facet, set_text_field recorded.
#ifndef KX3DE_INTERFACE_QT_TESTS_TEXT_FIXTURE_H
#define KX3DE_INTERFACE_QT_TESTS_TEXT_FIXTURE_H

#include "interface-qt-fixture.h"

#include "interface-qt/text-interface.h"
#include "text-kernel/rich-text.h"
#include "text-kernel/text-kernel.h"
#include "text-kernel/text.h"
#include "text-kernel/tk-editor.h"
#include "utils/text.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace deqt::test {

constexpr int kOwnerClass = 9110;

// An editor of the tests' own: its text, and what was inserted into it.
class TestEditor : public TKEditor {
public:
    void tkSetBackground(const QColor&) override {}
    void tkSetFont(const QFont&, double) override {}
    void tkSetText(const QString& t, int) override { text = t; }
    QString tkGetText() override { return text; }
    int tkInsertText(const QString& t) override
    {
        inserted.append(t);
        return 1;
    }
    QWidget* widget() override { return nullptr; }
    int tkGetCursorPosition(int*) override { return 0; }
    int tkGetSelection(int*, int*) override { return 0; }
    bool tkHasTextChanged() override { return true; }

    QString text;
    QStringList inserted;
};

// What get_text_field was asked.
struct FieldRequest {
    int index;
    std::wstring facet;
    int precision;
    bool approx;
};

// What set_text_field was given.
struct FieldSet {
    int index;
    std::wstring facet;
    std::wstring text;
};

class TextTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_TRUE(registerTextInterfaceClass());
        ASSERT_TRUE(registerScripted<kOwnerClass>(de::id::object));
        answer(kOwnerClass, de::id::get_text_field, [this](sDEObject*, void* data) {
            auto* info = static_cast<DETextFieldInfo*>(data);
            requests.push_back({info->index, info->name ? info->name : L"", info->precision, info->approx});
            auto found = values.find({info->index, info->name ? info->name : L""});
            if (found == values.end())
                return 0;
            info->out->putString(info->out->data, found->second.c_str(), int(found->second.size()));
            return 1;
        });
        answer(kOwnerClass, de::id::set_text_field, [this](sDEObject*, void* data) {
            auto* info = static_cast<DESetTextFieldInfo*>(data);
            sets.push_back({info->index, info->name ? info->name : L"", info->text ? info->text : L""});
            return setAnswer;
        });
        owner = DECreateObject(kOwnerClass, nullptr, nullptr);
        ASSERT_NE(owner, nullptr);
    }

    void TearDown() override
    {
        for (sTKHandle* h : handles)
            TKIDestroyText(h);
        DEDestroyObject(owner);
        EngineTest::TearDown();
    }

    // A text of the owner holding the markup, destroyed with the test.
    sTKHandle* text(const wchar_t* markup = L"")
    {
        sTKHandle* h = TKICreateText(owner);
        handles.push_back(h);
        EXPECT_GE(TKITextParse(h, markup), 0) << markup;
        return h;
    }

    static Text& of(sTKHandle* h) { return *static_cast<Text*>(h); }

    // The render form of the text's markup, none when it is malformed.
    std::optional<QString> rendered(sTKHandle* h, int* counter = nullptr)
    {
        int own = 0;
        return of(h).makeRenderString(of(h).sourceText(), counter ? counter : &own, false);
    }

    static std::wstring wide(const QString& text)
    {
        std::wstring w;
        setTo(w, text);
        return w;
    }

    // What an operation writes to an out-stream, and how many calls it took.
    template <class Operation>
    std::pair<std::wstring, int> written(Operation operation, int* answerOut = nullptr)
    {
        struct Sink {
            std::wstring text;
            int calls = 0;
        } sink;
        sDEOutStream out{[](void* data, const wchar_t* t, int n) {
                             auto* s = static_cast<Sink*>(data);
                             s->text.append(t, std::size_t(n));
                             ++s->calls;
                         },
                         &sink};
        const int a = operation(&out);
        if (answerOut)
            *answerOut = a;
        return {sink.text, sink.calls};
    }

    sDEObject* owner = nullptr;
    // Answers of the owner by index and facet; a missing pair answers 0.
    std::map<std::pair<int, std::wstring>, std::wstring> values;
    std::vector<FieldRequest> requests;
    std::vector<FieldSet> sets;
    int setAnswer = 1;
    std::vector<sTKHandle*> handles;
};

} // namespace deqt::test

#endif
