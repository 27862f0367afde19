#include "palettes/palette-frame.h"
