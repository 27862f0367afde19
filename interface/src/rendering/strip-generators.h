// The strip generators: one piece of the kernel's primitive stream as OpenGL immediate-mode
// geometry. Thick curves become tubes of circular section (a conic segment, a polyline corner
// step, a flat Bezier piece), facets of cone and frustum sheets become strips with normals and
// texture coordinates. Each call brackets its own glBegin and glEnd; none keeps state, the
// polyline step carries its frame and running length in the caller's arrays.
#ifndef KX3DE_INTERFACE_STRIP_GENERATORS_H
#define KX3DE_INTERFACE_STRIP_GENERATORS_H

#include "de/de.h"

namespace de {

// A tube piece whose rings are b cos + a sin at the start and c cos + a sin at the end; n is
// clamped to 1..8 and the rings have 4n sides.
DE_VISIBLE void generateConicSegment(const double* start, const double* end, const double* a, const double* b,
                                     const double* c, int n, double radius, bool normals, bool texture, double t0,
                                     double t1);
// Draws the leg from P0 to P1 and what the corner at P1 needs; answers 1 when P0 moves on to P1, 0
// when the caller keeps P0 (a repeated point answers 1, a straight corner 0). The frame is zero at
// a polyline's first step; n must lie in 1..8.
DE_VISIBLE int generatePolylineSegment(const double* p0, const double* p1, const double* p2, double* normal,
                                       double* side, int n, double radius, bool normals, bool texture, bool last,
                                       double* runningLength);
// A straight tube from C0 to C3 whose rings face the end tangents of the control polygon.
DE_VISIBLE void generateBezierCubicCylinder(const double* controls, int n, double radius, bool normals, bool texture,
                                            double t0, double t1);
// A facet of a frustum sheet between the base edge A B and the cutting plane, along the lines
// towards the homogeneous apex; nothing when a line runs parallel to the plane.
DE_VISIBLE void generateFrustumQuadrangle(const double* apex, const double* plane, const double* a, const double* b,
                                          const double* reference, const double* normalA, const double* normalB,
                                          double radius, bool normals, bool texture, double t0, double t1);
// A sector of a cone sheet between the generator lines from P and from Q to the apex; two-sided,
// 2 offset apart, when the offset is positive.
DE_VISIBLE void generateConeTriangle(const double* apex, const double* p, const double* q, const double* reference,
                                     const double* d0, const double* d1, const double* tangentP,
                                     const double* tangentQ, double offset, bool normals, bool texture, double t0,
                                     double t1);

} // namespace de

#endif
