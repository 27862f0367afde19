// The text of nets and folding contexts. Handles are cast first: a bad handle reaches neither the
// sink nor the end pointer.
#include "kx3mk/mk-nets.h"

#include "core/flat.h"
#include "kinds.h"
#include "nets/net-text.h"

namespace {

// Serves nets and folding contexts alike: mk::in turns the handle into its kernel object, which
// needs only a serialize member taking the stream.
template <class Handle>
int serialize(const Handle* handle, sMKOutStream* out)
{
    return mk::flat::status([&] {
        const auto& value = mk::in(handle);
        return mk::writeText(out, [&](MKwostream& stream) { value.serialize(stream); });
    });
}

template <class Handle>
int parse(Handle* handle, const wchar_t* text, const wchar_t** end)
{
    return mk::flat::status([&] {
        auto& value = mk::out(handle);
        return mk::parseText(text, end, [&](mk::TextReader& reader) {
            // The reader is passed with the text it runs over, because looking ahead indexes that
            // text by the count of characters consumed. Each call makes its own reader, so the
            // budget of vertices and faces starts full.
            mk::NetTextReader in(reader, text);
            // Both parse members clear the object first, so its former content is lost even when
            // the text is refused.
            return value.parse(in, mk::Epsilon);
        });
    });
}

} // namespace

MK_EXPORT int MKSerializeNet3(const sMKNet3* net, sMKOutStream* out) { return serialize(net, out); }
MK_EXPORT int MKParseNet3(sMKNet3* net, const wchar_t* text, const wchar_t** end) { return parse(net, text, end); }
MK_EXPORT int MKSerializeNetFoldingContext3(const sMKNetFoldingContext3* context, sMKOutStream* out) { return serialize(context, out); }
MK_EXPORT int MKParseNetFoldingContext3(sMKNetFoldingContext3* context, const wchar_t* text, const wchar_t** end) { return parse(context, text, end); }
