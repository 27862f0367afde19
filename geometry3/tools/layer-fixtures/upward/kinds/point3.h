#include "constructions/construction.h"
