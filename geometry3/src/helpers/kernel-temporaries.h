// The module's kernel values that live for one computation are the engine's temporaries.
#ifndef KX3DE_GEOMETRY3_KERNEL_TEMPORARIES_H
#define KX3DE_GEOMETRY3_KERNEL_TEMPORARIES_H

#include "de/de-kernel-temporaries.h"

namespace g3 {

using de::TemporaryConicParameter3;
using de::TemporaryLine3;
using de::TemporaryLineParameter3;
using de::TemporaryPlane3;
using de::TemporaryPlaneParameter3;
using de::TemporaryPoint3;
using TemporaryReal = de::Temporary<sMKReal, &DEMathKernel::CreateReal, &DEMathKernel::DestroyReal>;
using TemporaryVector3 = de::Temporary<sMKVector3, &DEMathKernel::CreateVector3, &DEMathKernel::DestroyVector3>;
using TemporaryConic3 = de::Temporary<sMKConic3, &DEMathKernel::CreateConic3, &DEMathKernel::DestroyConic3>;
using TemporaryTransfo3 = de::Temporary<sMKTransfo3, &DEMathKernel::CreateTransfo3, &DEMathKernel::DestroyTransfo3>;

} // namespace g3

#endif
