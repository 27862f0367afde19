// A stand-in for the text interface (class 2162) that the system registers: it keeps each text's
// markup as the real one does, lays a text out as a box of the size a test gives it, renders it as
// a solid block of ink, records every class message it gets, and can be told to answer otherwise.
#ifndef KX3DE_TEST_TEXT_INTERFACE_DOUBLE_H
#define KX3DE_TEST_TEXT_INTERFACE_DOUBLE_H

#include "de/de.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace de::testing {

struct FakeText {
    sDEObject* owner;
    std::wstring markup;
    int invalidations = 0;
    // The laid-out size in pixels that the bounding rectangle answers.
    int width = 0, height = 0;
};

struct FakeDevice {
    int width, height;
    std::vector<unsigned char> pixels;
};

using Rgba = std::array<unsigned char, 4>;

struct TextInterfaceDouble {
    std::vector<int> messages;
    // The data of each message: records live only during the call, so only the address is kept,
    // and copies of the records the tests read (their pointers are for comparing, not reading).
    std::vector<void*> data;
    std::vector<std::pair<sTKHandle*, std::wstring>> parsed;
    std::vector<DETKCreateBitmapDevice> deviceRequests;
    // The background each device request gave, in request order.
    std::vector<std::optional<Rgba>> backgrounds;
    std::vector<DETKSetFont> fonts;
    std::vector<DETKRenderText> renders;
    std::vector<DETKModifyAnchorStyle> anchorStyles;
    std::vector<DETKPickTextElement> picks;
    std::vector<DETKEditLabel> labelEdits;
    // The width each layout was asked to fit in.
    std::vector<int> layoutWidths;
    // The colour each bitmap request gave.
    std::vector<std::optional<Rgba>> bitmapColours;
    // The ink of a bitmap asked for without a colour (black unless set).
    std::optional<Rgba> plainInk;
    // The element every pick hits; unset, a pick answers 1 and writes no element.
    std::optional<int> pickedElement;
    // Answers every message with this instead, creating nothing.
    std::optional<int> answer;
    // Answers these messages so instead, doing nothing else.
    std::map<int, int> answers;
    std::map<sTKHandle*, std::unique_ptr<FakeText>> texts;
    std::map<sTKRenderDevice*, std::unique_ptr<FakeDevice>> devices;

    FakeText* text(sTKHandle* h)
    {
        auto found = texts.find(h);
        return found == texts.end() ? nullptr : found->second.get();
    }

    // A text of the given laid-out size, owned by nothing.
    sTKHandle* makeText(int width, int height)
    {
        DETKCreateText record{nullptr, nullptr};
        handle(id::tk_create_text, &record);
        text(record.handle)->width = width;
        text(record.handle)->height = height;
        return record.handle;
    }

    // The messages of one id, in order.
    int count(int message) const
    {
        int n = 0;
        for (int m : messages)
            n += m == message;
        return n;
    }

    static TextInterfaceDouble& instance()
    {
        static TextInterfaceDouble d;
        return d;
    }

    static std::optional<Rgba> bytes(const unsigned char* b)
    {
        return b ? std::optional<Rgba>(Rgba{b[0], b[1], b[2], b[3]}) : std::nullopt;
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
            auto* r = static_cast<DETKCreateBitmapDevice*>(data);
            d.deviceRequests.push_back(*r);
            d.backgrounds.push_back(bytes(r->background));
        } else if (message == id::tk_set_font) {
            d.fonts.push_back(*static_cast<DETKSetFont*>(data));
        } else if (message == id::tk_render_text) {
            d.renders.push_back(*static_cast<DETKRenderText*>(data));
        } else if (message == id::tk_modify_anchor_style) {
            d.anchorStyles.push_back(*static_cast<DETKModifyAnchorStyle*>(data));
        } else if (message == id::tk_pick_text_element) {
            d.picks.push_back(*static_cast<DETKPickTextElement*>(data));
        } else if (message == id::tk_edit_label) {
            d.labelEdits.push_back(*static_cast<DETKEditLabel*>(data));
        } else if (message == id::tk_get_bitmap) {
            d.bitmapColours.push_back(bytes(static_cast<DETKGetBitmap*>(data)->color));
        }
        if (d.answer)
            return *d.answer;
        if (auto a = d.answers.find(message); a != d.answers.end())
            return a->second;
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
            auto made = std::make_unique<FakeDevice>(FakeDevice{r->width, r->height, {}});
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
        case id::tk_get_text_bounding_rect: {
            auto* r = static_cast<DETKGetTextBoundingRect*>(data);
            FakeText* t = text(r->handle);
            if (!t)
                return -1;
            layoutWidths.push_back(*r->width);
            *r->width = t->width;
            *r->height = t->height;
            return 1;
        }
        case id::tk_get_bitmap:
            return bitmap(*static_cast<DETKGetBitmap*>(data));
        case id::tk_pick_text_element: {
            auto* r = static_cast<DETKPickTextElement*>(data);
            if (pickedElement && r->element)
                *r->element = *pickedElement;
            return 1;
        }
        // A label's text is its markup as it stands.
        case id::tk_get_label_text: {
            auto* r = static_cast<DETKGetLabelText*>(data);
            FakeText* t = text(r->handle);
            if (!t || !r->out)
                return -1;
            if (!t->markup.empty())
                r->out->putString(r->out->data, t->markup.data(), static_cast<int>(t->markup.size()));
            return 1;
        }
        case id::tk_set_label_text: {
            auto* r = static_cast<DETKSetLabelText*>(data);
            FakeText* t = text(r->handle);
            if (!t)
                return -1;
            t->markup = r->text ? r->text : L"";
            return 1;
        }
        default:
            return 1;
        }
    }

    // Every pixel is ink (black on the white page): tinted, it takes the colour with alpha 255, or
    // a quarter of that when the colour is translucent.
    int bitmap(const DETKGetBitmap& r)
    {
        auto found = devices.find(r.device);
        if (found == devices.end())
            return -1;
        FakeDevice& device = *found->second;
        const Rgba ink = r.color ? Rgba{r.color[0], r.color[1], r.color[2],
                                        static_cast<unsigned char>(r.color[3] < 255 ? 255 / 4 : 255)}
                                 : plainInk.value_or(Rgba{0, 0, 0, 255});
        device.pixels.clear();
        for (int i = 0; i < device.width * device.height; ++i)
            device.pixels.insert(device.pixels.end(), ink.begin(), ink.end());
        *r.width = device.width;
        *r.height = device.height;
        *r.pixels = device.pixels.data();
        return 1;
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

} // namespace de::testing

#endif
