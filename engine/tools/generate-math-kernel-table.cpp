// Writes the engine's kernel table from the kernel's public headers, so that every function the
// kernel exports has its entry as soon as it is declared.
//
// generate-math-kernel-table TABLE_HEADER ENTRY_LIST KERNEL_HEADER...
//   TABLE_HEADER  the public header with struct DEMathKernel: one member per exported MK function,
//                 named without the MK prefix, then the entries the engine supplies itself;
//   ENTRY_LIST    DE_KERNEL_ENTRY(Name) once per exported function, for the engine to fill the table.
// A kernel function is declared on one line: MK_EXPORT <return type> MK<Name>(<arguments>);
// Any other line that names MK_EXPORT outside a comment or a preprocessor line, and a function
// declared twice, fail the build with the header and line.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Entry {
    std::string returnType;
    std::string name;
    std::string arguments;
};

// Entries the kernel does not export; the engine implements them over the kernel's functions.
const Entry kEngineEntries[] = {
    {"int", "AreVectorsEqual3", "const sMKVector3* a, const sMKVector3* b"},
    {"int", "AreLineSubsetsEqual3", "const sMKLineSubset3* a, const sMKLineSubset3* b"},
};

// A header's lines with comments blanked out, so that a commented-out declaration or a comment
// that names MK_EXPORT is no declaration; preprocessor lines, with their continuations, are empty.
class CodeLines {
public:
    explicit CodeLines(std::istream& in)
        : in_(in)
    {
    }

    bool next(std::string& code)
    {
        std::string line;
        if (!std::getline(in_, line))
            return false;
        ++number;
        bool directive = inDirective_ || (!inComment_ && startsDirective(line));
        inDirective_ = directive && !line.empty() && line.back() == '\\';
        code = withoutComments(line);
        if (directive)
            code.clear();
        return true;
    }

    int number = 0;

private:
    static bool startsDirective(const std::string& line)
    {
        auto first = line.find_first_not_of(" \t");
        return first != std::string::npos && line[first] == '#';
    }

    std::string withoutComments(const std::string& line)
    {
        std::string code;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (inComment_) {
                if (line.compare(i, 2, "*/") == 0) {
                    inComment_ = false;
                    ++i;
                }
                continue;
            }
            if (line.compare(i, 2, "//") == 0)
                break;
            if (line.compare(i, 2, "/*") == 0) {
                inComment_ = true;
                code += ' ';
                ++i;
                continue;
            }
            code += line[i];
        }
        return code;
    }

    std::istream& in_;
    bool inComment_ = false;
    bool inDirective_ = false;
};

// The arguments' parentheses pair up and no second declaration hides among them.
bool isArgumentList(const std::string& arguments)
{
    int depth = 0;
    for (char c : arguments) {
        depth += c == '(' ? 1 : c == ')' ? -1 : 0;
        if (depth < 0 || c == ';')
            return false;
    }
    return depth == 0;
}

struct Place {
    std::string header;
    int line;
};

std::ostream& operator<<(std::ostream& out, const Place& p)
{
    return out << p.header << ":" << p.line;
}

// Every line that names MK_EXPORT must be one whole declaration: a declaration the table left out
// would only show when a module looks for its entry.
bool readEntries(const std::filesystem::path& header, std::vector<Entry>& entries, std::map<std::string, Place>& declared)
{
    static const std::regex exportWord(R"(\bMK_EXPORT\b)");
    static const std::regex declaration(R"(^\s*MK_EXPORT\s+(.+?)\s*\bMK(\w+)\s*\((.*)\)\s*;\s*$)");
    std::ifstream in(header);
    if (!in) {
        std::cerr << "cannot read " << header.string() << "\n";
        return false;
    }
    bool sound = true;
    CodeLines lines(in);
    std::string code;
    while (lines.next(code)) {
        auto words = std::distance(std::sregex_iterator(code.begin(), code.end(), exportWord), std::sregex_iterator());
        if (words == 0)
            continue;
        Place here{header.string(), lines.number};
        std::smatch m;
        if (words > 1 || !std::regex_match(code, m, declaration) || !isArgumentList(m[3])) {
            std::cerr << here << ": not one whole MK_EXPORT declaration on one line: " << code << "\n";
            sound = false;
            continue;
        }
        if (auto [first, added] = declared.emplace(m[2], here); !added) {
            std::cerr << here << ": MK" << m[2] << " is declared twice (first at " << first->second << ")\n";
            sound = false;
            continue;
        }
        entries.push_back({m[1], m[2], m[3]});
    }
    return sound;
}

void writeMember(std::ostream& out, const Entry& e)
{
    out << "    " << e.returnType << " (*" << e.name << ")(" << e.arguments << ");\n";
}

// Leaves an unchanged file alone, so that regenerating does not rebuild what includes it.
bool writeIfChanged(const std::filesystem::path& path, const std::string& text)
{
    std::ifstream old(path);
    if (old) {
        std::stringstream current;
        current << old.rdbuf();
        if (current.str() == text)
            return true;
    }
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::cerr << "usage: generate-math-kernel-table TABLE_HEADER ENTRY_LIST KERNEL_HEADER...\n";
        return 1;
    }
    std::vector<std::filesystem::path> headers(argv + 3, argv + argc);
    std::sort(headers.begin(), headers.end());

    std::vector<Entry> entries;
    std::map<std::string, Place> declared;
    bool sound = true;
    for (const auto& h : headers)
        sound = readEntries(h, entries, declared) && sound;
    if (!sound)
        return 1;
    for (const auto& e : kEngineEntries)
        if (declared.count(e.name)) {
            std::cerr << "the kernel now exports MK" << e.name << "; drop the engine's own entry\n";
            return 1;
        }

    std::ostringstream table;
    table << "/* Generated from the kernel's public headers by generate-math-kernel-table. */\n"
          << "#ifndef KX3DE_DE_MATH_KERNEL_H\n#define KX3DE_DE_MATH_KERNEL_H\n\n";
    for (const auto& h : headers)
        table << "#include <kx3mk/" << h.filename().string() << ">\n";
    table << "\n/* The kernel's functions as the engine hands them out: one member per exported MK\n"
          << "   function, named without the prefix, then the entries the engine supplies. */\n"
          << "typedef struct DEMathKernel {\n";
    for (const auto& e : entries)
        writeMember(table, e);
    table << "\n";
    for (const auto& e : kEngineEntries)
        writeMember(table, e);
    table << "} DEMathKernel;\n\n#endif\n";

    std::ostringstream list;
    for (const auto& e : entries)
        list << "DE_KERNEL_ENTRY(" << e.name << ")\n";

    if (!writeIfChanged(argv[1], table.str()) || !writeIfChanged(argv[2], list.str())) {
        std::cerr << "cannot write the kernel table\n";
        return 1;
    }
    return 0;
}
