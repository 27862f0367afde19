#include "settings-files.h"
