// The one instance of the transformation family.
#include "transformations/projective-transformations.h"

#include "transformations/projective-transformation.h"
#include "transformations/transformation-constructions.h"
#include "transformations/transformation-images.h"

// Compiles the double family once, matching the header's extern template; the nested record needs
// its own lines because instantiating the outer struct skips member templates.
template struct mk::ProjectiveTransformationsT<double>;
template class mk::ProjectiveTransformationsT<double>::ProjectiveTransformation<3>;
template class mk::ProjectiveTransformationsT<double>::ProjectiveTransformation<4>;
