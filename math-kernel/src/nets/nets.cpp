// The one instance of the net family. The reference solids are built in the layer above
// (polyhedra/reference-polyhedra.cpp), which instantiates that member itself.
#include "nets/nets.h"

#include "nets/face-shapes.h"
#include "nets/face.h"
#include "nets/folding-context.h"
#include "nets/folding.h"
#include "nets/net-cut.h"
#include "nets/net-drawing.h"
#include "nets/net-measures.h"
#include "nets/net-picking.h"
#include "nets/net-queries.h"
#include "nets/net-text.h"
#include "nets/net.h"
#include "nets/placement.h"

// Instantiates every member class with every member defined above.
template struct mk::NetsT<double>;
