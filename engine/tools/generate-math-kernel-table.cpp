// Writes the engine's kernel table from the kernel's public headers, so that every function the
// kernel exports has its entry as soon as it is declared.
//
// generate-math-kernel-table TABLE_HEADER ENTRY_LIST KERNEL_HEADER...
//   TABLE_HEADER  the public header with struct DEMathKernel: one member per exported MK function,
//                 named without the MK prefix, then the entries the engine supplies itself;
//   ENTRY_LIST    DE_KERNEL_ENTRY(Name) once per exported function, for the engine to fill the table.
// A kernel function is declared on one line: MK_EXPORT <return type> MK<Name>(<arguments>);
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <set>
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
};

bool readEntries(const std::filesystem::path& header, std::vector<Entry>& entries, std::set<std::string>& names)
{
    static const std::regex declaration(R"(^\s*MK_EXPORT\s+(.+?)\s*\bMK(\w+)\s*\((.*)\)\s*;)");
    std::ifstream in(header);
    if (!in) {
        std::cerr << "cannot read " << header << "\n";
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        std::smatch m;
        if (!std::regex_search(line, m, declaration))
            continue;
        if (!names.insert(m[2]).second) {
            std::cerr << header << ": MK" << m[2] << " is declared twice\n";
            return false;
        }
        entries.push_back({m[1], m[2], m[3]});
    }
    return true;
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
    std::set<std::string> names;
    for (const auto& h : headers)
        if (!readEntries(h, entries, names))
            return 1;
    for (const auto& e : kEngineEntries)
        if (names.count(e.name)) {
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
