// Placing faces in space: a mapping sends the face's (u, v) to translation + scale·(u·row 0 +
// v·row 1) with weight 1; translate, rotate and scale change the mapping in place and the caller
// runs Face::map afterwards. Net::apply moves a whole net by a similarity.
#pragma once

#include <cmath>

#include "nets/face.h"
#include "nets/net.h"

namespace mk {

template <class R>
void NetsT<R>::Mapping::map(R const* uv, R* out) const
{
    out[3] = R(1);
    for (int k = 0; k < 3; ++k)
        out[k] = translation[k] + scale * (uv[0] * rotation[0][k] + uv[1] * rotation[1][k]);
}

template <class R>
void NetsT<R>::Face::map()
{
    for (Vertex& v : vertices)
        mapping.map(v.uv, v.position);
}

template <class R>
bool NetsT<R>::Face::getVertex(int i, R* out, int stride) const
{
    if (i < 0 || static_cast<std::size_t>(i) >= vertices.size())
        return false;
    const R* position = vertices[static_cast<std::size_t>(i)].position;
    for (int k = 0; k < 4; ++k)
        out[k * stride] = position[k];
    return true;
}

template <class R>
bool NetsT<R>::Face::translate(R const* d, int stride, int)
{
    for (int k = 0; k < 3; ++k)
        mapping.translation[k] += d[k * stride];
    return true;
}

// Each row ρ becomes the row vector ρ·m; nothing is normalised.
template <class R>
bool NetsT<R>::Face::rotate(R const* m, int stride, int)
{
    for (auto& row : mapping.rotation) {
        const R old[3] = {row[0], row[1], row[2]};
        for (int c = 0; c < 3; ++c)
            row[c] = old[0] * m[c] + old[1] * m[stride + c] + old[2] * m[2 * stride + c];
    }
    return true;
}

template <class R>
bool NetsT<R>::Face::scale(R const& f, int precision)
{
    if (Traits::isZero(f, precision))
        return false;
    mapping.scale *= f;
    return true;
}

// Every face is turned and scaled about its own origin, then shifted so that its vertex 0 lands on
// the image of its old position: for a similarity the whole face then lies on its image. A face
// without vertices stops the move with the faces before it already moved.
template <class R>
bool NetsT<R>::Net::apply(R const* matrix, int ld, int precision)
{
    auto M = [matrix, ld](int r, int c) { return matrix[r + ld * c]; };
    if (!Traits::isZero(M(3, 0) * M(3, 0) + M(3, 1) * M(3, 1) + M(3, 2) * M(3, 2), precision))
        return false;
    const R w = M(3, 3);
    if (Traits::isZero(w, precision))
        return false;
    R b[3][3]; // b[j] is column j of the upper-left block divided by w
    for (int j = 0; j < 3; ++j)
        for (int r = 0; r < 3; ++r)
            b[j][r] = M(r, j) / w;
    auto dot = [](const R* x, const R* y) { return x[0] * y[0] + x[1] * y[1] + x[2] * y[2]; };
    const R length0 = dot(b[0], b[0]);
    for (int j = 0; j < 3; ++j) {
        if (j > 0 && !Traits::isZero(length0 - dot(b[j], b[j]), precision))
            return false;
        if (!Traits::isZero(dot(b[(j + 2) % 3], b[(j + 1) % 3]), precision))
            return false;
    }
    R s = std::sqrt(length0);
    if (Traits::isZero(s, precision))
        return false;
    const R det = b[0][0] * (b[1][1] * b[2][2] - b[2][1] * b[1][2]) -
        b[1][0] * (b[0][1] * b[2][2] - b[2][1] * b[0][2]) + b[2][0] * (b[0][1] * b[1][2] - b[1][1] * b[0][2]);
    if (det < R(0))
        s = -s;

    // The rows of the rotation are multiplied by Rᵀ, R = B / s, so each becomes its image by R.
    R turn[9];
    for (int k = 0; k < 3; ++k)
        for (int c = 0; c < 3; ++c)
            turn[3 * k + c] = M(c, k) / (w * s);
    for (const auto& f : faces) {
        R P[4];
        if (!f->getVertex(0, P, 1))
            return false;
        R image[4];
        for (int r = 0; r < 4; ++r)
            image[r] = M(r, 0) * P[0] + M(r, 1) * P[1] + M(r, 2) * P[2] + M(r, 3) * P[3];
        f->rotate(turn, 3, precision);
        if (!f->scale(s, precision))
            return false;
        f->map();
        R Q[4];
        if (!f->getVertex(0, Q, 1) || Traits::isZero(image[3] * Q[3], precision))
            return false;
        R d[3];
        for (int k = 0; k < 3; ++k)
            d[k] = (image[k] * Q[3] - Q[k] * image[3]) / (Q[3] * image[3]);
        f->translate(d, 1, precision);
        f->map();
    }

    // A homothety multiplies a volume by the cube of its signed ratio; a negative result means
    // "not computed", as a reflection leaves no volume worth keeping.
    if (volume >= R(0)) {
        const bool offDiagonalZero = Traits::isZero(M(0, 1), precision) && Traits::isZero(M(0, 2), precision) &&
            Traits::isZero(M(1, 0), precision) && Traits::isZero(M(1, 2), precision) &&
            Traits::isZero(M(2, 0), precision) && Traits::isZero(M(2, 1), precision);
        if (offDiagonalZero && Traits::areRelativelyEqual(M(0, 0), M(1, 1), precision) &&
            Traits::areRelativelyEqual(M(0, 0), M(2, 2), precision))
            volume = volume * M(0, 0) * M(1, 1) * M(2, 2) / (w * w * w);
    }
    return true;
}

} // namespace mk
