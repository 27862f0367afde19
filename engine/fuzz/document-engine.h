// The engine with the modules an open needs, loaded as the application loads them (no window: the
// toolkit's module draws and reads nothing), and the steps of an open and a save of document text.
#pragma once

#include "de/de.h"
#include "de/de-streams.h"

#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace document_engine {

// Recomputation steps after which the tasks of one document count as never ending.
constexpr int kMaxTaskSteps = 10000;

inline void ignore(void*, int) {}
inline void ignoreText(void*, const wchar_t*, int) {}

// The class of a document and the message that queues the recomputation of all it holds; 0 until
// the engine runs.
inline int& documentClass()
{
    static int id = 0;
    return id;
}
inline int& queueDocumentTasks()
{
    static int id = 0;
    return id;
}

// Starts the engine once per process; false when a module does not load. A quiet console, since
// a hostile document makes the readers report on every input.
inline bool start(bool quiet)
{
    static const bool started = [quiet] {
        if (DEInitialize(L"h64", KX3DE_MODULE_FOLDER) <= 0)
            return false;
        if (quiet) {
            static const sDEConsole silent{ignore, ignoreText, nullptr};
            DESetConsole(&silent);
        }
        for (const wchar_t* module : {L"geometry3", L"interface"})
            if (DELoadModule(module, nullptr, nullptr) < 0)
                return false;
        documentClass() = DEGetStringIndex(L"document", 0);
        queueDocumentTasks() = DEGetStringIndex(L"queue_document_tasks", 0);
        return documentClass() > 0 && queueDocumentTasks() > 0;
    }();
    return started;
}

// Runs the pending tasks; false when they are still pending after kMaxTaskSteps steps.
inline bool settle()
{
    for (int step = 0; step < kMaxTaskSteps; ++step)
        if (!DEProcessTasks(0))
            return true;
    return false;
}

struct Read {
    sDEObject* document = nullptr;
    int status = -1;
};

// An open of the text: the tree read, refused unless its root is a document, its objects made and
// all of them recomputed, whatever values the text stored. No document when the text does not read.
inline Read read(std::string_view text, bool& settled)
{
    settled = true;
    sDETreeRep* tree = DEParseTreeRepFromString(text.data(), text.size());
    if (!tree)
        return {};
    if (tree->id != documentClass()) {
        DEDestroyTreeRep(tree);
        return {};
    }
    Read read;
    read.document = DEParseObjectChecked(tree, nullptr, 0, &read.status);
    DEDestroyTreeRep(tree);
    if (read.document) {
        settled = settle();
        DEProcessMessage(read.document, queueDocumentTasks(), nullptr);
    }
    settled = settle() && settled;
    return read;
}

// A save of the document as UTF-8 text; false when the writer refuses it.
inline bool write(sDEObject* document, std::string& text)
{
    sDETreeRep* tree = DESerializeObject(document);
    if (!tree)
        return false;
    std::ostringstream bytes;
    DEOutStreamToUTF8Stream to(bytes);
    sDEOutStream stream = to.stream();
    const int written = DESerializeTreeRep(tree, &stream);
    DEDestroyTreeRep(tree);
    text = bytes.str();
    return written == 1;
}

// Destroys the document and runs what its end scheduled.
inline bool close(sDEObject* document)
{
    DEDestroyObject(document);
    return settle();
}

// A rule of an open and a save that does not hold; thrown, it ends the fuzz run with the input.
struct Broken : std::logic_error {
    using std::logic_error::logic_error;
};

inline void require(bool holds, const char* rule)
{
    if (!holds)
        throw Broken(rule);
}

// Which documents must save the bytes of their first save again: those read fully, or, for
// documents a user saved, every one (what such a document holds that the engine without the
// application cannot read, references to the application's tools and styles, is left out of the
// first save already).
enum class SameBytes { whenReadFully, always };

// The text opened, saved with the writer given (bool(sDEObject*, std::string&)), opened again and
// saved again, under the rules every document keeps:
//   - the tasks of an open end;
//   - a document that was read writes text, and that text reads back as a document;
//   - a document read fully reads back fully, and its second save has the bytes of the first
//     (with SameBytes::always, every document's second save has them).
// Text that is no document is refused and nothing more is asked of it.
template <class Writer>
void requireRoundTrip(std::string_view text, Writer write, SameBytes same = SameBytes::whenReadFully)
{
    bool settled = true;
    const Read first = read(text, settled);
    require(settled, "the recomputation of an open ends");
    if (!first.document)
        return;
    std::string saved;
    const bool written = write(first.document, saved);
    require(close(first.document), "the tasks of a closed document end");
    require(written, "a document that was read is written");

    const Read second = read(saved, settled);
    require(settled, "the recomputation of a saved document ends");
    require(second.document != nullptr, "a saved document reads back");
    std::string savedAgain;
    const bool writtenAgain = write(second.document, savedAgain);
    require(close(second.document), "the tasks of a closed document end");
    require(writtenAgain, "a saved document that was read again is written");
    if (first.status == DE_PARSE_COMPLETE) {
        require(second.status == DE_PARSE_COMPLETE, "a document read fully reads back fully");
        require(savedAgain == saved, "a document read fully saves the same bytes twice");
    }
    require(same == SameBytes::whenReadFully || savedAgain == saved, "a saved document saves the same bytes twice");
}

} // namespace document_engine
