// Every kernel reader of outside text, each with its writer and what "the same value" means for
// its kind. The fuzz targets run the readers of one family on every input, the stress test runs
// every reader on large texts. A reader joins with one line in kTextForms; a family of its own
// also takes its name in the list of CMakeLists.txt here and a seed list, seeds/<family>.txt.
//
// A reader must answer its success or failure code, move end only on success and then within the
// text, and a text that reads must write back to a text that reads to the same value. A broken
// rule throws Broken, which a fuzz target lets end the process.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "kinds.h"
#include "kx3mk/kx3mk.h"

#include "algebra/linear-algebra.h"
#include "conics/conic3.h"
#include "conics/five-point-conics.h"
#include "conics/point-on-circle-arc-rep.h"
#include "core/real-traits.h"
#include "core/scalar.h"
#include "curves/parameters.h"
#include "expressions/expression.h"
#include "linear/line2.h"
#include "linear/line3.h"
#include "linear/linear-parameter-reps.h"
#include "linear/plane3.h"
#include "linear/point-in-polygon-rep.h"
#include "linear/point.h"
#include "nets/folding-context.h"
#include "nets/net-text.h"
#include "nets/net.h"
#include "transformations/projective-transformation.h"

namespace text_forms {

struct Broken : std::logic_error {
    using std::logic_error::logic_error;
};

inline void require(bool holds, const char* form, const char* rule)
{
    if (!holds)
        throw Broken(std::string(form) + ": " + rule);
}

// The input of a fuzz target as a reader's text: UTF-8 where the bytes form it, any other byte
// as the character of its own code, up to the first zero.
inline std::wstring wideText(const std::uint8_t* data, std::size_t size)
{
    std::wstring text;
    text.reserve(size);
    for (std::size_t i = 0; i < size && data[i] != 0;) {
        const unsigned lead = data[i];
        const std::size_t length = lead < 0x80                  ? 1
                                   : lead >= 0xc2 && lead < 0xe0 ? 2
                                   : lead >= 0xe0 && lead < 0xf0 ? 3
                                   : lead >= 0xf0 && lead < 0xf5 ? 4
                                                                 : 0;
        unsigned code = length == 1 ? lead : lead & (0x7fu >> length);
        bool valid = length != 0 && i + length <= size;
        for (std::size_t k = 1; valid && k < length; ++k) {
            valid = (data[i + k] & 0xc0) == 0x80;
            code = code << 6 | (data[i + k] & 0x3fu);
        }
        const unsigned shortest = length == 3 ? 0x800 : length == 4 ? 0x10000 : 0;
        valid = valid && code >= shortest && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff);
        text += static_cast<wchar_t>(valid ? code : lead);
        i += valid ? length : 1;
    }
    return text;
}

struct Sink {
    std::vector<std::wstring> texts;
    sMKOutStream stream{&Sink::put, this};

    static void put(void* context, const wchar_t* text, int length)
    {
        static_cast<Sink*>(context)->texts.emplace_back(text, static_cast<std::size_t>(length));
    }
};

// The one text a writer hands over for a value just read: it must write it, in one call.
template <class Write>
std::wstring written(const char* form, Write&& write, int success = 0)
{
    Sink sink;
    require(write(&sink.stream) == success, form, "a value read from text is not written");
    require(sink.texts.size() == 1, form, "the writer does not make exactly one call");
    return sink.texts.front();
}

// The answer and end position of a reader that reads text: 0 with end inside the text after at
// least one character, or -1 with end at the text.
inline void requireEnd(const char* form, int answer, const std::wstring& text, const wchar_t* end)
{
    require(answer == 0 || answer == -1, form, "the reader answers neither 0 nor -1");
    if (answer == 0)
        require(end > text.c_str() && end <= text.c_str() + text.size(), form, "end is outside the text read");
    else
        require(end == text.c_str(), form, "a failed read moves end");
}

