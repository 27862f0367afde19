// Which registered classes a set of documents reaches. A class is reached by a document when the
// document names an object of it and the save of what was read holds one: its reader made the
// object and its writer wrote it. Classes whose objects saves leave out (the tools a user picks,
// the clipboard) are not counted.
#pragma once

#include "document-classes.h"
#include "document-engine.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace document_engine {

class Reach {
public:
    void add(std::string_view text)
    {
        ++inputs_;
        const std::set<int> named = elementIds(text);
        if (named.empty())
            return;
        bool settled = true;
        const Read opened = read(text, settled);
        if (!opened.document)
            return;
        std::string saved;
        const bool written = write(opened.document, saved);
        close(opened.document);
        if (!written)
            return;
        for (const int id : elementIds(saved))
            if (named.count(id))
                reached_.insert(id);
    }

    // Prints the reach under the name given and the classes not reached; false when there are any.
    bool report(const char* name) const
    {
        std::vector<std::string> missed;
        int classes = 0;
        for (const wchar_t* key : document_classes::kClasses) {
            if (!document_classes::inDocuments(key) || leftOutOfSaves(key))
                continue;
            ++classes;
            if (!reached_.count(DEGetStringIndex(key, 0)))
                missed.emplace_back(key, key + std::wstring_view(key).size());
        }
        std::printf("%s: %zu inputs reached %d of the %d classes documents hold (read and written; %zu classes "
                    "registered)\n",
                    name, inputs_, classes - int(missed.size()), classes, std::size(document_classes::kClasses));
        for (const std::string& key : missed)
            std::printf("  not reached: %s\n", key.c_str());
        return missed.empty();
    }

private:
    static bool leftOutOfSaves(const wchar_t* key)
    {
        sDEObject* document = DECreateObject(documentClass(), nullptr, nullptr);
        sDEObject* object = DECreateObject(DEGetStringIndex(key, 0), document, nullptr);
        const bool leftOut = object && DEGetObjectStateBits(object, DE_STATE_LEFT_OUT) != 0;
        close(document);
        return leftOut;
    }

    // The element ids of the text's tree, walked with a stack of its own; none when it is no tree.
    static std::set<int> elementIds(std::string_view text)
    {
        std::set<int> ids;
        sDETreeRep* tree = DEParseTreeRepFromString(text.data(), text.size());
        std::vector<const sDETreeRep*> pending{tree};
        while (!pending.empty()) {
            const sDETreeRep* element = pending.back();
            pending.pop_back();
            if (!element)
                continue;
            ids.insert(element->id);
            pending.push_back(element->next);
            pending.push_back(element->child);
        }
        if (tree)
            DEDestroyTreeRep(tree);
        return ids;
    }

    std::size_t inputs_ = 0;
    std::set<int> reached_;
};

// The main of a reach report under the name given: the engine started, every file of the folders
// in the arguments handed to take(Reach&, const std::string& input), which adds the document the
// input holds; 1 when a class documents hold is not reached.
template <class Take>
int reachMain(int argc, char** argv, const char* name, Take take)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder>...\n", argv[0]);
        return 2;
    }
    if (!start(true)) {
        std::fprintf(stderr, "the engine does not start with the modules\n");
        return 1;
    }
    Reach reach;
    for (int i = 1; i < argc; ++i)
        for (const auto& entry : std::filesystem::directory_iterator(argv[i])) {
            std::ifstream in(entry.path(), std::ios::binary);
            take(reach, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        }
    const bool all = reach.report(name);
    DETerminate();
    return all ? 0 : 1;
}

} // namespace document_engine
