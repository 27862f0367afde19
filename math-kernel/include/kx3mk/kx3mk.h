/* The math kernel's whole flat interface. */
#ifndef KX3MK_KX3MK_H
#define KX3MK_KX3MK_H

#include "mk-base.h"
#include "mk-conics.h"
#include "mk-core.h"
#include "mk-curve-subsets.h"
#include "mk-expressions.h"
#include "mk-graphic-device.h"
#include "mk-linear-algebra.h"
#include "mk-linear-objects.h"
#include "mk-nets.h"
#include "mk-parameters.h"
#include "mk-plane-subsets.h"
#include "mk-quadrics.h"
#include "mk-sublines.h"
#include "mk-surface-subsets.h"
#include "mk-text-forms.h"
#include "mk-text.h"
#include "mk-transformations.h"

#endif
