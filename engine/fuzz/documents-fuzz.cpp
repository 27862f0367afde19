// The fuzz target of document text: every input is opened as the application opens a file (read,
// objects made, recomputed), saved, opened again and saved again, under the rules of
// document_engine::requireRoundTrip. A broken rule throws, which ends the process with the input.
#include "document-engine.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace engine = document_engine;
    engine::require(engine::start(true), "the engine starts with the modules");
    engine::requireRoundTrip({reinterpret_cast<const char*>(data), size}, engine::write);
    return 0;
}
