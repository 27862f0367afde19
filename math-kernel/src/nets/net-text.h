// The text of faces, nets and folding contexts. Nets come from documents: a shape's size is
// bounded by its builder, the whole net by a budget of vertices and faces, and the readers are
// loops, so no text can make them allocate or recurse without bound. A failed read keeps what was read
// before the failure, as the net's owner may show it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <memory>
#include <ostream>
#include <vector>

#include "algebra/basic-linear-algebra.h"
#include "nets/face-shapes.h"
#include "nets/folding-context.h"
#include "nets/net.h"
#include "nets/placement.h"
#include "text/kernel-text.h"
#include "text/text-integer.h"
#include "text/text-reader.h"

namespace mk {

// The kernel text reader with what the net forms add: blanks skipped before punctuation where
// the forms allow it, and a look at the next character without taking it.
class NetTextReader {
public:
    // A net read from text holds at most this many vertices and faces together.
    static constexpr long long kLargestNet = 1 << 20;

    NetTextReader(TextReader& reader, wchar_t const* text)
        : reader(reader), text(text)
    {
    }

    // The character the reader stands on; 0 at the end of the text.
    wchar_t peek()
    {
        const std::ptrdiff_t at = reader.consumed();
        return at < 0 ? L'\0' : text[at];
    }
    // Takes the next character, whatever it is; 0 at the end.
    wchar_t next()
    {
        const wchar_t c = peek();
        if (c != L'\0')
            reader.take(c);
        return c;
    }
    void skipBlanks()
    {
        while (std::iswspace(static_cast<std::wint_t>(peek())))
            next();
    }
    // Blanks skipped, then c.
    bool expect(wchar_t c)
    {
        skipBlanks();
        return next() == c;
    }
    bool number(double& x) { return reader.number(x); }
    bool integer(int& x) { return readInteger(reader, text, x); }
    // "(" element "," element … ")" with blanks skipped around the punctuation, where
    // element(letter) reads the element the letter opens. With empty allowed, "()" holds none.
    template <class Element>
    bool elements(bool emptyAllowed, Element&& element)
    {
        if (!expect(L'('))
            return false;
        skipBlanks();
        if (emptyAllowed && peek() == L')') {
            next();
            return true;
        }
        for (;;) {
            skipBlanks();
            if (!element(next()))
                return false;
            skipBlanks();
            const wchar_t separator = next();
            if (separator != L',')
                return separator == L')';
        }
    }
    // "(" n numbers ")" with no blank before the punctuation; store(i, x).
    template <class Store>
    bool tuple(int n, Store&& store)
    {
        return reader.tuple(n, store);
    }
    // "(" four integers and a number ")", no blank before the punctuation: the link of a net
    // (face, edge, face, edge, degrees) or of a context (parent face, parent edge, child face,
    // child edge, opening).
    bool link(int* indices, double& value)
    {
        return reader.sequence(5, [&](int i) { return i < 4 ? integer(indices[i]) : number(value); });
    }

