// The fuzz target of document text: every input is opened as the application opens a file (read,
// objects made, recomputed), saved, opened again and saved again. A broken rule throws, which ends
// the process with the input.
//   - the tasks of an open end;
//   - a document that was read writes text, and that text reads back as a document;
//   - a document read fully reads back fully, and its second save has the bytes of the first.
#include "document-engine.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

struct Broken : std::logic_error {
    using std::logic_error::logic_error;
};

void require(bool holds, const char* rule)
{
    if (!holds)
        throw Broken(rule);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace engine = document_engine;
    require(engine::start(true), "the engine starts with the modules");
    bool settled = true;
    const engine::Read first = engine::read({reinterpret_cast<const char*>(data), size}, settled);
    require(settled, "the recomputation of an open ends");
    if (!first.document)
        return 0;
    std::string saved;
    const bool written = engine::write(first.document, saved);
    require(engine::close(first.document), "the tasks of a closed document end");
    require(written, "a document that was read is written");

    const engine::Read second = engine::read(saved, settled);
    require(settled, "the recomputation of a saved document ends");
    require(second.document != nullptr, "a saved document reads back");
    std::string savedAgain;
    const bool writtenAgain = engine::write(second.document, savedAgain);
    require(engine::close(second.document), "the tasks of a closed document end");
    require(writtenAgain, "a saved document that was read again is written");
    if (first.status == DE_PARSE_COMPLETE) {
        require(second.status == DE_PARSE_COMPLETE, "a document read fully reads back fully");
        require(savedAgain == saved, "a document read fully saves the same bytes twice");
    }
    return 0;
}
