// Writes the seed documents of the document fuzz target into the folder given: for each class the
// modules register, a document with one object of it among a small figure (free points, lines
// through two of them, planes through three), every input and output attribute the object takes
// filled with objects of the kind the attribute names. The documents are made, recomputed and
// saved through the engine, so each one is what a user's save of such a figure holds. Answers 1
// when a class cannot be made in a document, a seed cannot be written, or a seed does not read
// back fully into a document that saves the same bytes twice.
#include "document-engine.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The registered classes, then the attributes of inputs and outputs, from the modules' key lists.
const wchar_t* const kClasses[] = {
#define DOCUMENT_CLASS(key) key,
#define DOCUMENT_ATTRIBUTE(key)
#include "document-keys.inc"
#undef DOCUMENT_CLASS
#undef DOCUMENT_ATTRIBUTE
};
const wchar_t* const kAttributes[] = {
#define DOCUMENT_CLASS(key)
#define DOCUMENT_ATTRIBUTE(key) key,
#include "document-keys.inc"
#undef DOCUMENT_CLASS
#undef DOCUMENT_ATTRIBUTE
};

// Classes made only with creation data, never read from a document: a print job.
const std::wstring_view kNotInDocuments[] = {L"print"};

int key(const std::wstring& text)
{
    return DEGetStringIndex(text.c_str(), 0);
}

sDEObject* relate(sDEObject* document, const wchar_t* relationClass, const std::vector<sDEObject*>& inputs,
                  const wchar_t* output, const wchar_t* outputClass)
{
    sDEObject* relation = DECreateObject(key(relationClass), document, nullptr);
    if (!inputs.empty())
        DESetAttribute(relation, key(L"in_points"), static_cast<int>(inputs.size()),
                       const_cast<sDEObject**>(inputs.data()));
    sDEObject* out = DECreateObject(key(outputClass), document, nullptr);
    DESetAttribute(relation, key(output), 1, &out);
    DEProcessMessage(relation, de::id::link_attributes, nullptr);
    DEScheduleOperate(relation);
    return out;
}

struct Figure {
    std::vector<sDEObject*> points, lines, planes;
};

Figure makeFigure(sDEObject* document)
{
    Figure figure;
    const wchar_t* positions[] = {L"(0,0,0,1)", L"(1,0,0,1)", L"(0,1,0,1)", L"(0,0,1,1)", L"(1,1,1,1)"};
    for (const wchar_t* position : positions) {
        sDEObject* relation = DECreateObject(key(L"free_point_in_space3"), document, nullptr);
        sDEObject* point = DECreateObject(key(L"point3"), document, nullptr);
        DESetAttribute(relation, key(L"out_point"), 1, &point);
        DEProcessMessage(relation, de::id::link_attributes, nullptr);
        DEElement element{key(L"position"), position};
        DEProcessMessage(relation, de::id::parse_element, &element);
        DEScheduleOperate(relation);
        figure.points.push_back(point);
    }
    const auto& p = figure.points;
    figure.lines = {relate(document, L"line_by_two_points3", {p[0], p[1]}, L"out_line", L"line3"),
                    relate(document, L"line_by_two_points3", {p[2], p[3]}, L"out_line", L"line3")};
    figure.planes = {relate(document, L"plane_by_three_points3", {p[0], p[1], p[2]}, L"out_plane", L"plane3"),
                     relate(document, L"plane_by_three_points3", {p[1], p[2], p[3]}, L"out_plane", L"plane3")};
    return figure;
}

// The class of the objects an attribute named in_<kind> or out_<kind> of an object of the class
// holds; 0 when none. A label's object is of the kind the label's class names.
int kindOf(std::wstring_view className, std::wstring attribute)
{
    constexpr std::wstring_view label = L"label_of_";
    if (attribute == L"in_object" && className.starts_with(label))
        attribute = L"in_" + std::wstring(className.substr(label.size()));
    static const std::map<std::wstring, std::wstring> named = {
        {L"center", L"point3"}, {L"origin", L"point3"}, {L"end", L"point3"},   {L"object", L"point3"},
        {L"driver", L"point3"}, {L"tracer", L"point3"}, {L"axis", L"line3"},   {L"support", L"plane3"},
        {L"circle", L"conic3"}, {L"sphere", L"quadric3"}, {L"segment", L"subline3"}, {L"arc", L"subconic3"},
        {L"surface", L"quadric3"}, {L"coord", L"real"}, {L"radius", L"real"}, {L"factor", L"real"},
        {L"angle", L"real"}, {L"ratio_object", L"real"}};
    std::wstring kind = attribute.substr(attribute.find(L'_') + 1);
    if (kind.size() > 1 && kind.back() == L's')
        kind.pop_back();
    if (const auto found = named.find(kind); found != named.end())
        kind = found->second;
    for (const std::wstring& name : {kind, kind + L"3"})
        if (const int id = key(name); id > 0 && DEGetClassMessageProc(id))
            return id;
    return 0;
}

