#include "documents/trees.h"
