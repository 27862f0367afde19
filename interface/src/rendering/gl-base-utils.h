// The solids of the 3D view, drawn in OpenGL's immediate mode: boxes, octahedra and cube-spheres
// (compiled into each context's display lists), the triangle slab, the tube and the arrowhead of
// the primitive stream, and a sphere cut to a clipping sphere. Each routine brackets its own
// glBegin and glEnd and keeps no state; points are affine, three doubles.
#ifndef KX3DE_INTERFACE_GL_BASE_UTILS_H
#define KX3DE_INTERFACE_GL_BASE_UTILS_H

#include "de/de.h"

#include <array>

namespace de {

// Sines of rings of 4n sides for n = 1 to 8, eight sub-tables one after the other; sub-table n
// starts at SinTableOffset[n - 1]. A ring reads sin of step k at entry k of its sub-table and cos
// at entry (k + n) mod 4n.
DE_VISIBLE extern const std::array<double, 144> TrigTable;
DE_VISIBLE extern const std::array<int, 8> SinTableOffset;

// sin and cos of step k of a ring of 4n sides, n from 1 to 8.
struct RingStep {
    double sin, cos;
};
RingStep ringStep(int n, int k);

DE_VISIBLE void glRenderXYZBox(const double* centre, const double* halfExtents, bool normals);
DE_VISIBLE void glRenderXYZCube(const double* centre, double halfEdge, bool normals);
DE_VISIBLE void glRenderXYZOctahedron(const double* centre, double radius, bool normals);
// One face (0 to 5) of a sphere made of a cube's faces, each an n x n grid.
DE_VISIBLE void glRenderXYZSphereFace(const double* centre, double radius, int face, int n, bool normals,
                                      bool texture);
DE_VISIBLE void glRenderSphere(const double* centre, double radius, int n, bool normals, bool texture);
// A triangle, or with a thickness a two-sided slab of two sheets thickness apart from it.
DE_VISIBLE void glRenderTriangle(const double* p0, const double* p1, const double* p2, double thickness, bool normals,
                                 bool texture, const double* t0, const double* t1, const double* t2);
// An open tube of 4n sides (n clamped to 1 to 8) and m segments from p0 to p1, its texture running
// from s0 to s1 along it and from 0 to 1 around it.
DE_VISIBLE void glRenderCylinder(const double* p0, const double* p1, double radius, int n, int m, bool normals,
                                 bool texture, double s0, double s1);
// A closed cone with its tip at tip, pointing along direction; answers 1 when drawn (the rank of
// the direction).
DE_VISIBLE int glRenderConicArrowHead(const double* tip, const double* direction, double radius, double length, int n,
                                      bool normals);
// Draws the part of the sphere inside the clipping sphere and answers true, or answers false when
// the caller should draw the whole sphere (no clipping radius, or the sphere lies inside).
DE_VISIBLE bool glRenderBigSphere(const double* centre, double r, const double* clipCentre, double clipRadius,
                                  int rings, int n, bool normals, bool texture);

// Relative position of two spheres: -1 sphere 2 inside sphere 1 (or concentric and not larger),
// 0 apart, touching, or sphere 1 inside sphere 2, 1 they cut; then out is the centre of the circle
// they share.
int getSphereIntersection(const double* c1, double r1, const double* c2, double r2, double* out);

} // namespace de

#endif
