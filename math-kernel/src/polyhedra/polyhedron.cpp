// The one instance of the polyhedron family.
#include "polyhedra/polyhedron.h"

#include "polyhedra/convex-hull.h"
#include "polyhedra/dcel.h"
#include "polyhedra/polyhedron-builders.h"

template struct mk::PolyhedronT<double, mk::RealTraits<double>>;
