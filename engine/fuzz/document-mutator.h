// The fuzz targets' mutator of document text. Byte edits alone mostly break the XML, and the parser
// refuses it before any class sees it; so most edits are made on the element tree and the tree is
// written again: an element removed, repeated, moved into another or taken from another document,
// renamed to a name the modules register, its text edited, its links pointed at another object, at
// its own object or out of the document, a number made extreme. The rest, and text that is no XML,
// get the byte edits given (libFuzzer's own).
#pragma once

#include "document-classes.h"

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace document_mutator {

// Byte edits of data[0, size) in place, up to maxSize bytes; answers the new size.
using ByteEdits = std::size_t (*)(std::uint8_t* data, std::size_t size, std::size_t maxSize);

// As the engine reads documents.
constexpr unsigned kParseOptions = pugi::parse_cdata | pugi::parse_doctype | pugi::parse_ws_pcdata_single;

// Every element name of the engine and the modules.
inline const std::vector<std::string>& names()
{
    static const std::vector<std::string> all = [] {
        std::vector<std::string> names;
        for (const wchar_t* key : document_classes::kKeys)
            names.emplace_back(key, key + std::wcslen(key));
        return names;
    }();
    return all;
}

// Texts that readers must bound: counts and sizes past int, numbers past double, links nowhere.
constexpr const char* kExtremes[] = {"0",          "-1",     "2147483648", "-2147483649", "4294967297", "1e308",
                                     "-1e308",     "1e-320", "999999999",  "-0",          "1e999",      "0x10",
                                     "#0",         "#-1",    "#99999999",  "../../../x",  "",           "(1,2)"};

class Mutation {
public:
    Mutation(unsigned seed, ByteEdits bytes) : random_(seed), bytes_(bytes) {}

    // The edited text of data in place; answers its size (at most maxSize). A donor, when given,
    // lends its elements.
    std::size_t mutate(std::uint8_t* data, std::size_t size, std::size_t maxSize, std::string_view donor = {})
    {
        pugi::xml_document document;
        if (below(8) != 0 && document.load_buffer(data, size, kParseOptions).status == pugi::status_ok &&
            document.document_element()) {
            pugi::xml_document lender;
            if (!donor.empty())
                lender.load_buffer(donor.data(), donor.size(), kParseOptions);
            for (std::size_t edits = 1 + below(3); edits > 0; --edits)
                edit(document, lender);
            std::ostringstream text;
            document.save(text, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
            const std::string written = text.str();
            if (!written.empty() && written.size() <= maxSize) {
                std::memcpy(data, written.data(), written.size());
                return written.size();
            }
        }
        return bytes_(data, size, maxSize);
    }

private:
    std::minstd_rand random_;
    ByteEdits bytes_;

    std::size_t below(std::size_t n) { return n == 0 ? 0 : random_() % n; }
    template <class T>
    const T& any(const std::vector<T>& items)
    {
        return items[below(items.size())];
    }

    // The elements under the root, in document order, walked with a stack of their own.
    static std::vector<pugi::xml_node> elements(const pugi::xml_node& root)
    {
        std::vector<pugi::xml_node> found, pending{root};
        while (!pending.empty()) {
            const pugi::xml_node node = pending.back();
            pending.pop_back();
            if (node.type() != pugi::node_element)
                continue;
            found.push_back(node);
            for (pugi::xml_node child = node.last_child(); child; child = child.previous_sibling())
                pending.push_back(child);
        }
        return found;
    }

    // The element's own text, made when it has none.
    static pugi::xml_node textOf(pugi::xml_node element)
    {
        for (pugi::xml_node child : element.children())
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
                return child;
        return element.append_child(pugi::node_pcdata);
    }

    // The ids the document's objects are named by (the texts of their object_id elements).
    static std::vector<std::string> ids(const std::vector<pugi::xml_node>& all)
    {
        std::vector<std::string> found;
        for (const pugi::xml_node& element : all)
            if (std::strcmp(element.name(), "object_id") == 0)
                found.emplace_back(element.child_value());
        return found;
    }

    void edit(pugi::xml_document& document, const pugi::xml_document& lender)
    {
        const std::vector<pugi::xml_node> all = elements(document.document_element());
        const pugi::xml_node root = all.front();
        pugi::xml_node element = any(all);
        pugi::xml_node other = any(all);
        switch (below(9)) {
        case 0: // removed
            if (element != root)
                element.parent().remove_child(element);
            break;
        case 1: // repeated beside itself
            if (element != root)
                element.parent().insert_copy_after(element, element);
            break;
        case 2: // a copy put into another element (a slot of the wrong kind, an object inside an object)
            if (element != other && !element.find_node([&](const pugi::xml_node& node) { return node == other; }))
                other.append_copy(element);
            break;
        case 3: { // an element of the other document put in
            const std::vector<pugi::xml_node> lent = elements(lender.document_element());
            if (!lent.empty() && lent.size() < 4096)
                element.append_copy(any(lent));
            break;
        }
        case 4: // renamed
            element.set_name(any(names()).c_str());
            break;
        case 5: { // its text edited byte by byte
            pugi::xml_node text = textOf(element);
            std::string value = text.value();
            const std::size_t length = value.size();
            value.resize(2 * length + 64);
            value.resize(bytes_(reinterpret_cast<std::uint8_t*>(value.data()), length, value.size()));
            text.set_value(value.c_str());
            break;
        }
        case 6: { // a link pointed at another object, its own, two at once or out of the document
            const std::vector<std::string> named = ids(all);
            if (named.empty())
                break;
            const pugi::xml_node owner = element.parent() ? element.parent() : element;
            const std::string own = owner.child("object_id").child_value();
            const std::string links[] = {any(named), own, any(named) + " " + any(named), "../" + any(named),
                                         any(named) + "/" + any(named)};
            textOf(element).set_value(links[below(std::size(links))].c_str());
            break;
        }
        case 7: // a number or a link made extreme
            textOf(element).set_value(kExtremes[below(std::size(kExtremes))]);
            break;
        default: // two siblings swapped: a link read before its object, an output before its relation
            if (element != root && other != root && element.parent() == other.parent() && element != other) {
                pugi::xml_node parent = element.parent();
                parent.insert_copy_before(element, other);
                parent.insert_copy_before(other, element);
                parent.remove_child(element);
                parent.remove_child(other);
            }
            break;
        }
    }
};

} // namespace document_mutator
