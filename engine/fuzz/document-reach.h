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

    // Every file of each folder, one input each.
    void addFolders(const std::vector<std::filesystem::path>& folders)
    {
        for (const std::filesystem::path& folder : folders)
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                std::ifstream in(entry.path(), std::ios::binary);
                add(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
            }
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

} // namespace document_engine
