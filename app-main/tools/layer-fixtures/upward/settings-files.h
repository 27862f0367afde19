#include "helpers/text-files.h"
