// The table of kernel functions that DEGetMathKernelInstance hands out.
#ifndef KX3DE_MATH_KERNEL_TABLE_H
#define KX3DE_MATH_KERNEL_TABLE_H

#include "de/de.h"

namespace de {

const DEMathKernel& mathKernelTable();

} // namespace de

#endif
