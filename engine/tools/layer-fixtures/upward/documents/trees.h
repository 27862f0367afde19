#include "graph/links.h"
