// The curve and surface strip generators and the Bezier renderers the primitive stream calls for
// conic arcs, polylines, Bezier tubes and cone and frustum sheets. They stand in until those are
// built (issue 22): they draw nothing.
#ifndef KX3DE_INTERFACE_STRIP_GENERATORS_H
#define KX3DE_INTERFACE_STRIP_GENERATORS_H

namespace de {

void generateConicSegment(const double* start, const double* end, const double* a, const double* b, const double* c,
                          int n, double radius, bool normals, bool texture, double t0, double t1);
// Answers 1 when the leg from P0 to P1 was drawn, so that P0 moves on.
int generatePolylineSegment(const double* p0, const double* p1, const double* p2, double* normal, double* side, int n,
                            double radius, bool normals, bool texture, bool last, double* runningLength);
void generateBezierCubicCylinder(const double* controls, int n, double radius, bool normals, bool texture, double t0,
                                 double t1);
void generateFrustumQuadrangle(const double* apex, const double* plane, const double* a, const double* b,
                               const double* reference, const double* normalA, const double* normalB, double radius,
                               bool normals, bool texture, double t0, double t1);
void generateConeTriangle(const double* apex, const double* p, const double* q, const double* reference,
                          const double* d0, const double* d1, const double* tangentP, const double* tangentQ,
                          double offset, bool normals, bool texture, double t0, double t1);
void glRenderBezierCubicCurve(const double* controls, double radius, int n, bool normals, bool texture,
                              double* runningLength, int precision);
void glRenderBezierHalfConeSurface(const double* controls, const double* apex, const double* quadric, double thickness,
                                   double* runningLength, bool normals, bool texture, int precision);
void glRenderBezierFrustumSurface(const double* controls, const double* apex, const double* plane,
                                  const double* quadric, double thickness, double* runningLength, bool normals,
                                  bool texture, int precision);

} // namespace de

#endif
