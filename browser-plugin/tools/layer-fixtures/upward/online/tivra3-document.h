#include "plugin/plugin-instance.h"
