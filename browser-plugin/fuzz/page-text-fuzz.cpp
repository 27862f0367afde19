// The fuzz target of the document text a page script hands the plug-in ("tivramlz"): every input
// is taken as the plug-in takes it, and what it inflates to is opened, saved as the plug-in saves,
// opened again and saved again under the rules of every document (document_engine::requireRoundTrip).
// Beside them:
//   - what the plug-in inflates is never past the document bound and its zero byte;
//   - the plug-in's own text of a save unpacks to exactly that save.
// The mutator edits mostly the document inside the text (as document_mutator edits documents),
// packing it again, so that the reader behind the decoders is reached; now and then the text
// itself, for the decoders.
#include "document-engine.h"
#include "document-mutator.h"
#include "page-text.h"

#include "de/de-document-bounds.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <string>

namespace {

namespace engine = document_engine;

// The plug-in's save, with its own text form checked on the way.
bool saveAndPack(sDEObject* document, std::string& text)
{
    if (!page_text::save(document, text))
        return false;
    const std::optional<QByteArray> unpacked = page_text::unpack(page_text::pack(text));
    engine::require(unpacked && unpacked->size() == qsizetype(text.size() + 1) && page_text::documentOf(*unpacked) == text,
                    "the plug-in's text of a save unpacks to that save");
    return true;
}

} // namespace

// The engine starts before the first input, so that its start does not count against that
// input's time.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    engine::require(engine::start(true), "the engine starts with the modules");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::optional<QByteArray> bytes = page_text::unpack({reinterpret_cast<const char*>(data), size});
    if (!bytes)
        return 0;
    engine::require(std::size_t(bytes->size()) <= de::maxDocumentBytes + 1, "inflating stops at the document bound");
    engine::requireRoundTrip(page_text::documentOf(*bytes), saveAndPack);
    return 0;
}

// libFuzzer's byte edits; the replay driver has its own.
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed)
{
    std::minstd_rand random(seed);
    if (random() % 8 != 0) {
        if (const std::optional<QByteArray> bytes = page_text::unpack({reinterpret_cast<const char*>(data), size})) {
            std::string document(page_text::documentOf(*bytes));
            const std::size_t length = document.size();
            document.resize(std::max<std::size_t>(2 * length, length + 256));
            document.resize(document_mutator::Mutation(seed, LLVMFuzzerMutate)
                                .mutate(reinterpret_cast<std::uint8_t*>(document.data()), length, document.size()));
            const std::string text = page_text::pack(document);
            if (text.size() <= maxSize) {
                std::memcpy(data, text.data(), text.size());
                return text.size();
            }
        }
    }
    return LLVMFuzzerMutate(data, size, maxSize);
}
