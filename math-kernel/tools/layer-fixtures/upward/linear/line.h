#include "plane-subsets/polygon.h"
