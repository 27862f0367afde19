#include "documents/xml-text.h"

#include "support/trees.h"
#include "support/utf8.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace de {

namespace {

std::wstring widened(std::string_view ascii)
{
    return std::wstring(ascii.begin(), ascii.end());
}

bool isAsciiLetter(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

bool isAsciiDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// Keys are identifiers; anything else would not make an element name every reader takes.
bool isElementName(std::wstring_view name)
{
    if (name.empty() || !(isAsciiLetter(name[0]) || name[0] == L'_'))
        return false;
    for (wchar_t c : name)
        if (!(isAsciiLetter(c) || isAsciiDigit(c) || c == L'_' || c == L'-' || c == L'.'))
            return false;
    return true;
}

// "_" and the decimal id, the name of an id that has no key; 0 for any other name.
int unnamedId(std::wstring_view name)
{
    if (name.size() < 2 || name[0] != L'_')
        return 0;
    int id = 0;
    for (wchar_t c : name.substr(1)) {
        if (!isAsciiDigit(c) || id > (INT_MAX - (c - L'0')) / 10)
            return 0;
        id = id * 10 + (c - L'0');
    }
    return id;
}

std::optional<std::string> elementName(const NameTable& names, int id, std::wstring& error)
{
    if (id <= 0) {
        error = L"the element id " + std::to_wstring(id) + L" has no name";
        return std::nullopt;
    }
    if (const wchar_t* key = names.name(id)) {
        if (!isElementName(key)) {
            error = L"the key \"" + std::wstring(key) + L"\" cannot name an element";
            return std::nullopt;
        }
        return toUtf8(key);
    }
    std::wstring name = L"_" + std::to_wstring(id);
    if (int bound = names.find(name); bound != 0 && bound != id) {
        error = L"the element id " + std::to_wstring(id) + L" has no name of its own";
        return std::nullopt;
    }
    return toUtf8(name);
}

// The ids of the names a text has used so far. This lookup is made for every element, so it probes
// one flat table of its own rather than the engine's.
class SeenNames {
public:
    SeenNames()
        : slots_(64)
    {
    }

    // The id kept for the name, or 0.
    int find(std::string_view name) const
    {
        for (std::size_t i = hashOf(name) & mask();; i = (i + 1) & mask()) {
            const Slot& slot = slots_[i];
            if (slot.id == 0 || slot.name == name)
                return slot.id;
        }
    }

    void add(std::string_view name, int id)
    {
        if (2 * (count_ + 1) > slots_.size()) {
            std::vector<Slot> old(slots_.size() * 2);
            old.swap(slots_);
            for (Slot& slot : old)
                if (slot.id != 0)
                    place(std::move(slot));
        }
        place(Slot{std::string(name), id});
        ++count_;
    }

private:
    struct Slot {
        std::string name;
        int id = 0;
    };

    std::size_t mask() const { return slots_.size() - 1; }

    // Eight bytes at a time, every byte counted.
    static std::size_t hashOf(std::string_view name)
    {
        constexpr std::uint64_t multiplier = 0x9E3779B97F4A7C15u;
        std::uint64_t hash = name.size();
        std::size_t at = 0;
        for (; at + 8 <= name.size(); at += 8) {
            std::uint64_t word;
            std::memcpy(&word, name.data() + at, 8);
            hash = (hash ^ word) * multiplier;
            hash ^= hash >> 32;
        }
        // The last bytes are taken with the eight before them where there are as many, so that
        // no word is put together in memory and read back at once.
        std::uint64_t rest = 0;
        if (name.size() >= 8) {
            std::memcpy(&rest, name.data() + name.size() - 8, 8);
        } else {
            for (std::size_t i = name.size(); i-- > 0;)
                rest = rest << 8 | static_cast<unsigned char>(name[i]);
        }
        hash = (hash ^ rest) * multiplier;
        return static_cast<std::size_t>(hash ^ (hash >> 29));
    }

    void place(Slot slot)
    {
        std::size_t i = hashOf(slot.name) & mask();
        while (slots_[i].id != 0)
            i = (i + 1) & mask();
        slots_[i] = std::move(slot);
    }

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

// Element ids of a text being read. Names the engine does not know yet get placeholders, below 0,
// and are bound only once the whole text has been read, so that a refused text binds nothing and
// a text binds at most maxNewNames of them.
class ElementIds {
public:
    explicit ElementIds(NameTable& names)
        : names_(names)
    {
    }

    // The id of the name, a placeholder for a name to bind, or 0 with the reason in error.
    // Documents repeat a few names many times, so each is looked up once per text.
    int of(const char* utf8Name, std::wstring& error)
    {
        const std::string_view key(utf8Name);
        if (int known = seen_.find(key))
            return known;
        const int id = lookUp(utf8Name, error);
        if (id != 0)
            seen_.add(key, id);
        return id;
    }

    // Binds the new names and puts their ids in place of the placeholders.
    bool bind(sDETreeRep* tree, std::wstring& error)
    {
        if (pending_.empty())
            return true;
        std::vector<int> ids(pending_.size() + 1);
        for (const auto& [name, placeholder] : pending_)
            if (!(ids[static_cast<std::size_t>(-placeholder)] = names_.findOrCreate(name))) {
                error = L"the element name \"" + name + L"\" cannot be bound";
                return false;
            }
        std::vector<sDETreeRep*> pending{tree};
        while (!pending.empty()) {
            sDETreeRep* element = pending.back();
            pending.pop_back();
            if (element->id < 0)
                element->id = ids[static_cast<std::size_t>(-element->id)];
            for (sDETreeRep* child = element->child; child; child = child->next)
                pending.push_back(child);
        }
        return true;
    }

private:
    int lookUp(const char* utf8Name, std::wstring& error)
    {
        std::optional<std::wstring> name = fromUtf8(utf8Name);
        if (!name) {
            error = L"an element name is not UTF-8";
            return 0;
        }
        if (int id = names_.find(*name))
            return id;
        if (int id = unnamedId(*name))
            return id;
        auto [found, added] = pending_.try_emplace(*name, -static_cast<int>(pending_.size()) - 1);
        if (added && pending_.size() > maxNewNames) {
            error = L"the document names more than " + std::to_wstring(maxNewNames) + L" elements the engine does not know";
            return 0;
        }
        return found->second;
    }

    NameTable& names_;
    std::unordered_map<std::wstring, int> pending_;
    SeenNames seen_;
};

// Appends the character reference or predefined entity at the start of text, which begins with
// "&"; answers the bytes read, or 0 when there is none that a document may hold.
std::size_t appendReference(std::string_view text, std::string& out)
{
    std::size_t end = text.find(';');
    if (end == std::string_view::npos)
        return 0;
    std::string_view name = text.substr(1, end - 1);
    static constexpr std::pair<std::string_view, char> predefined[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    for (auto [entity, c] : predefined)
        if (name == entity) {
            out += c;
            return end + 1;
        }
    if (name.size() < 2 || name[0] != '#')
        return 0;
    bool hex = name[1] == 'x';
    std::string_view digits = name.substr(hex ? 2 : 1);
    unsigned long code = 0;
    auto [stop, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
    if (digits.empty() || failure != std::errc() || stop != digits.data() + digits.size() || code == 0 || code > 0x10FFFF
        || (code >= 0xD800 && code < 0xE000))
        return 0;
    appendUtf8(out, static_cast<wchar_t>(code));
    return end + 1;
}

// Text as it is written, with its references resolved; the reader expands nothing else.
bool unescapeInto(std::string_view text, std::string& out, std::wstring& error)
{
    for (std::size_t i = 0; i < text.size();) {
        std::size_t amp = text.find('&', i);
        out.append(text.substr(i, amp - i));
        if (amp == std::string_view::npos)
            break;
        std::size_t read = appendReference(text.substr(amp), out);
        if (read == 0) {
            std::size_t semicolon = text.find(';', amp);
            std::size_t length = semicolon == std::string_view::npos ? text.size() - amp : semicolon - amp + 1;
            std::string_view shown = text.substr(amp, std::min<std::size_t>(length, 40));
            error = L"the entity reference \"" + fromUtf8(shown).value_or(L"&") + L"\" is not accepted";
            return false;
        }
        i = amp + read;
    }
    return true;
}

// The UTF-8 bytes of the element's own text, with references resolved, or nothing when it holds
// none; scratch keeps the bytes when they have to be put together. A text that comes first is
// held by the element itself (so most elements have no child node at all), the rest by the
// children from first on. textOnly tells an element found to hold no element, which then needs no
// walk of its children.
bool elementTextBytes(pugi::xml_node node, pugi::xml_node first, std::string& scratch,
                      std::optional<std::string_view>& bytes, bool& textOnly, std::wstring& error)
{
    const std::string_view held(node.value());
    textOnly = !first;
    if (!first) {
        if (!held.empty() && held.find('&') == std::string_view::npos)
            bytes = held;
        if (held.empty() || bytes)
            return true;
    }
    scratch.clear();
    bool any = !held.empty();
    if (any && !unescapeInto(held, scratch, error))
        return false;
    for (pugi::xml_node child = first; child; child = child.next_sibling()) {
        const pugi::xml_node_type type = child.type();
        if (type == pugi::node_pcdata) {
            if (!unescapeInto(child.value(), scratch, error))
                return false;
            any = true;
        } else if (type == pugi::node_cdata) {
            scratch += child.value();
            any = true;
        }
    }
    if (any)
        bytes = scratch;
    return true;
}

// The element of the id with the text of the UTF-8 bytes, or null when they are not UTF-8.
sDETreeRep* newElement(TreeElements& elements, int id, const std::optional<std::string_view>& bytes, std::wstring& error)
{
    if (!bytes)
        return elements.withoutText(id);
    // No UTF-8 sequence is shorter than its character, so the bytes' count is room enough.
    OwnedTree element(elements.withRoom(id, bytes->size()));
    const std::ptrdiff_t length = decodeUtf8(*bytes, element->text);
    if (length < 0) {
        error = L"the text of an element is not UTF-8";
        return nullptr;
    }
    element->text[length] = L'\0';
    return element.release();
}

// The bytes pugixml prints, handed on until the output refuses them.
class OutputWriter : public pugi::xml_writer {
public:
    explicit OutputWriter(XmlOutput& out)
        : out_(out)
    {
    }
    void write(const void* data, std::size_t size) override
    {
        taken_ = taken_ && out_.append(static_cast<const char*>(data), size);
    }
    bool taken() const { return taken_; }

private:
    XmlOutput& out_;
    bool taken_ = true;
};

class StringOutput : public XmlOutput {
public:
    explicit StringOutput(std::string& text)
        : text_(text)
    {
    }
    bool expect(std::size_t size) override
    {
        text_.reserve(text_.size() + size);
        return true;
    }
    bool append(const char* bytes, std::size_t size) override
    {
        text_.append(bytes, size);
        return true;
    }

private:
    std::string& text_;
};

// The UTF-8 names of the ids a tree uses, each made once per text.
class ElementNames {
public:
    explicit ElementNames(const NameTable& names)
        : names_(names)
    {
    }
    // Null with the reason in error when the id cannot name an element.
    const std::string* of(int id, std::wstring& error)
    {
        auto found = made_.find(id);
        if (found == made_.end()) {
            std::optional<std::string> name = elementName(names_, id, error);
            if (!name)
                return nullptr;
            found = made_.emplace(id, std::move(*name)).first;
        }
        return &found->second;
    }

private:
    const NameTable& names_;
    std::unordered_map<int, std::string> made_;
};

// The text in UTF-8 into out, and the count of its characters that pugixml writes as references
// (each at most five bytes for one): markup characters and control characters.
std::size_t toEscapedUtf8(const wchar_t* text, std::string& out)
{
    out.clear();
    std::size_t escaped = 0;
    for (; *text; ++text) {
        const wchar_t c = *text;
        if (static_cast<char32_t>(c) < 0x80) {
            out += static_cast<char>(c);
            escaped += c == L'&' || c == L'<' || c == L'>' || (c < 0x20 && c != L'\t' && c != L'\n');
        } else {
            appendUtf8(out, c);
        }
    }
    return escaped;
}

// The bytes an element takes as pugixml indents it at the depth: its own lines without its text
// and children's. An element with a text and children (which the engine does not write) is
// counted as if its text stood alone.
std::size_t printedSize(const sDETreeRep* element, std::size_t nameSize, int depth)
{
    const std::size_t indent = 2 * static_cast<std::size_t>(depth);
    if (element->child)
        return 2 * indent + 2 * nameSize + 7;
    if (element->text)
        return indent + 2 * nameSize + 6;
    return indent + nameSize + 5;
}

} // namespace

namespace {

// No escapes: references are resolved strictly here, so that an unknown entity is an error rather
// than text.
constexpr unsigned parseOptions =
    pugi::parse_cdata | pugi::parse_doctype | pugi::parse_ws_pcdata_single | pugi::parse_embed_pcdata;

bool withinSize(std::size_t size, std::wstring& error)
{
    if (size <= maxDocumentBytes)
        return true;
    error = L"the document is larger than " + std::to_wstring(maxDocumentBytes >> 20) + L" MB";
    return false;
}

// The tree of the parsed document.
sDETreeRep* treeOf(NameTable& names, const pugi::xml_document& document, const pugi::xml_parse_result& parsed,
                   std::wstring& error)
{
    if (!parsed) {
        error = L"the document is not well-formed XML: " + widened(parsed.description()) + L" at byte "
            + std::to_wstring(parsed.offset);
        return nullptr;
    }
    pugi::xml_node root;
    for (pugi::xml_node node : document.children()) {
        if (node.type() == pugi::node_doctype) {
            error = L"a document type declaration is not accepted";
            return nullptr;
        }
        if (node.type() != pugi::node_element || root) {
            error = L"the document holds more than its root element";
            return nullptr;
        }
        root = node;
    }
    if (!root) {
        error = L"the document holds no element";
        return nullptr;
    }

    ElementIds ids(names);
    // A document's elements are made together and mostly freed together.
    TreeElements elements(std::size_t{64} << 10);
    std::string scratch;
    bool textOnly = false;
    auto makeElement = [&](pugi::xml_node node, pugi::xml_node first) -> sDETreeRep* {
        int id = ids.of(node.name(), error);
        std::optional<std::string_view> text;
        if (id == 0 || !elementTextBytes(node, first, scratch, text, textOnly, error))
            return nullptr;
        return newElement(elements, id, text, error);
    };
    OwnedTree tree(makeElement(root, root.first_child()));
    if (!tree)
        return nullptr;
    // The elements still open, outermost first, each with the next of its children to read and
    // the place for the element of that child. Documents choose their depth, so the walk keeps
    // its own stack; it reads the document in order, so that the tree is made, and later freed,
    // in the order in which the document lies in memory.
    struct Open {
        pugi::xml_node next;
        sDETreeRep** tail;
    };
    std::vector<Open> open{{root.first_child(), &tree->child}};
    while (!open.empty()) {
        pugi::xml_node child = open.back().next;
        while (child && child.type() != pugi::node_element)
            child = child.next_sibling();
        if (!child) {
            open.pop_back();
            continue;
        }
        if (open.size() >= static_cast<std::size_t>(maxElementDepth)) {
            error = L"elements are nested deeper than " + std::to_wstring(maxElementDepth);
            return nullptr;
        }
        const pugi::xml_node first = child.first_child();
        sDETreeRep* element = makeElement(child, first);
        if (!element)
            return nullptr;
        Open& parent = open.back();
        parent.next = child.next_sibling();
        *parent.tail = element;
        parent.tail = &element->next;
        if (!textOnly)
            open.push_back({first, &element->child});
    }
    return ids.bind(tree.get(), error) ? tree.release() : nullptr;
}

} // namespace

sDETreeRep* parseXml(NameTable& names, const void* bytes, std::size_t size, std::wstring& error)
{
    if (!withinSize(size, error))
        return nullptr;
    pugi::xml_document document;
    return treeOf(names, document, document.load_buffer(bytes, size, parseOptions, pugi::encoding_auto), error);
}

sDETreeRep* parseXmlInPlace(NameTable& names, void* bytes, std::size_t size, std::wstring& error)
{
    if (!withinSize(size, error))
        return nullptr;
    pugi::xml_document document;
    return treeOf(names, document, document.load_buffer_inplace(bytes, size, parseOptions, pugi::encoding_auto),
                  error);
}

bool writeXml(const NameTable& names, const sDETreeRep* tree, XmlOutput& out, std::wstring& error)
{
    if (!tree) {
        error = L"there is no tree";
        return false;
    }
    pugi::xml_document document;
    ElementNames elementNames(names);
    std::string text;
    // The length of the text, counted while the document is made so that the output is sized
    // once.
    std::size_t size = 0;
    auto append = [&](pugi::xml_node parent, const sDETreeRep* element, int depth) -> pugi::xml_node {
        const std::string* name = elementNames.of(element->id, error);
        if (!name)
            return {};
        pugi::xml_node node = parent.append_child(name->c_str());
        size += printedSize(element, name->size(), depth);
        if (element->text) {
            const std::size_t escaped = toEscapedUtf8(element->text, text);
            node.append_child(pugi::node_pcdata).set_value(text.c_str());
            size += text.size() + 4 * escaped;
        }
        return node;
    };
    pugi::xml_node root = append(document, tree, 0);
    if (!root)
        return false;
    struct Pending {
        const sDETreeRep* element;
        pugi::xml_node node;
        int depth;
    };
    std::vector<Pending> pending{{tree, root, 1}};
    while (!pending.empty()) {
        Pending p = pending.back();
        pending.pop_back();
        for (const sDETreeRep* child = p.element->child; child; child = child->next) {
            if (p.depth >= maxElementDepth) {
                error = L"elements are nested deeper than " + std::to_wstring(maxElementDepth);
                return false;
            }
            pugi::xml_node node = append(p.node, child, p.depth);
            if (!node)
                return false;
            pending.push_back({child, node, p.depth + 1});
        }
    }
    OutputWriter writer(out);
    const bool expected = out.expect(size);
    if (expected)
        root.print(writer, "  ", pugi::format_indent, pugi::encoding_utf8);
    if (!expected || !writer.taken()) {
        error = L"there is no room for the text";
        return false;
    }
    return true;
}

bool writeXml(const NameTable& names, const sDETreeRep* tree, std::string& text, std::wstring& error)
{
    StringOutput out(text);
    return writeXml(names, tree, out, error);
}

} // namespace de