// The reading of a handle kind: the text into a new value, and when that succeeds, the value's
// text into another one, which must be the same: same(first, second) for kinds whose numbers
// change on the way (scaled, or converted and back), else the same text written from both.
template <class Handle, auto parse, auto serialize, auto same = nullptr>
int readBack(const char* form, const std::wstring& text)
{
    using Value = mk::ClassOf<Handle>;
    Value first{};
    Handle* handle = mk::toHandle<Handle>(&first);
    const wchar_t* end = nullptr;
    const int answer = parse(handle, text.c_str(), &end);
    requireEnd(form, answer, text, end);
    if (answer != 0)
        return answer;
    const std::wstring once = written(form, [&](sMKOutStream* out) { return serialize(handle, out); });
    Value second{};
    Handle* again = mk::toHandle<Handle>(&second);
    require(parse(again, once.c_str(), &end) == 0, form, "the text written does not read back");
    require(end == once.c_str() + once.size(), form, "the text written is not read to its end");
    if constexpr (std::is_null_pointer_v<decltype(same)>)
        require(written(form, [&](sMKOutStream* out) { return serialize(again, out); }) == once, form,
                "the text read back writes another text");
    else
        require(same(first, second), form, "the text read back is another value");
    return 0;
}

template <class Point>
bool samePoint(const Point& a, const Point& b)
{
    return mk::LinearSystems::arePointsEqual(a, b, mk::Epsilon);
}

template <class Line>
bool sameLine(const Line& a, const Line& b)
{
    return mk::LinearSystems::areLinesEqual(a, b, mk::Epsilon);
}

inline bool samePlane(const mk::LinearSystems::Plane3& a, const mk::LinearSystems::Plane3& b)
{
    return mk::LinearSystems::arePlanesEqual(a, b, mk::Epsilon);
}

// Unit vectors both: read back, they differ in the last places at most.
template <class Parameter>
bool sameParameter(const Parameter& a, const Parameter& b)
{
    for (std::size_t i = 0; i < std::size(a.t); ++i)
        if (!mk::Traits::areEqual(a.t[i], b.t[i], mk::Epsilon))
            return false;
    return true;
}

// A plain record rather than a handle; written in its folded form.
inline int readRegularPolygonSymbol(const char* form, const std::wstring& text)
{
    MKRegularPolygonSymbol first{0, 0};
    const wchar_t* end = nullptr;
    const int answer = MKParseRegularPolygonSymbol(&first, text.c_str(), &end);
    requireEnd(form, answer, text, end);
    if (answer != 0)
        return answer;
    require(first.p >= 3 && first.q >= 1 && first.q <= first.p / 2, form, "the symbol read is not folded");
    const std::wstring once = written(form, [&](sMKOutStream* out) { return MKSerializeRegularPolygonSymbol(&first, out); });
    MKRegularPolygonSymbol second{0, 0};
    require(MKParseRegularPolygonSymbol(&second, once.c_str(), &end) == 0, form, "the text written does not read back");
    require(second.p == first.p && second.q == first.q, form, "the text read back is another symbol");
    return 0;
}

// A plain record rather than a handle, written as its name.
inline int readReferencePolyhedronSymbol(const char* form, const std::wstring& text)
{
    MKReferencePolyhedronSymbol first{0};
    const wchar_t* end = nullptr;
    const int answer = MKParseReferencePolyhedronSymbol(&first, text.c_str(), &end);
    requireEnd(form, answer, text, end);
    if (answer != 0)
        return answer;
    const std::wstring once =
        written(form, [&](sMKOutStream* out) { return MKSerializeReferencePolyhedronSymbol(&first, out); });
    MKReferencePolyhedronSymbol second{0};
    require(MKParseReferencePolyhedronSymbol(&second, once.c_str(), &end) == 0 && end == once.c_str() + once.size(),
            form, "the name written does not read back");
    require(second.id == first.id, form, "the name read back is another solid");
    return 0;
}

