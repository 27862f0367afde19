#include "kinds/point3.h"