// The pool's objects for the attribute, made anew where the figure has none of its kind.
std::vector<sDEObject*> objectsFor(sDEObject* document, const Figure& figure, bool input, int kind, int count)
{
    const std::vector<sDEObject*>* pool = !input                 ? nullptr
                                          : kind == key(L"point3") ? &figure.points
                                          : kind == key(L"line3")  ? &figure.lines
                                          : kind == key(L"plane3") ? &figure.planes
                                                                   : nullptr;
    std::vector<sDEObject*> objects;
    for (int i = 0; i < count; ++i)
        objects.push_back(pool && i < static_cast<int>(pool->size()) ? (*pool)[static_cast<std::size_t>(i)]
                                                                     : DECreateObject(kind, document, nullptr));
    return objects;
}

// Fills each attribute the object takes, with the largest count it takes up to five.
void fill(std::wstring_view className, sDEObject* object, sDEObject* document, const Figure& figure)
{
    for (const wchar_t* name : kAttributes) {
        const int attribute = key(name);
        const int kind = kindOf(className, name);
        if (attribute <= 0 || kind <= 0)
            continue;
        for (int count = 5; count >= 1; --count) {
            DEQueryAttributeArity arity{count, attribute};
            if (DEProcessMessage(object, de::id::query_attribute_arity, &arity) != 1)
                continue;
            std::vector<sDEObject*> objects =
                objectsFor(document, figure, std::wstring_view(name).starts_with(L"in_"), kind, count);
            DESetAttribute(object, attribute, count, objects.data());
            break;
        }
    }
    DEProcessMessage(object, de::id::link_attributes, nullptr);
    DEScheduleOperate(object);
}

// An open and a save of the text: null when the document reads fully, else what is wrong.
const char* reopen(const std::string& text, std::string& saved)
{
    namespace engine = document_engine;
    bool settled = true;
    const engine::Read read = engine::read(text, settled);
    if (!read.document)
        return "does not read back";
    const bool written = engine::write(read.document, saved);
    const bool closed = engine::close(read.document);
    if (!settled || !closed)
        return "reads back into tasks that do not end";
    if (read.status != DE_PARSE_COMPLETE)
        return "reads back only in part";
    return written ? nullptr : "reads back into a document that is not written";
}

// What is wrong when a saved document is opened and saved twice; null when it reads fully each
// time and its second save has the bytes of the first. (The first save of objects made without a
// document may differ from a save of what was read: a trace made in code has no ring yet.)
const char* readBack(const std::string& text)
{
    std::string first, second;
    if (const char* fault = reopen(text, first))
        return fault;
    if (const char* fault = reopen(first, second))
        return fault;
    return second == first ? nullptr : "reads back into a document whose saves differ";
}

} // namespace

int main(int argc, char** argv)
{
    namespace engine = document_engine;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    if (!engine::start(true)) {
        std::fprintf(stderr, "the engine does not start with the modules\n");
        return 1;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    int failed = 0;
    for (const wchar_t* name : kClasses) {
        if (std::find(std::begin(kNotInDocuments), std::end(kNotInDocuments), name) != std::end(kNotInDocuments))
            continue;
        sDEObject* document = DECreateObject(engine::documentClass(), nullptr, nullptr);
        const Figure figure = makeFigure(document);
        sDEObject* object = DECreateObject(key(name), document, nullptr);
        std::string text;
        if (object)
            fill(name, object, document, figure);
        const bool settled = engine::settle();
        const bool written = object && engine::write(document, text);
        engine::close(document);
        const std::string file(name, name + std::wcslen(name));
        if (!object || !settled || !written) {
            std::fprintf(stderr, "no seed for %s: %s\n", file.c_str(),
                         !object ? "no object of it in a document" : !settled ? "the tasks do not end" : "not written");
            failed = 1;
            continue;
        }
        std::ofstream(folder / (file + ".kx3"), std::ios::binary) << text;
        if (const char* fault = readBack(text)) {
            std::fprintf(stderr, "the seed of %s %s\n", file.c_str(), fault);
            failed = 1;
        }
    }
    DETerminate();
    return failed;
}