// Numbers that went through a conversion and back: rotations through their quaternions, hinge
// angles through degrees.
inline bool near(double a, double b)
{
    return std::fabs(a - b) <= 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

template <class Mapping>
bool samePlacement(const Mapping& a, const Mapping& b)
{
    for (int i = 0; i < 3; ++i) {
        if (!near(a.translation[i], b.translation[i]))
            return false;
        for (int j = 0; j < 3; ++j)
            if (!near(a.rotation[i][j], b.rotation[i][j]))
                return false;
    }
    return true;
}

// The same faces with the same shapes, tags and placements, glued along the same edges at the
// same angles.
inline bool sameNet(const mk::Nets::Net& a, const mk::Nets::Net& b)
{
    if (a.faces.size() != b.faces.size() || a.referenceFace != b.referenceFace)
        return false;
    for (std::size_t i = 0; i < a.faces.size(); ++i) {
        const auto& f = *a.faces[i];
        const auto& g = *b.faces[i];
        if (f.shapeText != g.shapeText || f.tag != g.tag || f.vertices.size() != g.vertices.size() ||
            f.edges.size() != g.edges.size() || !samePlacement(f.mapping, g.mapping) || !near(f.mapping.scale, g.mapping.scale))
            return false;
        for (std::size_t k = 0; k < f.edges.size(); ++k) {
            const auto* s = f.edges[k]->twin;
            const auto* t = g.edges[k]->twin;
            if (!s != !t || (s && (s->face->index != t->face->index || s->index != t->index || !near(f.edges[k]->angle, g.edges[k]->angle))))
                return false;
        }
    }
    return true;
}

// The scale is read but not written: the root keeps its own when the context is operated.
inline bool sameContext(const mk::Nets::FoldingContext& a, const mk::Nets::FoldingContext& b)
{
    if (a.links.size() != b.links.size() || !samePlacement(a.mapping, b.mapping))
        return false;
    for (std::size_t i = 0; i < a.links.size(); ++i) {
        const auto& k = a.links[i];
        const auto& l = b.links[i];
        if (k.parentFace != l.parentFace || k.childFace != l.childFace || k.parentEdge != l.parentEdge ||
            k.childEdge != l.childEdge || !near(k.opening, l.opening))
            return false;
    }
    return true;
}

// A conic read from text writes a text that reads to the same conic: the same frame for a pair
// of lines or a line; for a proper conic, which is fitted again through its element points on
// every reading, the same elements up to rounding, the vector up to its sign. A conic that the
// writer cannot write (a kind no text has, a fit that failed, a proper conic without elements)
// sends one empty text. The fit loses about as many digits as three of its five points come near
// to lying on one line: a conic so thin that three of them do at 20 bits, or that the fit judges
// otherwise when read back (another kind, affine kind or none), is not compared.
inline bool sameElements(const double (&a)[12], const double (&b)[12])
{
    double size = 0, points = 0, plus = 0, minus = 0;
    for (int i = 0; i < 12; ++i)
        size = std::max({size, std::fabs(a[i]), std::fabs(b[i])});
    for (int i = 0; i < 8; ++i)
        points = std::max(points, std::fabs(a[i] - b[i]));
    for (int i = 8; i < 12; ++i) {
        plus = std::max(plus, std::fabs(a[i] - b[i]));
        minus = std::max(minus, std::fabs(a[i] + b[i]));
    }
    const double tolerance = 1e-4 * size;
    return points <= tolerance && std::min(plus, minus) <= tolerance;
}

inline bool isThin(const double (&elements)[12])
{
    double points[5][4];
    if (mk::conic_detail::elementPoints(elements, points, mk::Epsilon) < 0)
        return true;
    for (auto& x : points)
        if (!mk::BasicLinearAlgebra::normalize(4, x, 1, mk::Epsilon))
            return true;
    return mk::conic_detail::firstCollinearTriple(4, points, 20) >= 0;
}

inline mk::LinearSystems::Point3 framePoint(const mk::QuadraticSystems::Conic3& conic, int k)
{
    mk::LinearSystems::Point3 point;
    point.x = conic.frame[k][0];
    point.y = conic.frame[k][1];
    point.z = conic.frame[k][2];
    point.w = conic.frame[k][3];
    return point;
}

inline int readConic(const char* form, const std::wstring& text)
{
    using Conic3 = mk::QuadraticSystems::Conic3;
    Conic3 first{};
    sMKConic3* handle = mk::toHandle<sMKConic3>(&first);
    const wchar_t* end = nullptr;
    const int answer = MKParseConic3(handle, text.c_str(), &end);
    requireEnd(form, answer, text, end);
    if (answer != 0)
        return answer;
    const std::wstring once = written(form, [&](sMKOutStream* out) { return MKSerializeConic3(handle, out); });
    double elements[12];
    const bool proper = first.kind == 0 && mk::QuadraticSystems::buildElementsFromConic(first, elements, mk::Epsilon);
    const bool writable = first.kind == 1 || first.kind == 2 || proper;
    require(once.empty() != writable, form, "the writer refuses a conic it can write, or writes one it cannot");
    if (once.empty())
        return 0;
    Conic3 second{};
    require(MKParseConic3(mk::toHandle<sMKConic3>(&second), once.c_str(), &end) == 0, form,
            "the text written does not read back");
    require(end == once.c_str() + once.size(), form, "the text written is not read to its end");
    if (!proper) {
        bool same = second.kind == first.kind;
        for (int k = 0; k < 3; ++k)
            same = same && samePoint(framePoint(first, k), framePoint(second, k));
        require(same, form, "the text read back is another line or pair of lines");
        return 0;
    }
    using QS = mk::QuadraticSystems;
    double again[12];
    if (!isThin(elements) && second.kind == 0
        && QS::affineKindOfConic3(second, mk::Epsilon) == QS::affineKindOfConic3(first, mk::Epsilon)
        && QS::buildElementsFromConic(second, again, mk::Epsilon))
        require(sameElements(elements, again), form, "the text read back is another conic");
    return 0;
}

struct Evaluation {
    int answer = 0;
    std::uint64_t bits = 0;
    int units[3] = {0, 0, 0};

    bool operator==(const Evaluation& other) const
    {
        return answer == other.answer && bits == other.bits && units[0] == other.units[0] &&
               units[1] == other.units[1] && units[2] == other.units[2];
    }
};

// rand draws from the standard generator: the same seed before every evaluation.
inline Evaluation evaluate(const sMKExpression* expression)
{
    mk::Real real;
    Evaluation e;
    std::srand(1);
    e.answer = MKEvaluateExpression(expression, mk::toHandle<sMKReal>(&real), e.units);
    e.bits = std::isnan(real.value) ? 0x7ff8000000000000u : std::bit_cast<std::uint64_t>(real.value);
    return e;
}

// The expression's text form is its source text. Every name of a compiled text is found at its
// index and set by name; the text written reads back to an expression with the same names, which
// takes the values by copy and evaluates to the same.
inline int readExpression(const char* form, const std::wstring& text)
{
    using E = mk::Expressions;
    E::Expression first;
    sMKExpression* expression = mk::toHandle<sMKExpression>(&first);
    const int compiled = MKInitializeExpression(expression, text.c_str());
    require(compiled == 0 || compiled == 1, form, "initialising answers neither 0 nor 1");

    E::variable_table variables;
    std::unique_ptr<E::compile_result> tree;
    std::ptrdiff_t position = -2;
    const int status = E::cr_compile(E::substring{text.c_str(), 0, static_cast<std::ptrdiff_t>(text.size())}, tree,
                                     variables, &position, 0);
    require((status == 1) == (compiled == 1) && (status == 1) == (tree != nullptr), form,
            "the compiler and the interface disagree");
    require(status == 1 ? position == -1 : position >= -1 && position <= static_cast<std::ptrdiff_t>(text.size()), form,
            "the error position is outside the text");

    const int count = MKGetNumberOfVariables(expression);
    require(count >= 0 && (compiled == 1 || count == 0), form, "an uncompiled text has variables");
    for (int i = 0; i < count; ++i) {
        const std::wstring name =
            written(form, [&](sMKOutStream* out) { return MKGetVariableName(expression, i, out); }, 1);
        require(MKGetVariableIndex(expression, name.c_str()) == i, form, "a name is not found at its index");
        mk::Real value;
        value.value = i + 0.5;
        const int units[3] = {0, i % 3, 0};
        require(MKSetVariableValueN(expression, name.c_str(), mk::toHandle<sMKReal>(&value), units) == 1, form,
                "a name cannot be set");
    }
    // Names come from outside too: the whole text as a name is found only where it is one.
    const int asName = MKGetVariableIndex(expression, text.c_str());
    require(asName >= -1 && asName < count, form, "a name is found outside the table");
    if (asName >= 0)
        require(written(form, [&](sMKOutStream* out) { return MKGetVariableName(expression, asName, out); }, 1) == text,
                form, "a name is found at the index of another");
    const Evaluation once = evaluate(expression);
    require(once.answer == 1 || once.answer == -1, form, "evaluating answers neither 1 nor -1");

    const std::wstring stored = written(form, [&](sMKOutStream* out) { return MKSerializeExpression(expression, out); });
    require(stored == text, form, "the text written is not the text read");
    E::Expression second;
    sMKExpression* again = mk::toHandle<sMKExpression>(&second);
    const wchar_t* end = nullptr;
    require(MKParseExpression(again, stored.c_str(), &end) == 0 && end == stored.c_str() + stored.size(), form,
            "the text written is not read to its end");
    require(MKGetNumberOfVariables(again) == count, form, "the text read back has other variables");
    require(MKCopyExpression(expression, again) == 0, form, "the copy does not find every name");
    require(evaluate(again) == once, form, "the text read back evaluates to another value");
    return compiled;
}

struct TextForm {
    const char* family;
    const char* name;
    int (*read)(const char* form, const std::wstring& text);
};

using mk::LinearSystems;

inline constexpr TextForm kTextForms[] = {
    {"value-text", "Real", readBack<sMKReal, MKParseReal, MKSerializeReal>},
    {"value-text", "Vector2", readBack<sMKVector2, MKParseVector2, MKSerializeVector2>},
    {"value-text", "Vector3", readBack<sMKVector3, MKParseVector3, MKSerializeVector3>},
    {"value-text", "Matrix2", readBack<sMKMatrix2, MKParseMatrix2, MKSerializeMatrix2>},
    {"value-text", "Matrix3", readBack<sMKMatrix3, MKParseMatrix3, MKSerializeMatrix3>},
    {"linear-text", "Point1", readBack<sMKPoint1, MKParsePoint1, MKSerializePoint1, samePoint<LinearSystems::Point1>>},
    {"linear-text", "Point2", readBack<sMKPoint2, MKParsePoint2, MKSerializePoint2, samePoint<LinearSystems::Point2>>},
    {"linear-text", "Point3", readBack<sMKPoint3, MKParsePoint3, MKSerializePoint3, samePoint<LinearSystems::Point3>>},
    {"linear-text", "Line2", readBack<sMKLine2, MKParseLine2, MKSerializeLine2, sameLine<LinearSystems::Line2>>},
    {"linear-text", "Line3", readBack<sMKLine3, MKParseLine3, MKSerializeLine3, sameLine<LinearSystems::Line3>>},
    {"linear-text", "Plane3", readBack<sMKPlane3, MKParsePlane3, MKSerializePlane3, samePlane>},
    {"parameter-text", "LineParameter2", readBack<sMKLineParameter2, MKParseLineParameter2, MKSerializeLineParameter2>},
    {"parameter-text", "LineParameter3",
     readBack<sMKLineParameter3, MKParseLineParameter3, MKSerializeLineParameter3, sameParameter<mk::PointOnLineRep>>},
    {"parameter-text", "PlaneParameter3",
     readBack<sMKPlaneParameter3, MKParsePlaneParameter3, MKSerializePlaneParameter3, sameParameter<mk::PointOnPlaneRep>>},
    {"parameter-text", "PolygonParameter3",
     readBack<sMKPolygonParameter3, MKParsePolygonParameter3, MKSerializePolygonParameter3>},
    {"parameter-text", "ConicParameter2", readBack<sMKConicParameter2, MKParseConicParameter2, MKSerializeConicParameter2>},
    {"parameter-text", "ConicParameter3", readBack<sMKConicParameter3, MKParseConicParameter3, MKSerializeConicParameter3>},
    {"parameter-text", "QuadricParameter3",
     readBack<sMKQuadricParameter3, MKParseQuadricParameter3, MKSerializeQuadricParameter3>},
    {"parameter-text", "CircleArcParameter3",
     readBack<sMKCircleArcParameter3, MKParseCircleArcParameter3, MKSerializeCircleArcParameter3>},
    {"symbols", "RegularPolygonSymbol", readRegularPolygonSymbol},
    {"symbols", "ReferencePolyhedronSymbol", readReferencePolyhedronSymbol},
    {"transformation-text", "Transfo2", readBack<sMKTransfo2, MKParseTransfo2, MKSerializeTransfo2>},
    {"transformation-text", "Transfo3", readBack<sMKTransfo3, MKParseTransfo3, MKSerializeTransfo3>},
    {"conic-text", "Conic3", readConic},
    {"net-text", "Net3", readBack<sMKNet3, MKParseNet3, MKSerializeNet3, sameNet>},
    {"net-text", "NetFoldingContext3", readBack<sMKNetFoldingContext3, MKParseNetFoldingContext3, MKSerializeNetFoldingContext3, sameContext>},
    {"expression", "Expression", readExpression},
};

} // namespace text_forms