    // What the net being read may still hold: a face costs its vertices and itself.
    long long budget = kLargestNet;

private:
    TextReader& reader;
    wchar_t const* text;
};

namespace nets_detail {

// The rows given as a column-major matrix: the quaternion of the transposed matrix, which the
// reader turns back the same way; the quaternion read, while the rotation is the one read from it, so
// that a net opened and saved again keeps the texts of its rotations.
template <class R>
void writeRotation(std::wostream& out, const typename NetsT<R>::Mapping& mapping)
{
    if (std::equal(&mapping.rotation[0][0], &mapping.rotation[0][0] + 9, &mapping.readRotation[0][0])) {
        KernelText::serialize(out, 4, mapping.readQuaternion, 1);
        return;
    }
    R q[4] = {R(1), R(0), R(0), R(0)};
    BasicLinearAlgebraT<R>::rotq(&mapping.rotation[0][0], 3, q);
    KernelText::serialize(out, 4, q, 1);
}

template <class R>
bool readRotation(NetTextReader& in, typename NetsT<R>::Mapping& mapping, int precision)
{
    R read[4], q[4];
    if (!in.tuple(4, [&](int i, double x) { read[i] = q[i] = x; }) ||
        !BasicLinearAlgebraT<R>::normalize(4, q, 1, precision))
        return false;
    std::copy_n(read, 4, mapping.readQuaternion);
    BasicLinearAlgebraT<R>::qmatrix(q, &mapping.rotation[0][0], 3);
    std::copy_n(&mapping.rotation[0][0], 9, &mapping.readRotation[0][0]);
    return true;
}

// A polygon's corners: "(" n "," then n pairs u "," v, all separated by ",", ")". The count is
// bounded as a regular polygon's is.
template <class R>
bool readPolygon(NetTextReader& in, std::vector<R>& uv)
{
    int n = 0;
    if (!in.expect(L'(') || !in.integer(n) || n < 3 || n > PlaneSubsetsT<R>::kLargestRegularPolygon)
        return false;
    uv.resize(static_cast<std::size_t>(2 * n));
    for (R& x : uv) {
        double value = 0;
        if (!in.expect(L',') || !in.number(value))
            return false;
        x = value;
    }
    return in.expect(L')');
}

template <class R>
bool readTranslation(NetTextReader& in, R (&translation)[3])
{
    return in.tuple(3, [&](int i, double x) { translation[i] = x; });
}

} // namespace nets_detail

template <class R>
void NetsT<R>::Face::serialize(std::wostream& out) const
{
    out << L'(';
    if (shapeText.empty())
        out << L'G';
    else
        out << shapeText.str();
    out << L",X";
    KernelText::serialize(out, 3, mapping.translation, 1);
    out << L",Q";
    nets_detail::writeRotation<R>(out, mapping);
    out << L",D";
    KernelText::serialize(out, mapping.scale);
    if (tag != 0)
        out << L",I" << tag;
    out << L')';
}

template <class R>
bool NetsT<R>::Face::parse(NetTextReader& in, int precision)
{
    clear();
    return in.elements(false, [&](wchar_t letter) {
        switch (letter) {
        case L'R': {
            int n = 0;
            double side = 0;
            return in.expect(L'(') && in.integer(n) && in.expect(L',') && in.number(side) && in.expect(L')') &&
                setToRegularPolygon(n, 1, side, precision);
        }
        case L'S': {
            int p = 0, q = 0;
            double side = 0;
            return in.expect(L'(') && in.integer(p) && in.expect(L',') && in.integer(q) && in.expect(L',') &&
                in.number(side) && in.expect(L')') && setToRegularPolygon(p, q, side, precision);
        }
        case L'T': {
            double a = 0, b = 0, c = 0;
            return in.expect(L'(') && in.number(a) && in.expect(L',') && in.number(b) && in.expect(L',') &&
                in.number(c) && in.expect(L')') && setToTriangle(a, b, c, precision);
        }
        case L'B': {
            double w = 0, h = 0;
            return in.expect(L'(') && in.number(w) && in.expect(L',') && in.number(h) && in.expect(L')') &&
                setToRectangle(w, h, precision);
        }
        case L'C':
        case L'P': {
            std::vector<R> uv;
            return nets_detail::readPolygon(in, uv)
                && (letter == L'C' ? setToConvexPolygon(static_cast<int>(uv.size() / 2), uv.data(), precision)
                                   : setToGeneralPolygon(static_cast<int>(uv.size() / 2), uv.data(), precision));
        }
        case L'X':
            return nets_detail::readTranslation(in, mapping.translation);
        case L'Q':
            return nets_detail::readRotation<R>(in, mapping, precision);
        case L'D':
            return in.number(mapping.scale);
        case L'I':
            return in.integer(tag);
        case L'G':
            return true;
        default:
            return false;
        }
    });
}

template <class R>
void NetsT<R>::Net::serialize(std::wostream& out) const
{
    out << L"(\n  ";
    for (std::size_t i = 0; i < faces.size(); ++i) {
        if (i > 0)
            out << L",\n    ";
        out << L'F';
        faces[i]->serialize(out);
    }
    // Each glued pair once, from the edge met first in face and edge order.
    for (const auto& f : faces)
        for (const auto& e : f->edges) {
            const Edge* t = e->twin;
            if (!t || t->face->index < f->index || (t->face == f.get() && t->index < e->index))
                continue;
            out << L",\n  L(" << f->index << L',' << e->index << L',' << t->face->index << L',' << t->index << L',';
            KernelText::serialize(out, e->angle * Traits::RAD_TO_DEG);
            out << L')';
        }
    out << L"\n)";
}

// The empty net is written with no element at all. A link names faces read before it.
template <class R>
bool NetsT<R>::Net::parse(NetTextReader& in, int precision)
{
    clear();
    const bool complete = in.elements(true, [&](wchar_t letter) {
        if (letter == L'F') {
            FacePointer added = makeFace();
            if (!added->parse(in, precision))
                return false;
            in.budget -= static_cast<long long>(added->vertices.size()) + 1;
            if (in.budget < 0)
                return false;
            added->index = faceCount();
            added->map();
            faces.push_back(std::move(added));
            return true;
        }
        int at[4] = {-1, -1, -1, -1};
        double degrees = 0;
        if (letter != L'L' || !in.link(at, degrees))
            return false;
        Face* a = face(at[0]);
        Face* b = face(at[2]);
        Edge* e = a ? a->edge(at[1]) : nullptr;
        Edge* t = b ? b->edge(at[3]) : nullptr;
        // Edges of one face are never glued together, and an edge only once.
        if (!e || !t || a == b || e->twin || t->twin)
            return false;
        e->twin = t;
        t->twin = e;
        e->angle = e->foldedAngle = t->angle = t->foldedAngle = degrees * Traits::DEG_TO_RAD;
        return true;
    });
    if (!faces.empty())
        referenceFace = 0;
    return complete;
}

template <class R>
void NetsT<R>::FoldingContext::serialize(std::wostream& out) const
{
    // The scale is the root face's own when the context is operated, so it is never written.
    out << L"(\n  X";
    KernelText::serialize(out, 3, mapping.translation, 1);
    out << L",Q";
    nets_detail::writeRotation<R>(out, mapping);
    for (const LinkInfo& link : links) {
        out << L",\n  L(" << link.parentFace << L',' << link.parentEdge << L',' << link.childFace << L','
            << link.childEdge << L',';
        KernelText::serialize(out, link.opening);
        out << L')';
    }
    out << L"\n)";
}

// Link indices are taken as they stand; operating the context validates them against its net.
template <class R>
bool NetsT<R>::FoldingContext::parse(NetTextReader& in, int precision)
{
    links.clear();
    mapping.setIdentity();
    return in.elements(false, [&](wchar_t letter) {
        switch (letter) {
        case L'X':
            return nets_detail::readTranslation(in, mapping.translation);
        case L'Q':
            return nets_detail::readRotation<R>(in, mapping, precision);
        case L'S':
            return in.number(mapping.scale);
        case L'L': {
            int at[4] = {-1, -1, -1, -1};
            double opening = 0;
            if (!in.link(at, opening))
                return false;
            links.push_back({at[0], at[2], at[1], at[3], opening});
            return true;
        }
        default:
            return false;
        }
    });
}

} // namespace mk
