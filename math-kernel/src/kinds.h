// The kernel's handle kinds, one line each: the kind of kx3mk/mk-base.h and the value class its
// handles point at. The flat layer deduces its casts (mk::in, mk::out) and its create, copy and
// destroy from this list, so a handle passed where another kind's value is used does not compile.
// Kinds listed with one class pass each other's casts. A new kind joins with one line.
#pragma once

#include "algebra/linear-algebra.h"
#include "conics/quadratic-systems.h"
#include "core/object.h"
#include "core/scalar.h"
#include "curves/parameters.h"
#include "expressions/expressions.h"
#include "kx3mk/mk-base.h"
#include "linear/linear-parameter-reps.h"
#include "linear/linear-systems.h"
#include "nets/folding-context.h"
#include "nets/net.h"
#include "transformations/projective-transformations.h"

namespace mk {

class CurveSubset;
class PolygonalSurfaceSubset;

#define MK_KIND(kind, Class) template <> struct KindOf<sMK##kind> { using type = Class; };

MK_KIND(Real, Real)
MK_KIND(Vector2, LinearAlgebra::Vector2)
MK_KIND(Vector3, LinearAlgebra::Vector3)
MK_KIND(Matrix2, LinearAlgebra::Matrix2)
MK_KIND(Matrix3, LinearAlgebra::Matrix3)
MK_KIND(Point1, LinearSystems::Point1)
MK_KIND(Point2, LinearSystems::Point2)
MK_KIND(Point3, LinearSystems::Point3)
MK_KIND(Line2, LinearSystems::Line2)
MK_KIND(Line3, LinearSystems::Line3)
MK_KIND(Plane3, LinearSystems::Plane3)
MK_KIND(LineParameter3, PointOnLineRep)
MK_KIND(PlaneParameter3, PointOnPlaneRep)
MK_KIND(PolygonParameter3, LinearSystems::PointInPolygonRep)
MK_KIND(LineParameter2, CurveParameter)
MK_KIND(ConicParameter2, CurveParameter)
MK_KIND(ConicParameter3, CurveParameter)
MK_KIND(QuadricParameter3, SurfaceParameter)
MK_KIND(LineSubset2, CurveSubset)
MK_KIND(LineSubset3, CurveSubset)
MK_KIND(ConicSubset2, CurveSubset)
MK_KIND(ConicSubset3, CurveSubset)
MK_KIND(PlaneSubset3, PolygonalSurfaceSubset)
MK_KIND(QuadricSubset3, PolygonalSurfaceSubset)
MK_KIND(Conic2, QuadraticSystems::Conic2)
MK_KIND(Conic3, QuadraticSystems::Conic3)
MK_KIND(Quadric3, QuadraticSystems::Quadric3)
MK_KIND(CircleArcParameter3, QuadraticSystems::PointOnCircleArcRep)
MK_KIND(Transfo2, ProjectiveTransformations::ProjectiveTransformation2)
MK_KIND(Transfo3, ProjectiveTransformations::ProjectiveTransformation3)
MK_KIND(Expression, Expressions::Expression)
MK_KIND(Net3, Nets::Net)
MK_KIND(NetFoldingContext3, Nets::FoldingContext)

#undef MK_KIND

} // namespace mk
