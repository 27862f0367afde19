// A stand-in for the text interface (class 2162) that the system registers: it keeps each text's
// markup as the real one does, records every class message it gets, and can be told to answer
// otherwise.
#ifndef KX3DE_TESTS_TEXT_INTERFACE_DOUBLE_H
#define KX3DE_TESTS_TEXT_INTERFACE_DOUBLE_H

#include "de/de.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace de::test {

struct FakeText {
    sDEObject* owner;
    std::wstring markup;
    int invalidations = 0;
};

struct FakeDevice {
    int width, height;
};

struct TextInterfaceDouble {
    std::vector<int> messages;
    // The data of each message: records live only during the call, so only the address is kept,
    // and copies of the records the tests read.
    std::vector<void*> data;
    std::vector<std::pair<sTKHandle*, std::wstring>> parsed;
    std::vector<DETKCreateBitmapDevice> deviceRequests;
    std::vector<DETKRenderText> renders;
    // Answers every message with this instead, creating nothing.
    std::optional<int> answer;
    std::map<sTKHandle*, std::unique_ptr<FakeText>> texts;
    std::map<sTKRenderDevice*, std::unique_ptr<FakeDevice>> devices;

    FakeText* text(sTKHandle* h)
    {
        auto found = texts.find(h);
        return found == texts.end() ? nullptr : found->second.get();
    }

    static TextInterfaceDouble& instance()
    {
        static TextInterfaceDouble d;
        return d;
    }

    static int proc(sDEObject* object, int message, void* data)
    {
        if (object)
            return 0;
        auto& d = instance();
        d.messages.push_back(message);
        d.data.push_back(data);
        if (message == id::tk_text_parse) {
            auto* r = static_cast<DETKTextParse*>(data);
            d.parsed.emplace_back(r->handle, r->markup ? r->markup : L"");
        } else if (message == id::tk_create_bitmap_device) {
            d.deviceRequests.push_back(*static_cast<DETKCreateBitmapDevice*>(data));
        } else if (message == id::tk_render_text) {
            d.renders.push_back(*static_cast<DETKRenderText*>(data));
        }
        if (d.answer)
            return *d.answer;
        return d.handle(message, data);
    }

    int handle(int message, void* data)
    {
        switch (message) {
        case id::tk_create_text: {
            auto* r = static_cast<DETKCreateText*>(data);
            auto made = std::make_unique<FakeText>(FakeText{r->owner, L""});
            r->handle = reinterpret_cast<sTKHandle*>(made.get());
            texts.emplace(r->handle, std::move(made));
            return 1;
        }
        case id::tk_create_bitmap_device: {
            auto* r = static_cast<DETKCreateBitmapDevice*>(data);
            auto made = std::make_unique<FakeDevice>(FakeDevice{r->width, r->height});
            r->device = reinterpret_cast<sTKRenderDevice*>(made.get());
            devices.emplace(r->device, std::move(made));
            return 1;
        }
        case id::tk_destroy_text:
            return texts.erase(static_cast<sTKHandle*>(data)) ? 1 : -1;
        case id::tk_destroy_device:
            return devices.erase(static_cast<sTKRenderDevice*>(data)) ? 1 : -1;
        case id::tk_invalidate_text: {
            FakeText* t = text(static_cast<sTKHandle*>(data));
            return t ? (++t->invalidations, 1) : -1;
        }
        case id::tk_text_parse: {
            auto* r = static_cast<DETKTextParse*>(data);
            FakeText* t = text(r->handle);
            if (!t)
                return -1;
            std::wstring markup = r->markup ? r->markup : L"";
            bool changed = markup != t->markup;
            t->markup = markup;
            return changed ? 1 : 0;
        }
        case id::tk_text_serialize: {
            auto* r = static_cast<DETKTextSerialize*>(data);
            FakeText* t = text(r->handle);
            if (!t)
                return -1;
            if (t->markup.empty())
                return 0;
            r->out->putString(r->out->data, t->markup.data(), static_cast<int>(t->markup.size()));
            return 1;
        }
        default:
            return 1;
        }
    }
};

inline TextInterfaceDouble& textInterface()
{
    return TextInterfaceDouble::instance();
}

// Registers the double as the text interface of a running engine, afresh.
inline void registerTextInterfaceDouble()
{
    textInterface() = TextInterfaceDouble{};
    ASSERT_GT(DERegisterClass(id::text_interface, id::object, 0, TextInterfaceDouble::proc), 0);
}

} // namespace de::test

#endif
