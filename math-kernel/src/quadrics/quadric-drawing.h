// Drawing a quadric: instead of patches over its faces, the whole quadric goes to the device as
// a few high-level primitives that the device builds its geometry from. A sphere is one record
// with the sphere that clips it when it is large; a cone or cylinder over an ellipse is the
// surface from one bounding section to its apex or to the other bounding plane, with the
// sections drawn as curves.
#pragma once

#include <cmath>

#include "algebra/basic-linear-algebra.h"
#include "algebra/point-coordinates.h"
#include "conics/conic-discretization.h"
#include "conics/conic-metrics.h"
#include "conics/conic-renderer-processor.h"
#include "conics/cone-renderer-processor.h"
#include "conics/conic3.h"
#include "conics/cylinder-renderer-processor.h"
#include "core/graphic-primitives.h"
#include "core/graphic-stream.h"
#include "linear/line3.h"
#include "linear/linear-constructions.h"
#include "linear/plane3.h"
#include "linear/point.h"
#include "quadrics/plane-sections.h"
#include "quadrics/quadric-faces.h"
#include "quadrics/quadric-measures.h"
#include "quadrics/quadric-secondary-fields.h"
#include "quadrics/quadric3.h"

namespace mk {

namespace quadric_detail {

// One primitive over the pieces of a section's whole conic, edge 0 then edge 1. The lengths
// along it become texture values that run a whole number of times over the arc. A cone to its
// apex is preceded by its apex, a band by its apex or direction and the plane it ends on.
template <class Renderer, class R>
void sendConicPrimitive(GraphicStream& stream, int type, const typename QuadraticSystemsT<R>::sConicData& data,
                        const R* apex, const R* plane, int precision)
{
    Renderer pieces(&data, precision);
    stream.begin(type);
    for (int edge = 0; edge < 2; ++edge)
        QuadraticSystemsT<R>::discretizeConic(data, edge, R(-1), R(1), pieces, 8, precision);
    const std::size_t n = static_cast<std::size_t>(pieces.count);
    if (n >= 1 && pieces.controlPoints.size() == 9 * n && pieces.lengthPairs.size() == 2 * n) {
        const R last = pieces.lengthPairs.back();
        // A section of no length keeps its lengths rather than dividing by zero.
        if (last > R(0)) {
            const R scale = std::floor(last + R(0.5)) / last;
            for (R& value : pieces.lengthPairs)
                value *= scale;
        }
        const double noTexture[2] = {0.0, 0.0};
        if (apex)
            stream.items(0, apex, noTexture);
        if (plane)
            stream.items(0, plane, noTexture);
        stream.items(pieces.count, pieces.controlPoints.data(), pieces.lengthPairs.data());
    }
    stream.end();
}

// A plane section of the quadric as a conic, with what its drawing reads.
template <class R>
struct DrawnSection {
    typename QuadraticSystemsT<R>::Plane3 plane;
    typename QuadraticSystemsT<R>::Conic3 conic;
    typename QuadraticSystemsT<R>::sConicData data{};
    bool exists = false;
};

template <class R>
void drawSphere(const typename QuadraticSystemsT<R>::Quadric3& sphere, GraphicStream& stream, int precision)
{
    R C[4];
    if (!conic_detail::affinePoint(sphere.frame[3], C, precision))
        return;
    const R r = sphere.parameters[0];
    const double record[4] = {C[0], C[1], C[2], r};
    const double noTexture[2] = {0.0, 0.0};
    double clip[4] = {0.0, 0.0, 0.0, 0.0};
    QuadraticSystemsT<R>::Quadric3::getAdHocClippingSphere(C, r, clip, &clip[3]);
    stream.begin(kSpherePrimitive);
    stream.items(0, record, noTexture);
    stream.items(0, clip, noTexture);
    stream.end();
}

// Which section the band of a cone or cylinder starts from when its apex is too far to draw
// the cone to it: true for the second section, false for the first. False also when the axis
// cannot be followed to the planes, and then nothing more is drawn.
template <class R>
bool bandFromSecond(const typename QuadraticSystemsT<R>::Quadric3& quadric, const DrawnSection<R> (&sections)[2],
                    bool& fromSecond, int precision)
{
    using QS = QuadraticSystemsT<R>;
    using LS = LinearSystemsT<R>;
    typename QS::Point3 found, apex;
    R A[4], C[4], D[2][4];
    BasicLinearAlgebraT<R>::copy(4, quadric.frame[3], 1, A, 1);
    BasicLinearAlgebraT<R>::normalize(4, A, 1, precision);
    storePoint(A, apex);
    typename QS::Line3 axis;
    if (!QS::getCenterOfConic3(sections[0].conic, found, precision) || !LS::lineByTwoPoints(apex, found, axis, precision))
        return false;
    loadPoint(found, C);
    if (!BasicLinearAlgebraT<R>::hnormalize(4, C, 1, precision))
        return false;
    for (int k = 0; k < 2; ++k) {
        typename QS::Point3 meeting;
        if (!LS::pointByLineAndPlane(axis, sections[k].plane, meeting, precision))
            return false;
        loadPoint(meeting, D[k]);
        if (!BasicLinearAlgebraT<R>::hnormalize(4, D[k], 1, precision))
            return false;
    }
    const R nearer = conic_detail::distance3(D[0], C) - conic_detail::distance3(D[1], C);
    fromSecond = !RealTraits<R>::isZero(nearer, precision) && nearer < R(0);
    return true;
}

template <class R>
void drawCone(const typename QuadraticSystemsT<R>::Quadric3& quadric, GraphicStream& stream, int precision)
{
    using QS = QuadraticSystemsT<R>;
    DrawnSection<R> sections[2];
    for (int k = 0; k < 2; ++k) {
        auto& s = sections[k];
        if (!planeOfCoefficients(quadric.bounds[k], s.plane, precision))
            return;
        s.exists = QS::conicByQuadricAndPlane(quadric, s.plane, s.conic, precision);
        s.data = {s.conic.mapping(), s.conic.matrix[0], s.conic.frameLU[0], s.conic.framePivots};
    }
    typename QS::Conic3 base;
    R basePlane[4];
    if (!baseConic<R>(quadric, base, basePlane, precision))
        return;
    const int affineKind = QS::affineKindOfConic3(base, precision);
    if (affineKind != QS::kEllipse && affineKind != QS::kCircle)
        return;
    R apex[4];
    bool nearApex = conic_detail::affinePoint(quadric.frame[3], apex, precision);
    for (int i = 0; i < 3 && nearApex; ++i) {
        const R beyond = std::fabs(apex[i]) - R(40);
        nearApex = beyond < R(0) || RealTraits<R>::isZero(beyond, precision);
    }

    bool drawA = sections[0].exists, drawB = sections[1].exists;
    if (stream.wants(GraphicStream::kSurfaces)) {
        // The band's far end: its apex, or a cylinder's direction of weight 0.
        R end[4];
        BasicLinearAlgebraT<R>::copy(4, quadric.frame[3], 1, end, 1);
        BasicLinearAlgebraT<R>::hnormalize(4, end, 1, precision);
        const auto band = [&](int from) {
            const auto& to = sections[1 - from].plane;
            sendConicPrimitive<typename QS::CylinderRendererProcessor, R>(stream, kBandPrimitive, sections[from].data,
                                                                          end, to.coefficients, precision);
        };
        drawA = false;
        if (nearApex) {
            if (sections[0].exists) {
                sendConicPrimitive<typename QS::ConeRendererProcessor, R>(stream, kConePrimitive, sections[0].data,
                                                                          apex, static_cast<const R*>(nullptr),
                                                                          precision);
                drawA = true;
            }
        } else if (sections[0].exists && sections[1].exists) {
            bool fromSecond = false;
            if (!bandFromSecond(quadric, sections, fromSecond, precision))
                return;
            band(fromSecond ? 1 : 0);
            drawA = !fromSecond;
            drawB = fromSecond;
        } else if (sections[0].exists) {
            band(0);
            drawA = true;
        } else if (sections[1].exists) {
            band(1);
        } else {
            return;
        }
    }
    if (!stream.wants(GraphicStream::kCurves))
        return;
    const R* none = nullptr;
    if (drawA)
        sendConicPrimitive<typename QS::ConicRendererProcessor, R>(stream, kConicPieces, sections[0].data, none, none,
                                                                   precision);
    if (drawB)
        sendConicPrimitive<typename QS::ConicRendererProcessor, R>(stream, kConicPieces, sections[1].data, none, none,
                                                                   precision);
}

} // namespace quadric_detail

// Every triangle of every face reaches this call, and the quadric is sent whole by the calls
// that pass the filter, so that one drawing of a full subset sends it once: the call for face 0
// whose second and third corners lie on the side v ≤ 0. A sphere is sent whatever the device
// wants; a cone or cylinder when the device wants surfaces or curves.
template <class R>
void QuadraticSystemsT<R>::Quadric3::discretizePolygonGraphic3(int face, double const*, double const* p1,
                                                               double const* p2, MKGraphicDevice const* device, int,
                                                               int p) const
{
    if (face != 0 || !p1 || !p2 || !(p1[1] <= 0.0) || !(p2[1] <= 0.0))
        return;
    GraphicStream stream(device);
    if (kind == kSphere)
        quadric_detail::drawSphere<R>(*this, stream, p);
    else if (kind == kCone && (stream.wants(GraphicStream::kSurfaces) || stream.wants(GraphicStream::kCurves)))
        quadric_detail::drawCone<R>(*this, stream, p);
}

} // namespace mk
